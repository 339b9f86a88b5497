#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Tinted.h"
#include "platform/render/Drawable.h"
#include "platform/render/Texture.h"

#include <deque>

// A ribbon that follows its object through the world, narrowing and fading as its points age, drawn in one batch.
class Trail : public Drawable, public Tinted {
public:
    static void Describe(Description<Trail>& type);

    // Forgets the ribbon, as when its object jumps to a new place.
    void Clear();
    int PointCount() const { return static_cast<int>(points.size()); }

    Color GetColor() const override { return tint; }
    void SetColor(Color value) override { tint = value; }
    void Draw(const DrawContext& context) override;

    // Seconds that a point of the ribbon lasts.
    float time = 0.5f;
    // A new point is laid once the object has moved this far in world units.
    float minVertexDistance = 0.05f;
    // In world units, at the object and at the oldest point.
    float startWidth = 0.2f;
    float endWidth = 0;
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0);
    // Lays no new points while off; those laid still age and go.
    bool emitting = true;
    // Stretched along the ribbon; flat colour when none is set.
    Ref<Sprite> sprite;

protected:
    void OnEnabled() override;
    void OnLateFrame() override;

private:
    struct Point {
        Vec3 position;
        float born;
    };

    std::deque<Point> points;
    Color tint;
};
