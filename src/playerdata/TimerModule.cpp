#include "playerdata/TimerModule.h"

#include "platform/base/Application.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "playerdata/LocalDataMgr.h"

#include <fmt/format.h>

namespace Tobrin {

Timer::Timer(TimerModule* owner) : m_OwnerModule(owner) {}

void Timer::Start() {
    AutoStart = true;
    LastTriggerTime = m_OwnerModule->Now();
}

void Timer::Stop() {
    AutoStart = false;
}

std::string Timer::ToString() const {
    if (!onTimer)
        return fmt::format("timer id:{}, interval:{}", TimerID, Interval);
    // A bound callback does not name its owner or method; it is shown only as present.
    return fmt::format("timer id:{}, interval:{}, callback:bound-callback", TimerID, Interval);
}

} // namespace Tobrin

Ref<Tobrin::Timer> TimerModule::SetTimer(float inInterval, bool bLoop, TimerDelegate inTimerDelegate,
                                         bool inAutoStart) {
    Ref<Tobrin::Timer> result;
    for (const Ref<Tobrin::Timer>& timer : m_Timers) {
        if (!(timer->onTimer == inTimerDelegate))
            continue;
        timer->Interval = inInterval;
        timer->onTimer = inTimerDelegate;
        timer->AutoStart = inAutoStart;
        timer->Loop = bLoop;
        result = timer;
    }
    if (!result) {
        result = MakeRef<Tobrin::Timer>(this);
        result->TimerID = m_UnUseTimerID++;
        result->Interval = inInterval;
        result->onTimer = std::move(inTimerDelegate);
        result->AutoStart = inAutoStart;
        result->Loop = bLoop;
        AddTimer(result);
    }
    if (inAutoStart)
        result->Start();
    return result;
}

void TimerModule::AddTimer(Ref<Tobrin::Timer> inTimer) {
    m_Timers.push_back(std::move(inTimer));
}

void TimerModule::ClearTimer(uint32_t inTimerID) {
    for (const Ref<Tobrin::Timer>& timer : m_Timers) {
        if (timer->TimerID == inTimerID) {
            timer->Interval = 0;
            return;
        }
    }
}

void TimerModule::ClearTimer(const TimerDelegate& inTimerDelegate) {
    for (const Ref<Tobrin::Timer>& timer : m_Timers)
        if (timer->onTimer == inTimerDelegate)
            timer->Interval = 0;
}

bool TimerModule::IsTimerActive(const TimerDelegate& inTimerDelegate) const {
    for (const Ref<Tobrin::Timer>& timer : m_Timers)
        if (timer->onTimer == inTimerDelegate)
            return true;
    return false;
}

void TimerModule::ClearAllTimers() {
    for (const Ref<Tobrin::Timer>& timer : m_Timers)
        timer->Interval = 0;
}

float TimerModule::Now() const {
    return CanBePaused ? Time::Now() : static_cast<float>(Time::Real());
}

void TimerModule::UpdateTimers() {
    const float now = Now();
    // From the last to the first, so that a timer added by a callback waits for the next pass.
    for (size_t i = m_Timers.size(); i-- > 0;) {
        if (i >= m_Timers.size())
            continue;
        const Ref<Tobrin::Timer> timer = m_Timers[i];
        if (timer->Interval == 0) {
            m_Timers.erase(m_Timers.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (!timer->AutoStart || timer->Interval > now - timer->LastTriggerTime)
            continue;
        if (!timer->Loop)
            m_Timers.erase(m_Timers.begin() + static_cast<std::ptrdiff_t>(i));
        timer->LastTriggerTime = now;
        timer->onTimer();
    }
}

Ref<Tobrin::Timer> VNGame::SetTimer(float InInterval, bool bLoop, TimerDelegate InTimerDelegate, bool InAutoStart) {
    return m_TimerModule.SetTimer(InInterval, bLoop, std::move(InTimerDelegate), InAutoStart);
}

void VNGame::ClearTimer(uint32_t timerID) {
    m_TimerModule.ClearTimer(timerID);
}

void VNGame::ClearTimer(const TimerDelegate& InTimerDelegate) {
    m_TimerModule.ClearTimer(InTimerDelegate);
}

void VNGame::ClearAllTimers() {
    m_TimerModule.ClearAllTimers();
}

void VNGame::OnCreated() {
    ZSingleton::OnCreated();
    Service<Application>().quitting.AddListener({this, &VNGame::OnApplicationQuit});
}

void VNGame::OnFrame() {
    m_TimerModule.UpdateTimers();
}

void VNGame::OnApplicationQuit() {
    Tobrin::DataStore::LocalDataMgr::Instance().SaveLocalData(false);
}

auto TimerModule::Timers() const -> const std::vector<Ref<Tobrin::Timer>>& {
    return m_Timers;
}

auto VNGame::Module() -> TimerModule& {
    return m_TimerModule;
}
