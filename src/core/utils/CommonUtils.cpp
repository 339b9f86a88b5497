/*
 * Gathers helpers that features share: scene objects, text checks and parsing, delayed work,
 * tweens, screen shape, scrolling, times and random numbers. They are mostly independent of each
 * other; the state they share is the random source and the press effects, both reached through
 * Service. Several screen helpers come in pairs, where one overload does the arithmetic on given
 * sizes and the other reads them from Input and forwards. Timestamps are milliseconds counted from
 * the Unix epoch, and the conversions to and from DateTime apply no time zone, so the caller must
 * know which clock a value came from.
 */
#include "core/utils/CommonUtils.h"

#include "core/logs/ZLogger.h"
#include "core/time/TimeConst.h"
#include "core/utils/GameCommonConst.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/TextFormat.h"
#include "platform/base/Time.h"
#include "platform/base/Unicode.h"
#include "platform/effects/Rig.h"
#include "platform/input/Input.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <unordered_set>

namespace {

constexpr float wideScreenRatio = 1.5f;
// Just above 1.6, so a 16:10 screen such as 1280x800 still passes the <= test.
constexpr float squareScreenRatio = 1.605f;
// The density at which one dp equals one pixel.
constexpr float baseDensity = 160;
// How often DoProgressJump sets a value, whatever the frame rate.
constexpr int stepsPerSecond = 30;
constexpr int64_t millisecondsPerSecond = 1000;
constexpr int64_t secondsPerMinute = 60;
constexpr int64_t secondsPerHour = 3600;
constexpr int64_t secondsPerDay = 86400;

// Lives behind Service, so that callers of GetRandomer draw from one continuing sequence instead
// of each starting their own.
struct SharedRandomer {
    RandomSource s_Random{static_cast<uint64_t>(DateTime::Now().Millisecond())};
};

// The scales that objects had before their press effect, and the effects' grow tweens, by key.
struct PressEffects {
    std::map<std::string, Vec3, std::less<>> DoScaleMap;
    std::map<std::string, TweenHandle, std::less<>> DoScaleTweenerMap;
};

// Used by TweenOpen, TweenClose and DoScale, so a change here alters both the window pops and the
// press effect.
constexpr float popScale = 1.1f;
constexpr float padWindowScale = 0.83f;
constexpr float popGrowSeconds = 0.15f;
constexpr float popSettleSeconds = 0.1f;
constexpr float boostScale = 1.2f;
constexpr float boostGrowSeconds = 0.1f;
constexpr float boostSettleSeconds = 0.05f;
constexpr float pressSeconds = 0.08f;

bool IsAsciiAlphanumeric(char32_t c) {
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

// The word characters of the address rules: letters, digits and the underscore of any script. Outside ASCII,
// anything but white space, punctuation and symbols counts.
bool IsWordCharacter(char32_t c) {
    if (c < 0x80)
        return IsAsciiAlphanumeric(c) || c == U'_';
    // The multiplication sign 0xD7 and the division sign 0xF7 sit among the accented Latin
    // letters, so they are excluded one by one rather than as a range.
    const bool punctuation = (c >= 0x2000 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F) ||
                             (c >= 0xFF00 && c <= 0xFF0F) || (c >= 0xA0 && c <= 0xBF) || c == 0xD7 || c == 0xF7;
    return !punctuation && !IsWhiteSpace(c);
}

// Starts and ends with an ASCII letter or digit; everything between is a word character or one of `extra`.
bool IsEmailPart(std::u32string_view part, std::u32string_view extra) {
    // The empty test must come first, because front() and back() need at least one character. A
    // part of one character is both its own start and its own end.
    if (part.empty() || !IsAsciiAlphanumeric(part.front()) || !IsAsciiAlphanumeric(part.back()))
        return false;
    return std::ranges::all_of(
        part, [extra](char32_t c) { return IsWordCharacter(c) || extra.find(c) != std::u32string_view::npos; });
}

// Parses a whole number, allowing surrounding white space and a leading plus. `failure` is written
// only when parsing fails, and may be null.
std::optional<int> ReadInt(std::string_view text, std::string* failure = nullptr) {
    const std::string_view trimmed = Trim(text);
    std::string_view digits = trimmed;
    // std::from_chars accepts a minus sign but not a plus, so the plus is taken off first.
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // std::from_chars stops at the first character it cannot use and still reports success, so
    // "12a" is only refused because `end` falls short of the text's end.
    if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size())
        return value;
    if (failure)
        *failure = error == std::errc::result_out_of_range ? "Value was either too large or too small for an Int32."
                                                           : "Input string was not in a correct format.";
    return std::nullopt;
}

// Keeps empty parts: "a,,b" gives three, and an empty text gives one empty part, so the result
// always has a first element. The parts are views and stay valid only as long as `text` does.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(sep, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// The strict counterpart of StringToInt: bad text throws instead of turning into 0.
int RequiredInt(std::string_view text) {
    if (const std::optional<int> value = ReadInt(text))
        return *value;
    throw std::invalid_argument(fmt::format("\"{}\" is not a whole number", text));
}

// The given hour on the day after the timestamp: Monday 22:00 with `next_clock` 5 gives Tuesday
// 05:00. Adding the day before taking the date apart carries it over the end of a month or year.
// The result is compared with DateTime::Now(), so the timestamp should be on the local clock, as
// GetCurTime returns it.
DateTime NextClock(int64_t timestamp, int next_clock) {
    const DateTime day = CommonUtils::ConvertFromUnixTimestamp(timestamp).AddDays(1);
    return DateTime(day.Year(), day.Month(), day.Day(), next_clock, 0, 0);
}

// The casts come before the division; dividing the integers would turn 1920x1080 into 1.
float Ratio(int width, int height) {
    return static_cast<float>(width) / static_cast<float>(height);
}

} // namespace

