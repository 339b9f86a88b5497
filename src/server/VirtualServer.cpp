/*
 * Answers selected message types inside the process, behind the same request interface as other
 * transfers. VirtualGameServerCommunicator picks the request class by message type;
 * VirtualServerGameServerRequest then creates a bus, whose constructor decodes the request, finds
 * a handler and encodes its answer. The work is over by the time the bus exists, so the result of
 * IsDone does not change afterwards. The communicator and its requests share ownership of the
 * server.
 */
#include "server/VirtualServer.h"

#include "core/logs/ZLogger.h"
#include "schema/protocol/Constant.h"
#include "schema/serializer/BackendSerializer.h"

// Entries without a function are passed over, and of several for one type the first added wins.
// The pointer refers into the vector, so a later AddHandler may leave it dangling.
const VSHandler* VirtualServer::FindHandler(proto::MessageType messageType) const {
    for (const VSHandler& handler : handlers)
        if (handler.MessageType == messageType && handler.Handle)
            return &handler;
    return nullptr;
}

void VirtualServer::AddHandler(VSHandler handler) {
    handlers.push_back(std::move(handler));
}

VirtualServerRequestResponseBus::VirtualServerRequestResponseBus(const IVirtualServer& virtualServer,
                                                                 proto::MessageType endPoint,
                                                                 const std::string& serializedRequest) {
    // A type without a request class or without a handler is left unanswered, and the request times out.
    try {
        const MessageInfo& requestClass = Plugins::Backend::Constant::GetReqMessageClazz(endPoint);
        const Ref<Message> blank = requestClass.create();
        // typeid on a reference to a polymorphic object names its actual class, which tells the
        // deserializer what to build.
        const Message& blankRecord = *blank;
        const auto request =
            BackendSerializer::DeserializeRoot(typeid(blankRecord), serializedRequest).As<proto::BaseServerRequest>();
        if (!request)
            return;
        // The handler gets the request without its offline messages and session token.
        request->_offlineMessages.clear();
        request->_sessionToken.clear();
        const VSHandler* handler = virtualServer.FindHandler(endPoint);
        if (!handler)
            return;
        // A null answer counts as none, and the bus stays not done.
        const Ref<Message> answer = handler->Handle(request);
        if (!answer)
            return;
        _data = BackendSerializer::SerializeRoot(*answer);
        // Set last, so a throw while encoding leaves the transfer unanswered rather than done with
        // no data.
        _isDone = true;
    } catch (const std::exception& error) {
        ZLogger::Warn("The in-process server cannot answer {0}: {1}", {ProtoName(endPoint), std::string(error.what())});
    }
}

std::string VirtualServerRequestResponseBus::Text() const {
    return {};
}

std::string VirtualServerRequestResponseBus::Error() const {
    return {};
}

bool VirtualServerRequestResponseBus::IsDone() const {
    return _isDone;
}

std::string VirtualServerRequestResponseBus::Data() const {
    return _data;
}

void VirtualServerRequestResponseBus::Dispose() {}

// The shared pointer keeps the server alive for a request that outlives its communicator.
VirtualServerGameServerRequest::VirtualServerGameServerRequest(proto::MessageType endPoint,
                                                               std::shared_ptr<const IVirtualServer> virtualServer,
                                                               std::string url, ServerHeaders headers,
                                                               std::string serializedRequest,
                                                               const RequestParameters* parameters)
    : GameServerRequest(std::move(url), std::move(headers), std::move(serializedRequest), parameters),
      endPoint(endPoint),
      virtualServer(std::move(virtualServer)) {}

std::unique_ptr<IRequestResponseBus>
VirtualServerGameServerRequest::CreateRequestBus(const std::string&, const std::string& serializedRequest,
                                                 const ServerHeaders&) {
    // Address and headers are ignored, as nothing is sent. The bus uses the server only in its
    // constructor and keeps no reference to it.
    return std::make_unique<VirtualServerRequestResponseBus>(*virtualServer, endPoint, serializedRequest);
}

VirtualGameServerCommunicator::VirtualGameServerCommunicator(std::string serverBaseAddress,
                                                             Ref<ISessionModel> sessionModel)
    : TypedGameServerCommunicator(std::move(serverBaseAddress)), _virtualServer(std::make_shared<VirtualServer>()) {
    _virtualServer->SessionModel = std::move(sessionModel);
}

VirtualServer& VirtualGameServerCommunicator::Server() {
    return *_virtualServer;
}

Ref<GameServerRequest> VirtualGameServerCommunicator::CreateServerRequest(proto::MessageType endPoint,
                                                                          const std::string& url,
                                                                          const ServerHeaders& headers,
                                                                          const std::string& serializedRequest,
                                                                          const RequestParameters& parameters) {
    // Only these two types are answered in the process; another type, even one with a handler, is
    // left to the base class.
    if (endPoint == proto::MessageType::STAGE_START || endPoint == proto::MessageType::STAGE_END)
        return MakeRef<VirtualServerGameServerRequest>(endPoint, _virtualServer, url, headers, serializedRequest,
                                                       &parameters);
    return TypedGameServerCommunicator::CreateServerRequest(endPoint, url, headers, serializedRequest, parameters);
}
