/*
 * Brings content groups up to date from a host, first their manifests and then the bundles these
 * name. UpdateManifests fills the offers, Measure finds which offered bundles are not on disk, and
 * a download of those items fetches them one after another. Advance and FetchItem take turns,
 * linked by the HTTP callback, until MakeCurrent switches the groups over and Finish reports the
 * result. Poll runs each frame and begins what was asked for in an earlier one. The offers are
 * shared state: refusing or replacing one changes what a running download still wants.
 */
#include "platform/content/ContentDownloads.h"

#include "platform/base/FrameLoop.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/DataFolder.h"
#include "platform/net/Http.h"

#include <algorithm>
#include <fmt/format.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The speed counts what arrived within this many seconds.
constexpr double speedWindow = 5;
// A signature is 128 hexadecimal digits, perhaps with a line break.
constexpr int64_t signatureTextSize = 256;

std::string GroupFolder(const std::string& group) {
    return "content/" + group;
}

// Each version has its own folder, such as content/Base/v3, so a new version can gather while the
// installed one stays in place.
std::string VersionFolder(const std::string& group, int version) {
    return fmt::format("content/{}/v{}", group, version);
}

// Where the bytes of a bundle gather while it downloads.
std::string PartialName(const ContentItem& item) {
    // The path includes the version, so bytes kept from version 4 are not taken for the start of
    // the same file in version 5.
    return VersionFolder(item.group, item.version) + "/" + item.bundle.file + ".part";
}

// A request for the rest of a file is answered with 206 and that rest, with 200 and the whole file
// when the host ignores the range, or with 416 when nothing lies at the offset asked for.
constexpr int httpOk = 200;
constexpr int httpPartialContent = 206;
constexpr int httpRangeNotSatisfiable = 416;

} // namespace

std::string ContentManifestUpdate::Version() const {
    std::string text;
    for (const auto& [group, version] : versions)
        text += fmt::format("{}{} {}", text.empty() ? "" : ", ", group, version);
    return text;
}

void ContentDownload::Add(std::vector<ContentItem> more) {
    // The list must stay fixed once the download starts, as FetchItem and its callbacks find their
    // item by index and hold references into the vector.
    if (status != ContentDownloadStatus::Waiting || startRequested)
        throw std::logic_error("items can only be added to a download before it starts");
    for (ContentItem& item : more) {
        totalSize += item.bundle.size;
        items.push_back(std::move(item));
    }
}

void ContentDownload::Start() {
    // Only sets a flag; Poll sees it and begins the work, in a later frame than the one that
    // created the download.
    startRequested = true;
}

ContentDownloads::ContentDownloads() {
    FrameLoop::AddStep(FramePhase::Poll, {this, &ContentDownloads::Poll});
}

void ContentDownloads::Configure(std::string url, std::string key) {
    baseUrl = std::move(url);
    publicKey = std::move(key);
    if (!baseUrl.empty() && publicKey.empty())
        Log::Warning("no content signing key is configured; content is not updated");
}

bool ContentDownloads::IsOffline() const {
    return baseUrl.empty() || publicKey.empty();
}

void ContentDownloads::SetAddressMapper(AddressMapper mapper) {
    addressMapper = std::move(mapper);
}

std::string ContentDownloads::AddressOf(const std::string& file) const {
    // A mapper may answer for some files and return nothing for others, which then come from the
    // base address.
    if (addressMapper)
        if (std::optional<std::string> mapped = addressMapper(file))
            return *std::move(mapped);
    return Http::JoinUrl(baseUrl, file);
}

// Reads every bundle whole and hashes it, so a call can cost as much as reading the entire group.
// One missing, resized or altered file makes the answer false.
bool ContentDownloads::VerifyStored(const std::string& group) const {
    const DataFolder& folder = Service<DataFolder>();
    const std::optional<std::string> text = folder.Read(GroupFolder(group) + "/manifest.json");
    const std::optional<std::string> signature = folder.Read(GroupFolder(group) + "/manifest.sig");
    // The signature covers the exact bytes of the text, so it is checked against the stored text
    // before anything parsed from it is used.
    if (!text || !signature || publicKey.empty() || !ContentFiles::VerifySignature(*text, *signature, publicKey))
        return false;
    const std::optional<ContentManifest> manifest = ContentManifest::Parse(*text);
    const ContentLibrary::Group* current = Service<ContentLibrary>().FindGroup(group);
    // A correctly signed manifest can still belong to another group or to another version, so both
    // have to agree with the library.
    if (!manifest || manifest->group != group || !current || current->manifest.version != manifest->version)
        return false;
    for (const ContentManifest::Bundle& bundle : manifest->bundles) {
        const std::optional<std::string> bytes =
            folder.Read(VersionFolder(group, manifest->version) + "/" + bundle.file);
        if (!bytes || static_cast<int64_t>(bytes->size()) != bundle.size ||
            ContentFiles::Sha256Hex(*bytes) != bundle.sha256)
            return false;
    }
    return true;
}

