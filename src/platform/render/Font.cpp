/*
 * Turns characters into glyphs on shared atlas pages. GetGlyph looks in the glyph cache, then
 * walks the family's files for the first face that has the character, lets Draw render and pack
 * it, and caches the result. FaceFor keeps a limited set of open faces, which matter only while
 * drawing or measuring, whereas glyphs point into pages and must be dropped along with them. Faces
 * read from the shared file bytes in place, so the bytes must outlive them.
 */
#include "platform/render/Font.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/render/Texture.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace {

constexpr int pageSize = 1024;
constexpr int padding = 1;
// A face whose glyphs come out this much larger than asked is a bitmap font drawn at its one size.
constexpr float fixedSizeThreshold = 1.5f;

// Keeps the font library open while any Fonts service lives.
int libraryUsers = 0;

// The font files read so far, by path. Families list the same files in different orders, and an emoji font alone is
// some megabytes, so each file is read once and its bytes shared; faces opened from them stay valid for the run.
struct FontFilesRead {
    std::map<std::string, Ref<FontFile>> files;
};

} // namespace

// Rows of glyphs, filled left to right.
struct Fonts::Page {
    Ref<Texture> texture = MakeRef<Texture>(Image(pageSize, pageSize));
    int rowY = 0;
    int rowHeight = 0;
    int x = 0;

    // Moves to a new row when the glyph doesn't fit: at x 1000 a width of 30 needs 1031 of 1024
    // pixels, so it starts at x 0 below the tallest glyph of the row. False means that the page
    // has no room or that the glyph is too big for any page; the position may have moved by then.
    bool Place(int width, int height, IntVec2& at) {
        if (x + width + padding > pageSize) {
            rowY += rowHeight + padding;
            rowHeight = 0;
            x = 0;
        }
        if (rowY + height + padding > pageSize || width + padding > pageSize)
            return false;
        at = {x, rowY};
        x += width + padding;
        rowHeight = std::max(rowHeight, height);
        return true;
    }
};

Ref<FontFile> LoadFont(const std::filesystem::path& path) {
    std::map<std::string, Ref<FontFile>>& read = Service<FontFilesRead>().files;
    // Normalising makes "a/./b.ttf" and "a/b.ttf" share one entry. It works on the text alone, so
    // links to the same file stay separate.
    const std::string key = path.lexically_normal().string();
    if (const auto found = read.find(key); found != read.end())
        return found->second;
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file)
        throw std::runtime_error(fmt::format("cannot open the font {}", path.string()));
    // The file was opened at its end, so the position is its size; a failed tellg gives -1, which
    // is raised to 0 below.
    const std::streamoff size = file.tellg();
    auto font = MakeRef<FontFile>();
    font->name = path.filename().string();
    font->bytes.resize(static_cast<size_t>(std::max<std::streamoff>(size, 0)));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(font->bytes.data()), static_cast<std::streamsize>(font->bytes.size())))
        throw std::runtime_error(fmt::format("cannot read the font {}", path.string()));
    // Stored only after a complete read, so a path that failed is tried again at the next call.
    read.emplace(key, font);
    return font;
}

std::vector<std::filesystem::path> DefaultFontFiles() {
    const std::filesystem::path root = "/usr/share/fonts/truetype";
    return {root / "quicksand/Quicksand-Medium.ttf", root / "wqy/wqy-microhei.ttc", root / "noto/NotoColorEmoji.ttf"};
}

std::filesystem::path DisplayFontFile() {
    return "/usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf";
}

Fonts::Fonts() {
    if (libraryUsers++ == 0 && TTF_Init() != 0)
        throw std::runtime_error(fmt::format("cannot start the font library: {}", TTF_GetError()));
    std::vector<Ref<FontFile>> files;
    for (const std::filesystem::path& path : DefaultFontFiles())
        if (std::filesystem::exists(path))
            files.push_back(LoadFont(path));
        else
            Log::Warning(fmt::format("the font {} is not installed", path.string()));
    // Copied before files is moved away below. Without the bold face, the display family equals
    // the default one.
    std::vector<Ref<FontFile>> display = files;
    if (const std::filesystem::path bold = DisplayFontFile(); std::filesystem::exists(bold))
        display.insert(display.begin(), LoadFont(bold));
    Register("body", files);
    Register("display", std::move(display));
    Register(defaultFamily, std::move(files));
}

// Faces must be closed while the library is still running, so the last user shuts it down
// afterwards.
Fonts::~Fonts() {
    for (auto& [key, face] : faces)
        TTF_CloseFont(face.font);
    if (--libraryUsers == 0)
        TTF_Quit();
}

// Glyphs hold bare pointers to page textures, so both go together. Families stay registered, and
// glyphs are drawn anew when next asked for.
void Fonts::ClearCache() {
    glyphs.clear();
    pages.clear();
    for (auto& [key, face] : faces)
        TTF_CloseFont(face.font);
    faces.clear();
    ++generation;
}

void Fonts::Register(const std::string& family, std::vector<Ref<FontFile>> files) {
    families[family] = std::move(files);
    // Cached glyphs of this family may come from fonts that it no longer lists.
    std::erase_if(glyphs, [&](const auto& entry) { return std::get<0>(entry.first) == family; });
}

bool Fonts::HasFamily(const std::string& family) const {
    return families.contains(family);
}

// A family registered with an empty list falls back as well. The result is never empty, which
// callers rely on when they take its front.
const std::vector<Ref<FontFile>>& Fonts::Family(const std::string& family) {
    const auto found = families.find(family);
    if (found != families.end() && !found->second.empty())
        return found->second;
    const std::vector<Ref<FontFile>>& fallback = families[defaultFamily];
    if (fallback.empty())
        throw std::runtime_error("no font is available");
    return fallback;
}

