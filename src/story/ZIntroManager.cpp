/*
 * Answers which class a tutorial group belongs to, which template it uses and whether the player
 * has passed it. The static lookups work from one table and fixed number ranges, so they need no
 * setup. The instance adds the state of the current run: the flag SetSaveBeforeFinish raises and
 * FinishGroup lowers, the trigger groups linked to normal ones, and the co-group lists, which stay
 * empty until InitCoGroup has run. Passed groups are written to and read from the player data, and
 * the end of a group goes out on the event bus.
 */
#include "story/ZIntroManager.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "core/performance/BuildSettings.h"
#include "platform/base/Log.h"
#include "platform/base/NamedEnum.h"
#include "playerdata/ZUserData.h"
#include "story/ZIntroLogic.h"

#include <algorithm>
#include <charconv>

namespace {

using Group = ZIntroManager::Group;

struct GroupTemplate {
    Group group;
    const char* name;
};

// Lookups scan from the top and take the first row that matches. GetLevelFTELevel reads the level
// off the end of these names, so renaming a level template can change the level it yields.
constexpr GroupTemplate templates[] = {
    {Group::IntroFirstSofaBuy, "intro_first_sofa_buy"},
    {Group::IntroFirstFloorBuy, "intro_first_floor_buy"},
    {Group::IntroFirstWallBuy, "intro_first_wall_buy"},
    {Group::introFirstBluePrint, "intro_first_blue_print"},
    {Group::IntroFirstEnterLeagueMatch, "intro_first_enter_league_match"},
    {Group::IntroFirstPlayLevel, "intro_first_play_level"},
    {Group::introRoom1Over, "intro_room1_over"},
    {Group::IntroFirstPlayLevel2, "intro_first_play_level2"},
    {Group::IntroFirstPlayLevel3, "intro_first_play_level3"},
    {Group::IntroFirstSofaBuyPreTrigger, "intro_first_sofa_buy_pre_trigger"},
    {Group::IntroFirstSofaBuyTrigger, "intro_first_sofa_buy_trigger"},
    {Group::IntroFirstPlayLevelTrigger, "intro_first_play_level_trigger"},
    {Group::IntroFirstPlayLevelPreTrigger, "intro_first_play_level_pre_trigger"},
    {Group::IntroFirstFloorBuyPreTrigger, "intro_first_floor_buy_pre_trigger"},
    {Group::IntroFirstWallBuyPreTrigger, "intro_first_wall_buy_pre_trigger"},
    {Group::IntroFirstPlayLevel2Trigger, "intro_first_play_level2_trigger"},
    {Group::IntroFirstPlayLevel2PreTrigger, "intro_first_play_level2_pre_trigger"},
    {Group::IntroFirstPlayLevel3Trigger, "intro_first_play_level3_trigger"},
    {Group::IntroFirstPlayLevel3PreTrigger, "intro_first_play_level3_pre_trigger"},
    {Group::IntroLevel1, "intro_level_1"},
    {Group::IntroLevel2, "intro_level_2"},
    {Group::IntroLevel3, "intro_level_3"},
    {Group::IntroLevel4, "intro_level_4"},
    {Group::IntroLevel5, "intro_level_5"},
    {Group::IntroLevel6, "intro_level_6"},
    {Group::IntroLevel7, "intro_level_7"},
    {Group::IntroLevel8, "intro_level_8"},
    {Group::IntroLevel9, "intro_level_9"},
    {Group::IntroLevel2Fail, "intro_level_2_fail"},
};

// Player records count in a final build or with DebugOpen set. Otherwise, and also when there are
// no build settings, IsGroupFinished reports groups as finished without asking the player data.
bool UsePlayerRecords() {
    const auto settings = BuildSettings::Current();
    return (settings && settings->finalBuild()) || ZIntroLogic::DebugOpen;
}

} // namespace

std::string ZIntroManager::IntroPrefabByGroup(int gp) {
    for (const GroupTemplate& entry : templates)
        if (static_cast<int>(entry.group) == gp)
            return entry.name;
    return {};
}

// Resolves by running the forward lookup on each group, so the table stays the single source of
// names. The comparison is exact, including case.
ZIntroManager::Group ZIntroManager::PfbNameToType(const std::string& pfbName) {
    for (const Group group : SortedGroups())
        if (IntroPrefabByGroup(static_cast<int>(group)) == pfbName)
            return group;
    Log::Error("PfbNameToType cannot resolve, " + pfbName);
    return Group::None;
}

// The three classes are plain number ranges: normal below 1003, trigger 1003 to 1016, level from
// 2000. A value from 1017 to 1999 is in none of them, so a new group's number decides how it is
// treated.
bool ZIntroManager::IsGroupNormalGroup(int gp) {
    return gp < 1003;
}

bool ZIntroManager::IsGroupTriggerGroup(int gp) {
    return gp >= 1003 && gp <= 1016;
}

bool ZIntroManager::IsGroupLevelFTE(int gp) {
    return gp > 1999;
}

