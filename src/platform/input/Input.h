#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Geometry.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Signal.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

NAMED_ENUM(PointerPhase, Began, Moved, Stationary, Ended, Canceled);

// Keys the game tells apart. Escape is the back key. Ctrl is either control key; the digits are those of the main row
// and of the keypad alike.
NAMED_ENUM(Key, Unknown, Back, Enter, Tab, Space, Backspace, Delete, Left, Right, Up, Down, Home, End, PageUp, PageDown,
           Copy, Paste, Cut, SelectAll, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, Ctrl, Digit0, Digit1, Digit2,
           Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9);

// Which mouse button a pointer stands for; touches count as the left button.
NAMED_ENUM(MouseButton, Left, Right);

// A finger or the mouse, in screen points from the bottom-left. The mouse is pointer 0 while its left button is held
// and pointer `rightMousePointer` while its right button is held.
struct Pointer {
    static constexpr int rightMousePointer = -1;

    int id = 0;
    PointerPhase phase = PointerPhase::Began;
    Vec2 position{};
    Vec2 delta{};
    // Where it went down.
    Vec2 start{};
    MouseButton button = MouseButton::Left;
};

// What reaches the game from outside, from the window or from a driver alike.
struct PointerEvent {
    int id = 0;
    PointerPhase phase = PointerPhase::Began;
    Vec2 position{};
    MouseButton button = MouseButton::Left;
};
struct HoverEvent {
    Vec2 position{};
};
struct WheelEvent {
    Vec2 amount{};
};
struct KeyEvent {
    Key key = Key::Unknown;
    bool down = true;
};
struct TextEvent {
    std::string text;
    // Text that an input method is still composing; the final text follows as a plain TextEvent.
    bool composing = false;
};
using InputEvent = std::variant<PointerEvent, HoverEvent, WheelEvent, KeyEvent, TextEvent>;

// Something that may take pointers: a UI system, a debug overlay or the world. Receivers are asked in draw order,
// the topmost first. The one that takes a pointer as it goes down gets its moves and its end; a receiver that passes
// (such as a HUD where no control lies under the finger) lets the pointer through to those below.
class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;

    // Larger draws on top and is asked first. Receivers with equal priority are asked newest first.
    virtual int PointerPriority() const = 0;
    // True takes the pointer. Called only for a pointer going down, and only with the buttons the receiver takes.
    virtual bool TakePointer(const Pointer& pointer) = 0;
    // Most receivers know only taps: the right mouse button passes them by.
    virtual bool TakesButton(MouseButton button) const { return button == MouseButton::Left; }
    // The taken pointer's moves and its end.
    virtual void FollowPointer(const Pointer& pointer) {}
    // Where the mouse hovers with no button held; nowhere once a pointer goes down.
    virtual void Hover(std::optional<Vec2> position) {}
};

// The state of the keys, pointers and text this frame, and the one path by which input reaches the game. A service.
class Input : public Object {
public:
    Input();

    // Feeding. Events queue up and take effect in the input phase of the next frame.
    void Push(InputEvent event);

    // Receivers. Registration ends with the owner.
    void AddReceiver(const Object* owner, PointerReceiver& receiver);
    void RemoveReceiver(const PointerReceiver& receiver);
    // A gate for every pointer going down; a pointer it refuses reaches no receiver. Tutorials steer with it.
    Callback<bool(const Pointer&)> filter;

    // Fingers and the left mouse button, as of this frame. The right mouse button is no pointer of theirs: it reaches
    // only the receivers that take it.
    const std::vector<Pointer>& Pointers() const { return pointers; }
    std::optional<Pointer> FindPointer(int id) const;
    Vec2 MousePosition() const { return mouse; }
    Vec2 WheelDelta() const { return wheel; }

    // Keys, as of this frame.
    bool IsKeyHeld(Key key) const;
    bool WasKeyPressed(Key key) const;
    bool WasKeyReleased(Key key) const;
    bool WasBackPressed() const { return WasKeyPressed(Key::Back); }

    // Text entry. While on, typed text and input-method composition arrive here.
    void StartTextInput(Rect caret = {});
    void StopTextInput();
    bool IsTextInputActive() const { return textInput; }
    const std::string& TypedText() const { return typed; }
    const std::string& Composition() const { return composition; }

    // The clipboard: the system's when a window is open, else one kept here.
    std::string Clipboard() const;
    void SetClipboard(const std::string& text);

    // Screen facts. The safe area is in screen points from the bottom-left.
    IntVec2 ScreenSize() const { return screenSize; }
    Rect SafeArea() const {
        return safeArea.IsEmpty() ? Rect{0, 0, float(screenSize.x), float(screenSize.y)} : safeArea;
    }
    // Dots per inch.
    float Density() const { return density; }
    void SetScreen(IntVec2 size, float dotsPerInch, Rect safe = {});

    // Fires in the input phase for every key going down, once the frame's state is known.
    Signal<Key> keyPressed;
    Signal<IntVec2> screenResized;

private:
    struct Registered {
        bool IsLive() const { return receiver && !owner.HasEnded(); }

        Lifetime owner;
        PointerReceiver* receiver;
    };
    using Entry = std::shared_ptr<Registered>;

    void RunInputPhase();
    void Apply(const PointerEvent& event);
    void Apply(const HoverEvent& event);
    void Apply(const WheelEvent& event);
    void Apply(const KeyEvent& event);
    void Apply(const TextEvent& event);
    std::vector<Entry> ReceiversTopFirst();

    std::deque<InputEvent> queued;
    std::vector<Entry> receivers;
    std::vector<Pointer> pointers;
    std::vector<Pointer> rightButton;
    // Which receiver follows which pointer.
    std::vector<std::pair<int, Entry>> captures;
    Vec2 mouse{};
    Vec2 wheel{};
    std::vector<Key> held;
    std::vector<Key> pressed;
    std::vector<Key> released;
    bool textInput = false;
    std::string typed;
    std::string composition;
    std::string localClipboard;
    IntVec2 screenSize{1280, 720};
    Rect safeArea;
    float density = 96;
};
