#include "schema/protocol/Constant.h"
#include "schema/protocol/Messages.h"

#include <gmock/gmock.h>

namespace {

using Plugins::Backend::Constant;
using proto::MessageType;

TEST(MessageRegistry, PairsTypesWithClassesBothWays) {
    EXPECT_EQ(&Constant::GetReqMessageClazz(MessageType::LOGIN_MSG), &proto::LoginReq::Schema());
    EXPECT_EQ(Constant::GetReqMessageType<proto::PurchaseCallBackReq>(), MessageType::PURCHASE_CALL_BACK);
    EXPECT_EQ(Constant::Res_Msgs().Forward[MessageType::SAVE_USER_DATA], &proto::SaveUserDataRes::Schema());
    // The stage and room-switch types have classes but no entries.
    for (const MessageType type : {MessageType::STAGE_START, MessageType::STAGE_END, MessageType::SWITCH_ROOM})
        EXPECT_THROW(Constant::GetReqMessageClazz(type), Backend::MissingKeyError);
    EXPECT_THROW(Constant::GetReqMessageType<proto::StageStartReq>(), Backend::MissingKeyError);
}

TEST(TwoWayMap, RefusesDuplicatesAfterStoringWhatCameFirst) {
    Backend::Map<int, std::string> map;
    map.Add(1, "one");
    EXPECT_THROW(map.Add(1, "uno"), Backend::DuplicateKeyError);
    EXPECT_FALSE(map.Reverse.Contains("uno"));
    // A new key with a value already held keeps the forward pair.
    EXPECT_THROW(map.Add(2, "one"), Backend::DuplicateKeyError);
    EXPECT_EQ(map.Forward[2], "one");
    EXPECT_EQ(map.Reverse["one"], 1);
}

TEST(Envelope, NeverReportsFullStateUpdates) {
    proto::LoginRes response;
    response._resultCode = proto::ResultCode::OK;
    EXPECT_FALSE(response.HasFullStateUpdates());
}

} // namespace
