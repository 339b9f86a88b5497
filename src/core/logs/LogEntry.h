#pragma once

#include "platform/base/NamedEnum.h"

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Severities, ordered: an entry passes a minimum level when its level is at least that level.
NAMED_ENUM(LogLevel, Trace, Info, Warn, Error, Fatal);

// One argument of a log message, kept as its text; an empty one stands for a missing object.
class LogArg {
public:
    LogArg() = default;
    LogArg(std::nullptr_t);
    LogArg(std::string text);
    LogArg(std::string_view text);
    LogArg(const char* text);
    template <class Number>
        requires std::is_arithmetic_v<Number>
    LogArg(Number number) : text(NumberText(number)) {}

    const std::optional<std::string>& Text() const;

private:
    static std::string NumberText(bool value);
    static std::string NumberText(long long value);
    static std::string NumberText(unsigned long long value);
    static std::string NumberText(double value);
    template <class Number>
    static std::string NumberText(Number number) {
        if constexpr (std::is_same_v<Number, bool>)
            return NumberText(static_cast<bool>(number));
        else if constexpr (std::is_floating_point_v<Number>)
            return NumberText(static_cast<double>(number));
        else if constexpr (std::is_signed_v<Number>)
            return NumberText(static_cast<long long>(number));
        else
            return NumberText(static_cast<unsigned long long>(number));
    }

    std::optional<std::string> text;
};

using LogArgs = std::vector<LogArg>;

// One message on its way from a source to the targets. Copied whole wherever it goes, so it is safe on any thread.
struct LogEntry {
    LogEntry(LogLevel level, std::optional<std::string> tag, std::optional<std::string> messageFormat,
             std::optional<std::string> stackTrace, std::string context, LogArgs args);
    LogEntry(LogLevel level, std::optional<std::string> tag, std::optional<std::string> messageFormat, LogArgs args);
    // A failure, at level Fatal.
    LogEntry(std::exception_ptr ex, std::optional<std::string> stackTrace, std::optional<std::string> tag,
             std::string context);

    static constexpr int64_t ticksPerSecond = 10'000'000;
    // Local time minus universal time in ticks of 100 ns, taken once for the whole process.
    static int64_t TimezoneOffsetTicks();

    LogLevel Level = LogLevel::Trace;
    std::optional<std::string> Tag;
    std::optional<std::string> MessageFormat;
    LogArgs Args;
    // Ticks of 100 ns since 1970, in local time.
    int64_t TimeStamp = 0;
    std::exception_ptr Exception;
    std::optional<std::string> StackTraceString;
    // The name of the scene object that the message concerns, if any.
    std::string Context;
};

// The message of a failure, whatever it is.
std::string FailureMessage(const std::exception_ptr& failure);

// Builds an entry's texts on first use, once for all the targets of one write.
class IFormatter {
public:
    virtual ~IFormatter() = default;
    virtual const std::string& Message() = 0;
    virtual const std::string& StackTrace() = 0;
    virtual LogLevel Level() const = 0;
    virtual LogEntry Entry() const = 0;
};

class DefaultFormatter : public IFormatter {
public:
    explicit DefaultFormatter(LogEntry entry);

    const std::string& Message() override;
    const std::string& StackTrace() override;
    LogLevel Level() const override;
    LogEntry Entry() const override;

    // The building blocks, each with its success.
    struct Text {
        std::string text;
        bool succeeded;
    };
    static Text ToFormat(const std::optional<std::string>& message, const LogArgs& args);
    static Text TryObjectToString(const LogArg& arg);
    static Text TryToConcat(const LogArgs& args);
    static Text TryStringFormat(const std::string& format, const LogArgs& args);

private:
    std::string BuildMessage() const;

    std::optional<std::string> _message;
    std::optional<std::string> _stackTrace;
    LogEntry _entry;
};

// Where sources write their entries.
class ILogChannel {
public:
    virtual ~ILogChannel() = default;
    virtual void Write(LogEntry entry) = 0;
};

// Makes entries; each setter returns the source, so that calls chain.
class ILogSource {
public:
    virtual ~ILogSource() = default;
    virtual ILogSource& SetChannel(std::shared_ptr<ILogChannel> channel) = 0;
    virtual ILogSource& SetEnabled(bool enabled) = 0;
    virtual ILogSource& SetMinLogLevel(LogLevel logLevel) = 0;
    virtual ILogSource& SetAsDefault() = 0;
};

// Shows or reports entries. A target without the threaded interface is called on the main thread only.
class ILogTarget {
public:
    virtual ~ILogTarget() = default;
    virtual void Log(IFormatter& formatter) = 0;
    virtual LogLevel MinLogLevel() const = 0;
    virtual std::shared_ptr<ILogTarget> Clone(LogLevel minLogLevel) = 0;
};

class ILogTargetThreaded {
public:
    virtual ~ILogTargetThreaded() = default;
    virtual void LogThreaded(IFormatter& formatter) = 0;
};

class ILogger {
public:
    virtual ~ILogger() = default;
    virtual void LogError(const std::string& error) = 0;
    virtual void LogCustomFormat(const std::string& message, LogLevel logLevel, LogArgs args) = 0;
};
