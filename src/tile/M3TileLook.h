#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Geometry.h"
#include "platform/base/Object.h"
#include "platform/base/Ref.h"

#include <functional>
#include <string>
#include <vector>

class SceneObject;
struct Sprite;

// The pictures and effects of the tile board, and what the board reads of the player, the tables and the HUD: the
// tile skin in use, the gold-piece event, the player's level and boosters, and the HUD's anchor points. The features
// that own those facts keep them here up to date; the defaults are those of a player without events or boosters.
namespace M3TileLook {

struct Facts {
    // The tile skin in use, from 1.
    int curSkinId = 1;
    // The gold-piece event has a configuration, and this level is one of its appearance levels.
    bool stageOpen = false;
    bool canCollection = false;
    // The starting count-down of a gold piece, and the range of pieces per level (the upper bound excluded).
    int itemLife = 0;
    int itemNumMin = 0;
    int itemNumMax = 0;
    // The player holds a mystery gift for this level; a win-streak bonus waits before the level.
    bool hasMystery = false;
    bool winStreakPreItem = false;
    // Without a player document and a game table (a board made alone): the player's level, the levels on which the
    // auto-match booster costs nothing, and the kinds of the bar that the revive completes.
    int playerLevel = 1;
    std::vector<int> unlimitedAutoMatchLevels;
    int reviveAutoremoveNumber = 2;
    // The player's boosters by id.
    std::function<int(const std::string&)> boosterCount;
    std::function<void(const std::string&, int)> costBooster;
    // Screen points of the HUD's goal slot and bar, once the HUD has placed them.
    bool hasHudPoints = false;
    Vec2 goalSlotScreenPoint{};
    Vec2 collectBannerScreenPoint{};
};

// A service, so that every test starts afresh.
Facts& Current();
bool StageOpen();

// "tile/Textures/CellStyle/Style{skin}/{kind + 100001}".
std::string FacePath(int skin, int kind);
Ref<Sprite> FacePicture(int kind);
Ref<Sprite> GoldPiecePicture(int life);
// Moves the object and everything under it onto a camera layer; views made apart from the board join its layer so.
void PutOnLayer(SceneObject& object, int layer);
// An effect template by path, under `parent`; released with its object. Null when it is missing.
// The effect joins the parent's camera layer.
Handle<SceneObject> MakeEffect(const std::string& path, SceneObject* parent);

} // namespace M3TileLook
