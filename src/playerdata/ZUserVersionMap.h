#pragma once

#include "platform/base/Json.h"
#include "platform/base/OrderedMap.h"
#include "playerdata/ZUserDataSerializer.h"

#include <string>

class ZUserData;

// How many changes each client has made to the player's data, and which of two copies is newer. Memory only: a new,
// empty map comes with every load, and this client's count rises with every announced change.
class ZUserVersionMap : public IJsonUserData {
public:
    enum class RecordMergeResult { None = 0, UseServer = 1, UseLocal = 2, Conflict = 3 };

    explicit ZUserVersionMap(ZUserData* userData);

    // Counts one change by this client; nothing without a client id.
    void IncreaseVersion();
    // 0 for a client not in the map.
    int GetVersion(const std::string& key) const;
    // This map is the local copy's, `other` the server's.
    RecordMergeResult GetMergeResult(const ZUserVersionMap& other) const;
    // Puts every client of both maps one above the highest version of either.
    void ResolveConflict(const ZUserVersionMap& other);
    void ClearVersions();

    // One number per client.
    Json ToJson() const override;
    void FromJson(const Json& json) override;

    const OrderedMap<std::string, int>& Records() const;
    // The marked fields; the map writes its own JSON form, of numbers, instead.
    static std::vector<ZUserDataField<ZUserVersionMap>> ZUserDataFields();

private:
    ZUserDataSerializer<ZUserVersionMap> _serializer;
    ZUserData* _userData;
    OrderedMap<std::string, int> _records;
};
