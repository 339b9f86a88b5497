#pragma once

#include "platform/base/Color.h"
#include "platform/render/Drawable.h"
#include "platform/render/Image.h"

#include <functional>

class Camera;
class Painter;
class SpriteRenderer;

// A screen in memory of 80 by 60 pixels and a camera that shows 10 pixels per world unit, centred on the origin.
struct SmallScreen {
    static constexpr int width = 80;
    static constexpr int height = 60;

    SmallScreen();

    Image Capture() const;

    Camera* camera;
};

// A flat square of the given side in world units.
SpriteRenderer& AddSquare(const std::string& name, Vec3 position, Color color, float side = 2,
                          SortingLayer layer = SortingLayer::Default, int order = 0);

// Whether two colours are within a step of 8 in 255 of each other in every part.
bool Near(Color a, Color b, float tolerance = 8 / 255.f);

// Draws into a picture of `size` in memory through the renderer's offscreen target, with a painter whose UI space is
// the picture's pixels, y down.
Image PaintOffscreen(IntVec2 size, Color ground, const std::function<void(Painter&)>& draw);
