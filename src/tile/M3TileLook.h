#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Object.h"
#include "platform/base/Ref.h"

#include <functional>
#include <string>
#include <vector>

class SceneObject;
struct Sprite;

// The pictures and effects of the tile board, and what the board reads of the player and the tables: the tile skin in
// use, the gold-piece event, the win-streak bonus, the player's level and boosters.
namespace M3TileLook {

// Stand-ins for what the player data tells a board in the game; only a board made before any player is loaded reads
// them. The defaults are those of a player without events or boosters.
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
};

// A service, so that every test starts afresh.
Facts& Current();

// A player document is loaded; until then the board reads the stand-ins.
bool PlayerLoaded();
// The tile skin whose faces the board shows: the player's (ZSkinData::curSkinId).
int SkinId();
// The stage collection event has a current configuration: gold pieces show.
bool StageOpen();
// ... and the player's level is one of its appearance levels: gold pieces are dealt and counted.
bool CanCollection();
// The starting count-down of a gold piece.
int ItemLife();
// How many gold pieces a level is dealt at most, drawn from the event's range.
int GoldPieceCount();
// A win-streak bonus waits before the level: a round is running, the win streak is open and the player has passed
// its opening level.
bool WinStreakPreItem();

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
