/*
 * Draws the toolkit's images, shapes, text and hosted scenes into a surface in memory through
 * SDL's software renderer, and measures text with SDL_ttf. Points pass through the current
 * transform and then the offset, which is counted in target pixels, before they reach SDL as
 * triangles. Clip rectangles skip the transform and take only the offset. Art textures are cached
 * by name until the painter is destroyed, and fonts by path and size until their FontSet is. SDL
 * may hold drawing back in a batch, so the methods that read the surface flush it first.
 */
#include "platform/widgets/SurfacePainter.h"

#include "platform/widgets/TextBlock.h"

#include "platform/base/Service.h"
#include "platform/content/Assets.h"
#include "platform/render/Hosting.h"
#include "platform/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>

namespace {

// SDL_ttf and SDL_image stay open while any font set or painter lives.
struct Libraries {
    Libraries() {
        // SDL_ttf is started only if nobody has done so yet.
        if (TTF_WasInit() == 0 && TTF_Init() != 0)
            throw std::runtime_error(std::string("fonts cannot start: ") + TTF_GetError());
        IMG_Init(IMG_INIT_PNG);
    }
};

void StartLibraries() {
    // A local static is built once, on the first call. If its constructor throws, the next call
    // tries again.
    static Libraries libraries;
}

SDL_Color ToSdl(Color color) {
    // Adding 0.5 rounds to the nearest byte, where a plain cast would cut: 0.5 becomes 127.5 + 0.5
    // = 128. Values outside 0 to 1 are clamped first, since the cast could not hold them.
    const auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
}

} // namespace

// Fonts

struct FontSet::State {
    Files files;
    // Owns the open fonts, which ~FontSet closes. Callers get plain pointers that stay good as
    // long as the FontSet lives.
    mutable std::map<std::pair<std::string, int>, TTF_Font*> open;

    // Opens each path and size once. A failure throws before anything is stored, so a later call
    // tries the file again.
    TTF_Font* Open(const std::filesystem::path& path, int size) const {
        const auto key = std::make_pair(path.string(), size);
        if (auto found = open.find(key); found != open.end())
            return found->second;
        TTF_Font* font = TTF_OpenFont(path.c_str(), size);
        if (!font)
            throw std::runtime_error("cannot open the font " + path.string() + ": " + TTF_GetError());
        return open[key] = font;
    }
};

// Only puts the paths together; a font that is not installed shows up as an exception from Open()
// on first use.
FontSet::Files FontSet::Installed() {
    const std::filesystem::path fonts = "/usr/share/fonts/truetype";
    return {fonts / "quicksand/Quicksand-Bold.ttf",
            fonts / "quicksand/Quicksand-Medium.ttf",
            {fonts / "wqy/wqy-microhei.ttc"}};
}

FontSet::FontSet(Files files) : state(std::make_unique<State>()) {
    StartLibraries();
    state->files = std::move(files);
}

FontSet::~FontSet() {
    for (const auto& [key, font] : state->open)
        TTF_CloseFont(font);
}

// Any role but "display" means the body font. The role's own font is asked first, then the
// fallbacks in order, and if none has the glyph the own font is returned after all, so the result
// is never null. Characters from 0x10000 up skip the first question and go straight to the
// fallbacks.
void* FontSet::FontFor(std::string_view role, char32_t character, int size) const {
    size = std::max(size, 1);
    TTF_Font* own = state->Open(role == "display" ? state->files.display : state->files.body, size);
    if (character < 0x10000 && TTF_GlyphIsProvided32(own, character))
        return own;
    for (const auto& fallback : state->files.fallbacks) {
        TTF_Font* font = state->Open(fallback, size);
        if (TTF_GlyphIsProvided32(font, character))
            return font;
    }
    return own;
}

