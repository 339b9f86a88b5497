/*
 * Turns game operations into server requests, hands them to the communicator of a channel and
 * settles a promise from the answer. An operation builds its request with the current user id and
 * session token, then goes either through the session path, which needs a token, or straight to
 * SendRequest, as login and the purchase check do. Answers come back through OnAnswer, which trims
 * the local offline queue, runs the operation's callback and then tells the general listeners. A
 * good login stores the id and token that later requests copy, so session operations have to be
 * built after it.
 */
#include "server/GameServerMediatorService.h"
#include "app/login/LoginCommand.h"
#include "app/login/ReconnectCommands.h"

#include "analytics/ZPlatformUtils.h"
#include "app/Version.h"
#include "app/context/ApplicationContext.h"
#include "app/inject/ApplicationLifecycle.h"
#include "app/preloader/PreloaderUtils.h"
#include "core/configuration/ConfigurationSettings.h"
#include "core/logs/ZLogger.h"
#include "core/time/ServerTimeTranslator.h"
#include "core/time/ZTimeUtils.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/TextFormat.h"
#include "playerdata/LocalDataMgr.h"
#include "schema/protocol/Constant.h"
#include "server/IConnectivityService.h"
#include "server/SessionModel.h"
#include "server/WebUtils.h"
#include "ui/popup/PopupView.h"
#include "ui/popup/ShowPopupData.h"

#include <set>

namespace {

// The one error of an answer that is missing or has no transport record.
const std::exception_ptr& InvalidResponseError() {
    // Built on the first call and kept for the life of the program, so every caller gets a pointer
    // to the same exception object.
    static const std::exception_ptr error =
        std::make_exception_ptr(std::runtime_error(GameServerMediatorService::INVALID_RESPONSE));
    return error;
}

// The same promise with its message taken as the operation's response class.
template <class T>
Promise<Ref<T>> Typed(Object* owner, const Promise<Ref<Message>>& promise) {
    // Both handlers hold copies of this promise, and the caller gets another, so the function
    // relies on copies sharing one state. A source that is left pending leaves the typed promise
    // pending too, as happens to a session request without a token.
    Promise<Ref<T>> typed;
    promise.Then({owner, [typed](const Ref<Message>& message) { typed.Resolve(message.As<T>()); }});
    promise.FailWith({owner, [typed](std::exception_ptr error) { typed.Reject(error); }});
    return typed;
}

} // namespace

// Answer handlers

void GameServerResponseDispatcher::AddBaseResponseHandler(BaseResponseHandlerDelegate handler) {
    // Duplicates are not filtered: a handler added twice runs twice per answer.
    DefaultHandlers.push_back(std::move(handler));
}

void GameServerResponseDispatcher::RemoveBaseResponseHandler(const BaseResponseHandlerDelegate& handler) {
    // Takes out the first equal handler and does nothing when there is none. A handler added twice
    // therefore needs two removals.
    if (const auto found = std::ranges::find(DefaultHandlers, handler); found != DefaultHandlers.end())
        DefaultHandlers.erase(found);
}

void GameServerResponseDispatcher::Clear() {
    DefaultHandlers.clear();
}

void GameServerResponseDispatcher::DispatchResponse(const Ref<proto::BaseServerResponse>& response) {
    // The loop runs over a copy, so a handler may add, remove or clear handlers without
    // invalidating the iteration. Such a change counts from the next dispatch: a handler removed
    // by an earlier one still gets the current answer.
    const std::vector<BaseResponseHandlerDelegate> snapshot = DefaultHandlers;
    for (const BaseResponseHandlerDelegate& handler : snapshot)
        handler(response);
}

// Life

void GameServerMediatorService::Inject(Injector& inject) {
    inject(ShowPopupSignal_);
    inject(FullStateUpdateSignal_);
    inject(ConnectivityService);
    inject(ConfigurationManager);
    inject(ResponseHandlingService);
    inject(ContextBeingDestroyedSignal_);
    inject(ResponseDispatcher);
}

