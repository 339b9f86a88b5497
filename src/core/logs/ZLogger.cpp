/*
 * Implements two log sources that filter by an enabled flag and a minimum level, then write
 * entries to their channel. Static calls go to a default instance kept in a service slot, which
 * SetAsDefault replaces. ZLogger puts the call site in front of the message before its instance
 * methods check the level, while Logger sends the message as given. Neither source does any
 * formatting of arguments; they travel in the entry until a formatter needs them.
 */
#include "core/logs/ZLogger.h"

#include "platform/base/Service.h"

#include <fmt/format.h>

namespace {

template <class Source>
struct DefaultSlot {
    // The first default is disabled and has no channel, so static calls made before a source is
    // installed have somewhere to go and are dropped.
    std::shared_ptr<Source> source = std::make_shared<Source>(std::nullopt, nullptr, false, LogLevel::Trace);
};

} // namespace

ZLogger::ZLogger(std::optional<std::string> tag, std::shared_ptr<ILogChannel> channel, bool enabled,
                 LogLevel minLogLevel)
    : _tag(std::move(tag)), _channel(std::move(channel)), _enabled(enabled), _minLogLevel(minLogLevel) {}

std::shared_ptr<ZLogger> ZLogger::DefaultLogger() {
    // Returns a shared pointer by value, so a call in progress keeps its logger alive even if
    // SetAsDefault replaces it meanwhile.
    return Service<DefaultSlot<ZLogger>>().source;
}

std::string ZLogger::Prefixed(const std::string& message, const CallSite& where) {
    return fmt::format("[{}][{}][{}]: {}", where.File(), where.Member(), where.Line(), message);
}

void ZLogger::CustomFormat(const std::string& message, LogLevel logLevel, LogArgs args, CallSite where) {
    DefaultLogger()->_CustomFormat(Prefixed(message, where), logLevel, std::move(args));
}

void ZLogger::Info(const std::string& message, LogArgs args, CallSite where) {
    DefaultLogger()->_CustomFormat(Prefixed(message, where), LogLevel::Info, std::move(args));
}

void ZLogger::Warn(const std::string& message, LogArgs args, CallSite where) {
    DefaultLogger()->_Warn(Prefixed(message, where), std::move(args));
}

void ZLogger::Error(const std::string& message, LogArgs args, CallSite where) {
    DefaultLogger()->_Error(Prefixed(message, where), std::move(args));
}

void ZLogger::Fatal(const std::exception& ex, CallSite where) {
    // Copying through the base reference would slice off the derived part, so the message is
    // carried over in a runtime_error. The original type is lost; the exception_ptr overload keeps
    // it.
    Fatal(std::make_exception_ptr(std::runtime_error(ex.what())), where);
}

void ZLogger::Fatal(std::exception_ptr ex, CallSite where) {
    const std::shared_ptr<ZLogger> logger = DefaultLogger();
    if (!logger->_enabled || logger->_minLogLevel > LogLevel::Fatal)
        return;
    // The text must be read before the next line moves the pointer away.
    const std::string message = FailureMessage(ex);
    logger->Send(LogEntry(std::move(ex), std::nullopt, std::nullopt, std::string()));
    // Only this second entry carries the logger's tag. It has no arguments, so braces in the
    // failure's message are shown unchanged.
    logger->Send(LogEntry(LogLevel::Error, logger->_tag, Prefixed(message, where), {}));
}

void ZLogger::_CustomFormat(const std::string& message, LogLevel logLevel, LogArgs args) {
    // With a minimum of Warn, Info is dropped and Warn itself passes.
    if (!_enabled || logLevel < _minLogLevel)
        return;
    Send(LogEntry(logLevel, _tag, message, std::move(args)));
}

void ZLogger::_Warn(const std::string& message, LogArgs args) {
    if (!_enabled || _minLogLevel > LogLevel::Warn)
        return;
    Send(LogEntry(LogLevel::Warn, _tag, message, std::move(args)));
}

void ZLogger::_Error(const std::string& message, LogArgs args) {
    if (!_enabled || _minLogLevel > LogLevel::Error)
        return;
    Send(LogEntry(LogLevel::Error, _tag, message, std::move(args)));
}

void ZLogger::Send(LogEntry entry) {
    if (_channel)
        _channel->Write(std::move(entry));
}

ILogSource& ZLogger::SetChannel(std::shared_ptr<ILogChannel> channel) {
    _channel = std::move(channel);
    return *this;
}

ILogSource& ZLogger::SetEnabled(bool enabled) {
    _enabled = enabled;
    return *this;
}

ILogSource& ZLogger::SetMinLogLevel(LogLevel logLevel) {
    _minLogLevel = logLevel;
    return *this;
}

ILogSource& ZLogger::SetAsDefault() {
    // Must stay a reference, so that the assignment below changes the shared slot and not a local
    // copy.
    DefaultSlot<ZLogger>& slot = Service<DefaultSlot<ZLogger>>();
    // A source that no shared_ptr owns becomes the default as a copy.
    const std::shared_ptr<ZLogger> self = weak_from_this().lock();
    // After a copy the two are separate: later setter calls on the original do not affect the
    // default.
    slot.source = self ? self : std::make_shared<ZLogger>(*this);
    return *this;
}

Logger::Logger(std::optional<std::string> tag, std::shared_ptr<ILogChannel> channel, bool enabled, LogLevel minLogLevel)
    : _tag(std::move(tag)), _channel(std::move(channel)), _enabled(enabled), _minLogLevel(minLogLevel) {}

std::shared_ptr<Logger> Logger::DefaultLogger() {
    // The slot type differs from ZLogger's, so installing a default for one class leaves the
    // other's alone.
    return Service<DefaultSlot<Logger>>().source;
}

void Logger::CustomFormat(const std::string& message, LogLevel logLevel, LogArgs args) {
    DefaultLogger()->LogCustomFormat(message, logLevel, std::move(args));
}

void Logger::Error(const std::string& error) {
    DefaultLogger()->LogError(error);
}

void Logger::LogError(const std::string& error) {
    if (!_enabled || _minLogLevel > LogLevel::Error || !_channel)
        return;
    // The empty argument list means that the error text is logged literally, braces included.
    _channel->Write(LogEntry(LogLevel::Error, _tag, error, {}));
}

void Logger::LogCustomFormat(const std::string& message, LogLevel logLevel, LogArgs args) {
    // The missing channel is checked along with the level, so no entry is built or stamped when
    // there is nowhere to write it.
    if (!_enabled || logLevel < _minLogLevel || !_channel)
        return;
    _channel->Write(LogEntry(logLevel, _tag, message, std::move(args)));
}

ILogSource& Logger::SetChannel(std::shared_ptr<ILogChannel> channel) {
    _channel = std::move(channel);
    return *this;
}

ILogSource& Logger::SetEnabled(bool enabled) {
    _enabled = enabled;
    return *this;
}

ILogSource& Logger::SetMinLogLevel(LogLevel logLevel) {
    _minLogLevel = logLevel;
    return *this;
}

ILogSource& Logger::SetAsDefault() {
    DefaultSlot<Logger>& slot = Service<DefaultSlot<Logger>>();
    const std::shared_ptr<Logger> self = weak_from_this().lock();
    slot.source = self ? self : std::make_shared<Logger>(*this);
    return *this;
}
