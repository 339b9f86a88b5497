/*
 * Distributes entries to targets and wires up the process's two channels, each held in a slot of
 * its own. Init connects the engine source and the logger to the game's channel, after which
 * whatever they write passes through LogTargetList::Write on the calling thread. Channel and
 * sources hold shared pointers to each other, and the slot's destructor breaks that cycle.
 */
#include "core/logs/ZLogManager.h"

#include "core/logs/LogEngineSource.h"
#include "core/logs/ZLogger.h"
#include "platform/base/Service.h"

#include <algorithm>

void LogTargetList::Write(LogEntry entry) {
    const bool onMainThread = std::this_thread::get_id() == _mainThreadId;
    std::unique_ptr<DefaultFormatter> formatter;
    // A target may add or remove targets while it logs.
    const auto targets = _logTargets;
    // The copied list also holds its own shared pointers, so a target removed during the loop
    // stays alive and may still get this entry, while an added one starts with the next.
    for (const auto& target : targets) {
        if (entry.Level < target->MinLogLevel())
            continue;
        if (!formatter)
            formatter = std::make_unique<DefaultFormatter>(entry);
        try {
            // The threaded interface wins even on the main thread. On other threads a target
            // without it misses the entry, which is not queued for later.
            if (auto* threaded = dynamic_cast<ILogTargetThreaded*>(target.get()))
                threaded->LogThreaded(*formatter);
            else if (onMainThread)
                target->Log(*formatter);
        } catch (...) { // NOLINT(bugprone-empty-catch)
            // A target that fails must not keep the entry from the others.
        }
    }
}

void LogTargetList::Add(std::shared_ptr<ILogTarget> target) {
    if (target)
        _logTargets.push_back(std::move(target));
}

// Compares by pointer and removes one occurrence, so a target added twice needs two removals; an
// unknown one changes nothing.
void LogTargetList::Remove(const std::shared_ptr<ILogTarget>& target) {
    if (const auto found = std::find(_logTargets.begin(), _logTargets.end(), target); found != _logTargets.end())
        _logTargets.erase(found);
}

namespace {

// The channel's sources write to it and it keeps them, so the slot that owns the channel takes the sources and
// targets away when it goes; otherwise channel and sources would keep each other alive.
template <class Channel>
struct ChannelSlot {
    ChannelSlot() = default;
    ChannelSlot(const ChannelSlot&) = delete;
    ChannelSlot& operator=(const ChannelSlot&) = delete;
    ~ChannelSlot() {
        // The lists are moved to locals so that the channel's own are already empty when the last
        // references to sources and targets go.
        const auto sources = std::move(channel->_logSources);
        const auto targets = std::move(channel->_logTargets);
        channel->_logSources.clear();
        channel->_logTargets.clear();
    }

    std::shared_ptr<Channel> channel = std::make_shared<Channel>();
};

} // namespace

std::shared_ptr<ZLogManager> ZLogManager::Default() {
    return Service<ChannelSlot<ZLogManager>>().channel;
}

void ZLogManager::Init(LogLevel minLogLevel) {
    const std::shared_ptr<ZLogManager> manager = Default();
    manager->_minLogLevel = minLogLevel;
    // Init must run on the main thread, because Write compares later callers with the thread
    // recorded here.
    manager->_mainThreadId = std::this_thread::get_id();

    auto engineSource = std::make_shared<LogEngineSource>();
    engineSource->SetChannel(manager).SetEnabled(true).SetMinLogLevel(minLogLevel);

    auto logger = std::make_shared<ZLogger>(std::nullopt, nullptr, false, LogLevel::Trace);
    // SetAsDefault comes last, so the static ZLogger calls switch to this logger only once it is
    // fully set up.
    logger->SetChannel(manager).SetEnabled(true).SetMinLogLevel(minLogLevel).SetAsDefault();

    manager->_logSources.push_back(engineSource);
    manager->_logSources.push_back(logger);
    manager->Add(engineSource);
}

void ZLogManager::AddTarget(std::shared_ptr<ILogTarget> target) {
    Default()->Add(std::move(target));
}

void ZLogManager::RemoveTarget(const std::shared_ptr<ILogTarget>& target) {
    Default()->Remove(target);
}

std::shared_ptr<LogManager> LogManager::Default() {
    return Service<ChannelSlot<LogManager>>().channel;
}

void LogManager::AddTarget(std::shared_ptr<ILogTarget> target) {
    Default()->Add(std::move(target));
}

void LogManager::RemoveTarget(const std::shared_ptr<ILogTarget>& target) {
    Default()->Remove(target);
}

auto LogTargetList::Targets() const -> const std::vector<std::shared_ptr<ILogTarget>>& {
    return _logTargets;
}
