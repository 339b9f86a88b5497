/*
 * Takes requests in SendRequest, keeps each with its callback in one map, and answers them from a
 * frame listener that polls for completion. Parallel requests are started inside SendRequest,
 * while the others wait in a deque until OnUpdate moves the front one into the single pending
 * slot. Both paths end in Finalize, which takes the callback out of the map and runs it. After
 * Reset nothing more is finalized.
 */
#include "server/SequentialRequestsMarshal.h"

#include "core/logs/ZLogger.h"
#include "core/toolkit/PlimsaBehaviour.h"

#include <stdexcept>

SequentialRequestsMarshal::SequentialRequestsMarshal() {
    PDMonoHelperConcrete& helper = PDMonoHelper::HelperGameObject();
    helper.OnUpdateFrame.AddListener({this, &SequentialRequestsMarshal::OnUpdate});
    helper.Destroyed.AddListener({this, &SequentialRequestsMarshal::Reset});
    host = &helper;
    subscribed = true;
}

SequentialRequestsMarshal::~SequentialRequestsMarshal() = default;

void SequentialRequestsMarshal::SendRequest(Ref<IServerRequest> gameServerRequest, RequestCallback callback) {
    if (!gameServerRequest)
        throw std::invalid_argument("gameServerRequest");
    if (!callback)
        throw std::invalid_argument("callback");
    // Such a request is neither forwarded nor tracked, so it raises none of this object's events
    // and its callback is dropped.
    if (gameServerRequest->DontNeedResult()) {
        gameServerRequest->StartRequest();
        return;
    }
    // The map entry holds a reference to the request, so its address cannot be reused while it
    // serves as the key. Sending a request that is still waiting adds nothing, and the first
    // callback stays.
    if (!_callbacksByRequest.contains(gameServerRequest.get())) {
        if (gameServerRequest->IsParallel())
            _parallelServerRequests.push_back(gameServerRequest);
        else
            _gameServerRequests.push_back(gameServerRequest);
        _callbacksByRequest.emplace(gameServerRequest.get(), std::pair(gameServerRequest, std::move(callback)));
    }
    StartParallelRequests();
}

void SequentialRequestsMarshal::Reset() {
    if (!subscribed)
        return;
    subscribed = false;
    if (host) {
        host->OnUpdateFrame.RemoveListener({this, &SequentialRequestsMarshal::OnUpdate});
        host->Destroyed.RemoveListener({this, &SequentialRequestsMarshal::Reset});
    }
}

void SequentialRequestsMarshal::StartParallelRequests() {
    // Swapping the list out first lets a listener that sends another request during StartRequest
    // append to a fresh vector instead of the one being walked.
    for (const Ref<IServerRequest>& request : std::exchange(_parallelServerRequests, {})) {
        if (_executingParallelRequests.contains(request->RequestId()))
            continue;
        Forward(*request);
        _executingParallelRequests.emplace(request->RequestId(), request);
        request->StartRequest();
    }
}

void SequentialRequestsMarshal::Forward(IServerRequest& request) {
    request.OnSendRequest.AddListener(
        {this, [this](const ServerRequestEventArgs& args) { OnSendRequest.Dispatch(args); }});
    request.OnReceivedResponse.AddListener(
        {this, [this](const ServerResponse& response) { OnReceivedResponse.Dispatch(response); }});
    request.OnRetry.AddListener({this, [this](const ServerResponse& response) { OnRetry.Dispatch(response); }});
    request.OnError.AddListener({this, [this](const ServerResponse& response) { OnError.Dispatch(response); }});
}

void SequentialRequestsMarshal::Finalize(const Ref<IServerRequest>& request) {
    const auto found = _callbacksByRequest.find(request.get());
    if (found == _callbacksByRequest.end())
        return;
    // The callback is moved out and its entry erased before the call, so a callback may send the
    // same request again.
    const RequestCallback callback = std::move(found->second.second);
    _callbacksByRequest.erase(found);
    try {
        callback(*request);
    } catch (const std::exception& error) {
        ZLogger::Error(CALLBACK_ERROR_FORMAT, {error.what()});
    }
}

void SequentialRequestsMarshal::OnUpdate() {
    if (!subscribed)
        return;
    if (!_executingParallelRequests.empty()) {
        // The ids are copied because a callback may send a parallel request and so change the map
        // during the walk; each id is then looked up afresh.
        std::vector<std::string> ids;
        for (const auto& [id, request] : _executingParallelRequests)
            ids.push_back(id);
        for (const std::string& id : ids) {
            const auto running = _executingParallelRequests.find(id);
            if (running == _executingParallelRequests.end() || !running->second->IsDone())
                continue;
            const Ref<IServerRequest> request = running->second;
            _executingParallelRequests.erase(running);
            Finalize(request);
        }
    }
    if (!_pendingRequest && _gameServerRequests.empty())
        return;
    if (!_pendingRequest) {
        _pendingRequest = _gameServerRequests.front();
        _gameServerRequests.pop_front();
        Forward(*_pendingRequest);
        _pendingRequest->StartRequest();
    }
    // A request started just above is polled in the same frame, but at most one queued request
    // finishes per update.
    if (_pendingRequest->IsDone()) {
        // The local reference keeps the request alive after Finalize erases its map entry.
        const Ref<IServerRequest> finished = std::exchange(_pendingRequest, nullptr);
        Finalize(finished);
    }
}
