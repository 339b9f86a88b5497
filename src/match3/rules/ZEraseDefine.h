#pragma once

#include "events/Match3.h"
#include "platform/base/NamedEnum.h"
#include "schema/records/Common.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The words of the match-3 engine. Level pages, table rows and messages name these by their exact member names or by
// their numbers, so neither may change.
using ZElementName = Common::ZElementName;
using ZElementLayer = Common::ZElementLayer;
using ZElementGroup = Common::ZElementGroup;

NAMED_ENUM(ZCellShape, CENTER = 0, WEST = 1, SOUTH = 2, COUNT = 3);
NAMED_ENUM(CreatorType, Default = 0, Special = 1);
NAMED_ENUM(PatternName, NONE = 0, FIVE_ONE_LINE = 1, FOUR_ONE_LINE_H = 2, FOUR_ONE_LINE_V = 3, L_STYLE = 4, T_STYLE = 5,
           CROSS_STYLE = 6, SQUARE = 7, THREE = 8, COUNT = 9);
NAMED_ENUM(ZEraseMsgHandleType, PASS = 0, IGNORE = 1, DEAL = 2);
NAMED_ENUM(ZEraseDropType, NORMAL = 0, GENERATE = 1, AIR = 2, TRANS = 3);
NAMED_ENUM(RainBowColor, None = 1, Blue = 2, Yellow = 4, White = 8, Green = 16, Red = 32, Purple = 64);
// The state values a piece carries for the turn flow.
NAMED_ENUM(CommonIntKey, OPERATED = 0, PARTTEN_CHECK_TURN = 1, MATCHING = 2, PASS_MSG = 3, FALLING = 4,
           GENERATED_THIS_TURN = 5, FALL_ENDED = 6, LEVEL = 7, FALLING_SPEED = 8, FALLING_LEN = 9, COLOR = 10);

constexpr int COMMON_INT_KEY_COUNT = 11;
// Layers 0 to SAND exist in a cell.
constexpr int CELL_LAYER_COUNT = 8;
constexpr int CELL_SHAPE_COUNT = 3;

inline int LayerIndex(ZElementLayer layer) {
    return static_cast<int>(layer);
}
inline ZElementLayer LayerAt(int index) {
    return static_cast<ZElementLayer>(index);
}

// Member names of the table enumerations, both ways; a text that is no member reads as NULL.
namespace ZEnumText {
ZElementName ParseName(std::string_view text);
ZElementLayer ParseLayer(std::string_view text);
ZLvTarget ParseTarget(std::string_view text);
std::optional<ZElementName> FindName(std::string_view text);
std::optional<ZElementLayer> FindLayer(std::string_view text);
std::string NameOf(ZElementName name);
std::string NameOf(ZElementLayer layer);
std::string NameOf(ZElementGroup group);
} // namespace ZEnumText

// The engine's constants and its small classification and conversion helpers.
class ZEraseDefine {
public:
    static constexpr int CELL_SIZE = 128;
    static constexpr int M3_TILE_TYPE_MAX = 20;
    static constexpr int GRID_MAP_GAP = 600;
    static constexpr int COLOR_COUNT = 6;
    static constexpr int COIN_PER_ELEMENT = 10;
    static constexpr int _elementLayerStep = 50;
    static constexpr int Default_Drop_COUNT = 10;
    static constexpr int Spectial_DropCfg_Count = 3;
    static constexpr int UISpriteScale = 100;
    static constexpr int DEFAULT_MAP_W = 11;
    static constexpr int DEFAULT_MAP_H = 9;

    // Render layers of board objects; start-up sets both to the engine layer named "UI".
    static inline int M3_LAYER = 0;
    static inline int M3_ELEMENT_LAYER = 0;

    static constexpr std::string_view ORDER_LAYER_GROUND = "Ground";
    static constexpr std::string_view ORDER_LAYER_ELEMENT = "Element";
    static constexpr std::string_view ORDER_LAYER_EFFECT = "Effect";
    static constexpr std::string_view ORDER_LAYER_GAME_UI = "GameUI";
    static constexpr std::string_view ORDER_LAYER_UPON_GAME_UI = "UponGameUI";
    static constexpr std::string_view ORDER_LAYER_UI = "UI";
    static constexpr std::string_view ORDER_LAYER_MATCH3_ELEMENT = "UI";