// Adds up the advances of single characters, each in the font that FontFor() picks for it, without
// kerning. The size is rounded to whole pixels first, so 17.6 is measured as 18, and the sum is
// not scaled back.
float FontSet::Advance(std::string_view text, float size, std::string_view font) const {
    const int pixels = static_cast<int>(std::round(size));
    int total = 0;
    for (const char32_t character : DecodeUtf8(text)) {
        int advance = 0;
        TTF_GlyphMetrics32(static_cast<TTF_Font*>(FontFor(font, character, pixels)), character, nullptr, nullptr,
                           nullptr, nullptr, &advance);
        total += advance;
    }
    return static_cast<float>(total);
}

float FontSet::LineHeight(float size, std::string_view font) const {
    const auto& file = font == "display" ? state->files.display : state->files.body;
    return static_cast<float>(TTF_FontHeight(state->Open(file, std::max(1, int(std::round(size))))));
}

int FontSet::Ascent(int size) const {
    return TTF_FontAscent(state->Open(state->files.body, std::max(1, size)));
}

// FontFor() returns a font even when none has the glyph, so the font it picked must be asked once
// more.
bool FontSet::HasGlyph(char32_t character) const {
    TTF_Font* font = static_cast<TTF_Font*>(FontFor("body", character, 24));
    return TTF_GlyphIsProvided32(font, character) != 0;
}

// Painter

struct SurfacePainter::State {
    // The software renderer draws straight into this surface, which therefore has to outlive it.
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    // The same SDL renderer as the platform's scene drawing knows it, made when a scene subtree is first drawn.
    std::unique_ptr<Renderer> sceneRenderer;
    // A null entry records art that could not be loaded, so it is not tried again.
    mutable std::map<std::string, SDL_Texture*, std::less<>> textures;
    // Keyed by the plain art name, since the gray variant has the same size.
    mutable std::map<std::string, Vec2, std::less<>> sizes;
};

SurfacePainter::SurfacePainter(IntVec2 size, const FontSet& fonts)
    : size(size), fonts(fonts), state(std::make_unique<State>()) {
    StartLibraries();
    // This format puts the bytes in memory as red, green, blue, alpha on every platform, which
    // PixelAt() relies on.
    state->surface = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
    if (!state->surface)
        throw std::runtime_error(std::string("no picture to draw into: ") + SDL_GetError());
    state->renderer = SDL_CreateSoftwareRenderer(state->surface);
    SDL_SetRenderDrawBlendMode(state->renderer, SDL_BLENDMODE_BLEND);
}

// The order matters: destroying the renderer frees its textures too, so they go first, and the
// surface goes last because the renderer draws into it.
SurfacePainter::~SurfacePainter() {
    for (const auto& [name, texture] : state->textures)
        if (texture)
            SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(state->renderer);
    SDL_FreeSurface(state->surface);
}

// Lifts SDL's clip but leaves the `clips` stack as it is, so it belongs outside a PushClip() and
// PopClip() pair.
void SurfacePainter::Clear(Color color) {
    const SDL_Color c = ToSdl(color);
    SDL_SetRenderDrawColor(state->renderer, c.r, c.g, c.b, c.a);
    SDL_RenderSetClipRect(state->renderer, nullptr);
    SDL_RenderClear(state->renderer);
}

void SurfacePainter::SavePng(const std::filesystem::path& path) const {
    // Without the flush, draws still waiting in the batch would be absent from the file.
    SDL_RenderFlush(state->renderer);
    if (IMG_SavePNG(state->surface, path.c_str()) != 0)
        throw std::runtime_error("cannot write " + path.string() + ": " + IMG_GetError());
}

// The point must lie inside the surface. Rows are `pitch` bytes apart, which can be more than
// width times 4: with a pitch of 400, the point (3, 2) is at byte 2 * 400 + 3 * 4 = 812.
Color SurfacePainter::PixelAt(IntVec2 point) const {
    SDL_RenderFlush(state->renderer);
    const auto* pixels = static_cast<const Uint8*>(state->surface->pixels);
    const Uint8* pixel = pixels + point.y * state->surface->pitch + point.x * 4;
    return Color::FromBytes(pixel[0], pixel[1], pixel[2], pixel[3]);
}

// Replaces the transform rather than multiplying it onto the last one.
void SurfacePainter::SetTransform(const Mat4& value) {
    transform = value;
}

