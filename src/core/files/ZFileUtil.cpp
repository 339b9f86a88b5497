#include "core/files/ZFileUtil.h"

#include "platform/base/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

bool Matches(std::string_view pattern, std::string_view name) {
    if (pattern == "*.*" || pattern == "*")
        return true;
    if (pattern.empty())
        return name.empty();
    if (pattern.front() == '*')
        return Matches(pattern.substr(1), name) || (!name.empty() && Matches(pattern, name.substr(1)));
    if (name.empty())
        return false;
    return (pattern.front() == '?' || pattern.front() == name.front()) && Matches(pattern.substr(1), name.substr(1));
}

bool EndsWithAny(const std::string& text, const std::vector<std::string>& endings) {
    return std::any_of(endings.begin(), endings.end(), [&](const std::string& ending) {
        return text.size() >= ending.size() && text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
    });
}

bool ContainsAny(const std::string& text, const std::vector<std::string>& parts) {
    return std::any_of(parts.begin(), parts.end(),
                       [&](const std::string& part) { return text.find(part) != std::string::npos; });
}

std::vector<fs::path> Sorted(const fs::path& folder, bool wantFolders) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.is_directory() == wantFolders)
            found.push_back(entry.path());
    std::sort(found.begin(), found.end());
    return found;
}

std::string FullName(const fs::path& path) {
    return fs::absolute(path).lexically_normal().generic_string();
}

void Gather(const fs::path& folder, const std::vector<std::string>& exceptPaths, const std::string& pattern,
            std::vector<std::string>& files) {
    for (const fs::path& file : Sorted(folder, false))
        if (Matches(pattern, file.filename().string()))
            files.push_back(FullName(file));
    for (const fs::path& subfolder : Sorted(folder, true))
        if (!ContainsAny(FullName(subfolder), exceptPaths))
            Gather(subfolder, exceptPaths, pattern, files);
}

