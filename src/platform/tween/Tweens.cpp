/*
 * Starts tweens on scene objects and values and drives them once a frame. A new tween goes into
 * the runner's list, which owns it, and the caller gets a weak handle through which it can still
 * be set up before the next update. The runner advances the tweens that stand alone; one that has
 * joined a sequence is left to it and dropped from the list.
 */
#include "platform/tween/Tweens.h"

#include "platform/base/FrameLoop.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <functional>

namespace {

// Drives every tween that does not belong to a sequence, once a frame.
class TweenRunner : public Object {
public:
    // At a reset the list is swapped out before it is destroyed, so a capture that starts or kills
    // tweens as it dies meets an empty list instead of one being torn down.
    TweenRunner() {
        FrameLoop::AddStep(FramePhase::Tweens, {this, &TweenRunner::Update});
        // Tweens hold callbacks whose captures may use other services when they are destroyed.
        BeforeServiceReset([this] { std::exchange(tweens, {}); });
    }

    void Add(std::shared_ptr<Tween> tween) { tweens.push_back(std::move(tween)); }

    // Kills those that `match` picks, in the order they were started.
    int KillWhere(const std::function<bool(const Tween&)>& match, bool complete) {
        // Works on a copy, because callbacks may start tweens and so change the list. Each tween
        // is tested at its turn, as an earlier kill may have ended it. The killed ones leave the
        // list at the next update.
        int count = 0;
        for (const auto& tween : std::vector(tweens))
            if (IsRunning(*tween) && match(*tween)) {
                Log::Guard([&] { tween->Kill(complete); });
                ++count;
            }
        return count;
    }

    std::vector<TweenHandle> Where(const std::function<bool(const Tween&)>& match) const {
        std::vector<TweenHandle> found;
        for (const auto& tween : tweens)
            if (IsRunning(*tween) && match(*tween))
                found.emplace_back(tween);
        return found;
    }

private:
    // A tween is listed as soon as it starts, so one that then joins a sequence must be passed
    // over here, or both would drive it. Killing and finding therefore do not reach inside
    // sequences.
    static bool IsRunning(const Tween& tween) { return tween.IsActive() && !tween.IsInSequence(); }

    void Update() {
        // Tweens started during this update wait for the next.
        for (const auto& tween : std::vector(tweens)) {
            if (!IsRunning(*tween))
                continue;
            const float delta = tween->timeBase == TimeBase::Game ? Time::Delta() : Time::UnscaledDelta();
            // Killed when Guard returns false, so that it is not advanced again in the next frame.
            if (!Log::Guard([&] { tween->Advance(delta); }))
                tween->Kill(false);
        }
        std::erase_if(tweens, [](const auto& tween) { return !IsRunning(*tween); });
    }

    std::vector<std::shared_ptr<Tween>> tweens;
};

TweenRunner& Runner() {
    return Service<TweenRunner>();
}

template <class T>
TweenHandle ObjectTween(SceneObject& object, T (SceneObject::*get)() const, void (SceneObject::*set)(T), T to,
                        float duration) {
    return Tweens::To<T>({&object, [&object, get] { return (object.*get)(); }},
                         {&object, [&object, set](T value) { (object.*set)(value); }}, to, duration)
        .SetTarget(&object);
}

template <class T>
TweenHandle FieldTween(SceneObject& object, T SceneObject::* field, T to, float duration) {
    return Tweens::To<T>({&object, [&object, field] { return object.*field; }},
                         {&object, [&object, field](T value) { object.*field = value; }}, to, duration)
        .SetTarget(&object);
}

} // namespace

PathTween::PathTween(SceneObject& object, std::vector<Vec3> points, PathShape shape, TweenSpace space)
    : object(object), points(std::move(points)), shape(shape), space(space) {
    // The tween keeps a bare reference to the object. With the object as target, its death ends
    // the tween before Begin or Apply would touch it.
    SetTarget(&object);
}

void PathTween::Begin() {
    // The path starts where the object is once the delay is over, not where it was when the tween
    // was made.
    points.insert(points.begin(), space == TweenSpace::World ? object.Position() : object.localPosition);
    // Sampled so that the object keeps an even speed along curves too.
    constexpr int samplesPerSegment = 16;
    float distance = 0;
    Vec3 last = points.front();
    samples.push_back({0, 0, 0});
    for (size_t segment = 0; segment + 1 < points.size(); ++segment)
        for (int step = 1; step <= samplesPerSegment; ++step) {
            const float t = static_cast<float>(step) / samplesPerSegment;
            const Vec3 point = PointOnSegment(segment, t);
            distance += glm::distance(last, point);
            last = point;
            samples.push_back({distance, segment, t});
        }
}

void PathTween::Apply(float progress) {
    if (points.size() < 2)
        return;
    // Lands exactly on the last point. A curve that overshoots past 1 also stays there, and one
    // that dips below 0 stays on the first point.
    if (progress >= 1)
        return Place(points.back());
    // Progress is a share of the distance. With straight segments 1 and 3 long, 0.5 asks for
    // distance 2, which lies a third of the way between the samples at 1.9375 and 2.125; that
    // gives t = 1/3 on the second segment.
    const float wanted = std::max(progress, 0.f) * samples.back().distance;
    // The bounds leave a sample before the one found, and yield the last sample, not end(), when
    // no earlier one reaches the distance.
    const auto after =
        std::lower_bound(samples.begin() + 1, samples.end() - 1, wanted,
                         [](const Sample& sample, float distance) { return sample.distance < distance; });
    const Sample& before = *(after - 1);
    const float span = after->distance - before.distance;
    const float share = span > 0 ? (wanted - before.distance) / span : 1;
    // At the start of a segment the sample before is the end of the previous one, which is the
    // same point as t = 0 here.
    const float t0 = before.segment == after->segment ? before.t : 0;
    Place(PointOnSegment(after->segment, t0 + (after->t - t0) * share));
}