void ContentDownloads::SetBaseUrl(std::string url) {
    baseUrl = std::move(url);
}

Ref<ContentManifestUpdate> ContentDownloads::UpdateManifests(const std::vector<std::string>& groups) {
    // A call during a running update joins it; its own list of groups is not looked at.
    if (runningUpdate && !runningUpdate->IsDone())
        return runningUpdate;
    auto update = MakeRef<ContentManifestUpdate>();
    runningUpdate = update;
    if (IsOffline())
        return update;
    // Walking the library's groups rather than the given names passes over unknown names and
    // fetches a name given twice only once.
    for (const ContentLibrary::Group& group : Service<ContentLibrary>().Groups())
        if (groups.empty() || std::ranges::find(groups, group.name) != groups.end())
            FetchManifest(update, group.name);
    return update;
}

bool ContentDownloads::IsUpdatingManifests() const {
    return runningUpdate && !runningUpdate->IsDone();
}

int ContentDownloads::OfferedVersion(const std::string& group) const {
    const auto found = offers.find(group);
    return found == offers.end() ? 0 : found->second.manifest.version;
}

void ContentDownloads::FetchManifest(const Ref<ContentManifestUpdate>& update, const std::string& group) {
    // Both callbacks of a group share this, so that whichever answer comes second finds what the
    // first one left.
    struct Pair {
        std::string manifest;
        std::string signature;
        int answers = 0;
        bool failed = false;
    };
    auto pair = std::make_shared<Pair>();
    // Counts groups, not requests: it is taken back once both answers of the group are in.
    update->pending += 1;
    auto take = [this, update, group, pair](bool isSignature, const HttpTransfer& transfer) {
        if (!transfer.Succeeded()) {
            const std::string error = fmt::format("cannot fetch the manifest of {}: {}", group, transfer.Error());
            Log::Warning(error);
            // When both requests fail, both are logged but the update gets a single error for the
            // group.
            if (!pair->failed)
                update->errors.push_back(error);
            pair->failed = true;
        } else {
            (isSignature ? pair->signature : pair->manifest) = transfer.Body();
        }
        if (++pair->answers < 2)
            return;
        update->pending -= 1;
        if (pair->failed)
            return;
        std::string error;
        auto manifest = ContentManifest::Parse(pair->manifest, &error);
        const ContentLibrary::Group* current = Service<ContentLibrary>().FindGroup(group);
        // A signature of 128 digits and a line break has 129 characters, which FromHex would turn
        // down, so white space at the end is cut off. When nothing else came, find_last_not_of
        // gives npos, npos + 1 wraps to 0 and the text becomes empty.
        const std::string signature(pair->signature.substr(0, pair->signature.find_last_not_of(" \r\n\t") + 1));
        // A host that serves what the key did not sign may be mended later, so the update counts as failed.
        const auto refuse = [&update](std::string why) {
            Log::Error(why);
            update->errors.push_back(std::move(why));
        };
        // The manifest is already parsed, but it cannot become an offer unless its signature
        // holds. A version refused earlier is logged without failing the update, and one that is
        // not above the installed version passes silently, as it brings nothing new.
        if (!ContentFiles::VerifySignature(pair->manifest, signature, publicKey))
            refuse(fmt::format("the manifest of {} is not signed with the content key; it is ignored", group));
        else if (!manifest)
            refuse(fmt::format("the manifest of {} is damaged: {}", group, error));
        else if (manifest->group != group)
            refuse(fmt::format("the manifest of {} names the group {}; it is ignored", group, manifest->group));
        else if (refused.contains({group, manifest->version}))
            Log::Warning(fmt::format("version {} of {} was refused before; it is ignored", manifest->version, group));
        else if (current && manifest->version > current->version)
            offers[group] = {*manifest, pair->manifest, signature};
        // The number comes from the offer or the library, not from the manifest just read. With
        // version 3 installed and no offer yet, an answer of 3 shows 3 and an accepted 5 shows 5.
        if (manifest && current)
            update->versions[group] = OfferedVersion(group) > 0 ? OfferedVersion(group) : current->version;
    };
    Http& http = Service<Http>();
    // The host serves its groups itself; an answer that points elsewhere fails.
    http.Send(
        {.url = AddressOf(group + "/manifest.json"), .timeout = 20, .maxBytes = 1 << 20, .followRedirects = false},
        {this, [take](const HttpTransfer& transfer) { take(false, transfer); }});
    http.Send({.url = AddressOf(group + "/manifest.sig"),
               .timeout = 20,
               .maxBytes = signatureTextSize,
               .followRedirects = false},
              {this, [take](const HttpTransfer& transfer) { take(true, transfer); }});
}

