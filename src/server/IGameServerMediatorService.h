#pragma once

#include "platform/base/NamedEnum.h"
#include "platform/base/Promise.h"
#include "platform/base/Ref.h"
#include "platform/base/Signal.h"
#include "schema/protocol/Messages.h"
#include "server/ServerResponse.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class IServerCommunicator;
struct RequestLoginData;

// The channels a communicator can serve; the game sets up only Main.
NAMED_ENUM(GameCommunicationType, Main = 0, Mission = 1, StickerBook = 2);

// A refused answer of the game server, with its error number and the answer itself when there was one.
template <class T>
class GameServerCommunicationException : public std::runtime_error {
public:
    GameServerCommunicationException(const std::string& message, int errorCode,
                                     std::optional<::Response<T>> response = std::nullopt)
        : std::runtime_error(message), ErrorCode(errorCode), Response(std::move(response)) {}

    int ErrorCode = 0;
    std::optional<::Response<T>> Response;
};

// The one way to the game server: each operation builds its request, sends it when it can and answers with a
// promise of the response.
class IGameServerMediatorService {
public:
    virtual ~IGameServerMediatorService() = default;

    // Requests handed to a communicator and not yet answered.
    virtual bool HasRequestsInQueue() const = 0;
    // Raised with every answer's message, which may be empty.
    virtual Signal<Ref<proto::BaseServerResponse>>& ResponseReceived() = 0;
    virtual void SetCommunicator(GameCommunicationType communicationType, Ref<IServerCommunicator> communicator,
                                 std::string serverAddress) = 0;
    virtual Ref<IServerCommunicator> GetCommunicator(GameCommunicationType communicationType) const = 0;

    // Rejected with GameServerCommunicationException<LoginRes> unless the server says OK.
    virtual Promise<Ref<proto::LoginRes>> RequestLogin(const RequestLoginData& requestLoginData) = 0;
    virtual Promise<Ref<proto::StageStartRes>> RequestStageStart(int levelId, std::vector<int> useItemIds) = 0;
    virtual Promise<Ref<proto::StageEndRes>> RequestStageEnd(int levelId, int score, int star, int pvpCoin) = 0;
    virtual Promise<Ref<proto::FurnitureDecorateRes>> RequestFurnitureDecorate(int furnitureId, int decorateId) = 0;
    // Sends the sections in one save request. The promise is resolved with the answer whatever its result code, and
    // is not resolved when no answer comes back.
    virtual Promise<Ref<proto::SaveUserDataRes>>
    RequestSaveUserData(std::vector<Ref<proto::SaveUserDataReq::Data>> datas) = 0;
    virtual Promise<Ref<proto::RemoveBindingRes>> RemoveBinding() = 0;
    // Resolved with whatever came back; the caller checks it.
    virtual Promise<Ref<proto::PurchaseCallBackRes>> CheckPurchaseResult(const proto::PurchaseCallBackReq& request) = 0;
};
