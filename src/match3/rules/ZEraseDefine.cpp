/*
 * Backs the match-3 rules with lookups that hold no state of the board. Enumeration members are
 * turned into text and back through their schemas, and groups and patterns get lower-case names
 * from tables built on first use. Pieces are classified by comparing enumeration numbers or by
 * listing groups, so the order of the members matters here. The reward functions read one
 * configuration row afresh on each call and fall back to fixed answers when it is absent.
 */
#include "match3/rules/ZEraseDefine.h"

#include "match3/rules/board/ZCoordinate.h"
#include "match3/rules/board/ZEraseRandom.h"
#include "platform/base/Log.h"
#include "schema/tables/Game.h"
#include "tables/Table.h"

#include <cctype>
#include <cmath>
#include <fmt/format.h>

namespace {

// The schema is picked by the type of a default-made E, so one template serves each enumeration
// that has one. An empty result keeps "no such member" apart from a member that happens to mean
// null.
template <class E>
std::optional<E> FindMember(std::string_view text) {
    const EnumMember* member = EnumSchema(E{}).FindMember(text);
    if (!member)
        return std::nullopt;
    return static_cast<E>(member->value);
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The detour through unsigned char is needed because std::tolower is undefined for negative
    // values other than EOF, which a plain char can hold.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The settings are read from the row with id 1. The result can be null, so callers test it before
// reading a field.
Ref<Config::GameConfig::Row> GameConfigRow() {
    return Config::Table<Config::GameConfig>::FindBy_Id(1);
}

} // namespace

namespace ZEnumText {

std::optional<ZElementName> FindName(std::string_view text) {
    return FindMember<ZElementName>(text);
}

std::optional<ZElementLayer> FindLayer(std::string_view text) {
    return FindMember<ZElementLayer>(text);
}

// Unknown text and text that names NULL_ give the same answer here; a caller that must tell them
// apart needs FindName.
ZElementName ParseName(std::string_view text) {
    return FindName(text).value_or(ZElementName::NULL_);
}

ZElementLayer ParseLayer(std::string_view text) {
    return FindLayer(text).value_or(ZElementLayer::NULL_);
}

ZLvTarget ParseTarget(std::string_view text) {
    // Answered before the table is asked, because the enumerator is spelled Null and not NULL.
    // Text the table does not know ends in the same value.
    if (text == "NULL")
        return ZLvTarget::Null;
    const std::optional<int> value = EnumTableOf<ZLvTarget>().ValueOf(text);
    return value ? static_cast<ZLvTarget>(*value) : ZLvTarget::Null;
}

std::string NameOf(ZElementName name) {
    return EnumSchema(ZElementName{}).NameOf(static_cast<int32_t>(name));
}

std::string NameOf(ZElementLayer layer) {
    return EnumSchema(ZElementLayer{}).NameOf(static_cast<int32_t>(layer));
}

std::string NameOf(ZElementGroup group) {
    return EnumSchema(ZElementGroup{}).NameOf(static_cast<int32_t>(group));
}

} // namespace ZEnumText

const std::array<ZDirection, 4> ZEraseDefine::ALL_DIRS = {ZDirection::LEFT, ZDirection::RIGHT, ZDirection::TOP,
                                                          ZDirection::BOTTOM};
const std::array<ZDirection, 9> ZEraseDefine::ALL_DIRS_BOX = {
    ZDirection::NONE,  ZDirection::LEFT,         ZDirection::LEFT_TOP, ZDirection::TOP,        ZDirection::RIGHT_TOP,
    ZDirection::RIGHT, ZDirection::RIGHT_BOTTOM, ZDirection::BOTTOM,   ZDirection::LEFT_BOTTOM};

// 11 columns of 128 give 1408.
int ZEraseDefine::mapWidthInPixel() {
    return DEFAULT_MAP_W * CELL_SIZE;
}

// 9 rows of 128 give 1152.
int ZEraseDefine::mapHeightInPixel() {
    return DEFAULT_MAP_H * CELL_SIZE;
}

const std::vector<int>& ZEraseDefine::GetTowelColors() {
    static const std::vector<int> towelColors = {5, 2, 3, 4, 1, 6};
    return towelColors;
}

// Only the sign of the colour counts: zero and above share one effect.
std::string ZEraseDefine::GetRocketFxByColor(int color) {
    return std::string(color < 0 ? fx_dj_daodan : fx_dj_dingshi);
}

int ZEraseDefine::GetElementTopOrder() {
    return 400;
}

// Each layer index lowers the order by 50: index 0 gives 400, index 3 gives 250. Ground sprites
// are instead packed one apart just under the order of OBJECT, so a ground sprite with index 3
// lies 3 below it. The packing stays clear of the next layer's order only while indexes are below
// 50.
int ZEraseDefine::ElementLayerToOrder(ZElementLayer layer, bool isGround) {
    const int order = GetElementTopOrder() - _elementLayerStep * LayerIndex(layer);
    if (isGround && layer != ZElementLayer::SAND)
        return GetElementTopOrder() - _elementLayerStep * LayerIndex(ZElementLayer::OBJECT) - LayerIndex(layer);
    return order;
}

const std::string& ZEraseDefine::GetGroupString(ZElementGroup g) {
    // Built once, on the first call. A text's position is its member's number, so the members must
    // run from 0 to COUNT without gaps.
    static const std::vector<std::string> _groupToString = [] {
        std::vector<std::string> texts;
        for (int i = 0; i < static_cast<int>(ZElementGroup::COUNT); ++i)
            texts.push_back(Lower(ZEnumText::NameOf(static_cast<ZElementGroup>(i))));
        return texts;
    }();
    static const std::string none;
    // A negative number becomes a huge index, so the single comparison below catches both ends.
    // The fallback is static because a reference to it is returned.
    const auto index = static_cast<size_t>(g);
    return index < _groupToString.size() ? _groupToString[index] : none;
}

// The lower-cased member name is the message name: THREE gives "three", equal to MSG_THREE, so
// renaming a member changes the message. COUNT and numbers beyond it give an empty text.
const std::string& ZEraseDefine::MsgFromPattern(PatternName p) {
    static const std::vector<std::string> _patternToString = [] {
        std::vector<std::string> texts;
        for (int i = 0; i < static_cast<int>(PatternName::COUNT); ++i)
            texts.push_back(Lower(EnumTableOf<PatternName>().NameOf(i)));
        return texts;
    }();
    static const std::string none;
    const auto index = static_cast<size_t>(p);
    return index < _patternToString.size() ? _patternToString[index] : none;
}

// Relies on the numeric order of the members: AIR and everything numbered below it count as no
// cell.
bool ZEraseDefine::HasCell(ZElementName e) {
    return static_cast<int>(e) > static_cast<int>(ZElementName::AIR);
}

bool ZEraseDefine::IsFixedElement(ZElementName e) {
    return static_cast<int>(e) > static_cast<int>(ZElementName::RANDOM);
}

// Both ends are included, so any member numbered between NORMAL_A and NORMAL_F counts as normal.
bool ZEraseDefine::IsNormalElement(ZElementName e) {
    return static_cast<int>(e) >= static_cast<int>(ZElementName::NORMAL_A) &&
           static_cast<int>(e) <= static_cast<int>(ZElementName::NORMAL_F);
}

bool ZEraseDefine::IsSpecialElement(ZElementGroup e) {
    switch (e) {
    case ZElementGroup::LINE_H:
    case ZElementGroup::LINE_V:
    case ZElementGroup::BOMB:
    case ZElementGroup::COLOR_ERASE:
    case ZElementGroup::SQUARE_ERASE: return true;
    default: return false;
    }
}

// A group not listed here is no obstacle, so a new obstacle group has to be added by hand.
bool ZEraseDefine::IsObstacleElement(ZElementGroup e) {
    switch (e) {
    case ZElementGroup::COIN:
    case ZElementGroup::CIRRUS:
    case ZElementGroup::JELLY:
    case ZElementGroup::ICE:
    case ZElementGroup::WOOD:
    case ZElementGroup::HANOI:
    case ZElementGroup::STONE:
    case ZElementGroup::COLLECTION_GEN:
    case ZElementGroup::GIFT_BOX: return true;
    default: return false;
    }
}

// A step of (3, -2) is RIGHT because 3 exceeds 2. A step of (2, -2) is a tie and gives BOTTOM, and
// no movement at all gives TOP.
ZDirection ZEraseDefine::MakeDirection(Vec2 from, Vec2 to) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    if (std::abs(dx) > std::abs(dy))
        return dx < 0 ? ZDirection::LEFT : ZDirection::RIGHT;
    return dy < 0 ? ZDirection::BOTTOM : ZDirection::TOP;
}