// "intro_level_7" leaves the tail "7" and gives 7, while "intro_level_2_fail" leaves "fail" and
// gives 0.
int ZIntroManager::GetLevelFTELevel(int gp) {
    const std::string name = IntroPrefabByGroup(gp);
    const size_t cut = name.rfind('_');
    const std::string tail = cut == std::string::npos ? name : name.substr(cut + 1);
    int level = 0;
    const auto [end, error] = std::from_chars(tail.data(), tail.data() + tail.size(), level);
    // The whole tail has to be digits: "level2" from "intro_first_play_level2" fails at its first
    // character, and a tail such as "2b" would stop early and be refused too.
    if (tail.empty() || error != std::errc{} || end != tail.data() + tail.size())
        return 0;
    return level;
}

std::vector<ZIntroManager::Group> ZIntroManager::SortedGroups() {
    std::vector<Group> groups = EnumValues<Group>();
    std::ranges::sort(groups, {}, [](Group group) { return static_cast<int>(group); });
    return groups;
}

// The order of the checks matters. A pending early save overrides everything, then trigger groups
// count as unfinished whatever the player data holds, so they can run again, and the records are
// consulted last.
bool ZIntroManager::IsGroupFinished(int gp) const {
    if (_currentSaveBeforeFinish)
        return false;
    if (IsGroupTriggerGroup(gp))
        return false;
    if (UsePlayerRecords())
        return ZGameRuntime::UserData()->IsFTEPassed(gp);
    return true;
}

// Leaves CurrentRunningGroupValue alone and sends no FteEnd, because the group's remaining steps
// still have to run.
void ZIntroManager::SetSaveBeforeFinish(int gp) {
    _currentSaveBeforeFinish = true;
    ZGameRuntime::UserData()->SetFTEPassed(gp);
}

// The running group and the early-save flag are reset before the record is written and the event
// sent, so whatever reacts to FteEnd finds IsGroupFinished answering from the records again.
// Without a bus the group is still recorded.
void ZIntroManager::FinishGroup(int gp) {
    CurrentRunningGroupValue = 0;
    _currentSaveBeforeFinish = false;
    ZGameRuntime::UserData()->SetFTEPassed(gp);
    if (const Handle<ZEventManager> bus = ZEventManager::Instance())
        bus->Send(GameEvents::FteEnd::Create(IntroPrefabByGroup(gp)));
}

// The map is keyed by the normal group and keeps its triggers in linking order; linking the same
// pair twice has no further effect.
void ZIntroManager::LinkTriggerStepWithNormalStep(int triggerStep, int normalStep) {
    std::vector<int>& triggers = _triggerNormalGroupMap[normalStep];
    if (std::ranges::find(triggers, triggerStep) == triggers.end())
        triggers.push_back(triggerStep);
}

std::vector<int> ZIntroManager::GetTriggerGroups(int normalTrigger) const {
    const auto found = _triggerNormalGroupMap.find(normalTrigger);
    return found == _triggerNormalGroupMap.end() ? std::vector<int>{} : found->second;
}

// Clears both lists first, so a repeated call does not double the entries. A number ties a
// checkpoint entry to the save entry with the same number.
void ZIntroManager::InitCoGroup() {
    _coGroupCheckPointList.clear();
    _coGroupSaveGroupList.clear();
    _coGroupCheckPointList.emplace_back(0, std::vector<int>{static_cast<int>(Group::IntroFirstSofaBuy)});
    _coGroupSaveGroupList.emplace_back(0, std::vector<int>{static_cast<int>(Group::IntroFirstSofaBuy),
                                                           static_cast<int>(Group::IntroFirstSofaBuyTrigger)});
    _coGroupSaveGroupList.emplace_back(2, std::vector<int>{static_cast<int>(Group::IntroFirstPlayLevel),
                                                           static_cast<int>(Group::IntroFirstPlayLevelTrigger),
                                                           static_cast<int>(Group::IntroFirstPlayLevelPreTrigger)});
}

// Finds the checkpoint list that holds the group, then returns the save list under the same key.
// With key 0, IntroFirstSofaBuy yields itself and IntroFirstSofaBuyTrigger; asking for the trigger
// yields nothing, as it is no checkpoint.
std::vector<int> ZIntroManager::CoGroups(int gp) const {
    for (const auto& [key, checkPoints] : _coGroupCheckPointList) {
        if (std::ranges::find(checkPoints, gp) == checkPoints.end())
            continue;
        for (const auto& [saveKey, saves] : _coGroupSaveGroupList)
            if (saveKey == key)
                return saves;
        return {};
    }
    return {};
}

std::vector<int> ZIntroManager::AllGroups() const {
    std::vector<int> all;
    for (const Group group : SortedGroups())
        if (group != Group::None)
            all.push_back(static_cast<int>(group));
    return all;
}

bool ZIntroManager::IsTriggerGroup(int groupId) const {
    return IsGroupTriggerGroup(groupId);
}

bool ZIntroManager::IsNormalGroup(int groupId) const {
    return IsGroupNormalGroup(groupId);
}

std::vector<int> ZIntroManager::TriggerGroupsOf(int normalGroupId) const {
    return GetTriggerGroups(normalGroupId);
}

bool ZIntroManager::IsIntroRunning() const {
    return _isIntroRunning;
}

// The flag changes only through this setter. FinishGroup resets CurrentRunningGroupValue but not
// this, so the two have to be kept in step by the caller.
void ZIntroManager::IsIntroRunning(bool running) {
    _isIntroRunning = running;
}
