/*
 * Hands web addresses, mail addresses and files to the desktop's opener. OpenUrl and OpenFile
 * first check what they were given, log a refusal, and pass the rest to the DesktopOpener service,
 * which starts a program without waiting for it. Success therefore means that the program started,
 * not that it showed anything.
 */
#include "platform/net/OpenUrl.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

bool IsOpenableUrl(std::string_view url) {
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return std::iscntrl(c) || c == ' '; }))
        return false;
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    size_t rest = 0;
    for (const std::string_view scheme : {"http://", "https://", "mailto:"})
        if (lower.starts_with(scheme))
            rest = scheme.size();
    // Without a known scheme in front, an address could read as an option or a local file.
    return rest > 0 && url.size() > rest;
}

std::unique_ptr<DesktopOpener> DesktopOpener::MakeDefault() {
    return std::make_unique<DesktopOpener>();
}

bool DesktopOpener::Open(std::string_view target) {
    std::string program = "xdg-open";
    // A copy, because the view need not end in a zero and the argument list wants writable text.
    std::string argument(target);
    char* arguments[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    // Looks the program up in PATH and returns an error number rather than setting errno.
    if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ) != 0) {
        Log::Warning("no program to open addresses and files with");
        return false;
    }
    // xdg-open hands the target over and ends; collect it so that it does not linger.
    std::thread([child] {
        int status = 0;
        ::waitpid(child, &status, 0);
    }).detach();
    return true;
}

bool OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Warning(fmt::format("refused to open '{}'", url));
        return false;
    }
    return Service<DesktopOpener>().Open(url);
}

bool OpenFile(const std::filesystem::path& path) {
    // With an error code these calls report failure instead of throwing. Directories are refused
    // too, as only a regular file passes.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error || !std::filesystem::is_regular_file(absolute, error)) {
        Log::Warning(fmt::format("no file to open at '{}'", path.string()));
        return false;
    }
    return Service<DesktopOpener>().Open(absolute.string());
}
