#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Tinted.h"
#include "platform/render/Drawable.h"
#include "platform/render/Texture.h"

// Draws a sprite at its object's place, turned and scaled with it. A negative scale mirrors it.
class SpriteRenderer : public Drawable, public Tinted {
public:
    static void Describe(Description<SpriteRenderer>& type);
    Color GetColor() const override { return color; }
    void SetColor(Color value) override { color = value; }
    void Draw(const DrawContext& context) override;

    // The four corners in world space, counter-clockwise from the bottom-left.
    std::array<Vec3, 4> WorldCorners() const;
    // Whether the picture drawn at a world point is at least `threshold` opaque. Outside the sprite it is not; a
    // sprite whose pixels cannot be read counts as opaque all over.
    bool IsOpaqueAt(Vec2 world, float threshold) const;

    Ref<Sprite> sprite;
    Color color;
    // Drawn without colour.
    bool grey = false;
    bool flipX = false;
    bool flipY = false;
    // When set, the size in world units instead of the sprite's own.
    std::optional<Vec2> size;
};

// Draws a line through points, in world space or in its object's space.
class LineRenderer : public Drawable, public Tinted {
public:
    Color GetColor() const override { return color; }
    void SetColor(Color value) override { color = value; }
    void Draw(const DrawContext& context) override;

    std::vector<Vec3> points;
    // In world units.
    float width = 0.05f;
    Color color;
    // Joins the last point to the first.
    bool loop = false;
    bool worldSpace = false;
};