Ref<ContentMeasurement> ContentDownloads::Measure(const std::string& group) {
    auto measurement = MakeRef<ContentMeasurement>();
    measurement->group = group;
    // Poll leaves the measurement alone during this frame, which gives the caller time to connect
    // to its signal.
    measurement->askedInFrame = Time::FrameCount();
    measuring.push_back(measurement);
    return measurement;
}

// The download stays in the starting list until Poll finds it started, however many frames that
// takes.
Ref<ContentDownload> ContentDownloads::CreateDownload(std::vector<ContentItem> items) {
    auto download = MakeRef<ContentDownload>();
    download->Add(std::move(items));
    download->askedInFrame = Time::FrameCount();
    starting.push_back(download);
    return download;
}

Ref<ContentDownload> ContentDownloads::Download(std::vector<ContentItem> items) {
    auto download = CreateDownload(std::move(items));
    download->Start();
    return download;
}

// Reads and hashes the whole file, so one of the right length with wrong bytes counts as missing
// and is fetched again.
bool ContentDownloads::IsPresent(const ContentItem& item) const {
    const auto data = Service<DataFolder>().Read(VersionFolder(item.group, item.version) + "/" + item.bundle.file);
    return data && static_cast<int64_t>(data->size()) == item.bundle.size &&
           ContentFiles::Sha256Hex(*data) == item.bundle.sha256;
}

void ContentDownloads::Poll() {
    const int64_t frame = Time::FrameCount();
    std::vector<Ref<ContentMeasurement>> due;
    // Due measurements leave the list before they are handled, since a completed handler may call
    // Measure and grow it. The comma expression stores each one in due and then tells erase_if to
    // drop it.
    std::erase_if(measuring, [&](const Ref<ContentMeasurement>& measurement) {
        return measurement->askedInFrame != frame && (due.push_back(measurement), true);
    });
    for (const Ref<ContentMeasurement>& measurement : due) {
        // With the override on, or without an offer, the group counts as current: no items and a
        // size of 0.
        if (const auto offer = offers.find(measurement->group); !manifestOverride && offer != offers.end())
            for (const ContentManifest::Bundle& bundle : offer->second.manifest.bundles) {
                ContentItem item{measurement->group, offer->second.manifest.version, bundle};
                if (!IsPresent(item)) {
                    measurement->totalSize += bundle.size;
                    measurement->items.push_back(std::move(item));
                }
            }
        measurement->done = true;
        Log::Guard([&] { measurement->completed.Dispatch(); });
    }
    // A download starts in the frame after it was made, so it never ends inside the call that made it.
    std::vector<Ref<ContentDownload>> waiting;
    // The list is swapped for an empty one first. Advance can finish a download at once, and a
    // handler that then creates another adds it to the new list without disturbing this loop.
    for (const Ref<ContentDownload>& download : std::exchange(starting, {})) {
        if (!download->startRequested || download->askedInFrame == frame) {
            waiting.push_back(download);
            continue;
        }
        download->status = ContentDownloadStatus::Running;
        Advance(download);
    }
    // Added to whatever handlers put there meanwhile, not assigned over it.
    starting.insert(starting.end(), waiting.begin(), waiting.end());
}

// The version must agree too: once an offer of version 5 has replaced that of version 4, items of
// version 4 are no longer offered.
bool ContentDownloads::IsOffered(const ContentItem& item) const {
    const auto offer = offers.find(item.group);
    return offer != offers.end() && offer->second.manifest.version == item.version;
}