void CommonUtils::DestroyAllChildren(SceneObject& rootTransform) {
    for (const Handle<SceneObject>& child : rootTransform.Children())
        child->Destroy();
}

// Calls SetActive only when the state really changes. A null object is ignored.
void CommonUtils::SetVisible(SceneObject* obj, bool visible) {
    if (obj && obj->IsActiveSelf() != visible)
        obj->SetActive(visible);
}

void CommonUtils::AddChild(SceneObject* parent, SceneObject* obj) {
    if (!parent || !obj)
        return;
    // The local values have to be set after the change of parent. Keep::World makes the object
    // hold its place in the world, and the three assignments then put it at the parent's origin,
    // unrotated and at scale 1.
    obj->SetParent(parent, Keep::World);
    obj->localPosition = Vec3(0);
    obj->localRotation = Vec3(0);
    obj->localScale = Vec3(1);
}

// Works on code points rather than bytes, so a first letter outside ASCII is converted whole. An
// empty text throws.
std::string CommonUtils::FirstCharToUpper(std::string_view str) {
    std::u32string codePoints = ToCodePoints(str);
    if (codePoints.empty())
        throw std::out_of_range("FirstCharToUpper of an empty text");
    codePoints[0] = ToUpper(codePoints[0]);
    return FromCodePoints(codePoints);
}

bool CommonUtils::IsEmail(const std::optional<std::string>& email) {
    if (!email || email->empty())
        return false;
    // The address rules read: a local part, "@", one or more domain labels each followed by ".", and a top-level
    // name of 2 to 9 ASCII letters. Checked piece by piece, so that no text can make the test slow.
    const std::u32string text = ToCodePoints(Trim(*email));
    // Exactly one "@" is accepted. If it comes first, the local part is empty and IsEmailPart
    // refuses it.
    const size_t at = text.find(U'@');
    if (at == std::u32string::npos || text.find(U'@', at + 1) != std::u32string::npos)
        return false;
    const std::u32string_view whole(text);
    if (!IsEmailPart(whole.substr(0, at), U"-."))
        return false;
    const std::u32string_view domain = whole.substr(at + 1);
    const size_t lastDot = domain.rfind(U'.');
    if (lastDot == std::u32string_view::npos)
        return false;
    const std::u32string_view top = domain.substr(lastDot + 1);
    constexpr size_t shortestTop = 2;
    constexpr size_t longestTop = 9;
    if (top.size() < shortestTop || top.size() > longestTop ||
        !std::ranges::all_of(top, [](char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }))
        return false;
    // Walks the labels up to the last dot. For "ab.cd.com" the last dot is at 5, the labels are
    // "ab" and "cd", and `start` ends at 6.
    size_t start = 0;
    while (start < lastDot) {
        const size_t dot = domain.find(U'.', start);
        const std::u32string_view label = domain.substr(start, dot - start);
        // A label needs at least two characters, so the domain "a.com" is refused.
        if (label.size() < 2 || !IsEmailPart(label, U"-"))
            return false;
        start = dot + 1;
    }
    // Holds only if the last label ended exactly at the last dot. ".com" never enters the loop and
    // leaves `start` at 0; "ab..com" leaves it at 3, on the last dot itself. Both are refused
    // here.
    return start == lastDot + 1;
}

