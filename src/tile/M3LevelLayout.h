#pragma once

#include "platform/base/Json.h"
#include "platform/base/Ref.h"

#include <string>
#include <vector>

// One layer of a layout file: its tiles as [x, y, z, groupId] in hundredths of a board unit, in the order that gives
// their ids. z is not read (the layer gives the height); a missing or zero groupId deals the tile at random.
struct M3LevelLayer {
    std::vector<int> p;
    std::vector<std::vector<int>> t;
};

// A tile level's shape, as the layout file "Assets/Arts/LeveLayout/{id}.json" holds it and the level editor writes it.
class M3LevelLayout {
public:
    // Reads a layout; a malformed one is refused with its name and the reason logged, and nothing is returned.
    static Ref<M3LevelLayout> Parse(const std::string& text, const std::string& name);
    static Ref<M3LevelLayout> FromJson(const Json& json, const std::string& name);
    // Reads "Assets/Arts/LeveLayout/{layoutId}.json"; a missing or malformed file is refused with its name logged.
    static Ref<M3LevelLayout> Load(int layoutId);
    static std::string PathOf(int layoutId);
    Json ToJson() const;

    // What keeps a layout from being shipped: tile count not a multiple of 3, positions off the 50-unit grid, two tiles
    // in one cell of a layer, a layer over 999 tiles, or a board too wide or tall for the screen beside the bar. Empty
    // when the layout is sound.
    std::vector<std::string> Problems() const;
    int TileCount() const;

    std::vector<int> p;
    int lockNum = 0;
    int levelConfigId = 0;
    std::vector<M3LevelLayer> l;
};