// The gray variant has its own key, the art name with "#gray" added, so both can be cached side by
// side. Art that fails to load is noted in `missing` once for each variant asked for, and its null
// texture is cached like any other.
void* SurfacePainter::Texture(std::string_view art, bool gray) const {
    const std::string key = std::string(art) + (gray ? "#gray" : "");
    if (auto found = state->textures.find(key); found != state->textures.end())
        return found->second;
    const AssetHandle load = Service<Assets>().Load<BytesAsset>("assets/arts/" + std::string(art) + ".png");
    const Ref<BytesAsset> picture = load->Get<BytesAsset>();
    // The stream reads the asset's bytes in place, so `picture` has to stay alive until the load
    // is done. The final 1 makes SDL_image close the stream.
    SDL_Surface* loaded =
        picture ? IMG_Load_RW(SDL_RWFromConstMem(picture->bytes.data(), static_cast<int>(picture->bytes.size())), 1)
                : nullptr;
    SDL_Texture* texture = nullptr;
    if (!loaded) {
        missing.emplace_back(art);
    } else {
        // The gray loop below addresses channels by byte, so whatever format the file had is
        // converted to RGBA first.
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        state->sizes[std::string(art)] = {converted->w, converted->h};
        if (gray) {
            auto* pixels = static_cast<Uint8*>(converted->pixels);
            for (int y = 0; y < converted->h; ++y)
                for (int x = 0; x < converted->w; ++x) {
                    Uint8* p = pixels + y * converted->pitch + x * 4;
                    // The weights add up to 1, so white stays white within rounding: (200, 100,
                    // 50) gives 60 + 59 + 5.5 = 124.5, cut to 124. The fourth byte, alpha, is left
                    // alone.
                    const Uint8 luma = static_cast<Uint8>(0.3f * p[0] + 0.59f * p[1] + 0.11f * p[2]);
                    p[0] = p[1] = p[2] = luma;
                }
        }
        // The texture gets its own copy of the pixels, so the surface can be freed right after.
        texture = SDL_CreateTextureFromSurface(state->renderer, converted);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(converted);
    }
    state->textures[key] = texture;
    return texture;
}

// Calls Texture() for its side effect of filling `sizes`. Art that cannot be loaded has size zero.
Vec2 SurfacePainter::ArtSize(std::string_view art) const {
    Texture(art, false);
    const auto found = state->sizes.find(art);
    return found == state->sizes.end() ? Vec2{0} : found->second;
}

// `source` is in texture coordinates from 0 to 1, and the colour multiplies the texture's. The
// four corners run clockwise from the top left and are transformed one by one, so a rotated quad
// works too.
void SurfacePainter::DrawQuad(void* texture, Rect rect, Rect source, Color color) {
    if (rect.IsEmpty())
        return;
    const SDL_Color c = ToSdl(color);
    SDL_Vertex vertices[4];
    const Vec2 corners[4] = {rect.Min(), {rect.Max().x, rect.y}, rect.Max(), {rect.x, rect.Max().y}};
    const Vec2 uvs[4] = {source.Min(), {source.Max().x, source.y}, source.Max(), {source.x, source.Max().y}};
    for (int i = 0; i < 4; ++i) {
        const Vec2 point = Vec2(TransformPoint(transform, Vec3(corners[i], 0))) + offset;
        vertices[i] = {{point.x, point.y}, c, {uvs[i].x, uvs[i].y}};
    }
    // Two triangles that share the diagonal from top left to bottom right.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(state->renderer, static_cast<SDL_Texture*>(texture), vertices, 4, indices, 6);
}