// The reference holds only until a later call closes that face to make room, so use it before
// asking for another.
Fonts::Face& Fonts::FaceFor(const FontFile& file, int pixelSize, int outline) {
    const auto key = std::make_tuple(&file, pixelSize, outline);
    if (const auto found = faces.find(key); found != faces.end()) {
        found->second.lastUse = ++faceUses;
        return found->second;
    }
    // Makes room before opening, so the limit is never exceeded. Glyphs already drawn survive, as
    // their pixels are in the pages.
    if (faces.size() >= mostOpenFaces) {
        const auto oldest = std::ranges::min_element(faces, {}, [](const auto& entry) { return entry.second.lastUse; });
        TTF_CloseFont(oldest->second.font);
        faces.erase(oldest);
    }
    SDL_RWops* stream = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
    Face face;
    // The 1 hands the stream to the library, which closes it with the face.
    face.font = TTF_OpenFontRW(stream, 1, pixelSize);
    if (!face.font)
        throw std::runtime_error(fmt::format("cannot read the font {}: {}", file.name, TTF_GetError()));
    TTF_SetFontOutline(face.font, outline);
    TTF_SetFontHinting(face.font, TTF_HINTING_LIGHT);
    // The two factors make 1.95 times the requested size. At pixelSize 20, a height above 39 marks
    // a fixed-size face, and a height of 120 gives a scale of 24 / 120 = 0.2.
    const int height = TTF_FontHeight(face.font);
    if (height > pixelSize * fixedSizeThreshold * 1.3f)
        face.scale = pixelSize * 1.2f / static_cast<float>(height);
    face.lastUse = ++faceUses;
    return faces.emplace(key, face).first->second;
}

Glyph Fonts::Draw(const Face& face, char32_t character, int outline) {
    Glyph glyph;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    TTF_GlyphMetrics32(face.font, character, &minX, &maxX, &minY, &maxY, &advance);
    glyph.advance = static_cast<float>(advance) * face.scale;
    // Only a face that had to be rescaled is taken to have its own colours.
    glyph.colored = face.scale != 1;
    // Blanks need just their advance; their page stays null, as it does when rendering fails.
    if (character == U' ' || character == U'\t')
        return glyph;
    SDL_Surface* drawn = TTF_RenderGlyph32_Blended(face.font, character, SDL_Color{255, 255, 255, 255});
    if (!drawn)
        return glyph;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(drawn);
    if (!converted)
        return glyph;
    IntVec2 at{};
    // Only the newest page is tried, so gaps in earlier ones stay unused. A glyph that doesn't fit
    // an empty page keeps its advance but gets no picture.
    if (pages.empty() || !pages.back()->Place(converted->w, converted->h, at)) {
        pages.push_back(std::make_unique<Page>());
        if (!pages.back()->Place(converted->w, converted->h, at)) {
            SDL_FreeSurface(converted);
            return glyph;
        }
    }
    Page& page = *pages.back();
    Image& pixels = page.texture->MutablePixels();
    // Copied row by row because the surface's pitch differs from the page's width. A glyph at (10,
    // 2) starts at byte (2 * 1024 + 10) * 4 = 8232.
    for (int row = 0; row < converted->h; ++row)
        std::memcpy(pixels.Data() + (size_t(at.y + row) * pageSize + at.x) * 4,
                    static_cast<const uint8_t*>(converted->pixels) + size_t(row) * converted->pitch,
                    size_t(converted->w) * 4);
    glyph.page = page.texture.get();
    glyph.source = {float(at.x), float(at.y), float(converted->w), float(converted->h)};
    // The drawn glyph spans the face's height from its top, starting at the pen, widened by the outline.
    glyph.offset = Vec2(-outline, -outline) * face.scale;
    glyph.size = Vec2(converted->w, converted->h) * face.scale;
    SDL_FreeSurface(converted);
    return glyph;
}

// The reference stays valid until the family is registered again or the cache is cleared.
const Glyph& Fonts::GetGlyph(const std::string& family, char32_t character, int pixelSize, int outline) {
    // Clamped before the key is made, so sizes 0 and 1 share one entry.
    pixelSize = std::max(pixelSize, 1);
    const auto key = std::make_tuple(family, character, pixelSize, outline);
    if (const auto found = glyphs.find(key); found != glyphs.end())
        return found->second;
    const std::vector<Ref<FontFile>>& files = Family(family);
    const FontFile* chosen = nullptr;
    for (const Ref<FontFile>& file : files)
        if (TTF_GlyphIsProvided32(FaceFor(*file, pixelSize, 0).font, character)) {
            chosen = file.get();
            break;
        }
    Glyph glyph = Draw(FaceFor(chosen ? *chosen : *files.front(), pixelSize, outline), character, outline);
    glyph.missing = !chosen && character != U' ' && character != U'\t';
    return glyphs.emplace(key, glyph).first->second;
}

// The family's first font alone sets the line height, so a line keeps its height when some
// characters come from later fonts.
float Fonts::LineHeight(const std::string& family, int pixelSize) {
    const Face& face = FaceFor(*Family(family).front(), std::max(pixelSize, 1), 0);
    return static_cast<float>(TTF_FontLineSkip(face.font)) * face.scale;
}

float Fonts::Ascent(const std::string& family, int pixelSize) {
    const Face& face = FaceFor(*Family(family).front(), std::max(pixelSize, 1), 0);
    return static_cast<float>(TTF_FontAscent(face.font)) * face.scale;
}
