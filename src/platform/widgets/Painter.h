#pragma once

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/render/Drawable.h"
#include "platform/render/Text.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

class SceneObject;
class Texture;

// The insets of a sliced picture, in its own pixels, that keep their size while the middle stretches.
struct Slices {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    bool IsEmpty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

// How much of a picture shows, for bars and radial timers. A radial fill grows clockwise from twelve o'clock.
enum class FillMethod { None, Horizontal, Vertical, Radial };

struct ImageDraw {
    std::string art;
    Rect rect{};
    Slices slices{};
    Color tint = Color::White();
    bool gray = false;
    FillMethod fill = FillMethod::None;
    float amount = 1;
    bool flipX = false;
    // Drawn in place of the picture named `art` when set.
    Ref<Texture> texture;
};

// How a picture dissolves. Each pixel has a value in a fixed noise field, spread evenly from 0 to 1: where it is below
// `amount` the pixel is cut away, within `edgeWidth` above that it shows in `edge`, blending into the picture over
// the `feather` above that, and elsewhere it is the picture times `base`. Amount 0 leaves the picture as it is;
// 1 cuts it all away.
struct DissolveLook {
    float amount = 0;
    float edgeWidth = 0;
    float feather = 0;
    Color edge = Color::White();
    Color base = Color::White();
    bool operator==(const DissolveLook& other) const = default;
};

// The noise field of a dissolve for a picture of that size, row by row: smooth blobs, the same on every machine, with
// values spread evenly over 0 to 1, so that an amount cuts away about that share of the picture.
std::vector<float> DissolveNoise(int width, int height);

// One picture drawn dissolved, kept and made again only when the picture or the look changes, so that a dissolve
// standing still costs nothing per frame.
class DissolvedPicture {
public:
    // The picture dissolved by `look`; the picture itself when it has no pixels of its own to read (a target).
    Ref<Texture> Of(const Ref<Texture>& picture, const DissolveLook& look);
    // Lets the kept pixels go.
    void Release();

private:
    Ref<Texture> source;
    std::vector<float> noise;
    DissolveLook shown;
    Ref<Texture> texture;
};

enum class ShapeType { Rectangle, Ellipse, Polygon };

struct ShapeDraw {
    ShapeType type = ShapeType::Rectangle;
    Rect rect{};
    Color fill = Color::White();
    Color line = Color::Clear();
    float lineWidth = 0;
    float cornerRadius = 0;
    // The corners of a polygon in order, in the same space as `rect`; it may be concave.
    std::vector<Vec2> points;
};

// How UI text is set: the renderer's text style with the UI's defaults (the "body" role, 24 pixels, black, no
// markup), and how it fills its box.
struct UiTextStyle : TextStyle {
    UiTextStyle();
    TextVAlign valign = TextVAlign::Top;
    TextFit fit = TextFit::Shrink;
};

// Lays a UI text out in a box of UI units, as it is measured and drawn at scale 1.
TextLayout LayoutUiText(std::string_view text, const UiTextStyle& style, Vec2 box);

// The pictures of the UI by content name, such as "ui/theme/window", read once through Assets. A service.
class UiArt {
public:
    // Null, and noted once in Missing(), when there is no such picture.
    const Ref<Texture>& Find(std::string_view art);
    // The size in pixels of a picture, or zero when there is none.
    Vec2 Size(std::string_view art);
    // Whether the picture is at least `threshold` opaque at a point from 0 to 1 of its width and height, y down.
    bool IsOpaqueAt(std::string_view art, Vec2 uv, float threshold);
    const std::vector<std::string>& Missing() const { return missing; }
    // A picture made in code, such as a photo or a swatch, under a name of its own; it replaces any of that name.
    void Provide(const std::string& art, Ref<Texture> texture) { textures[art] = std::move(texture); }

private:
    std::map<std::string, Ref<Texture>, std::less<>> textures;
    std::vector<std::string> missing;
};

// What the UI systems draw with: through the renderer's batches, into the target and viewport of a draw context.
// Every rectangle is in the space that `transform` maps to UI space, which `base` maps to target pixels.
class Painter {
public:
    Painter(const DrawContext& context, const Mat4& base);
    Painter(const Painter&) = delete;
    ~Painter();

    void SetTransform(const Mat4& transform);
    void DrawImage(const ImageDraw& image);
    void DrawShape(const ShapeDraw& shape);
    // Sets a text into the box {0, 0, box}, laid out at the pixel size that it has on the target, so that it stays
    // sharp when scaled. The style's colour carries the alpha.
    void DrawText(std::string_view text, const UiTextStyle& style, Vec2 box);
    // Draws the scene drawables of a subtree (particles, a rig, sprites) now, in their own sorting order. `placement`
    // maps the subtree's world space into the space that the current transform maps, as it does rectangles. The
    // subtree should carry HostedDrawing, so that cameras leave it to the UI.
    void DrawScene(SceneObject& root, const Mat4& placement);
    // Limits drawing to a rectangle of UI space until the matching PopClip; clips nest.
    void PushClip(Rect uiRect);
    void PopClip();
    // The size in pixels of a picture, or zero when there is none.
    Vec2 ArtSize(std::string_view art) const;

private:
    Vec2 ToTarget(Vec2 point) const;
    void Fill(const std::vector<Vec2>& outline, Color color);

    DrawContext context;
    Mat4 base;
    Mat4 toTarget;
    std::vector<Rect> clips;
};
