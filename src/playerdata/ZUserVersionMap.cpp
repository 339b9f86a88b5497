/*
 * Counts changes per client id and compares two such maps to decide which copy of the data wins.
 * IncreaseVersion raises this client's own entry, GetMergeResult compares, and ResolveConflict
 * lifts the counts so that the merged map is ahead of both.
 */
#include "playerdata/ZUserVersionMap.h"

#include "playerdata/ZUserData.h"

#include <nlohmann/json.hpp>

#include <algorithm>

ZUserVersionMap::ZUserVersionMap(ZUserData* userData) : _userData(userData) {}

std::vector<ZUserDataField<ZUserVersionMap>> ZUserVersionMap::ZUserDataFields() {
    return {DataSerializer::Field("_records", &ZUserVersionMap::_records)};
}

void ZUserVersionMap::IncreaseVersion() {
    const std::string id = _userData->GetClientId();
    if (id.empty())
        return;
    const int next = GetVersion(id) + 1;
    _records[id] = next;
}

int ZUserVersionMap::GetVersion(const std::string& key) const {
    return _records.contains(key) ? _records.at(key) : 0;
}

ZUserVersionMap::RecordMergeResult ZUserVersionMap::GetMergeResult(const ZUserVersionMap& other) const {
    const std::string own = _userData->GetClientId();
    const int mine = GetVersion(own);
    const int theirs = other.GetVersion(own);
    // The server is ahead if any client's count is higher there. It is a conflict when the server
    // also lacks changes of this client: with own id A, local A3 B1 against server A2 B2
    // conflicts, while server A3 B2 is simply newer. Equal maps give UseLocal.
    const bool serverIsAhead =
        std::ranges::any_of(other._records, [&](const auto& entry) { return entry.second > GetVersion(entry.first); });
    if (!serverIsAhead)
        return RecordMergeResult::UseLocal;
    return theirs < mine ? RecordMergeResult::Conflict : RecordMergeResult::UseServer;
}

void ZUserVersionMap::ResolveConflict(const ZUserVersionMap& other) {
    int highest = 0;
    for (const auto& [key, version] : _records)
        highest = std::max(highest, version);
    for (const auto& [key, version] : other._records)
        highest = std::max(highest, version);
    // Two loops, since either map may hold clients the other lacks: A3 B1 and A2 C4 become A5 B5
    // C5.
    for (auto& [key, version] : _records)
        version = highest + 1;
    for (const auto& [key, version] : other._records)
        _records[key] = highest + 1;
}

void ZUserVersionMap::ClearVersions() {
    _records.clear();
}

Json ZUserVersionMap::ToJson() const {
    Json json = Json::object();
    for (const auto& [key, version] : _records)
        json[key] = version;
    return json;
}

void ZUserVersionMap::FromJson(const Json& json) {
    // Clearing first makes this a replacement, not a merge; null leaves the map empty.
    _records.clear();
    if (json.is_null())
        return;
    for (const auto& [key, version] : json.items())
        _records[key] = version.get<int>();
}

auto ZUserVersionMap::Records() const -> const OrderedMap<std::string, int>& {
    return _records;
}
