#pragma once

#include <map>
#include <string>
#include <vector>

// Facts of the game that are fixed in the build rather than in a table.
struct ZGameConfig {
    static constexpr int MAX_ROOM_ID = 9;
    static constexpr int ABTEST_GROUP_COUNT = 6;

    // The font family of each language that has one of its own; the others write with English's.
    static const std::map<std::string, std::string>& FontByLanguage();
    // The installed font files of each family named above, the preferred first.
    static const std::map<std::string, std::vector<std::string>>& FontFiles();
};
