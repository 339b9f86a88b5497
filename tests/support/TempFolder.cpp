/*
 * Names each folder by process id and a random number, so test runs going on side by side get
 * separate folders.
 */
#include "support/TempFolder.h"

#include <fmt/format.h>
#include <random>
#include <unistd.h>

TempFolder::TempFolder() {
    std::random_device entropy;
    path = std::filesystem::temp_directory_path() / fmt::format("dovecroft-test-{}-{:08x}", ::getpid(), entropy());
    std::filesystem::create_directories(path);
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path, ignored);
}
