/*
 * Gives fixed answers for connectivity and inert ones for the game server, so a test derives from
 * a stub and overrides just what it needs. The retry count is the one setting that is stored.
 * Nothing here fires the two signals, but they are returned by reference, so a test can dispatch
 * them to listeners.
 */
#pragma once

#include "server/IConnectivityService.h"
#include "server/IGameServerMediatorService.h"
#include "server/SessionModel.h"

// Connectivity that is always there and shows nothing; tests override what they watch.
struct StubConnectivityService : IConnectivityService {
    int ConnectionRetryTimeout() const override { return 30; }
    // Returns what the setter below stored, so code that counts its retries sees its own progress.
    int ConnectionRetryCount() const override { return retries; }
    void ConnectionRetryCount(int count) override { retries = count; }
    bool IsInternetReachable() const override { return true; }
    Signal<>& RequestSucceededSignal() override { return succeeded; }
    // The action is dropped, so whatever waits for it does not go on.
    void ShowNoConnection(bool, Action) override {}
    void SuccessfulConnectionResponse() override {}

    int retries = 0;
    Signal<> succeeded;
};

// A server mediator whose operations never answer; tests override what they answer.
struct StubServerMediator : IGameServerMediatorService {
    bool HasRequestsInQueue() const override { return false; }
    Signal<Ref<proto::BaseServerResponse>>& ResponseReceived() override { return received; }
    void SetCommunicator(GameCommunicationType, Ref<IServerCommunicator>, std::string) override {}
    // Null whatever was set, as SetCommunicator keeps nothing.
    Ref<IServerCommunicator> GetCommunicator(GameCommunicationType) const override { return nullptr; }
    // This and the requests below hand out a default-made promise and keep no copy to resolve.
    Promise<Ref<proto::LoginRes>> RequestLogin(RequestLoginData) override { return {}; }
    Promise<Ref<proto::StageStartRes>> RequestStageStart(int, std::vector<int>) override { return {}; }
    Promise<Ref<proto::StageEndRes>> RequestStageEnd(int, int, int, int) override { return {}; }
    Promise<Ref<proto::FurnitureDecorateRes>> RequestFurnitureDecorate(int, int) override { return {}; }
    Promise<Ref<proto::SaveUserDataRes>> RequestSaveUserData(std::vector<Ref<proto::SaveUserDataReq::Data>>) override {
        return {};
    }
    Promise<Ref<proto::RemoveBindingRes>> RemoveBinding() override { return {}; }
    Promise<Ref<proto::PurchaseCallBackRes>> CheckPurchaseResult(const proto::PurchaseCallBackReq&) override {
        return {};
    }

    Signal<Ref<proto::BaseServerResponse>> received;
};
