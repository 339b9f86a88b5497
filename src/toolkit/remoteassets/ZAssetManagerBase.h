#pragma once

#include "core/ZSingleton.h"
#include "platform/base/Callback.h"
#include "platform/base/Digests.h"
#include "platform/base/Log.h"
#include "platform/base/Routine.h"
#include "platform/base/Service.h"
#include "platform/content/DataFolder.h"
#include "platform/net/Http.h"

#include <algorithm>
#include <any>
#include <cctype>
#include <exception>
#include <memory>
#include <string>
#include <vector>

// A download cache kept under a folder of the data folder, one file per address, named by the MD5 of the address.
// Requests wait in a queue served from its end, at most MaxConcurrentRequests at a time, one start per frame.
template <class T>
class ZAssetManagerBase : public ZSingleton<T> {
public:
    static constexpr int32_t DEFAULT_MAX_CONCURRENT_REQUESTS = 1;
    static constexpr float INTERVAL = 0.1f;

    // A finished download; each manager says what asset it makes of it.
    struct Result {
        explicit Result(Ref<HttpTransfer> finished) : www(std::move(finished)) {}
        virtual ~Result() = default;
        virtual std::any CreateAssetFromReceivedData() const = 0;
        Ref<HttpTransfer> www;
    };

    // One download: what to do with the finished answer, or on failure. The done step reports whether it could use
    // the answer; when it cannot (or throws), the failure step runs instead.
    struct Request {
        std::string url;
        Callback<bool(const Result&)> onDone;
        Callback<void()> onError;
    };

    // 0 until the manager starts, which makes it DEFAULT_MAX_CONCURRENT_REQUESTS; callers may raise it.
    int32_t MaxConcurrentRequests = 0;

    // The folder, relative to the data folder.
    virtual std::string GetAssetDirectory() const = 0;
    // Wraps a finished request in the manager's own kind of result.
    virtual std::unique_ptr<Result> CreateResult(Ref<HttpTransfer> www) const = 0;

    std::string GetFilePath(const std::string& fileName) const { return GetAssetDirectory() + "/" + fileName; }

    void Enqueue(std::shared_ptr<Request> request) { queued.push_back(std::move(request)); }

    // Moves the last queued request for exactly this address to the end of the queue, so that it is served next.
    void PromoteRequestToHighest(const std::string& url) {
        const auto found =
            std::find_if(queued.rbegin(), queued.rend(),
                         [&url](const std::shared_ptr<Request>& request) { return request->url == url; });
        if (found == queued.rend() || found == queued.rbegin())
            return;
        std::shared_ptr<Request> request = *found;
        queued.erase(std::next(found).base());
        queued.push_back(std::move(request));
    }

    static std::string GetMd5Hash(const std::string& input) { return Digests::Md5Hex(input); }

    // The address without surrounding white space.
    static std::string GetCorrectUrl(const std::string& url) {
        const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
        const auto first = std::find_if_not(url.begin(), url.end(), blank);
        const auto last = std::find_if_not(url.rbegin(), url.rend(), blank).base();
        return first < last ? std::string(first, last) : std::string();
    }

    static std::string FileNameOf(const std::string& url) { return GetMd5Hash(GetCorrectUrl(url)); }

    size_t QueuedCount() const { return queued.size(); }
    size_t ExecutingCount() const { return executing.size(); }

protected:
    void OnCreated() override {
        ZSingleton<T>::OnCreated();
        Service<DataFolder>().MakeFolder(GetAssetDirectory());
    }

    void OnStarted() override { this->StartRoutine(Pump(this)); }

private:
    static Routine Pump(ZAssetManagerBase* self) {
        if (self->MaxConcurrentRequests == 0)
            self->MaxConcurrentRequests = DEFAULT_MAX_CONCURRENT_REQUESTS;
        while (true) {
            if (static_cast<int32_t>(self->executing.size()) >= self->MaxConcurrentRequests) {
                co_await Seconds(INTERVAL);
                continue;
            }
            if (!self->queued.empty()) {
                std::shared_ptr<Request> request = self->queued.back();
                self->queued.pop_back();
                self->StartRoutine(Download(self, std::move(request)));
            }
            co_await NextFrame{};
        }
    }

    // Whatever the answer, the request leaves the executing list, so that one bad download never stops the rest.
    static Routine Download(ZAssetManagerBase* self, std::shared_ptr<Request> request) {
        self->executing.push_back(request);
        const Ref<HttpTransfer> transfer = Service<Http>().Get(request->url);
        co_await Ref<Operation>(transfer);
        bool used = false;
        if (transfer->Error().empty()) {
            try {
                used = !request->onDone || request->onDone(*self->CreateResult(transfer));
            } catch (const std::exception& error) {
                Log::Error(std::string("A download could not be used: ") + error.what());
            }
        }
        std::erase(self->executing, request);
        if (!used && request->onError)
            request->onError();
    }

    std::vector<std::shared_ptr<Request>> queued;
    std::vector<std::shared_ptr<Request>> executing;
};
