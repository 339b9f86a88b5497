/*
 * Turns pictures, shapes, text and scene subtrees into quads and triangles in target pixels for
 * the renderer of a draw context. Points go through toTarget, which is base times the current
 * transform, so SetTransform has to come before the draws it should move; clips go through base
 * alone. Named pictures come from the UiArt service, which keeps each lookup, found or not.
 * Dissolved pictures are worked out pixel by pixel from a noise field and kept between calls.
 */
#include "platform/widgets/Painter.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/Assets.h"
#include "platform/render/Hosting.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Twice the signed area of the triangle. With y down, a positive result means clockwise on the
// screen: (0,0), (1,0), (1,1) gives 1 * 1 - 0 * 1 = 1.
float Cross(Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    const float d1 = Cross(a, b, p);
    const float d2 = Cross(b, c, p);
    const float d3 = Cross(c, a, p);
    // Either winding is accepted, since only a mix of signs puts the point outside. A point on an
    // edge gives 0, which is neither sign, and counts as inside.
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

// Triangles of a simple polygon, concave or not, by cutting off ears.
std::vector<int> Triangulate(const std::vector<Vec2>& points) {
    std::vector<int> indices;
    std::vector<int> left(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        left[i] = static_cast<int>(i);
    // Summed over the edges, this is twice the polygon's signed area. Only its sign is used, so
    // that outlines of both directions pass the same corner test.
    float area = 0;
    for (size_t i = 0; i < points.size(); ++i)
        area += Cross(Vec2{0}, points[i], points[(i + 1) % points.size()]);
    const float winding = area < 0 ? -1.f : 1.f;
    while (left.size() > 3) {
        bool cut = false;
        for (size_t i = 0; i < left.size() && !cut; ++i) {
            const int a = left[(i + left.size() - 1) % left.size()];
            const int b = left[i];
            const int c = left[(i + 1) % left.size()];
            // A straight or inward corner cannot be an ear.
            if (Cross(points[a], points[b], points[c]) * winding <= 0)
                continue;
            bool empty = true;
            // A triangle that holds another remaining corner would cover ground outside the
            // polygon or cut across it.
            for (const int other : left)
                if (other != a && other != b && other != c &&
                    InTriangle(points[other], points[a], points[b], points[c]))
                    empty = false;
            if (!empty)
                continue;
            indices.insert(indices.end(), {a, b, c});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            cut = true;
        }
        // Not a simple polygon: fan out what is left rather than loop for ever.
        if (!cut)
            break;
    }
    // Normally three corners remain and make one triangle. In total n corners give n - 2
    // triangles, and fewer than three give none.
    for (size_t i = 1; i + 1 < left.size(); ++i)
        indices.insert(indices.end(), {left[0], left[i], left[i + 1]});
    return indices;
}

// The outline of a radial fill of a rectangle, clockwise from the middle of the top edge, `amount` of a turn.
std::vector<Vec2> RadialOutline(Rect rect, float amount) {
    const Vec2 centre = rect.Center();
    const Vec2 half = rect.Size() / 2.f;
    const auto boundary = [&](float turn) {
        const float angle = turn * 2 * std::numbers::pi_v<float>;
        const Vec2 direction{std::sin(angle), -std::cos(angle)};
        // A ray along one axis does not meet the sides parallel to it, so that distance is set
        // huge and the other one wins, without a division by zero.
        const float reach = std::min(std::abs(direction.x) > 1e-6f ? half.x / std::abs(direction.x) : 1e30f,
                                     std::abs(direction.y) > 1e-6f ? half.y / std::abs(direction.y) : 1e30f);
        return centre + direction * reach;
    };
    // The turn at which the ray passes the top right corner; the others follow by symmetry. A
    // square gives 0.125, 0.375, 0.625 and 0.875.
    const float cornerTurn = std::atan2(half.x, half.y) / (2 * std::numbers::pi_v<float>);
    const float corners[4] = {cornerTurn, 0.5f - cornerTurn, 0.5f + cornerTurn, 1 - cornerTurn};
    std::vector<Vec2> outline{centre, boundary(0)};
    // Corners already passed are put in so that the outline follows the sides. A square at amount
    // 0.5 gets the centre, the top middle, two corners and the bottom middle.
    for (const float corner : corners)
        if (corner < amount)
            outline.push_back(boundary(corner));
    outline.push_back(boundary(amount));
    return outline;
}

// The dissolve's noise: a few octaves of value noise on a hashed lattice, the coarsest with this many cells across
// the picture's longer side. Fixed, so that a picture always dissolves the same way.
constexpr uint32_t noiseSeed = 0x5eed'd155u;
constexpr float noiseCells = 6;
constexpr int noiseOctaves = 4;
// The steps in which the noise is spread evenly over 0 to 1.
constexpr int noiseBins = 1024;

// A lattice point's value from 0 to 1, from an integer hash of the point and the octave.
float LatticeValue(int x, int y, uint32_t octave) {
    // Unsigned products wrap around, so a point hashes to the same bits on every platform.
    uint32_t hash = static_cast<uint32_t>(x) * 0x8da6'b343u ^ static_cast<uint32_t>(y) * 0xd816'3841u ^
                    (noiseSeed + octave * 0xcb1a'b31fu);
    hash ^= hash >> 16;
    hash *= 0x7feb'352du;
    hash ^= hash >> 15;
    hash *= 0x846c'a68bu;
    hash ^= hash >> 16;
    // The top 24 bits fit a float exactly, so the result stays below 1; a full 32-bit value could
    // round up to it.
    return static_cast<float>(hash >> 8) / static_cast<float>(1u << 24);
}

// Eases between lattice points with level slopes at both ends, so that the cells do not show as squares.
float Ease(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

float Mix(float from, float to, float t) {
    return from + (to - from) * t;
}

// Blends the four lattice points around the point, along x in two rows and then along y. The
// weights lie in 0 to 1, so the result does too.
float ValueNoise(Vec2 point, uint32_t octave) {
    const Vec2 cell = glm::floor(point);
    const int x = static_cast<int>(cell.x);
    const int y = static_cast<int>(cell.y);
    const float u = Ease(point.x - cell.x);
    const float v = Ease(point.y - cell.y);
    return Mix(Mix(LatticeValue(x, y, octave), LatticeValue(x + 1, y, octave), u),
               Mix(LatticeValue(x, y + 1, octave), LatticeValue(x + 1, y + 1, octave), u), v);
}

// Each octave has twice the cells of the one before and half its weight.
float LayeredNoise(Vec2 point) {
    float sum = 0;
    float weight = 1;
    float total = 0;
    for (int octave = 0; octave < noiseOctaves; ++octave) {
        sum += ValueNoise(point, static_cast<uint32_t>(octave)) * weight;
        total += weight;
        point *= 2.f;
        weight /= 2;
    }
    // The weights 1, 0.5, 0.25 and 0.125 add up to 1.875; dividing by the sum brings the result
    // back to 0 to 1.
    return sum / total;
}

// Replaces each value by the share of values below it, so that they lie evenly from 0 to 1.
void SpreadEvenly(std::vector<float>& values) {
    // Counts sit one place up, so that the running sum at a bin holds the values in the bins
    // before it.
    std::vector<int> counts(noiseBins + 1);
    const auto bin = [](float value) { return std::clamp(static_cast<int>(value * noiseBins), 0, noiseBins - 1); };
    for (const float value : values)
        ++counts[static_cast<size_t>(bin(value)) + 1];
    std::vector<float> below(noiseBins + 1);
    for (size_t index = 1; index < below.size(); ++index)
        below[index] = below[index - 1] + static_cast<float>(counts[index]);
    const float total = static_cast<float>(values.size());
    for (float& value : values) {
        const int at = bin(value);
        // Interpolating inside the bin keeps close values apart. With 400 values, 100 of them
        // below the bin and 20 in it, a value halfway through becomes (100 + 10) / 400 = 0.275.
        const float within = std::clamp(value * noiseBins - static_cast<float>(at), 0.f, 1.f);
        const auto index = static_cast<size_t>(at);
        value = (below[index] + (below[index + 1] - below[index]) * within) / total;
    }
}

// The noise and the output must have the picture's size, as DissolvedPicture::Of arranges.
void Dissolve(const Image& picture, const std::vector<float>& noise, const DissolveLook& look, Image& out) {
    // The loop below would still tint the pixels with base and show the edge where the noise is
    // near 0, so amount 0 is a plain copy.
    if (look.amount <= 0) {
        std::copy_n(picture.Data(), static_cast<size_t>(picture.Width()) * picture.Height() * 4, out.Data());
        return;
    }
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const float above =
                noise[static_cast<size_t>(y) * static_cast<size_t>(picture.Width()) + static_cast<size_t>(x)] -
                look.amount;
            const Color pixel = picture.Pixel(x, y);
            const Color edge = look.edge.WithAlpha(look.edge.a * pixel.a);
            // A cut pixel keeps the edge's colour, so that smooth scaling does not darken the rim beside it.
            if (above < 0 || look.amount >= 1) {
                // An amount of 1 is tested on its own, because a pixel whose noise is exactly 1
                // would otherwise survive with above at 0.
                out.SetPixel(x, y, edge.WithAlpha(0));
                continue;
            }
            // Noise 0.5 with amount 0.3, edge width 0.1 and feather 0.2 lies 0.1 into the feather
            // and blends half and half. Without a feather the step is hard, which also avoids
            // dividing by 0.
            const float intoPicture = above - look.edgeWidth;
            const float blend = intoPicture < 0     ? 0.f
                                : look.feather <= 0 ? 1.f
                                                    : std::min(intoPicture / look.feather, 1.f);
            out.SetPixel(x, y, Color::Lerp(edge, pixel * look.base, blend));
        }
}

} // namespace

UiTextStyle::UiTextStyle() {
    family = "body";
    size = 24;
    color = Color::Black();
    lineSpacing = 1.15f;
    minSize = 10;
    richText = false;
}

// DrawText makes the same layout call with scaled sizes, so a change to the arguments here has to
// be made there too, or measured and drawn text part ways.
TextLayout LayoutUiText(std::string_view text, const UiTextStyle& style, Vec2 box) {
    return LayoutTextInBox(text, style, box, style.fit, style.valign);
}

// Art

const Ref<Texture>& UiArt::Find(std::string_view art) {
    if (const auto found = textures.find(art); found != textures.end())
        return found->second;
    Ref<Texture> texture;
    const std::string path = "assets/arts/" + std::string(art) + ".png";
    Log::Guard([&] {
        if (!Service<Assets>().Exists(typeid(BytesAsset), path))
            return;
        const AssetHandle load = Service<Assets>().Load<BytesAsset>(path);
        if (const Ref<BytesAsset> picture = load->Get<BytesAsset>()) {
            // The lambda holds its own reference to the asset, so the encoded bytes live as long
            // as any copy of it does.
            auto decode = [picture] {
                return Image::Decode({reinterpret_cast<const uint8_t*>(picture->bytes.data()), picture->bytes.size()});
            };
            texture = std::make_shared<Texture>(decode(), decode);
        }
    });
    if (!texture)
        missing.emplace_back(art);
    // Stored even when null, which keeps the name from being noted twice. Map entries stay in
    // place when others are added, so the returned reference remains valid, though Provide can
    // change what it holds.
    return textures.emplace(std::string(art), std::move(texture)).first->second;
}

Vec2 UiArt::Size(std::string_view art) {
    const Ref<Texture>& texture = Find(art);
    return texture ? Vec2(texture->Width(), texture->Height()) : Vec2{0};
}

bool UiArt::IsOpaqueAt(std::string_view art, Vec2 uv, float threshold) {
    const Ref<Texture>& texture = Find(art);
    if (!texture || uv.x < 0 || uv.y < 0 || uv.x > 1 || uv.y > 1)
        return false;
    const Image& pixels = texture->Pixels();
    // A coordinate of exactly 1 would fall one past the end: in a picture 64 wide it gives 64 and
    // is pulled back to 63.
    const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(pixels.Width())), 0, pixels.Width() - 1);
    const int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(pixels.Height())), 0, pixels.Height() - 1);
    return pixels.Pixel(x, y).a >= threshold;
}