void CommonUtils::Log(std::string_view s, ColorOfLog color) {
    Log::Info(s);
}

void CommonUtils::LogError(std::string_view s) {
    ZLogger::Error(std::string(s));
}

// Two hex digits each for red, green, blue and alpha, without a leading "#". Values not listed
// come out as opaque black.
std::string CommonUtils::ToHexColor(ColorOfLog color) {
    switch (color) {
    case ColorOfLog::aqua: return "00ffffff";
    case ColorOfLog::blue: return "0000ffff";
    case ColorOfLog::brown: return "a52a2aff";
    case ColorOfLog::darkblue: return "0000a0ff";
    case ColorOfLog::green: return "008000ff";
    case ColorOfLog::grey: return "808080ff";
    case ColorOfLog::lightblue: return "add8e6ff";
    case ColorOfLog::lime: return "00ff00ff";
    case ColorOfLog::magenta: return "ff00ffff";
    case ColorOfLog::maroon: return "800000ff";
    case ColorOfLog::navy: return "000080ff";
    case ColorOfLog::olive: return "808000ff";
    case ColorOfLog::orange: return "ffa500ff";
    case ColorOfLog::purple: return "800080ff";
    case ColorOfLog::red: return "ff0000ff";
    case ColorOfLog::silver: return "c0c0c0ff";
    case ColorOfLog::teal: return "008080ff";
    case ColorOfLog::white: return "ffffffff";
    case ColorOfLog::yellow: return "ffff00ff";
    default: return "000000ff";
    }
}

// Without an action the routine ends at once instead of waiting for nothing.
Routine CommonUtils::DelayWork(float delayTime, Action action) {
    if (!action)
        co_return;
    co_await Seconds(delayTime);
    action();
}

// A count of zero or less runs the action without waiting.
Routine CommonUtils::DelayWorkFrame(int delayFrame, Action action) {
    if (!action)
        co_return;
    for (int i = 0; i < delayFrame; ++i)
        co_await EndOfFrame();
    action();
}

// `time_cb` receives the elapsed time, starting at 0 and staying below `time`; the end is reported
// by `finish_cb` alone. With `time` 1 and frames of 0.4 s it gets 0, 0.4 and 0.8. A `time` of zero
// or less goes straight to `finish_cb`.
Routine CommonUtils::ProgressWork(float time, Callback<void(float)> time_cb, Action finish_cb) {
    float elapsed = 0;
    while (elapsed < time) {
        time_cb(elapsed);
        co_await NextFrame();
        elapsed += Time::Delta();
    }
    finish_cb();
}

Routine CommonUtils::DoProgressJump(Callback<void(float)> setValue, float from, float to, float time, Action callBack) {
    // Rounds down to whole steps: 0.5 s gives 15 and 0.02 s gives 0.
    const int count = static_cast<int>(time * stepsPerSecond);
    // Below one step there would be no intermediate values and a wait without end.
    if (count <= 0) {
        setValue(to);
        callBack();
        co_return;
    }
    const float stepTime = time / static_cast<float>(count);
    const float stepValue = (to - from) / static_cast<float>(count);
    for (int i = 0; i <= count; ++i) {
        // The last step sets `to` itself rather than a computed sum, so rounding cannot leave the
        // value slightly off. The callback runs here, before the final wait.
        if (i == count) {
            setValue(to);
            callBack();
        } else {
            setValue(from + stepValue * static_cast<float>(i));
        }
        co_await Seconds(stepTime);
    }
}

