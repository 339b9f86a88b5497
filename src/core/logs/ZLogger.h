#pragma once

#include "core/logs/LogEntry.h"
#include "platform/base/Log.h"

#include <memory>
#include <optional>
#include <string>

// The game's log source. Every static call names its caller, and the message goes out as
// "[file][member][line]: message", its own placeholders filled from `args` by the formatter. Until the channel is set
// up (ZLogManager::Init) the default source is disabled and every call is dropped.
class ZLogger : public ILogSource, public std::enable_shared_from_this<ZLogger> {
public:
    ZLogger(std::optional<std::string> tag, std::shared_ptr<ILogChannel> channel, bool enabled, LogLevel minLogLevel);

    static void CustomFormat(const std::string& message, LogLevel logLevel, LogArgs args = {}, CallSite where = {});
    static void Info(const std::string& message, LogArgs args = {}, CallSite where = {});
    static void Warn(const std::string& message, LogArgs args = {}, CallSite where = {});
    static void Error(const std::string& message, LogArgs args = {}, CallSite where = {});
    // Two entries: the failure itself at Fatal, then its message with the caller's prefix at Error.
    static void Fatal(const std::exception& ex, CallSite where = {});
    static void Fatal(std::exception_ptr ex, CallSite where = {});

    // "[{0}][{1}][{2}]: {3}" with the caller's file, member and line and the message.
    static std::string Prefixed(const std::string& message, const CallSite& where);

    void _CustomFormat(const std::string& message, LogLevel logLevel, LogArgs args);
    void _Warn(const std::string& message, LogArgs args);
    void _Error(const std::string& message, LogArgs args);

    ILogSource& SetChannel(std::shared_ptr<ILogChannel> channel) override;
    ILogSource& SetEnabled(bool enabled) override;
    ILogSource& SetMinLogLevel(LogLevel logLevel) override;
    ILogSource& SetAsDefault() override;

    static std::shared_ptr<ZLogger> DefaultLogger();

private:
    void Send(LogEntry entry);

    std::optional<std::string> _tag;
    std::shared_ptr<ILogChannel> _channel;
    bool _enabled;
    LogLevel _minLogLevel;
};

// The toolkit's log source. Nothing enables it or gives it a channel, so its calls are silent unless a script sets
// one up as the default.
class Logger : public ILogger, public ILogSource, public std::enable_shared_from_this<Logger> {
public:
    Logger(std::optional<std::string> tag, std::shared_ptr<ILogChannel> channel, bool enabled, LogLevel minLogLevel);

    static void CustomFormat(const std::string& message, LogLevel logLevel, LogArgs args = {});
    static void Error(const std::string& error);

    void LogError(const std::string& error) override;
    void LogCustomFormat(const std::string& message, LogLevel logLevel, LogArgs args) override;

    ILogSource& SetChannel(std::shared_ptr<ILogChannel> channel) override;
    ILogSource& SetEnabled(bool enabled) override;
    ILogSource& SetMinLogLevel(LogLevel logLevel) override;
    ILogSource& SetAsDefault() override;

    static std::shared_ptr<Logger> DefaultLogger();

private:
    std::optional<std::string> _tag;
    std::shared_ptr<ILogChannel> _channel;
    bool _enabled;
    LogLevel _minLogLevel;
};
