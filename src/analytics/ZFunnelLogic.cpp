/*
 * Turns dialog, story, tutorial and level events into named funnel steps. registerEvents connects
 * the events to small lambdas, which build a step name and hand it to Step, the one place that
 * calls ZTrackingManager::LogFreshEvent. Tutorial events take a longer way through handleFteStart
 * or handleFteEnd into HandleFte, which sorts the id by list or prefix. The launch and loading
 * steps have no subscription and depend on being called directly.
 */
#include "analytics/ZFunnelLogic.h"

#include "analytics/ZTrackingManager.h"
#include "events/Analytics.h"
#include "events/Framework.h"
#include "events/Match3.h"
#include "events/Story.h"
#include "platform/base/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace {

// Compares whole strings, case included; an id that merely contains a listed one doesn't match.
bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// A null map stands for a step without parameters. The pointer is taken by value and moved on, so
// no extra reference stays behind here.
void Step(const std::string& name, TrackingMap map = nullptr) {
    ZTrackingManager::LogFreshEvent(name, std::move(map));
}

// Lets one routine serve both start and end events. The lists are held by reference, so they must
// outlive the call, which the static vectors do. Instances are filled by position: swapping two
// lists or two step names compiles but sends the wrong step.
struct FteLists {
    const std::vector<std::string>& decoration;
    const std::vector<std::string>& beauty;
    const std::vector<std::string>& room;
    const std::vector<std::string>& house;
    const char* decorationStep;
    const char* guideFormat;
    const char* beautyStep;
    const char* roomStep;
    const char* houseStep;
};

// Sends at most one step per id, because the first matching branch wins. An id that matches
// nothing is ignored silently.
void HandleFte(const std::string& fteId, const FteLists& lists) {
    if (Contains(lists.decoration, fteId)) {
        Step(lists.decorationStep);
    } else if (fteId.starts_with(ZFunnelLogic::NEW_GUIDE_ID_PREFIX)) {
        // INVALID_LEVEL_ID covers both an unreadable number and a level outside the guide list.
        // Without the check below, such an id would send "start_new_guide_-1". An id with the
        // prefix never reaches the later lists, even when its level is rejected.
        const int32_t level = ZFunnelLogic::getNewGuideLevelId(fteId);
        // The format comes from a struct field, so fmt can't check it at compile time and needs
        // fmt::runtime. For "intro_level_7" the start format gives "start_new_guide_7".
        if (level != ZFunnelLogic::INVALID_LEVEL_ID)
            Step(fmt::format(fmt::runtime(lists.guideFormat), level));
    } else if (Contains(lists.beauty, fteId)) {
        Step(lists.beautyStep);
    } else if (Contains(lists.room, fteId)) {
        Step(lists.roomStep);
    } else if (Contains(lists.house, fteId)) {
        Step(lists.houseStep);
    }
}

} // namespace

// Either id leads to the same step, so buying the sofa or the wall both count as
// "start_decoration". The matching end step waits for the "_set" ids.
const std::vector<std::string> ZFunnelLogic::DECORATION_START_FTE_IDS = {"intro_first_sofa_buy",
                                                                         "intro_first_wall_buy"};
const std::vector<std::string> ZFunnelLogic::DECORATION_END_FTE_IDS = {"intro_first_sofa_set", "intro_first_wall_set"};
const std::vector<std::string> ZFunnelLogic::BEAUTY_START_FTE_IDS = {
    "intro_fifth_furniture_beauty_1", "intro_fifth_furniture_beauty_2", "intro_fifth_furniture_beauty_3"};
const std::vector<std::string> ZFunnelLogic::BEAUTY_END_FTE_IDS = {
    "intro_fifth_furniture_beauty_set_1", "intro_fifth_furniture_beauty_set_2", "intro_fifth_furniture_beauty_set_3"};
// The same id stands in the start and end lists: its FteStart sends "start_unlock_room" and its
// FteEnd sends "end_unlock_room".
const std::vector<std::string> ZFunnelLogic::UNLOCK_ROOM_START_FTE_IDS = {"intro_sixth_change_room"};
const std::vector<std::string> ZFunnelLogic::UNLOCK_ROOM_END_FTE_IDS = {"intro_sixth_change_room"};
const std::vector<std::string> ZFunnelLogic::UNLOCK_HOUSE_START_FTE_IDS = {""};
const std::vector<std::string> ZFunnelLogic::UNLOCK_HOUSE_END_FTE_IDS = {""};
// Guide levels that are reported, for start and end alike. The numbers have gaps: 11 and 13 are
// listed but 12 is not, so "intro_level_12" sends nothing. The search is linear and doesn't rely
// on the order.
const std::vector<int32_t> ZFunnelLogic::NEW_GUIDE_LEVELS = {1,  2,  3,  4,  5,   6,   7,   8,   9,   10, 11,
                                                             13, 14, 16, 18, 21,  23,  25,  27,  29,  35, 45,
                                                             55, 66, 78, 91, 106, 121, 137, 154, 171, 188};

void ZFunnelLogic::appLaunch() {
    Step(KEY_APP_LAUNCH);
}

void ZFunnelLogic::startLoad() {
    Step(KEY_START_LOAD);
}

void ZFunnelLogic::completeLoading() {
    Step(KEY_COMPLETE_LOADING);
}