// Passes the items that need no fetching, then fetches one or ends the download. FetchItem's
// callback returns here after each installed item, so a download has one transfer at a time.
void ContentDownloads::Advance(const Ref<ContentDownload>& download) {
    // An item of a refused offer is no longer wanted: its group stays as installed.
    while (download->next < download->items.size() &&
           (!IsOffered(download->items[download->next]) || IsPresent(download->items[download->next]))) {
        // Skipped items count as downloaded, so that the progress can still reach the total size.
        download->downloadedBytes += download->items[download->next].bundle.size;
        download->next += 1;
    }
    if (download->next < download->items.size())
        return FetchItem(download);

    std::string error;
    // No group is switched before all items are dealt with, so a transfer that fails leaves every
    // group of the download as it was. A group with several items is visited once for each.
    for (const ContentItem& item : download->items)
        if (error.empty() && !MakeCurrent(item.group, error))
            break;
    Finish(download, error);
}

void ContentDownloads::FetchItem(const Ref<ContentDownload>& download) {
    const ContentItem& item = download->items[download->next];
    const DataFolder& folder = Service<DataFolder>();
    // What arrives is kept beside the bundle as it comes, so that an interrupted download goes on where it stopped.
    const std::string partial = PartialName(item);
    std::error_code failed;
    int64_t kept = folder.Exists(partial) ? static_cast<int64_t>(fs::file_size(folder.PathOf(partial), failed)) : 0;
    // Kept bytes help only while some are missing. For a bundle of 1000 bytes, 400 kept ones lead
    // to a request from byte 400 on; with 1000 or more there is no rest to ask for, so the file is
    // deleted and the whole bundle fetched.
    if (failed || kept >= item.bundle.size) {
        folder.Delete(partial);
        kept = 0;
    }
    download->currentItemBytes = kept;
    download->downloadedBytes += kept;
    // Shared by the progress and done callbacks: kept counts the bytes from earlier attempts,
    // written those of this transfer's body that are already on disk.
    struct Received {
        int64_t kept = 0;
        size_t written = 0;
        bool storeFailed = false;
    };
    auto received = std::make_shared<Received>(Received{.kept = kept});
    auto progress = [this, download, partial, received](const HttpTransfer& transfer) {
        const int answer = transfer.AnswerStatus();
        // An error page is no part of the bundle.
        if (answer != httpOk && answer != httpPartialContent)
            return;
        const DataFolder& folder = Service<DataFolder>();
        // With 400 bytes kept, both counters drop by 400. Setting kept to 0 makes this happen once
        // per transfer, so later pieces do not delete what the first ones stored.
        if (answer == httpOk && received->kept > 0) {
            // The host sent the whole bundle rather than its rest: it starts afresh.
            folder.Delete(partial);
            download->currentItemBytes -= received->kept;
            download->downloadedBytes -= received->kept;
            received->kept = 0;
        }
        const std::string& body = transfer.Body();
        if (body.size() <= received->written || received->storeFailed)
            return;
        // The body grows during the transfer and only its end is new: with 1000 bytes written, a
        // body of 2500 adds 1500.
        const std::string_view fresh = std::string_view(body).substr(received->written);
        // After a failed append later pieces are turned away too, as they would leave a gap in the
        // file. The done callback reports the failure.
        if (!folder.Append(partial, fresh)) {
            received->storeFailed = true;
            return;
        }
        received->written = body.size();
        const auto grown = static_cast<int64_t>(fresh.size());
        download->currentItemBytes += grown;
        download->downloadedBytes += grown;
        RecordBytes(grown);
        download->updated.Dispatch();
    };
    auto done = [this, download, partial, progress, received](const HttpTransfer& transfer) {
        // A last pass stores what came after the latest progress report, so that Install finds the
        // complete file.
        progress(transfer);
        const ContentItem& item = download->items[download->next];
        const DataFolder& folder = Service<DataFolder>();
        std::string error = transfer.Error();
        // The host has nothing at that offset, so the kept bytes are dropped and the next attempt
        // begins at zero.
        if (transfer.Status() == httpRangeNotSatisfiable)
            folder.Delete(partial);
        if (transfer.Succeeded() && received->storeFailed) {
            error = "it cannot be stored";
        } else if (transfer.Succeeded() && Install(item, partial, error)) {
            // Count the item whole, whatever the progress reports said.
            download->downloadedBytes += item.bundle.size - download->currentItemBytes;
            download->next += 1;
            return Advance(download);
        } else if (transfer.Succeeded()) {
            // The host serves other bytes than its signed manifest names: the whole offer is refused for this run.
            Log::Error(fmt::format("{} of {} does not match its signed manifest; {} stays as installed",
                                   item.bundle.file, item.group, item.group));
            // Remembered by version: a later manifest update does not offer this one again, but a
            // higher version can still be offered.
            refused.emplace(item.group, item.version);
            offers.erase(item.group);
        }
        // After a broken connection the partial file is still there, so a new download of the same
        // item can go on from it.
        Finish(download, fmt::format("cannot download {} of {}: {}", item.bundle.file, item.group, error));
    };
    HttpRequest request{.url = AddressOf(item.group + "/" + item.bundle.file),
                        .timeout = 600,
                        .maxBytes = item.bundle.size,
                        .followRedirects = false};
    if (kept > 0)
        request.rangeStart = kept;
    Service<Http>().Send(std::move(request), {this, done}, {this, progress});
}

