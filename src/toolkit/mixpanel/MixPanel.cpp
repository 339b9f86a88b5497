/*
 * Turns analytics events into Mixpanel JSON records, encodes them as Base64 and sends them over
 * HTTP. The serializer picks a record shape by the event's class, chooses the matching address and
 * hands the result out through its signals. The sender takes such payloads and runs each request
 * as a coroutine on the shared helper object. SetSettings has to come before logging, because the
 * records copy the distinct id and token held at that moment. Static initialisation registers the
 * functions that make both parts.
 */
#include "toolkit/mixpanel/MixPanel.h"

#include "core/extensions/ObjectExtensions.h"
#include "core/logs/ZLogger.h"
#include "core/time/ZTimeUtils.h"
#include "core/toolkit/PlimsaBehaviour.h"
#include "platform/base/Service.h"
#include "platform/net/Http.h"

#include <fmt/format.h>

using PlimsaTools::Analytics::AbstractAnalyticsEvent;
using PlimsaTools::Analytics::AnalyticsEvent;
using PlimsaTools::Analytics::SerializedEventToSend;

namespace {

constexpr const char* placeholder = "{0}";
constexpr const char* hidden = "***";
// Profile members whose names contain one of these are the service's reserved properties.
constexpr const char* reservedParts[] = {"first_name", "last_name", "name", "created", "email", "phone"};

// The local date and time as year-month-dayThh:mm:ss, without fraction or zone.
std::string IsoTime(const DateTime& time) {
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", time.Year(), time.Month(), time.Day(), time.Hour(),
                       time.Minute(), time.Second());
}

// A text without the placeholder comes back unchanged. One replacement is enough, as the address
// formats hold a single "{0}", and the inserted payload is not searched again.
std::string ReplaceFirst(std::string text, const std::string& what, const std::string& with) {
    if (const size_t at = text.find(what); at != std::string::npos)
        text.replace(at, what.size(), with);
    return text;
}

// The project token is a secret of the account: logs never carry it.
std::string WithoutSecret(std::string text, const std::string& secret) {
    // An empty secret would match at each position, and the loop would go on inserting asterisks
    // without end.
    if (secret.empty())
        return text;
    // The step of 3 is the length of the mask and must change with it. It moves the search past
    // the asterisks just written: with secret "ab1", "x=ab1,y=ab1" becomes "x=***,y=***".
    for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
        text.replace(at, secret.size(), hidden);
    return text;
}

// An address without its query, which carries the encoded payload and, inside it, the token.
std::string WithoutQuery(const std::string& address) {
    // Without a "?", find returns npos and substr then keeps the whole address.
    return address.substr(0, address.find('?'));
}

// The analytics initialiser makes the parts of a Mixpanel provider through these.
std::shared_ptr<PlimsaTools::Analytics::IAnalyticsSerializer> MakeSerializer(std::string distinctId,
                                                                             std::string token) {
    // The base address is copied when the serializer is made, so the setting must be filled in
    // earlier; a later change does not reach serializers that already exist.
    auto serializer = std::make_shared<MixPanelAnalyticsSerializer>(Service<MixPanelSettings>().ApiBase);
    serializer->SetSettings(distinctId, token);
    return serializer;
}

std::shared_ptr<PlimsaTools::Analytics::IAnalyticsSender> MakeSender() {
    return std::make_shared<MixPanelAnalyticsSender>();
}

// Set before anything can run, so that no provider of these kinds falls back to the dummy parts.
const bool partMakersSet = [] {
    // The constant exists for its initialiser, which performs these assignments during static
    // initialisation.
    PlimsaTools::Analytics::AnalyticsPartMakers::MixPanelSerializer = MakeSerializer;
    PlimsaTools::Analytics::AnalyticsPartMakers::MixPanelSender = MakeSender;
    return true;
}();

} // namespace

std::string PlayerDataActionName(PlayerDataActionType type) {
    switch (type) {
    case PlayerDataActionType::set: return "set";
    case PlayerDataActionType::set_Once: return "set_Once";
    case PlayerDataActionType::add: return "add";
    case PlayerDataActionType::append: return "append";
    case PlayerDataActionType::union_: return "union";
    case PlayerDataActionType::unset: return "unset";
    case PlayerDataActionType::delete_: return "delete";
    }
    // Reached just for a number outside the enum, such as 9 cast to the type, which yields "9".
    return std::to_string(static_cast<int32_t>(type));
}

std::string MixpanelPlayerDataEvent::EventName() const {
    return "MixpanelPlayerDataEvent";
}

PlayerDataActionType MixpanelPlayerDataEvent::EngageOption() const {
    return engageOption;
}

void MixpanelPlayerDataEvent::SetEngageOption(PlayerDataActionType option) {
    engageOption = option;
}

// Starts from the base members and adds to them, so an override in a concrete event should call
// this one to keep the option.
Json MixpanelPlayerDataEvent::Members() const {
    Json members = AbstractAnalyticsEvent::Members();
    members["EngageOption"] = PlayerDataActionName(engageOption);
    return members;
}

