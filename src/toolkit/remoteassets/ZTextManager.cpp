/*
 * Looks a text up in stages, from the quickest to the slowest, and passes it to the caller's
 * callback. The MD5 hash of the corrected address is the shared key of the memory map, the stored
 * file and the list of waiting callers. GetText answers before it returns when the address is
 * empty or the text is at hand; otherwise DownloadText queues a request, and OnTextDone or
 * OnTextFailed answers the waiting callers later.
 */
#include "toolkit/remoteassets/ZTextManager.h"

#include "platform/content/Assets.h"

namespace {

constexpr const char* textFolder = "text_manager";

// One caller's failure does not keep the text from the others.
void Deliver(const ZTextManager::TextCallback& callback, std::optional<std::string> text) {
    // A caller may pass no callback, for instance to have a text stored ahead of its use.
    if (!callback)
        return;
    try {
        callback(std::move(text));
    } catch (const std::exception& error) {
        Log::Error(std::string("A text callback failed: ") + error.what());
    }
}

} // namespace

std::string ZTextManager::GetAssetDirectory() const {
    return textFolder;
}

size_t ZTextManager::CachedTextCount() const {
    return texts.size();
}

// Only the last dot cuts: "notes.v2.txt" gives "notes.v2". An address that ends in a slash gives
// an empty name, which GetText does not look up.
std::string ZTextManager::ResourceNameOf(const std::string& url) {
    const size_t slash = url.rfind('/');
    std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
    if (const size_t dot = name.rfind('.'); dot != std::string::npos)
        name.resize(dot);
    return name;
}

void ZTextManager::GetText(const std::string& url, TextCallback callback) {
    const std::string address = GetCorrectUrl(url);
    if (address.empty()) {
        Deliver(callback, std::nullopt);
        return;
    }
    const std::string fileName = GetMd5Hash(address);
    if (const auto cached = texts.find(fileName); cached != texts.end()) {
        Deliver(callback, cached->second);
        return;
    }
    const std::string resource = ResourceNameOf(address);
    Assets& assets = Service<Assets>();
    // Only the name counts here: two addresses in different folders that end in the same name get
    // the same packaged text.
    if (!resource.empty() && assets.Exists(typeid(TextAsset), resource)) {
        const std::string& text = texts[fileName] = assets.LoadText(resource);
        Deliver(callback, text);
        return;
    }
    const DataFolder& folder = Service<DataFolder>();
    if (const std::optional<std::string> stored = folder.Read(GetFilePath(fileName))) {
        texts[fileName] = *stored;
        Deliver(callback, stored);
        return;
    }
    DownloadText(address, fileName, std::move(callback));
}

void ZTextManager::DownloadText(const std::string& url, const std::string& fileName, TextCallback callback) {
    // A list under this name means that a download is already under way, so the caller joins it
    // instead of starting another. A callback equal to one in the list is not added twice.
    if (const auto waiting = waitingCallbacks.find(fileName); waiting != waitingCallbacks.end()) {
        if (callback && std::find(waiting->second.begin(), waiting->second.end(), callback) == waiting->second.end())
            waiting->second.push_back(std::move(callback));
        PromoteRequestToHighest(url);
        return;
    }
    if (callback)
        waitingCallbacks[fileName].push_back(std::move(callback));
    auto request = std::make_shared<Request>();
    request->url = url;
    request->onDone = {this, [this, fileName](const Result& result) { return OnTextDone(fileName, result); }};
    request->onError = {this, [this, fileName] { OnTextFailed(fileName); }};
    Enqueue(std::move(request));
}

std::any ZTextManager::TextResult::CreateAssetFromReceivedData() const {
    return www->Body();
}

std::unique_ptr<ZTextManager::Result> ZTextManager::CreateResult(Ref<HttpTransfer> www) const {
    return std::make_unique<TextResult>(std::move(www));
}

bool ZTextManager::OnTextDone(const std::string& fileName, const Result& result) {
    const std::string text = std::any_cast<std::string>(result.CreateAssetFromReceivedData());
    // Returning here leaves the waiting list as it was, so its callers can still be answered by a
    // later result.
    if (!Service<DataFolder>().WriteAtomically(GetFilePath(fileName), text))
        return false;
    const auto waiting = waitingCallbacks.find(fileName);
    if (waiting == waitingCallbacks.end())
        return true;
    // The list leaves the map before the calls, because a callback may call GetText and change the
    // map.
    const std::vector<TextCallback> callbacks = std::move(waiting->second);
    waitingCallbacks.erase(waiting);
    for (const TextCallback& callback : callbacks)
        Deliver(callback, text);
    return true;
}

void ZTextManager::OnTextFailed(const std::string& fileName) {
    const auto waiting = waitingCallbacks.find(fileName);
    if (waiting == waitingCallbacks.end())
        return;
    // With the entry already gone, a callback that asks for the same address again starts a new
    // request instead of joining the one that failed.
    const std::vector<TextCallback> callbacks = std::move(waiting->second);
    waitingCallbacks.erase(waiting);
    for (const TextCallback& callback : callbacks)
        Deliver(callback, std::nullopt);
}
