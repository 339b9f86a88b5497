#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Scheduler.h"
#include "platform/tween/Ease.h"

#include <memory>
#include <string>
#include <vector>

// What a tween is for. Killing all tweens spares widget transitions and delayed calls.
enum class TweenKind { Normal, Transition, DelayedCall };

// What a looping tween does at the end of each round: start over, or run backwards every second round.
NAMED_ENUM(LoopType, Restart, Yoyo);

// A change over time. The tween runner drives it from the frame's tween phase, or a sequence as part of its own. It
// begins, reading its start value, when its delay is over at its first update; it ends silently, with no callback,
// once one of the objects that it acts on has died. Callbacks run on the main thread and may start and kill tweens.
class Tween {
public:
    Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;
    virtual ~Tween() = default;

    // Settings; they are read as the tween runs, so changing one while it runs takes effect at once.
    std::string id;
    float duration = 0;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    float overshoot = 1.70158f;
    // Rounds to play; -1 plays for ever.
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    TimeBase timeBase = TimeBase::Game;
    TweenKind kind = TweenKind::Normal;
    bool paused = false;

    Action onStart;
    Action onUpdate;
    Action onComplete;
    Action onKill;

    // What the tween acts on: killing by target finds it, and its death ends the tween.
    void SetTarget(const Object* target);
    const Object* Target() const { return target; }
    // Another object whose death ends the tween, such as the owner of a setter.
    void DependOn(Lifetime lifetime);
    bool HasLostTarget() const;

    bool HasBegun() const { return begun; }
    bool IsComplete() const { return complete; }
    bool IsKilled() const { return killed; }
    bool IsActive() const { return !killed && !complete; }
    bool IsInSequence() const { return inSequence; }
    // Seconds played since the delay ended, over all rounds.
    float Elapsed() const { return position; }
    // One round, without the delay.
    virtual float RoundDuration() const { return duration; }
    // All rounds, without the delay; infinite when it loops for ever.
    float FullDuration() const;

    // Moves on by `seconds` of its time base, the delay first.
    void Advance(float seconds);
    // Shows the state `seconds` after the start of its delay, as a sequence places it.
    void Seek(float seconds);
    // Ends the tween, first jumping to its end and completing it when asked to.
    void Kill(bool completeFirst);

protected:
    // Reads the start value.
    virtual void Begin() {}
    // Shows the eased progress, 0 at the start and 1 at the end.
    virtual void Apply(float) {}
    // Shows the state at `time` seconds into round number `round`.
    virtual void Render(float time, int round);
    // Called when a round has been played to its end and another follows.
    virtual void OnRoundEnded() {}

private:
    friend class Sequence;

    // Moves the playhead to `position` seconds after the delay; it never moves backwards.
    void Goto(float target);

    const Object* target = nullptr;
    std::vector<Lifetime> lifetimes;
    float delayPlayed = 0;
    float position = 0;
    int round = 0;
    bool begun = false;
    bool complete = false;
    bool killed = false;
    bool inSequence = false;
};

// Tweens and callbacks laid out on one time line. Entries that start at the same time run in the order they were
// added; an empty sequence completes at its first update. Sequences do not run backwards: a yoyo loop restarts them.
class Sequence : public Tween {
public:
    Sequence() { ease = Ease::Linear; }

    // Throw std::logic_error once the sequence has begun, or for a tween that has begun, loops for ever or
    // belongs to a sequence already.
    void Insert(float time, const std::shared_ptr<Tween>& tween);
    void InsertCallback(float time, Action callback);
    void Append(const std::shared_ptr<Tween>& tween) { Insert(length, tween); }
    // Starts with the entry that was added last.
    void Join(const std::shared_ptr<Tween>& tween) { Insert(lastStart, tween); }
    void AppendCallback(Action callback) { InsertCallback(length, std::move(callback)); }
    void AppendInterval(float seconds);
    void PrependInterval(float seconds);

    float RoundDuration() const override { return length; }

protected:
    void Render(float time, int round) override;
    void OnRoundEnded() override;

private:
    struct Entry {
        float start;
        std::shared_ptr<Tween> tween;
        Action callback;
        bool fired = false;
    };

    void Add(Entry entry);
    void CheckOpen() const;

    std::vector<Entry> entries;
    float length = 0;
    float lastStart = 0;
};

// A weak handle to a tween, for setting it up and controlling it. Once the tween has ended or been dropped, every
// call does nothing and every query answers as for an ended tween.
template <class Self>
class TweenControls {
public:
    TweenControls() = default;
    explicit TweenControls(std::weak_ptr<Tween> tween) : tween(std::move(tween)) {}