std::string MixpanelPlayerTransactionEvent::EventName() const {
    return "MixpanelPlayerTransactionEvent";
}

Json MixpanelPlayerTransactionEvent::Members() const {
    Json members = AbstractAnalyticsEvent::Members();
    members["price"] = price;
    return members;
}

MixPanelAnalyticsSerializer::MixPanelAnalyticsSerializer(std::string apiBase) : apiBase(std::move(apiBase)) {}

void MixPanelAnalyticsSerializer::SetSettings(const std::string& distinctId, const std::string& token) {
    this->distinctId = distinctId;
    this->token = token;
}

std::string MixPanelAnalyticsSerializer::API_TRACK_URL_FORMAT() const {
    return apiBase + API_TRACK_URL_TAIL;
}

std::string MixPanelAnalyticsSerializer::API_ENGAGE_URL_FORMAT() const {
    return apiBase + API_ENGAGE_URL_TAIL;
}

std::string MixPanelAnalyticsSerializer::API_TRACK_URL_FORMAT_BATCH() const {
    return apiBase + API_TRACK_URL_TAIL_BATCH;
}

std::string MixPanelAnalyticsSerializer::API_ENGAGE_URL_FORMAT_BATCH() const {
    return apiBase + API_ENGAGE_URL_TAIL_BATCH;
}

// Later writes win: session values replace the two ids set first, and the event's members replace
// session values. With level 3 in the session and level 4 in the event, 4 is sent.
Json MixPanelAnalyticsSerializer::TrackRecord(const AbstractAnalyticsEvent& event, const Json& session) const {
    Json properties = Json::object();
    properties["distinct_id"] = distinctId;
    properties["token"] = token;
    if (session.is_object())
        for (const auto& [name, value] : session.items())
            properties[name] = value;
    const Json members = event.Members();
    for (const auto& [name, value] : members.items())
        properties[name] = value;
    // The name moves out of the properties to the top of the record. It must be read before the
    // erase; if it is missing, null is sent.
    const Json name = properties.value("EventName", Json());
    properties.erase("EventName");
    properties.erase("EventTime");
    // The local clock reading counted as if it were UTC.
    properties["time"] = DateTimeExtention::GetPosixTimestamp(event.EventTime);
    Json record = Json::object();
    record["event"] = name;
    record["properties"] = std::move(properties);
    return record;
}

// The option becomes the key that wraps the members: option add with a member coins of 5 gives
// "$add": {"coins": 5}. The name, option and time are removed first so that they are not stored as
// profile values.
Json MixPanelAnalyticsSerializer::ProfileRecord(const MixpanelPlayerDataEvent& event) const {
    Json members = event.Members();
    members.erase("EventName");
    const std::string option = PlayerDataActionName(event.EngageOption());
    members.erase("EngageOption");
    members.erase("EventTime");
    Json renamed = Json::object();
    for (const auto& [name, value] : members.items()) {
        // This is a case-sensitive substring test, so "nickname" contains "name" and becomes
        // "$nickname", while "level" and "Email" keep their names.
        const bool reserved = std::any_of(std::begin(reservedParts), std::end(reservedParts),
                                          [&](const char* part) { return name.find(part) != std::string::npos; });
        renamed[reserved ? "$" + name : name] = value;
    }
    Json record = Json::object();
    record["$" + option] = std::move(renamed);
    record["$token"] = token;
    record["$distinct_id"] = distinctId;
    record["$time"] = IsoTime(event.EventTime);
    return record;
}

// Members that a derived event adds stay in the transaction beside the amount and time. Erasing a
// name that is not there does nothing, so the list may hold more than this event has.
Json MixPanelAnalyticsSerializer::TransactionRecord(const MixpanelPlayerTransactionEvent& event) const {
    Json members = event.Members();
    for (const char* name : {"EngageOption", "price", "EventName", "EventTime"})
        members.erase(name);
    members["$amount"] = event.price;
    members["$time"] = IsoTime(event.EventTime);
    Json record = Json::object();
    record["$distinct_id"] = distinctId;
    record["$token"] = token;
    // The inner braces form a key and value pair, so this builds an object with one key, not an
    // array. A price of 2.5 ends up at "$append", "$transactions", "$amount".
    record["$" + PlayerDataActionName(PlayerDataActionType::append)] = Json{{"$transactions", std::move(members)}};
    return record;
}

// Sets engage to tell the caller which endpoint the record belongs to. The casts also match
// classes derived from the two profile events. The session is used for track records alone; engage
// records leave it out.
Json MixPanelAnalyticsSerializer::RecordOf(const AbstractAnalyticsEvent& event, const Json& session,
                                           bool& engage) const {
    engage = true;
    if (const auto* purchase = dynamic_cast<const MixpanelPlayerTransactionEvent*>(&event))
        return TransactionRecord(*purchase);
    if (const auto* profile = dynamic_cast<const MixpanelPlayerDataEvent*>(&event))
        return ProfileRecord(*profile);
    engage = false;
    return TrackRecord(event, session);
}

