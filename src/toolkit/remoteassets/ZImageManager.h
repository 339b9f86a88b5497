#pragma once

#include "platform/render/Texture.h"
#include "toolkit/remoteassets/ZAssetManagerBase.h"

#include <map>
#include <optional>

class UiImage;

// Remote pictures shown in UI images: from memory, then from the file of an earlier download, else downloaded.
// A component shows the picture it asked for last.
class ZImageManager : public ZAssetManagerBase<ZImageManager> {
public:
    using DownloadCallback = Callback<void(bool)>;

    // The asset of a picture download is the finished request itself, whose bytes are decoded.
    struct ImageResult : Result {
        using Result::Result;
        std::any CreateAssetFromReceivedData() const override;
    };

    std::string GetAssetDirectory() const override;
    std::unique_ptr<Result> CreateResult(Ref<HttpTransfer> www) const override;

    // Shows the picture of the address on the UI image of the component's object; a blank address clears it.
    void GetImage(Component* component, const std::string& url);
    // Makes sure the picture is on disk and reports whether it is; the callback may be empty.
    void DownloadImage(const std::string& url, DownloadCallback callback);
    std::optional<std::string> GetImagePathIfDownloaded(const std::string& url) const;

    // The art name a picture is shown under.
    static std::string ArtNameOf(const std::string& fileName);
    size_t CachedSpriteCount() const;
    bool IsWaiting(const std::string& url) const;

private:
    void ForgetWaiting(Component* component);
    void ClearPicture(Component* component);
    void ShowPicture(Component* component, const std::string& fileName, const Image* picture);
    void Queue(const std::string& url, const std::string& fileName);
    bool OnPictureDone(const std::string& fileName, const Result& result);
    void OnPictureFailed(const std::string& fileName);
    static UiImage* ImageOf(Component* component);

    std::map<std::string, std::vector<Handle<Component>>> waitingComponents;
    std::map<std::string, std::vector<DownloadCallback>> waitingCallbacks;
    std::map<std::string, Ref<Texture>> sprites;
};
