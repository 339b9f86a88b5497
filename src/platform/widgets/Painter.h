#pragma once

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"

#include <string>
#include <string_view>
#include <vector>

class SceneObject;
struct TextBlock;

// The insets of a sliced picture, in its own pixels, that keep their size while the middle stretches.
struct Slices {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    bool IsEmpty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

// How much of a picture shows, for bars and radial timers.
enum class FillMethod { None, Horizontal, Vertical, Radial };

struct ImageDraw {
    std::string art;
    Rect rect{};
    Slices slices{};
    Color tint = Color::White();
    bool gray = false;
    FillMethod fill = FillMethod::None;
    float amount = 1;
    bool flipX = false;
};

enum class ShapeType { Rectangle, Ellipse };

struct ShapeDraw {
    ShapeType type = ShapeType::Rectangle;
    Rect rect{};
    Color fill = Color::White();
    Color line = Color::Clear();
    float lineWidth = 0;
    float cornerRadius = 0;
};

// Measures text in the fonts that draw it. The one font service that both UI systems share.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;
    // The advance of a run of text on one line at a pixel size, in a font role such as "body" or "display".
    virtual float Advance(std::string_view text, float size, std::string_view font) const = 0;
    virtual float LineHeight(float size, std::string_view font) const = 0;
    // Whether some font, the fallbacks included, has a glyph for the character.
    virtual bool HasGlyph(char32_t character) const = 0;
};

// What the UI systems draw with. Every rectangle is in the space that `transform` maps to the target.
class Painter {
public:
    virtual ~Painter() = default;

    virtual void SetTransform(const Mat4& transform) = 0;
    virtual void DrawImage(const ImageDraw& image) = 0;
    virtual void DrawShape(const ShapeDraw& shape) = 0;
    virtual void DrawText(const TextBlock& layout, Vec2 origin, Color color, float alpha) = 0;
    // Draws the scene drawables of a subtree (particles, a rig, sprites) now, in their own sorting order. `placement`
    // maps the subtree's world space into the space that the current transform maps to the target, as it does
    // rectangles. The subtree should carry HostedDrawing, so that cameras leave it to the UI.
    virtual void DrawScene(SceneObject& root, const Mat4& placement) = 0;
    // Limits drawing to a rectangle of the target until the matching PopClip; clips nest.
    virtual void PushClip(Rect targetRect) = 0;
    virtual void PopClip() = 0;
    // The size in pixels of a picture, or zero when there is none.
    virtual Vec2 ArtSize(std::string_view art) const = 0;
    virtual const FontMetrics& Fonts() const = 0;
};