Routine CommonUtils::PlayAnimation(Handle<Animator> animator, std::string playAnimName, std::string endAnimName,
                                   Action onEnd, float alter_time) {
    if (!animator)
        co_return;
    animator->Play(playAnimName);
    // Gives the animator the rest of the frame to enter the new state, since the loop below looks
    // for the state that is current.
    co_await EndOfFrame();
    float length = 0;
    for (const AnimatorState& state : animator->states)
        if (state.name == animator->CurrentState())
            if (const Handle<Animation> clips = animator->GetObject()->GetComponent<Animation>();
                clips && state.speed != 0)
                length = clips->Length(state.clip) / std::fabs(state.speed);
    // Takes off one frame for the wait that has already passed.
    length -= Time::Delta();
    // `alter_time` can only shorten the wait. Zero or less leaves the clip's own length in force.
    if (alter_time > 0)
        length = std::min(length, alter_time - Time::Delta());
    co_await Seconds(length);
    if (!endAnimName.empty())
        animator->Play(endAnimName);
    onEnd();
}

Routine CommonUtils::SetActivityLayoutVertical() {
    co_await EndOfFrame();
}

TweenHandle CommonUtils::DelayedCall(float delay, Action callback, bool ignoreTimeScale) {
    // Catches the callback's standard exceptions and logs them, so that they do not escape into
    // whatever runs the tween. Exceptions of other types still pass through.
    const Action guarded{Unowned, [callback] {
                             try {
                                 callback();
                             } catch (const std::exception& error) {
                                 ZLogger::Error("DelayedCall Exception: {0}", {error.what()});
                             }
                         }};
    return Tweens::DelayedCall(delay, guarded, ignoreTimeScale ? TimeBase::Real : TimeBase::Game);
}

// Uses a scale tween to 1 as the timer, so the object also ends at scale 1. One that is already
// there shows no change while the time runs.
TweenHandle CommonUtils::TransformDelayWork(SceneObject& transform, float delayTime, Action action) {
    return Tweens::Scale(transform, Vec3(1), delayTime).OnComplete(std::move(action));
}

SequenceHandle CommonUtils::TweenOpen(SceneObject& t, bool adjustPad) {
    const IntVec2 screen = Service<Input>().ScreenSize();
    return TweenOpen(t, adjustPad, screen.x, screen.y);
}

SequenceHandle CommonUtils::TweenOpen(SceneObject& t, bool adjustPad, int screenWidth, int screenHeight) {
    // On a pad-shaped screen with `adjustPad` the window settles at 0.83 and peaks at 1.1 * 0.83 =
    // 0.913. Otherwise it peaks at 1.1 and settles at 1.
    const float target = adjustPad && OYUtils::isPadSize(screenWidth, screenHeight) ? padWindowScale : 1;
    t.localScale = Vec3(0);
    return Tweens::NewSequence()
        .Append(Tweens::Scale(t, Vec3(popScale * target), popGrowSeconds))
        .Append(Tweens::Scale(t, Vec3(target), popSettleSeconds));
}

// Pops to 1.1 and back to 1, then runs the callback after 0.25 s. The object is not hidden here,
// so that is left to the callback. A missing callback throws before the scale is touched.
SequenceHandle CommonUtils::TweenClose(SceneObject& t, Action callback) {
    if (!callback)
        throw std::invalid_argument("TweenClose needs a callback");
    t.localScale = Vec3(1);
    return Tweens::NewSequence()
        .Append(Tweens::Scale(t, Vec3(popScale), popGrowSeconds))
        .Append(Tweens::Scale(t, Vec3(1), popSettleSeconds))
        .AppendCallback(std::move(callback));
}

SequenceHandle CommonUtils::TweenBuyBoost(SceneObject& t) {
    return Tweens::NewSequence()
        .Append(Tweens::Scale(t, Vec3(boostScale), boostGrowSeconds))
        .Append(Tweens::Scale(t, Vec3(1), boostSettleSeconds));
}

