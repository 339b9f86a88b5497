/*
 * Runs callbacks when routines finish, and offers stateless helpers for texts, dates and canvas
 * sizes. Routines handed in are started on the Scheduler under an owner; the file-local coroutines
 * either chain a callback to one routine or wait on handles that are already started. OnComplete,
 * OnAllComplete and OnAnyComplete return a RoutineSubscription over what they started, while
 * AllComplete and AnyComplete are routines to be awaited and hand out no such subscription.
 */
#include "core/utils/PellamUtil.h"

#include "platform/canvas/RectTransform.h"
#include "platform/tween/Tweens.h"

#include "platform/base/TextFormat.h"
#include "platform/base/Unicode.h"

#include <charconv>

namespace {

Routine RunThen(Routine routine, Action callback) {
    co_await std::move(routine);
    callback();
}

// Awaits the handles one after another, yet lasts only as long as the slowest, because they are
// already running: with routines of 3 and 1 seconds it ends after 3. The vector is taken by value
// so that it lives in the coroutine frame across suspensions.
Routine WaitForAll(std::vector<RoutineHandle> handles, Action callback) {
    for (const RoutineHandle& handle : handles)
        co_await static_cast<Ref<Operation>>(handle);
    callback();
}

// Needs at least one handle: any_of over an empty list is false, so the condition would never
// hold. The routines that have not finished are left running.
Routine WaitForAny(std::vector<RoutineHandle> handles) {
    co_await Until([handles] {
        return std::ranges::any_of(handles, [](const RoutineHandle& handle) { return !handle.IsRunning(); });
    });
}

// Starts every routine before any of them is waited for, which is what lets them overlap. The
// routines are moved out of the caller's vector, so it must not be used again.
std::vector<RoutineHandle> StartAll(const Object* owner, std::vector<Routine>& routines) {
    std::vector<RoutineHandle> handles;
    for (Routine& routine : routines)
        handles.push_back(Scheduler::Start(owner, std::move(routine)));
    return handles;
}

} // namespace

RoutineSubscription::RoutineSubscription(std::vector<RoutineHandle> handles) : handles(std::move(handles)) {}

// The handles are kept after stopping, so IsRunning can still be asked.
void RoutineSubscription::Dispose() {
    for (const RoutineHandle& handle : handles)
        handle.Stop();
}

// False for a default-constructed subscription, which has no handles.
bool RoutineSubscription::IsRunning() const {
    return std::ranges::any_of(handles, [](const RoutineHandle& handle) { return handle.IsRunning(); });
}

RoutineSubscription PellamUtil::OnComplete(const Object* owner, Routine enumerator, Action callback) {
    return RoutineSubscription({Scheduler::Start(owner, RunThen(std::move(enumerator), std::move(callback)))});
}

RoutineSubscription PellamUtil::OnAllComplete(const Object* owner, std::vector<Routine> enumerators, Action callback) {
    // Copied, not moved, into the waiter below, because the subscription needs the same handles.
    std::vector<RoutineHandle> handles = StartAll(owner, enumerators);
    const RoutineHandle waiter = Scheduler::Start(owner, WaitForAll(handles, std::move(callback)));
    // The waiter belongs to the subscription too; otherwise Dispose would stop the routines but
    // leave the wait with its callback behind.
    handles.push_back(waiter);
    return RoutineSubscription(std::move(handles));
}

RoutineSubscription PellamUtil::OnAnyComplete(const Object* owner, std::vector<Routine> enumerators, Action callback) {
    std::vector<RoutineHandle> handles;
    for (Routine& routine : enumerators)
        handles.push_back(Scheduler::Start(owner, RunThen(std::move(routine), callback)));
    // Each wrapper above got its own copy of the callback; moving it would have left none for the
    // second routine onwards.
    return RoutineSubscription(std::move(handles));
}

Routine PellamUtil::AllComplete(const Object* owner, std::vector<Routine> enumerators) {
    co_await WaitForAll(StartAll(owner, enumerators), nullptr);
}

Routine PellamUtil::AnyComplete(const Object* owner, std::vector<Routine> enumerators) {
    co_await WaitForAny(StartAll(owner, enumerators));
}

std::string PellamUtil::Capitalized(const std::string& str) {
    if (str.empty())
        return str;
    // Works on code points, not bytes, so that a first letter of several UTF-8 bytes is not split.
    // The rest is lowered: "hELLO" becomes "Hello".
    std::u32string codePoints = ToCodePoints(str);
    if (codePoints.size() == 1)
        return ToUpper(str);
    return FromCodePoints(std::u32string(1, ToUpper(codePoints[0]))) +
           ToLower(FromCodePoints(std::u32string_view(codePoints).substr(1)));
}

DateTime PellamUtil::ToDateTime(const std::string& str) {
    std::vector<int> parts;
    size_t start = 0;
    const auto fail = [&str]() { return std::invalid_argument("ToDateTime Error: " + str); };
    while (parts.size() < 6) {
        // The three separators are interchangeable, and "-" is one of them, so a leading minus
        // yields an empty part and throws instead of giving a negative number.
        const size_t end = str.find_first_of("- :", start);
        const std::string_view part = std::string_view(str).substr(start, end == std::string::npos ? end : end - start);
        int value = 0;
        const auto [stop, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // Comparing `stop` with the end rejects digits followed by other characters, such as "7x";
        // from_chars alone would accept the 7.
        if (part.empty() || error != std::errc() || stop != part.data() + part.size())
            throw fail();
        parts.push_back(value);
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (parts.size() < 6)
        throw fail();
    try {
        return DateTime(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
    } catch (const std::out_of_range&) {
        // Fields that DateTime refuses as out of range surface as the same exception as malformed
        // text, so callers handle one type.
        throw fail();
    }
}

std::string PellamUtil::ToStr(DateTime time) {
    // These separators must stay among those ToDateTime splits on, or the text can't be read back.
    return FormatInvariant("{0}-{1}-{2} {3}:{4}:{5}", time.Year(), time.Month(), time.Day(), time.Hour(), time.Minute(),
                           time.Second());
}

void PellamUtil::SizeDeltaX(Component& comp, float x) {
    RectTransform& rect = RectOf(*comp.GetObject());
    rect.sizeDelta.x = x;
}

void PellamUtil::SizeDeltaY(Component& comp, float y) {
    RectTransform& rect = RectOf(*comp.GetObject());
    rect.sizeDelta.y = y;
}

TweenHandle PellamUtil::DOSizeDeltaX(Component& comp, float x, float duration) {
    // The lambdas below copy this pointer because they run after the function has returned;
    // capturing the local by reference would dangle.
    RectTransform* const rect = &RectOf(*comp.GetObject());
    return Tweens::To<float>({rect, [rect] { return rect->sizeDelta.x; }},
                             {rect, [rect](float width) { rect->sizeDelta.x = width; }}, x, duration)
        .SetTarget(rect);
}

TweenHandle PellamUtil::DOSizeDeltaY(Component& comp, float y, float duration) {
    RectTransform* const rect = &RectOf(*comp.GetObject());
    return Tweens::To<float>({rect, [rect] { return rect->sizeDelta.y; }},
                             {rect, [rect](float height) { rect->sizeDelta.y = height; }}, y, duration)
        .SetTarget(rect);
}
