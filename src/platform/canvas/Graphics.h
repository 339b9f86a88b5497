#pragma once

#include "platform/base/Color.h"
#include "platform/canvas/RectTransform.h"
#include "platform/widgets/Painter.h"

#include <string>

// Something a canvas draws in its object's rectangle, and that ray casts can hit.
class Graphic : public Component {
public:
    static void Describe(Description<Graphic>& type);
    Color color = Color::White();
    bool raycastTarget = true;

    // Draws into the rectangle {0, 0, size}, y down, with the painter's transform already set.
    virtual void Paint(Painter& painter, Vec2 size, float alpha) = 0;

protected:
    void OnCreated() override;
};

enum class ImageType { Simple, Sliced, Filled };

// A picture, whole, sliced or partly filled.
class UiImage : public Graphic {
public:
    static void Describe(Description<UiImage>& type);
    std::string art;
    // Shown instead of `art` while set, as a button's pressed look does.
    std::string overrideArt;
    ImageType type = ImageType::Simple;
    Slices slices;
    // A simple picture with a slice keeps that many pixels of each edge at their size and stretches the middle.
    float slice = 0;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool preserveAspect = false;
    // Ray casts pass through where the picture is less opaque than this; 0 takes its whole rectangle.
    float alphaHitTestMinimumThreshold = 0;
    // Whether the picture is opaque enough at a world point, by the threshold.
    bool IsOpaqueAt(Vec3 worldPoint) const;

    // Sizes the rectangle to the picture's pixels.
    void SetNativeSize(const Painter& painter);
    void Paint(Painter& painter, Vec2 size, float alpha) override;
};

// Text in one style, wrapped and shrunk to its rectangle like the widget toolkit's.
class UiText : public Graphic {
public:
    static void Describe(Description<UiText>& type);
    // The theme's body text: centred in its box, in the colour of the graphic.
    UiText() {
        raycastTarget = false;
        style.color = Color::White();
        style.align = TextAlign::Center;
        style.valign = TextVAlign::Middle;
    }

    std::string text;
    UiTextStyle style;

    TextLayout Layout() const;
    void Paint(Painter& painter, Vec2 size, float alpha) override;
};

// A flat rounded rectangle, for panels, bars and touch areas drawn in code.
class UiPanel : public Graphic {
public:
    static void Describe(Description<UiPanel>& type);
    float cornerRadius = 0;
    void Paint(Painter& painter, Vec2 size, float alpha) override;
};
