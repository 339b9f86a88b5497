/*
 * Moves numbers shown in labels from one value to another, in two separate ways. NumberAnim keeps
 * a shown value and a target: ChangeTo and ChangeDelta move the target and arm the count, then
 * each Update steps the shown value, and on arrival End settles it and calls the receiver. The
 * label strategies take both amounts in one Run call and write through the label callback, either
 * over a short tween or at once.
 */
#include "ui/effects/NumberAnim.h"

#include "core/utils/GameUtils.h"
#include "platform/base/Culture.h"
#include "platform/base/TextFormat.h"
#include "platform/base/Time.h"
#include "platform/canvas/Graphics.h"
#include "platform/tween/Tweens.h"
#include "ui/localization/ZLocalizationManager.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int64_t secondsPerMinute = 60;
constexpr int64_t secondsPerHour = 3600;
constexpr int64_t secondsPerDay = 86400;
constexpr const char* wholeNumber = "F0";

std::string Localized(int64_t value) {
    return GameUtils::ToLocalizedString(value, wholeNumber);
}

} // namespace

// Counting numbers

NumberAnim::NumberAnim(IncType type, std::string strFormat, double min, double max, double current) {
    Init(type, std::move(strFormat), min, max, current);
}

// Drops a running count without calling the receiver. The text, receiver, speed and mode are kept,
// and the text is not rewritten here.
void NumberAnim::Init(IncType type, std::string strFormat, double min, double max, double current) {
    eType = type;
    this->strFormat = std::move(strFormat);
    fTarget = current;
    fCurrent = current;
    fMin = min;
    fMax = max;
    bInChange = false;
}

void NumberAnim::AddUIText(Handle<UiText> ui) {
    UIText = ui;
    if (UIText)
        UIText->text = ToString();
}

// A target equal to the shown value still arms the count, so the next Update ends it and the
// receiver is called.
void NumberAnim::ChangeTo(double target) {
    if (!bInChange) {
        bInChange = true;
        fAge = 0;
        fInc = 1;
    }
    // The upper bound is applied last and wins if the bounds cross. With a range of 0 to 100, a
    // target of 150 becomes 100.
    fTarget = std::min(std::max(target, fMin), fMax);
}

// Quick calls add up: from a target of 10, two calls with 5 give 20 even if the text still shows
// 10.
void NumberAnim::ChangeDelta(double delta) {
    ChangeTo(fTarget + delta);
}

void NumberAnim::SetSpeed(float speed) {
    m_Speed = speed;
}

void NumberAnim::SetIncMode(IncMode mode) {
    m_IncMode = mode;
}

void NumberAnim::TypeSet(IncType type) {
    eType = type;
}

// Leaves the pending target and the shown value alone; the new bound counts from the next
// ChangeTo.
void NumberAnim::MaxSet(double value) {
    fMax = value;
}

void NumberAnim::SetReceiver(std::function<void(std::any)> target, std::any parameter) {
    m_EventTarget = std::move(target);
    m_EventParameter = std::move(parameter);
}

// Where the shown value lies in the range: 25 in 0 to 100 gives 0.25. The bounds must differ, as
// their distance is the divisor.
float NumberAnim::Ratio() const {
    return static_cast<float>((fCurrent - fMin) / (fMax - fMin));
}

float NumberAnim::TargetRatio() const {
    return static_cast<float>((fTarget - fMin) / (fMax - fMin));
}

void NumberAnim::Update() {
    if (!bInChange)
        return;
    if (m_IncMode == IncMode::EXP) {
        // The step itself grows. At speed 6 and frames of 0.05 s, fAge goes 0.3, 0.6 and fInc goes
        // from 1 to about 2.35, then 4.17.
        fAge += Time::Delta() * m_Speed;
        fInc += std::exp(fAge);
    } else if (m_IncMode == IncMode::NORMAL) {
        fInc = Time::Delta() * m_Speed;
    }
    // The direction is picked anew each frame, so a target moved to the other side turns the count
    // round. A step past the target is corrected by End.
    if (fTarget > fCurrent) {
        fCurrent += fInc;
        if (fCurrent >= fTarget)
            End();
    } else {
        fCurrent -= fInc;
        if (fCurrent <= fTarget)
            End();
    }
    // Written after End, so the last frame shows the exact target and not the overshoot.
    if (UIText)
        UIText->text = ToString();
}

