/*
 * Serves remote pictures to UI images from memory, from disk or by download. The MD5 file name
 * ties the steps together: it keys the sprites, both waiting maps and the stored file. GetImage
 * and DownloadImage note who is waiting and queue a request; the base class runs it and ends in
 * OnPictureDone or OnPictureFailed, which clear the waiting entries. An entry in either map is
 * taken to mean that a download is under way.
 */
#include "toolkit/remoteassets/ZImageManager.h"

#include "platform/canvas/Graphics.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Painter.h"

namespace {

// Names both the folder on disk and the prefix of the art names. Changing it leaves earlier
// downloads behind in the old folder.
constexpr const char* imageFolder = "image_manager";

Image Decode(const std::string& bytes) {
    return Image::Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
}

template <class Item>
void AddOnce(std::vector<Item>& set, Item item) {
    if (std::find(set.begin(), set.end(), item) == set.end())
        set.push_back(std::move(item));
}

// One caller's failure does not keep the answer from the others.
void Report(const ZImageManager::DownloadCallback& callback, bool downloaded) {
    if (!callback)
        return;
    try {
        callback(downloaded);
    } catch (const std::exception& error) {
        Log::Error(std::string("A picture callback failed: ") + error.what());
    }
}

} // namespace

std::string ZImageManager::GetAssetDirectory() const {
    return imageFolder;
}

std::string ZImageManager::ArtNameOf(const std::string& fileName) {
    return std::string(imageFolder) + "/" + fileName;
}

size_t ZImageManager::CachedSpriteCount() const {
    return sprites.size();
}

bool ZImageManager::IsWaiting(const std::string& url) const {
    const std::string fileName = FileNameOf(url);
    return waitingComponents.contains(fileName) || waitingCallbacks.contains(fileName);
}

void ZImageManager::GetImage(Component* component, const std::string& url) {
    if (!component)
        return;
    // Runs before the lookups, so that an older download cannot overwrite a newer choice. If a
    // component asks for A and then for B, A finishing later no longer reaches it.
    ForgetWaiting(component);
    const std::string address = GetCorrectUrl(url);
    if (address.empty()) {
        ClearPicture(component);
        return;
    }
    const std::string fileName = GetMd5Hash(address);
    if (sprites.contains(fileName)) {
        ShowPicture(component, fileName, nullptr);
        return;
    }
    const DataFolder& folder = Service<DataFolder>();
    if (folder.Exists(GetFilePath(fileName))) {
        try {
            const Image picture = Decode(folder.Read(GetFilePath(fileName)).value_or(""));
            ShowPicture(component, fileName, &picture);
            return;
        } catch (const std::exception& error) {
            // A damaged file is fetched again.
            Log::Error(std::string("A stored picture could not be read: ") + error.what());
            // DownloadImage judges by the file's existence alone, so a damaged file left here
            // would be reported as downloaded.
            folder.Delete(GetFilePath(fileName));
        }
    }
    ClearPicture(component);
    if (waitingComponents.contains(fileName) || waitingCallbacks.contains(fileName)) {
        // Indexing creates the component list when only callbacks were waiting so far. The
        // promotion below matters only while the request is still queued, not once it runs.
        AddOnce(waitingComponents[fileName], Handle<Component>(component));
        PromoteRequestToHighest(address);
        return;
    }
    waitingComponents[fileName].push_back(Handle<Component>(component));
    Queue(address, fileName);
}

void ZImageManager::DownloadImage(const std::string& url, DownloadCallback callback) {
    const std::string address = GetCorrectUrl(url);
    if (address.empty()) {
        if (callback)
            callback(false);
        return;
    }
    const std::string fileName = GetMd5Hash(address);
    // The callback is answered before this call returns, and the stored file is not decoded here.
    if (sprites.contains(fileName) || Service<DataFolder>().Exists(GetFilePath(fileName))) {
        if (callback)
            callback(true);
        return;
    }
    if (waitingComponents.contains(fileName) || waitingCallbacks.contains(fileName)) {
        if (callback)
            AddOnce(waitingCallbacks[fileName], std::move(callback));
        PromoteRequestToHighest(address);
        return;
    }
    if (callback)
        waitingCallbacks[fileName].push_back(std::move(callback));
    Queue(address, fileName);
}