// Has to run after Inject, since it tests the injected references. A dispatcher set later is not
// connected, because the listener is added here or not at all.
void GameServerMediatorService::OnInjected() {
    if (ContextBeingDestroyedSignal_)
        ContextBeingDestroyedSignal_->AddListener({this, &GameServerMediatorService::OnContextBeingDestroyed});
    if (ResponseDispatcher)
        responseReceived.AddListener({this, [this](const Ref<proto::BaseServerResponse>& response) {
                                          // Tested again at dispatch time, as the reference is a
                                          // public field that may have been emptied since the
                                          // listener was added.
                                          if (ResponseDispatcher)
                                              ResponseDispatcher->DispatchResponse(response);
                                      }});
}

// Undoes OnInjected, and the destructor calls it again, so it may run twice on one object. The
// listener is found by rebuilding the same object and method pair, which must match the one used
// when adding.
void GameServerMediatorService::Deconstruct() {
    if (ContextBeingDestroyedSignal_)
        ContextBeingDestroyedSignal_->RemoveListener({this, &GameServerMediatorService::OnContextBeingDestroyed});
    // Drops the listeners that others added through ResponseReceived() as well, not just the one
    // that feeds the dispatcher.
    responseReceived.RemoveAllListeners();
}

GameServerMediatorService::~GameServerMediatorService() {
    Deconstruct();
}

// Resets the communicators but leaves them registered, so a later SendRequest still finds its
// channel. The user id and session token are kept too.
void GameServerMediatorService::OnContextBeingDestroyed() {
    for (const auto& [channel, wrapper] : communicators)
        if (wrapper.Communicator)
            wrapper.Communicator->Reset();
}

// Channels

bool GameServerMediatorService::HasRequestsInQueue() const {
    // Counts requests handed to a communicator and not yet answered. A request turned back for
    // want of a server address, network or communicator does not enter the count.
    return _requestsCounter > 0;
}

Signal<Ref<proto::BaseServerResponse>>& GameServerMediatorService::ResponseReceived() {
    return responseReceived;
}

void GameServerMediatorService::SetCommunicator(GameCommunicationType communicationType,
                                                Ref<IServerCommunicator> communicator, std::string serverAddress) {
    // Replaces whatever the channel had before, address included. A null communicator can be
    // stored, and SendRequest then treats the channel as not set up.
    communicators[communicationType] = CommunicatorWrapper{std::move(communicator), std::move(serverAddress)};
}

Ref<IServerCommunicator> GameServerMediatorService::GetCommunicator(GameCommunicationType communicationType) const {
    const auto found = communicators.find(communicationType);
    // Null means either that the channel was not registered or that it was registered with a null
    // communicator.
    return found == communicators.end() ? nullptr : found->second.Communicator;
}

const std::string& GameServerMediatorService::UserId() const {
    return _userId;
}

// Building requests

std::vector<Ref<proto::OfflineMessage>> GameServerMediatorService::GetSendMsgList() {
    // Collects references to the queued messages, not copies of them. RemoveSentOfflineMessages
    // later recognises them by address, so cloning here would stop accepted messages from leaving
    // the queue.
    std::vector<Ref<proto::OfflineMessage>> messages;
    for (const Tobrin::DataStore::PlayerMsgListInfo& batch :
         Tobrin::DataStore::LocalDataMgr::Instance().localMsgDataStore.GetLocalPlayerMsgList()) {
        if (!batch.playerMsgList || batch.playerMsgList->msg_list.empty())
            continue;
        for (const Ref<proto::OfflineMessage>& message : batch.playerMsgList->msg_list)
            if (message && message->data)
                messages.push_back(message);
    }
    return messages;
}

void GameServerMediatorService::FillEnvelope(proto::BaseServerRequest& request, bool syncOffline) const {
    // The id and token are copied at build time. A request built before login keeps its empty
    // token even if a login succeeds afterwards, and PromiseSessionRequest judges by that copy,
    // not by the member.
    request._userId = _userId;
    request._sessionToken = _sessionToken;
    // Derived from the request's class, so the type in the envelope agrees with the one
    // PromiseSessionRequest looks up when it is given Message_None.
    request._type = Plugins::Backend::Constant::GetReqMessageType(request.Info());
    // Taken from the translated server time in milliseconds, not read directly from the device
    // clock.
    request._clientTimestamp =
        DateTimeExtention::TotalMilliSeconds(ServerTimeTranslator::Instance().CurrentUtcServerTime());
    // Login, saving, unbinding and the purchase check carry the offline queue. Starting or ending
    // a stage and decorating do not, so their answers leave the queue alone.
    if (syncOffline)
        for (const Ref<proto::OfflineMessage>& message : GetSendMsgList())
            request._offlineMessages.push_back(message);
}

