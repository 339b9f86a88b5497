#pragma once

#include "platform/content/Assets.h"
#include "platform/render/Texture.h"

#include <string_view>

// A picture from the content bundles, decoded into a texture.
class PictureAsset : public Asset {
public:
    Ref<Texture> texture;
};

// The picture that the content build made from a source such as "effects/sparkle" (for "effects/sparkle.svg"), as
// a whole sprite. Logs the reason and gives null when it cannot be loaded.
Ref<Sprite> LoadPictureSprite(std::string_view name, float pixelsPerUnit = 100, Vec2 pivot = Vec2(0.5f));

// A soft round dot, white, fading out towards its rim: what particles look like without a picture of their own.
const Ref<Sprite>& SoftDot();
