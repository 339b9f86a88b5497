/*
 * Chooses one version of each content group, mounts its zip bundles through PhysicsFS and answers
 * path lookups from a flat index. Opening reads the group list, then each manifest, mounts the
 * bundles and only then rebuilds the index, which maps a normalised path to its place in the
 * mounted tree. Lookups go through that index, so newly mounted bundles stay unseen until Reindex
 * has run. Mounting and unmounting both build the archive's path from the group's folder and
 * manifest, so those two must not change while the group is mounted.
 */
#include "platform/content/ContentLibrary.h"

#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/DataFolder.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <physfs.h>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// PhysicsFS clears its last error code when it is read, so this can be called once per failure,
// straight after it.
std::string LastPhysfsError() {
    return PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
}

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream contents;
    contents << file.rdbuf();
    return std::move(contents).str();
}

// Where a group's bundles appear in the mounted tree; each bundle has a place of its own.
std::string MountPoint(const std::string& group, size_t bundle) {
    // Bundle 1 of "Base" appears at "/Base/1". GroupOf cuts the group's name back out of this
    // shape, so the two must change together.
    return fmt::format("/{}/{}", group, bundle);
}

// Goes down both paths in step: from "/Base/0" and "", the file "ui/Logo.PNG" gets the key
// "ui/logo.png" and the value "/Base/0/ui/Logo.PNG", which keeps the archive's own spelling for
// opening it.
void IndexFolder(const std::string& mounted, const std::string& relative,
                 std::unordered_map<std::string, std::string>& index) {
    char** names = PHYSFS_enumerateFiles(mounted.c_str());
    if (!names)
        return;
    for (char** name = names; *name; ++name) {
        const std::string child = mounted + "/" + *name;
        const std::string path = relative.empty() ? *name : relative + "/" + *name;
        PHYSFS_Stat stat{};
        if (!PHYSFS_stat(child.c_str(), &stat))
            continue;
        // A file's entry is assigned, not inserted, so the bundle indexed last wins a path that
        // several share.
        if (stat.filetype == PHYSFS_FILETYPE_DIRECTORY)
            IndexFolder(child, path, index);
        else if (const std::string normal = ContentFiles::Normalize(path); !normal.empty())
            index[normal] = child;
    }
    PHYSFS_freeList(static_cast<void*>(names));
}

} // namespace

ContentLibrary::ContentLibrary() {
    if (!PHYSFS_isInit() && !PHYSFS_init(nullptr))
        Log::Error(fmt::format("cannot start the bundle reader: {}", LastPhysfsError()));
}

ContentLibrary::~ContentLibrary() {
    PHYSFS_deinit();
}

// Independent of the working directory: "/opt/game/bin/play" gives the prefix "/opt/game". A
// content folder counts only if it holds "groups.json".
fs::path ContentLibrary::FindInstalled() {
    std::error_code failure;
    const fs::path program = fs::read_symlink("/proc/self/exe", failure);
    if (failure)
        return {};
    const fs::path prefix = program.parent_path().parent_path();
    for (const fs::path& candidate : {prefix / "content", prefix / "share/dovecroft/content"})
        if (fs::exists(candidate / "groups.json", failure))
            return candidate;
    return {};
}

bool ContentLibrary::OpenForGame() {
    const fs::path installed = FindInstalled();
    if (installed.empty()) {
        Log::Error("the game's content is missing: no content folder beside the program");
        return false;
    }
    return Open(installed, Service<DataFolder>().PathOf("content"));
}