// The two axes are tested separately, so a direction that contains a horizontal and a vertical
// part fills both components. Up is positive y, as in MakeDirection.
Vec2 ZEraseDefine::DirectionToVec(ZDirection dir) {
    Vec2 v{};
    if (HasDirection(dir, ZDirection::LEFT))
        v.x = -1;
    else if (HasDirection(dir, ZDirection::RIGHT))
        v.x = 1;
    if (HasDirection(dir, ZDirection::TOP))
        v.y = 1;
    else if (HasDirection(dir, ZDirection::BOTTOM))
        v.y = -1;
    return v;
}

// The list holds one entry per piece to place, so its length is also the number of pieces. Ids
// without a branch, such as "in_shuffle", give an empty list.
std::vector<ZElementName> ZEraseDefine::BoosterToElements(std::string_view boosterId) {
    if (boosterId == BOOSTER_PRE_DOUBLE_BOMB)
        return {ZElementName::BOMB, ZElementName::BOMB};
    if (boosterId == BOOSTER_PRE_LINE_ERASE)
        return {ZElementName::LINE_H, ZElementName::LINE_V};
    if (boosterId == BOOSTER_PRE_COLOR_ERASE || boosterId == BOOSTER_AFTER_COLOR_ERASE)
        return {ZElementName::COLOR_ERASE};
    if (boosterId == BOOSTER_AFTER_LINE_H)
        return {ZElementName::LINE_H};
    if (boosterId == BOOSTER_AFTER_LINE_V)
        return {ZElementName::LINE_V};
    // The line is drawn anew on each call, so a caller that needs the same piece twice must keep
    // the result.
    if (boosterId == BOOSTER_AFTER_LINE_R)
        return {ZEraseRandom::Range(0, 1) == 1 ? ZElementName::LINE_V : ZElementName::LINE_H};
    if (boosterId == BOOSTER_AFTER_BOMB)
        return {ZElementName::BOMB};
    if (boosterId == BOOSTER_AFTER_SQUARE_ERASE)
        return {ZElementName::SQUARE_ERASE};
    return {};
}

