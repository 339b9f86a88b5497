#pragma once

#include <functional>
#include <string>

// The tools' hook points that receive every message of the application: the kind of a message as they get it, and the
// observer that hands the messages on.

// The kinds of a log message as the hook points receive them: error, assert, warning, log, exception.
constexpr int logTypeError = 0;
constexpr int logTypeWarning = 2;
constexpr int logTypeLog = 3;
constexpr int logTypeException = 4;

using LogReceiver = std::function<void(const std::string& condition, const std::string& stackTrace, int type)>;

// Hands every message written on the main thread to `receive`, with its place as the stack trace, until the returned
// id is given to Log::RemoveObserver. A message that `receive` writes itself is not handed on again, and one that it
// throws is logged.
int AddLogReceiver(LogReceiver receive);
