#pragma once

#include "platform/widgets/Painter.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Fonts by role ("display", "body"), each with the same fallbacks for scripts that it lacks.
class FontSet : public FontMetrics {
public:
    struct Files {
        std::filesystem::path display;
        std::filesystem::path body;
        std::vector<std::filesystem::path> fallbacks;
    };
    // The game's fonts as installed on the system.
    static Files Installed();

    explicit FontSet(Files files);
    ~FontSet() override;

    float Advance(std::string_view text, float size, std::string_view font) const override;
    float LineHeight(float size, std::string_view font) const override;
    bool HasGlyph(char32_t character) const override;

    // For painters: the font that draws a character in a role at a pixel size.
    void* FontFor(std::string_view role, char32_t character, int size) const;
    int Ascent(int size) const;

private:
    struct State;
    std::unique_ptr<State> state;
};

// Draws into a picture in memory, without a display: for contact sheets, tests and captures.
class SurfacePainter : public Painter {
public:
    // Pictures are read through Assets by their content names, such as "ui/theme/window".
    SurfacePainter(IntVec2 size, const FontSet& fonts);
    ~SurfacePainter() override;

    void Clear(Color color);
    // Throws std::runtime_error when the file cannot be written.
    void SavePng(const std::filesystem::path& path) const;
    IntVec2 Size() const { return size; }
    // The colour of one pixel, for tests.
    Color PixelAt(IntVec2 point) const;
    // Draws the rest of the frame shifted by an offset, as contact sheets place many screens on one.
    void SetOffset(Vec2 value) { offset = value; }

    void SetTransform(const Mat4& transform) override;
    void DrawImage(const ImageDraw& image) override;
    void DrawShape(const ShapeDraw& shape) override;
    void DrawText(const TextBlock& layout, Vec2 origin, Color color, float alpha) override;
    void DrawScene(SceneObject& root, const Mat4& placement) override;
    void PushClip(Rect targetRect) override;
    void PopClip() override;
    Vec2 ArtSize(std::string_view art) const override;
    const FontMetrics& Fonts() const override { return fonts; }

    // What has been drawn that could not be: pictures that do not exist.
    const std::vector<std::string>& MissingArt() const { return missing; }

private:
    struct State;
    void* Texture(std::string_view art, bool gray) const;
    void DrawQuad(void* texture, Rect rect, Rect source, Color color);

    IntVec2 size{};
    const FontSet& fonts;
    Mat4 transform{1};
    Vec2 offset{0};
    std::vector<Rect> clips;
    mutable std::vector<std::string> missing;
    std::unique_ptr<State> state;
};
