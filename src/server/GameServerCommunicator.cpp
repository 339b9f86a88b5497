/*
 * Carries a request record to the server and its answer back. SendRequest builds the address and
 * the body, wraps them in a request object and puts that on the queue. When the queue reports it
 * finished, HandleRequestCallback decodes the body, settles the status and hands the result first
 * to the sender's callback, then to the listeners registered for the response class. The queue's
 * events are relayed through the communicator's own signals. Reset drops the queue, after which a
 * send ends in the failure branch of SendRequest.
 */
#include "server/GameServerCommunicator.h"

#include "core/logs/ZLogger.h"
#include "core/toolkit/JsonUtil.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/TextFormat.h"
#include "platform/base/Time.h"
#include "platform/net/Http.h"
#include "schema/protocol/Messages.h"
#include "schema/serializer/BackendSerializer.h"

#include <fmt/format.h>
#include <stdexcept>

namespace {

// Days from the OLE Automation epoch, 30 December 1899, to 1 January 1970.
constexpr double oleDaysAtUnixEpoch = 25569;
constexpr double millisecondsPerDay = 86400000;

// The local time as fractional days since 30 December 1899.
double OleAutomationNow() {
    const double localMilliseconds =
        static_cast<double>(Time::UtcMilliseconds()) + static_cast<double>(Time::ZoneOffset()) * 1000;
    // Noon on 1 January 1970 local time is 43200000 ms, which is 0.5 days, and gives 25569.5.
    return localMilliseconds / millisecondsPerDay + oleDaysAtUnixEpoch;
}

// A query value as it may stand in an address: ids and versions come from elsewhere and must not add parameters.
std::string QueryValue(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        // The character tests are defined only for unsigned char values, and a negative char would
        // also spoil the two-digit hex. The text "a&b=1" becomes "a%26b%3D1".
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~')
            escaped += c;
        else
            escaped += fmt::format("%{:02X}", byte);
    }
    return escaped;
}

// A path piece keeps its slashes and loses what would end the path.
std::string PathValue(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The percent sign is escaped as well, so the input has to be plain text: "a/b c?" becomes
        // "a/b%20c%3F", but an already escaped "a%20b" becomes "a%2520b".
        if (byte <= 0x20 || byte >= 0x7f || c == '?' || c == '#' || c == '%')
            escaped += fmt::format("%{:02X}", byte);
        else
            escaped += c;
    }
    return escaped;
}

} // namespace

// Listeners

void ServerMessaging::Add(std::type_index type, ResponseCallback listener) {
    std::vector<ResponseCallback>& list = listeners[type];
    // A listener that is already present is not added again, so registering twice still means one
    // call per answer and one Remove is enough.
    if (std::ranges::find(list, listener) == list.end())
        list.push_back(std::move(listener));
}

void ServerMessaging::Remove(std::type_index type, const ResponseCallback& listener) {
    const auto found = listeners.find(type);
    if (found == listeners.end())
        return;
    if (const auto entry = std::ranges::find(found->second, listener); entry != found->second.end())
        found->second.erase(entry);
}

void ServerMessaging::Raise(std::type_index type, const Response<Message>& response) const {
    const auto found = listeners.find(type);
    if (found == listeners.end())
        return;
    // Works on a copy because a listener may register or remove listeners while it runs, which
    // would invalidate the iteration. One added during the round waits for the next answer, and
    // one removed during it is still called.
    const std::vector<ResponseCallback> snapshot = found->second;
    for (const ResponseCallback& listener : snapshot)
        listener(response);
}

int ServerMessaging::ListenersCountByType(std::type_index type) const {
    const auto found = listeners.find(type);
    return found == listeners.end() ? 0 : static_cast<int>(found->second.size());
}

// The communicator

GameServerCommunicator::GameServerCommunicator(std::string serverBaseAddress)
    : ServerBaseAddress(std::move(serverBaseAddress)) {
    _headers = {{"Content-Type", "application/json"}};
    InternalSettings = CommunicatorSettings::Default();
    DefaultRequestParameters_ = RequestParameters::DefaultParameters();
    // A virtual call made in a constructor does not reach a subclass, so this class's own
    // CreateRequestMarshal makes the queue here. ForwardEvents needs that queue and must follow.
    RequestsMarshal = CreateRequestMarshal();
    ForwardEvents();
}

GameServerCommunicator::~GameServerCommunicator() = default;

const RequestParameters& GameServerCommunicator::DefaultRequestParameters() const {
    return DefaultRequestParameters_;
}

void GameServerCommunicator::DefaultRequestParameters(const RequestParameters& parameters) {
    DefaultRequestParameters_ = parameters;
}

const CommunicatorSettings& GameServerCommunicator::Settings() const {
    return InternalSettings;
}

void GameServerCommunicator::Settings(const CommunicatorSettings& settings) {
    if (settings != InternalSettings)
        InternalSettings = settings;
}

