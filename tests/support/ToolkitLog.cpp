/*
 * Captures log output by registering a target that appends each entry to the lists of its
 * ToolkitLog. The constructor starts the log manager, adds the target and then makes a logger over
 * that manager the default; the destructor takes the target out and installs a default logger
 * without a manager.
 */
#include "support/ToolkitLog.h"

#include "core/logs/ZLogManager.h"
#include "core/logs/ZLogger.h"

namespace {

// Holds a plain reference to its owner, so it must leave the manager before the owner's lists are
// destroyed.
class ListTarget : public ILogTarget {
public:
    explicit ListTarget(ToolkitLog& log) : log(log) {}
    void Log(IFormatter& formatter) override {
        // Message and level are appended together, so the same index in both lists means the same
        // entry.
        log.messages.push_back(formatter.Message());
        log.levels.push_back(formatter.Level());
    }
    LogLevel MinLogLevel() const override { return LogLevel::Trace; }
    std::shared_ptr<ILogTarget> Clone(LogLevel) override { return nullptr; }

private:
    ToolkitLog& log;
};

} // namespace

ToolkitLog::ToolkitLog() : target(std::make_shared<ListTarget>(*this)) {
    ZLogManager::Init(LogLevel::Trace);
    ZLogManager::AddTarget(target);
    std::make_shared<Logger>(std::nullopt, ZLogManager::Default(), true, LogLevel::Trace)->SetAsDefault();
}

ToolkitLog::~ToolkitLog() {
    ZLogManager::RemoveTarget(target);
    std::make_shared<Logger>(std::nullopt, nullptr, false, LogLevel::Trace)->SetAsDefault();
}

std::string ToolkitLog::All() const {
    std::string all;
    for (const std::string& message : messages)
        all += message + "\n";
    return all;
}
