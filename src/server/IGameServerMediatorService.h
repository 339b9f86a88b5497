#pragma once

#include "platform/base/NamedEnum.h"
#include "platform/base/Promise.h"
#include "platform/base/Ref.h"
#include "schema/protocol/Messages.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// How a request to the game server ended on the wire.
NAMED_ENUM(ResponseStatusType, Pending = 0, Ok = 1, Timeout = 2, Fail = 3);

// An answer of the game server: the transport status and, when the answer decoded, its message.
template <class T>
struct Response {
    ResponseStatusType status = ResponseStatusType::Pending;
    Ref<T> data;

    bool HasResponseData() const { return data != nullptr; }
};

// A request that the game server did not answer as asked. ErrorCode is the number the popups show: 0 when no
// answer came, else 1, the message type and a three-digit code read as one number.
class GameServerCommunicationError : public std::runtime_error {
public:
    GameServerCommunicationError(const std::string& message, int errorCode)
        : std::runtime_error(message), ErrorCode(errorCode) {}

    int ErrorCode = 0;
};

template <class T>
class GameServerCommunicationException : public GameServerCommunicationError {
public:
    GameServerCommunicationException(const std::string& message, int errorCode,
                                     std::optional<::Response<T>> response = std::nullopt)
        : GameServerCommunicationError(message, errorCode), Response(std::move(response)) {}

    // Absent when no answer arrived.
    std::optional<::Response<T>> Response;
};

// Who signs in: the device and the identities that the sign-in steps gathered.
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

// The one entry for requests to the game server. Each answers with a promise of the response message.
class IGameServerMediatorService {
public:
    virtual ~IGameServerMediatorService() = default;

    // Signs in. Rejected with a GameServerCommunicationException<proto::LoginRes> when the server cannot be reached
    // or refuses; at once when no server address is configured.
    virtual Promise<Ref<proto::LoginRes>> RequestLogin(RequestLoginData requestLoginData) = 0;

    // Sends the sections in one save request. The promise is resolved with the answer whatever its result code, and
    // is not resolved when no answer comes back.
    virtual Promise<Ref<proto::SaveUserDataRes>>
    RequestSaveUserData(std::vector<Ref<proto::SaveUserDataReq::Data>> datas) = 0;
    // Whether requests are still waiting for their answers.
    virtual bool HasRequestsInQueue() const { return false; }
};
