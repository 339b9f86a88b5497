/*
 * Turns log entries into JSON error reports and posts them to a message queue over HTTP. Log fills
 * one report from the entry, the shared device facts and the target's own settings, then
 * SendMessage combines BuildUrl and Serialize into a form post. The to_json functions fix the JSON
 * keys, and the level functions translate between the game's levels and the remote ones. A target
 * keeps its settings from construction, apart from the public player id, which is read again for
 * each report.
 */
#include "toolkit/infra/InfraLogging.h"

#include "analytics/ZPlatformUtils.h"
#include "app/Version.h"
#include "core/toolkit/PlimsaUniqueIdentifierUtil.h"
#include "platform/base/Service.h"
#include "platform/base/Unicode.h"
#include "platform/net/Http.h"

#include <stdexcept>

namespace PlimsaTools::InfraClient {

namespace {

Json TextOrNull(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

// Counted in characters, so that a cut never splits one: a broken character would make the report unwritable.
std::string Cut(const std::string& text, int32_t maxLength) {
    // With a limit of 4, "abcdef" becomes "abcd", while a text of exactly 4 passes whole. A
    // negative limit means no cut; 0 leaves an empty string.
    if (maxLength >= 0 && Utf16Length(text) > static_cast<size_t>(maxLength))
        return Utf16Prefix(text, static_cast<size_t>(maxLength));
    return text;
}

} // namespace

namespace LoggingLevelTypeEx {

// Not the inverse of ToInfraLogLevel: Trace goes out as Debug and would come back as Info. None
// lands in the default and becomes Trace.
LogLevel ToLogLevel(LoggingLevelType levelType) {
    switch (levelType) {
    case LoggingLevelType::Debug: return LogLevel::Info;
    case LoggingLevelType::Warn: return LogLevel::Warn;
    case LoggingLevelType::Error: return LogLevel::Error;
    case LoggingLevelType::Fatal: return LogLevel::Fatal;
    default: return LogLevel::Trace;
    }
}

// The remote side has nothing below Debug, so each level other than Warn, Error and Fatal is
// folded into it.
LoggingLevelType ToInfraLogLevel(LogLevel levelType) {
    switch (levelType) {
    case LogLevel::Warn: return LoggingLevelType::Warn;
    case LogLevel::Error: return LoggingLevelType::Error;
    case LogLevel::Fatal: return LoggingLevelType::Fatal;
    default: return LoggingLevelType::Debug;
    }
}

std::string ToInfraLogLevelString(LogLevel levelType) {
    switch (ToInfraLogLevel(levelType)) {
    case LoggingLevelType::Warn: return "WARN";
    case LoggingLevelType::Error: return "ERROR";
    case LoggingLevelType::Fatal: return "FATAL";
    default: return "DEBUG";
    }
}

} // namespace LoggingLevelTypeEx

const DefaultExtraClientLogData& DefaultExtraClientLogData::Instance() {
    // The static's initialiser runs on the first call, and the language makes concurrent first
    // callers wait for it. If it throws, nothing is stored and the next call tries again.
    static const DefaultExtraClientLogData instance = [] {
        DefaultExtraClientLogData facts;
        ZPlatformUtils* device = ZPlatformUtils::Instance();
        facts.Platform = device->GetPlatform();
        facts.PlatformVersion = device->GetPlatformVersion();
        facts.AppVersion = GameVersion();
        facts.UDID = PlimsaUniqueIdentifierUtil::GetUniqueIdentifier();
        facts.DeviceModel = device->GetDeviceName();
        return facts;
    }();
    return instance;
}

void to_json(Json& json, const DefaultExtraClientLogData& data) {
    json = Json::object();
    json["Platform"] = TextOrNull(data.Platform);
    json["PlatformVersion"] = TextOrNull(data.PlatformVersion);
    json["AppVersion"] = TextOrNull(data.AppVersion);
    json["UDID"] = TextOrNull(data.UDID);
    json["DeviceModel"] = TextOrNull(data.DeviceModel);
}

// An absent field is written as null rather than left out, so a report has the same keys each
// time. ExtraData is not owned: the object it points to must live until this conversion has run.
void to_json(Json& json, const ClientLogData& data) {
    json = Json::object();
    json["GameId"] = TextOrNull(data.GameId);
    json["AppVersion"] = TextOrNull(data.AppVersion);
    json["ErrorHint"] = TextOrNull(data.ErrorHint);
    json["ErrorName"] = TextOrNull(data.ErrorName);
    json["Platform"] = TextOrNull(data.Platform);
    json["PlatformVersion"] = TextOrNull(data.PlatformVersion);
    json["RawData"] = TextOrNull(data.RawData);
    json["ExtraData"] = data.ExtraData ? Json(*data.ExtraData) : Json(nullptr);
    json["PlayerId"] = TextOrNull(data.PlayerId);
    json["LogLevel"] = TextOrNull(data.LogLevel);
}

const std::string& LoggerConfiguration::InfraLoggingUrl() const {
    return _infraLoggingUrl;
}

void LoggerConfiguration::InfraLoggingUrl(std::string value) {
    _infraLoggingUrl = std::move(value);
}

const std::string& LoggerConfiguration::InfraLoggingGameId() const {
    return _infraLoggingGameId;
}

void LoggerConfiguration::InfraLoggingGameId(std::string value) {
    _infraLoggingGameId = std::move(value);
}

// The range is 0 to 65535, so this setting cannot express the negative length by which
// InfraLogging means "no limit".
uint16_t LoggerConfiguration::InfraLoggingMaxLogMessageLength() const {
    return _infraLoggingMaxLogMessageLength;
}

void LoggerConfiguration::InfraLoggingMaxLogMessageLength(uint16_t value) {
    _infraLoggingMaxLogMessageLength = value;
}

::LogLevel LoggerConfiguration::MinLevelGlobal() const {
    return _minLevelGlobal;
}

::LogLevel LoggerConfiguration::InfraLoggingMinLevel() const {
    return _infraLoggingMinLevel;
}

void LoggerConfiguration::InfraLoggingMinLevel(::LogLevel value) {
    _infraLoggingMinLevel = value;
}

bool LoggerConfiguration::GameDebugConsoleEnabled() const {
    return _gameDebugConsoleEnabled;
}

// Asks for the device facts here, so they are gathered at the latest when the first target is
// made, not when the first error is logged.
InfraLogging::InfraLogging(::LogLevel level, std::string url, std::string gameId, int32_t maxLength)
    : _minLogLevel(level),
      _gameId(std::move(gameId)),
      _appVersion(DefaultExtraClientLogData::Instance().AppVersion.value_or("")),
      _url(std::move(url)),
      _maxLength(maxLength) {}

std::shared_ptr<InfraLogging> InfraLogging::Create(::LogLevel level, std::string url, std::string gameId,
                                                   int32_t maxLength) {
    return std::make_shared<InfraLogging>(level, std::move(url), std::move(gameId), maxLength);
}

::LogLevel InfraLogging::MinLogLevel() const {
    return _minLogLevel;
}

// The constructor takes no player id, so it is copied by hand. Both targets then hold their own
// string: a later change to one does not reach the other.
std::shared_ptr<ILogTarget> InfraLogging::Clone(::LogLevel minLogLevel) {
    auto clone = std::make_shared<InfraLogging>(minLogLevel, _url, _gameId, _maxLength);
    clone->PlayerId = PlayerId;
    return clone;
}

// An exception from any step ends in the catch below, including the one BuildUrl throws for an
// address without a scheme, so logging never throws at its caller.
void InfraLogging::Log(IFormatter& formatter) {
    try {
        const DefaultExtraClientLogData& facts = DefaultExtraClientLogData::Instance();
        ClientLogData report;
        report.GameId = _gameId;
        report.AppVersion = _appVersion;
        report.ErrorHint = "";
        report.ErrorName = Cut(formatter.Message(), _maxLength);
        report.Platform = facts.Platform;
        report.PlatformVersion = facts.PlatformVersion;
        const std::string& stackTrace = formatter.StackTrace();
        report.RawData = stackTrace.empty() ? stackTrace : Cut(stackTrace, _maxLength);
        // Pointing at the facts is enough, because they are a static object that outlives this
        // local report.
        report.ExtraData = &facts;
        report.PlayerId = PlayerId;
        report.LogLevel = LoggingLevelTypeEx::ToInfraLogLevelString(formatter.Level());
        SendMessage(report, ERROR_REPORT_MESSAGE_TYPE);
    } catch (...) { // NOLINT(bugprone-empty-catch)
        // A report that cannot be made is dropped without a word: logging it would come back here.
    }
}

std::string InfraLogging::BuildUrl(const std::string& address, const std::vector<std::string>& parameters) {
    std::string url = address + "/";
    if (parameters.empty())
        url += "/";
    for (const std::string& parameter : parameters)
        url += "/" + parameter;
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
        throw std::invalid_argument("not an absolute address");
    return url;
}

// The body is escaped because JSON can hold "&", "=" and quotes, which would break the form apart.
// The message type goes in as it stands, so it must be plain text such as "ErrorReport".
std::string InfraLogging::Serialize(const ClientLogData& messageBody, const std::string& messageType) {
    return "Action=SendMessage&Version=2012-11-05&MessageBody=" + Http::EscapeForm(Json(messageBody).dump()) +
           "&MessageAttribute.1.Value.StringValue=" + messageType +
           "&MessageAttribute.1.Value.DataType=String&MessageAttribute.1.Name=MessageType";
}

// The empty check has to come before BuildUrl, which would throw on the bare slashes an empty
// address produces.
void InfraLogging::SendMessage(const ClientLogData& messageBody, const std::string& messageType) {
    // Without a queue address the target is switched off.
    if (_url.empty())
        return;
    Service<Http>().Post(BuildUrl(_url, {}), Serialize(messageBody, messageType), "application/x-www-form-urlencoded");
}

} // namespace PlimsaTools::InfraClient
