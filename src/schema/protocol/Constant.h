#pragma once

#include "schema/protocol/Envelope.h"
#include "schema/protocol/Map.h"

namespace Plugins::Backend {

// Which request and response classes go with each message type. Built once and never changed; the stage and
// room-switch types have classes but no entries.
class Constant {
public:
    using Classes = ::Backend::Map<proto::MessageType, const MessageInfo*>;

    static const Classes& Req_Msgs();
    // Filled like the requests; looked up by nothing in the game.
    static const Classes& Res_Msgs();

    // The request class of a type; fails for a type without one.
    static const MessageInfo& GetReqMessageClazz(proto::MessageType type);
    // The type of a request class; fails for a class without one.
    static proto::MessageType GetReqMessageType(const MessageInfo& request);

    template <class Request>
    static proto::MessageType GetReqMessageType() {
        return GetReqMessageType(Request::Schema());
    }

private:
    struct Registry {
        Registry();

        Classes requests;
        Classes responses;
    };

    static const Registry& Messages();
    static void AddReqRes(Registry& registry, proto::MessageType type, const MessageInfo& request,
                          const MessageInfo& response);
    // The further forms of registration: separate types for request and response, and one class in both maps.
    // Nothing is registered through them.
    static void AddReqRes(Registry& registry, proto::MessageType requestType, const MessageInfo& request,
                          proto::MessageType responseType, const MessageInfo& response);
    static void AddMsg(Registry& registry, proto::MessageType type, const MessageInfo& message);
};

} // namespace Plugins::Backend
