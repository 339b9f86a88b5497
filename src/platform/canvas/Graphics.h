#pragma once

#include "platform/base/Color.h"
#include "platform/canvas/RectTransform.h"
#include "platform/widgets/Painter.h"

#include <map>
#include <string>
#include <string_view>

// Named numbers and colours that tune how a graphic is drawn, set by the views and animations that drive its look.
// A property never set reads as the fallback that its reader gives.
class Material {
public:
    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, Color value);
    float GetFloat(std::string_view name, float fallback = 0) const;
    Color GetColor(std::string_view name, Color fallback = Color::White()) const;

private:
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
};

// Something a canvas draws in its object's rectangle, and that ray casts can hit.
class Graphic : public Component {
public:
    static void Describe(Description<Graphic>& type);
    Color color = Color::White();
    bool raycastTarget = true;

    // Draws into the rectangle {0, 0, size}, y down, with the painter's transform already set.
    virtual void Paint(Painter& painter, Vec2 size, float alpha) = 0;

    // The graphic's own material, made on first ask.
    const Ref<Material>& GetMaterial();

protected:
    void OnCreated() override;
    // Null until something asks for it.
    const Ref<Material>& MaterialIfAny() const { return material; }

private:
    Ref<Material> material;
};

enum class ImageType { Simple, Sliced, Filled };

// The material properties that dissolve an image while the amount is above 0 (see DissolveLook).
struct DissolveProperty {
    static constexpr std::string_view edgeColor = "_bian_Color";
    static constexpr std::string_view edgeWidth = "_bian_kuandu";
    static constexpr std::string_view amount = "_Rongjie";
    static constexpr std::string_view feather = "_yuanyuan_yuhua";
    static constexpr std::string_view baseColor = "_yuan_color";
};

// A picture, whole, sliced or partly filled, and dissolving while its material says so.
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

private:
    // Kept while the picture dissolves, so that a still dissolve is drawn from the same pixels.
    DissolvedPicture dissolved;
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