void SurfacePainter::DrawImage(const ImageDraw& image) {
    // Leaves before Texture(), so fully transparent art is neither loaded nor noted as missing.
    if (image.tint.a <= 0)
        return;
    void* texture = Texture(image.art, image.gray);
    if (!texture)
        return;
    const Vec2 natural = ArtSize(image.art);
    Rect rect = image.rect;
    Rect source{0, 0, 1, 1};
    // Rectangle and source are cut by the same share, so the picture is cropped and not squeezed.
    // Radial takes the same cut as Horizontal.
    if (image.fill == FillMethod::Horizontal || image.fill == FillMethod::Radial) {
        rect.width *= std::clamp(image.amount, 0.f, 1.f);
        source.width *= std::clamp(image.amount, 0.f, 1.f);
    } else if (image.fill == FillMethod::Vertical) {
        const float amount = std::clamp(image.amount, 0.f, 1.f);
        // Fills from the bottom up. At 0.3 of a height of 100, the rectangle starts 70 lower and
        // is 30 high, and the source starts at 0.7.
        rect.y += rect.height * (1 - amount);
        rect.height *= amount;
        source.y = 1 - amount;
        source.height = amount;
    }
    // Mirrors by starting at the right end and running back: x 0 and width 1 become x 1 and width
    // -1. This comes after the fill, so the part already cut is what gets mirrored.
    if (image.flipX) {
        source.x += source.width;
        source.width = -source.width;
    }
    // A partly filled image is drawn as one stretched quad even when it has slices.
    if (image.slices.IsEmpty() || image.fill != FillMethod::None) {
        DrawQuad(texture, rect, source, image.tint);
        return;
    }
    // Nine pieces: corners keep their size, edges stretch one way, the middle both. Insets shrink on a small rect.
    const Slices& s = image.slices;
    // Insets of 20 and 20 on a width of 20 give 20 / 40 = 0.5, so each takes 10 and they meet
    // without crossing. The inner max avoids dividing by zero when both insets are 0.
    const float shrinkX = std::min(1.f, rect.width / std::max(1.f, s.left + s.right));
    const float shrinkY = std::min(1.f, rect.height / std::max(1.f, s.top + s.bottom));
    const float xs[4] = {rect.x, rect.x + s.left * shrinkX, rect.Max().x - s.right * shrinkX, rect.Max().x};
    const float ys[4] = {rect.y, rect.y + s.top * shrinkY, rect.Max().y - s.bottom * shrinkY, rect.Max().y};
    // The source insets are not shrunk, so on a small rectangle the corners are scaled down whole,
    // not cropped.
    const float us[4] = {0, s.left / natural.x, 1 - s.right / natural.x, 1};
    const float vs[4] = {0, s.top / natural.y, 1 - s.bottom / natural.y, 1};
    // Pieces overlap by a little, so that rounding leaves no seam between them. The source stays exact.
    constexpr float overlap = 0.75f;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            // The last column and row do not grow, which keeps the outer edge exactly on the
            // rectangle.
            const Vec2 grow{column < 2 ? overlap : 0.f, row < 2 ? overlap : 0.f};
            DrawQuad(texture, Rect::FromCorners({xs[column], ys[row]}, Vec2{xs[column + 1], ys[row + 1]} + grow),
                     Rect::FromCorners({us[column], vs[row]}, {us[column + 1], vs[row + 1]}), image.tint);
        }
}