bool ContentLibrary::Open(const fs::path& installed, const fs::path& downloads) {
    // Must come before the groups are cleared, since their folders and manifests are the only
    // record of which archives to unmount.
    for (Group& group : groups)
        Unmount(group);
    groups.clear();
    const auto list = ReadFile(installed / "groups.json");
    // Parsing without exceptions turns bad text into a discarded value, and a missing file gives
    // null; the array check below catches both.
    const Json names = list ? Json::parse(*list, nullptr, false) : Json();
    if (!names.is_array()) {
        Log::Error(fmt::format("{} lists no content groups", (installed / "groups.json").string()));
        return false;
    }
    for (const Json& name : names) {
        Group group;
        group.name = name.is_string() ? name.get<std::string>() : "";
        group.folder = installed;
        std::string error;
        const auto text = ReadFile(installed / (group.name + ".manifest.json"));
        auto manifest = text ? ContentManifest::Parse(*text, &error) : std::nullopt;
        if (!manifest) {
            Log::Error(fmt::format("the content group '{}' has no readable manifest: {}", group.name, error));
            continue;
        }
        group.manifest = std::move(*manifest);
        // A download is used only when it is newer than what came with the install.
        if (!downloads.empty()) {
            const fs::path folder = downloads / group.name;
            const auto newer = ReadFile(folder / "manifest.json");
            auto downloaded = newer ? ContentManifest::Parse(*newer) : std::nullopt;
            // Anything on the device may have written the data folder since the download was verified, so each
            // bundle must still be what the manifest names.
            const auto intact = [&](const ContentManifest& manifest) {
                const fs::path versionFolder = folder / fmt::format("v{}", manifest.version);
                for (const ContentManifest::Bundle& bundle : manifest.bundles) {
                    const auto bytes = ReadFile(versionFolder / bundle.file);
                    // The cheap tests come first: the digest is computed only for a file that
                    // exists and has the right size.
                    if (!bytes || static_cast<int64_t>(bytes->size()) != bundle.size ||
                        ContentFiles::Sha256Hex(*bytes) != bundle.sha256) {
                        Log::Error(fmt::format("{} of the downloaded version {} of {} does not match its manifest; "
                                               "the installed version is used",
                                               bundle.file, manifest.version, group.name));
                        return false;
                    }
                }
                return true;
            };
            // A download that lost or changed a file falls back to the install's version.
            if (downloaded && downloaded->group == group.name && downloaded->version > group.manifest.version &&
                intact(*downloaded)) {
                // With version 3 installed, a download of version 3 is passed over before its
                // bundles are read, because the intact check stands last in the condition. Version
                // 4 gets here if every bundle matches.
                group.folder = folder / fmt::format("v{}", downloaded->version);
                group.manifest = std::move(*downloaded);
                group.downloaded = true;
            }
        }
        group.version = group.manifest.version;
        Mount(group);
        groups.push_back(std::move(group));
    }
    // One pass after all groups are mounted, so listeners see the complete set of files.
    Reindex();
    return true;
}

bool ContentLibrary::MountBundle(const fs::path& zip, std::string_view groupName) {
    Group group;
    group.name = std::string(groupName);
    group.folder = zip.parent_path();
    std::error_code failure;
    // A made-up manifest lets Mount, Unmount and Reindex treat the lone bundle like any group. It
    // has version 0 and no digest, and a size that cannot be read becomes -1.
    group.manifest = {
        group.name, 0, {{zip.filename().string(), static_cast<int64_t>(fs::file_size(zip, failure)), ""}}};
    const bool mounted = Mount(group);
    groups.push_back(std::move(group));
    Reindex();
    return mounted;
}

bool ContentLibrary::Replace(const std::string& groupName, const ContentManifest& manifest, const fs::path& folder) {
    auto found =
        std::find_if(groups.begin(), groups.end(), [&](const Group& group) { return group.name == groupName; });
    if (found == groups.end())
        return false;
    // Needs the old folder and manifest, so it runs before they are overwritten. The group keeps
    // its position in the list, and with it which files it hides.
    Unmount(*found);
    found->manifest = manifest;
    found->version = manifest.version;
    found->folder = folder;
    found->downloaded = true;
    const bool mounted = Mount(*found);
    Reindex();
    return mounted;
}

// The pointer leads into the groups vector, so a later Open or MountBundle can invalidate it.
const ContentLibrary::Group* ContentLibrary::FindGroup(std::string_view name) const {
    for (const Group& group : groups)
        if (group.name == name)
            return &group;
    return nullptr;
}

