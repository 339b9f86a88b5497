#include "platform/base/Log.h"

#include "platform/base/LogLine.h"
#include "platform/base/Service.h"
#include "platform/base/TypeName.h"

#include <array>
#include <fmt/format.h>
#include <map>
#include <mutex>

std::string CallSite::Member() const {
    std::string_view name = location.function_name();
    constexpr std::string_view anonymous = "(anonymous namespace)::";
    const size_t hidden = name.find(anonymous);
    if (hidden != std::string_view::npos && hidden <= name.find('('))
        name.remove_prefix(hidden + anonymous.size());
    name = name.substr(0, name.find('('));
    return std::string(name.substr(name.find_last_of(": *&") + 1));
}

std::string CallSite::File() const {
    const std::string_view path = location.file_name();
    for (const std::string_view root : {"/src/", "/tests/", "/bench/", "/generated/"})
        if (const size_t at = path.rfind(root); at != std::string_view::npos)
            return std::string(path.substr(at + 1));
    return std::string(path);
}

int CallSite::Line() const {
    return static_cast<int>(location.line());
}

namespace Log {
namespace {

void WriteToStandardError(const Entry& entry) {
    WriteLine(stderr, entry);
}

// Not a service: worker threads write while the main thread makes and resets those.
struct Outlets {
    std::recursive_mutex mutex;
    Handler handler = WriteToStandardError;
    std::map<int, Handler> observers;
    int lastObserverId = 0;
} outlets;

} // namespace

void Info(std::string_view text, CallSite where) {
    Write({Severity::Info, std::string(text), where});
}

void Warning(std::string_view text, CallSite where) {
    Write({Severity::Warning, std::string(text), where});
}

void Error(std::string_view text, CallSite where) {
    Write({Severity::Error, std::string(text), where});
}

void Exception(const std::exception& error, CallSite where) {
    Write({Severity::Exception, fmt::format("{}: {}", ShortTypeName(typeid(error)), error.what()), where});
}

void WriteLine(std::FILE* out, const Entry& entry) {
    constexpr std::array labels = {"info", "warning", "error", "exception"};
    try {
        fmt::print(out, "{}: {}\n", labels.at(static_cast<size_t>(entry.severity)), entry.text);
    } catch (...) { // NOLINT(bugprone-empty-catch)
        // A closed or full stream loses the line; the one who wrote it goes on.
    }
}

void Write(const Entry& entry) {
    const std::scoped_lock lock(outlets.mutex);
    // Each outlet keeps its own failures: a log call never throws into the code that made it, and an outlet that fails
    // does not keep the line from the others.
    const auto deliver = [&entry](const Handler& outlet) {
        try {
            outlet(entry);
        } catch (...) { // NOLINT(bugprone-empty-catch)
        }
    };
    const auto observers = outlets.observers;
    for (const auto& [id, observer] : observers)
        deliver(observer);
    const Handler handler = outlets.handler;
    deliver(handler);
}

Handler SetHandler(Handler handler) {
    BeforeServiceReset([] {
        const std::scoped_lock lock(outlets.mutex);
        outlets.handler = WriteToStandardError;
    });
    const std::scoped_lock lock(outlets.mutex);
    return std::exchange(outlets.handler, std::move(handler));
}

int AddObserver(Handler observer) {
    const std::scoped_lock lock(outlets.mutex);
    const int id = ++outlets.lastObserverId;
    outlets.observers.emplace(id, std::move(observer));
    BeforeServiceReset([id] { RemoveObserver(id); });
    return id;
}

void RemoveObserver(int id) {
    const std::scoped_lock lock(outlets.mutex);
    outlets.observers.erase(id);
}

} // namespace Log
