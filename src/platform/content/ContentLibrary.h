#pragma once

#include "platform/base/Signal.h"
#include "platform/content/ContentFiles.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The content bundles that the game reads: zip archives in named, versioned groups. A service.
//
// The install carries every group: a content folder with "groups.json" (the group names in load order) and, per
// group, "<Group>.manifest.json" beside its bundles. A newer version of a group, once downloaded and verified, lives
// in the data folder under "content/<Group>/" (its manifest, and its bundles in "v<version>/") and is used instead.
// Files of a later group hide those of an earlier one with the same path. Paths are looked up without regard to case.
class ContentLibrary {
public:
    struct Group {
        std::string name;
        int version = 0;
        ContentManifest manifest;
        // Where its bundle files are.
        std::filesystem::path folder;
        bool downloaded = false;
        // Why the group could not be mounted whole; empty when it was.
        std::string error;
    };

    ContentLibrary();
    ~ContentLibrary();
    ContentLibrary(const ContentLibrary&) = delete;
    ContentLibrary& operator=(const ContentLibrary&) = delete;

    // The content folder of the build tree or of the install, found from the program's own place: "../content" or
    // "../share/dovecroft/content" beside its "bin" folder. Empty when there is none.
    static std::filesystem::path FindInstalled();

    // What the program does at start: opens the installed content with the downloads in the DataFolder service.
    bool OpenForGame();
    // Mounts every group of `installed`, preferring a newer downloaded version under `downloads`. False when the
    // content folder has no group list; a group that cannot be mounted is logged and kept with its error.
    bool Open(const std::filesystem::path& installed, const std::filesystem::path& downloads = {});
    // Mounts a single bundle as a group of its own, after those already open.
    bool MountBundle(const std::filesystem::path& zip, std::string_view groupName);
    // Makes a verified download current: mounts its bundles in place of the group's old ones.
    bool Replace(const std::string& groupName, const ContentManifest& manifest, const std::filesystem::path& folder);

    const std::vector<Group>& Groups() const { return groups; }
    const Group* FindGroup(std::string_view name) const;

    // Whether a normalised path is in some bundle.
    bool Contains(const std::string& path) const;
    // The path as stored, for a normalised path that may lack its extension: the path itself when present, else the
    // first of `extensions` that completes it. Empty when nothing fits.
    std::string Resolve(const std::string& path, const std::vector<std::string>& extensions) const;
    // The bytes of a stored file; nothing, with `error` set, when it is missing or cannot be read whole.
    std::optional<std::string> Read(const std::string& path, std::string& error) const;
    // The group whose bundle holds a stored file; null when none does.
    const Group* GroupOf(const std::string& path) const;
    // Every stored path below a folder, sorted.
    std::vector<std::string> List(std::string_view folder) const;

    // Dispatched after the set of files changed, with the group that changed.
    Signal<std::string> changed;

private:
    bool Mount(Group& group);
    void Unmount(Group& group);
    void Reindex();

    std::vector<Group> groups;
    // Normalised path to the file's place in the mounted tree.
    std::unordered_map<std::string, std::string> index;
};