// Grows the object, or with `checkTag` its tagged descendants, by a tenth and lets it shrink back.
// A repeated press first undoes the one before it, so that the growth does not build up.
void CommonUtils::DoScale(SceneObject& transform, std::string_view doScaleKey, bool checkTag) {
    const std::vector<Handle<SceneObject>> targets =
        checkTag ? FindDoScaleChildren(transform) : std::vector<Handle<SceneObject>>{&transform};
    PressEffects& effects = Service<PressEffects>();
    for (const Handle<SceneObject>& target : targets) {
        // The key uses the names of the target, its parent and its grandparent, so a target needs
        // both levels above it.
        const Handle<SceneObject> parent = target->Parent();
        const std::string key =
            fmt::format("{}#{}#{}#{}", doScaleKey, parent->Parent()->name, parent->name, target->name);
        // The running grow tween has to go before the scale is restored, or it would go on
        // changing it.
        if (const auto running = effects.DoScaleTweenerMap.find(key); running != effects.DoScaleTweenerMap.end()) {
            running->second.Kill(false);
            effects.DoScaleTweenerMap.erase(running);
        }
        // Returns to the scale from before the last press. If that press was caught at 1.05,
        // taking it as the new base would lead to 1.155 and shrink back to 1.05 instead of 1.
        if (const auto before = effects.DoScaleMap.find(key); before != effects.DoScaleMap.end()) {
            target->localScale = before->second;
            effects.DoScaleMap.erase(before);
        }
        const Vec3 stored = target->localScale;
        effects.DoScaleMap[key] = stored;
        SceneObject& object = *target;
        const Action shrink{&object, [&object, stored] { Tweens::Scale(object, stored, pressSeconds); }};
        effects.DoScaleTweenerMap[key] = Tweens::Scale(object, stored * popScale, pressSeconds).OnComplete(shrink);
    }
}

