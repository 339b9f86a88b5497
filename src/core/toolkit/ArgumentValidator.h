#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

// A required argument was missing; `ParamName` says which.
class ArgumentNullError : public std::invalid_argument {
public:
    explicit ArgumentNullError(std::string paramName, const std::string& message = "Value cannot be null.");

    std::string ParamName;
};

namespace ArgumentValidator {

// Throws ArgumentNullError naming the parameter when the value is null.
template <class T>
void AssertNotNull(const T& value, const std::string& parameterName) {
    if (!value)
        throw ArgumentNullError(parameterName);
}

} // namespace ArgumentValidator

// Calls a callback when there is one; what it throws reaches the caller.
namespace ActionExtentions {

template <class Function, class... Args>
void SafeInvoke(const Function& action, Args&&... args) {
    if (action)
        action(std::forward<Args>(args)...);
}

} // namespace ActionExtentions

namespace EventHandlerExtensions {

// The empty event arguments of a plain handler.
struct EventArgs {};

template <class Sender>
void SafeInvoke(const std::function<void(Sender&, const EventArgs&)>& eventHandler, Sender& sender) {
    if (eventHandler)
        eventHandler(sender, EventArgs{});
}

template <class Sender, class Arguments>
void SafeInvoke(const std::function<void(Sender&, const Arguments&)>& eventHandler, Sender& sender,
                const Arguments& eventArgs) {
    if (eventHandler)
        eventHandler(sender, eventArgs);
}

} // namespace EventHandlerExtensions
