#pragma once

#include "platform/base/Geometry.h"
#include "platform/canvas/PointerHandlers.h"
#include "platform/input/Colliders.h"
#include "platform/scene/Component.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

class RectTransform;
class Widget;
class ZIntroDialog;
class ZIntroHighlight;
class ZIntroTargetButton;
template <class T>
class Description;

// The tutorial's shade: a full-screen veil with up to ten holes, and the touch filter that lets only the allowed
// areas through. It sits on the shared mask layer beside the guide bubble; steps set it up. Rectangles are in the
// units of the UI canvas, origin bottom-left.
class ZIntroMask : public Component, public RaycastFilter {
public:
    static void Describe(Description<ZIntroMask>& type);

    static constexpr int HOLE_COUNT = 10;
    static constexpr float HOLE_MARGIN = 20;
    static constexpr float M3_ITEM_WIDTH = 153;

    // The highlighted object, or a rectangle given directly (a highlight the step was told of by event).
    void MaskArea(Handle<RectTransform> area);
    void MaskRect(std::optional<Rect> rect);
    Handle<RectTransform> MaskArea() const;
    Rect MaskRectValue() const;
    // A highlight that is no canvas object (a widget, or a spot in the room): its rectangle is followed every frame,
    // with the hands and, when the step lets touches through the highlight, the touchable rectangle.
    void MaskMarker(Handle<ZIntroHighlight> marker);
    Handle<ZIntroHighlight> MaskMarker() const;
    bool TouchableFollowsHighlight = false;
    // The touchable area is the highlight itself: a touch there passes only to what is highlighted, so a window or
    // counter of the toolkit drawn over the opening does not take it (a highlight that is no widget lets no widget
    // take one).
    bool TouchableIsHighlight = false;

    void CoordAreas(std::vector<int> ids);
    const std::vector<int>& CoordAreas() const;
    const std::vector<Rect>& CoordRects() const;
    void InclickableCoordAreas(std::vector<Vec4> areas);
    const std::vector<Vec4>& InclickableCoordAreas() const;
    const std::vector<Rect>& InclickableCoordRects() const;

    bool IsBlockTouch = true;
    Vec2 RectCfg{1.2f, 12};
    Handle<RectTransform> TouchableArea;
    // A touchable area given as a rectangle (from an event) where no object names it.
    std::optional<Rect> TouchableRect;
    std::vector<Rect> TouchableWorldRects;
    // The button the step expects to be pressed, where one is marked: a popup that holds it is where the step points,
    // though nothing there is highlighted.
    Handle<ZIntroTargetButton> TouchableTarget;

    void SetMaskColorInvisible();
    void SetMaskColorInvisible(bool show, float alpha);
    float MaskAlpha() const;
    void SetMaskVisible(bool val);

    Rect GetCanvasRect() const;
    static Rect GetCanvasRect(const RectTransform* rt);
    static Rect GetCanvasRectOfCoords(Vec4 rect);

    bool IsRaycastLocationValid(Vec2 sp) const;
    bool IsRaycastValid(Vec2 screenPoint) const override;

    // What the veil is drawn with this frame: x, y, width, height of each hole, unused ones zero, and the shape
    // parameters of each.
    const std::array<Vec4, HOLE_COUNT>& RectArr() const;
    const std::array<Vec4, HOLE_COUNT>& RectCfgArr() const;
    int ItemCnt() const;
    void SetMask();

    // Asked for the tile item views behind the ids; the tile board fills it in while a level runs.
    static std::function<std::optional<Vec2>(int)>& HighlightItemPosition();
    // Whether a match-3 board is open, when extra holes may be cut.
    static std::function<bool()>& BoardOpen();
    // Whether a popup shows over the step that does not hold the given widget (none for a highlight that is no
    // widget): the popup queue does not wait for the tutorial, so the shade steps aside until it has gone, unless
    // the popup holds the highlighted widget or the button the step waits for.
    static std::function<bool(const Widget*)>& PopupOver();
    bool IsSteppedAside() const { return _aside; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;

private:
    void StepAside(bool aside);
    std::vector<Rect> GetCoordRects() const;
    std::vector<Rect> GetInclickableCoordRects() const;
    void Tint(float alpha);

    void FollowMarker();
    bool PopupHidesStep() const;
    bool ReachesHighlight(Vec2 sp) const;

    Rect maskRect{};
    Handle<RectTransform> maskArea;
    Handle<ZIntroHighlight> maskMarker;
    Handle<ZIntroDialog> _dialog;
    std::vector<Rect> coordRects;
    std::vector<int> coordAreas;
    std::vector<Rect> inclickableCoordRects;
    std::vector<Vec4> inclickableCoordAreas;
    std::array<Vec4, HOLE_COUNT> _rectArr{};
    std::array<Vec4, HOLE_COUNT> _rectCfgArr{};
    float _alpha = 0;
    float _fadeFrom = 0;
    float _fadeTo = 0;
    float _fadeLeft = 0;
    bool _aside = false;
};

// Marks what a step highlights: a canvas object, a widget of the toolkit (on the widget's carrier) or a spot of the
// world with a tap box or a sprite.
class ZIntroHighlight : public Component {
public:
    static void Describe(Description<ZIntroHighlight>& type);
    // Marks a widget for the named steps.
    static void OnWidget(Widget& widget, std::vector<std::string> steps);

    // The canvas object that is highlighted; none for a widget or a spot of the world.
    Handle<RectTransform> GetRectTransform() const;
    // Where the highlight lies on the screen, in canvas units from the bottom-left; none while it is not shown.
    std::optional<Rect> CanvasRect() const;

    std::vector<std::string> bindIntroSteps;
    Handle<Widget> widget;
};

// Marks the button a step expects to be pressed; its click reports the step names. A button of the canvas, a widget
// (through `OnWidget`) and a spot of the world with a tap box all report their clicks.
class ZIntroTargetButton : public Component, public PointerHandler {
public:
    static void Describe(Description<ZIntroTargetButton>& type);
    static void OnWidget(Widget& widget, std::vector<std::string> steps);
    void OnClick();
    void OnPointerClick(const Pointer& pointer) override;
    std::vector<std::string> bindIntroSteps;
    // The widget marked, for a button of the toolkit.
    Handle<Widget> widget;

protected:
    void OnStarted() override;
};