// Sending

void GameServerMediatorService::SendRequest(proto::MessageType endPoint, Ref<proto::BaseServerRequest> request,
                                            const MessageInfo& responseType, GameCommunicationType communicationType,
                                            AnswerCallback callback, bool reLoginOnNoInternet, bool inParallel,
                                            const std::vector<std::string>& urlParameters) {
    // Without a game server address the game plays offline: a request goes unsent, as without network, and nothing
    // asks the player to connect.
    if (ApplicationContext::Instance().ServerUrl().empty()) {
        // The callback runs inside this call, before SendRequest returns, so the caller's promise
        // may already be rejected when it is handed out. A null response is the mark of a request
        // that was not sent.
        callback(request, nullptr);
        return;
    }
    // A missing connectivity service counts as no network, but then there is nothing to show the
    // notice with.
    if (!ConnectivityService || !ConnectivityService->IsInternetReachable()) {
        callback(request, nullptr);
        // The caller's callback has finished by the time the notice is requested, so its promise
        // is settled first.
        if (ApplicationContext::Instance().CheckConnectivity && ConnectivityService)
            ConnectivityService->ShowNoConnection(reLoginOnNoInternet, {});
        return;
    }
    const auto wrapper = communicators.find(communicationType);
    if (wrapper == communicators.end() || !wrapper->second.Communicator) {
        ZLogger::Error(ERROR_COMMUNICATOR_NOT_SET_UP, {EnumName(communicationType)});
        const int errorCode =
            ErrorCodeUtils::GetClientErrorCode(ClientReportableEventType::CommunicatorHasReturnedNull, 0);
        if (ShowPopupSignal_)
            ShowPopupSignal_->Dispatch(MakeRef<ShowPopupData>(PopupType::SomethingWrong, std::any(errorCode),
                                                              PopupPriorityType::Critical, PopupAction::Tail, false,
                                                              GameState::All));
        return;
    }
    // What goes out now is what an accepted answer takes out of the local queue.
    std::vector<Ref<proto::OfflineMessage>> sent = request->_offlineMessages;
    // Counted before the hand-over: a communicator that has been reset answers inside the call.
    ++_requestsCounter;
    // The handler keeps its own references to the request, the sent messages and the callback,
    // because an answer may come long after these locals are gone.
    wrapper->second.Communicator->SendRequest(
        wrapper->second.ServerAddress, endPoint, request, responseType, false, inParallel,
        {this, [this, request, sent = std::move(sent),
                callback](const Response<Message>& response) { OnAnswer(request, sent, callback, response); }},
        nullptr, urlParameters);
}

void GameServerMediatorService::OnAnswer(const Ref<proto::BaseServerRequest>& request,
                                         const std::vector<Ref<proto::OfflineMessage>>& sent,
                                         const AnswerCallback& callback, const Response<Message>& response) {
    // Lowered before anything else, so the callback and listeners see a count without this
    // request. With one request under way, HasRequestsInQueue() is already false inside its
    // callback.
    --_requestsCounter;
    const Ref<proto::BaseServerResponse> data = response.ResponseData.As<proto::BaseServerResponse>();
    // OfflineMessageSyncFail empties the sent messages from the queue just as OK does, so they are
    // not sent again. With another result code, or without readable data, they stay and go out
    // with the next request that syncs.
    if (data && !sent.empty() &&
        (data->_resultCode == proto::ResultCode::OK || data->_resultCode == proto::ResultCode::OfflineMessageSyncFail))
        RemoveSentOfflineMessages(sent);
    // The queue has been trimmed by now, so a request built inside the callback does not carry the
    // accepted messages again. The response pointer should not be kept beyond the call.
    callback(request, &response);
    // Comes after the callback, so listeners to a login answer find the new session already
    // stored. The data is null when the answer held no base response, and listeners get that null
    // as well.
    responseReceived.Dispatch(data);
}