// Dissolve

std::vector<float> DissolveNoise(int width, int height) {
    std::vector<float> field;
    field.reserve(static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)));
    // One scale for both axes keeps the cells square: a picture of 600 by 300 gets 6 by 3 of the
    // coarsest. Samples are taken at pixel centres.
    const float scale = noiseCells / static_cast<float>(std::max({width, height, 1}));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            field.push_back(LayeredNoise(Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} * scale));
    SpreadEvenly(field);
    return field;
}

Ref<Texture> DissolvedPicture::Of(const Ref<Texture>& picture, const DissolveLook& look) {
    const Image& pixels = picture->Pixels();
    if (pixels.IsEmpty())
        return picture;
    // A picture given new pixels of the same size in place is taken for the same picture.
    const bool newPicture =
        picture != source || !texture || texture->Width() != pixels.Width() || texture->Height() != pixels.Height();
    if (newPicture) {
        source = picture;
        noise = DissolveNoise(pixels.Width(), pixels.Height());
        texture = MakeRef<Texture>(Image(pixels.Width(), pixels.Height()));
    }
    // A new texture must be filled even if the look equals the last one shown.
    if (newPicture || look != shown) {
        // The same texture is written again, so a caller still holding an earlier result sees the
        // new look in it.
        Dissolve(pixels, noise, look, texture->MutablePixels());
        shown = look;
    }
    return texture;
}

