#pragma once

#include "core/logs/LogEntry.h"

#include <memory>
#include <string>
#include <vector>

// Makes the toolkit's logger write to a list while it exists; the toolkit is silent again afterwards.
class ToolkitLog {
public:
    ToolkitLog();
    ToolkitLog(const ToolkitLog&) = delete;
    ~ToolkitLog();

    // Every message so far, joined with line breaks.
    std::string All() const;

    std::vector<std::string> messages;
    std::vector<LogLevel> levels;

private:
    std::shared_ptr<ILogTarget> target;
};