void GameServerMediatorService::RemoveSentOfflineMessages(const std::vector<Ref<proto::OfflineMessage>>& sent) {
    Tobrin::DataStore::LocalPlayerMsgDataStore& store = Tobrin::DataStore::LocalDataMgr::Instance().localMsgDataStore;
    // Comparing bare addresses works because the sent list has held its references since the
    // request went out, so no newer message can have taken over one of these addresses.
    std::set<const proto::OfflineMessage*> accepted;
    for (const Ref<proto::OfflineMessage>& message : sent)
        accepted.insert(message.get());
    // Null messages and those without data count as accepted too. GetSendMsgList skips them, so
    // they would otherwise stay behind and keep their batch from ever becoming empty.
    const auto isAccepted = [&](const Ref<proto::OfflineMessage>& message) {
        return !message || !message->data || accepted.contains(message.get());
    };

    // First finds out whether anything must stay. With batches [A, B] and [C] and all three sent,
    // the whole store is cleared at once. If D joined the second batch meanwhile, the loop below
    // drops the first batch and saves the second with D alone.
    bool anyLeft = false;
    for (const Tobrin::DataStore::PlayerMsgListInfo& batch : store.localPlayerMsgList)
        if (batch.playerMsgList)
            anyLeft = anyLeft || !std::ranges::all_of(batch.playerMsgList->msg_list, isAccepted);
    if (!anyLeft) {
        store.ClearLocalData();
        return;
    }
    // Messages queued while the request was under way stay for the next one.
    for (auto batch = store.localPlayerMsgList.begin(); batch != store.localPlayerMsgList.end();) {
        // A batch without a list has nothing to compare and is left as it is.
        if (!batch->playerMsgList) {
            ++batch;
            continue;
        }
        auto& messages = batch->playerMsgList->msg_list;
        const size_t before = messages.size();
        std::erase_if(messages, isAccepted);
        if (messages.empty()) {
            // The files and the info entry are removed by index while the batch still exists, as
            // erasing it takes the index with it. The erase returns the following batch, hence no
            // increment on this path.
            store.DeletePlayerMsgFiles(batch->index);
            store.DeleteMsgListInfo(batch->index);
            batch = store.localPlayerMsgList.erase(batch);
            continue;
        }
        // Batches that lost nothing are not written again.
        if (messages.size() != before)
            store.SavePlayerMsgByOneFile(batch->index, false);
        ++batch;
    }
    // Runs once, after the loop, so it sees the final set of batches.
    store.SavePlayerMsgInfoBin();
}

std::exception_ptr GameServerMediatorService::CreateException(const Response<Message>* response,
                                                              const std::string& format) {
    // Covers both a request that was not sent and an answer without a transport record; in either
    // case there is no message to format.
    if (!response || !response->ServerResponse)
        return InvalidResponseError();
    const std::string& message = response->ServerResponse->ErrorMessage;
    // The transport message fills {0} of the format, so "timeout" becomes "Response validation
    // failed with error: timeout". An empty format passes the message on unchanged.
    return std::make_exception_ptr(std::runtime_error(format.empty() ? message : FormatInvariant(format, message)));
}

Promise<Ref<Message>> GameServerMediatorService::PromiseSessionRequest(
    Ref<proto::BaseServerRequest> request, proto::MessageType endpoint, const MessageInfo& responseType,
    GameCommunicationType communicationType, bool rejectOnLogicalErrors, bool inParallel,
    FailedResponseRecoveryType failedResponseRecoveryType, const std::string& serverAddress) {
    // The session operations below pass Message_None and leave the endpoint to be found from the
    // request's class.
    if (endpoint == proto::MessageType::Message_None)
        endpoint = Plugins::Backend::Constant::GetReqMessageType(request->Info());
    Promise<Ref<Message>> promise;
    // Without a session nothing is sent, and the promise waits for ever; so too while the game plays on offline
    // because the server keeps saying that the session has expired.
    if (request->_sessionToken.empty() || ResponseHandlingService::IsPlayingOffline())
        return promise;
    const ResponseValidationType validation =
        rejectOnLogicalErrors ? ResponseValidationType::All : ResponseValidationType::CommunicationOnly;
    SendRequest(endpoint, request, responseType, communicationType,
                [this, promise, endpoint, validation, failedResponseRecoveryType](const Ref<proto::BaseServerRequest>&,
                                                                                  const Response<Message>* response) {
                    // Reached when SendRequest turned the request back, which happens before this
                    // function returns, so the caller receives a promise that is already rejected.
                    if (!response) {
                        promise.Reject(std::runtime_error("Response is null"));
                        return;
                    }
                    // Done before validation, so a full state carried by an answer reaches its
                    // listeners even if the answer is then refused, and before the promise
                    // resolves.
                    FullStateUpdate(response->ResponseData.As<proto::BaseServerResponse>());
                    // Without a handling service no answer can pass, and the promise is rejected.
                    if (ResponseHandlingService && ResponseHandlingService->ValidateResponse(
                                                       response, endpoint, validation, failedResponseRecoveryType)) {
                        promise.Resolve(response->ResponseData);
                        return;
                    }
                    promise.Reject(CreateException(response, "Response validation failed with error: {0}"));
                },
                false, inParallel, {serverAddress});
    return promise;
}