    // Setting up, in a chain: Tweens::Move(...).SetEase(Ease::OutBack).OnComplete({this, &Shop::Open})
    Self SetId(std::string id) const {
        return Set([&](Tween& t) { t.id = std::move(id); });
    }
    Self SetEase(Ease ease, float overshoot = 1.70158f) const {
        return Set([&](Tween& t) { t.ease = ease, t.overshoot = overshoot; });
    }
    Self SetDelay(float seconds) const {
        return Set([&](Tween& t) { t.delay = seconds; });
    }
    Self SetLoops(int loops, LoopType type = LoopType::Restart) const {
        return Set([&](Tween& t) { t.loops = loops, t.loopType = type; });
    }
    Self SetTimeBase(TimeBase base) const {
        return Set([&](Tween& t) { t.timeBase = base; });
    }
    // Names what the tween acts on, for KillTarget; its death ends the tween.
    Self SetTarget(const Object* target) const {
        return Set([&](Tween& t) { t.SetTarget(target); });
    }
    // Marks a widget transition, which killing all tweens spares.
    Self MarkAsTransition() const {
        return Set([](Tween& t) { t.kind = TweenKind::Transition; });
    }
    Self OnStart(Action action) const {
        return Set([&](Tween& t) { t.onStart = std::move(action); });
    }
    Self OnUpdate(Action action) const {
        return Set([&](Tween& t) { t.onUpdate = std::move(action); });
    }
    Self OnComplete(Action action) const {
        return Set([&](Tween& t) { t.onComplete = std::move(action); });
    }
    Self OnKill(Action action) const {
        return Set([&](Tween& t) { t.onKill = std::move(action); });
    }

    // Control
    void Pause() const {
        Set([](Tween& t) { t.paused = true; });
    }
    void Play() const {
        Set([](Tween& t) { t.paused = false; });
    }
    void Kill(bool complete = false) const {
        if (const auto locked = tween.lock())
            locked->Kill(complete);
    }
    // Jumps to the end, runs the completion and ends the tween.
    void Complete() const { Kill(true); }

    // Queries
    bool IsActive() const {
        return Query(false, [](const Tween& t) { return t.IsActive(); });
    }
    bool IsPlaying() const {
        return Query(false, [](const Tween& t) { return t.IsActive() && !t.paused; });
    }
    float Elapsed() const {
        return Query(0.f, [](const Tween& t) { return t.Elapsed(); });
    }
    float Delay() const {
        return Query(0.f, [](const Tween& t) { return t.delay; });
    }
    // With all rounds, or one.
    float Duration(bool allRounds = true) const {
        return Query(0.f, [allRounds](const Tween& t) { return allRounds ? t.FullDuration() : t.RoundDuration(); });
    }
    std::string Id() const {
        return Query(std::string(), [](const Tween& t) { return t.id; });
    }

    std::shared_ptr<Tween> Lock() const { return tween.lock(); }
    explicit operator bool() const { return IsActive(); }

private:
    template <class Change>
    Self Set(Change change) const {
        if (const auto locked = tween.lock())
            change(*locked);
        return static_cast<const Self&>(*this);
    }
    template <class Result, class Read>
    Result Query(Result fallback, Read read) const {
        const auto locked = tween.lock();
        return locked ? static_cast<Result>(read(*locked)) : fallback;
    }

    std::weak_ptr<Tween> tween;
};

class TweenHandle : public TweenControls<TweenHandle> {
public:
    using TweenControls::TweenControls;
};

class SequenceHandle : public TweenControls<SequenceHandle> {
public:
    SequenceHandle() = default;
    explicit SequenceHandle(const std::shared_ptr<Sequence>& sequence) : TweenControls(sequence), sequence(sequence) {}

    // These throw std::logic_error as Sequence does, and for a tween that has ended.
    SequenceHandle Append(const TweenHandle& tween) const;
    SequenceHandle Append(const SequenceHandle& nested) const { return Append(TweenHandle(nested.Lock())); }
    SequenceHandle Join(const TweenHandle& tween) const;
    SequenceHandle Join(const SequenceHandle& nested) const { return Join(TweenHandle(nested.Lock())); }
    SequenceHandle Insert(float time, const TweenHandle& tween) const;
    SequenceHandle AppendInterval(float seconds) const;
    SequenceHandle PrependInterval(float seconds) const;
    SequenceHandle AppendCallback(Action callback) const;
    SequenceHandle InsertCallback(float time, Action callback) const;

    operator TweenHandle() const { return TweenHandle(Lock()); }

private:
    Sequence& Get() const;
    static std::shared_ptr<Tween> Take(const TweenHandle& tween);

    std::weak_ptr<Sequence> sequence;
};
