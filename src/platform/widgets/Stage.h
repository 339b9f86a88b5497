#pragma once

#include "platform/base/Service.h"
#include "platform/input/Input.h"
#include "platform/input/TapTargets.h"
#include "platform/widgets/Container.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

class List;
class TextField;
class TextInput;

// One pointer or touch as the UI sees it, in stage space: origin top-left, y down.
struct StagePointer {
    int id = 0;
    PointerPhase phase = PointerPhase::Began;
    Vec2 point{};
    Vec2 delta{};
};

// The screen of the widget toolkit: the root that windows are added to, the popups above it, the pointer and the
// keyboard focus, and the clock of transitions, typing and thrown lists. Its design size is scaled to fit the screen.
class Stage : public Object, public PointerReceiver {
public:
    // Above canvases and the world, below debug panels.
    static constexpr int pointerPriority = 1000;

    Stage();
    ~Stage() override;

    // The stage's place on the one input path.
    int PointerPriority() const override { return pointerPriority; }
    bool TakePointer(const Pointer& pointer) override;
    void FollowPointer(const Pointer& pointer) override;

    Container& Root() { return *root; }
    // The design size, which the root keeps across screens of every shape.
    void SetDesignSize(Vec2 size);
    Vec2 DesignSize() const { return designSize; }
    // The screen size in pixels; the root is scaled to the shorter fit and widened to fill.
    void SetScreenSize(Vec2 pixels);
    float ContentScale() const { return contentScale; }
    Vec2 ScreenSize() const { return screenSize; }
    // Stage points (pixels from the top-left, as the layers' matrices give them) to screen points, whose origin is
    // bottom-left, and back.
    Vec2 StageToScreen(Vec2 point) const;
    Vec2 ScreenToStage(Vec2 point) const;

    // Input. Answers whether the UI took the pointer; a tap on empty space is left to the world beneath.
    bool HandlePointer(StagePointer event);
    // The same for a point from the screen, origin bottom-left.
    bool HandleScreenPointer(int id, PointerPhase phase, Vec2 screenPoint);
    // Off, every pointer is swallowed and nothing is pressed.
    void SetTouchEnabled(bool value) { touchEnabled = value; }
    // A gate for pointers going down, at screen points: one it refuses is left to the receivers beneath the stage.
    // A tutorial's shade over the toolkit's windows steers with it.
    Callback<bool(Vec2)> pointerFilter;
    bool IsTouchEnabled() const { return touchEnabled; }
    // The widget that a pointer would reach at a stage point, or null.
    Widget* HitTest(Vec2 point);
    void TypeText(std::string_view text);
    void Backspace();
    void Submit();
    TextInput* Focus() const;
    void SetFocus(TextInput* input);
    // Pixels a pointer moves before a press becomes a drag.
    float dragThreshold = 10;

    // Popups sit above the root; a tap outside the top one closes it.
    Widget& ShowPopup(std::unique_ptr<Widget> popup, std::optional<Vec2> at = std::nullopt);
    void HidePopup(Widget& popup);
    bool HasPopup() const { return popups->ChildCount() > 0; }
    Container& PopupLayer() { return *popups; }

    void Draw(Painter& painter);
    // Moves transitions, typing and thrown lists on; the frame loop calls it once a frame.
    void Advance(float seconds);
    void Schedule(Transition& transition) { running.insert(&transition); }
    void Unschedule(Transition& transition) { running.erase(&transition); }
    void ScheduleTyping(TextField& field);
    // Keeps a removed widget until the end of the frame, so that the code that removed it may go on using it.
    void Retire(std::unique_ptr<Widget> widget);

    // The named buttons and clickable widgets that a tap at their centre would reach now, topmost first, at screen
    // points. The stage lists them among the tap targets.
    std::vector<TapTarget> Controls();

private:
    struct Press {
        Handle<Widget> target;
        Handle<Widget> dragger;
        Vec2 start{};
        bool dragging = false;
    };
    Widget* FindDragger(Widget* from) const;
    void Release(Press& press, const StagePointer& event);

    std::unique_ptr<Container> root;
    std::unique_ptr<Container> popups;
    Vec2 designSize{1280, 720};
    Vec2 screenSize{1280, 720};
    float contentScale = 1;
    bool touchEnabled = true;
    std::map<int, Press> presses;
    Handle<TextInput> focus;
    std::set<Transition*> running;
    std::vector<Handle<TextField>> typing;
    std::vector<std::unique_ptr<Widget>> retired;
};

// The stage, made on first use.
inline Stage& CurrentStage() {
    return Service<Stage>();
}
inline Stage* ExistingStage() {
    return ExistingService<Stage>();
}