// Overriding replaces the base version, so its registration is called explicitly. The lambdas
// capture nothing and use only static members and the event itself.
void ZFunnelLogic::registerEvents() {
    ZLogicBase::registerEvents();
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<ZUIEvents::DialogPush>({Unowned, [](ZUIEvents::DialogPush* event) {
                                               if (event->dialogName == DIALOG_NAME_OF_NAME_CHANGE)
                                                   Step(KEY_START_GET_NAME);
                                           }});
    events->Listen<ZUIEvents::DialogPopFinish>({Unowned, [](ZUIEvents::DialogPopFinish* event) {
                                                    if (event->dialogName == DIALOG_NAME_OF_NAME_CHANGE)
                                                        Step(KEY_END_GET_NAME);
                                                }});
    // The story id goes into both the step name and the "storyid" parameter: an id of "s1" sends
    // "start_s1" with storyid "s1".
    events->Listen<GameEvents::StoryStart>({this, [](GameEvents::StoryStart* event) {
                                                auto map = std::make_shared<TrackingParams>(
                                                    TrackingParams{{EVENT_DATA_KEY_STORY_ID, event->storyId}});
                                                Step(fmt::format(FORMAT_START_STORY, event->storyId), map);
                                            }});
    events->Listen<GameEvents::StoryEnd>({this, [](GameEvents::StoryEnd* event) {
                                              auto map = std::make_shared<TrackingParams>(
                                                  TrackingParams{{EVENT_DATA_KEY_STORY_ID, event->storyId}});
                                              Step(fmt::format(FORMAT_END_STORY, event->storyId), map);
                                          }});
    events->Listen<GameEvents::FteStart>({this, [](GameEvents::FteStart* event) { handleFteStart(event->fteId); }});
    events->Listen<GameEvents::FteEnd>({this, [](GameEvents::FteEnd* event) { handleFteEnd(event->fteId); }});
    // Level 30 still sends a step and level 31 doesn't, which bounds the number of different step
    // names.
    events->Listen<GameEvents::EraseStartGame>({this, [](GameEvents::EraseStartGame* event) {
                                                    if (event->levelId <= MAX_START_END_LEVEL)
                                                        Step(fmt::format(KEY_START_LEVEL_FORMAT, event->levelId));
                                                }});
    // Reads nothing but the level number, so the step says that the level ended, not whether it
    // was won.
    events->Listen<GameEvents::ZGF_EndLevel>({this, [](GameEvents::ZGF_EndLevel* event) {
                                                  if (event->level <= MAX_START_END_LEVEL)
                                                      Step(fmt::format(KEY_END_LEVEL_FORMAT, event->level));
                                              }});
}

void ZFunnelLogic::handleFteStart(const std::string& fteId) {
    HandleFte(fteId, {DECORATION_START_FTE_IDS, BEAUTY_START_FTE_IDS, UNLOCK_ROOM_START_FTE_IDS,
                      UNLOCK_HOUSE_START_FTE_IDS, KEY_START_DECORATION, FORMAT_START_NEW_GUIDE, KEY_START_BEAUTY,
                      KEY_START_UNLOCK_ROOM, KEY_START_UNLOCK_HOUSE});
}

// Must fill the struct in the same order as handleFteStart: four lists, then decoration, guide,
// beauty, room and house.
void ZFunnelLogic::handleFteEnd(const std::string& fteId) {
    HandleFte(fteId,
              {DECORATION_END_FTE_IDS, BEAUTY_END_FTE_IDS, UNLOCK_ROOM_END_FTE_IDS, UNLOCK_HOUSE_END_FTE_IDS,
               KEY_END_DECORATION, FORMAT_END_NEW_GUIDE, KEY_END_BEAUTY, KEY_END_UNLOCK_ROOM, KEY_END_UNLOCK_HOUSE});
}

// Strips the prefix, parses what remains and accepts the number only if it is a guide level.
// "intro_level_21" becomes "21" and returns 21.
int32_t ZFunnelLogic::getNewGuideLevelId(const std::string& fteId) {
    std::string rest = fteId;
    const std::string prefix = NEW_GUIDE_ID_PREFIX;
    // Searches from the beginning after each removal, so a prefix formed by joining the remaining
    // parts is removed too. The loop ends because every pass shortens the text.
    for (size_t at = rest.find(prefix); at != std::string::npos; at = rest.find(prefix))
        rest.erase(at, prefix.size());
    try {
        size_t used = 0;
        // Throws when there are no digits, as for a bare prefix, or when the number doesn't fit an
        // int. Otherwise it stops at the first character that isn't part of the number and stores
        // that position in used.
        const int value = std::stoi(rest, &used);
        // Trailing white space is tolerated. The cast matters because std::isspace is undefined
        // for negative char values other than EOF.
        while (used < rest.size() && std::isspace(static_cast<unsigned char>(rest[used])))
            ++used;
        // Rejects "21abc", which std::stoi alone would read as 21. The throw joins the parse
        // errors in the catch below, so they share one log message.
        if (used != rest.size())
            throw std::invalid_argument("trailing characters after the number");
        // A number that parses but isn't listed returns INVALID_LEVEL_ID without a log line.
        const bool listed =
            std::find(NEW_GUIDE_LEVELS.begin(), NEW_GUIDE_LEVELS.end(), value) != NEW_GUIDE_LEVELS.end();
        return listed ? value : INVALID_LEVEL_ID;
    } catch (const std::exception& error) {
        // Logs the full id, not the stripped text, and keeps parse errors from escaping into the
        // event dispatch.
        Log::Info(fmt::format("no guide level in '{}': {}", fteId, error.what()));
        return INVALID_LEVEL_ID;
    }
}
