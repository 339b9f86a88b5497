#include "core/logs/LogEngineSource.h"

#include <exception>
#include <stdexcept>

namespace {

// Set while this thread prints through the replaced handler, so that those lines pass straight on.
thread_local int printing = 0;
// Set while this thread hands a line of the platform's log to the channel: its observers have seen that line already.
thread_local int relaying = 0;

LogEngineSource::EngineLogKind KindOf(Log::Severity severity) {
    switch (severity) {
    case Log::Severity::Info: return LogEngineSource::EngineLogKind::Message;
    case Log::Severity::Warning: return LogEngineSource::EngineLogKind::Warning;
    case Log::Severity::Error: return LogEngineSource::EngineLogKind::Error;
    case Log::Severity::Exception: return LogEngineSource::EngineLogKind::Exception;
    }
    return LogEngineSource::EngineLogKind::Message;
}

Log::Severity SeverityOf(LogEngineSource::EngineLogKind kind) {
    switch (kind) {
    case LogEngineSource::EngineLogKind::Message: return Log::Severity::Info;
    case LogEngineSource::EngineLogKind::Warning: return Log::Severity::Warning;
    case LogEngineSource::EngineLogKind::Exception: return Log::Severity::Exception;
    default: return Log::Severity::Error;
    }
}

} // namespace

LogLevel LogEngineSource::ToLogLevel(int kind) {
    switch (kind) {
    case 0:
    case 1:
    case 4: return LogLevel::Error;
    case 2: return LogLevel::Warn;
    case 3: return LogLevel::Info;
    default: return LogLevel::Trace;
    }
}

LogEngineSource::EngineLogKind LogEngineSource::ToEngineLogKind(LogLevel level) {
    switch (level) {
    case LogLevel::Warn: return EngineLogKind::Warning;
    case LogLevel::Error:
    case LogLevel::Fatal: return EngineLogKind::Error;
    default: return EngineLogKind::Message;
    }
}

ILogSource& LogEngineSource::SetChannel(std::shared_ptr<ILogChannel> channel) {
    _channel = std::move(channel);
    const std::weak_ptr<LogEngineSource> self = weak_from_this();
    _engineLogHandler =
        ::Log::SetHandler([kept = shared_from_this()](const ::Log::Entry& entry) { kept->OnPlatformEntry(entry); });
    // A failure that nothing catches ends the process; it is written to the channel on the way out.
    static std::weak_ptr<LogEngineSource> terminating;
    static const std::terminate_handler previousTerminate = std::set_terminate([] {
        if (const auto source = terminating.lock(); source && std::current_exception())
            source->UnhandledException(std::current_exception());
        if (previousTerminate)
            previousTerminate();
        std::abort();
    });
    terminating = self;
    return *this;
}

ILogSource& LogEngineSource::SetEnabled(bool enabled) {
    _enabled = enabled;
    return *this;
}

ILogSource& LogEngineSource::SetMinLogLevel(LogLevel logLevel) {
    _level = logLevel;
    return *this;
}

ILogSource& LogEngineSource::SetAsDefault() {
    return *this;
}

void LogEngineSource::OnPlatformEntry(const ::Log::Entry& entry) {
    if (printing > 0) {
        if (_engineLogHandler)
            _engineLogHandler(entry);
        return;
    }
    // What the platform logs below the source's level reaches no console, as the game's own calls below it do not; the
    // platform's observers have seen the line already.
    if (entry.severity != ::Log::Severity::Exception && ToLogLevel(static_cast<int>(KindOf(entry.severity))) < _level)
        return;
    const std::string context;
    ++relaying;
    try {
        if (entry.severity == ::Log::Severity::Exception)
            LogException(std::make_exception_ptr(std::runtime_error(entry.text)), context);
        else
            LogFormat(KindOf(entry.severity), context, "{0}", {entry.text});
    } catch (...) {
        --relaying;
        throw;
    }
    --relaying;
}

void LogEngineSource::LogFormat(EngineLogKind kind, const std::string& context, const std::string& format,
                                LogArgs args) {
    if (!_enabled)
        return;
    const LogLevel level = ToLogLevel(static_cast<int>(kind));
    if (level < _level)
        return;
    Write(LogEntry(level, std::nullopt, format, std::string(), context, std::move(args)));
}

void LogEngineSource::LogException(std::exception_ptr exception, const std::string& context) {
    if (!_enabled)
        return;
    Write(LogEntry(std::move(exception), std::nullopt, std::nullopt, context));
}

void LogEngineSource::LogMessageReceived(const std::string& message, const std::string& stacktrace,
                                         EngineLogKind type) {
    if (type != EngineLogKind::Exception || !_enabled || _exceptionLockedCounter >= 1)
        return;
    LogEntry entry(std::make_exception_ptr(std::runtime_error(message)), stacktrace, std::nullopt, std::string());
    ++_exceptionLockedCounter2;
    Write(std::move(entry));
    --_exceptionLockedCounter2;
}

void LogEngineSource::UnhandledException(std::exception_ptr failure) {
    if (_enabled)
        Write(LogEntry(std::move(failure), std::nullopt, std::nullopt, std::string()));
}

void LogEngineSource::Write(LogEntry entry) {
    if (_channel)
        _channel->Write(std::move(entry));
}

void LogEngineSource::Log(IFormatter& formatter) {
    LogThreaded(formatter);
}

void LogEngineSource::LogThreaded(IFormatter& formatter) {
    const LogEntry entry = formatter.Entry();
    if (entry.Exception) {
        if (_exceptionLockedCounter2 > 0)
            return;
        ++_exceptionLockedCounter;
        Print({::Log::Severity::Exception, FailureMessage(entry.Exception), CallSite()});
        --_exceptionLockedCounter;
        return;
    }
    Print({SeverityOf(ToEngineLogKind(formatter.Level())), formatter.Message(), CallSite()});
}

void LogEngineSource::Print(::Log::Entry entry) {
    // A line that came from the platform's log goes straight to the handler this one replaced; any other goes through
    // the platform's log, so that its observers see it once, and then on to that handler.
    if (relaying > 0) {
        if (_engineLogHandler)
            _engineLogHandler(entry);
        return;
    }
    ++printing;
    try {
        ::Log::Write(entry);
    } catch (...) {
        --printing;
        throw;
    }
    --printing;
}

LogLevel LogEngineSource::MinLogLevel() const {
    return LogLevel::Trace;
}

std::shared_ptr<ILogTarget> LogEngineSource::Clone(LogLevel) {
    return shared_from_this();
}

int LogEngineSource::ExceptionLockedCounter() const {
    return _exceptionLockedCounter;
}

int LogEngineSource::ExceptionLockedCounter2() const {
    return _exceptionLockedCounter2;
}