void GameServerMediatorService::FullStateUpdate(const Ref<proto::BaseServerResponse>& response) {
    // Answers without full state updates, and null ones, pass silently.
    if (response && response->HasFullStateUpdates() && FullStateUpdateSignal_)
        FullStateUpdateSignal_->Dispatch(response);
}

// Operations

Promise<Ref<proto::LoginRes>> GameServerMediatorService::RequestLogin(RequestLoginData requestLoginData) {
    // Offline by configuration: there is no answer to miss, so the login fails without an error report.
    if (ApplicationContext::Instance().ServerUrl().empty())
        return Promise<Ref<proto::LoginRes>>::Rejected(
            GameServerCommunicationException<proto::LoginRes>("no game server is configured", 0));
    const auto request = GenerateServerRequest<proto::LoginReq>(true);
    // Replaces the id from the envelope, which is empty until a login succeeds on this object,
    // with the last one the preloader knows.
    request->_userId = PreloaderUtils::GetLastUserId();
    request->udid = requestLoginData.UDID;
    request->platform = KTPlatformUtils::ToServerPlatformType(TargetPlatformHelper::CurrentDeploymentPlatform());
    request->clientVersion = GameVersion();
    request->facebookId = requestLoginData.FBID;
    request->country = ZPlatformUtils::Instance()->GetCountryCode();
    request->group = ApplicationContext::Instance().configGroup;
    request->appleId = requestLoginData.AppleId;
    // The desktop's analytics collector keeps no id of its own for the device.
    request->distinctId = {};

    Promise<Ref<proto::LoginRes>> promise;
    // Sent directly, because the session path would leave a first login, which has no token yet,
    // pending for ever.
    SendRequest(
        proto::MessageType::LOGIN_MSG, request, proto::LoginRes::Schema(), GameCommunicationType::Main,
        [this, promise](const Ref<proto::BaseServerRequest>&, const Response<Message>* response) {
            const bool valid = ResponseHandlingService &&
                               ResponseHandlingService->ValidateResponse(response, proto::MessageType::LOGIN_MSG,
                                                                         ResponseValidationType::All,
                                                                         FailedResponseRecoveryType::None);
            // A refused login leaves the stored user id and token untouched, so an earlier session
            // stays in use.
            if (!valid) {
                promise.Reject(GetGameServerException<proto::LoginRes>(proto::MessageType::LOGIN_MSG, response));
                return;
            }
            const Ref<proto::LoginRes> login = response->ResponseData.As<proto::LoginRes>();
            // Stored before the promise resolves, so a request built by whoever waits for the
            // login already carries the new session.
            _userId = login->userId;
            _sessionToken = login->sessionToken;
            promise.Resolve(login);
        },
        false, false, {});
    return promise;
}

Promise<Ref<proto::StageStartRes>> GameServerMediatorService::RequestStageStart(int levelId,
                                                                                std::vector<int> useItemIds) {
    // Like the other session operations, this stays pending when no login has succeeded. It asks
    // for FullStateOrReconnect recovery, whereas saving and unbinding ask for none.
    const auto request = GenerateServerRequest<proto::StageStartReq>(false);
    request->stageId = levelId;
    request->useItemIds = std::move(useItemIds);
    return Typed<proto::StageStartRes>(
        this, PromiseSessionRequest(request, proto::MessageType::Message_None, proto::StageStartRes::Schema(),
                                    GameCommunicationType::Main, false, false,
                                    FailedResponseRecoveryType::FullStateOrReconnect, {}));
}