void MixPanelAnalyticsSerializer::LogEvent(AnalyticsEvent eventToLog, const Json& sessionContext) {
    if (!eventToLog)
        return;
    bool engage = false;
    const Json record = RecordOf(*eventToLog, sessionContext, engage);
    const SerializedEventToSend encoded =
        EncodeEventToSend(engage ? API_ENGAGE_URL_FORMAT() : API_TRACK_URL_FORMAT(), record.dump());
    OnSendSerializedEvent.Dispatch(encoded);
}

// Splits the batch by endpoint and keeps the order within each part: track A, profile B, track C
// gives engage [B], then track [A, C]. Null events are skipped, and an empty part sends nothing,
// so there are at most two dispatches.
void MixPanelAnalyticsSerializer::LogEventBatch(std::vector<AnalyticsEvent> eventsToLog, const Json& sessionContext) {
    Json engageList = Json::array();
    Json trackList = Json::array();
    for (const AnalyticsEvent& event : eventsToLog) {
        if (!event)
            continue;
        bool engage = false;
        Json record = RecordOf(*event, sessionContext, engage);
        (engage ? engageList : trackList).push_back(std::move(record));
    }
    if (!engageList.empty())
        OnSendSerializedEventBatch.Dispatch(EncodeEventToSend(API_ENGAGE_URL_FORMAT_BATCH(), engageList.dump()));
    if (!trackList.empty())
        OnSendSerializedEventBatch.Dispatch(EncodeEventToSend(API_TRACK_URL_FORMAT_BATCH(), trackList.dump()));
}

// The callback gets the JSON with the real token, the log a masked copy. The Base64 text is not
// escaped for a URL here; SingleEventAddress does that for the query.
SerializedEventToSend MixPanelAnalyticsSerializer::EncodeEventToSend(const std::string& url,
                                                                     const std::string& json) const {
    if (OnEventJsonCreated)
        OnEventJsonCreated(json);
    Logger::CustomFormat("Json Serialized: " + WithoutSecret(json, token), LogLevel::Trace);
    return {StringExtentions::EncodeTo64(json), url};
}

// A payload "ab+c=" put into "/track/?data={0}&ip=1" gives "/track/?data=ab%2Bc%3D&ip=1". An
// absent address counts as empty and stays empty.
std::string MixPanelAnalyticsSender::SingleEventAddress(const SerializedEventToSend& eventToSend) {
    // Base64 carries "+", "/" and "="; unescaped in a query, a "+" arrives as a blank and corrupts the payload.
    return ReplaceFirst(eventToSend.SendToUrl.value_or(""), placeholder,
                        Http::EscapeForm(eventToSend.SerializedEvent.value_or("")));
}

void MixPanelAnalyticsSender::SubmitSingleEvent(SerializedEventToSend eventToSend) {
    Logger::CustomFormat("MixPanelAnalyticsSender: Submit single event to send ", LogLevel::Trace);
    PDMonoHelper::HelperGameObject().StartPlimsaCoroutine(SendRequest("GET", SingleEventAddress(eventToSend), ""));
}

// The batch address has no placeholder; the payload travels in the form body instead.
void MixPanelAnalyticsSender::SubmitBatchedEvent(SerializedEventToSend eventToSend) {
    Logger::CustomFormat("MixPanelAnalyticsSender: Submit batch to send ", LogLevel::Trace);
    PDMonoHelper::HelperGameObject().StartPlimsaCoroutine(
        SendRequest("POST", eventToSend.SendToUrl.value_or(""), eventToSend.SerializedEvent.value_or("")));
}

// The strings are taken by value because the coroutine outlives the call that started it, and
// references would dangle after the first wait. Being static, it does not need the sender to stay
// alive either. Any method other than "POST" is sent as a GET and ignores formData.
Routine MixPanelAnalyticsSender::SendRequest(std::string method, std::string address, std::string formData) {
    Ref<HttpTransfer> transfer;
    if (method == "POST")
        transfer = Service<Http>().PostForm(address, {{"data", formData}});
    else
        transfer = Service<Http>().Get(address);
    // The helper's routines are stepped frame by frame, so the wait is spelt out.
    while (!transfer->IsDone())
        co_await NextFrame{};
    if (!transfer->Succeeded()) {
        // A GET address carries the payload, so the query is cut off before the address is logged.
        Logger::CustomFormat("MixPanelAnalyticsSender: Failed to send event to " + WithoutQuery(address) +
                                 " with error " + transfer->Error(),
                             LogLevel::Error);
        co_return;
    }
    Logger::CustomFormat("MixPanelAnalyticsSender: Sent events with reponse " + transfer->Body(), LogLevel::Trace);
}
