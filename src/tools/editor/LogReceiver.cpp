/*
 * Filters log entries and passes them to a tool's function as text, place and a numeric kind.
 */
#include "tools/editor/LogReceiver.h"

#include "platform/base/FrameLoop.h"
#include "platform/base/Log.h"

#include <fmt/format.h>

#include <memory>

namespace {

int LogTypeOf(Log::Severity severity) {
    switch (severity) {
    case Log::Severity::Error: return logTypeError;
    case Log::Severity::Warning: return logTypeWarning;
    case Log::Severity::Exception: return logTypeException;
    default: return logTypeLog;
    }
}

} // namespace

int AddLogReceiver(LogReceiver receive) {
    // Shared, so that copies of the observer see one flag; each registration has its own.
    const auto handing = std::make_shared<bool>(false);
    return Log::AddObserver([receive = std::move(receive), handing](const Log::Entry& entry) {
        if (!FrameLoop::IsMainThread() || *handing)
            return;
        *handing = true;
        const std::string where =
            fmt::format("{0} ({1}:{2})", entry.where.Member(), entry.where.File(), entry.where.Line());
        // The guard catches what `receive` throws, so the flag is still reset afterwards.
        Log::Guard([&] { receive(entry.text, where, LogTypeOf(entry.severity)); });
        *handing = false;
    });
}
