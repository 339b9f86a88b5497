#pragma once

#include "platform/base/NamedEnum.h"
#include "platform/base/Promise.h"
#include "platform/base/Ref.h"
#include "platform/base/Signal.h"
#include "schema/protocol/Messages.h"
#include "server/ServerResponse.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class IServerCommunicator;

// The channels a communicator can serve; the game sets up only Main.
NAMED_ENUM(GameCommunicationType, Main = 0, Mission = 1, StickerBook = 2);

// A request that the game server did not answer as asked. ErrorCode is the number the popups show: 0 when no
// answer came, else 1, the message type and a three-digit code read as one number.
class GameServerCommunicationError : public std::runtime_error {
public:
    GameServerCommunicationError(const std::string& message, int errorCode);

    int ErrorCode = 0;
};

// The same with the answer itself, when there was one.
template <class T>
class GameServerCommunicationException : public GameServerCommunicationError {
public:
    GameServerCommunicationException(const std::string& message, int errorCode,
                                     std::optional<::Response<T>> response = std::nullopt)
        : GameServerCommunicationError(message, errorCode), Response(std::move(response)) {}

    // Absent when no answer arrived.
    std::optional<::Response<T>> Response;
};

// Who signs in: the device and the identities that the sign-in steps gathered. The login sends only the device id,
// the social-network id and the Apple id.
struct RequestLoginData {
    std::string UDID;
    std::string TPID;
    std::string FBID;
    std::string FBAccessToken;
    std::string FBBusinessToken;
    std::string PushNotificationsToken;
    std::optional<int64_t> SelectedAvatarId;
    std::string Name;
    std::string AppleId;
    std::string CountryCode;

    // Never shows the access token.
    std::string ToString() const;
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
    virtual Promise<Ref<proto::LoginRes>> RequestLogin(RequestLoginData requestLoginData) = 0;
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
