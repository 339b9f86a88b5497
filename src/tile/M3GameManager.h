#pragma once

#include "core/ZSingleton.h"
#include "platform/base/Callback.h"
#include "platform/base/Geometry.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Ref.h"
#include "platform/base/Routine.h"
#include "platform/scene/Component.h"
#include "tile/M3GameCollectionBanner.h"
#include "tile/M3Item.h"
#include "tile/M3LevelLayout.h"
#include "tile/Match3Input.h"

#include <map>
#include <string>
#include <vector>

class Camera;
class SceneObject;
class TextRenderer;
struct Sprite;
class Texture;
class ZGameEventComponent;
class ZViewDialogGame;
class Animator;
class Widget;

// The tile board: the layers and tiles of one level, the occupancy grid that decides which tiles are free, the slot
// bar and the tap detector. It builds a level from its layout, deals the kinds, takes taps into the bar and runs the
// booster, the back steps and the revive. One board lives from the start of a tile level until it is unloaded and may
// build the level again for a replay.
class M3GameManager : public ZSingletonBase<M3GameManager, Component>, public NeverMadeOnDemand {
public:
    static Handle<M3GameManager> Instance();
    static void Describe(Description<M3GameManager>& description);

    // Building.
    void SetLevelLayout(Ref<M3LevelLayout> layout);
    // The layout and difficulty of the next build, for a board that is not started by the level session.
    void SetLevelSource(Ref<M3LevelLayout> layout, int difficulty);
    void CreateLevel(bool retry);
    void InitModel();
    void InitView();
    void GenMatch3Map(int diff);
    void GenCollectItem(std::vector<Ref<M3Item>> list);
    void CleanLevel();
    void StartLevel(bool retry);
    void AfterMysterGift();
    void OnCreateLevelFinished(bool retry);
    static void FillNextGameLevel();
    void Clear();
    int LayerCount() const;
    void InitLevelBG();
    // Points where scripts change the board: its skin decorations, a live event's look, and the random state of a
    // build. Empty here.
    void InitSkin();
    void ChangeAppearenceByActivity();
    void ReadRandomState();

    // Occupancy and freeness. x is the row, y the column, z the layer grid index.
    bool IsOverlapAnyItem(int x, int y, int z, int endz) const;
    Ref<M3Item> ItemAt(int row, int column, int layer) const;
    void ChangeM3ItemWhiteGray(Ref<M3Item> item, bool white, bool refreshView);

    // Taps.
    void GameUpdate();
    void SelectItem();
    Ref<M3Item> CheckTouchItem(Vec3 screenPosition);
    bool WillOverflowCollectionBanner() const;
    // Takes a tile as a tap would, after the checks of SelectItem; false when it was refused.
    bool TakeTile(Ref<M3Item> item);
    Ref<M3Item> GetHighlightItem(int itemId) const;
    void ManualClickItem(int id);
    bool touchable() const;
    void SetTouchable(bool value);
    bool IsPause() const;
    void SetPause(bool pause);

    // Counts.
    int GoalCount() const;
    bool IsHalfGoal() const;
    int LeftUnMatchedCount() const;
    std::vector<Ref<M3Item>> LeftSelectableItemList() const;
    int TileCrashCount() const;
    void SetTileCrashCount(int count);
    void AddFastCrashTime(int t);
    int FastCrashLeftTime() const;
    static int GetBoostUnlockState(const std::string& boost_id);
    static int ReversSort(int a, int b);
    static std::string Trans2FullMatch3Name(const std::string& s);
    std::string DebugLastRandom();

    // Bar and seats.
    std::vector<Vec3> CalSeats();
    void ResetBannerPos();
    void CheckResChanged();
    void HideBar();
    M3GameCollectionBanner& Banner();

    // Booster, back steps, revive and shuffle.
    bool isUnlimitedAutoMatchLevel() const;
    void AutoMatch();
    void FillAutoMatchList(int targetCount, int kind, Ref<M3Item> existing = nullptr);
    void OnEventBackStep(int count);
    void OnM3ItemBackFinished(int column, int row, int layer);
    void OnReviveBackFinished();
    Handle<Widget> ShowLightBulb();
    void RemoveLightBulb();
    void ReviveAutoMatch();
    void ReviveMatch();
    void OnEventRefreshCurrLevel();
    void ShuffleLevel();
    SceneObject* GenAppearItem();
    // Shows the tile's picture on the ghost's "Icon".
    void ShowGhostIcon(SceneObject& ghost, const Ref<M3Item>& item);

