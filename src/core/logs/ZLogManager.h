#pragma once

#include "core/logs/LogEntry.h"

#include <functional>
#include <memory>
#include <thread>
#include <vector>

// Hands each entry to every target whose minimum level it reaches, with one formatter shared by them all. Threaded
// targets are called on the writing thread; the others only for entries written on the main thread.
class LogTargetList : public ILogChannel {
public:
    void Write(LogEntry entry) override;

    void Add(std::shared_ptr<ILogTarget> target);
    void Remove(const std::shared_ptr<ILogTarget>& target);
    const std::vector<std::shared_ptr<ILogTarget>>& Targets() const;

    std::vector<std::shared_ptr<ILogSource>> _logSources;
    std::vector<std::shared_ptr<ILogTarget>> _logTargets;
    std::thread::id _mainThreadId = std::this_thread::get_id();
};

// The game's log channel. Init sets it up once, before the first scene, with the engine's log as source and target.
class ZLogManager : public LogTargetList {
public:
    static void Init(LogLevel minLogLevel);
    static void AddTarget(std::shared_ptr<ILogTarget> target);
    static void RemoveTarget(const std::shared_ptr<ILogTarget>& target);

    template <class T>
    static void ForAllTargets(const std::function<void(T&)>& act) {
        for (const auto& target : Default()->Targets())
            if (T* match = dynamic_cast<T*>(target.get()))
                act(*match);
    }
    template <class T>
    static std::shared_ptr<T> GetFirstOrDefaultTarget() {
        for (const auto& target : Default()->Targets())
            if (auto match = std::dynamic_pointer_cast<T>(target))
                return match;
        return nullptr;
    }

    // The one channel of the process.
    static std::shared_ptr<ZLogManager> Default();

    LogLevel _minLogLevel = LogLevel::Trace;
};

// The logging library's own channel. No source of the game writes to it; a script may point one at it.
class LogManager : public LogTargetList {
public:
    static void AddTarget(std::shared_ptr<ILogTarget> target);
    static void RemoveTarget(const std::shared_ptr<ILogTarget>& target);
    static std::shared_ptr<LogManager> Default();
};
