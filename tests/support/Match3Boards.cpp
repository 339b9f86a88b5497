/*
 * Turns short text layouts into board pages and boards back into text, so that tests can write and
 * compare them as rows. A layout goes through Split and Layer, which turn the row order over and
 * change each code into an element name; BoardRows goes the other way for the object layer. The
 * remaining helpers load built tables and pages, opening the content library first.
 */
#include "support/Match3Boards.h"

#include "platform/base/Service.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "schema/serializer/BackendSerializer.h"
#include "schema/tables/Match3.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace {

// A to F become NORMAL_A to NORMAL_F, and five other characters have names of their own. Anything
// else passes through unchanged, so a layout can also hold a full element name.
std::string NameOfCode(const std::string& code) {
    if (code.size() == 1) {
        const char c = code[0];
        if (c >= 'A' && c <= 'F')
            return std::string("NORMAL_") + c;
        switch (c) {
        case '.': return "EMPTY";
        case '#': return "NULL";
        case '~': return "AIR";
        case '?': return "RANDOM";
        case 'S': return "STONE_L1";
        default: break;
        }
    }
    return code;
}

// Shortens only the normal pieces and STONE_L1, so NORMAL_B gives B; other names come back in
// full.
std::string CodeOfName(ZElementName name) {
    const std::string text = ZEnumText::NameOf(name);
    if (text.starts_with("NORMAL_"))
        return text.substr(7);
    if (name == ZElementName::STONE_L1)
        return "S";
    return text;
}

// Splits at any run of whitespace, so codes may be padded to line up in columns.
std::vector<std::vector<std::string>> Split(const std::vector<std::string>& rowsTopDown) {
    std::vector<std::vector<std::string>> rows;
    for (const std::string& row : rowsTopDown) {
        std::istringstream words(row);
        std::vector<std::string> codes;
        for (std::string word; words >> word;)
            codes.push_back(word);
        rows.push_back(codes);
    }
    return rows;
}

// Elements are stored bottom row first, while a layout is written top down: the rows "A B" and "C
// D" give NORMAL_C, NORMAL_D, NORMAL_A, NORMAL_B. A row that does not have exactly width codes
// throws.
ZEraseMapData::LayerData Layer(const std::string& name, const std::vector<std::string>& rowsTopDown, int width) {
    const auto rows = Split(rowsTopDown);
    ZEraseMapData::LayerData layer;
    layer.layer = name;
    for (size_t y = 0; y < rows.size(); ++y) {
        const auto& row = rows[rows.size() - 1 - y];
        if (static_cast<int>(row.size()) != width)
            throw std::invalid_argument("rows of a layout differ in length");
        for (const std::string& code : row)
            layer.elements.push_back(NameOfCode(code));
    }
    return layer;
}

} // namespace

namespace {

// The table's schema name picks the file to load. A failed ASSERT_TRUE marks the test as failed
// but returns only from this function, so the caller carries on.
template <class T>
void UseShipped() {
    auto& library = Service<ContentLibrary>();
    ASSERT_TRUE(library.Open(ContentLibrary::FindInstalled())) << "the built content is missing";
    const std::string name(T::Schema().name);
    const AssetHandle file = Service<Assets>().Load<BytesAsset>("assets/arts/tables/0/" + name + "_0.bytes");
    const auto bytes = file->Get<BytesAsset>();
    ASSERT_TRUE(bytes) << file->Error();
    Config::Table<T>(BackendSerializer::DeserializeRoot<T>(bytes->bytes)).Init(false);
}

} // namespace

void UseShippedElementRows() {
    UseShipped<Config::M3ElementConfig>();
}

void UseShippedRuleRows() {
    UseShipped<Config::M3MsgConfig>();
    UseShipped<Config::M3SwapConfig>();
}

void UseShippedLevelRows() {
    UseShipped<Config::M3LevelConfig>();
}

// Throws on failure, since gtest's ASSERT macros cannot be used in a function that returns a
// value.
Ref<ZEraseMapData> LoadShippedPage(const std::string& levelFile) {
    auto& library = Service<ContentLibrary>();
    if (!library.Open(ContentLibrary::FindInstalled()))
        throw std::runtime_error("the built content is missing");
    const AssetHandle file = Service<Assets>().Load<BytesAsset>("assets/arts/" + levelFile + ".txt");
    const auto text = file->Get<BytesAsset>();
    if (!text)
        throw std::runtime_error(levelFile + ": " + file->Error());
    return ZEraseMapData::LoadPage(text->bytes);
}

Ref<ZEraseMapData> PageFromRows(const std::vector<std::string>& rowsTopDown) {
    auto page = MakeRef<ZEraseMapData>();
    const auto rows = Split(rowsTopDown);
    page->height = static_cast<int32_t>(rows.size());
    // The first row sets the width, and Layer then rejects rows of another length; no rows at all
    // give a page of 0 by 0.
    page->width = rows.empty() ? 0 : static_cast<int32_t>(rows.front().size());
    page->layers.push_back(Layer("OBJECT", rowsTopDown, page->width));
    return page;
}

// The page's width is already fixed, so each row needs that many codes or Layer throws.
void AddLayer(ZEraseMapData& page, const std::string& layer, const std::vector<std::string>& rowsTopDown) {
    page.layers.push_back(Layer(layer, rowsTopDown, page.width));
}

ZEraseMapData::CreatorData Creator(std::vector<ZEraseMapData::KeyValue> entries, CreatorType type) {
    ZEraseMapData::CreatorData creator;
    creator.elements = std::move(entries);
    creator.creatorType = type;
    return creator;
}

// Goes from the highest y down, so the first string is the top row, as in the layouts PageFromRows
// takes. A missing cell shows as # and a cell without a centre piece in the object layer as a dot.
std::vector<std::string> BoardRows(const ZEraseMap& map) {
    std::vector<std::string> rows;
    for (int32_t y = map.height() - 1; y >= 0; --y) {
        std::string row;
        for (int32_t x = 0; x < map.width(); ++x) {
            if (x > 0)
                row += ' ';
            const Ref<ZEraseCell> cell = map.GetCell(x, y);
            if (!cell) {
                row += '#';
                continue;
            }
            const auto piece = cell->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
            row += piece ? CodeOfName(piece->name()) : ".";
        }
        rows.push_back(row);
    }
    return rows;
}

Ref<ZEraseMapData> PlainBotPage() {
    constexpr int32_t side = 9;
    auto page = MakeRef<ZEraseMapData>();
    page->width = side;
    page->height = side;
    page->mode = ZMapMode::MOVE;
    page->limit = 25;
    ZEraseMapData::LayerData objects;
    objects.layer = "OBJECT";
    // One entry for each of the 81 cells, so the order of rows does not matter here.
    objects.elements.assign(static_cast<size_t>(side) * side, "RANDOM");
    page->layers.push_back(objects);
    page->creators.push_back(
        Creator({{"NORMAL_A", 10}, {"NORMAL_B", 10}, {"NORMAL_C", 10}, {"NORMAL_D", 10}, {"NORMAL_E", 10}}));
    // Covers x from 0 to 8 at y = 8, the top row, as y counts from the bottom.
    for (int32_t x = 0; x < side; ++x)
        page->genPositions.push_back({x, side - 1, 0});
    page->targets = {{"NORMAL_A", 1000}};
    return page;
}
