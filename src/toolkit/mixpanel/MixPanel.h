#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Object.h"
#include "platform/base/Routine.h"
#include "toolkit/analytics/AnalyticsManager.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What a profile update does with its members.
enum class PlayerDataActionType : int32_t {
    set = 0,
    set_Once = 1,
    add = 2,
    append = 3,
    union_ = 4,
    unset = 5,
    delete_ = 6
};

// The option's name as the service spells it: "union" and "delete" without the trailing mark.
std::string PlayerDataActionName(PlayerDataActionType type);

// A player-profile update; concrete events add the profile members.
class MixpanelPlayerDataEvent : public PlimsaTools::Analytics::AbstractAnalyticsEvent {
public:
    std::string EventName() const override;
    // The option is written by its name.
    Json Members() const override;
    PlayerDataActionType EngageOption() const;
    void SetEngageOption(PlayerDataActionType option);

private:
    PlayerDataActionType engageOption = PlayerDataActionType::set;
};

// A purchase record for the player's profile.
class MixpanelPlayerTransactionEvent : public PlimsaTools::Analytics::AbstractAnalyticsEvent {
public:
    std::string EventName() const override;
    Json Members() const override;
    float price = 0;
};

// The service's scheme and host for the serializers that the analytics initialiser makes: a setting of the
// deployment, empty by default, so that nothing leaves the device until one is given.
struct MixPanelSettings {
    std::string ApiBase;
};

// Turns events into the analytics service's track and engage payloads: JSON, then Base64, addressed to the endpoint.
// Game events go to track; profile updates and purchases to engage.
class MixPanelAnalyticsSerializer : public PlimsaTools::Analytics::IAnalyticsSerializer {
public:
    enum class ApiType { Track = 0, Engage = 1 };

    static constexpr const char* API_TRACK_URL_TAIL = "/track/?data={0}&ip=1";
    static constexpr const char* API_ENGAGE_URL_TAIL = "/engage/?data={0}";
    static constexpr const char* API_TRACK_URL_TAIL_BATCH = "/track/";
    static constexpr const char* API_ENGAGE_URL_TAIL_BATCH = "/engage/";

    // apiBase: the service's scheme and host, a setting; empty means offline.
    explicit MixPanelAnalyticsSerializer(std::string apiBase = "");

    void SetSettings(const std::string& distinctId, const std::string& token);

    void LogEvent(PlimsaTools::Analytics::AnalyticsEvent eventToLog, const Json& sessionContext) override;
    void LogEventBatch(std::vector<PlimsaTools::Analytics::AnalyticsEvent> eventsToLog,
                       const Json& sessionContext) override;

    // Each JSON text before it is encoded; may be unset.
    Callback<void(const std::string&)> OnEventJsonCreated;

    std::string API_TRACK_URL_FORMAT() const;
    std::string API_ENGAGE_URL_FORMAT() const;
    std::string API_TRACK_URL_FORMAT_BATCH() const;
    std::string API_ENGAGE_URL_FORMAT_BATCH() const;

    // The records, for one event each.
    Json TrackRecord(const PlimsaTools::Analytics::AbstractAnalyticsEvent& event, const Json& session) const;
    Json ProfileRecord(const MixpanelPlayerDataEvent& event) const;
    Json TransactionRecord(const MixpanelPlayerTransactionEvent& event) const;

private:
    Json RecordOf(const PlimsaTools::Analytics::AbstractAnalyticsEvent& event, const Json& session, bool& engage) const;
    PlimsaTools::Analytics::SerializedEventToSend EncodeEventToSend(const std::string& url,
                                                                    const std::string& json) const;

    std::string apiBase;
    std::string distinctId;
    std::string token;
};

// Delivers the payloads: one event as a GET with the payload in the query, a batch as a form POST. Failures are
// logged and dropped.
class MixPanelAnalyticsSender : public PlimsaTools::Analytics::IAnalyticsSender {
public:
    void SubmitSingleEvent(PlimsaTools::Analytics::SerializedEventToSend eventToSend) override;
    void SubmitBatchedEvent(PlimsaTools::Analytics::SerializedEventToSend eventToSend) override;

    // The single-event address: the payload percent-escaped into the format's placeholder, as a query needs.
    static std::string SingleEventAddress(const PlimsaTools::Analytics::SerializedEventToSend& eventToSend);

private:
    static Routine SendRequest(std::string method, std::string address, std::string formData);
};
