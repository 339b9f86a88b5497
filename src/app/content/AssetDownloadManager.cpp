/*
 * Takes each content group from measurement through download to finished, with its state held in
 * collections keyed by group name. StartDownload turns a measurement into a running download, and
 * Finished removes that download again when it completes. Success marks the group finished and
 * drops its measurement; after a failure the measurement stays, and the next StartDownload uses it
 * again. The waiting routines check this shared state once per frame.
 */
#include "app/content/AssetDownloadManager.h"

#include "app/content/AssetConfig.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

constexpr int64_t bytesPerKiB = 1024;
constexpr int64_t bytesPerMiB = 1048576;

} // namespace

bool AssetDownloadManager::IsListed(const std::string& group) {
    if (Service<AssetConfig>().GetAssetGroup(group))
        return true;
    // A room without a group of its own has nothing to fetch; saying so once is enough.
    if (reportedUnlisted.insert(group).second)
        Log::Error(fmt::format("the content group {} is not listed; there is nothing to download for it", group));
    return false;
}

void AssetDownloadManager::GetAllDownloadSizeAsync() {
    for (const AssetGroup& group : Service<AssetConfig>().GetAssetGroups())
        if (!_getDownloadSizes.contains(group.name))
            _getDownloadSizes[group.name] = Service<ContentDownloads>().Measure(group.name);
}

Routine AssetDownloadManager::WaitUtilGetDownloadSizeFinish() {
    // With no measurements stored this ends at once, so GetAllDownloadSizeAsync has to run first.
    // Measurements added during the wait are waited for too.
    while (std::ranges::any_of(_getDownloadSizes, [](const auto& entry) { return !entry.second->IsDone(); }))
        co_await NextFrame();
}

// The name is taken by value because the routine resumes in later frames, when a caller's string
// may be gone.
Routine AssetDownloadManager::WaitUtilGetDownloadSizeFinish(std::string group) {
    if (!IsListed(group))
        co_return;
    while (!_downloadFinishes.contains(group)) {
        // Looked up again on each pass, since Finished may erase the entry between frames. It
        // marks the group finished first, so the loop then ends instead of measuring again.
        const auto found = _getDownloadSizes.find(group);
        if (found == _getDownloadSizes.end())
            _getDownloadSizes[group] = Service<ContentDownloads>().Measure(group);
        else if (found->second->IsDone())
            co_return;
        co_await NextFrame();
    }
}

// A listed group that was never measured answers false, so measure before asking. While a
// measurement is running the size is not settled, and the answer is true.
bool AssetDownloadManager::NeedDownload(const std::string& group) {
    if (_downloadFinishes.contains(group) || !IsListed(group))
        return false;
    const auto found = _getDownloadSizes.find(group);
    if (found == _getDownloadSizes.end())
        return false;
    return found->second->TotalSize() >= 1 || !found->second->IsDone();
}

bool AssetDownloadManager::IsDownloading(const std::string& group, Ref<ContentDownload>& download) const {
    const auto found = _groupDownloads.find(group);
    if (found == _groupDownloads.end())
        return false;
    // Written only when a download is running; otherwise the caller's reference keeps its old
    // value.
    download = found->second;
    return true;
}

Ref<ContentDownload> AssetDownloadManager::StartDownload(const std::string& group) {
    ContentDownloads& downloads = Service<ContentDownloads>();
    if (_downloadFinishes.contains(group) || !IsListed(group))
        return downloads.Download({});
    if (const auto running = _groupDownloads.find(group); running != _groupDownloads.end())
        return running->second;
    // A reference into the map, so a measurement made here is also stored for the other methods.
    Ref<ContentMeasurement>& measurement = _getDownloadSizes[group];
    if (!measurement)
        measurement = downloads.Measure(group);
    Ref<ContentDownload> download;
    if (measurement->IsDone()) {
        download = downloads.Download(measurement->Items());
    } else {
        // The caller gets its download at once, though the items are not known yet; they are added
        // and the download started when the measurement completes. The callback holds its own
        // references to both, so it does not depend on the map entry.
        download = downloads.CreateDownload();
        measurement->completed.AddOnce({this, [download, measurement] {
                                            download->Add(measurement->Items());
                                            download->Start();
                                        }});
    }
    download->completed.AddOnce({this, [this, group, download] { Finished(group, download); }});
    _groupDownloads[group] = download;
    return download;
}

void AssetDownloadManager::Finished(const std::string& group, const Ref<ContentDownload>& download) {
    // After any other status the group is only no longer running, so StartDownload can make a new
    // download for it.
    if (download->Status() == ContentDownloadStatus::Success) {
        _downloadFinishes.insert(group);
        _getDownloadSizes.erase(group);
    }
    _groupDownloads.erase(group);
}

// Counts only the downloads still tracked. A group that completes leaves this sum and the
// downloaded sum together, so a ratio of the two covers current downloads, not the whole run.
int64_t AssetDownloadManager::GetTotalDownloadSize() const {
    int64_t total = 0;
    for (const auto& [group, download] : _groupDownloads)
        total += download->TotalSize();
    return total;
}

int64_t AssetDownloadManager::GetTotalDownloadedSize() const {
    int64_t total = 0;
    for (const auto& [group, download] : _groupDownloads)
        total += download->DownloadedBytes();
    return total;
}

bool AssetDownloadManager::HaveDownloadResources() const {
    return std::ranges::any_of(
        _groupDownloads, [](const auto& entry) { return entry.second->Status() != ContentDownloadStatus::Success; });
}

// Uses the largest unit reached: 1572864 gives "1.50MB", 1048575 gives "1023.00KB" and a negative
// size gives "0.00B".
std::string AssetDownloadManager::GetDisplaySize(int64_t downloadSize) {
    if (downloadSize >= bytesPerMiB)
        return fmt::format("{:.2f}MB", float(downloadSize) * BYTES_2_MB);
    // Whole kibibytes, so the decimals read zero.
    if (downloadSize >= bytesPerKiB)
        return fmt::format("{:.2f}KB", double(downloadSize / bytesPerKiB)); // NOLINT(bugprone-integer-division)
    return fmt::format("{:.2f}B", double(std::max<int64_t>(0, downloadSize)));
}

// Keeps the fraction in every unit, unlike GetDisplaySize: 1536 gives "1.50KB/s" here and "1.00KB"
// there.
std::string AssetDownloadManager::GetDisplaySpeed(float downloadSpeed) {
    if (downloadSpeed >= float(bytesPerMiB))
        return fmt::format("{:.2f}MB/s", downloadSpeed / float(bytesPerMiB));
    if (downloadSpeed >= float(bytesPerKiB))
        return fmt::format("{:.2f}KB/s", downloadSpeed / float(bytesPerKiB));
    return fmt::format("{:.2f}B/s", std::max(0.0f, downloadSpeed));
}
