#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/NamedEnum.h"
#include "platform/scene/Component.h"

class Camera;
class Renderer;

// Bands of drawing, back to front. Sprites, text, lines, particles, canvases and widget panels all sort by them.
NAMED_ENUM(SortingLayer, Default, Ground, Element, Effect, GameUI, UponGameUI, UI);

// Where a camera is drawing to, and how world points land on it.
struct DrawContext {
    // Target pixels, y down from the top.
    Vec2 ToPixels(Vec3 world) const;
    // How many target pixels one world unit covers.
    float PixelsPerUnit() const;

    Renderer& renderer;
    // Null when a UI system draws without a camera of its own.
    const Camera* camera = nullptr;
    Mat4 worldToPixels{1};
    Rect viewport;
};

// A component that draws. Cameras draw every active one on a layer they see, sorted by sorting layer, then order,
// then distance (a larger z is farther and drawn first), and otherwise in hierarchy order. A UI system that draws a
// whole tree at once does so as one drawable, so it takes its place in the same order.
class Drawable : public Component {
public:
    virtual void Draw(const DrawContext& context) = 0;
    // True for a UI system that draws its object's whole subtree itself, including what is hosted in it.
    virtual bool DrawsItsSubtree() const { return false; }

    SortingLayer sortingLayer = SortingLayer::Default;
    int sortingOrder = 0;
};

// Stable: equal keys keep the order they came in.
void SortForDrawing(std::vector<Handle<Drawable>>& drawables);
// True when `a` draws over `b`.
bool DrawsOver(const Drawable& a, const Drawable& b);
