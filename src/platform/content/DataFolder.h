#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The folder where the game keeps what it writes: saves, settings, downloaded content. A service; the program opens
// it from --data-dir with Open, and tests provide one in a temporary folder.
//
// Every name is relative to the folder. A name that would lead outside it (absolute, or with a ".." step) is refused
// with std::invalid_argument, since names are often built from what a server sent.
class DataFolder {
public:
    // Opens `root`, creating it when missing, and proves that it can be written. On failure `error` says why and
    // nothing is provided.
    struct Opened {
        std::unique_ptr<DataFolder> folder;
        std::string error;
    };
    static Opened Open(const std::filesystem::path& root);
    // Opens `root` and makes it the DataFolder service; the text of the failure, or empty.
    static std::string OpenAsService(const std::filesystem::path& root);
    // $XDG_DATA_HOME/dovecroft, or ~/.local/share/dovecroft.
    static std::filesystem::path DefaultRoot();
    // The default service opens DefaultRoot(), or a folder under the temporary directory when that cannot be written.
    static std::unique_ptr<DataFolder> MakeDefault();

    const std::filesystem::path& Root() const { return root; }
    // The full path of a name; throws for a name outside the folder.
    std::filesystem::path PathOf(std::string_view name) const;

    // Writes a temporary file beside the target and renames it over the target, so a reader sees the old contents
    // or the new, never a part. Missing folders are made. `ownerOnly` keeps others from reading it. False on failure,
    // which is logged; the old file is then untouched.
    bool WriteAtomically(std::string_view name, std::string_view data, bool ownerOnly = false) const;
    // The same, for a caller that reports the failure itself: nothing is logged, and `error` names the path and
    // the reason.
    bool WriteAtomically(std::string_view name, std::string_view data, bool ownerOnly, std::string& error) const;
    std::optional<std::string> Read(std::string_view name) const;
    bool Append(std::string_view name, std::string_view data) const;
    bool Exists(std::string_view name) const;
    bool IsFolder(std::string_view name) const;
    // When the file or folder was last written; nothing when it does not exist.
    std::optional<std::filesystem::file_time_type> LastWritten(std::string_view name) const;
    // Replaces `to` when it exists.
    bool Move(std::string_view from, std::string_view to) const;
    // Moves a file or folder out of the way under `name` + `suffix`, or, when something is kept there already,
    // under that name followed by "-2", "-3" and so on: what was kept before is never replaced. The name it is kept
    // under, or nothing when it could not be moved (logged).
    std::optional<std::string> KeepAside(std::string_view name, std::string_view suffix) const;
    // Removes a file or a whole folder; true also when there was nothing.
    bool Delete(std::string_view name) const;
    bool MakeFolder(std::string_view name) const;
    std::vector<std::string> List(std::string_view folder) const;

private:
    explicit DataFolder(std::filesystem::path root) : root(std::move(root)) {}

    std::filesystem::path root;
};