    static constexpr std::string_view MSG_DEFAULT = "default";
    static constexpr std::string_view MSG_THREE = "three";
    static constexpr std::string_view MSG_DOUBLE_TAP = "double_tap";
    static constexpr std::string_view MSG_SWAP = "swap";
    static constexpr std::string_view MSG_OBJECT_LEVEL_ERASE = "object_level_erase";
    static constexpr std::string_view MSG_OTHER_LEVEL_NOTIFY = "other_level_notify";
    static constexpr std::string_view MSG_LINE_ERASE = "line_erase";
    static constexpr std::string_view MSG_BOMB_ERASE = "bomb_erase";
    static constexpr std::string_view MSG_SAME_COLOR_ERASE = "same_color_erase";
    static constexpr std::string_view MSG_SQUARE_ERASE = "square_erase";
    static constexpr std::string_view MSG_NEIGHBOR_NOTIFY = "neighbor_notify";
    static constexpr std::string_view MSG_CREATE_JAM = "create_jam";
    static constexpr std::string_view MSG_SPADE_TAP = "spade_tap";
    static constexpr std::string_view MSG_BOOMSET_TAP = "boomset_tap";
    static constexpr std::string_view MSG_SPADE_ITEM_NORMAL = "spade_item_normal";
    static constexpr std::string_view MSG_BONUS_TIME = "bonus_time";
    static constexpr std::string_view MSG_TRIGGER = "trigger";
    static constexpr std::string_view MSG_ENERGY_BOMB = "energy_bomb";
    static constexpr std::string_view MSG_SQUARE_LINE_H = "square_line_h";
    static constexpr std::string_view MSG_SQUARE_LINE_V = "square_line_v";
    static constexpr std::string_view MSG_SQUARE_BOMB = "square_bomb";
    static constexpr std::string_view MSG_MAGIC_TURN_LINE = "magic_turn_line";
    static constexpr std::string_view MSG_MAGIC_TURN_BOMB = "magic_turn_bomb";
    static constexpr std::string_view MSG_MAGIC_TURN_SQUARE = "magic_turn_square";
    static constexpr std::string_view MSG_ROCKET_ERASE = "rocket_erase";

    static constexpr std::string_view BOOSTER_PRE_DOUBLE_BOMB = "pre_double_bomb";
    static constexpr std::string_view BOOSTER_PRE_LINE_ERASE = "pre_line_erase";
    static constexpr std::string_view BOOSTER_PRE_COLOR_ERASE = "pre_color_erase";
    static constexpr std::string_view BOOSTER_IN_ONE_ERASE = "in_one_erase";
    static constexpr std::string_view BOOSTER_IN_LINE_ERASE = "in_line_erase";
    static constexpr std::string_view BOOSTER_IN_BOMB_SET = "in_bomb_set";
    static constexpr std::string_view BOOSTER_IN_SHUFFLE = "in_shuffle";
    static constexpr std::string_view BOOSTER_AFTER_LINE_R = "line_r";
    static constexpr std::string_view BOOSTER_AFTER_LINE_V = "line_v";
    static constexpr std::string_view BOOSTER_AFTER_LINE_H = "line_h";
    static constexpr std::string_view BOOSTER_AFTER_BOMB = "bomb";
    static constexpr std::string_view BOOSTER_AFTER_COLOR_ERASE = "color_erase";
    static constexpr std::string_view BOOSTER_AFTER_SQUARE_ERASE = "square_erase";

    static constexpr std::string_view fx_dj_daodan_boom = "fx_dj_daodan_boom";
    static constexpr std::string_view fx_dj_daodan = "fx_dj_daodan";
    static constexpr std::string_view fx_dj_daodan_b = "fx_dj_daodan_b";
    static constexpr std::string_view fx_dj_dingshi = "fx_dj_dingshi";

    // The four edge directions, then the cell itself and its eight neighbours clockwise from the left.
    static const std::array<ZDirection, 4> ALL_DIRS;
    static const std::array<ZDirection, 9> ALL_DIRS_BOX;

    static int mapWidthInPixel();
    static int mapHeightInPixel();
    // Colour numbers in towel and rainbow-cake order.
    static const std::vector<int>& GetTowelColors();
    static std::string GetRocketFxByColor(int color);
    static int GetElementTopOrder();
    // A ground sprite of any layer but SAND lies below every piece.
    static int ElementLayerToOrder(ZElementLayer layer, bool isGround);
    static const std::string& GetGroupString(ZElementGroup g);
    // The message name of a match.
    static const std::string& MsgFromPattern(PatternName p);

    static bool HasCell(ZElementName e);
    static bool IsFixedElement(ZElementName e);
    static bool IsNormalElement(ZElementName e);
    static bool IsSpecialElement(ZElementGroup e);
    static bool IsObstacleElement(ZElementGroup e);

    // Along the dominant axis; a tie or a zero vector gives the vertical answer.
    static ZDirection MakeDirection(Vec2 from, Vec2 to);
    static Vec2 DirectionToVec(ZDirection dir);

    // The special pieces a placed booster becomes; "line_r" draws one of the two lines.
    static std::vector<ZElementName> BoosterToElements(std::string_view boosterId);
    // Coins for a special piece left at the end of a level.
    static int MagicToCoin(ZElementName nm);
    static int MagicToTicket(int index);
    static int EnergyToCoin();
    static int EnergyToTicket();
};
