#pragma once

#include "core/ZSingleton.h"
#include "platform/scene/Component.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// Lets another thread hand work to the main thread: the action runs in the next frame, or at once when given on the
// main thread. A process-wide component kept across scenes; its per-frame run takes the lock only when something is
// waiting, and never holds it while actions run.
class ZMainThreadRunner : public ZSingleton<ZMainThreadRunner> {
public:
    using Action = std::function<void()>;

    // Records the calling thread as the main thread. Before it, every action waits for the next frame.
    static void Init();
    // Safe from any thread. An empty action is ignored.
    static void CallInMainThread(Action action);

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    struct Shared {
        std::mutex lock;
        std::vector<Action> _pendingActionList;
        std::atomic<bool> _isNoActionsPending = true;
        std::atomic<std::thread::id> _mainThread;
    };
    static Shared& Queue();

    std::vector<Action> _copyActionList;
};
