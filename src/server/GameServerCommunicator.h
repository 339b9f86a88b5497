#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Object.h"
#include "platform/base/Ref.h"
#include "schema/protocol/Envelope.h"
#include "server/GameServerRequest.h"
#include "server/SequentialRequestsMarshal.h"
#include "server/ServerResponse.h"

#include <map>
#include <string>
#include <typeindex>
#include <vector>

using ResponseCallback = Callback<void(const Response<Message>&)>;

// Turns one request record into one exchange with the game server and one decoded answer.
class IServerCommunicator : public IServerRequestCallbacks {
public:
    virtual const RequestParameters& DefaultRequestParameters() const = 0;
    virtual void DefaultRequestParameters(const RequestParameters& parameters) = 0;
    virtual const CommunicatorSettings& Settings() const = 0;
    virtual void Settings(const CommunicatorSettings& settings) = 0;

    // Queues the request and answers the callback with the message decoded as `responseType`. An empty server
    // address means the communicator's own; no parameters mean its defaults. Gives the request's id.
    virtual std::string SendRequest(const std::string& serverAddress, proto::MessageType endPoint, Ref<Message> request,
                                    const MessageInfo& responseType, bool dontNeedResult, bool isParallel,
                                    ResponseCallback callback, const RequestParameters* requestParameters = nullptr,
                                    const std::vector<std::string>& urlParameters = {}) = 0;
    // Stops the queue for good; every later send fails at once.
    virtual void Reset() = 0;

    std::string SendRequest(proto::MessageType endPoint, Ref<Message> request, const MessageInfo& responseType,
                            ResponseCallback callback, const RequestParameters* requestParameters = nullptr,
                            const std::vector<std::string>& urlParameters = {});
};

// Listeners of answers by response class, in the order they registered.
class ServerMessaging {
public:
    void Add(std::type_index type, ResponseCallback listener);
    void Remove(std::type_index type, const ResponseCallback& listener);
    // Calls every listener of the class; a listener that throws stops the rest.
    void Raise(std::type_index type, const Response<Message>& response) const;
    int ListenersCountByType(std::type_index type) const;

private:
    std::map<std::type_index, std::vector<ResponseCallback>> listeners;
};

// The game server's communicator: the address of each message type, the bytes of each record, and one queue.
// This base sends JSON headers; TypedGameServerCommunicator is the form the game uses.
class GameServerCommunicator : public Object, public IServerCommunicator {
public:
    static constexpr const char* DESERIALIZE_ERROR_MESSAGE = "{0}\nCouldn't deserialize response to target type";

    explicit GameServerCommunicator(std::string serverBaseAddress);
    ~GameServerCommunicator() override;

    const RequestParameters& DefaultRequestParameters() const override;
    void DefaultRequestParameters(const RequestParameters& parameters) override;
    const CommunicatorSettings& Settings() const override;
    void Settings(const CommunicatorSettings& settings) override;
    using IServerCommunicator::SendRequest;
    std::string SendRequest(const std::string& serverAddress, proto::MessageType endPoint, Ref<Message> request,
                            const MessageInfo& responseType, bool dontNeedResult, bool isParallel,
                            ResponseCallback callback, const RequestParameters* requestParameters = nullptr,
                            const std::vector<std::string>& urlParameters = {}) override;
    void Reset() override;

    // Listeners of every answer of a response class.
    template <class T>
    void Register(ResponseCallback listenerMethod) {
        RegisterListener(typeid(T), std::move(listenerMethod));
    }
    template <class T>
    void Unregister(const ResponseCallback& listenerMethod) {
        ServerMessaging_.Remove(typeid(T), listenerMethod);
    }
    void RegisterListener(std::type_index type, ResponseCallback listenerMethod);
    const ServerMessaging& Messaging() const;

    // The address of one request.
    std::string BuildUrl(proto::MessageType endPoint, const Message* request, const std::string& serverAddress,
                         const std::vector<std::string>& parameters) const;
    std::string SerializeRequest(const Message& request) const;
    // The request as JSON text.
    std::string GetRequestString(const Message& request) const;

    const std::string ServerBaseAddress;

protected:
    virtual Ref<IRequestsMarshal> CreateRequestMarshal();
    virtual Ref<GameServerRequest> CreateServerRequest(proto::MessageType endPoint, const std::string& url,
                                                       const ServerHeaders& headers,
                                                       const std::string& serializedRequest,
                                                       const RequestParameters& parameters);
    // Decodes the body as the class; an empty body gives an empty record. Throws for bytes of another shape.
    virtual Ref<Message> DeserializeResponse(const MessageInfo& responseType, const std::string& responseData) const;

    void SetHeader(const std::string& name, const std::string& value);
    // The transport record of a finished request.
    static Ref<ServerResponse> GetServerResponse(const IServerRequest& gameServerRequest);

private:
    void HandleRequestCallback(const MessageInfo& responseType, const ResponseCallback& callback,
                               IServerRequest& gameServerRequest);
    void ForwardEvents();

    ServerHeaders _headers;
    CommunicatorSettings InternalSettings;
    RequestParameters DefaultRequestParameters_;
    ServerMessaging ServerMessaging_;
    Ref<IRequestsMarshal> RequestsMarshal;
};

// The communicator of the game: Protocol Buffers both ways.
class TypedGameServerCommunicator : public GameServerCommunicator {
public:
    explicit TypedGameServerCommunicator(std::string serverBaseAddress);
};