// Collects depth first, a parent before its children. An inactive object ends the search for its
// whole subtree, so tagged children below it are not found.
std::vector<Handle<SceneObject>> CommonUtils::FindDoScaleChildren(SceneObject& rootTS) {
    std::vector<Handle<SceneObject>> found;
    if (!rootTS.IsActiveSelf())
        return found;
    if (rootTS.tag == GameCommonConst::C_DoScaleTag)
        found.emplace_back(&rootTS);
    for (const Handle<SceneObject>& child : rootTS.Children()) {
        const std::vector<Handle<SceneObject>> below = FindDoScaleChildren(*child);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

void CommonUtils::ResetSkeletonAnim(SceneObject* ts, float time) {
    if (!ts)
        return;
    const Handle<Rig> rig = ts->GetComponent<Rig>();
    if (!rig || !rig->Data())
        return;
    // Tracks are cleared even if there is no start animation to set afterwards.
    rig->ClearTracks();
    if (rig->startAnimation.empty())
        return;
    if (const Ref<TrackEntry> entry = rig->SetAnimation(0, rig->startAnimation, false)) {
        // The time is set before the update, and the update advances by 0, so the pose shown is
        // the one at `time`.
        entry->trackTime = time;
        rig->Update(0);
    }
}

bool CommonUtils::IsWideScreenDevice(int width, int height) {
    return Ratio(width, height) <= wideScreenRatio;
}

bool CommonUtils::IsFullScreenIOS() {
    return false;
}

// Compares the longer side with the shorter, so turning the device does not change the answer:
// 1280x800 and 800x1280 both give 1.6.
bool CommonUtils::IsLE_16_10(int width, int height) {
    return Ratio(std::max(width, height), std::min(width, height)) <= squareScreenRatio;
}

bool CommonUtils::IsPad(int width, int height) {
    return Ratio(width, height) > padRatio;
}

// At 320 dpi, 100 px are 50 dp; Dp2Px turns them back into 100 px.
float CommonUtils::Px2Dp(float px, float dpi) {
    return px / (dpi / baseDensity);
}

float CommonUtils::Dp2Px(float dp, float dpi) {
    return dpi / baseDensity * dp;
}

float CommonUtils::CalculateHorizontalNormalizedPosition(ScrollView& scrollRect, SceneObject& targetRectTransform,
                                                         float alignment) {
    constexpr float middle = 0.5f;
    const RectTransform& target = RectOf(targetRectTransform);
    const Rect rect = target.LocalRect();
    const Vec2 center = rect.Min() + rect.Size() * middle;
    // `alignment` picks the point of the target to bring to the middle of the view: 0 is its left
    // edge, 0.5 its center and 1 its right edge. The point goes through world space, because the
    // target need not be a direct child of the content.
    const Vec3 point = targetRectTransform.LocalToWorld({center.x + (alignment - middle) * rect.width, center.y, 0});
    const float viewWidth = RectOf(*scrollRect.GetObject()).Size().x;
    if (!scrollRect.content)
        return 0;
    SceneObject& content = *scrollRect.content->GetObject();
    // Subtracting the left edge of the content's rectangle gives a distance from that edge,
    // whatever the content's pivot.
    const float x = content.WorldToLocal(point).x - RectOf(content).LocalRect().x;
    return CalculateHorizontalNormalizedPosition(x, viewWidth, RectOf(content).Size().x);
}

void CommonUtils::HorizontallyAlign(ScrollView& scrollRect, SceneObject& targetRectTransform, float alignment) {
    const float position = CalculateHorizontalNormalizedPosition(scrollRect, targetRectTransform, alignment);
    // Refreshed before MaxOffset is read, so that the fraction is applied to the current layout,
    // and again afterwards to take up the new offset. The vertical offset is kept.
    scrollRect.Refresh();
    Scroller& scroll = scrollRect.Scroll();
    scroll.SetOffset({position * scroll.MaxOffset().x, scroll.Offset().y});
    scrollRect.Refresh();
}

// Moves vertically and keeps the horizontal offset read at the time of the call. Zero or negative
// `seconds` jumps there without a tween.
void CommonUtils::ScrollToOffset(ScrollView& scrollRect, float y, float seconds) {
    scrollRect.Refresh();
    if (seconds <= 0) {
        scrollRect.Scroll().SetOffset({scrollRect.Scroll().Offset().x, y});
        scrollRect.Refresh();
        return;
    }
    ScrollView* const view = &scrollRect;
    Tweens::To<Vec2>({view, [view] { return view->Scroll().Offset(); }},
                     {view,
                      [view](Vec2 offset) {
                          view->Scroll().SetOffset(offset);
                          view->Refresh();
                      }},
                     Vec2(scrollRect.Scroll().Offset().x, y), seconds)
        .SetTarget(view);
}

bool CommonUtils::IsWideScreenDevice() {
    const IntVec2 screen = Service<Input>().ScreenSize();
    return IsWideScreenDevice(screen.x, screen.y);
}

bool CommonUtils::IsLE_16_10() {
    const IntVec2 screen = Service<Input>().ScreenSize();
    return IsLE_16_10(screen.x, screen.y);
}

bool CommonUtils::IsPad() {
    const IntVec2 screen = Service<Input>().ScreenSize();
    return IsPad(screen.x, screen.y);
}

float CommonUtils::Px2Dp(float px) {
    return Px2Dp(px, Service<Input>().Density());
}

float CommonUtils::Dp2Px(float dp) {
    return Dp2Px(dp, Service<Input>().Density());
}

// The scroll fraction that puts `x` in the middle of the view. With content 1000 wide, a view of
// 400 and `x` 500 it is (500 - 200) / 600 = 0.5. Points near the ends cannot be centered and are
// clamped: `x` 100 gives 0.
float CommonUtils::CalculateHorizontalNormalizedPosition(float x, float viewWidth, float contentWidth) {
    const float scrollable = contentWidth - viewWidth;
    // Content that fits the view has nothing to scroll. Written as a negation so that NaN also
    // ends here, before the division.
    if (!(scrollable > 0))
        return 0;
    return std::clamp((x - 0.5f * viewWidth) / scrollable, 0.f, 1.f);
}

// With ';' and ':' as separators, "1:5;2:7:3" gives 5 for key 1 and 3 for key 2, since of two
// amounts the smaller counts. A repeated key keeps its last amount. Text that is not a number
// throws, and so does an empty string, which still yields one empty entry.
std::map<int, int> CommonUtils::RewardStringToData(std::string_view rewardString, char splitChar1, char splitChar2) {
    std::map<int, int> rewards;
    for (const std::string_view entry : Split(rewardString, splitChar1)) {
        const std::vector<std::string_view> parts = Split(entry, splitChar2);
        const int key = RequiredInt(parts[0]);
        // Key -1 marks an entry to skip; its amounts are not even parsed.
        if (key == -1)
            continue;
        if (parts.size() == 3)
            rewards[key] = std::min(RequiredInt(parts[1]), RequiredInt(parts[2]));
        else if (parts.size() == 2)
            rewards[key] = RequiredInt(parts[1]);
    }
    return rewards;
}

// A missing text gives 0 silently; a malformed one also gives 0 but is logged.
int CommonUtils::StringToInt(std::optional<std::string_view> x) {
    if (!x)
        return 0;
    std::string failure;
    if (const std::optional<int> value = ReadInt(*x, &failure))
        return *value;
    ZLogger::Error(failure);
    return 0;
}

// A bad part becomes 0 and keeps its place, so "1,x,3" gives 1, 0, 3. An empty text gives a single
// 0, not an empty list.
std::vector<int> CommonUtils::StringToIntList(std::optional<std::string_view> str) {
    std::vector<int> numbers;
    if (!str) {
        ZLogger::Fatal(std::invalid_argument("Value cannot be null."));
        return numbers;
    }
    for (const std::string_view part : Split(*str, ','))
        numbers.push_back(StringToInt(part));
    return numbers;
}

int64_t CommonUtils::GetTimeStamp() {
    const DateTime start = DateTime::UnixEpoch().ToLocalTime();
    return (DateTime::Now() - start).Ticks() / TimeConst::TicksPerMillisecond;
}

int64_t CommonUtils::GetUTCTime() {
    return ConvertDateTimeToTimeStamp(DateTime::UtcNow());
}

// Counts on the local clock. Two hours ahead of UTC, it is 7,200,000 more than GetUTCTime at the
// same moment, so the two must not be mixed.
int64_t CommonUtils::GetCurTime() {
    return ConvertDateTimeToTimeStamp(DateTime::Now());
}

// Takes the date's ticks as they are, without a time zone shift, and drops any fraction of a
// millisecond. ConvertFromUnixTimestamp is the reverse.
int64_t CommonUtils::ConvertDateTimeToTimeStamp(DateTime date) {
    return (date.Ticks() - TimeConst::UnixEpochTicks) / TimeConst::TicksPerMillisecond;
}

DateTime CommonUtils::ConvertFromUnixTimestamp(int64_t timestamp) {
    return DateTime(TimeConst::UnixEpochTicks).AddTicks(timestamp * TimeConst::TicksPerMillisecond);
}

// Whether `n_day` falls on a later calendar date than `cur_day`. One minute before midnight
// against one minute after is enough; two times on the same date are not.
bool CommonUtils::IsDateTimeNextDayLeast(DateTime n_day, DateTime cur_day) {
    // By the whole date: a later year with an earlier day of the year is not before.
    return cur_day.Date() < n_day.Date();
}

bool CommonUtils::IsTimeOverNextClock(int64_t timestamp, int next_clock) {
    return DateTime::Now() >= NextClock(timestamp, next_clock);
}

// Turns negative once that clock time has passed, which is when IsTimeOverNextClock becomes true.
TimeSpan CommonUtils::TimeDiffToNextClock(int64_t timestamp, int next_clock) {
    return NextClock(timestamp, next_clock) - DateTime::Now();
}

std::string CommonUtils::ConvertMSDiff2Time(int64_t diff) {
    // The limits end in 999 because the remainder below a second is dropped: 3,600,999 ms still
    // shows as "60:00", and 3,601,000 ms becomes "01h00m".
    constexpr int64_t overADay = 86'400'999;
    constexpr int64_t overAnHour = 3'600'999;
    const int64_t seconds = diff / millisecondsPerSecond;
    // Days are rounded up, so just over one day shows as "2D".
    if (diff > overADay)
        return FormatInvariant("{0}D", seconds / secondsPerDay + 1);
    if (diff > overAnHour)
        return FormatInvariant("{0:D2}h{1:D2}m", seconds / secondsPerHour, seconds % secondsPerHour / secondsPerMinute);
    return FormatInvariant("{0:D2}:{1:D2}", seconds / secondsPerMinute, seconds % secondsPerMinute);
}

// Days are rounded down, unlike in ConvertMSDiff2Time: 1 day and 23 hours is "01d". A span of zero
// or less shows dashes.
std::string CommonUtils::GetLeftTimeString(TimeSpan ts) {
    if (ts.TotalSeconds() <= 0)
        return "--:--";
    // From a whole day, and from a whole hour, on.
    if (ts.TotalDays() >= 1)
        return FormatInvariant("{0:D2}d", ts.Days());
    if (ts.TotalHours() >= 1)
        return FormatInvariant("{0:D2}h{1:D2}m", ts.Hours(), ts.Minutes());
    return FormatInvariant("{0:D2}:{1:D2}", ts.Minutes(), ts.Seconds());
}

std::string CommonUtils::FormatLongToTimeStr(int64_t l, bool usingFullFormat) {
    // Negative durations count as zero.
    const int64_t total = std::max<int64_t>(0, l / millisecondsPerSecond);
    const int64_t days = total / secondsPerDay;
    const int64_t hours = total % secondsPerDay / secondsPerHour;
    const int64_t minutes = total % secondsPerHour / secondsPerMinute;
    const int64_t seconds = total % secondsPerMinute;
    constexpr int64_t halfHour = 30;
    if (usingFullFormat) {
        if (days > 0)
            return FormatInvariant("{0}d {1:D2}:{2:D2}", days, hours, minutes);
        return FormatInvariant("{0:D2}:{1:D2}:{2:D2}", hours, minutes, seconds);
    }
    if (days > 0 && hours > 0)
        return FormatInvariant("{0}d {1}h", days, hours);
    // Reached only when the hours are zero. From 30 minutes on they are rounded up to an hour: 1
    // day and 45 minutes is "1d 1h", 1 day and 10 minutes is "1d".
    if (days > 0)
        return minutes >= halfHour ? FormatInvariant("{0}d 1h", days) : FormatInvariant("{0}d", days);
    return FormatInvariant("{0:D2}:{1:D2}:{2:D2}", hours, minutes, seconds);
}

// Pads 7 to "07". Expects zero or more, because a minus sign would end up behind the zero.
std::string CommonUtils::ConvertDateNumber(int number) {
    return number <= 9 ? "0" + std::to_string(number) : std::to_string(number);
}

// Picks `count` different numbers from `min` up to but not including `max`, with one draw per
// number and no retries (Floyd's sampling). A range that is empty or smaller than `count` throws.
std::vector<int> CommonUtils::GenerateRandom(int count, int min, int max) {
    if (min >= max || count < 0 || max - min < count)
        throw std::out_of_range(fmt::format("Range {} to {} ({} values), or count {} is illegal", min, max,
                                            static_cast<int64_t>(max) - min, count));
    std::vector<int> picked;
    std::unordered_set<int> seen;
    for (int i = max - count; i < max; ++i) {
        Random::Seed(static_cast<uint32_t>(DateTime::Now().Ticks()));
        const int value = Random::Range(min, i + 1);
        // If the drawn value is taken, `i` is used instead. It is sure to be free, because the
        // earlier rounds could only add numbers below it. For 3 numbers from 0 to 4, `i` runs 2,
        // 3, 4, and draws of 2, 2, 1 give 2, 3, 1.
        const int added = seen.contains(value) ? i : value;
        seen.insert(added);
        picked.push_back(added);
    }
    return picked;
}

RandomSource& CommonUtils::GetRandomer() {
    return Service<SharedRandomer>().s_Random;
}

bool CommonUtils::IsLevelUnlocked(int lid) {
    return true;
}

uint64_t CommonUtils::ClockSeed() {
    return static_cast<uint64_t>(Time::UtcMilliseconds());
}

// Moves in a straight line and takes its first step before the first wait.
Routine CommonCoroutine::MoveToForSec(Handle<SceneObject> trans, Vec3 worldPosition, float sec) {
    const Vec3 start = trans->Position();
    float t = 0;
    while (t < 1) {
        // Capped at 1 so that the last step lands exactly on the target. With `sec` 0.5 and frames
        // of 0.1 s, `t` grows by 0.2 and arrives in about five steps. A `sec` of zero gives 1 at
        // once.
        t = std::min(1.f, t + Time::Delta() / sec);
        trans->SetPosition(start + (worldPosition - start) * t);
        co_await NextFrame();
    }
}

// Judges by shape alone: a small 16:10 screen counts as a pad too.
bool OYUtils::isPadSize(int width, int height) {
    return CommonUtils::IsLE_16_10(width, height);
}

bool OYUtils::isPadSize() {
    return CommonUtils::IsLE_16_10();
}
