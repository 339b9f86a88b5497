#pragma once

#include "platform/base/Signal.h"
#include "platform/canvas/PointerHandlers.h"
#include "platform/canvas/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/render/Drawable.h"
#include "platform/widgets/Painter.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

class Graphic;
class UiInputField;
struct TapTarget;

// Scales a canvas from its design size to the screen, matching width, height or a blend of both.
struct CanvasScaler {
    Vec2 referenceResolution{1280, 720};
    // 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0.5f;
    float ScaleFor(Vec2 screen) const;
};

// The root of a tree of canvas objects. It lays out, draws and ray-casts its tree, and carries the pointer from the
// screen to the handlers in it. The whole tree is one drawable on its sorting layer and order, drawn by the camera that
// sees the canvas's object layer over that camera's viewport, in screen pixels: a HUD canvas can lie under the board's
// tiles and another over them.
class Canvas : public Drawable, public PointerReceiver {
public:
    // Below the widget stage, above the world; a higher sorting order is asked first.
    static constexpr int pointerPriority = 500;
    static void Describe(Description<Canvas>& type);
    Canvas() { sortingLayer = SortingLayer::UI; }
    CanvasScaler scaler;
    // Scaled as the widget stage is, from the stage's design size to the shorter fit of the screen, in place of the
    // scaler: what this canvas lays over the stage's windows keeps its size and place against them on every screen.
    bool scaledAsStage = false;

    void SetScreenSize(Vec2 pixels);
    Vec2 ScreenSize() const { return screen; }
    float ScaleFactor() const { return scale; }

    // Places every rectangle and runs layout groups and size fitters, parents first.
    void Layout();
    // Follows the viewport's size, then lays out and draws the tree.
    void Draw(const DrawContext& context) override;
    bool DrawsItsSubtree() const override { return true; }
    // Draws the tree with a painter whose UI space is the screen's pixels, y down.
    void Paint(Painter& painter);
    // The graphics at a screen point that may take the pointer, nearest first.
    std::vector<Handle<Graphic>> Raycast(Vec2 screenPoint);

    // Input. Answers whether the canvas took the pointer; a tap on empty space is left to what lies beneath.
    bool PointerDown(int id, Vec2 screenPoint);
    bool PointerMove(int id, Vec2 screenPoint);
    bool PointerUp(int id, Vec2 screenPoint);
    float dragThreshold = 10;

    // The object the player last clicked or focused; set before a click handler runs.
    Handle<SceneObject> Selected() const { return selected; }
    void SetSelected(SceneObject* object);
    void TypeText(std::string_view text);
    void Backspace();

    // The canvas's place on the one input path: below the widget stage, unless it is drawn over the stage's windows.
    int PointerPriority() const override;
    bool TakePointer(const Pointer& pointer) override;
    // A canvas drawn over the stage's windows is asked before the stage, so that a tap on it does not reach a window
    // beneath; where the stage draws a window over the canvas, the pointer is left to the stage.
    bool overStage = false;
    void FollowPointer(const Pointer& pointer) override;

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    template <class T>
    T* FindUp(SceneObject* from) const;
    // What it can be tapped on now, by name, the topmost first; not what lies under a toolkit window drawn over it.
    std::vector<TapTarget> Controls();
    // The object that a press at that screen point would go to, if any.
    SceneObject* PressedAt(Vec2 screenPoint);
    // Whether, over the stage, a window that the stage draws over this canvas lies at that screen point.
    bool CoveredByStage(Vec2 screenPoint) const;
    float ScaleFor(Vec2 pixels) const;

    Vec2 screen{1280, 720};
    float scale = 1;
    Handle<SceneObject> selected;
    std::map<int, PointerData> pointers;
};

// Fades and gates a subtree: its alpha multiplies the graphics below it, and it can keep them from ray casts.
class CanvasGroup : public Component {
public:
    static void Describe(Description<CanvasGroup>& type);
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

// Cuts off the drawing and the ray casts of its subtree at its own rectangle.
class RectMask : public Component, public RaycastFilter {
public:
    static void Describe(Description<RectMask>& type);
    bool IsRaycastValid(Vec2 screenPoint) const override;
};
