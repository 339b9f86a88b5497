#pragma once

#include "platform/input/Input.h"

#include <optional>

// Follows the first two fingers down and reports how they spread and turn. Feed it the frame's pointers.
class TwoFingerGesture {
public:
    // Scale is the change of distance since the last update (1 is none), rotation the change of angle in degrees,
    // counter-clockwise positive; both reset when a finger lifts.
    struct Change {
        Vec2 center{};
        float scale = 1;
        float rotation = 0;
    };

    // Empty while fewer than two fingers are down, and on the update where the second one lands.
    std::optional<Change> Update(const std::vector<Pointer>& pointers);
    bool IsActive() const { return tracking.has_value(); }
    // Forgets the fingers followed so far; the next two fingers start a new gesture.
    void Reset() { tracking.reset(); }

    // Spreads smaller than this many points, or turns smaller than this many degrees, are not yet a gesture.
    float minimumSpread = 8;
    float minimumTurn = 4;

private:
    struct Tracking {
        int first;
        int second;
        float distance;
        float angle;
        float startDistance;
        float startAngle;
        bool pinching = false;
        bool rotating = false;
    };

    std::optional<Tracking> tracking;
};

// The one switch over every pinch and rotate recognizer of the process. While it is off they follow no fingers and
// fire nothing; a gesture under way when it goes off starts over once it is on again.
// A service: Service<GestureDriver>().
class GestureDriver {
public:
    void SetEnabled(bool on);
    bool IsEnabled() const;

private:
    bool enabled = true;
};

// A pinch: fires with the scale change while two fingers spread or close.
class PinchRecognizer : public Object {
public:
    PinchRecognizer();
    Signal<float, Vec2> pinched;
    TwoFingerGesture gesture;

private:
    void Step();
};

// A rotation: fires with the turn in degrees while two fingers turn around each other.
class RotateRecognizer : public Object {
public:
    RotateRecognizer();
    Signal<float, Vec2> rotated;
    TwoFingerGesture gesture;

private:
    void Step();
};
