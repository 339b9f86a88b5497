#include "server/ZMainThreadRunner.h"

#include "platform/scene/SceneObject.h"

ZMainThreadRunner::Shared& ZMainThreadRunner::Queue() {
    return Service<Shared>();
}

void ZMainThreadRunner::Init() {
    Queue()._mainThread = std::this_thread::get_id();
}

void ZMainThreadRunner::CallInMainThread(Action action) {
    if (!action)
        return;
    Shared& queue = Queue();
    if (queue._mainThread.load() == std::this_thread::get_id()) {
        action();
        return;
    }
    const std::lock_guard guard(queue.lock);
    queue._pendingActionList.push_back(std::move(action));
    queue._isNoActionsPending = false;
}

void ZMainThreadRunner::OnCreated() {
    ZSingleton::OnCreated();
    Queue();
    GetObject()->KeepAcrossScenes();
}

void ZMainThreadRunner::OnFrame() {
    Shared& queue = Queue();
    if (queue._isNoActionsPending)
        return;
    _copyActionList.clear();
    {
        const std::lock_guard guard(queue.lock);
        _copyActionList.swap(queue._pendingActionList);
        queue._isNoActionsPending = true;
    }
    // An action that throws ends this frame's run; the actions after it go first in the next one.
    size_t next = 0;
    try {
        while (next < _copyActionList.size())
            _copyActionList[next++]();
    } catch (...) {
        const std::lock_guard guard(queue.lock);
        queue._pendingActionList.insert(queue._pendingActionList.begin(), _copyActionList.begin() + next,
                                        _copyActionList.end());
        queue._isNoActionsPending = queue._pendingActionList.empty();
        _copyActionList.clear();
        throw;
    }
    _copyActionList.clear();
}
