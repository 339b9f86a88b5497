#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Object.h"
#include "platform/base/Ref.h"
#include "server/GameServerRequest.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

class PDMonoHelperConcrete;

using RequestCallback = Callback<void(IServerRequest&)>;

// Where a communicator hands its requests.
class IRequestsMarshal : public IServerRequestCallbacks {
public:
    virtual void SendRequest(Ref<IServerRequest> gameServerRequest, RequestCallback callback) = 0;
    virtual void Reset() = 0;
};

// Runs the game server's requests one at a time, in the order they came, polling the running one once per frame
// on the toolkit's persistent host. Parallel requests run beside the queue; a request that needs no result is
// started and forgotten.
class SequentialRequestsMarshal : public Object, public IRequestsMarshal {
public:
    static constexpr const char* CALLBACK_ERROR_FORMAT = "Failed while calling callback: {0}";

    SequentialRequestsMarshal();
    ~SequentialRequestsMarshal() override;

    // Throws std::invalid_argument for a missing request or callback.
    void SendRequest(Ref<IServerRequest> gameServerRequest, RequestCallback callback) override;
    // Stops the polling: requests still queued are never started nor answered.
    void Reset() override;

    // One poll; the host calls it every frame.
    void OnUpdate();

private:
    void StartParallelRequests();
    void Forward(IServerRequest& request);
    void Finalize(const Ref<IServerRequest>& request);

    std::deque<Ref<IServerRequest>> _gameServerRequests;
    std::vector<Ref<IServerRequest>> _parallelServerRequests;
    std::map<std::string, Ref<IServerRequest>> _executingParallelRequests;
    std::map<IServerRequest*, std::pair<Ref<IServerRequest>, RequestCallback>> _callbacksByRequest;
    Ref<IServerRequest> _pendingRequest;
    Handle<PDMonoHelperConcrete> host;
    bool subscribed = false;
};
