/*
 * Keeps the game's written files under one root folder and turns names relative to it into full
 * paths. The methods that take a name resolve it through PathOf, which throws for one that leads
 * outside; only List takes an empty name, for the root itself. Opening proves with a probe file
 * that the root can be written, then clears temporary files of processes that have ended. That
 * cleanup recognises them by the name WriteAtomically gives them, so the two belong together.
 */
#include "platform/content/DataFolder.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Writes all of `data` to a new file; the file is synced, so that the rename after it cannot expose an empty one.
bool WriteNewFile(const fs::path& path, std::string_view data, bool ownerOnly, std::string& error) {
    // The mode set here, less the process's umask, goes with the file when it is renamed over its
    // target.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, ownerOnly ? 0600 : 0644);
    if (descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    size_t written = 0;
    while (written < data.size()) {
        // One call may take only part of the data: if 4 of 10 bytes are written, the next call
        // starts at offset 4 with 6 to go. An interrupted call is repeated, and a step of 0 counts
        // as failure so that the loop cannot spin.
        const ssize_t step = ::write(descriptor, data.data() + written, data.size() - written);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0) {
            // Taken before the close, which may overwrite errno.
            error = std::strerror(errno);
            ::close(descriptor);
            return false;
        }
        written += static_cast<size_t>(step);
    }
    const bool synced = ::fsync(descriptor) == 0;
    if (!synced)
        error = std::strerror(errno);
    // The close stands first in the expression so that the descriptor is released even when the
    // sync failed.
    return ::close(descriptor) == 0 && synced;
}

// Removes the temporary files that writes of processes no longer running left behind: each is a whole or partial copy
// of a file that was killed on its way to replace it, and nothing else would ever take it away.
void RemoveLeftTemporaries(const fs::path& root) {
    std::error_code failure;
    // Collected first and removed after the walk, so that the tree does not change under the
    // iterator.
    std::vector<fs::path> left;
    for (auto entry = fs::recursive_directory_iterator(root, failure); !failure && entry != fs::end(entry);
         entry.increment(failure)) {
        const std::string name = entry->path().filename().string();
        if (!name.ends_with(".tmp") || !entry->is_regular_file(failure))
            continue;
        // "<target>.<pid>.tmp", as WriteAtomically names them.
        const std::string stem = name.substr(0, name.size() - 4);
        // "settings.json.4321.tmp" has the stem "settings.json.4321" and yields process 4321;
        // "notes.tmp" has no number and is left alone. The limit of 10 includes the dot, so at
        // most nine digits reach stol and the number fits a pid_t.
        const size_t dot = stem.rfind('.');
        if (dot == std::string::npos || dot + 1 == stem.size() ||
            stem.find_first_not_of("0123456789", dot + 1) != std::string::npos || stem.size() - dot > 10)
            continue;
        const pid_t writer = static_cast<pid_t>(std::stol(stem.substr(dot + 1)));
        // Signal 0 sends nothing and only asks whether the process exists. Any error but ESRCH,
        // such as EPERM for another user's process, means it may still be writing, so its file
        // stays.
        if (writer != ::getpid() && ::kill(writer, 0) != 0 && errno == ESRCH)
            left.push_back(entry->path());
    }
    for (const fs::path& path : left)
        fs::remove(path, failure);
    if (!left.empty())
        Log::Info(fmt::format("removed {} temporary files of interrupted writes", left.size()));
}

} // namespace

DataFolder::Opened DataFolder::Open(const fs::path& root) {
    std::error_code failure;
    if (root.empty())
        return {nullptr, "no data folder given"};
    fs::create_directories(root, failure);
    if (failure)
        return {nullptr, fmt::format("cannot create {}: {}", root.string(), failure.message())};
    // Made absolute so that a later change of the working directory does not move the data folder.
    std::unique_ptr<DataFolder> folder(new DataFolder(fs::absolute(root, failure).lexically_normal()));
    std::string error;
    const fs::path probe = folder->root / ".write-test";
    const bool writable = WriteNewFile(probe, "ok", true, error);
    // A full disk lets the probe be made but not written; it must not stay behind.
    fs::remove(probe, failure);
    if (!writable)
        return {nullptr, fmt::format("cannot write {}: {}", folder->root.string(), error)};
    RemoveLeftTemporaries(folder->root);
    return {std::move(folder), ""};
}

std::string DataFolder::OpenAsService(const fs::path& root) {
    Opened opened = Open(root);
    if (opened.folder)
        ProvideService<DataFolder>(std::move(opened.folder));
    return opened.error;
}

fs::path DataFolder::DefaultRoot() {
    // A variable that is set but empty counts as unset. With no HOME either, the path starts at
    // the working directory.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return fs::path(data) / "dovecroft";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".local/share/dovecroft";
}

std::unique_ptr<DataFolder> DataFolder::MakeDefault() {
    Opened opened = Open(DefaultRoot());
    if (opened.folder)
        return std::move(opened.folder);
    Log::Warning(fmt::format("{}; keeping data in a temporary folder", opened.error));
    // The user's number in the name gives each user a folder of their own in the shared temporary
    // directory. When this fails too there is no folder to return, hence the exception.
    opened = Open(fs::temp_directory_path() / fmt::format("dovecroft-{}", ::getuid()));
    if (!opened.folder)
        throw std::runtime_error(opened.error);
    return std::move(opened.folder);
}

fs::path DataFolder::PathOf(std::string_view name) const {
    // Normalising first folds inner steps: "saves/../settings.json" becomes "settings.json" and is
    // accepted, while "saves/../../x" becomes "../x" and is refused below.
    const fs::path relative = fs::path(name).lexically_normal();
    if (name.empty() || relative.is_absolute() || relative.has_root_name())
        throw std::invalid_argument(fmt::format("'{}' is not a name inside the data folder", name));
    for (const fs::path& step : relative)
        if (step == "..")
            throw std::invalid_argument(fmt::format("'{}' leads outside the data folder", name));
    return root / relative;
}

