#pragma once

#include "core/toolkit/PDYieldInstruction.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

// JSON conversion that logs instead of throwing. A type converts when nlohmann's to_json and from_json reach it.
namespace JsonUtil {

// Only the input's length is logged: the text may hold a player's data, and errors travel on to analytics.
void LogReadFailure(const std::string& data, const std::exception& error);
void LogWriteFailure(const std::string& what, const std::exception& error);

// Nothing after an error.
template <class T>
std::optional<std::string> Serialize(const T& toSerialize) {
    try {
        return Json(toSerialize).dump();
    } catch (const std::exception& error) {
        LogWriteFailure(TypeName(typeid(T)), error);
        return std::nullopt;
    }
}

// The default of T after an error.
template <class T>
T Deserialize(const std::string& data) {
    try {
        return Json::parse(data).get<T>();
    } catch (const std::exception& error) {
        LogReadFailure(data, error);
        return T{};
    }
}

// The untyped form; nothing after an error.
std::optional<Json> Deserialize(const std::string& data, std::nullptr_t);

namespace detail {

template <class Result>
struct Conversion {
    std::optional<Result> result;
    std::string error;
    std::atomic<bool> stopped = false;
};

} // namespace detail

// Routines that convert on a thread of their own and look for its result once a step. Their last item is the result
// (nothing after an error), so a valued instruction of the result's type hands it on.
template <class T>
Routine SerializeAsync(T toSerialize) {
    auto conversion = std::make_shared<detail::Conversion<std::string>>();
    std::jthread worker([conversion, toSerialize] {
        try {
            conversion->result = Json(toSerialize).dump();
        } catch (const std::exception& error) {
            conversion->error = error.what();
        }
        conversion->stopped = true;
    });
    while (!conversion->stopped)
        co_yield PDYield(std::make_shared<WaitForFrame>());
    worker.join();
    if (!conversion->error.empty()) {
        LogWriteFailure(TypeName(typeid(T)), std::runtime_error(conversion->error));
        co_yield std::any();
    } else {
        co_yield *conversion->result;
    }
}

template <class T>
Routine DeserializeAsync(std::string data) {
    auto conversion = std::make_shared<detail::Conversion<T>>();
    std::jthread worker([conversion, data] {
        try {
            conversion->result = Json::parse(data).get<T>();
        } catch (const std::exception& error) {
            conversion->error = error.what();
        }
        conversion->stopped = true;
    });
    while (!conversion->stopped)
        co_yield PDYield(std::make_shared<WaitForFrame>());
    worker.join();
    if (!conversion->error.empty()) {
        LogReadFailure(data, std::runtime_error(conversion->error));
        co_yield std::any();
    } else {
        co_yield *conversion->result;
    }
}

// Reads untyped JSON and calls back with it (nothing after an error). Without a callback nothing is converted.
Routine DeserializeAsync(std::string data, Callback<void(std::optional<Json>)> callback);

} // namespace JsonUtil
