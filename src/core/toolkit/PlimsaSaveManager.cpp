/*
 * Puts single values into the Settings service and reads them back, turning empty keys away before
 * the store is touched. Each write ends in Commit, which flushes only on request, so several
 * writes can share one CommitSaves.
 */
#include "core/toolkit/PlimsaSaveManager.h"

namespace PlimsaSaveManager {

namespace {

void Commit(bool commitSaves) {
    if (commitSaves)
        CommitSaves();
}

} // namespace

void SaveString(const std::string& key, const std::string& toSave, bool commitSaves) {
    // An empty text leaves the earlier value in place: after saving "a" and then "", Load still
    // gives "a". Use DeleteKey to remove it.
    if (key.empty() || toSave.empty())
        return;
    Service<Settings>().SetString(key, toSave);
    Commit(commitSaves);
}

void SaveInt(const std::string& key, int toSave, bool commitSaves) {
    if (key.empty())
        return;
    Service<Settings>().SetInt(key, toSave);
    Commit(commitSaves);
}

void SaveBool(const std::string& key, bool toSave, bool commitSaves) {
    if (key.empty())
        return;
    // Passes false so that the one flush, if asked for, happens in Commit below.
    SaveInt(key, toSave ? 1 : 0, false);
    Commit(commitSaves);
}

void SaveFloat(const std::string& key, float toSave, bool commitSaves) {
    if (key.empty())
        return;
    Service<Settings>().SetFloat(key, toSave);
    Commit(commitSaves);
}

void DeleteKey(const std::string& key, bool commitSaves) {
    if (key.empty())
        return;
    Service<Settings>().DeleteKey(key);
    Commit(commitSaves);
}

void CommitSaves() {
    Service<Settings>().Flush();
}

std::string Load(const std::string& key, const std::string& defaultValue) {
    if (key.empty() || !Service<Settings>().HasKey(key))
        return defaultValue;
    return Service<Settings>().GetString(key, defaultValue);
}

std::string Load(const std::string& key, const char* defaultValue) {
    // The default must not be null, since a std::string cannot be built from a null pointer.
    return Load(key, std::string(defaultValue));
}

int Load(const std::string& key, int defaultValue) {
    if (key.empty())
        return defaultValue;
    return Service<Settings>().GetInt(key, defaultValue);
}

float Load(const std::string& key, float defaultValue) {
    if (key.empty())
        return defaultValue;
    return Service<Settings>().GetFloat(key, defaultValue);
}

} // namespace PlimsaSaveManager