// Builds one closed outline, fills it as a fan of triangles and then draws the line over it edge
// by edge. An ellipse has 40 points, a rounded rectangle 11 for each corner, and a square-cornered
// one just 4.
void SurfacePainter::DrawShape(const ShapeDraw& shape) {
    std::vector<Vec2> outline;
    const Rect& r = shape.rect;
    constexpr int steps = 10;
    if (shape.type == ShapeType::Ellipse) {
        for (int i = 0; i < steps * 4; ++i) {
            const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / (steps * 4);
            outline.push_back(r.Center() + Vec2{std::cos(angle), std::sin(angle)} * r.Size() / 2.f);
        }
    } else {
        // At most half the shorter side, so that opposite corners cannot overlap.
        const float radius = std::min({shape.cornerRadius, r.width / 2, r.height / 2});
        const Vec2 centres[4] = {{r.Max().x - radius, r.y + radius},
                                 {r.Max().x - radius, r.Max().y - radius},
                                 {r.x + radius, r.Max().y - radius},
                                 {r.x + radius, r.y + radius}};
        for (int corner = 0; corner < 4; ++corner)
            for (int i = 0; i <= (radius > 0 ? steps : 0); ++i) {
                // Each corner sweeps a quarter turn. Corner 0, the top right, goes from -90 to 0
                // degrees, which with y down leads from the top edge to the right edge.
                const float angle =
                    std::numbers::pi_v<float> / 2 * (static_cast<float>(corner) - 1 + static_cast<float>(i) / steps);
                outline.push_back(centres[corner] + Vec2{std::cos(angle), std::sin(angle)} * radius);
            }
    }
    // A fan from the first point covers the shape correctly only because these outlines are
    // convex. Four points give the triangles 0, 1, 2 and 0, 2, 3.
    const auto fan = [&](const std::vector<Vec2>& points, Color color) {
        if (color.a <= 0 || points.size() < 3)
            return;
        const SDL_Color c = ToSdl(color);
        std::vector<SDL_Vertex> vertices;
        for (const Vec2 point : points) {
            const Vec2 placed = Vec2(TransformPoint(transform, Vec3(point, 0))) + offset;
            vertices.push_back({{placed.x, placed.y}, c, {0, 0}});
        }
        std::vector<int> indices;
        for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i)
            indices.insert(indices.end(), {0, i, i + 1});
        SDL_RenderGeometry(state->renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
    };
    fan(outline, shape.fill);
    if (shape.lineWidth > 0 && shape.line.a > 0) {
        const SDL_Color c = ToSdl(shape.line);
        for (size_t i = 0; i < outline.size(); ++i) {
            // The ends are transformed before the width is applied, so lineWidth counts target
            // pixels and does not grow with the transform. Half of it falls on each side of the
            // outline.
            const Vec2 a = Vec2(TransformPoint(transform, Vec3(outline[i], 0))) + offset;
            const Vec2 b = Vec2(TransformPoint(transform, Vec3(outline[(i + 1) % outline.size()], 0))) + offset;
            // The tiny addend keeps normalize from dividing by zero when two neighbouring points
            // coincide, as they do where full-radius corners meet.
            const Vec2 normal = glm::normalize(Vec2{b.y - a.y, a.x - b.x} + Vec2{1e-6f}) * shape.lineWidth / 2.f;
            SDL_Vertex v[4] = {{{a.x - normal.x, a.y - normal.y}, c, {0, 0}},
                               {{b.x - normal.x, b.y - normal.y}, c, {0, 0}},
                               {{b.x + normal.x, b.y + normal.y}, c, {0, 0}},
                               {{a.x + normal.x, a.y + normal.y}, c, {0, 0}}};
            const int indices[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(state->renderer, nullptr, v, 4, indices, 6);
        }
    }
}

void SurfacePainter::DrawText(const TextBlock& layout, Vec2 origin, Color color, float alpha) {
    if (alpha <= 0 || color.a <= 0)
        return;
    // Render at the size the text has on the target, so that it stays sharp when scaled.
    const float scale = glm::length(Vec3(transform[0]));
    const int pixels = std::max(1, static_cast<int>(std::round(layout.size * scale)));
    for (const TextBlock::Line& line : layout.lines) {
        float x = origin.x + line.position.x;
        const std::u32string characters = DecodeUtf8(line.text);
        // Runs of characters that one font draws.
        size_t start = 0;
        while (start < characters.size()) {
            // Fonts are cached, so equal pointers mean the same file and size, and a run ends
            // where the pointer changes.
            void* font = fonts.FontFor(layout.font, characters[start], pixels);
            size_t end = start + 1;
            while (end < characters.size() && fonts.FontFor(layout.font, characters[end], pixels) == font)
                ++end;
            const std::string run = EncodeUtf8(std::u32string_view(characters).substr(start, end - start));
            // Rounded to whole pixels, so an outline thinner than half a pixel on the target is
            // left out.
            const int outline = static_cast<int>(std::round(layout.outlineWidth * scale));
            if (outline > 0 && layout.outline.a > 0) {
                // The outline is drawn first, as the same run grown by its width on every side.
                TTF_SetFontOutline(static_cast<TTF_Font*>(font), outline);
                if (SDL_Surface* ring = TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(font), run.c_str(),
                                                               SDL_Color{255, 255, 255, 255})) {
                    SDL_Texture* texture = SDL_CreateTextureFromSurface(state->renderer, ring);
                    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                    const float grown = static_cast<float>(outline) / scale;
                    const float height = static_cast<float>(ring->h) / scale;
                    // Centred on the line's height like the text below, so the taller ring
                    // surrounds it evenly.
                    const float top = origin.y + line.position.y + (layout.lineHeight - height) / 2;
                    DrawQuad(texture, {x - grown, top, static_cast<float>(ring->w) / scale, height}, {0, 0, 1, 1},
                             layout.outline.WithAlpha(layout.outline.a * alpha));
                    // The quad is sent while its texture still exists, as the texture serves this
                    // one run only.
                    SDL_RenderFlush(state->renderer);
                    SDL_DestroyTexture(texture);
                    SDL_FreeSurface(ring);
                }
                // The font is shared through the cache, so a leftover outline would change the
                // fill below and later measurements.
                TTF_SetFontOutline(static_cast<TTF_Font*>(font), 0);
            }
            // Rendered in white, so that the quad's colour alone tints it.
            SDL_Surface* rendered =
                TTF_RenderUTF8_Blended(static_cast<TTF_Font*>(font), run.c_str(), SDL_Color{255, 255, 255, 255});
            if (rendered) {
                SDL_Texture* texture = SDL_CreateTextureFromSurface(state->renderer, rendered);
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                const float width = static_cast<float>(rendered->w) / scale;
                const float height = static_cast<float>(rendered->h) / scale;
                const float top = origin.y + line.position.y + (layout.lineHeight - height) / 2;
                DrawQuad(texture, {x, top, width, height}, {0, 0, 1, 1}, color.WithAlpha(color.a * alpha));
                SDL_RenderFlush(state->renderer);
                SDL_DestroyTexture(texture);
                // The next run starts where this one's picture ends; a run that could not be
                // rendered takes no room.
                x += width;
                SDL_FreeSurface(rendered);
            }
            start = end;
        }
    }
}

