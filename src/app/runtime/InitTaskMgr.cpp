#include "app/runtime/InitTaskMgr.h"

#include <algorithm>

InitTask::InitTask(InitTaskMgr& mgr, std::function<void(InitTask&)> initFunc, int32_t weight)
    : weight(weight), _mgr(mgr), initFunc(std::move(initFunc)) {}

void InitTask::Doing() {
    state = State::Doing;
}

void InitTask::Done() {
    state = State::Done;
}

void InitTask::SetProgress(float progress) {
    if (_mgr.onProgresEvent.HasListeners())
        _mgr.onProgresEvent.Dispatch(_mgr.GetProgress(progress, weight));
}

void InitTaskMgr::AddTask(std::function<void(InitTask&)> initFunc, int32_t weight) {
    initTasks.push_back(std::make_shared<InitTask>(*this, std::move(initFunc), weight));
    totalCount += weight;
}

float InitTaskMgr::GetProgress(float fractionalPart, int32_t weight) const {
    if (totalCount == 0)
        return 1.0f;
    return std::min(1.0f, (float(weight) * fractionalPart + float(doneCount)) / float(totalCount));
}

Routine InitTaskMgr::Execute() {
    onProgresEvent.Dispatch(GetProgress(0, 1));
    doneCount = 0;
    while (true) {
        if (initTasks.empty()) {
            onFinishEvent.Dispatch();
            co_return;
        }
        InitTask& head = *initTasks.front();
        switch (head.state) {
        case InitTask::State::Done: {
            const int32_t weight = head.weight;
            initTasks.pop_front();
            onProgresEvent.Dispatch(GetProgress(1, weight));
            doneCount += weight;
            break;
        }
        case InitTask::State::Start:
            head.Doing();
            if (head.initFunc)
                head.initFunc(head);
            break;
        case InitTask::State::Doing: break;
        }
        co_await NextFrame();
    }
}

void InitTaskMgr::ExecuteImmediately() {
    while (!initTasks.empty()) {
        const std::shared_ptr<InitTask> task = initTasks.front();
        initTasks.pop_front();
        if (task->initFunc)
            task->initFunc(*task);
    }
    onFinishEvent.Dispatch();
}
