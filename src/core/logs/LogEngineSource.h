#pragma once

#include "core/logs/LogEntry.h"
#include "platform/base/Log.h"

#include <atomic>
#include <memory>

// The bridge to the platform's log, both ways. As a source it replaces the platform's log handler, so that what the
// platform and its callers log becomes entries of the channel; as a target it prints entries through the handler it
// replaced. Two counters keep one failure from going round: a failure it hands to the platform is not taken back in,
// and one that the platform reported itself is not printed again.
class LogEngineSource : public ILogSource,
                        public ILogTargetThreaded,
                        public ILogTarget,
                        public std::enable_shared_from_this<LogEngineSource> {
public:
    // The platform's kinds of message, as codes.
    enum class EngineLogKind { Error = 0, Assert = 1, Warning = 2, Message = 3, Exception = 4 };

    static LogLevel ToLogLevel(int kind);
    static EngineLogKind ToEngineLogKind(LogLevel level);

    // Needs a shared_ptr owner: the platform's handler keeps the source.
    ILogSource& SetChannel(std::shared_ptr<ILogChannel> channel) override;
    ILogSource& SetEnabled(bool enabled) override;
    ILogSource& SetMinLogLevel(LogLevel logLevel) override;
    ILogSource& SetAsDefault() override;

    void Log(IFormatter& formatter) override;
    void LogThreaded(IFormatter& formatter) override;
    LogLevel MinLogLevel() const override;
    std::shared_ptr<ILogTarget> Clone(LogLevel minLogLevel) override;

    // What the platform logs: a message of a kind, or a failure.
    void LogFormat(EngineLogKind kind, const std::string& context, const std::string& format, LogArgs args);
    void LogException(std::exception_ptr exception, const std::string& context);
    // A failure that reached the log by another way than the handler; it has been printed already.
    void LogMessageReceived(const std::string& message, const std::string& stacktrace, EngineLogKind type);
    // A failure that nothing caught.
    void UnhandledException(std::exception_ptr failure);

    int ExceptionLockedCounter() const;
    int ExceptionLockedCounter2() const;

private:
    void OnPlatformEntry(const ::Log::Entry& entry);
    void Write(LogEntry entry);
    void Print(::Log::Entry entry);

    std::shared_ptr<ILogChannel> _channel;
    bool _enabled = false;
    LogLevel _level = LogLevel::Trace;
    ::Log::Handler _engineLogHandler;
    std::atomic<int> _exceptionLockedCounter = 0;
    std::atomic<int> _exceptionLockedCounter2 = 0;
};