// Pays 0 for pieces that are not special, and for every piece when the configuration row is
// absent.
int ZEraseDefine::MagicToCoin(ZElementName nm) {
    const auto config = GameConfigRow();
    if (!config)
        return 0;
    switch (nm) {
    case ZElementName::LINE_H: return config->M3LineHRewardCoin;
    case ZElementName::LINE_V: return config->M3LineVRewardCoin;
    case ZElementName::BOMB: return config->M3BombRewardCoin;
    case ZElementName::COLOR_ERASE: return config->M3ColorEraseRewardCoin;
    case ZElementName::SQUARE_ERASE: return config->M3SquareEraseRewardCoin;
    default: return 0;
    }
}

// The index counts from zero. With a setting of 3, the boosters at 0, 3 and 6 bring a ticket and
// the others none.
int ZEraseDefine::MagicToTicket(int index) {
    const auto config = GameConfigRow();
    const int every = config ? config->StageBoosterChangeTicket : 0;
    // This branch also keeps a zero count away from the remainder below, where it would divide by
    // zero. An absent row and a count of zero pass without a log entry.
    if (every <= 0) {
        // Every how many changed boosters one ticket comes; without a positive count only the first brings one.
        if (config && every < 0)
            Log::Error(
                fmt::format("StageBoosterChangeTicket is {0}, not positive; only the first booster pays", every));
        return index == 0 ? 1 : 0;
    }
    return index % every == 0 ? 1 : 0;
}

int ZEraseDefine::EnergyToCoin() {
    const auto config = GameConfigRow();
    return config ? config->AirplaneChangeCoin : 0;
}

int ZEraseDefine::EnergyToTicket() {
    const auto config = GameConfigRow();
    return config ? config->AirplaneChangeTicket : 0;
}