bool DataFolder::WriteAtomically(std::string_view name, std::string_view data, bool ownerOnly) const {
    std::string error;
    if (WriteAtomically(name, data, ownerOnly, error))
        return true;
    Log::Error(error);
    return false;
}

bool DataFolder::WriteAtomically(std::string_view name, std::string_view data, bool ownerOnly,
                                 std::string& error) const {
    const fs::path target = PathOf(name);
    std::error_code failure;
    fs::create_directories(target.parent_path(), failure);
    // Beside the target, so that the rename stays within one folder; the process number keeps two
    // running games from writing the same temporary file.
    const fs::path temporary = fs::path(target).concat(fmt::format(".{}.tmp", ::getpid()));
    std::string reason;
    if (!WriteNewFile(temporary, data, ownerOnly, reason) || (fs::rename(temporary, target, failure), failure)) {
        // A failed create_directories leaves its code in `failure`, and the write then fails too,
        // so the message gives the first cause. The text must be built before the removal below
        // reuses `failure`.
        error = fmt::format("cannot write {}: {}", target.string(), failure ? failure.message() : reason);
        fs::remove(temporary, failure);
        return false;
    }
    return true;
}

std::optional<std::string> DataFolder::Read(std::string_view name) const {
    // A folder opens as a stream that reads as empty, which would pass for an empty file.
    if (IsFolder(name))
        return std::nullopt;
    std::ifstream file(PathOf(name), std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream contents;
    contents << file.rdbuf();
    if (file.bad())
        return std::nullopt;
    return std::move(contents).str();
}

bool DataFolder::Append(std::string_view name, std::string_view data) const {
    const fs::path target = PathOf(name);
    std::error_code failure;
    fs::create_directories(target.parent_path(), failure);
    std::ofstream file(target, std::ios::binary | std::ios::app);
    file.write(data.data(), static_cast<std::streamsize>(data.size()));
    // The flush pushes buffered bytes out, so the result covers the write itself. A file that
    // failed to open ends up false here as well.
    return bool(file.flush());
}

bool DataFolder::Exists(std::string_view name) const {
    std::error_code failure;
    return fs::exists(PathOf(name), failure);
}

bool DataFolder::IsFolder(std::string_view name) const {
    std::error_code failure;
    return fs::is_directory(PathOf(name), failure);
}

std::optional<fs::file_time_type> DataFolder::LastWritten(std::string_view name) const {
    std::error_code failure;
    const fs::file_time_type time = fs::last_write_time(PathOf(name), failure);
    if (failure)
        return std::nullopt;
    return time;
}

bool DataFolder::Move(std::string_view from, std::string_view to) const {
    const fs::path target = PathOf(to);
    std::error_code failure;
    fs::create_directories(target.parent_path(), failure);
    // Replaces a file or an empty folder; a folder with contents stays, and the move fails.
    fs::rename(PathOf(from), target, failure);
    if (failure)
        Log::Error(fmt::format("cannot move {} to {}: {}", from, to, failure.message()));
    return !failure;
}

std::optional<std::string> DataFolder::KeepAside(std::string_view name, std::string_view suffix) const {
    const fs::path from = PathOf(name);
    const std::string first = std::string(name) + std::string(suffix);
    // Enough for every copy a player could collect; beyond it something else is wrong.
    constexpr int mostCopies = 1000;
    for (int copy = 1; copy <= mostCopies; ++copy) {
        // With "save.json" and ".bad" the names tried are "save.json.bad", "save.json.bad-2",
        // "save.json.bad-3".
        const std::string kept = copy == 1 ? first : fmt::format("{}-{}", first, copy);
        // Renamed without replacing, so that a copy kept before, file or folder, always stays.
        const fs::path to = PathOf(kept);
        int moved = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        // A file system without that kind of rename gets the check and the plain rename.
        if (moved != 0 && errno == EINVAL) {
            std::error_code failure;
            // Setting errno by hand makes a taken name look like the kernel's own answer, so the
            // checks below serve both ways of renaming.
            if (fs::exists(to, failure))
                errno = EEXIST;
            else
                moved = ::rename(from.c_str(), to.c_str());
        }
        if (moved == 0)
            return kept;
        // Only a taken name is worth another try; other errors end the search at once.
        if (errno != EEXIST) {
            Log::Error(fmt::format("cannot keep {} aside as {}: {}", name, kept, std::strerror(errno)));
            return std::nullopt;
        }
    }
    Log::Error(fmt::format("cannot keep {} aside: {} copies are kept already", name, mostCopies));
    return std::nullopt;
}

bool DataFolder::Delete(std::string_view name) const {
    std::error_code failure;
    // Removing something that does not exist is no error. A failure partway can leave a folder
    // partly emptied.
    fs::remove_all(PathOf(name), failure);
    return !failure;
}

bool DataFolder::MakeFolder(std::string_view name) const {
    std::error_code failure;
    fs::create_directories(PathOf(name), failure);
    return !failure;
}

std::vector<std::string> DataFolder::List(std::string_view folder) const {
    std::vector<std::string> names;
    std::error_code failure;
    // PathOf refuses an empty name, so the root is chosen here directly. Files and folders are
    // listed alike, one level deep, and a folder that cannot be opened gives an empty list.
    for (fs::directory_iterator entry(folder.empty() ? root : PathOf(folder), failure), end; !failure && entry != end;
         entry.increment(failure))
        names.push_back(entry->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
