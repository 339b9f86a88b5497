/*
 * Turns layout files into layer and tile lists, writes them back as JSON and lists what makes a
 * layout unfit. Load fetches the text and hands it to Parse, which hands the parsed JSON to
 * FromJson; every failure on that path is logged and ends in a null result, so callers test one
 * thing. The readers check structure only. Grid, duplicates, tile count and board size are left to
 * Problems, which has to be called separately, so a layout that loads may still have problems.
 */
#include "tile/M3LevelLayout.h"

#include "app/content/AssetManager.h"
#include "platform/base/Log.h"
#include "tile/M3Const.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <stdexcept>
#include <tuple>

namespace {

// The widest and tallest board that fits the screen beside the vertical bar at the board camera's size, as the
// largest distance of a tile's centre from the board's centre, in file units.
constexpr int MAX_CENTRED_X = 400;
constexpr int MAX_CENTRED_Y = 300;

// Strict about type: 50 is accepted, while 50.0 and "50" are refused. An empty list is valid.
// `what` names the list in the error text.
std::vector<int> ReadIntegers(const Json& json, const char* what) {
    if (!json.is_array())
        throw std::runtime_error(fmt::format("{} is not a list", what));
    std::vector<int> numbers;
    for (const Json& value : json) {
        if (!value.is_number_integer())
            throw std::runtime_error(fmt::format("{} holds something other than whole numbers", what));
        numbers.push_back(value.get<int>());
    }
    return numbers;
}

// `index` counts from 0 and messages count from 1. Errors are thrown for FromJson to catch, so one
// bad tile refuses the whole layout.
M3LevelLayer ReadLayer(const Json& json, size_t index) {
    if (!json.is_object())
        throw std::runtime_error(fmt::format("layer {} is not an object", index + 1));
    M3LevelLayer layer;
    // The key is tested before it is read, because [] on a const Json object requires the key to
    // exist.
    if (json.contains("p"))
        layer.p = ReadIntegers(json["p"], "a layer's p");
    if (!json.contains("t") || !json["t"].is_array())
        throw std::runtime_error(fmt::format("layer {} has no tile list", index + 1));
    for (const Json& entry : json["t"]) {
        std::vector<int> tile = ReadIntegers(entry, "a tile entry");
        // Only x and y are required. Further numbers are kept as they came, so ToJson writes them
        // back.
        if (tile.size() < 2)
            throw std::runtime_error(fmt::format("a tile of layer {} has fewer than two numbers", index + 1));
        layer.t.push_back(std::move(tile));
    }
    return layer;
}

} // namespace

Ref<M3LevelLayout> M3LevelLayout::Parse(const std::string& text, const std::string& name) {
    // With false as the last argument the parser does not throw on bad text but returns a
    // discarded value, which the next line tests.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        Log::Error(fmt::format("Layout {} is not JSON", name));
        return nullptr;
    }
    return FromJson(json, name);
}

Ref<M3LevelLayout> M3LevelLayout::FromJson(const Json& json, const std::string& name) {
    // The checks below throw to leave from any depth, and the handler turns that into one log
    // entry and null. No half-read layout gets out.
    try {
        if (!json.is_object())
            throw std::runtime_error("it is not an object");
        auto layout = MakeRef<M3LevelLayout>();
        if (json.contains("p"))
            layout->p = ReadIntegers(json["p"], "p");
        // Optional, like p and levelConfigId: a missing key leaves the default of 0, but a present
        // key of the wrong type refuses the layout.
        if (json.contains("lockNum")) {
            if (!json["lockNum"].is_number_integer())
                throw std::runtime_error("lockNum is not a whole number");
            layout->lockNum = json["lockNum"].get<int>();
        }
        if (json.contains("levelConfigId")) {
            if (!json["levelConfigId"].is_number_integer())
                throw std::runtime_error("levelConfigId is not a whole number");
            layout->levelConfigId = json["levelConfigId"].get<int>();
        }
        if (!json.contains("l") || !json["l"].is_array())
            throw std::runtime_error("it has no layer list");
        for (size_t index = 0; index < json["l"].size(); ++index)
            layout->l.push_back(ReadLayer(json["l"][index], index));
        return layout;
    } catch (const std::exception& error) {
        Log::Error(fmt::format("Layout {} is malformed: {}", name, error.what()));
        return nullptr;
    }
}

