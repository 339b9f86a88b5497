#pragma once

#include "core/logs/ZLogger.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Object.h"
#include "platform/base/Ref.h"
#include "platform/base/Routine.h"
#include "platform/base/Signal.h"
#include "platform/base/TypeName.h"

#include <any>
#include <exception>
#include <memory>
#include <type_traits>

class Animation;
class HttpTransfer;

NAMED_ENUM(YieldStateType, NotRunning, Running, Paused, Finished, Stopped, CaughtException);

// Something a runner steps: true while there is more to do.
class IPlimsaYieldInstruction {
public:
    virtual ~IPlimsaYieldInstruction() = default;
    virtual bool MoveNext() = 0;
};

template <class T = void>
class PDYieldInstruction;

// A routine stepped by hand, with a state of its own. A routine waits on another instruction by yielding it
// (`co_yield PDYield(instruction)`); anything else it yields or awaits means "go on at the next step".
template <>
class PDYieldInstruction<void> : public Object, public IPlimsaYieldInstruction {
public:
    YieldStateType State() const { return _state; }
    // Only from NotRunning.
    void Start();
    void Stop();
    void Pause();
    void Resume();
    // One step; true while there is more to do. What the routine throws ends it and is kept in Exception().
    bool MoveNext() override;
    // Not supported.
    void Reset();

    std::exception_ptr Exception() const { return _exception; }
    // The instruction this one waits on, if any.
    std::shared_ptr<PDYieldInstruction<>> Nested() const;

    void CallCompleted();
    void CallCaughtException();

    Signal<PDYieldInstruction<>&, YieldStateType> StateChanged;
    Signal<> Completed;
    Signal<> CaughtException;

protected:
    virtual Routine GetCoroutineFunction() = 0;
    void SetState(YieldStateType state);

    Routine Coroutine;

private:
    YieldStateType _state = YieldStateType::NotRunning;
    std::exception_ptr _exception;
};

// What a routine yields to wait on an instruction.
template <class Instruction>
std::any PDYield(const std::shared_ptr<Instruction>& instruction) {
    return std::any(std::static_pointer_cast<PDYieldInstruction<>>(instruction));
}

// An instruction that hands on the last item its routine produced, when that is exactly a T.
template <class T>
class PDYieldInstruction : public PDYieldInstruction<> {
public:
    bool MoveNext() override {
        if (PDYieldInstruction<>::MoveNext())
            return true;
        if (const T* last = Coroutine.template YieldedValue<T>(); last && IsPresent(*last)) {
            _value = *last;
            GotValue.Dispatch(_value);
        }
        return false;
    }

    // Logs and throws again when the routine failed.
    const T& Value() const {
        if (Exception()) {
            Logger::CustomFormat("PDYieldInstruction<{0}>: Tried accessing value with exception:\n\r{1}",
                                 LogLevel::Error, {TypeName(typeid(T)), FailureMessage(Exception())});
            std::rethrow_exception(Exception());
        }
        return _value;
    }

    Signal<T> GotValue;

private:
    static bool IsPresent(const T& value) {
        if constexpr (std::is_constructible_v<bool, T> && !std::is_arithmetic_v<T>)
            return static_cast<bool>(value);
        else
            return true;
    }

    T _value{};
};

// Drives the routine given to it.
template <class T = void>
class PlimsaCoroutine : public PDYieldInstruction<T> {
public:
    explicit PlimsaCoroutine(Routine coroutine) { this->Coroutine = std::move(coroutine); }
    template <class U = T>
        requires(!std::is_void_v<U>)
    PlimsaCoroutine(Routine coroutine, Callback<void(U)> valueCallback) : PlimsaCoroutine(std::move(coroutine)) {
        this->GotValue.AddListener(std::move(valueCallback));
    }

protected:
    Routine GetCoroutineFunction() override { return std::move(this->Coroutine); }
};

// Waits until game time reaches the time of construction plus the given seconds.
class WaitForTime : public PDYieldInstruction<> {
public:
    // Throws for negative seconds.
    explicit WaitForTime(float seconds);

protected:
    Routine GetCoroutineFunction() override;

private:
    static Routine Waiting(WaitForTime* self);

    float _finishedTime;
};

// Holds its parent back for `count` steps; the count is used up.
class WaitForFrameCount : public PDYieldInstruction<> {
public:
    explicit WaitForFrameCount(int count);

protected:
    Routine GetCoroutineFunction() override;

private:
    static Routine Waiting(WaitForFrameCount* self);

    int _count;
};

class WaitForFrame : public WaitForFrameCount {
public:
    WaitForFrame();
};

// Waits for a download, at most until `timeout` seconds of game time have passed (0: no limit).
class WaitForWWW : public PDYieldInstruction<> {
public:
    WaitForWWW(Ref<HttpTransfer> www, float timeout);
    bool DidTimeout() const;

protected:
    Routine GetCoroutineFunction() override;

private:
    static Routine Waiting(WaitForWWW* self);

    Ref<HttpTransfer> _www;
    float _timeout;
    bool _didTimeout = false;
};

class WaitForAnimationStopPlaying : public PDYieldInstruction<> {
public:
    explicit WaitForAnimationStopPlaying(Animation* animation);

protected:
    Routine GetCoroutineFunction() override;

private:
    static Routine Waiting(WaitForAnimationStopPlaying* self);

    Handle<Animation> _animation;
};

// Steps the instructions it started, once per call, in order; a resumed one goes to the back.
class PDCoroutineYielder : public Object {
public:
    std::shared_ptr<PlimsaCoroutine<>> StartCoroutine(Routine routine);
    template <class T>
    std::shared_ptr<PlimsaCoroutine<T>> StartCoroutine(Routine routine, Callback<void(T)> valueCallback = {}) {
        auto coroutine = std::make_shared<PlimsaCoroutine<T>>(std::move(routine));
        if (valueCallback)
            coroutine->GotValue.AddListener(std::move(valueCallback));
        Adopt(coroutine);
        return coroutine;
    }

    void ProcessCoroutines();
    int Count() const;

private:
    void Adopt(const std::shared_ptr<PDYieldInstruction<>>& instruction);
    void CoroutineOnStateChanged(PDYieldInstruction<>& instruction, YieldStateType newState);

    std::vector<std::shared_ptr<PDYieldInstruction<>>> coroutines;
    // Kept while started, also while paused, so that Resume finds its way back.
    std::vector<std::shared_ptr<PDYieldInstruction<>>> started;
};

// Compares the update timer's wait kinds by their numbers; serves as both hash and equality of a map.
struct WaitTypeCompare {
    template <class E>
        requires std::is_enum_v<E>
    bool operator()(E x, E y) const {
        return static_cast<int>(x) == static_cast<int>(y);
    }
    template <class E>
        requires std::is_enum_v<E>
    size_t operator()(E value) const {
        return static_cast<size_t>(static_cast<int>(value));
    }
};

namespace PromiseExtensions {

template <class PromiseType>
void RejectWithGenericException(const PromiseType& self, const std::string& errorMessage) {
    self.Reject(std::runtime_error(errorMessage));
}

} // namespace PromiseExtensions
