#pragma once

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/tween/Tween.h"

#include <optional>
#include <type_traits>
#include <vector>

class SceneObject;

// Which placement of a scene object a tween changes.
enum class TweenSpace { World, Local };

// How a path runs through its points.
NAMED_ENUM(PathShape, Straight, CatmullRom);

// A tween of one value read through a getter and written through a setter. T is float, a GLM vector or a Color.
template <class T>
class ValueTween : public Tween {
public:
    ValueTween(Callback<T()> get, Callback<void(T)> set, T end) : get(std::move(get)), set(std::move(set)), end(end) {
        DependOn(this->get.GetLifetime());
        DependOn(this->set.GetLifetime());
    }

    // Starts from this value instead of reading one.
    std::optional<T> from;

protected:
    void Begin() override { start = from ? *from : get(); }
    void Apply(float progress) override { set(Mix(start, end, progress)); }

private:
    static T Mix(const T& a, const T& b, float t) {
        if constexpr (std::is_same_v<T, Color>)
            return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
        else
            return a + (b - a) * t;
    }

    Callback<T()> get;
    Callback<void(T)> set;
    T start{};
    T end;
};

// Moves a scene object from where it stands at the start through the given points.
class PathTween : public Tween {
public:
    PathTween(SceneObject& object, std::vector<Vec3> points, PathShape shape, TweenSpace space);

protected:
    void Begin() override;
    void Apply(float progress) override;

private:
    Vec3 PointOnSegment(size_t segment, float t) const;
    void Place(Vec3 point);

    SceneObject& object;
    std::vector<Vec3> points;
    PathShape shape;
    TweenSpace space;
    // The length of the path up to each sampled point, with the segment and the place in it.
    struct Sample {
        float distance;
        size_t segment;
        float t;
    };
    std::vector<Sample> samples;
};

// Starting, finding and killing tweens. A tween starts by itself at the next tween update of the frame; whatever it
// acts on may die at any time, which ends it silently.
namespace Tweens {

template <class T>
TweenHandle To(std::type_identity_t<Callback<T()>> get, std::type_identity_t<Callback<void(T)>> set, T end,
               float duration);
// Runs from one number to another, handing each step to `update`.
TweenHandle Value(float from, float to, float duration, Callback<void(float)> update);

TweenHandle Move(SceneObject& object, Vec3 to, float duration, TweenSpace space = TweenSpace::World);
TweenHandle Scale(SceneObject& object, Vec3 to, float duration);
// Turns the Euler angles, in degrees, straight to the ones given: from 350 to 10 it turns back through 180.
TweenHandle Rotate(SceneObject& object, Vec3 to, float duration, TweenSpace space = TweenSpace::World);
TweenHandle Path(SceneObject& object, std::vector<Vec3> points, float duration, PathShape shape = PathShape::Straight,
                 TweenSpace space = TweenSpace::World);

TweenHandle Colour(Callback<Color()> get, Callback<void(Color)> set, Color to, float duration);
// Changes only the alpha of the colour.
TweenHandle Fade(Callback<Color()> get, Callback<void(Color)> set, float alpha, float duration);
TweenHandle Size(Callback<Vec2()> get, Callback<void(Vec2)> set, Vec2 to, float duration);

// The same for anything that has its colour as GetColor and SetColor.
template <class Target>
    requires std::is_base_of_v<Object, Target> && requires(Target& target) { target.SetColor(target.GetColor()); }
TweenHandle Colour(Target& target, Color to, float duration) {
    return Colour({&target, [&target] { return Color(target.GetColor()); }},
                  {&target, [&target](Color color) { target.SetColor(color); }}, to, duration)
        .SetTarget(&target);
}
template <class Target>
    requires std::is_base_of_v<Object, Target> && requires(Target& target) { target.SetColor(target.GetColor()); }
TweenHandle Fade(Target& target, float alpha, float duration) {
    return Fade({&target, [&target] { return Color(target.GetColor()); }},
                {&target, [&target](Color color) { target.SetColor(color); }}, alpha, duration)
        .SetTarget(&target);
}

// Calls `action` after `seconds`. Killing all tweens spares it.
TweenHandle DelayedCall(float seconds, Action action, TimeBase base = TimeBase::Game);

SequenceHandle NewSequence();

// Hands a tween made elsewhere to the runner. Its target, if any, should be set first.
TweenHandle Start(std::shared_ptr<Tween> tween, const Object* target = nullptr);

// Each returns how many tweens it ended. Tweens inside sequences are reached only through their sequence.
int Kill(const std::string& id, bool complete = false);
int KillTarget(const Object* target, bool complete = false);
// Spare widget transitions and delayed calls.
int KillAll(bool complete = false);
int KillAllBut(const std::vector<std::string>& keptIds, bool complete = false);

// The running tweens with that id or target.
std::vector<TweenHandle> Find(const std::string& id);
bool IsTweening(const Object* target);

} // namespace Tweens

template <class T>
TweenHandle Tweens::To(std::type_identity_t<Callback<T()>> get, std::type_identity_t<Callback<void(T)>> set, T end,
                       float duration) {
    auto tween = std::make_shared<ValueTween<T>>(std::move(get), std::move(set), end);
    tween->duration = duration;
    return Start(std::move(tween));
}
