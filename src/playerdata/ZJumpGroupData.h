#pragma once

#include "platform/base/Ref.h"
#include "schema/records/Home.h"
#include "schema/serializer/RecordMap.h"

#include <cstdint>
#include <string>
#include <vector>

class ZUserData;

// The player's record of played tile levels and jumps between level groups. Every setter writes the record and
// announces it; lists and maps changed in place reach the save file with the next announcement.
class ZJumpGroupData {
public:
    // Takes the document's record, adding an empty one when it has none.
    explicit ZJumpGroupData(ZUserData& userData);

    bool UseJumpGroup() const;
    void UseJumpGroup(bool value);
    int32_t JumpCond4CurLevelGroup() const;
    void JumpCond4CurLevelGroup(int32_t value);
    int32_t LeftLevelCount4Jump() const;
    void LeftLevelCount4Jump(int32_t value);
    int32_t JumpInLevelGroup() const;
    void JumpInLevelGroup(int32_t value);
    std::vector<int32_t>& PlayedLevelIDs();
    RecordMap<int32_t, int32_t>& LevelGroupIndex();
    RecordMap<int32_t, int32_t>& LevelPlayCount();
    // A stored 0 is first raised to the player level − 1 and announced.
    int32_t PlayedLevelCount();
    void PlayedLevelCount(int32_t value);
    int32_t MaxLevelGroupIndex() const;
    void MaxLevelGroupIndex(int32_t value);
    std::vector<std::string>& SavedLevelRets();
    int32_t LastPlayedLevel() const;
    void LastPlayedLevel(int32_t value);
    int32_t LastLevelRet() const;
    void LastLevelRet(int32_t value);
    int64_t TapPlayTime() const;
    void TapPlayTime(int64_t value);
    // Memory only; the setter still announces the record.
    bool FirstFailed() const;
    void FirstFailed(bool value);

    void PassLevelGroup(int32_t lg_id);
    std::string ToJsonString();

    Data::JumpGroupData& Record();

private:
    void Announce();

    ZUserData* _userData;
    Ref<Data::JumpGroupData> _data;
    bool _firstFailed = false;
};
