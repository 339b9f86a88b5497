#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Geometry.h"

#include <optional>
#include <string>
#include <vector>

// A named thing that a tap would reach now, at a screen point from the bottom-left.
struct TapTarget {
    std::string name;
    Vec2 point{};
};

// Everything that can be tapped right now, by name, gathered from the systems that take pointers: the world's boxes
// and, as they come, each UI system. Drivers and tests tap by name through it; the tap itself still goes through the
// input path. A service.
class TapTargets {
public:
    TapTargets();

    // A source lists what it would take a tap on now, top first. It lasts as long as its owner.
    void AddSource(Callback<std::vector<TapTarget>()> source);
    // Sources added later are asked first, as systems over the world come later.
    std::vector<TapTarget> List() const;
    // Only a target that the tap would really reach: nothing drawn over it takes the pointer first.
    std::optional<TapTarget> Find(const std::string& name) const;

private:
    std::vector<Callback<std::vector<TapTarget>()>> sources;
};