// The last look stays in shown: with no texture kept, the next Of fills a new one whatever the
// look.
void DissolvedPicture::Release() {
    if (!source)
        return;
    source = nullptr;
    texture = nullptr;
    noise = {};
}

// Painter

Painter::Painter(const DrawContext& context, const Mat4& base) : context(context), base(base), toTarget(base) {}

// Puts the viewport back if clips were left open, since the clip is the renderer's state and not
// the painter's.
Painter::~Painter() {
    if (!clips.empty())
        context.renderer.SetClip(context.viewport);
}

// Replaces the previous transform instead of adding to it. Clips already pushed are in target
// pixels and do not move.
void Painter::SetTransform(const Mat4& transform) {
    toTarget = base * transform;
}

Vec2 Painter::ToTarget(Vec2 point) const {
    return Vec2(TransformPoint(toTarget, Vec3(point, 0)));
}

Vec2 Painter::ArtSize(std::string_view art) const {
    return Service<UiArt>().Size(art);
}

void Painter::DrawImage(const ImageDraw& image) {
    if (image.tint.a <= 0)
        return;
    const Ref<Texture>& art = image.texture ? image.texture : Service<UiArt>().Find(image.art);
    if (!art)
        return;
    Texture* texture = image.gray ? art->Grey().get() : art.get();
    const Vec2 natural{art->Width(), art->Height()};
    const float amount = std::clamp(image.amount, 0.f, 1.f);
    Rect rect = image.rect;
    Rect source{0, 0, 1, 1};
    // A negative width makes u run from 1 down to 0, which mirrors the picture without changing
    // its place.
    if (image.flipX) {
        source.x = 1;
        source.width = -1;
    }
    const auto uvAt = [&](Vec2 point) {
        const Vec2 share = (point - image.rect.Min()) / glm::max(image.rect.Size(), Vec2{1e-6f});
        return Vec2(source.x + share.x * source.width, share.y);
    };
    if (image.fill == FillMethod::Radial) {
        if (amount <= 0)
            return;
        const std::vector<Vec2> outline = RadialOutline(image.rect, amount);
        std::vector<Vertex> vertices;
        for (const Vec2 point : outline)
            vertices.push_back({ToTarget(point), image.tint, uvAt(point)});
        std::vector<int> indices;
        for (int i = 1; i + 1 < static_cast<int>(outline.size()); ++i)
            indices.insert(indices.end(), {0, i, i + 1});
        context.renderer.DrawTriangles(texture, vertices, indices);
        return;
    }
    if (image.fill == FillMethod::Horizontal) {
        // Rectangle and source shrink together, so the picture is uncovered, not squeezed: at 0.25
        // a bar 200 wide is drawn 50 wide with a quarter of the picture.
        rect.width *= amount;
        source.width *= amount;
    } else if (image.fill == FillMethod::Vertical) {
        // Grows from the bottom: at 0.3 a rectangle 100 high starts 70 lower and shows v from 0.7
        // to 1.
        rect.y += rect.height * (1 - amount);
        rect.height *= amount;
        source.y = 1 - amount;
        source.height = amount;
    }
    const auto quad = [&](Rect place, Rect uv) {
        if (place.IsEmpty())
            return;
        context.renderer.DrawQuad(texture,
                                  {ToTarget(place.Min()), ToTarget({place.Max().x, place.y}), ToTarget(place.Max()),
                                   ToTarget({place.x, place.Max().y})},
                                  uv, image.tint);
    };
    // A fill takes precedence over slices: a picture with both is stretched whole.
    if (image.slices.IsEmpty() || image.fill != FillMethod::None) {
        quad(rect, source);
        return;
    }
    // Nine pieces: corners keep their size, edges stretch one way, the middle both. Insets shrink on a small rect.
    const Slices& s = image.slices;
    // Insets of 30 and 30 on a width of 40 shrink by 2/3 to 20 each, leaving no middle. The bound
    // of 1 avoids dividing by zero when both are 0.
    const float shrinkX = std::min(1.f, rect.width / std::max(1.f, s.left + s.right));
    const float shrinkY = std::min(1.f, rect.height / std::max(1.f, s.top + s.bottom));
    const float xs[4] = {rect.x, rect.x + s.left * shrinkX, rect.Max().x - s.right * shrinkX, rect.Max().x};
    const float ys[4] = {rect.y, rect.y + s.top * shrinkY, rect.Max().y - s.bottom * shrinkY, rect.Max().y};
    // Insets of 32 on a picture 128 wide give 0, 0.25, 0.75 and 1. The source keeps the full
    // insets even when the drawn ones shrink.
    float us[4] = {0, s.left / natural.x, 1 - s.right / natural.x, 1};
    const float vs[4] = {0, s.top / natural.y, 1 - s.bottom / natural.y, 1};
    if (image.flipX)
        for (float& u : us)
            u = 1 - u;
    // Pieces overlap the next ones by a target pixel, so that rounding leaves no seam between them. The source stays
    // exact. An inset of 0 leaves its side without pieces: grown into the image's edge, such a piece would be a line
    // a pixel wide that shows no texel of the picture.
    const float overlap = 1.f / std::max(glm::length(Vec3(toTarget[0])), 1e-3f);
    // Edges are compared for difference, not order, as a flipped picture has them running
    // downwards.
    const auto hasPieces = [](const float* edges, int index) { return index < 3 && edges[index] != edges[index + 1]; };
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            if (!hasPieces(us, column) || !hasPieces(vs, row))
                continue;
            // The last piece in a row or column does not grow, or the picture would reach past its
            // rectangle. With a right inset of 0 the middle column is the last. At scale 2 the
            // overlap is 0.5 units.
            const Vec2 grow{hasPieces(us, column + 1) ? overlap : 0.f, hasPieces(vs, row + 1) ? overlap : 0.f};
            quad(Rect::FromCorners({xs[column], ys[row]}, Vec2{xs[column + 1], ys[row + 1]} + grow),
                 {us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]});
        }
}