std::optional<std::string> ZImageManager::GetImagePathIfDownloaded(const std::string& url) const {
    const std::string address = GetCorrectUrl(url);
    if (address.empty())
        return std::nullopt;
    const std::string path = GetFilePath(GetMd5Hash(address));
    if (!Service<DataFolder>().Exists(path))
        return std::nullopt;
    return Service<DataFolder>().PathOf(path).string();
}

void ZImageManager::Queue(const std::string& url, const std::string& fileName) {
    auto request = std::make_shared<Request>();
    request->url = url;
    // The file name is captured by value because the request outlives this call. When onDone
    // returns false or throws a std::exception, the base class runs onError.
    request->onDone = {this, [this, fileName](const Result& result) { return OnPictureDone(fileName, result); }};
    request->onError = {this, [this, fileName] { OnPictureFailed(fileName); }};
    Enqueue(std::move(request));
}

std::any ZImageManager::ImageResult::CreateAssetFromReceivedData() const {
    // OnPictureDone casts to exactly Ref<HttpTransfer>; another type here would make that cast
    // throw and the download fail.
    return www;
}

std::unique_ptr<ZImageManager::Result> ZImageManager::CreateResult(Ref<HttpTransfer> www) const {
    return std::make_unique<ImageResult>(std::move(www));
}

bool ZImageManager::OnPictureDone(const std::string& fileName, const Result& result) {
    // An answer that is no picture, or one that cannot be kept, counts as a failed download.
    const Ref<HttpTransfer> www = std::any_cast<Ref<HttpTransfer>>(result.CreateAssetFromReceivedData());
    // Decoding precedes the write, so bytes that fail to decode are not stored. The waiting maps
    // stay untouched until the write succeeds, because OnPictureFailed still needs them after a
    // failure.
    const Image picture = Decode(www->Body());
    if (!Service<DataFolder>().WriteAtomically(GetFilePath(fileName), www->Body()))
        return false;
    const std::vector<Handle<Component>> components = std::move(waitingComponents[fileName]);
    waitingComponents.erase(fileName);
    for (const Handle<Component>& component : components)
        if (component)
            ShowPicture(component.Get(), fileName, &picture);
    // A callback may call back into this manager. Looping over a moved-out list, with its entry
    // already erased, keeps the iteration valid when the maps change.
    const std::vector<DownloadCallback> callbacks = std::move(waitingCallbacks[fileName]);
    waitingCallbacks.erase(fileName);
    for (const DownloadCallback& callback : callbacks)
        Report(callback, true);
    return true;
}

void ZImageManager::OnPictureFailed(const std::string& fileName) {
    // The components need no further step: GetImage cleared their picture before it put them on
    // the list.
    waitingComponents.erase(fileName);
    const auto found = waitingCallbacks.find(fileName);
    if (found == waitingCallbacks.end())
        return;
    const std::vector<DownloadCallback> callbacks = std::move(found->second);
    waitingCallbacks.erase(found);
    for (const DownloadCallback& callback : callbacks)
        Report(callback, false);
}

void ZImageManager::ForgetWaiting(Component* component) {
    // Dead handles are dropped too. An emptied list keeps its entry in the map, so a later caller
    // joins the running download instead of queueing a second one.
    for (auto entry = waitingComponents.begin(); entry != waitingComponents.end(); ++entry)
        std::erase_if(entry->second,
                      [component](const Handle<Component>& waiting) { return !waiting || waiting.Get() == component; });
}

void ZImageManager::ClearPicture(Component* component) {
    if (UiImage* image = ImageOf(component))
        image->overrideArt.clear();
}

void ZImageManager::ShowPicture(Component* component, const std::string& fileName, const Image* picture) {
    auto sprite = sprites.find(fileName);
    if (sprite == sprites.end()) {
        // A null picture works only when the sprite already exists, as on GetImage's memory path;
        // otherwise nothing changes.
        if (!picture)
            return;
        sprite = sprites.emplace(fileName, MakeRef<Texture>(*picture)).first;
        Service<UiArt>().Provide(ArtNameOf(fileName), sprite->second);
    }
    if (UiImage* image = ImageOf(component))
        image->overrideArt = ArtNameOf(fileName);
}

// Any component of the object will do, since the UiImage is looked up on the object; on null the
// callers change no image.
UiImage* ZImageManager::ImageOf(Component* component) {
    if (!component || !component->GetObject())
        return nullptr;
    return component->GetObject()->GetComponent<UiImage>().Get();
}