void GameServerCommunicator::RegisterListener(std::type_index type, ResponseCallback listenerMethod) {
    if (!listenerMethod)
        throw std::invalid_argument("listenerMethod");
    ServerMessaging_.Add(type, std::move(listenerMethod));
}

const ServerMessaging& GameServerCommunicator::Messaging() const {
    return ServerMessaging_;
}

void GameServerCommunicator::SetHeader(const std::string& name, const std::string& value) {
    // Dropping the old entry first keeps one value per name. Names are compared exactly, so a
    // different letter case counts as another header.
    std::erase_if(_headers, [&](const auto& header) { return header.first == name; });
    _headers.emplace_back(name, value);
}

Ref<IRequestsMarshal> GameServerCommunicator::CreateRequestMarshal() {
    return MakeRef<SequentialRequestsMarshal>();
}

// Relays the queue's four events, so subscribers attach to the communicator and need not know the
// queue. The listeners go on the queue that exists at this moment.
void GameServerCommunicator::ForwardEvents() {
    RequestsMarshal->OnSendRequest.AddListener(
        {this, [this](const ServerRequestEventArgs& args) { OnSendRequest.Dispatch(args); }});
    RequestsMarshal->OnReceivedResponse.AddListener(
        {this, [this](const ServerResponse& response) { OnReceivedResponse.Dispatch(response); }});
    RequestsMarshal->OnRetry.AddListener(
        {this, [this](const ServerResponse& response) { OnRetry.Dispatch(response); }});
    RequestsMarshal->OnError.AddListener(
        {this, [this](const ServerResponse& response) { OnError.Dispatch(response); }});
}

void GameServerCommunicator::Reset() {
    // The null queue doubles as the mark of a finished reset: a second call returns here, and
    // SendRequest tests the same pointer.
    if (!RequestsMarshal)
        return;
    ZLogger::Warn("Resetting communicator");
    RequestsMarshal->Reset();
    RequestsMarshal = nullptr;
}

std::string GameServerCommunicator::BuildUrl(proto::MessageType endPoint, const Message* request,
                                             const std::string& serverAddress,
                                             const std::vector<std::string>& parameters) const {
    std::string url = serverAddress + "/" + ProtoName(endPoint);
    // Without parameters the path ends in a slash, as in "address/Name/?endPoint=5"; with "a" and
    // "b" it is "address/Name/a/b?endPoint=5".
    if (parameters.empty())
        url += "/";
    for (const std::string& parameter : parameters)
        url += "/" + PathValue(parameter);
    url += fmt::format("?endPoint={}", static_cast<int>(endPoint));
    // The cast gives null for a null request as well as for a record of another class, and both
    // simply go without a user id. The client version is added for a login alone.
    if (const auto* envelope = dynamic_cast<const proto::BaseServerRequest*>(request)) {
        url += "&uid=" + QueryValue(envelope->_userId);
        if (const auto* login = dynamic_cast<const proto::LoginReq*>(request))
            url += "&v=" + QueryValue(login->clientVersion);
    }
    // The current time goes in as a bare number with no parameter name, which makes the address
    // differ from one moment to the next, so that a cache does not answer with an older response.
    if (InternalSettings.PreventCachedReponses)
        url += fmt::format("&{}", OleAutomationNow());
    return url;
}

std::string GameServerCommunicator::SerializeRequest(const Message& request) const {
    return BackendSerializer::SerializeRoot(request);
}

// This text is separate from the body that is sent, which SerializeRequest makes.
std::string GameServerCommunicator::GetRequestString(const Message& request) const {
    return ToJson(request).dump();
}

Ref<GameServerRequest> GameServerCommunicator::CreateServerRequest(proto::MessageType, const std::string& url,
                                                                   const ServerHeaders& headers,
                                                                   const std::string& serializedRequest,
                                                                   const RequestParameters& parameters) {
    // The message type is not used here; it is passed for overrides that choose the request by it.
    return MakeRef<GameServerRequest>(url, headers, serializedRequest, &parameters);
}

Ref<Message> GameServerCommunicator::DeserializeResponse(const MessageInfo& responseType,
                                                         const std::string& responseData) const {
    const Ref<Message> blank = responseType.create();
    if (responseData.empty())
        return blank;
    // typeid on a reference to a polymorphic object gives its actual class, so the blank record
    // tells the serializer which class to decode.
    const Message& blankRecord = *blank;
    return BackendSerializer::DeserializeRoot(typeid(blankRecord), responseData);
}