// Also usable from outside to jump to the target; the text is then not rewritten. The flag is
// cleared before the receiver runs, so the receiver may start the next count with ChangeTo.
void NumberAnim::End() {
    bInChange = false;
    fCurrent = fTarget;
    if (m_EventTarget)
        m_EventTarget(m_EventParameter);
}

std::string NumberAnim::Formatted(double value) const {
    std::string text = FormatNumber(value, strFormat, ZLocalizationManager::Instance()->CurrentCulture());
    // A format may yield no characters for a value; the label then shows 0 instead of going blank.
    return text.empty() ? "0" : text;
}

std::string NumberAnim::ToString() const {
    switch (eType) {
    case IncType::VALUE: return Formatted(fCurrent);
    case IncType::VALUEwithMAX: return Formatted(fCurrent) + " / " + Formatted(fMax);
    // Shows the two largest units and drops the rest: 93784 seconds give "1D 2H", 3725 give "1H
    // 2M" and 125 give "2M 5S". Fractions are cut, so 59.9 gives "59S".
    case IncType::TIME: {
        const auto s = static_cast<int64_t>(std::trunc(fCurrent));
        if (s >= secondsPerDay)
            return std::to_string(s / secondsPerDay) + "D " + std::to_string(s % secondsPerDay / secondsPerHour) + "H";
        if (s >= secondsPerHour)
            return std::to_string(s / secondsPerHour) + "H " + std::to_string(s % secondsPerHour / secondsPerMinute) +
                   "M";
        if (s >= secondsPerMinute)
            return std::to_string(s / secondsPerMinute) + "M " + std::to_string(s % secondsPerMinute) + "S";
        return std::to_string(s) + "S";
    }
    default: return "";
    }
}

// Label updates

void LabelUpdateAnimCommon::Run(ILabelAnimOwner* owner, Label label, int64_t from, int64_t to) {
    label(Localized(from));
    // The earlier tween must go first, or two of them would write to labels at the same time.
    if (_action.IsActive())
        _action.Kill(false);
    _action = {};
    // The tween reads and writes this value after Run has returned, so both lambdas share
    // ownership of it.
    auto shown = std::make_shared<double>(static_cast<double>(from));
    _action = Tweens::To<double>({this, [shown] { return *shown; }},
                                 {this,
                                  [shown, label](double value) {
                                      *shown = value;
                                      // Rounded to the nearest whole amount: halfway from 10 to 13
                                      // the label reads 12.
                                      label(Localized(std::llround(value)));
                                  }},
                                 static_cast<double>(to), duration);
    _action.OnComplete({this, [this] { _action = {}; }});
    if (owner)
        owner->OnRunLabelSyncAnim();
}

bool LabelUpdateAnimCommon::IsRunning() const {
    return _action.IsActive();
}

// The old amount is not used. The owner gets the same call as from the counting strategy, so it
// need not know which one it runs.
void LableUpdateAnimNone::Run(ILabelAnimOwner* owner, Label label, int64_t from, int64_t to) {
    label(Localized(to));
    if (owner)
        owner->OnRunLabelSyncAnim();
}

auto NumberAnim::Type() const -> IncType {
    return eType;
}

bool NumberAnim::InChange() const {
    return bInChange;
}

double NumberAnim::Current() const {
    return fCurrent;
}

double NumberAnim::Min() const {
    return fMin;
}

double NumberAnim::Max() const {
    return fMax;
}

double NumberAnim::Target() const {
    return fTarget;
}