void Painter::Fill(const std::vector<Vec2>& outline, Color color) {
    if (color.a <= 0 || outline.size() < 3)
        return;
    std::vector<Vertex> vertices;
    vertices.reserve(outline.size());
    for (const Vec2 point : outline)
        vertices.push_back({ToTarget(point), color, {0.5f, 0.5f}});
    // The triangles are found before the mapping; their indices fit the mapped vertices because
    // both keep the outline's order.
    context.renderer.DrawTriangles(Texture::White().get(), vertices, Triangulate(outline));
}

void Painter::DrawShape(const ShapeDraw& shape) {
    std::vector<Vec2> outline;
    const Rect& r = shape.rect;
    constexpr int steps = 10;
    if (shape.type == ShapeType::Polygon) {
        outline = shape.points;
    } else if (shape.type == ShapeType::Ellipse) {
        for (int i = 0; i < steps * 4; ++i) {
            const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / (steps * 4);
            outline.push_back(r.Center() + Vec2{std::cos(angle), std::sin(angle)} * r.Size() / 2.f);
        }
    } else {
        // Held to half the shorter side, so that the arcs do not overlap: on 60 by 20 a radius of
        // 15 becomes 10.
        const float radius = std::min({shape.cornerRadius, r.width / 2, r.height / 2});
        const Vec2 centres[4] = {{r.Max().x - radius, r.y + radius},
                                 {r.Max().x - radius, r.Max().y - radius},
                                 {r.x + radius, r.Max().y - radius},
                                 {r.x + radius, r.y + radius}};
        // Corners run clockwise from the top right. Each arc is a quarter turn in 11 points, the
        // first from -90 to 0 degrees; with no radius one point per corner is enough.
        for (int corner = 0; corner < 4; ++corner)
            for (int i = 0; i <= (radius > 0 ? steps : 0); ++i) {
                const float angle =
                    std::numbers::pi_v<float> / 2 * (static_cast<float>(corner) - 1 + static_cast<float>(i) / steps);
                outline.push_back(centres[corner] + Vec2{std::cos(angle), std::sin(angle)} * radius);
            }
    }
    // The fill goes first so that the line lies over it.
    Fill(outline, shape.fill);
    if (shape.lineWidth <= 0 || shape.line.a <= 0 || outline.size() < 2)
        return;
    for (size_t i = 0; i < outline.size(); ++i) {
        const Vec2 a = ToTarget(outline[i]);
        const Vec2 b = ToTarget(outline[(i + 1) % outline.size()]);
        const float scale = glm::length(Vec3(toTarget[0]));
        // Half the width goes to either side, so the line is centred on the outline. The small
        // offset keeps two equal points from normalizing a zero vector.
        const Vec2 normal = glm::normalize(Vec2{b.y - a.y, a.x - b.x} + Vec2{1e-6f}) * shape.lineWidth * scale / 2.f;
        context.renderer.DrawQuad(Texture::White().get(), {a - normal, b - normal, b + normal, a + normal},
                                  {0.5f, 0.5f, 0, 0}, shape.line);
    }
}

