#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Object.h"
#include "platform/inject/Binder.h"
#include "server/GameServerCommunicator.h"
#include "server/IGameServerMediatorService.h"
#include "server/ResponseHandlingService.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class ContextBeingDestroyedSignal;
class IConfigurationManager;
class IConnectivityService;
class ShowPopupSignal;

class FullStateUpdateSignal;

// Handlers of every answer, which scripts may add.
class GameServerResponseDispatcher {
public:
    using BaseResponseHandlerDelegate = Callback<void(const Ref<proto::BaseServerResponse>&)>;

    void AddBaseResponseHandler(BaseResponseHandlerDelegate handler);
    void RemoveBaseResponseHandler(const BaseResponseHandlerDelegate& handler);
    void Clear();
    // Only handlers of the base response class are kept.
    template <class T>
    void Add(BaseResponseHandlerDelegate handler) {
        if constexpr (std::is_same_v<T, proto::BaseServerResponse>)
            AddBaseResponseHandler(std::move(handler));
    }
    void DispatchResponse(const Ref<proto::BaseServerResponse>& response);

    std::vector<BaseResponseHandlerDelegate> DefaultHandlers;
};

// A communicator and the address it serves a channel with; an empty address means its own.
struct CommunicatorWrapper {
    Ref<IServerCommunicator> Communicator;
    std::string ServerAddress;
};

// The game server mediator: builds each request with its envelope, sends it when the network, a communicator and
// (for session requests) a session token allow, checks the answer and settles the caller's promise.
class GameServerMediatorService : public Object, public IGameServerMediatorService {
public:
    static constexpr const char* ERROR_COMMUNICATOR_NOT_SET_UP = "Communicator of type: {0} is not setup correctly.";
    static constexpr const char* INVALID_RESPONSE = "Response is null or empty";

    // A direct request's answer: the request as built, and the response, or nothing without network.
    using AnswerCallback = std::function<void(const Ref<proto::BaseServerRequest>&, const Response<Message>*)>;

    void Inject(Injector& inject);
    void OnInjected();
    void Deconstruct();
    ~GameServerMediatorService() override;

    bool HasRequestsInQueue() const override;
    Signal<Ref<proto::BaseServerResponse>>& ResponseReceived() override;
    void SetCommunicator(GameCommunicationType communicationType, Ref<IServerCommunicator> communicator,
                         std::string serverAddress) override;
    Ref<IServerCommunicator> GetCommunicator(GameCommunicationType communicationType) const override;

    Promise<Ref<proto::LoginRes>> RequestLogin(RequestLoginData requestLoginData) override;
    Promise<Ref<proto::StageStartRes>> RequestStageStart(int levelId, std::vector<int> useItemIds) override;
    Promise<Ref<proto::StageEndRes>> RequestStageEnd(int levelId, int score, int star, int pvpCoin) override;
    Promise<Ref<proto::FurnitureDecorateRes>> RequestFurnitureDecorate(int furnitureId, int decorateId) override;
    Promise<Ref<proto::SaveUserDataRes>>
    RequestSaveUserData(std::vector<Ref<proto::SaveUserDataReq::Data>> datas) override;
    Promise<Ref<proto::RemoveBindingRes>> RemoveBinding() override;
    Promise<Ref<proto::PurchaseCallBackRes>> CheckPurchaseResult(const proto::PurchaseCallBackReq& request) override;

    // The offline messages that go with a request, in their order.
    static std::vector<Ref<proto::OfflineMessage>> GetSendMsgList();
    // A new request of the class with its envelope filled. Throws Backend::MissingKeyError for a class without a
    // message type.
    template <class T>
    Ref<T> GenerateServerRequest(bool syncOffline) const {
        auto request = MakeRef<T>();
        FillEnvelope(*request, syncOffline);
        return request;
    }
    void FillEnvelope(proto::BaseServerRequest& request, bool syncOffline) const;
    // Sends at once when the network is there; the callback gets no response when it is not.
    void SendRequest(proto::MessageType endPoint, Ref<proto::BaseServerRequest> request,
                     const MessageInfo& responseType, GameCommunicationType communicationType, AnswerCallback callback,
                     bool reLoginOnNoInternet, bool inParallel, const std::vector<std::string>& urlParameters);
    // Sends a request of the session, which waits for ever while no session token exists.
    Promise<Ref<Message>> PromiseSessionRequest(Ref<proto::BaseServerRequest> request, proto::MessageType endpoint,
                                                const MessageInfo& responseType,
                                                GameCommunicationType communicationType, bool rejectOnLogicalErrors,
                                                bool inParallel, FailedResponseRecoveryType failedResponseRecoveryType,
                                                const std::string& serverAddress);
    // Only forwards: every session request goes the way of a direct one.
    void SendSessionRequest(proto::MessageType endPoint, Ref<proto::BaseServerRequest> request,
                            const MessageInfo& responseType, GameCommunicationType communicationType,
                            AnswerCallback callback, bool inParallel, const std::vector<std::string>& urlParameters);
    void FullStateUpdate(const Ref<proto::BaseServerResponse>& response);
    // The refusal of an answer: its transport message, its error number and the answer.
    template <class T>
    static GameServerCommunicationException<T> GetGameServerException(proto::MessageType endpoint,
                                                                      const Response<Message>* response) {
        std::optional<Response<T>> typed;
        if (response)
            typed = response->template As<T>();
        return GameServerCommunicationException<T>(
            response && response->ServerResponse ? response->ServerResponse->ErrorMessage : std::string(),
            ErrorCodeUtils::GetServerResponseErrorCode(endpoint, response), std::move(typed));
    }

    // The session of the last good login.
    const std::string& UserId() const;

    Ref<ShowPopupSignal> ShowPopupSignal_;
    Ref<FullStateUpdateSignal> FullStateUpdateSignal_;
    Ref<IConnectivityService> ConnectivityService;
    Ref<IConfigurationManager> ConfigurationManager;
    Ref<IResponseHandlingService> ResponseHandlingService;
    Ref<ContextBeingDestroyedSignal> ContextBeingDestroyedSignal_;
    Ref<GameServerResponseDispatcher> ResponseDispatcher;

private:
    void OnContextBeingDestroyed();
    void OnAnswer(const Ref<proto::BaseServerRequest>& request, const std::vector<Ref<proto::OfflineMessage>>& sent,
                  const AnswerCallback& callback, const Response<Message>& response);
    // Takes the messages that the server has accepted out of the local queue; those queued since stay.
    static void RemoveSentOfflineMessages(const std::vector<Ref<proto::OfflineMessage>>& sent);
    static std::exception_ptr CreateException(const Response<Message>* response, const std::string& format);

    std::map<GameCommunicationType, CommunicatorWrapper> communicators;
    int _requestsCounter = 0;
    std::string _userId;
    std::string _sessionToken;
    Signal<Ref<proto::BaseServerResponse>> responseReceived;
};