// Takes target pixels. Each clip is cut to the one around it, so a nested clip can only narrow: x
// from 80 to 150 inside 0 to 100 leaves 80 to 100. The stack holds rectangles with the offset
// already added, which is why PopClip() does not add it.
void SurfacePainter::PushClip(Rect targetRect) {
    targetRect.x += offset.x;
    targetRect.y += offset.y;
    if (!clips.empty())
        targetRect = clips.back().Intersection(targetRect);
    clips.push_back(targetRect);
    const SDL_Rect clip{static_cast<int>(targetRect.x), static_cast<int>(targetRect.y),
                        std::max(0, static_cast<int>(targetRect.width)),
                        std::max(0, static_cast<int>(targetRect.height))};
    SDL_RenderSetClipRect(state->renderer, &clip);
}

void SurfacePainter::DrawScene(SceneObject& root, const Mat4& placement) {
    if (!state->sceneRenderer)
        state->sceneRenderer = Renderer::Borrow(state->renderer);
    Renderer& renderer = *state->sceneRenderer;
    // Read from right to left: the placement comes first, then the painter's transform, then the
    // offset.
    const Mat4 toTarget = glm::translate(Mat4(1), Vec3(offset, 0)) * transform * placement;
    const Rect whole{0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
    // The painter's clip is already set on the SDL renderer that both share.
    DrawHosted(root, DrawContext{renderer, nullptr, toTarget, clips.empty() ? whole : clips.back()});
    // Sent now, so that what the painter draws next lies over it.
    renderer.Flush();
}

// Needs a matching PushClip() before it, since popping an empty stack is undefined. The clip
// around it comes back into force, or none at all once the stack is empty.
void SurfacePainter::PopClip() {
    clips.pop_back();
    if (clips.empty()) {
        SDL_RenderSetClipRect(state->renderer, nullptr);
        return;
    }
    const Rect& r = clips.back();
    const SDL_Rect clip{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                        static_cast<int>(r.height)};
    SDL_RenderSetClipRect(state->renderer, &clip);
}
