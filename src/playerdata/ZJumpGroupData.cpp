/*
 * Gives access to the jump group record inside the player's save document. The object shares that
 * record instead of copying it, so a setter changes the document directly and then announces it
 * through ZUserData. The lists and maps are handed out by reference, and changes to them, like
 * those of PassLevelGroup, are not announced on their own.
 */
#include "playerdata/ZJumpGroupData.h"

#include "platform/base/Log.h"
#include "playerdata/ZUserData.h"
#include "schema/serializer/Message.h"

#include <algorithm>
#include <fmt/format.h>

ZJumpGroupData::ZJumpGroupData(ZUserData& userData) : _userData(&userData) {
    Ref<Data::UserData> document = userData.GetData();
    // Attaching the new record to the document is what gets it saved; a record held only here
    // would be lost.
    if (!document->jumpGroupData)
        document->jumpGroupData = MakeRef<Data::JumpGroupData>();
    _data = document->jumpGroupData;
}

void ZJumpGroupData::Announce() {
    _userData->NotifyDataChange(_data);
}

bool ZJumpGroupData::UseJumpGroup() const {
    return _data->useJumpGroup;
}

void ZJumpGroupData::UseJumpGroup(bool value) {
    _data->useJumpGroup = value;
    Announce();
}

int32_t ZJumpGroupData::JumpCond4CurLevelGroup() const {
    return _data->jumpCondForCurLevelGroup;
}

void ZJumpGroupData::JumpCond4CurLevelGroup(int32_t value) {
    _data->jumpCondForCurLevelGroup = value;
    Announce();
}

int32_t ZJumpGroupData::LeftLevelCount4Jump() const {
    return _data->leftLevelCountForJump;
}

void ZJumpGroupData::LeftLevelCount4Jump(int32_t value) {
    _data->leftLevelCountForJump = value;
    Announce();
}

int32_t ZJumpGroupData::JumpInLevelGroup() const {
    return _data->jumpInLevelGroup;
}

void ZJumpGroupData::JumpInLevelGroup(int32_t value) {
    _data->jumpInLevelGroup = value;
    Announce();
}

// This is the record's own list, not a copy; after editing it, call a setter so that the change is
// announced.
std::vector<int32_t>& ZJumpGroupData::PlayedLevelIDs() {
    return _data->playedLevelIds;
}

RecordMap<int32_t, int32_t>& ZJumpGroupData::LevelGroupIndex() {
    return _data->levelGroupIndex;
}

RecordMap<int32_t, int32_t>& ZJumpGroupData::LevelPlayCount() {
    return _data->levelPlayCount;
}

// A getter that may write: at level 12 a stored 0 becomes 11. At level 1 the result is still 0, so
// the next call works it out and announces it again.
int32_t ZJumpGroupData::PlayedLevelCount() {
    // Saves from before the count was kept start from the player's level.
    if (_data->playedLevelCount == 0)
        PlayedLevelCount(std::max(0, _userData->GetLevel() - 1));
    return _data->playedLevelCount;
}

void ZJumpGroupData::PlayedLevelCount(int32_t value) {
    _data->playedLevelCount = value;
    Announce();
}

int32_t ZJumpGroupData::MaxLevelGroupIndex() const {
    return _data->maxLevelGroupIndex;
}

// Takes any value, also a lower one; keeping it a maximum is up to the caller.
void ZJumpGroupData::MaxLevelGroupIndex(int32_t value) {
    _data->maxLevelGroupIndex = value;
    Announce();
}

std::vector<std::string>& ZJumpGroupData::SavedLevelRets() {
    return _data->savedLevelRets;
}

int32_t ZJumpGroupData::LastPlayedLevel() const {
    return _data->lastPlayedLevel;
}

void ZJumpGroupData::LastPlayedLevel(int32_t value) {
    _data->lastPlayedLevel = value;
    Announce();
}

int32_t ZJumpGroupData::LastLevelRet() const {
    return _data->lastLevelRet;
}

void ZJumpGroupData::LastLevelRet(int32_t value) {
    _data->lastLevelRet = value;
    Announce();
}

int64_t ZJumpGroupData::TapPlayTime() const {
    return _data->tapPlayTime;
}

void ZJumpGroupData::TapPlayTime(int64_t value) {
    _data->tapPlayTime = value;
    Announce();
}

bool ZJumpGroupData::FirstFailed() const {
    return _firstFailed;
}

// The flag is no part of the record, so it starts false with each new object and does not appear
// in ToJsonString.
void ZJumpGroupData::FirstFailed(bool value) {
    _firstFailed = value;
    Announce();
}

// Moves the group's index on by one, so 3 becomes 4. A group without an entry is logged and starts
// at 1, as if it had stood at 0.
void ZJumpGroupData::PassLevelGroup(int32_t lg_id) {
    auto& index = _data->levelGroupIndex;
    if (!index.contains(lg_id)) {
        Log::Error(fmt::format("Can't find recorded index for level group {0}", lg_id));
        index[lg_id] = 1;
        return;
    }
    index.at(lg_id) += 1;
}

std::string ZJumpGroupData::ToJsonString() {
    // Called for its side effect: it fills in a count of 0, so the text below carries the derived
    // number.
    PlayedLevelCount();
    return ToJson(*_data).dump();
}

auto ZJumpGroupData::Record() -> Data::JumpGroupData& {
    return *_data;
}
