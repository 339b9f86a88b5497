/*
 * Holds the untyped reads and the log messages shared with the templates. Both reads turn an
 * exception into a logged failure and an empty optional. The routine parses on a worker thread but
 * logs and calls back itself, after the join.
 */
#include "core/toolkit/JsonUtil.h"

#include <atomic>
#include <fmt/format.h>

namespace JsonUtil {

void LogReadFailure(const std::string& data, const std::exception& error) {
    Log::Error(fmt::format("Could not read JSON of {} bytes\n\n{}", data.size(), error.what()));
}

void LogWriteFailure(const std::string& what, const std::exception& error) {
    Log::Error(fmt::format("{}\n\n{}\n", what, error.what()));
}

// The unnamed second parameter only tells this overload apart from the typed template, which takes
// the text alone.
std::optional<Json> Deserialize(const std::string& data, std::nullptr_t) {
    try {
        return Json::parse(data);
    } catch (const std::exception& error) {
        LogReadFailure(data, error);
        return std::nullopt;
    }
}

Routine DeserializeAsync(std::string data, Callback<void(std::optional<Json>)> callback) {
    if (!callback)
        co_return;
    struct Reading {
        std::optional<Json> result;
        std::string error;
        std::atomic<bool> stopped = false;
    };
    auto reading = std::make_shared<Reading>();
    std::jthread worker([reading, data] {
        try {
            reading->result = Json::parse(data);
        } catch (const std::exception& error) {
            reading->error = error.what();
        }
        // Set last: once the routine sees it, the result or the error is complete and no longer
        // written.
        reading->stopped = true;
    });
    while (!reading->stopped)
        co_await EndOfFrame();
    worker.join();
    if (!reading->error.empty())
        LogReadFailure(data, std::runtime_error(reading->error));
    callback(reading->error.empty() ? reading->result : std::nullopt);
}

} // namespace JsonUtil
