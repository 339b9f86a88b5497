/*
 * Drives the registered countdowns from one shared routine. Registering starts it when it is not
 * running, and it stops itself once a tick leaves the list empty, so deregistering only edits the
 * list.
 */
#include "core/timers/TimerHelper.h"

#include "platform/base/Service.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

#include <algorithm>

namespace {

struct TimerHelperHolder {
    Handle<TimerHelper> _instance;
};

} // namespace

TimerHelper& TimerHelper::Instance() {
    Handle<TimerHelper>& instance = Service<TimerHelperHolder>()._instance;
    if (!instance)
        instance = FindComponent<TimerHelper>();
    if (!instance)
        instance = SceneObject::Create("TimerHelper")->AddComponent<TimerHelper>();
    return *instance;
}

void TimerHelper::RegisterTimer(ITimer& timerDisplay) {
    // A second entry would count the same timer down twice per second.
    if (std::ranges::find(_timerDisplayList, &timerDisplay) != _timerDisplayList.end())
        return;
    _timerDisplayList.push_back(&timerDisplay);
    if (!_timerSequence.IsRunning())
        StartTimers();
}

void TimerHelper::DeregisterTimer(ITimer& timerDisplay) {
    std::erase(_timerDisplayList, &timerDisplay);
}

void TimerHelper::StartTimers() {
    _timerSequence = StartRoutine(UpdateTimers());
}

void TimerHelper::StopTimers() {
    _timerSequence.Stop();
    _timerSequence = {};
}

void TimerHelper::OnDestroyed() {
    // The comparison keeps a destroyed duplicate from clearing the handle of another instance.
    if (TimerHelperHolder* holder = ExistingService<TimerHelperHolder>(); holder && holder->_instance.Get() == this)
        holder->_instance = nullptr;
}

Routine TimerHelper::UpdateTimers() {
    if (_timerDisplayList.empty())
        StopTimers();
    while (true) {
        // The bounds check below covers a call that removes several timers: if the call at index 2
        // removes two of three, index 1 is skipped and index 0 still runs.
        co_await Seconds(1);
        // From the last to the first, so that a timer may deregister itself during its call.
        for (size_t i = _timerDisplayList.size(); i-- > 0;)
            if (i < _timerDisplayList.size())
                _timerDisplayList[i]->DecreaseTimeLeft();
        if (_timerDisplayList.empty())
            StopTimers();
    }
}
