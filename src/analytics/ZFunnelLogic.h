/*
 * Holds the step names, tutorial id lists and limits of the new player funnel, next to the entry
 * points that report them. Launch and loading code calls the static functions directly, while
 * registerEvents covers what arrives as game events. The class has no data members of its own, so
 * the handlers can be static.
 */
#pragma once

#include "app/runtime/ZLogicBase.h"

#include <cstdint>
#include <string>
#include <vector>

// How far a new player gets: each step is a once-only tracking event, kept per installation.
class ZFunnelLogic : public ZLogicBase {
public:
    static constexpr const char* KEY_APP_LAUNCH = "app_launch";
    static constexpr const char* KEY_START_LOAD = "start_loading";
    static constexpr const char* KEY_COMPLETE_LOADING = "complete_loading";
    static constexpr const char* KEY_START_GET_NAME = "start_get_name";
    static constexpr const char* KEY_END_GET_NAME = "end_get_name";
    // The story id replaces {0}; the level formats below work the same way with a number.
    static constexpr const char* FORMAT_START_STORY = "start_{0}";
    static constexpr const char* FORMAT_END_STORY = "end_{0}";
    static constexpr const char* EVENT_DATA_KEY_STORY_ID = "storyid";
    static constexpr const char* KEY_START_DECORATION = "start_decoration";
    static constexpr const char* KEY_END_DECORATION = "end_decoration";
    static constexpr const char* KEY_START_LEVEL_FORMAT = "start_{0}";
    static constexpr const char* KEY_END_LEVEL_FORMAT = "end_{0}";
    static constexpr const char* NEW_GUIDE_ID_PREFIX = "intro_level_";
    // Both guide formats are parsed at run time, so a malformed placeholder compiles and throws
    // fmt::format_error when the step is sent.
    static constexpr const char* FORMAT_START_NEW_GUIDE = "start_new_guide_{0}";
    static constexpr const char* FORMAT_END_NEW_GUIDE = "end_new_guide_{0}";
    static constexpr const char* KEY_START_BEAUTY = "start_beauty";
    static constexpr const char* KEY_END_BEAUTY = "end_beauty";
    static constexpr const char* KEY_START_UNLOCK_ROOM = "start_unlock_room";
    static constexpr const char* KEY_END_UNLOCK_ROOM = "end_unlock_room";
    static constexpr const char* KEY_START_UNLOCK_HOUSE = "start_unlock_house";
    static constexpr const char* KEY_END_UNLOCK_HOUSE = "end_unlock_house";
    static constexpr const char* DIALOG_NAME_OF_NAME_CHANGE = "Main_Name_Change_Dialog";
    // Must stay outside NEW_GUIDE_LEVELS, or a real level would be taken for a failure.
    static constexpr int32_t INVALID_LEVEL_ID = -1;
    // Inclusive, and applied to both start and end steps.
    static constexpr int32_t MAX_START_END_LEVEL = 30;

    // Vectors are defined in the .cpp and built during static initialisation, so constructors of
    // global objects elsewhere must not rely on them.
    static const std::vector<std::string> DECORATION_START_FTE_IDS;
    static const std::vector<std::string> DECORATION_END_FTE_IDS;
    static const std::vector<std::string> BEAUTY_START_FTE_IDS;
    static const std::vector<std::string> BEAUTY_END_FTE_IDS;
    static const std::vector<std::string> UNLOCK_ROOM_START_FTE_IDS;
    static const std::vector<std::string> UNLOCK_ROOM_END_FTE_IDS;
    static const std::vector<std::string> UNLOCK_HOUSE_START_FTE_IDS;
    static const std::vector<std::string> UNLOCK_HOUSE_END_FTE_IDS;
    static const std::vector<int32_t> NEW_GUIDE_LEVELS;

    static void appLaunch();
    static void startLoad();
    static void completeLoading();

    void registerEvents() override;
    static void handleFteStart(const std::string& fteId);
    static void handleFteEnd(const std::string& fteId);
    // Returns a listed guide level or INVALID_LEVEL_ID; bad input doesn't throw to the caller.
    static int32_t getNewGuideLevelId(const std::string& fteId);
};
