/*
 * Turns canvas graphics into painter calls and decides whether a picture is solid under a point.
 * Each Paint multiplies the alpha it is given into the graphic's own colour before drawing. An
 * image also reads its material's named values on every paint, so a changed value shows at the
 * next one. Measuring text, sizing to a picture and hit tests work from the object's RectTransform
 * instead of the size passed to Paint.
 */
#include "platform/canvas/Graphics.h"

#include "platform/base/Service.h"
#include "platform/scene/SceneObject.h"

// The lookup compares the string_view directly, so a std::string key is built only the first time
// a name is set.
void Material::SetFloat(std::string_view name, float value) {
    if (const auto found = floats.find(name); found != floats.end())
        found->second = value;
    else
        floats.emplace(name, value);
}

void Material::SetColor(std::string_view name, Color value) {
    if (const auto found = colors.find(name); found != colors.end())
        found->second = value;
    else
        colors.emplace(name, value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
    const auto found = floats.find(name);
    return found != floats.end() ? found->second : fallback;
}

Color Material::GetColor(std::string_view name, Color fallback) const {
    const auto found = colors.find(name);
    return found != colors.end() ? found->second : fallback;
}

// Adds a RectTransform if the object has none, so the other methods can count on one.
void Graphic::OnCreated() {
    RectOf(*GetObject());
}

const Ref<Material>& Graphic::GetMaterial() {
    if (!material)
        material = MakeRef<Material>();
    return material;
}

namespace {

// Numbers never set read as 0 and colours as white, so a material without an amount does not
// dissolve its image.
DissolveLook DissolveOf(const Material& material) {
    return {material.GetFloat(DissolveProperty::amount), material.GetFloat(DissolveProperty::edgeWidth),
            material.GetFloat(DissolveProperty::feather), material.GetColor(DissolveProperty::edgeColor),
            material.GetColor(DissolveProperty::baseColor)};
}

} // namespace

void UiImage::SetNativeSize(const Painter& painter) {
    const Vec2 natural = painter.ArtSize(overrideArt.empty() ? art : overrideArt);
    // A size of zero in both directions leaves the rectangle as it was instead of collapsing it.
    if (natural != Vec2{0})
        RectOf(*GetObject()).SetSize(natural);
}

void UiImage::Paint(Painter& painter, Vec2 size, float alpha) {
    ImageDraw draw;
    draw.art = overrideArt.empty() ? art : overrideArt;
    draw.rect = {0, 0, size.x, size.y};
    draw.tint = color.WithAlpha(color.a * alpha);
    if (type == ImageType::Sliced)
        draw.slices = slices;
    else if (type == ImageType::Simple && slice > 0)
        draw.slices = {slice, slice, slice, slice};
    if (type == ImageType::Filled) {
        draw.fill = fillMethod;
        draw.amount = fillAmount;
    }
    const DissolveLook dissolve = MaterialIfAny() ? DissolveOf(*MaterialIfAny()) : DissolveLook{};
    // At 1 or more nothing is left to draw. This return comes before the release below, so the
    // kept picture is still held.
    if (dissolve.amount >= 1)
        return;
    if (dissolve.amount > 0) {
        // If the picture is not found, no texture is set and the draw goes on with the art name
        // alone.
        if (const Ref<Texture>& picture = Service<UiArt>().Find(draw.art))
            draw.texture = dissolved.Of(picture, dissolve);
    } else {
        dissolved.Release();
    }
    // Fits the whole picture inside the rectangle and centres it. A 200 by 100 picture in a 100 by
    // 100 rectangle gets a fit of 0.5 and is drawn at {0, 25, 100, 50}.
    if (preserveAspect) {
        const Vec2 natural = painter.ArtSize(draw.art);
        if (natural.x > 0 && natural.y > 0) {
            const float fit = std::min(size.x / natural.x, size.y / natural.y);
            draw.rect = {(size.x - natural.x * fit) / 2, (size.y - natural.y * fit) / 2, natural.x * fit,
                         natural.y * fit};
        }
    }
    painter.DrawImage(draw);
}

bool UiImage::IsOpaqueAt(Vec3 worldPoint) const {
    if (alphaHitTestMinimumThreshold <= 0)
        return true;
    const std::string& shown = overrideArt.empty() ? art : overrideArt;
    const RectTransform& rect = RectOf(*GetObject());
    const Rect area = rect.LocalRect();
    // Using the object's own z puts the point at the object's depth before it is turned into local
    // space.
    const Vec3 local = GetObject()->WorldToLocal(Vec3(Vec2(worldPoint), GetObject()->Position().z));
    // The lower bound on the size prevents a division by zero for an empty rectangle.
    Vec2 uv = (Vec2(local) - area.Min()) / glm::max(area.Size(), Vec2{1e-6f});
    // Sliced pictures stretch their middle; the test reads the picture as drawn whole, which is right for the
    // simple and filled pictures that alpha tests are meant for.
    uv.y = 1 - uv.y;
    if (type == ImageType::Filled && fillMethod == FillMethod::Horizontal && uv.x > fillAmount)
        return false;
    // uv.y now runs down from the top, so 1 - uv.y is the height above the bottom. With a
    // fillAmount of 0.25, only the lowest quarter can be hit.
    if (type == ImageType::Filled && fillMethod == FillMethod::Vertical && 1 - uv.y > fillAmount)
        return false;
    return Service<UiArt>().IsOpaqueAt(shown, uv, alphaHitTestMinimumThreshold);
}

TextLayout UiText::Layout() const {
    return LayoutUiText(text, style, RectOf(*GetObject()).Size());
}

void UiText::Paint(Painter& painter, Vec2 size, float alpha) {
    // A copy is tinted, so the stored style does not darken or fade further with each paint.
    UiTextStyle shown = style;
    shown.color = style.color * color;
    shown.color.a *= alpha;
    painter.DrawText(text, shown, size);
}

void UiPanel::Paint(Painter& painter, Vec2 size, float alpha) {
    painter.DrawShape({ShapeType::Rectangle,
                       {0, 0, size.x, size.y},
                       color.WithAlpha(color.a * alpha),
                       Color::Clear(),
                       0,
                       cornerRadius});
}
