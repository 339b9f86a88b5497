#include "platform/canvas/Graphics.h"

#include "platform/scene/SceneObject.h"

void Graphic::OnCreated() {
    RectOf(*GetObject());
}

void UiImage::SetNativeSize(const Painter& painter) {
    const Vec2 natural = painter.ArtSize(overrideArt.empty() ? art : overrideArt);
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
    if (type == ImageType::Filled) {
        draw.fill = fillMethod;
        draw.amount = fillAmount;
    }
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

TextBlock UiText::Layout(const FontMetrics& fonts) const {
    return TextBlock::Make(text, style, RectOf(*GetObject()).Size(), fonts);
}

void UiText::Paint(Painter& painter, Vec2 size, float alpha) {
    const TextBlock layout = TextBlock::Make(text, style, size, painter.Fonts());
    painter.DrawText(layout, Vec2{0}, style.color * color, alpha);
}

void UiPanel::Paint(Painter& painter, Vec2 size, float alpha) {
    painter.DrawShape({ShapeType::Rectangle,
                       {0, 0, size.x, size.y},
                       color.WithAlpha(color.a * alpha),
                       Color::Clear(),
                       0,
                       cornerRadius});
}