void Painter::DrawText(std::string_view text, const UiTextStyle& style, Vec2 box) {
    if (text.empty() || style.color.a <= 0)
        return;
    // The second column's length is the vertical scale; the lower bound keeps the divisions below
    // from dividing by 0.
    const float scale = std::max(glm::length(Vec3(toTarget[1])), 1e-3f);
    UiTextStyle scaled = style;
    // At scale 2 a size of 24 is laid out at 48 in a box twice as large. The minimum size scales
    // along, so that shrinking to fit stops at the same relative size.
    scaled.size *= scale;
    scaled.outline *= scale;
    scaled.minSize *= scale;
    const TextLayout layout = LayoutTextInBox(text, scaled, box * scale, style.fit, style.valign);
    for (const PlacedGlyph& glyph : layout.glyphs) {
        // Back to units before the scale, because ToTarget applies it again.
        const Rect place{glyph.place.x / scale, glyph.place.y / scale, glyph.place.width / scale,
                         glyph.place.height / scale};
        const float width = static_cast<float>(glyph.page->Width());
        const float height = static_cast<float>(glyph.page->Height());
        context.renderer.DrawQuad(
            glyph.page,
            {ToTarget(place.Min()), ToTarget({place.Max().x, place.y}), ToTarget(place.Max()),
             ToTarget({place.x, place.Max().y})},
            {glyph.source.x / width, glyph.source.y / height, glyph.source.width / width, glyph.source.height / height},
            glyph.color);
    }
}

