#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Object.h"
#include "platform/base/Ref.h"
#include "platform/tween/Tween.h"

#include <any>
#include <cstdint>
#include <functional>
#include <string>

class UiText;

// A number that walks toward its target a little every frame and writes itself into a text: as a value, as the value
// over a maximum, or as a duration. Its owner calls Update once a frame.
class NumberAnim {
public:
    enum class IncType { NONE = -1, VALUE = 0, VALUEwithMAX = 1, TIME = 2 };
    // EXP speeds up every frame, NORMAL keeps m_Speed units a second; any other value one unit a frame.
    enum class IncMode { EXP = 0, NORMAL = 1 };

    NumberAnim(IncType type, std::string strFormat, double min, double max, double current);
    void Init(IncType type, std::string strFormat, double min, double max, double current);

    void AddUIText(Handle<UiText> ui);
    // Targets are kept within [min, max]; a running count keeps its pace.
    void ChangeTo(double target);
    // Adds to the pending target, not to the shown value.
    void ChangeDelta(double delta);
    void SetSpeed(float speed);
    void SetIncMode(IncMode mode);
    void TypeSet(IncType type);
    void MaxSet(double value);
    // Called with `parameter` when a count reaches its target.
    void SetReceiver(std::function<void(std::any)> target, std::any parameter);

    IncType Type() const;
    bool InChange() const;
    double Current() const;
    double Min() const;
    double Max() const;
    double Target() const;
    float Ratio() const;
    float TargetRatio() const;

    void Update();
    void End();
    std::string ToString() const;

private:
    std::string Formatted(double value) const;

    bool bInChange = false;
    float fAge = 0;
    float fInc = 1;
    double fTarget = 0;
    double fMin = 0;
    double fMax = 0;
    double fCurrent = 0;
    IncType eType = IncType::VALUE;
    std::string strFormat = "#,##0";
    std::function<void(std::any)> m_EventTarget;
    std::any m_EventParameter;
    Handle<UiText> UIText;
    float m_Speed = 6;
    IncMode m_IncMode = IncMode::EXP;
};

// What a label-update strategy tells the resource counter it runs for, right after it starts.
class ILabelAnimOwner {
public:
    virtual ~ILabelAnimOwner() = default;
    virtual void OnRunLabelSyncAnim() = 0;
};

// How a resource counter moves its shown amount from an old value to a new one.
class ILabelUpdateAnim {
public:
    using Label = Callback<void(const std::string&)>;
    virtual ~ILabelUpdateAnim() = default;
    virtual void Run(ILabelAnimOwner* owner, Label label, int64_t from, int64_t to) = 0;
};

// Counts up or down over a fifth of a second; a new run replaces the count in progress.
class LabelUpdateAnimCommon : public ILabelUpdateAnim, public Object {
public:
    void Run(ILabelAnimOwner* owner, Label label, int64_t from, int64_t to) override;
    bool IsRunning() const;

    float duration = 0.2f;

private:
    TweenHandle _action;
};

// Shows the new amount at once.
class LableUpdateAnimNone : public ILabelUpdateAnim {
public:
    void Run(ILabelAnimOwner* owner, Label label, int64_t from, int64_t to) override;
};