Promise<Ref<proto::StageEndRes>> GameServerMediatorService::RequestStageEnd(int levelId, int, int star, int) {
    const auto request = GenerateServerRequest<proto::StageEndReq>(false);
    request->stageId = levelId;
    request->star = star;
    return Typed<proto::StageEndRes>(this, PromiseSessionRequest(request, proto::MessageType::Message_None,
                                                                 proto::StageEndRes::Schema(),
                                                                 GameCommunicationType::Main, false, false,
                                                                 FailedResponseRecoveryType::FullStateOrReconnect, {}));
}

Promise<Ref<proto::FurnitureDecorateRes>> GameServerMediatorService::RequestFurnitureDecorate(int furnitureId,
                                                                                              int decorateId) {
    const auto request = GenerateServerRequest<proto::FurnitureDecorateReq>(false);
    request->furnitureId = furnitureId;
    request->decorateId = decorateId;
    return Typed<proto::FurnitureDecorateRes>(
        this, PromiseSessionRequest(request, proto::MessageType::Message_None, proto::FurnitureDecorateRes::Schema(),
                                    GameCommunicationType::Main, false, false,
                                    FailedResponseRecoveryType::FullStateOrReconnect, {}));
}

Promise<Ref<proto::SaveUserDataRes>>
GameServerMediatorService::RequestSaveUserData(std::vector<Ref<proto::SaveUserDataReq::Data>> datas) {
    // The offline queue travels along, and on acceptance it is trimmed before the returned promise
    // resolves.
    const auto request = GenerateServerRequest<proto::SaveUserDataReq>(true);
    request->datas = std::move(datas);
    return Typed<proto::SaveUserDataRes>(
        this, PromiseSessionRequest(request, proto::MessageType::Message_None, proto::SaveUserDataRes::Schema(),
                                    GameCommunicationType::Main, false, false, FailedResponseRecoveryType::None, {}));
}

Promise<Ref<proto::RemoveBindingRes>> GameServerMediatorService::RemoveBinding() {
    // Has no fields of its own: the envelope's user id and token say whose binding is meant. The
    // stored session is not changed by the answer.
    const auto request = GenerateServerRequest<proto::RemoveBindingReq>(true);
    return Typed<proto::RemoveBindingRes>(
        this, PromiseSessionRequest(request, proto::MessageType::Message_None, proto::RemoveBindingRes::Schema(),
                                    GameCommunicationType::Main, false, false, FailedResponseRecoveryType::None, {}));
}

Promise<Ref<proto::PurchaseCallBackRes>>
GameServerMediatorService::CheckPurchaseResult(const proto::PurchaseCallBackReq& given) {
    // Three fields are copied into a fresh request, so the envelope is filled here and whatever
    // the caller's object holds in its own envelope is ignored.
    const auto request = GenerateServerRequest<proto::PurchaseCallBackReq>(true);
    request->data = given.data;
    request->type = given.type;
    request->itemId = given.itemId;

    Promise<Ref<proto::PurchaseCallBackRes>> promise;
    // Goes around the session path, so it is sent even without a token and its answer is not
    // validated here. The promise is rejected just when there is no response at all; an answer
    // with an error code still resolves, and the caller has to read it.
    SendRequest(proto::MessageType::PURCHASE_CALL_BACK, request, proto::PurchaseCallBackRes::Schema(),
                GameCommunicationType::Main,
                [promise](const Ref<proto::BaseServerRequest>&, const Response<Message>* response) {
                    if (!response) {
                        promise.Reject(GameServerCommunicationException<proto::PurchaseCallBackRes>("", 0));
                        return;
                    }
                    ZLogger::CustomFormat("Purchase check answered with {0} s left", LogLevel::Trace,
                                          {response->ExecutionTime});
                    // An answer that could not be read is passed on as an empty one, which the caller reads as not
                    // passed.
                    Ref<proto::PurchaseCallBackRes> answer = response->ResponseData.As<proto::PurchaseCallBackRes>();
                    promise.Resolve(answer ? answer : MakeRef<proto::PurchaseCallBackRes>());
                },
                false, false, {});
    return promise;
}
