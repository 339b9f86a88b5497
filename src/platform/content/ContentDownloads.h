#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Ref.h"
#include "platform/base/Routine.h"
#include "platform/base/Signal.h"
#include "platform/content/ContentFiles.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class HttpTransfer;

// One bundle file of a group that is not on the device yet.
struct ContentItem {
    std::string group;
    int version = 0;
    ContentManifest::Bundle bundle;
};

// What of one group still has to be downloaded. It is done in a later frame.
class ContentMeasurement : public Operation {
public:
    bool IsDone() const override { return done; }
    const std::string& Group() const { return group; }
    // Bytes of the items; 0 when the group is current.
    int64_t TotalSize() const { return totalSize; }
    const std::vector<ContentItem>& Items() const { return items; }

    Signal<> completed;

private:
    friend class ContentDownloads;

    std::string group;
    bool done = false;
    int64_t askedInFrame = 0;
    int64_t totalSize = 0;
    std::vector<ContentItem> items;
};

// The fetch of a set of manifests. It is done in a later frame, once every manifest has answered; it failed when one
// could not be fetched or was not what the content key signed, and then the groups it named stay as they were.
class ContentManifestUpdate : public Operation {
public:
    bool IsDone() const override { return pending == 0; }
    bool Failed() const { return !errors.empty(); }
    // Why, one line per manifest that failed.
    const std::vector<std::string>& Errors() const { return errors; }
    // The version of each group that answered, the one offered when it is newer, as in "Base 2, Room1 1".
    std::string Version() const;

private:
    friend class ContentDownloads;

    int pending = 0;
    std::vector<std::string> errors;
    std::map<std::string, int> versions;
};

enum class ContentDownloadStatus { Waiting, Running, Success, Failed };

// The download of a list of items. Its groups become current once every item of them has arrived and matched its
// digest. It ends in a later frame than it started, also when it has nothing to do.
class ContentDownload : public Operation {
public:
    bool IsDone() const override {
        return status == ContentDownloadStatus::Success || status == ContentDownloadStatus::Failed;
    }
    ContentDownloadStatus Status() const { return status; }
    const std::string& Error() const { return error; }
    const std::vector<ContentItem>& Items() const { return items; }
    int64_t TotalSize() const { return totalSize; }
    int64_t DownloadedBytes() const { return downloadedBytes; }

    // Only before Start.
    void Add(std::vector<ContentItem> more);
    void Start();

    // After each received piece.
    Signal<> updated;
    Signal<> completed;

private:
    friend class ContentDownloads;

    ContentDownloadStatus status = ContentDownloadStatus::Waiting;
    std::string error;
    std::vector<ContentItem> items;
    int64_t totalSize = 0;
    int64_t downloadedBytes = 0;
    size_t next = 0;
    int64_t askedInFrame = 0;
    int64_t currentItemBytes = 0;
    bool startRequested = false;
};

// Fetches newer versions of the content groups from the content host. A service.
//
// The host serves, per group, "<base>/<Group>/manifest.json", its Ed25519 signature "<base>/<Group>/manifest.sig"
// (128 hexadecimal digits) and the bundle files beside them. A bundle that was interrupted is asked for again from
// where it stopped. A manifest counts only when its signature matches the
// configured public key and its version is newer than the current one; a bundle counts only when its SHA-256 matches.
// Without a host address nothing is fetched and every group is current, as the install carries them all.
class ContentDownloads : public Object {
public:
    ContentDownloads();

    // The name of this platform, for hosts that keep files per platform.
    static constexpr const char* platformName = "Linux";

    // From the config: the host's base address (empty means offline) and the content signing key in hexadecimal.
    void Configure(std::string baseUrl, std::string publicKeyHex);
    // Without a host, or without the key that its manifests must be signed with, nothing can be updated: every group
    // is current as installed.
    bool IsOffline() const;
    // Where manifests and bundles are fetched from from now on; a tester may point it at another host. Whatever it
    // names, only what the configured key signed is taken.
    void SetBaseUrl(std::string url);
    const std::string& BaseUrl() const { return baseUrl; }
    // Gives another address for a file of the host, named as "<Group>/<file>"; nothing keeps the host's own. Its
    // answers are checked as the host's are.
    using AddressMapper = std::function<std::optional<std::string>(const std::string& file)>;
    void SetAddressMapper(AddressMapper mapper);
    // The address that a file of the host is fetched from.
    std::string AddressOf(const std::string& file) const;

    // Fetches the manifests of the named groups, of every group when none is named; done when all have answered.
    // Failures are logged, make the update fail and leave the groups as they are; a name that no group has is passed
    // over. Offline the update has nothing to fetch and is done at once.
    Ref<ContentManifestUpdate> UpdateManifests(const std::vector<std::string>& groups = {});
    bool IsUpdatingManifests() const;

    // On, as it is at first, groups are measured against the manifests they have, so that nothing downloads before
    // the start-up means it to: a newer manifest that arrived is held back. The start-up's content update turns it
    // off.
    void SetManifestOverride(bool on) { manifestOverride = on; }
    bool ManifestOverride() const { return manifestOverride; }
    // The newer version that the host offers for a group, if a verified one arrived.
    int OfferedVersion(const std::string& group) const;

    Ref<ContentMeasurement> Measure(const std::string& group);
    // A download that starts when told to, so that items can be added first.
    Ref<ContentDownload> CreateDownload(std::vector<ContentItem> items = {});
    Ref<ContentDownload> Download(std::vector<ContentItem> items);

    // Whether a group that was downloaded earlier is still what the host signed: its stored manifest carries a
    // signature that matches the configured key, names the version in use and the SHA-256 of every bundle as it lies on
    // disk. Whatever runs code from a download asks this first, as anything on the device may have written those files.
    bool VerifyStored(const std::string& group) const;

    // Bytes per second received over the last few seconds.
    float CurrentSpeed() const;

private:
    struct Offer {
        ContentManifest manifest;
        std::string text;
        std::string signature;
    };
    void Poll();
    void FetchManifest(const Ref<ContentManifestUpdate>& update, const std::string& group);
    void Advance(const Ref<ContentDownload>& download);
    void FetchItem(const Ref<ContentDownload>& download);
    // Moves a downloaded bundle into place once it matches its manifest.
    bool Install(const ContentItem& item, const std::string& partial, std::string& error);
    bool MakeCurrent(const std::string& group, std::string& error);
    void Finish(const Ref<ContentDownload>& download, std::string error);
    void RecordBytes(int64_t bytes);
    bool IsPresent(const ContentItem& item) const;
    // Whether the item belongs to the offer that stands for its group.
    bool IsOffered(const ContentItem& item) const;

    std::string baseUrl;
    std::string publicKey;
    std::map<std::string, Offer> offers;
    // Versions whose host served bundles that did not match; not offered again in this run.
    std::set<std::pair<std::string, int>> refused;
    AddressMapper addressMapper;
    bool manifestOverride = true;
    Ref<ContentManifestUpdate> runningUpdate;
    std::vector<Ref<ContentMeasurement>> measuring;
    std::vector<Ref<ContentDownload>> starting;
    // Received byte counts by real time, for the speed.
    std::deque<std::pair<double, int64_t>> samples;
};
