#pragma once

#include "platform/base/Ref.h"
#include "platform/render/Image.h"

class Texture;

// Soft-edged white shapes to tint: flat panels, dots and shadows without any art.
namespace Shapes {

Image Disc(int diameter);
// A rectangle with rounded corners of the given radius, all in pixels. `softness` blurs the edge by that many pixels.
Image RoundedRect(int width, int height, int radius, float softness = 1);

// Made once and shared.
const Ref<Texture>& DiscTexture();

} // namespace Shapes