bool ContentLibrary::Mount(Group& group) {
    group.error.clear();
    for (size_t i = 0; i < group.manifest.bundles.size(); ++i) {
        const fs::path zip = group.folder / group.manifest.bundles[i].file;
        // A bundle that fails does not stop the rest; each failure is logged and the last one
        // stays in the group's error. Which file hides another is settled by the index, not by the
        // mount order.
        if (!PHYSFS_mount(zip.c_str(), MountPoint(group.name, i).c_str(), 1)) {
            group.error = fmt::format("cannot open the bundle {}: {}", zip.string(), LastPhysfsError());
            Log::Error(group.error);
        }
    }
    return group.error.empty();
}

void ContentLibrary::Unmount(Group& group) {
    for (const ContentManifest::Bundle& bundle : group.manifest.bundles)
        PHYSFS_unmount((group.folder / bundle.file).c_str());
}

void ContentLibrary::Reindex() {
    // Rebuilt from nothing, because replacing a group can uncover files of earlier groups that it
    // used to hide. For the same reason every group is announced below, once the index is
    // complete.
    index.clear();
    for (const Group& group : groups)
        for (size_t i = 0; i < group.manifest.bundles.size(); ++i)
            IndexFolder(MountPoint(group.name, i), "", index);
    for (const Group& group : groups)
        changed.Dispatch(group.name);
}

bool ContentLibrary::Contains(const std::string& path) const {
    return index.contains(path);
}

// "ui/logo" with the extensions "png" and "jpg" tries "ui/logo.png", then "ui/logo.jpg".
// Extensions come without their dot, and their order decides.
std::string ContentLibrary::Resolve(const std::string& path, const std::vector<std::string>& extensions) const {
    if (index.contains(path))
        return path;
    if (ContentFiles::HasExtension(path))
        return {};
    for (const std::string& extension : extensions)
        if (const std::string full = path + "." + extension; index.contains(full))
            return full;
    return {};
}

std::optional<std::string> ContentLibrary::Read(const std::string& path, std::string& error) const {
    const auto found = index.find(path);
    if (found == index.end()) {
        error = fmt::format("'{}' is in no content bundle", path);
        return std::nullopt;
    }
    PHYSFS_File* file = PHYSFS_openRead(found->second.c_str());
    if (!file) {
        error = fmt::format("cannot open '{}': {}", path, LastPhysfsError());
        return std::nullopt;
    }
    std::string data;
    const PHYSFS_sint64 length = PHYSFS_fileLength(file);
    if (length >= 0) {
        data.resize(static_cast<size_t>(length));
        // A short read is an error, so a partly unpacked file is never returned. An empty file
        // passes, with 0 bytes wanted and 0 read.
        if (PHYSFS_readBytes(file, data.data(), data.size()) != length) {
            error = fmt::format("'{}' is damaged: {}", path, LastPhysfsError());
            PHYSFS_close(file);
            return std::nullopt;
        }
    }
    PHYSFS_close(file);
    return data;
}

const ContentLibrary::Group* ContentLibrary::GroupOf(const std::string& path) const {
    const auto found = index.find(path);
    if (found == index.end())
        return nullptr;
    // The mount point, "/<Group>/<bundle>", leads the file's place.
    const std::string& place = found->second;
    // In "/Base/0/ui/logo.png" the second slash is at 5, so the 4 characters from position 1 give
    // "Base".
    const size_t end = place.find('/', 1);
    return end == std::string::npos ? nullptr : FindGroup(std::string_view(place).substr(1, end - 1));
}

std::vector<std::string> ContentLibrary::List(std::string_view folder) const {
    // The closing slash keeps "ui" from matching "uimap/a.png". A folder that Normalize refuses
    // leaves just "/", which no normalised path starts with, so the list is empty.
    const std::string prefix = folder.empty() ? "" : ContentFiles::Normalize(folder) + "/";
    std::vector<std::string> paths;
    for (const auto& [path, place] : index)
        if (path.starts_with(prefix))
            paths.push_back(path);
    // The index has no order of its own; sorting makes the result repeatable.
    std::sort(paths.begin(), paths.end());
    return paths;
}
