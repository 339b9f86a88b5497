#pragma once

#include "platform/base/Promise.h"
#include "platform/base/Ref.h"
#include "schema/protocol/Messages.h"

#include <vector>

// The game server as the player data uses it.
class IGameServerMediatorService {
public:
    virtual ~IGameServerMediatorService() = default;

    // Sends the sections in one save request. The promise is resolved with the answer whatever its result code, and
    // is not resolved when no answer comes back.
    virtual Promise<Ref<proto::SaveUserDataRes>>
    RequestSaveUserData(std::vector<Ref<proto::SaveUserDataReq::Data>> datas) = 0;
};
