#pragma once

#include "platform/base/Ref.h"
#include "schema/protocol/Envelope.h"
#include "server/GameServerCommunicator.h"
#include "server/GameServerRequest.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ISessionModel;

// A handler of the in-process server: the message type it answers, and what it answers a decoded request with.
struct VSHandler {
    proto::MessageType MessageType = proto::MessageType::Message_None;
    std::function<Ref<Message>(const Ref<proto::BaseServerRequest>&)> Handle;
};

// A server inside the process, for the message types that never leave it.
class IVirtualServer {
public:
    virtual ~IVirtualServer() = default;
    // The first handler of the type, or nothing.
    virtual const VSHandler* FindHandler(proto::MessageType messageType) const = 0;
};

// The in-process server of the game. It carries no handlers, so what is sent to it is never answered and ends by
// its time-out.
class VirtualServer : public IVirtualServer {
public:
    const VSHandler* FindHandler(proto::MessageType messageType) const override;
    void AddHandler(VSHandler handler);

    Ref<ISessionModel> SessionModel;

private:
    std::vector<VSHandler> handlers;
};

// The transfer of a request answered in the process: it is answered, or never done.
class VirtualServerRequestResponseBus : public IRequestResponseBus {
public:
    VirtualServerRequestResponseBus(const IVirtualServer& virtualServer, proto::MessageType endPoint,
                                    const std::string& serializedRequest);

    std::string Text() const override;
    std::string Error() const override;
    bool IsDone() const override;
    std::string Data() const override;
    void Dispose() override;

private:
    std::string _data;
    bool _isDone = false;
};

class VirtualServerGameServerRequest : public GameServerRequest {
public:
    VirtualServerGameServerRequest(proto::MessageType endPoint, std::shared_ptr<const IVirtualServer> virtualServer,
                                   std::string url, ServerHeaders headers, std::string serializedRequest,
                                   const RequestParameters* parameters);

protected:
    std::unique_ptr<IRequestResponseBus> CreateRequestBus(const std::string& url, const std::string& serializedRequest,
                                                          const ServerHeaders& headers) override;

private:
    proto::MessageType endPoint;
    std::shared_ptr<const IVirtualServer> virtualServer;
};

// The communicator that the game builds: stage start and end go to the in-process server, everything else over
// HTTP.
class VirtualGameServerCommunicator : public TypedGameServerCommunicator {
public:
    VirtualGameServerCommunicator(std::string serverBaseAddress, Ref<ISessionModel> sessionModel = nullptr);

    VirtualServer& Server();

protected:
    Ref<GameServerRequest> CreateServerRequest(proto::MessageType endPoint, const std::string& url,
                                               const ServerHeaders& headers, const std::string& serializedRequest,
                                               const RequestParameters& parameters) override;

private:
    std::shared_ptr<VirtualServer> _virtualServer;
};
