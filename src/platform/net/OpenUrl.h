#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

// The desktop's own opener (its browser, mail program or the program for a file's kind), started with one argument.
// A service: a run that must not start programs, such as the driver's, gives one that only notes what it is handed.
class DesktopOpener {
public:
    static std::unique_ptr<DesktopOpener> MakeDefault();
    virtual ~DesktopOpener() = default;

    // Hands `target` over as the one argument, never through a shell; false when nothing could start.
    virtual bool Open(std::string_view target);
};

// Hands an http, https or mailto address to the desktop's browser or mail program. The address is passed as one
// argument, never through a shell, and anything else is refused. False when it was refused or nothing could start.
bool OpenUrl(std::string_view url);

// Whether OpenUrl would accept the address.
bool IsOpenableUrl(std::string_view url);

// Opens an existing file with the desktop's program for its kind, named by its absolute path so that it cannot read
// as an option. False when there is no such file or nothing could start.
bool OpenFile(const std::filesystem::path& path);
