#pragma once

#include <optional>
#include <string>
#include <vector>

// Files and folders, for scripts and tools. Platform errors reach the caller; a missing file reads as nothing.
// Paths joined from a folder and a file name use forward slashes.
class ZFileUtil {
public:
    enum class ENCODE_TYPE { UTF8 = 0, DEFAULT = 1, UTF8BOM = 2 };

    // Files matching the pattern ("*.png", "*.*") below the folder, its own files before each subfolder's. A folder
    // whose full name contains one of `exceptPaths` is skipped with all below it; nothing when that is the start.
    static std::optional<std::vector<std::string>> SearchFiles(const std::string& path,
                                                               const std::string& searchPattern);
    static std::optional<std::vector<std::string>>
    SearchFiles(const std::string& path, const std::vector<std::string>& exceptPaths, const std::string& searchPattern);
    // Also drops the files whose full name ends with one of `exceptFiles`.
    static std::optional<std::vector<std::string>> SearchFiles(const std::string& path,
                                                               const std::vector<std::string>& exceptPaths,
                                                               const std::string& searchPattern,
                                                               const std::vector<std::string>& exceptFiles);
    static std::optional<std::vector<std::string>> SearchFiles(const std::string& path,
                                                               const std::vector<std::string>& exceptFiles);
    // The names of the files directly in the folder whose name contains `similarityName`.
    static std::vector<std::string> SearchSimilarityFiles(const std::string& path, const std::string& similarityName);

    static bool CheckFileExits(const std::string& path);
    static void MakeDirs(const std::string& path, bool pathIsFile);
    // Writes beside the target and renames over it, so a failed write leaves the old file as it was.
    static void SaveFile(const std::string& path, const std::string& fileName, const std::string& datas);
    static void SaveFile(const std::string& filePath, const std::string& datas);
    static void DelFile(const std::string& path, const std::string& fileName);
    static std::optional<std::string> LoadFile(const std::string& path, const std::string& fileName);
    // The destination is replaced only once the copy is complete.
    static void CopyFile(const std::string& srcPath, const std::string& destPath, const std::string& fileName);
    static void DirectoryCopy(const std::string& sourceDirName, const std::string& destDirName,
                              const std::vector<std::string>& exceptFiles, bool overWrite);
    // Mirrors the tree under `sourcePath` into `targetPath`, replacing files.
    static void CopyFilesRecursively(const std::string& sourcePath, const std::string& targetPath);
    static std::optional<std::string> ReadString(const std::string& filePath, ENCODE_TYPE encodeType);
    static void WriteString(const std::string& filePath, const std::string& content, ENCODE_TYPE encodeType);

    static std::string Join(const std::string& path, const std::string& fileName);
};