std::string M3LevelLayout::PathOf(int layoutId) {
    return fmt::format("Assets/Arts/LeveLayout/{}.json", layoutId);
}

Ref<M3LevelLayout> M3LevelLayout::Load(int layoutId) {
    const std::string path = PathOf(layoutId);
    const Ref<TextAsset> text = AssetManager::Instance()->LoadMomentSync<TextAsset>(path, false);
    if (!text) {
        Log::Error(fmt::format("Layout {} is missing", path));
        return nullptr;
    }
    // The path serves as the layout's name in Parse's log messages.
    return Parse(text->text, path);
}

Json M3LevelLayout::ToJson() const {
    Json layers = Json::array();
    for (const M3LevelLayer& layer : l) {
        Json tiles = Json::array();
        for (const std::vector<int>& tile : layer.t)
            tiles.push_back(tile);
        // An empty p is written as three zeros, so a layout read without p has [0,0,0] after being
        // saved and read again.
        layers.push_back(Json{{"p", layer.p.empty() ? std::vector<int>{0, 0, 0} : layer.p}, {"t", tiles}});
    }
    return Json{{"p", p.empty() ? std::vector<int>{0, 0, 0} : p},
                {"lockNum", lockNum},
                {"levelConfigId", levelConfigId},
                {"l", layers}};
}

// Counts entries, so two tiles in the same cell count twice.
int M3LevelLayout::TileCount() const {
    int count = 0;
    for (const M3LevelLayer& layer : l)
        count += static_cast<int>(layer.t.size());
    return count;
}

// Collects all problems instead of stopping at the first, so an editor can show them together.
std::vector<std::string> M3LevelLayout::Problems() const {
    std::vector<std::string> problems;
    const int count = TileCount();
    // Needs its own test, since zero tiles would pass the multiple test below.
    if (count == 0)
        problems.push_back("it has no tiles");
    if (count % M3Const::M3_MATCH_COUNT != 0)
        problems.push_back(fmt::format("its {} tiles are not a multiple of {}", count, M3Const::M3_MATCH_COUNT));
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    // Marks that no tile has been seen yet. Without it the initial zeros would count as a
    // position: tiles from x 500 to 900 would measure 900 wide instead of 400.
    bool first = true;
    for (size_t z = 0; z < l.size(); ++z) {
        const M3LevelLayer& layer = l[z];
        if (static_cast<int>(layer.t.size()) > M3Const::MAX_TILES_PER_LAYER)
            problems.push_back(fmt::format("layer {} holds more than {} tiles", z + 1, M3Const::MAX_TILES_PER_LAYER));
        // Starts empty for each layer, so tiles of different layers may share a cell.
        std::set<std::pair<int, int>> cells;
        for (const std::vector<int>& tile : layer.t) {
            // Throws on a tile with fewer than two numbers. Layouts from FromJson cannot hold one;
            // a layout filled by hand must keep the same rule.
            const int x = tile.at(0), y = tile.at(1);
            // Works for negative positions too: on the 50-unit grid -100 leaves 0, while -75
            // leaves -25 and is reported.
            if (x % M3Const::M3_ROW_WIDTH != 0 || y % M3Const::M3_ROW_WIDTH != 0)
                problems.push_back(fmt::format("the tile at {},{} of layer {} is off the grid", x, y, z + 1));
            if (!cells.emplace(x, y).second)
                problems.push_back(fmt::format("layer {} holds two tiles at {},{}", z + 1, x, y));
            minX = first ? x : std::min(minX, x);
            maxX = first ? x : std::max(maxX, x);
            minY = first ? y : std::min(minY, y);
            maxY = first ? y : std::max(maxY, y);
            first = false;
        }
    }
    // Skipped when there are no tiles, as there is no extent to measure. Tiles from x -400 to 400
    // span 800 and still fit; 0 to 850 does not.
    if (!first) {
        // The board centres the layout, so only its extent matters.
        if (maxX - minX > 2 * MAX_CENTRED_X)
            problems.push_back(fmt::format("it is {} units wide, more than fits beside the bar", maxX - minX));
        if (maxY - minY > 2 * MAX_CENTRED_Y)
            problems.push_back(fmt::format("it is {} units tall, more than fits the screen", maxY - minY));
    }
    return problems;
}
