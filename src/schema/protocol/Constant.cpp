/*
 * Builds the two-way tables that tie message types to the descriptors of their request and
 * response classes, and answers lookups from them. The registry is made on first use and only read
 * afterwards, so all lookups share the same two maps.
 */
#include "schema/protocol/Constant.h"

#include "schema/protocol/Messages.h"

using Plugins::Backend::Constant;
using proto::MessageType;

// A type or class entered twice in one map throws from Add, and the lookup that first asked for
// the registry fails with it.
Constant::Registry::Registry() {
    AddReqRes(*this, MessageType::LOGIN_MSG, proto::LoginReq::Schema(), proto::LoginRes::Schema());
    AddReqRes(*this, MessageType::SAVE_USER_DATA, proto::SaveUserDataReq::Schema(), proto::SaveUserDataRes::Schema());
    AddReqRes(*this, MessageType::FURNITURE_DECORATE, proto::FurnitureDecorateReq::Schema(),
              proto::FurnitureDecorateRes::Schema());
    AddReqRes(*this, MessageType::REMOVE_BINDING, proto::RemoveBindingReq::Schema(), proto::RemoveBindingRes::Schema());
    AddReqRes(*this, MessageType::PURCHASE_CALL_BACK, proto::PurchaseCallBackReq::Schema(),
              proto::PurchaseCallBackRes::Schema());
}

const Constant::Registry& Constant::Messages() {
    static const Registry registry;
    return registry;
}

void Constant::AddReqRes(Registry& registry, MessageType type, const MessageInfo& request,
                         const MessageInfo& response) {
    // The maps hold and compare addresses, so Schema() has to return the same long-lived object
    // each time; an equal descriptor elsewhere would not be found by GetReqMessageType.
    registry.requests.Add(type, &request);
    registry.responses.Add(type, &response);
}

void Constant::AddReqRes(Registry& registry, MessageType requestType, const MessageInfo& request,
                         MessageType responseType, const MessageInfo& response) {
    registry.requests.Add(requestType, &request);
    registry.responses.Add(responseType, &response);
}

void Constant::AddMsg(Registry& registry, MessageType type, const MessageInfo& message) {
    AddReqRes(registry, type, message, type, message);
}

const Constant::Classes& Constant::Req_Msgs() {
    return Messages().requests;
}

const Constant::Classes& Constant::Res_Msgs() {
    return Messages().responses;
}

const MessageInfo& Constant::GetReqMessageClazz(MessageType type) {
    return *Req_Msgs().Forward[type];
}

MessageType Constant::GetReqMessageType(const MessageInfo& request) {
    return Req_Msgs().Reverse[&request];
}
