#pragma once

#include "platform/base/Log.h"

#include <string>
#include <vector>

// Collects what is written to the platform's log while it exists.
class LogCapture {
public:
    LogCapture();
    LogCapture(const LogCapture&) = delete;
    ~LogCapture();

    std::vector<std::string> lines;
    // The errors and exceptions among them.
    std::vector<std::string> errors;

private:
    int observer;
};
