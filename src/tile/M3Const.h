#pragma once

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"

#include <array>
#include <cstdint>

// The fixed numbers of the tile puzzle. Times are in seconds, positions in board units, file positions in hundredths.
namespace M3Const {

inline constexpr const char* M3_LAYER_PREFAB_PATH = "tile/GamePrefabs/Match3/M3Layer";
inline constexpr const char* M3_ITEM_PREFAB_PATH = "tile/GamePrefabs/Match3/M3Item";
inline constexpr const char* M3_ITEM_EFFECT_PREFAB_PATH = "tile/GamePrefabs/Match3/M3ItemEffect";
inline constexpr const char* M3_EDITOR_LAYER_PREFAB_PATH = "tile/GamePrefabs/Match3/M3Layer";
inline constexpr const char* M3_EDITOR_ITEM_PREFAB_PATH = "tile/GamePrefabs/Match3/M3EditorItem";
inline constexpr const char* M3_ITEM_APPEAR_PATH = "tile/GamePrefabs/Match3/M3AppearItem";
inline constexpr const char* M3_PROGRESS_STRING_FORMAT = "{0}/{1}";
inline constexpr const char* BOARD_TEMPLATE_PATH = "Dialogs/Tile_Game_Map_Board";
inline constexpr const char* ITEM_PICTURE_FORMAT = "tile/Textures/CellStyle/Style{0}/{1}";
inline constexpr const char* GOLD_PIECE_PICTURE_FORMAT = "tile/Textures/CellStyle/Piece/GoldPiece_{0}";

inline const Vec2 M3_LAYER_ANCHOR_POINT{20.0f, -20.0f};
inline constexpr std::array<float, 11> M3_COLLECTION_BANNER_SEAT_Y{3, 2, 1, 0, -1, -2, -3, -4, -5, -6, -7};
inline constexpr std::array<float, 13> M3_COLLECTION_BANNER_SEAT_X{-3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
inline constexpr float M3_COLLECTION_BANNER_Z_OFFSET = -40.0f;
inline constexpr float M3_ITEM_TWEEN_HIDE_DURATION = 0.2f;
inline constexpr int M3_MATCH_COUNT = 3;
inline constexpr int M3_BANNER_CACHE_ITEM_COUNT = 7;
inline constexpr int M3_ROW_WIDTH = 50;
inline const Color M3_ITEM_HIDE_COLOR{1, 1, 1, 0};
inline constexpr int M3_ITEM_TYPE_OFFSET = 100001;
inline constexpr int M3_LOCK_ITEM_COUNT = 5;
inline constexpr int M3_ITEM_TYPE_MAX = 20;
inline constexpr int M3_ITEM_TYPE_MIN = 10;
inline constexpr int M3_ITEM_WIDTH = 153;
inline constexpr const char* BOOSTER_MATCH_ID = "auto_match";
inline constexpr int64_t PopupCDSec = 600;
inline constexpr const char* PATH_ART_Eff = "prefabs/Effects/FX/{0}";
inline constexpr float HideScaleDuration = 0.08f;
inline constexpr float HideScaleToOneTime = 0.03f;
inline constexpr float HideScaleToZeroTime = 0.15f;
inline constexpr float HideLoadingDuration = 0.75f;
inline const std::array<Vec2, 4> LayerBirthPosList{Vec2{0, -20}, Vec2{0, 20}, Vec2{0, -20}, Vec2{0, 20}};

// Tiles of one layer: ids are layer × 1000 + n, so a layer holds at most this many.
inline constexpr int MAX_TILES_PER_LAYER = 999;
// The bar's seats: the seven of the bar proper and four for tiles that arrive while a triple clears.
inline constexpr int BANNER_SEAT_COUNT = 11;
// Flight and sliding speeds of a tile, and those of tiles moved by the revive.
inline constexpr float ITEM_DROP_SPEED = 18.0f;
inline constexpr float ITEM_ALIGN_SPEED = 16.0f;
inline constexpr float REVIVE_SPEED = 25.0f;

} // namespace M3Const
