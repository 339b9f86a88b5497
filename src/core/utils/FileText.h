#pragma once

#include <filesystem>
#include <optional>
#include <string>

// The whole text of a file given by its full path, as the editors read level and layout files; nothing when it
// cannot be opened.
std::optional<std::string> ReadFileText(const std::filesystem::path& path);
