#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Tinted.h"
#include "platform/render/Drawable.h"

class Texture;

// A full-screen veil with up to ten holes, drawn in its place in the sorting order. Tutorials show the player where
// to look with it; which taps get through is the input filter's business.
class ScreenMask : public Drawable, public Tinted {
public:
    static constexpr size_t maximumHoles = 10;

    struct Hole {
        // In screen points from the bottom-left.
        Rect area;
        bool round = false;
        // Pixels over which the edge fades.
        float softness = 8;
        bool operator==(const Hole& other) const = default;
    };

    Color GetColor() const override { return color; }
    void SetColor(Color value) override { color = value; }
    void Draw(const DrawContext& context) override;

    // Throws std::length_error past ten holes, leaving the ones there.
    void SetHoles(std::vector<Hole> holes);
    const std::vector<Hole>& Holes() const { return holes; }
    // The veil's opacity at a screen point, from 0 in a hole to 1, before the colour's own alpha.
    float CoverAt(Vec2 screen) const;

    Color color = Color::Black().WithAlpha(0.6f);

private:
    std::vector<Hole> holes;
    Ref<Texture> veil;
    IntVec2 veilFor{};
    std::vector<Hole> veilHoles;
};
