#pragma once

#include <exception>
#include <functional>
#include <source_location>
#include <string>
#include <string_view>

// A place in the code. As a default argument, `CallSite where = {}` names the caller.
class CallSite {
public:
    CallSite(std::source_location location = std::source_location::current()) : location(location) {}

    // The function's bare name.
    std::string Member() const;
    // Relative to the repository.
    std::string File() const;
    int Line() const;

private:
    std::source_location location;
};

// The platform's log: lines go to a replaceable handler, stderr at first. Writing is safe on any thread.
namespace Log {

enum class Severity { Info, Warning, Error, Exception };

struct Entry {
    Severity severity;
    std::string text;
    CallSite where;
};

using Handler = std::function<void(const Entry&)>;

void Info(std::string_view text, CallSite where = {});
void Warning(std::string_view text, CallSite where = {});
void Error(std::string_view text, CallSite where = {});
void Exception(const std::exception& error, CallSite where = {});
void Write(const Entry& entry);

// Returns the handler it replaces, for passing lines on. Handlers and observers last until the services are reset.
Handler SetHandler(Handler handler);

// Sees every entry before the handler does, on the writing thread, until RemoveObserver.
int AddObserver(Handler observer);
void RemoveObserver(int id);

// Runs `work`, logging an exception instead of passing it on. False when it threw.
template <class Work>
bool Guard(Work&& work, CallSite where = {}) {
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        Exception(error, where);
        return false;
    }
}

} // namespace Log
