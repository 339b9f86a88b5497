#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

class Texture;
typedef struct _TTF_Font TTF_Font;

// The bytes of one font file, kept for the faces opened from them.
struct FontFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

// Reads a font file, once: a path read before gives the same bytes. The one way the platform reads font files, so
// that it can be routed. Throws std::runtime_error.
Ref<FontFile> LoadFont(const std::filesystem::path& path);

// A character drawn once into a shared atlas page.
struct Glyph {
    Texture* page = nullptr;
    // In page pixels.
    Rect source;
    // From the pen position on the line's top, in pixels of the requested size.
    Vec2 offset{};
    Vec2 size{};
    float advance = 0;
    // Drawn in its own colours (emoji), so tinting keeps only the alpha.
    bool colored = false;
    // No font of the family has the character; this is the first font's missing-glyph box.
    bool missing = false;
};

// Families of fonts and the glyphs drawn from them. A service. Each character is taken from the first font of its
// family that has it; the default family is Quicksand, then WenQuanYi Micro Hei for Chinese, Japanese and Korean,
// then Noto Color Emoji. The UI's roles are families too: "body" is the default family, "display" the same with a bold
// face first.
class Fonts {
public:
    static constexpr const char* defaultFamily = "Default";

    Fonts();
    Fonts(const Fonts&) = delete;
    ~Fonts();

    // Replaces the family's fonts, earlier ones taking precedence.
    void Register(const std::string& family, std::vector<Ref<FontFile>> files);
    bool HasFamily(const std::string& family) const;

    // A family that is not registered falls back to the default one. `outline` thickens the glyph by that many
    // pixels on each side. Characters that no font has come out as the first font's missing-glyph box.
    const Glyph& GetGlyph(const std::string& family, char32_t character, int pixelSize, int outline = 0);
    float LineHeight(const std::string& family, int pixelSize);
    float Ascent(const std::string& family, int pixelSize);

    // Forgets every glyph drawn and its atlas pages, and closes the faces, as a change of language does when the old
    // language's glyphs are no longer wanted. Layouts kept from before point into the pages that went, so their
    // holders lay them out again when the generation has moved on.
    void ClearCache();
    uint64_t Generation() const { return generation; }

    // The atlas pages and the open faces, for measuring.
    size_t PageCount() const { return pages.size(); }
    size_t FaceCount() const { return faces.size(); }

    // Faces kept open at once. Text that grows or shrinks asks for a new size in every frame; a face is needed only
    // to draw glyphs that are not yet drawn, so the least recently used is closed beyond this many.
    static constexpr size_t mostOpenFaces = 24;

private:
    struct Face {
        TTF_Font* font = nullptr;
        // How much the face's pixels must shrink to match the size asked for: bitmap fonts have fixed sizes.
        float scale = 1;
        // When the face was last asked for, in calls to FaceFor.
        uint64_t lastUse = 0;
    };
    struct Page;

    const std::vector<Ref<FontFile>>& Family(const std::string& family);
    Face& FaceFor(const FontFile& file, int pixelSize, int outline);
    Glyph Draw(const Face& face, char32_t character, int outline);

    std::map<std::string, std::vector<Ref<FontFile>>> families;
    std::map<std::tuple<const FontFile*, int, int>, Face> faces;
    std::map<std::tuple<std::string, char32_t, int, int>, Glyph> glyphs;
    std::vector<std::unique_ptr<Page>> pages;
    uint64_t faceUses = 0;
    uint64_t generation = 0;
};

// The fonts that the default family uses, where they are installed.
std::vector<std::filesystem::path> DefaultFontFiles();
// The bold face that the "display" family puts before them.
std::filesystem::path DisplayFontFile();