// Checks the file on disk rather than the transfer's body, since a resumed bundle is put together
// from several transfers.
bool ContentDownloads::Install(const ContentItem& item, const std::string& partial, std::string& error) {
    const DataFolder& folder = Service<DataFolder>();
    const std::optional<std::string> data = folder.Read(partial);
    if (!data || static_cast<int64_t>(data->size()) != item.bundle.size ||
        ContentFiles::Sha256Hex(*data) != item.bundle.sha256) {
        // Bytes that do not match are no start for the next attempt either.
        folder.Delete(partial);
        error = "it does not match its manifest";
        return false;
    }
    // The move comes after the check, so unfinished bytes do not appear under the bundle's final
    // name.
    if (!folder.Move(partial, VersionFolder(item.group, item.version) + "/" + item.bundle.file)) {
        error = "it cannot be stored";
        return false;
    }
    return true;
}

bool ContentDownloads::MakeCurrent(const std::string& group, std::string& error) {
    const auto offer = offers.find(group);
    ContentLibrary& library = Service<ContentLibrary>();
    // A download with two items of one group comes here twice; the first visit used up the offer,
    // and the second only confirms that the library knows the group.
    if (offer == offers.end()) {
        const ContentLibrary::Group* current = library.FindGroup(group);
        return current != nullptr;
    }
    const DataFolder& folder = Service<DataFolder>();
    const ContentManifest& manifest = offer->second.manifest;
    // The manifest goes last: until it is written, the next start uses the version it had.
    if (!folder.WriteAtomically(GroupFolder(group) + "/manifest.sig", offer->second.signature) ||
        !folder.WriteAtomically(GroupFolder(group) + "/manifest.json", offer->second.text)) {
        error = fmt::format("cannot store the manifest of {}", group);
        return false;
    }
    // When the library turns the version down, the offer remains and the older version folders are
    // not deleted.
    if (!library.Replace(group, manifest, folder.PathOf(VersionFolder(group, manifest.version)))) {
        error = library.FindGroup(group) ? library.FindGroup(group)->error : "no such group";
        return false;
    }
    // With version 5 current, v3 and v4 go with everything in them, partial files included; v5 and
    // the two manifest files stay.
    for (const std::string& old : folder.List(GroupFolder(group)))
        if (old.starts_with("v") && old != fmt::format("v{}", manifest.version))
            folder.Delete(GroupFolder(group) + "/" + old);
    // Erased last, because manifest refers into the offer.
    offers.erase(offer);
    return true;
}

// Both outcomes end here, and an empty error means success. The status is set before the signal,
// so that handlers see the final state.
void ContentDownloads::Finish(const Ref<ContentDownload>& download, std::string error) {
    download->error = std::move(error);
    download->status = download->error.empty() ? ContentDownloadStatus::Success : ContentDownloadStatus::Failed;
    if (!download->error.empty())
        Log::Warning(download->error);
    Log::Guard([&] { download->completed.Dispatch(); });
}

void ContentDownloads::RecordBytes(int64_t bytes) {
    const double now = Time::Real();
    samples.emplace_back(now, bytes);
    while (!samples.empty() && now - samples.front().first > speedWindow)
        samples.pop_front();
}

// Checks the age of the samples again, because RecordBytes drops old ones only when new bytes
// arrive; a stalled download would otherwise keep its last speed.
float ContentDownloads::CurrentSpeed() const {
    const double now = Time::Real();
    int64_t bytes = 0;
    double oldest = now;
    for (const auto& [when, count] : samples)
        if (now - when <= speedWindow) {
            bytes += count;
            oldest = std::min(oldest, when);
        }
    // The span is at least one second, so a first burst does not look too fast: 300000 bytes
    // within 0.2 seconds give 300000 per second, not 1500000. If the oldest counted sample is 3
    // seconds old, they give 100000.
    const double span = std::max(1.0, now - oldest);
    return static_cast<float>(static_cast<double>(bytes) / span);
}