std::string GameServerCommunicator::SendRequest(const std::string& serverAddress, proto::MessageType endPoint,
                                                Ref<Message> request, const MessageInfo& responseType,
                                                bool dontNeedResult, bool isParallel, ResponseCallback callback,
                                                const RequestParameters* requestParameters,
                                                const std::vector<std::string>& urlParameters) {
    const std::string address = serverAddress.empty() ? ServerBaseAddress : serverAddress;
    // The address and the body are made before the try block, so an exception from either reaches
    // the caller and the callback is not called.
    const std::string url = BuildUrl(endPoint, request.get(), address, urlParameters);
    const std::string body = request ? SerializeRequest(*request) : std::string();
    const RequestParameters& parameters = requestParameters ? *requestParameters : DefaultRequestParameters_;
    const Ref<GameServerRequest> serverRequest = CreateServerRequest(endPoint, url, _headers, body, parameters);
    serverRequest->IsParallel(isParallel);
    serverRequest->DontNeedResult(dontNeedResult);
    try {
        if (!RequestsMarshal)
            throw std::logic_error("the communicator has been reset");
        // The response type is captured by reference and read when the request finishes, so the
        // MessageInfo must outlive the exchange. The callback is captured by value.
        RequestsMarshal->SendRequest(serverRequest, {this, [this, &responseType, callback](IServerRequest& finished) {
                                                         HandleRequestCallback(responseType, callback, finished);
                                                     }});
    } catch (const std::exception& error) {
        const std::string message =
            FormatInvariant("Unable to send request {0} to end point {1}: {2}",
                            request ? std::string(request->Info().name) : std::string("Unknown"), ProtoName(endPoint),
                            std::string(error.what()));
        ZLogger::Error("{0}", {message});
        auto failed = MakeRef<ServerResponse>();
        failed->RequestId = serverRequest->RequestId();
        failed->ResponseStatus = ResponseStatusType::Fail;
        failed->ErrorMessage = message;
        // A request that could not be queued is answered within this call, before the caller has
        // the returned id; the record carries the same id. The class listeners hear nothing of it.
        callback(Response<Message>(failed, nullptr));
    }
    return serverRequest->RequestId();
}

// Turns a finished request into one response. A transport failure with an empty body still yields
// a blank record, so receivers have to go by the status and not by the presence of a message.
void GameServerCommunicator::HandleRequestCallback(const MessageInfo& responseType, const ResponseCallback& callback,
                                                   IServerRequest& gameServerRequest) {
    Ref<ServerResponse> record = GetServerResponse(gameServerRequest);
    Ref<Message> decoded;
    bool failed = false;
    try {
        // An exception from decoding is caught here so that the sender still gets its callback,
        // with a failed status.
        decoded = DeserializeResponse(responseType, record->ResponseData);
    } catch (const std::exception& error) {
        failed = true;
        ZLogger::Warn("An answer could not be decoded: {0}", {std::string(error.what())});
    }
    // An Ok status with no message counts as a failure too. A transport failure whose body
    // decodes, or is empty, keeps its own record and error text.
    if (failed || (record->ResponseStatus == ResponseStatusType::Ok && !decoded)) {
        // A new record is filled, leaving the request's own one unchanged. The raw body stays
        // available, and the earlier error text comes first in the new message.
        auto replaced = MakeRef<ServerResponse>();
        replaced->RequestId = record->RequestId;
        replaced->ResponseStatus = ResponseStatusType::Fail;
        replaced->ResponseData = record->ResponseData;
        replaced->RetryCount = record->RetryCount;
        replaced->ErrorMessage = FormatInvariant(DESERIALIZE_ERROR_MESSAGE, record->ErrorMessage);
        record = replaced;
        decoded = nullptr;
    }
    Response<Message> response(record, decoded);
    response.RetryCount = gameServerRequest.RetryCount();
    response.ExecutionTime = gameServerRequest.ExecutionTime();
    response.SerializedRequest = gameServerRequest.SerializedRequest();
    callback(response);
    // The listener key comes from a blank record because the decoded one is null after a failure;
    // listeners of the class therefore hear of failed answers too.
    const Ref<Message> blank = responseType.create();
    const Message& blankRecord = *blank;
    ServerMessaging_.Raise(typeid(blankRecord), response);
}

Ref<ServerResponse> GameServerCommunicator::GetServerResponse(const IServerRequest& gameServerRequest) {
    return gameServerRequest.GetResponse();
}

TypedGameServerCommunicator::TypedGameServerCommunicator(std::string serverBaseAddress)
    : GameServerCommunicator(std::move(serverBaseAddress)) {
    // Replaces the JSON content type that the base constructor has set. Building and decoding the
    // body are inherited unchanged.
    SetHeader("Content-Type", "application/x-protobuf");
}

std::string IServerCommunicator::SendRequest(proto::MessageType endPoint, Ref<Message> request,
                                             const MessageInfo& responseType, ResponseCallback callback,
                                             const RequestParameters* requestParameters,
                                             const std::vector<std::string>& urlParameters) {
    // The empty address selects the communicator's own, and the two flags ask for a result and for
    // sending that is not parallel.
    return SendRequest({}, endPoint, std::move(request), responseType, false, false, std::move(callback),
                       requestParameters, urlParameters);
}