    // The player's tile skin changed since the faces were drawn: the faces and the HUD's skin follow it.
    void RefreshSkin();

    // Gold pieces.
    void InitCollectView();
    void OnPlayCollectEffect(Handle<SceneObject> go);
    static std::vector<Vec3> SetBezierVector3(Vec3 start, Vec3 end);

    // Events to the rest of the game.
    ZGameEventComponent& Events();

    // The level's background picture (the current room's), set by the level session before the board is made.
    static Ref<Texture>& bg();
    Ref<M3LevelLayout> levelLayout;
    int levelId = 0;
    int editorDifficulty = 1;
    // Used when no level session chooses the level (a driver or a test building one layout).
    int fallbackDifficulty = 1;
    std::vector<Ref<M3Layer>> m_LayerList;
    std::vector<Ref<M3Item>> m_LeftItemList;
    std::vector<Ref<M3Item>> m_TopItemList;
    std::vector<Ref<M3Item>> m_CacheItemList;
    OrderedMap<int, int> typeNums;
    int TotalMatchCount = 0;
    int CollectNum = 0;
    int MaxCollectNum = 0;
    bool mysteryGift = false;
    bool StartCountDown = false;
    Match3Input m_Input;
    int ResurrectionTime = 0;
    int PropsNumber = 0;
    int TileClickCount = 0;
    int FastCrashAddedTime = 0;
    std::vector<int> FastCrashTip1Time;
    Handle<ZViewDialogGame> gameDialog;
    std::vector<Handle<SceneObject>> skinList;
    // The skin whose faces the tiles show.
    int shownSkin = 0;

    // Scene references of the board template.
    Handle<SceneObject> m_LayerRootTr;
    Handle<SceneObject> m_TempLayerRootTr;
    Handle<SceneObject> m_CollectionBannerTr;
    Handle<SceneObject> m_CollectionCenterTr;
    Handle<SceneObject> m_BGTexture;
    Handle<Camera> m_GameCamera;
    Handle<Camera> BGCamera;
    Handle<TextRenderer> collectNum;
    Handle<SceneObject> collectIcon;
    Handle<SceneObject> m_AppearGORaw;
    Handle<Animator> collectAnimator;

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    Routine FirstBuild();
    Routine RevivePreview();
    void ReadLayers();
    void SetItemDefaultStatus();
    void OnItemDropStarted(int column, int row, int layer);
    void OnCollectionItem(const Ref<M3Item>& tapped);
    void BackStep();
    void ReviveBackNext();
    void ListenToEvents();
    void PlaceCamera();
    // The picture of the tile level editor's background, while an editor is open.
    static Ref<Sprite> EditorBackground();
    void PauseBoard(bool pause);

    bool _isPause = false;
    bool _touchable = true;
    // [row][column][layer]
    std::vector<std::vector<std::vector<Ref<M3Item>>>> m_Match3Space;
    Ref<M3GameCollectionBanner> banner;
    // The revive's bulb over the stage while it shows.
    Handle<Widget> lightBulb;
    std::map<M3Item*, Handle<SceneObject>> m_Match2Appear;
    int m_LastType = -1;
    int _count = 0;
    int _step = 0;
    int tileCrashCount = 0;
    int m_LastScreenW = 0;
    int m_LastScreenH = 0;
    int difficultyOverride = -1;
    std::string debugLastRandom;
    Handle<ZGameEventComponent> eventComp;
    bool building = false;
    int layersToArrive = 0;
    // Views of tiles and layers that a replay gives back, for the next build.
    std::vector<Handle<SceneObject>> usedViews;
};

// The HUD's way to use a booster on the board that is live.
class M3GameHelper {
public:
    static void UseGameProp(const std::string& propId, Action successCallback, bool unlimited);
    static bool CanAutoMatch();
    static bool CanBackM3Item();
    static void ShowTips(const std::string& strKey);
};