void PathTween::Place(Vec3 point) {
    if (space == TweenSpace::World)
        object.SetPosition(point);
    else
        object.localPosition = point;
}

Vec3 PathTween::PointOnSegment(size_t segment, float t) const {
    const Vec3& p1 = points[segment];
    const Vec3& p2 = points[segment + 1];
    if (shape == PathShape::Straight)
        return p1 + (p2 - p1) * t;
    // The end points stand in for the missing neighbours.
    const Vec3& p0 = points[segment == 0 ? 0 : segment - 1];
    const Vec3& p3 = points[std::min(segment + 2, points.size() - 1)];
    // A Catmull-Rom curve: it runs from p1 at t = 0 to p2 at t = 1, and the neighbours set its
    // direction at both, so that segments join without a kink.
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * (2.f * p1 + (p2 - p0) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                   (3.f * p1 - p0 - 3.f * p2 + p3) * t3);
}

namespace Tweens {

TweenHandle Value(float from, float to, float duration, Callback<void(float)> update) {
    auto tween =
        std::make_shared<ValueTween<float>>(Callback<float()>{Unowned, [from] { return from; }}, std::move(update), to);
    tween->duration = duration;
    return Start(std::move(tween));
}

TweenHandle Move(SceneObject& object, Vec3 to, float duration, TweenSpace space) {
    if (space == TweenSpace::Local)
        return FieldTween(object, &SceneObject::localPosition, to, duration);
    return ObjectTween(object, &SceneObject::Position, &SceneObject::SetPosition, to, duration);
}

TweenHandle Scale(SceneObject& object, Vec3 to, float duration) {
    return FieldTween(object, &SceneObject::localScale, to, duration);
}

TweenHandle Rotate(SceneObject& object, Vec3 to, float duration, TweenSpace space) {
    if (space == TweenSpace::Local)
        return FieldTween(object, &SceneObject::localRotation, to, duration);
    return ObjectTween(object, &SceneObject::Rotation, &SceneObject::SetRotation, to, duration);
}

TweenHandle Path(SceneObject& object, std::vector<Vec3> points, float duration, PathShape shape, TweenSpace space) {
    auto tween = std::make_shared<PathTween>(object, std::move(points), shape, space);
    tween->duration = duration;
    return Start(std::move(tween), &object);
}

TweenHandle Colour(Callback<Color()> get, Callback<void(Color)> set, Color to, float duration) {
    return To<Color>(std::move(get), std::move(set), to, duration);
}

TweenHandle Fade(Callback<Color()> get, Callback<void(Color)> set, float alpha, float duration) {
    // The other parts of the colour may change while it fades, so they are read at every step.
    auto tween = std::make_shared<ValueTween<float>>(
        Callback<float()>{Unowned, [get] { return get().a; }},
        Callback<void(float)>{Unowned, [get, set](float value) { set(get().WithAlpha(value)); }}, alpha);
    // Both wrappers are Unowned, so the lifetimes of the callbacks inside them are added by hand;
    // otherwise the tween could outlive their owners.
    tween->DependOn(get.GetLifetime());
    tween->DependOn(set.GetLifetime());
    tween->duration = duration;
    return Start(std::move(tween));
}

TweenHandle Size(Callback<Vec2()> get, Callback<void(Vec2)> set, Vec2 to, float duration) {
    return To<Vec2>(std::move(get), std::move(set), to, duration);
}

TweenHandle DelayedCall(float seconds, Action action, TimeBase base) {
    // A plain tween with no duration: the update that uses up the delay also completes it, which
    // runs the action. Killing it with completion runs the action early.
    auto tween = std::make_shared<Tween>();
    tween->delay = seconds;
    tween->timeBase = base;
    tween->kind = TweenKind::DelayedCall;
    tween->DependOn(action.GetLifetime());
    tween->onComplete = std::move(action);
    return Start(std::move(tween));
}

SequenceHandle NewSequence() {
    auto sequence = std::make_shared<Sequence>();
    // The sequence is in the runner's list from here on, so its entries must be added before the
    // next update begins it.
    Runner().Add(sequence);
    return SequenceHandle(sequence);
}

TweenHandle Start(std::shared_ptr<Tween> tween, const Object* target) {
    if (target)
        tween->SetTarget(target);
    TweenHandle handle(tween);
    Runner().Add(std::move(tween));
    return handle;
}

int Kill(const std::string& id, bool complete) {
    return Runner().KillWhere([&](const Tween& tween) { return tween.id == id; }, complete);
}

int KillTarget(const Object* target, bool complete) {
    // Without this, null would match every tween that has no target.
    if (!target)
        return 0;
    return Runner().KillWhere([&](const Tween& tween) { return tween.Target() == target; }, complete);
}

int KillAll(bool complete) {
    return KillAllBut({}, complete);
}

int KillAllBut(const std::vector<std::string>& keptIds, bool complete) {
    return Runner().KillWhere(
        [&](const Tween& tween) {
            // The kind counts before the ids: transitions and delayed calls survive whether or not
            // their id is kept.
            return tween.kind == TweenKind::Normal &&
                   std::find(keptIds.begin(), keptIds.end(), tween.id) == keptIds.end();
        },
        complete);
}

std::vector<TweenHandle> Find(const std::string& id) {
    return Runner().Where([&](const Tween& tween) { return tween.id == id; });
}

bool IsTweening(const Object* target) {
    // Also true while a tween is paused or waits for its delay, but not for one inside a sequence.
    return target && !Runner().Where([&](const Tween& tween) { return tween.Target() == target; }).empty();
}

} // namespace Tweens
