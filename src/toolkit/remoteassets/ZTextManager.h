#pragma once

#include "toolkit/remoteassets/ZAssetManagerBase.h"

#include <map>
#include <optional>

// Remote texts: from memory, then from the game's own text of the address's name, then from the file of an earlier
// download, else downloaded. The callback gets nothing when there is no text.
class ZTextManager : public ZAssetManagerBase<ZTextManager> {
public:
    using TextCallback = Callback<void(std::optional<std::string>)>;

    // The asset of a text download is the answer's body.
    struct TextResult : Result {
        using Result::Result;
        std::any CreateAssetFromReceivedData() const override;
    };

    std::string GetAssetDirectory() const override;
    std::unique_ptr<Result> CreateResult(Ref<HttpTransfer> www) const override;

    void GetText(const std::string& url, TextCallback callback);

    // The last segment of the address without its extension: "greeting" for ".../greeting.txt".
    static std::string ResourceNameOf(const std::string& url);
    size_t CachedTextCount() const;

private:
    void DownloadText(const std::string& url, const std::string& fileName, TextCallback callback);
    bool OnTextDone(const std::string& fileName, const Result& result);
    void OnTextFailed(const std::string& fileName);

    std::map<std::string, std::vector<TextCallback>> waitingCallbacks;
    std::map<std::string, std::string> texts;
};
