#pragma once

#include "core/configuration/Configurable.h"
#include "core/logs/LogEntry.h"
#include "platform/base/Callback.h"
#include "platform/base/Json.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Signal.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace PlimsaTools::InfraClient {

// The remote service's levels.
NAMED_ENUM(LoggingLevelType, Debug, Warn, Error, Fatal, None);

namespace LoggingLevelTypeEx {
LogLevel ToLogLevel(LoggingLevelType levelType);
LoggingLevelType ToInfraLogLevel(LogLevel levelType);
std::string ToInfraLogLevelString(LogLevel levelType);
} // namespace LoggingLevelTypeEx

// The device facts sent with every report, read once per process.
class DefaultExtraClientLogData {
public:
    static const DefaultExtraClientLogData& Instance();

    std::optional<std::string> Platform;
    std::optional<std::string> PlatformVersion;
    std::optional<std::string> AppVersion;
    std::optional<std::string> UDID;
    std::optional<std::string> DeviceModel;
};

void to_json(Json& json, const DefaultExtraClientLogData& data);

// The body of one report.
struct ClientLogData {
    std::optional<std::string> GameId;
    std::optional<std::string> AppVersion;
    std::optional<std::string> ErrorHint;
    std::optional<std::string> ErrorName;
    std::optional<std::string> Platform;
    std::optional<std::string> PlatformVersion;
    std::optional<std::string> RawData;
    const DefaultExtraClientLogData* ExtraData = nullptr;
    std::optional<std::string> PlayerId;
    std::optional<std::string> LogLevel;
};

void to_json(Json& json, const ClientLogData& data);

// The remote logging settings of a deployment. The queue address has no default: without one nothing is sent.
class LoggerConfiguration : public IConfigurable {
public:
    const std::string& InfraLoggingUrl() const;
    void InfraLoggingUrl(std::string value);
    const std::string& InfraLoggingGameId() const;
    void InfraLoggingGameId(std::string value);
    uint16_t InfraLoggingMaxLogMessageLength() const;
    void InfraLoggingMaxLogMessageLength(uint16_t value);
    ::LogLevel MinLevelGlobal() const;
    ::LogLevel InfraLoggingMinLevel() const;
    void InfraLoggingMinLevel(::LogLevel value);
    bool GameDebugConsoleEnabled() const;

private:
    std::string _infraLoggingUrl;
    std::string _infraLoggingGameId = "kt";
    uint16_t _infraLoggingMaxLogMessageLength = 10000;
    ::LogLevel _minLevelGlobal = ::LogLevel::Warn;
    ::LogLevel _infraLoggingMinLevel = ::LogLevel::Error;
    bool _gameDebugConsoleEnabled = false;
};

// Posts every entry it receives as an error report to a message queue, in the queue service's query form. Nothing
// waits for or reads the answer; a report that cannot be built or started is dropped.
class InfraLogging : public ILogTarget {
public:
    static constexpr const char* ERROR_REPORT_MESSAGE_TYPE = "ErrorReport";
    static constexpr const char* SQS_DATA_FORMAT =
        "Action=SendMessage&Version=2012-11-05&MessageBody={0}&MessageAttribute.1.Value.StringValue={1}"
        "&MessageAttribute.1.Value.DataType=String&MessageAttribute.1.Name=MessageType";

    InfraLogging(::LogLevel level, std::string url, std::string gameId, int32_t maxLength);
    static std::shared_ptr<InfraLogging> Create(::LogLevel level, std::string url, std::string gameId,
                                                int32_t maxLength);

    void Log(IFormatter& formatter) override;
    ::LogLevel MinLogLevel() const override;
    std::shared_ptr<ILogTarget> Clone(::LogLevel minLogLevel) override;

    static std::string BuildUrl(const std::string& address, const std::vector<std::string>& parameters);
    static std::string Serialize(const ClientLogData& messageBody, const std::string& messageType);

    // The player id put into every report.
    std::string PlayerId;

private:
    void SendMessage(const ClientLogData& messageBody, const std::string& messageType);

    ::LogLevel _minLogLevel;
    std::string _gameId;
    std::string _appVersion;
    std::string _url;
    int32_t _maxLength;
};

// A fuller queue client that nothing implements.
struct SendMessageRequest {
    std::string MessageType;
    std::string MessageBody;
};

struct SendMessageResponse {};

class ISqsCommunicator {
public:
    virtual ~ISqsCommunicator() = default;
    Signal<std::string> HandlingReceivedMessage;
    Signal<std::string> HandledReceivedMessage;
    virtual void SendMessage(std::string endPoint, std::string messageContent, std::string messageType,
                             std::optional<std::vector<std::string>> requestParameters = std::nullopt) = 0;
};

class IClientLogDataCreator {
public:
    virtual ~IClientLogDataCreator() = default;
    virtual ClientLogData CreateLogData(std::string condition, std::string stackTrace, ::LogLevel logLevel,
                                        std::string playerId) = 0;
};

} // namespace PlimsaTools::InfraClient
