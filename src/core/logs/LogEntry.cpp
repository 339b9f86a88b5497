/*
 * Turns log arguments, messages and failures into the text that targets show. A LogArg converts
 * its value to text at once, while an entry's message is put together only when a formatter is
 * first asked for it, and is then kept. BuildMessage takes the failure's text if there is one and
 * otherwise goes through ToFormat, which falls back to simpler text when formatting fails. The
 * entry constructors stamp the time, so it tells when the entry was made, not when it was shown.
 */
#include "core/logs/LogEntry.h"

#include "platform/base/Time.h"
#include "platform/base/TypeName.h"

#include "platform/base/TextFormat.h"

#include <fmt/format.h>

std::string LogArg::NumberText(bool value) {
    return value ? "True" : "False";
}

std::string LogArg::NumberText(long long value) {
    return fmt::format("{}", value);
}

std::string LogArg::NumberText(unsigned long long value) {
    return fmt::format("{}", value);
}

// A float is widened to double before it gets here, so 0.1f reads 0.10000000149011612 while the
// double 0.1 reads 0.1.
std::string LogArg::NumberText(double value) {
    return fmt::format("{}", value);
}

namespace {

int64_t StampNow() {
    return Time::UtcMilliseconds() * (LogEntry::ticksPerSecond / 1000) + LogEntry::TimezoneOffsetTicks();
}

} // namespace

int64_t LogEntry::TimezoneOffsetTicks() {
    // The static keeps the first result, so a change of zone or daylight saving during the run
    // does not shift later stamps against earlier ones.
    static const int64_t offset = int64_t{Time::ZoneOffset()} * ticksPerSecond;
    return offset;
}

LogEntry::LogEntry(LogLevel level, std::optional<std::string> tag, std::optional<std::string> messageFormat,
                   std::optional<std::string> stackTrace, std::string context, LogArgs args)
    : Level(level),
      Tag(std::move(tag)),
      MessageFormat(std::move(messageFormat)),
      Args(std::move(args)),
      TimeStamp(StampNow()),
      StackTraceString(std::move(stackTrace)),
      Context(std::move(context)) {}

LogEntry::LogEntry(LogLevel level, std::optional<std::string> tag, std::optional<std::string> messageFormat,
                   LogArgs args)
    : Level(level),
      Tag(std::move(tag)),
      MessageFormat(std::move(messageFormat)),
      Args(std::move(args)),
      TimeStamp(StampNow()),
      StackTraceString(std::string()) {}

LogEntry::LogEntry(std::exception_ptr ex, std::optional<std::string> stackTrace, std::optional<std::string> tag,
                   std::string context)
    : Level(LogLevel::Fatal),
      Tag(std::move(tag)),
      TimeStamp(StampNow()),
      Exception(std::move(ex)),
      StackTraceString(std::move(stackTrace)),
      Context(std::move(context)) {}

std::string FailureMessage(const std::exception_ptr& failure) {
    // rethrow_exception must not be given a null pointer, so no failure yields an empty message.
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown failure";
    }
}

DefaultFormatter::DefaultFormatter(LogEntry entry) : _entry(std::move(entry)) {}

const std::string& DefaultFormatter::Message() {
    if (!_message)
        _message = BuildMessage();
    return *_message;
}

const std::string& DefaultFormatter::StackTrace() {
    // Failures carry no trace of their own in this program; only a trace given by the writer is shown.
    if (!_stackTrace)
        _stackTrace = _entry.StackTraceString.value_or(std::string());
    return *_stackTrace;
}

LogLevel DefaultFormatter::Level() const {
    return _entry.Level;
}

LogEntry DefaultFormatter::Entry() const {
    return _entry;
}

// A failure takes precedence over MessageFormat and Args. With the tag "net" and the text "lost"
// the result is "[net] lost".
std::string DefaultFormatter::BuildMessage() const {
    const std::string text =
        _entry.Exception ? FailureMessage(_entry.Exception) : ToFormat(_entry.MessageFormat, _entry.Args).text;
    if (_entry.Tag)
        return "[" + *_entry.Tag + "] " + text;
    return text;
}

DefaultFormatter::Text DefaultFormatter::ToFormat(const std::optional<std::string>& message, const LogArgs& args) {
    if (!message) {
        // Without a message the arguments alone make the text; with neither, the steps below end
        // in "[-]".
        if (Text joined = TryToConcat(args); joined.succeeded)
            return joined;
    }
    const Text text = TryObjectToString(message ? LogArg(*message) : LogArg());
    if (!text.succeeded)
        return text;
    // Text without arguments is returned as it stands, so braces in it are not read as
    // placeholders.
    if (args.empty())
        return text;
    if (Text formatted = TryStringFormat(text.text, args); formatted.succeeded)
        return formatted;
    // If formatting "hp {" with 1 and 2 throws, the result is "hp {, 1, 2", so the arguments still
    // reach the log.
    return {text.text + ", " + TryToConcat(args).text, false};
}

DefaultFormatter::Text DefaultFormatter::TryObjectToString(const LogArg& arg) {
    if (!arg.Text() || arg.Text()->empty())
        return {"[-]", false};
    return {*arg.Text(), true};
}

DefaultFormatter::Text DefaultFormatter::TryToConcat(const LogArgs& args) {
    if (args.empty())
        return {std::string(), false};
    // The check above guarantees a first element. Missing or empty arguments keep their place:
    // "a", null, "b" gives "a, [-], b".
    std::string joined = TryObjectToString(args.front()).text;
    for (size_t index = 1; index < args.size(); ++index)
        joined += ", " + TryObjectToString(args[index]).text;
    return {joined, true};
}

DefaultFormatter::Text DefaultFormatter::TryStringFormat(const std::string& format, const LogArgs& args) {
    std::vector<FormatValue> values;
    // Here a missing argument becomes empty text, not the "[-]" used when arguments are joined.
    for (const LogArg& arg : args)
        values.emplace_back(arg.Text().value_or(std::string()));
    try {
        return {FormatComposite(Culture::Invariant(), format, values), true};
    } catch (const std::exception&) {
        return {"[FAIL TO FORMAT]", false};
    }
}

LogArg::LogArg(std::nullptr_t) {}

LogArg::LogArg(std::string text) : text(std::move(text)) {}

LogArg::LogArg(std::string_view text) : text(std::string(text)) {}

// A std::string must not be built from a null pointer, so null becomes a missing object instead.
LogArg::LogArg(const char* text) : text(text ? std::optional<std::string>(text) : std::nullopt) {}

auto LogArg::Text() const -> const std::optional<std::string>& {
    return text;
}
