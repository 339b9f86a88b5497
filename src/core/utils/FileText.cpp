/*
 * Reads a file in one go through its stream buffer, keeping each byte as stored.
 */
#include "core/utils/FileText.h"

#include <fstream>
#include <sstream>

std::optional<std::string> ReadFileText(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    // An empty file opens and so gives an empty string, which differs from nullopt.
    if (!stream)
        return std::nullopt;
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}