// The hosted context carries toTarget, so the subtree follows the current transform as pictures
// do.
void Painter::DrawScene(SceneObject& root, const Mat4& placement) {
    DrawHosted(root, DrawContext{context.renderer, context.camera, toTarget, context.viewport}, placement);
}

void Painter::PushClip(Rect uiRect) {
    Vec2 low{1e30f}, high{-1e30f};
    for (const Vec2 corner :
         {uiRect.Min(), Vec2{uiRect.Max().x, uiRect.y}, uiRect.Max(), Vec2{uiRect.x, uiRect.Max().y}}) {
        // Only base applies, because the rectangle is in UI space. Under a rotation the clip is
        // the upright box around the four corners.
        const Vec2 point = Vec2(TransformPoint(base, Vec3(corner, 0)));
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    // Intersecting with the enclosing clip means that an inner one can narrow the area but not
    // widen it.
    const Rect outer = clips.empty() ? context.viewport : clips.back();
    clips.push_back(outer.Intersection(Rect::FromCorners(low, high)));
    context.renderer.SetClip(clips.back());
}

// Without an open clip this does nothing; otherwise the enclosing clip, or the viewport after the
// last one, takes effect again.
void Painter::PopClip() {
    if (clips.empty())
        return;
    clips.pop_back();
    context.renderer.SetClip(clips.empty() ? context.viewport : clips.back());
}
