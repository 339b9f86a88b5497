#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Routine.h"
#include "platform/content/ContentDownloads.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

// Measures what each content group still has to download, downloads a group on request and remembers which groups
// finished in this run. A service. The groups are those that AssetConfig lists.
class AssetDownloadManager : public Object {
public:
    // Starts measuring every listed group that is not measured yet.
    void GetAllDownloadSizeAsync();
    // Ends once every stored measurement has finished.
    Routine WaitUtilGetDownloadSizeFinish();
    // Ends once the group has finished or its measurement has; at once for a group that is not listed.
    Routine WaitUtilGetDownloadSizeFinish(std::string group);
    bool NeedDownload(const std::string& group);
    bool IsDownloading(const std::string& group, Ref<ContentDownload>& download) const;
    // The running download of the group, or a new one. A finished or unlisted group gets an empty download, which
    // succeeds at once.
    Ref<ContentDownload> StartDownload(const std::string& group);
    int64_t GetTotalDownloadSize() const;
    int64_t GetTotalDownloadedSize() const;
    bool HaveDownloadResources() const;

    static std::string GetDisplaySize(int64_t downloadSize);
    static std::string GetDisplaySpeed(float downloadSpeed);

    static constexpr float BYTES_2_MB = 1.0f / 1048576.0f;

private:
    bool IsListed(const std::string& group);
    void Finished(const std::string& group, const Ref<ContentDownload>& download);

    std::set<std::string> _downloadFinishes;
    std::map<std::string, Ref<ContentMeasurement>> _getDownloadSizes;
    std::map<std::string, Ref<ContentDownload>> _groupDownloads;
    // Unlisted groups that were reported once already.
    std::set<std::string> reportedUnlisted;
};