void WriteReplacing(const fs::path& target, std::string_view data) {
    if (target.has_parent_path())
        fs::create_directories(target.parent_path());
    fs::path temporary = target;
    temporary += ".writing";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        out.flush();
        if (!out) {
            out.close();
            fs::remove(temporary);
            throw std::runtime_error("could not write " + target.generic_string());
        }
    }
    fs::rename(temporary, target);
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("could not read " + file.generic_string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

std::string ZFileUtil::Join(const std::string& path, const std::string& fileName) {
    std::string joined = (fs::path(path) / fileName).string();
    std::replace(joined.begin(), joined.end(), '\\', '/');
    return joined;
}

std::optional<std::vector<std::string>> ZFileUtil::SearchFiles(const std::string& path,
                                                               const std::string& searchPattern) {
    return SearchFiles(path, std::vector<std::string>{}, searchPattern);
}

std::optional<std::vector<std::string>> ZFileUtil::SearchFiles(const std::string& path,
                                                               const std::vector<std::string>& exceptPaths,
                                                               const std::string& searchPattern) {
    if (ContainsAny(FullName(path), exceptPaths))
        return std::nullopt;
    std::vector<std::string> files;
    Gather(path, exceptPaths, searchPattern, files);
    return files;
}

std::optional<std::vector<std::string>> ZFileUtil::SearchFiles(const std::string& path,
                                                               const std::vector<std::string>& exceptPaths,
                                                               const std::string& searchPattern,
                                                               const std::vector<std::string>& exceptFiles) {
    std::optional<std::vector<std::string>> files = SearchFiles(path, exceptPaths, searchPattern);
    if (files)
        std::erase_if(*files, [&](const std::string& file) { return EndsWithAny(file, exceptFiles); });
    return files;
}

std::optional<std::vector<std::string>> ZFileUtil::SearchFiles(const std::string& path,
                                                               const std::vector<std::string>& exceptFiles) {
    return SearchFiles(path, {}, "*.*", exceptFiles);
}

std::vector<std::string> ZFileUtil::SearchSimilarityFiles(const std::string& path, const std::string& similarityName) {
    std::vector<std::string> names;
    for (const fs::path& file : Sorted(path, false))
        if (file.filename().string().find(similarityName) != std::string::npos)
            names.push_back(file.filename().string());
    return names;
}

bool ZFileUtil::CheckFileExits(const std::string& path) {
    return fs::is_regular_file(path);
}

void ZFileUtil::MakeDirs(const std::string& path, bool pathIsFile) {
    const fs::path folder = pathIsFile ? fs::path(path).parent_path() : fs::path(path);
    if (!folder.empty() && !fs::exists(folder))
        fs::create_directories(folder);
}

void ZFileUtil::SaveFile(const std::string& path, const std::string& fileName, const std::string& datas) {
    MakeDirs(path, false);
    WriteReplacing(Join(path, fileName), datas);
}

void ZFileUtil::SaveFile(const std::string& filePath, const std::string& datas) {
    WriteReplacing(filePath, datas);
}

void ZFileUtil::DelFile(const std::string& path, const std::string& fileName) {
    const std::string file = Join(path, fileName);
    if (fs::is_regular_file(file))
        fs::remove(file);
}

std::optional<std::string> ZFileUtil::LoadFile(const std::string& path, const std::string& fileName) {
    const std::string file = Join(path, fileName);
    if (!fs::is_regular_file(file))
        return std::nullopt;
    return ReadAll(file);
}

void ZFileUtil::CopyFile(const std::string& srcPath, const std::string& destPath, const std::string& fileName) {
    MakeDirs(destPath, false);
    const std::string destination = Join(destPath, fileName);
    Log::Info("outPutFilePath===" + destination);
    const std::string source = Join(srcPath, fileName);
    Log::Info("inPutFilePath===" + source);
    // Read whole first: a missing source or a copy onto itself then leaves the destination as it was.
    WriteReplacing(destination, ReadAll(source));
}

void ZFileUtil::DirectoryCopy(const std::string& sourceDirName, const std::string& destDirName,
                              const std::vector<std::string>& exceptFiles, bool overWrite) {
    fs::create_directories(destDirName);
    for (const fs::path& file : Sorted(sourceDirName, false)) {
        const std::string destination = Join(destDirName, file.filename().string());
        if (EndsWithAny(destination, exceptFiles))
            continue;
        fs::copy_file(file, destination, overWrite ? fs::copy_options::overwrite_existing : fs::copy_options::none);
    }
    for (const fs::path& folder : Sorted(sourceDirName, true))
        DirectoryCopy(folder.string(), Join(destDirName, folder.filename().string()), exceptFiles, overWrite);
}

void ZFileUtil::CopyFilesRecursively(const std::string& sourcePath, const std::string& targetPath) {
    fs::create_directories(targetPath);
    // Only the leading source folder is replaced: a deeper folder may repeat its name.
    const auto retarget = [&](const fs::path& inside) {
        return (fs::path(targetPath) / fs::relative(inside, sourcePath)).string();
    };
    for (const auto& entry : fs::recursive_directory_iterator(sourcePath))
        if (entry.is_directory())
            fs::create_directories(retarget(entry.path()));
    for (const auto& entry : fs::recursive_directory_iterator(sourcePath))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), retarget(entry.path()), fs::copy_options::overwrite_existing);
}

std::optional<std::string> ZFileUtil::ReadString(const std::string& filePath, ENCODE_TYPE encodeType) {
    if (!fs::is_regular_file(filePath))
        return std::nullopt;
    std::string text = ReadAll(filePath);
    if (text.starts_with(byteOrderMark))
        text.erase(0, byteOrderMark.size());
    return text;
}

void ZFileUtil::WriteString(const std::string& filePath, const std::string& content, ENCODE_TYPE encodeType) {
    MakeDirs(filePath, true);
    std::ofstream out(filePath, std::ios::binary | std::ios::trunc);
    if (encodeType == ENCODE_TYPE::UTF8BOM)
        out.write(byteOrderMark.data(), static_cast<std::streamsize>(byteOrderMark.size()));
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out)
        throw std::runtime_error("could not write " + filePath);
}
