/*
 * Moves tweens along their time line and lets a sequence drive others as part of its own. Advance
 * plays off the delay and Seek places a tween at an absolute time; both lead to Goto, which begins
 * the tween once, plays out the rounds it passes, renders and then runs the callbacks. A sequence
 * overrides Render to seek its entries. Callbacks may kill the tween they belong to, so its state
 * is checked again before it goes on.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// Summed frame times fall a hair short of the figure they add up to.
constexpr float tolerance = 1e-5f;

} // namespace

void Tween::SetTarget(const Object* object) {
    target = object;
    if (object)
        DependOn(object->GetLifetime());
}

void Tween::DependOn(Lifetime lifetime) {
    lifetimes.push_back(std::move(lifetime));
}

bool Tween::HasLostTarget() const {
    return std::any_of(lifetimes.begin(), lifetimes.end(), [](const Lifetime& life) { return life.HasEnded(); });
}

float Tween::FullDuration() const {
    const float roundLength = RoundDuration();
    // Tested before the loop count, so an endless tween without length lasts 0 seconds and
    // completes instead of running for ever.
    if (roundLength <= 0)
        return 0;
    if (loops < 0)
        return std::numeric_limits<float>::infinity();
    return roundLength * static_cast<float>(std::max(loops, 1));
}

void Tween::Advance(float seconds) {
    if (!IsActive())
        return;
    // Checked before the pause, so that a paused tween whose target has died still ends.
    if (HasLostTarget()) {
        killed = true;
        return;
    }
    if (paused)
        return;
    if (delayPlayed < delay) {
        delayPlayed += seconds;
        if (delayPlayed < delay)
            return;
        // Only the time beyond the delay is played: with a delay of 0.5 and two steps of 0.3, the
        // second plays 0.1.
        seconds = delayPlayed - delay;
        delayPlayed = delay;
    }
    Goto(position + seconds);
}

void Tween::Seek(float seconds) {
    if (seconds >= delay)
        Goto(seconds - delay);
}

void Tween::Goto(float wanted) {
    if (!IsActive())
        return;
    if (HasLostTarget()) {
        killed = true;
        return;
    }
    if (!std::exchange(begun, true)) {
        Begin();
        onStart();
        if (!IsActive())
            return;
    }
    const float full = FullDuration();
    const float roundLength = RoundDuration();
    const bool ends = wanted >= full - tolerance;
    wanted = std::clamp(wanted, position, full);

    int wantedRound = 0;
    float time = roundLength;
    if (roundLength > 0) {
        // With rounds of 1 second and 3 loops, 2.5 gives round 2 at 0.5 seconds. The very end
        // belongs to the last round: 3.0 gives round 2 at 1 second, not a fourth round at 0.
        const int lastRound = loops < 0 ? std::numeric_limits<int>::max() : std::max(loops, 1) - 1;
        wantedRound = ends ? lastRound : std::min(static_cast<int>(std::floor(wanted / roundLength)), lastRound);
        time = ends ? roundLength : wanted - static_cast<float>(wantedRound) * roundLength;
    }
    // A long step may cross several rounds; each is shown at its end first, so that a sequence
    // does not skip the entries in between.
    while (round < wantedRound) {
        Render(roundLength, round);
        OnRoundEnded();
        ++round;
        if (!IsActive())
            return;
    }
    Render(time, round);
    position = wanted;
    if (!IsActive())
        return;
    onUpdate();
    if (ends && IsActive()) {
        complete = true;
        onComplete();
    }
}

// Completing skips what is left of the delay and begins the tween first if it has not begun. It
// runs onComplete and then onKill, while a tween that plays to its end by itself runs no onKill.
void Tween::Kill(bool completeFirst) {
    if (killed)
        return;
    if (completeFirst && !complete) {
        if (std::isinf(FullDuration())) {
            // A tween that loops for ever completes at the end of its current round.
            Goto(position);
            if (IsActive()) {
                Render(RoundDuration(), round);
                complete = true;
                onComplete();
            }
        } else {
            Goto(FullDuration());
        }
    }
    if (killed)
        return;
    killed = true;
    onKill();
}

void Tween::Render(float time, int renderedRound) {
    const float roundLength = RoundDuration();
    float progress = roundLength > 0 ? time / roundLength : 1;
    // Rounds count from 0, so the odd ones run backwards: a quarter into round 1 is eased as 0.75.
    if (loopType == LoopType::Yoyo && renderedRound % 2 == 1)
        progress = 1 - progress;
    Apply(Evaluate(ease, progress, overshoot));
}

void Sequence::Insert(float time, const std::shared_ptr<Tween>& tween) {
    CheckOpen();
    if (!tween || !tween->IsActive())
        throw std::logic_error("Only a tween that has not ended can join a sequence");
    if (tween->HasBegun() || tween->IsInSequence())
        throw std::logic_error("A tween that has begun or belongs to a sequence cannot join another");
    if (std::isinf(tween->FullDuration()))
        throw std::logic_error("A tween that loops for ever cannot join a sequence");
    tween->inSequence = true;
    lastStart = time;
    // The length is worked out once, here, so the delay, duration and loops must be set before the
    // tween joins.
    length = std::max(length, time + tween->delay + tween->FullDuration());
    Add({time, tween, {}});
}

void Sequence::InsertCallback(float time, Action callback) {
    CheckOpen();
    lastStart = time;
    length = std::max(length, time);
    Add({time, nullptr, std::move(callback)});
}

void Sequence::AppendInterval(float seconds) {
    CheckOpen();
    length += std::max(seconds, 0.f);
}

void Sequence::PrependInterval(float seconds) {
    CheckOpen();
    seconds = std::max(seconds, 0.f);
    for (Entry& entry : entries)
        entry.start += seconds;
    lastStart += seconds;
    length += seconds;
}

void Sequence::Render(float time, int) {
    // Entries are in order of start time; a later entry may come from a callback of an earlier one.
    for (size_t i = 0; i < entries.size() && entries[i].start <= time; ++i) {
        // Entries that are over are visited again at each step, but Goto returns at once for a
        // tween that has ended, and `fired` keeps a callback to one run per round.
        Entry& entry = entries[i];
        if (entry.tween)
            entry.tween->Seek(time - entry.start);
        else if (!std::exchange(entry.fired, true))
            entry.callback();
        if (!IsActive())
            return;
    }
}

void Sequence::OnRoundEnded() {
    for (Entry& entry : entries) {
        entry.fired = false;
        if (Tween* tween = entry.tween.get(); tween && tween->complete) {
            // `begun` stays set, so a rewound tween starts from the value it read the first time
            // and does not run onStart again.
            tween->complete = false;
            tween->position = 0;
            tween->round = 0;
        }
    }
}

void Sequence::Add(Entry entry) {
    // upper_bound puts an entry after those with an equal start and keeps the order that lets
    // Render stop at the first one still to come.
    const auto later = std::upper_bound(entries.begin(), entries.end(), entry.start,
                                        [](float start, const Entry& other) { return start < other.start; });
    entries.insert(later, std::move(entry));
}

void Sequence::CheckOpen() const {
    // Render runs callbacks that live in `entries`, so the list must not move under them.
    if (HasBegun())
        throw std::logic_error("A sequence cannot change once it has begun");
}

SequenceHandle SequenceHandle::Append(const TweenHandle& tween) const {
    Get().Append(Take(tween));
    return *this;
}

SequenceHandle SequenceHandle::Join(const TweenHandle& tween) const {
    Get().Join(Take(tween));
    return *this;
}

SequenceHandle SequenceHandle::Insert(float time, const TweenHandle& tween) const {
    Get().Insert(time, Take(tween));
    return *this;
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const {
    Get().AppendInterval(seconds);
    return *this;
}

SequenceHandle SequenceHandle::PrependInterval(float seconds) const {
    Get().PrependInterval(seconds);
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(Action callback) const {
    Get().AppendCallback(std::move(callback));
    return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float time, Action callback) const {
    Get().InsertCallback(time, std::move(callback));
    return *this;
}

Sequence& SequenceHandle::Get() const {
    const auto locked = sequence.lock();
    if (!locked || !locked->IsActive())
        throw std::logic_error("The sequence has ended");
    return *locked;
}

std::shared_ptr<Tween> SequenceHandle::Take(const TweenHandle& tween) {
    // The lock fails only for a tween that was dropped; one that has ended but is still held is
    // turned away by Insert.
    auto locked = tween.Lock();
    if (!locked)
        throw std::logic_error("Only a tween that has not ended can join a sequence");
    return locked;
}
