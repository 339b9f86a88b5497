/*
 * Runs a tile board from layout to cleared goal: it reads the layers into a row, column and layer
 * grid, deals kinds in triples, dresses the tiles with pooled views and hands tapped tiles to the
 * slot bar. Cells keep their tile after it leaves, so whether a tile is free is worked out from
 * the states of the tiles above it, again whenever a drop or a back step is announced. The booster
 * and the revive both queue tiles in m_CacheItemList and feed them to the bar, the revive through
 * a chain of delayed calls under a pause. The helper at the end checks stock for the HUD and
 * starts the booster by event.
 */
#include "tile/M3GameManager.h"

#include "app/context/ApplicationContext.h"
#include "app/inject/GameContexts.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/ZGameEventComponent.h"
#include "core/utils/CommonUtils.h"
#include "core/utils/GameUtils.h"
#include "events/Framework.h"
#include "events/Story.h"
#include "events/Tile.h"
#include "live/ZLiveSections.h"
#include "platform/animation/Animator.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/input/Colliders.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"
#include "platform/scene/TreeBuilder.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Stage.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "tables/Table.h"
#include "tile/InGameLevelSubSystem.h"
#include "tile/M3Const.h"
#include "tile/M3ItemView.h"
#include "tile/M3TileLook.h"
#include "tile/ZViewDialogGame.h"
#include "tools/tile/M3EditorDialog.h"
#include "ui/framework/TutorialGate.h"
#include "ui/framework/UiTemplates.h"
#include "ui/popup/ShowPopupData.h"
#include "uibindings/Match3.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace {

// Kept as a service and not as a member, so the picture does not go when a board does; bg() hands
// out a reference through which it can be replaced.
struct LevelBackground {
    Ref<Texture> texture;
};

// The board camera on screens no wider than 16:10, so that the board fits beside the vertical bar.
const Vec3 NARROW_CAMERA_POSITION{-1.57f, 1.48f, -60};
constexpr float NARROW_CAMERA_SIZE = 5.26f;
// In the level editor's play test the board shows the editor's own background, at twice its size.
const Vec3 EDITOR_BG_SCALE{2, 2, 0};
// The bar stands this deep behind the tiles that rest in it.
constexpr float BANNER_DEPTH = 10;
// Random draws may hit the same tile again, so FillAutoMatchList needs a cap to end when there are
// fewer tiles than it wants.
constexpr float MAX_DRAWS = 9999;
constexpr float REVIVE_SWAY_WAIT = 0.7f;
constexpr float REVIVE_NEXT_WAIT = 0.2f;
constexpr float REVIVE_PREVIEW_WAIT = 0.2f;
constexpr float REVIVE_SAME_KIND_WAIT = 0.1f;
constexpr float REVIVE_OTHER_KIND_WAIT = 0.5f;
// Counted from the same moment as BULB_WAIT, not before it: the sound comes at 0.8 s and the
// revive goes on at 1.5 s.
constexpr float BULB_SOUND_WAIT = 0.8f;
constexpr float BULB_WAIT = 1.5f;
constexpr float GOLD_SHRINK = 0.5f;
constexpr float GOLD_SHRINK_SECONDS = 0.33f;
constexpr float GOLD_FLIGHT_SECONDS = 0.6f;
constexpr float GOLD_EFFECT_DEPTH = -2;
// Eleven points in steps of 0.1 run from 0 to 1 with both ends included.
constexpr int BEZIER_POINTS = 11;
constexpr const char* REVIVE_SWAY = "Sway";

// A popup that fails to queue is logged and the exception stops here, so it does not break the
// board's callback that asked for it.
void QueuePopup(PopupType type, std::any context) {
    try {
        KTGameRoot::GetInstance<ShowPopupSignal>()->Dispatch(MakeRef<ShowPopupData>(
            type, std::move(context), PopupPriorityType::Critical, PopupAction::Tail, false, GameState::All));
    } catch (const std::exception& error) {
        Log::Error(fmt::format("The popup {} could not be queued: {}", EnumName(type), error.what()));
    }
}

// The game's rules of the revive and the booster, row 1 of the game table.
Ref<Config::GameConfig::Row> GameRules() {
    return Config::Table<Config::GameConfig>::FindBy_Id(1);
}

// The runtime always has a player facade; a board made alone, before any player is loaded, has no data behind it.
bool PlayerLoaded() {
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    return user && user->GetData();
}

int PlayerLevel() {
    return PlayerLoaded() ? ZGameRuntime::UserData()->GetLevel() : M3TileLook::Current().playerLevel;
}

// Whether the player holds a mystery gift for this level; a board made alone asks the stand-in facts.
bool PlayerHoldsMysteryGift() {
    if (!PlayerLoaded())
        return M3TileLook::Current().hasMystery;
    const Ref<ZMysteryGiftData> gift = ZLiveSections::Current().mysteryGift;
    return gift && gift->hasMystery();
}

// Takes out the first match and keeps the order of the rest; a value that is not in the list
// changes nothing, so callers need not test first.
template <class T>
void Erase(std::vector<T>& list, const T& value) {
    const auto found = std::find(list.begin(), list.end(), value);
    if (found != list.end())
        list.erase(found);
}

template <class T>
bool Holds(const std::vector<T>& list, const T& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

Ref<Texture>& M3GameManager::bg() {
    return Service<LevelBackground>().texture;
}

Handle<M3GameManager> M3GameManager::Instance() {
    return Registered();
}

// The fields bound here by name can be unset, so the code below tests such handles before use, or
// falls back to the board's own object where a parent is needed.
void M3GameManager::Describe(Description<M3GameManager>& description) {
    description.Field("m_LayerRootTr", &M3GameManager::m_LayerRootTr)
        .Field("m_TempLayerRootTr", &M3GameManager::m_TempLayerRootTr)
        .Field("m_CollectionBannerTr", &M3GameManager::m_CollectionBannerTr)
        .Field("m_CollectionCenterTr", &M3GameManager::m_CollectionCenterTr)
        .Field("m_BGTexture", &M3GameManager::m_BGTexture)
        .Field("m_GameCamera", &M3GameManager::m_GameCamera)
        .Field("BGCamera", &M3GameManager::BGCamera)
        .Field("collectNum", &M3GameManager::collectNum)
        .Field("collectIcon", &M3GameManager::collectIcon)
        .Field("m_AppearGORaw", &M3GameManager::m_AppearGORaw)
        .Field("skinList", &M3GameManager::skinList);
}

// Made on first use, on the board's own object, so that callers need not care whether the board
// has started yet; M3GameHelper sends through it from outside.
ZGameEventComponent& M3GameManager::Events() {
    if (!eventComp)
        eventComp = ZGameEventComponent::Create(GetObject());
    return *eventComp;
}

// Life of the board

void M3GameManager::OnCreated() {
    ZSingletonBase::OnCreated();
    Service<SingletonSlot<M3GameManager>>().instance = this;
    // The bar exists from here on but has no seats until FirstBuild calls Init on it.
    banner = MakeRef<M3GameCollectionBanner>(Handle<M3GameManager>(this));
    InitLevelBG();
    InitSkin();
    ChangeAppearenceByActivity();
    // The size is remembered so that CheckResChanged can tell a real change from a resize notice
    // that brings the same size.
    const IntVec2 screen = Service<Input>().ScreenSize();
    m_LastScreenW = screen.x;
    m_LastScreenH = screen.y;
    if (collectIcon) {
        if (const Handle<SceneObject> counter = collectIcon->Parent()) {
            // The gold counter stays hidden until a CollectCountChange event leads to
            // InitCollectView, which decides whether it is shown.
            counter->SetActive(false);
            collectAnimator = counter->GetComponent<Animator>();
        }
    }
    PlaceCamera();
    Service<Input>().screenResized.AddListener({this, [this](IntVec2) { CheckResChanged(); }});
}

// Has to run before CalSeats, which turns HUD points into world points through this camera; moved
// later, the seats would no longer match the HUD. On wider screens the camera keeps the placement
// it came with.
void M3GameManager::PlaceCamera() {
    if (!m_GameCamera || !CommonUtils::IsLE_16_10())
        return;
    m_GameCamera->GetObject()->localPosition = NARROW_CAMERA_POSITION;
    m_GameCamera->orthographicSize = NARROW_CAMERA_SIZE;
}

void M3GameManager::OnStarted() {
    // Listening comes before the build because the build itself sends events the board must hear,
    // such as CollectCountChange from GenCollectItem.
    ListenToEvents();
    StartRoutine(FirstBuild());
}

void M3GameManager::OnDestroyed() {
    // The bulb stands on the stage, not under the board, so it would outlive a board gone before its delay.
    RemoveLightBulb();
    if (banner)
        banner->Clear();
}

void M3GameManager::ListenToEvents() {
    using namespace GameEvents::Tile;
    ZGameEventComponent& events = Events();
    // The position carries column, row and layer in x, y and z, while the grid is indexed by row
    // first; OnItemDropStarted takes them in the event's order.
    events.Listen<OnM3ItemDropStarted>({this, [this](OnM3ItemDropStarted* started) {
                                            if (started)
                                                OnItemDropStarted(started->pos.x, started->pos.y, started->pos.z);
                                        }});
    events.Listen<OnEventReplayCurrLevel>({this, [this] {
                                               // The old views must go back to the pool before the
                                               // new build takes its own, hence the clean-up first.
                                               CleanLevel();
                                               CreateLevel(true);
                                           }});
    events.Listen<OnCloseMysteryGiftView>({this, [this] { AfterMysterGift(); }});
    events.Listen<OnCloseWinStreakPreItemView>({this, [this] { OnCreateLevelFinished(false); }});
    // Each back step event counts as a resurrection, a single step included, and an event without
    // data stands for one step.
    events.Listen<GameEvents::Tile::OnEventBackStep>({this, [this](GameEvents::Tile::OnEventBackStep* step) {
                                                          ResurrectionTime += 1;
                                                          OnEventBackStep(step ? step->Integer : 1);
                                                      }});
    events.Listen<OnItemBackFinished>({this, [this](OnItemBackFinished* back) {
                                           if (back)
                                               OnM3ItemBackFinished(back->Integers.x, back->Integers.y,
                                                                    back->Integers.z);
                                       }});
    // An event without data counts as the end of a pause.
    events.Listen<OnGamePause>({this, [this](OnGamePause* pause) { SetPause(pause && pause->Pause); }});
    events.Listen<OnEventAutoMatch>({this, [this] {
                                         StartCountDown = true;
                                         AutoMatch();
                                     }});
    events.Listen<CollectCountChange>({this, [this] { InitCollectView(); }});
    if (const Ref<ZUserData> user = ZGameRuntime::UserData()) {
        // These fire for changes that have nothing to do with the skin too; RefreshSkin compares
        // the skin id and returns when it is the same.
        user->DataChangedEvent.AddListener({this, [this](Ref<Config::BaseData>) { RefreshSkin(); }});
        user->LoadedEvent.AddListener({this, [this] { RefreshSkin(); }});
    }
    events.Listen<PlayCollectEffect>({this, [this](PlayCollectEffect* effect) {
                                          if (effect)
                                              OnPlayCollectEffect(effect->go);
                                      }});
}

// The seats are worked out after the wait and before CreateLevel, so the bar has places by the
// time a tile can be taken. The hide time passed to Init is the sum of the three phases of the
// clear animation.
Routine M3GameManager::FirstBuild() {
    Events().Send<GameEvents::HideLoadingDialogEvent>();
    co_await Seconds(M3Const::HideLoadingDuration);
    banner->Init(CalSeats(), M3Const::HideScaleDuration + M3Const::HideScaleToOneTime + M3Const::HideScaleToZeroTime);
    CreateLevel(false);
}

void M3GameManager::OnFrame() {
    // The pause stops tap handling here and nothing else in this class: the delayed steps of the
    // revive do not test it, which lets them pause the board and still go on themselves.
    if (!_isPause)
        GameUpdate();
}

// Building

void M3GameManager::SetLevelLayout(Ref<M3LevelLayout> layout) {
    levelLayout = std::move(layout);
}

// A negative difficulty means no override, and InitModel then takes fallbackDifficulty; zero
// counts as a real override, which the deal raises to one kind.
void M3GameManager::SetLevelSource(Ref<M3LevelLayout> layout, int difficulty) {
    levelLayout = std::move(layout);
    difficultyOverride = difficulty;
}

void M3GameManager::FillNextGameLevel() {
    // The level session chooses the level and hands its layout to the board before the build.
}

void M3GameManager::CreateLevel(bool retry) {
    // Asked once per build and kept, because the arrival callback in StartLevel reads it later to
    // choose the next step.
    mysteryGift = PlayerHoldsMysteryGift();
    if (mysteryGift)
        Events().Send<GameEvents::Tile::OnMysteryGiftChange>();
    FastCrashAddedTime = 0;
    StartCountDown = false;
    ReadRandomState();
    // A fresh input carries no press over from the level before.
    m_Input = Match3Input{};
    FillNextGameLevel();
    if (!levelLayout) {
        // A level without a layout cannot be played; the player goes home rather than waiting on an empty board.
        Log::Error(fmt::format("Tile level {} has no layout", levelId));
        Events().Send(GameEvents::Tile::TileEndGame::Create(false, true));
        return;
    }
    InitModel();
    InitView();
    StartLevel(retry);
}

// The order matters: ReadLayers fills the grid, SetItemDefaultStatus needs the grid to find the
// free tiles, and GenMatch3Map needs those free tiles to place its opening triples.
void M3GameManager::InitModel() {
    m_LayerList.clear();
    m_LeftItemList.clear();
    m_TopItemList.clear();
    m_CacheItemList.clear();
    CollectNum = 0;
    MaxCollectNum = 0;
    if (ApplicationContext::IsLevelEditorMode())
        levelId = levelLayout->levelConfigId;
    ReadLayers();
    SetItemDefaultStatus();
    int difficulty = difficultyOverride >= 0 ? difficultyOverride : fallbackDifficulty;
    // Outside the main mode the editor's difficulty replaces both the override and the fallback.
    if (!ApplicationContext::IsMainMode())
        difficulty = editorDifficulty;
    GenMatch3Map(difficulty);
    LevelDataModel::Instance().CurLevelFinalDiff = difficulty;
    // Counted after the deal, which has put all tiles of the level back in m_LeftItemList; 90
    // tiles give a goal of 30.
    TotalMatchCount = static_cast<int>(m_LeftItemList.size()) / M3Const::M3_MATCH_COUNT;
    Events().Send<GameEvents::Tile::OnGoalCountChange>();
}

// Builds the layers and then the grid, in two passes, because the grid's size and the board's
// midpoint are known only once all tiles have been read.
void M3GameManager::ReadLayers() {
    std::array<int32_t, 3>& extents = LevelDataModel::Instance().MaxLayoutXYZ;
    extents = {0, 0, 0};
    int maxX = 0;
    int maxY = 0;
    int z = 0;
    for (const M3LevelLayer& cfg : levelLayout->l) {
        auto layer = MakeRef<M3Layer>();
        layer->InitData(cfg, ++z, maxX, maxY);
        for (const Ref<M3Item>& item : layer->m_ItemList)
            item->m_Board = this;
        m_LayerList.push_back(layer);
    }
    // The added width leaves an empty border around the tiles. With maxY at 5 row widths there are
    // 2 * 5 + 1 = 11 rows; a tile at -4 widths lands in row 1 and one at +4 in row 9, so rows 0
    // and 10 stay empty.
    maxX += M3Const::M3_ROW_WIDTH;
    maxY += M3Const::M3_ROW_WIDTH;
    extents = {maxX, maxY, static_cast<int32_t>(m_LayerList.size())};

    // The start values lie far outside, so the first tile replaces them; a level without tiles
    // leaves them as they are, but then no tile reads them either.
    float minOriginX = 9999, maxOriginX = -9999, minOriginY = 9999, maxOriginY = -9999;
    for (const Ref<M3Layer>& layer : m_LayerList)
        for (const Ref<M3Item>& item : layer->m_ItemList) {
            minOriginX = std::min(minOriginX, item->m_ItemInfo->m_OriginX);
            maxOriginX = std::max(maxOriginX, item->m_ItemInfo->m_OriginX);
            minOriginY = std::min(minOriginY, item->m_ItemInfo->m_OriginY);
            maxOriginY = std::max(maxOriginY, item->m_ItemInfo->m_OriginY);
        }
    const int rows = 2 * maxY / M3Const::M3_ROW_WIDTH + 1;
    const int columns = 2 * maxX / M3Const::M3_ROW_WIDTH + 1;
    m_Match3Space.assign(static_cast<size_t>(rows),
                         std::vector<std::vector<Ref<M3Item>>>(static_cast<size_t>(columns),
                                                               std::vector<Ref<M3Item>>(m_LayerList.size())));
    for (const Ref<M3Layer>& layer : m_LayerList)
        for (const Ref<M3Item>& item : layer->m_ItemList) {
            M3ItemInfo& info = *item->m_ItemInfo;
            // All tiles get the same midpoint of the extremes, for example 1 when the origins run
            // from -3 to 5, so their places relative to each other do not change.
            info.Bias((minOriginX + maxOriginX) * 0.5f, (minOriginY + maxOriginY) * 0.5f);
            info.m_SpaceX = (info.m_PosX + maxX) / M3Const::M3_ROW_WIDTH;
            info.m_SpaceY = (info.m_PosY + maxY) / M3Const::M3_ROW_WIDTH;
            // The grid is indexed row, column, layer, so Y comes before X. A tile outside the
            // computed size throws here instead of writing past the grid.
            m_Match3Space.at(static_cast<size_t>(info.m_SpaceY))
                .at(static_cast<size_t>(info.m_SpaceX))
                .at(static_cast<size_t>(layer->m_LayerInfo.m_SpaceZ)) = item;
        }
}

void M3GameManager::SetItemDefaultStatus() {
    const int top = LayerCount() - 1;
    for (size_t row = 0; row < m_Match3Space.size(); ++row)
        for (size_t column = 0; column < m_Match3Space[row].size(); ++column)
            for (size_t layer = 0; layer < m_Match3Space[row][column].size(); ++layer) {
                const Ref<M3Item>& item = m_Match3Space[row][column][layer];
                if (!item)
                    continue;
                if (!IsOverlapAnyItem(static_cast<int>(row), static_cast<int>(column), static_cast<int>(layer), top)) {
                    // The views are built later, in InitView, so the state is set without a
                    // refresh. Covered tiles keep the state they were made with.
                    item->SetAsTop(false);
                    m_TopItemList.push_back(item);
                }
            }
}

// The difficulty is the number of kinds in the level. Grouped tiles get their kinds first, then
// some free tiles receive whole triples, and the rest is dealt at random from what is left. During
// the deal tiles that are done leave the working lists, and at the end both lists are complete
// again, in another order.
void M3GameManager::GenMatch3Map(int diff) {
    // Zero or less becomes 1; the remainder by d and the dealing loop below both rely on at least
    // one kind.
    const int d = std::max(1, diff);
    const int poolSize = d < M3Const::M3_ITEM_TYPE_MIN ? M3Const::M3_ITEM_TYPE_MIN : M3Const::M3_ITEM_TYPE_MAX;
    const int rotation = Random::Range(0, poolSize);
    // The rotation makes the same layout show other kinds from one build to the next. With a pool
    // of 10 and a rotation of 8, the kinds 0 to 3 of the level become 8, 9, 0 and 1.
    const auto kindAt = [&](int i) { return (rotation + i) % poolSize; };

    typeNums.clear();
    m_LeftItemList.clear();
    for (const Ref<M3Layer>& layer : m_LayerList)
        m_LeftItemList.insert(m_LeftItemList.end(), layer->m_ItemList.begin(), layer->m_ItemList.end());

    // Grouped tiles share one kind; groups fold onto the d kinds of the level.
    OrderedMap<int, std::vector<Ref<M3Item>>> groups;
    for (const Ref<M3Item>& item : m_LeftItemList) {
        if (item->GroupId == 0)
            continue;
        // The second remainder keeps the result from going negative. With d = 4, group 6 folds to
        // index 1 and group -1 to index 2. GroupId is then overwritten with the kind, so it no
        // longer holds the layout's group number.
        const int folded = kindAt(((item->GroupId - 1) % d + d) % d);
        item->GroupId = folded;
        groups[folded].push_back(item);
    }
    std::vector<Ref<M3Item>> groupedFree;
    for (auto& [kind, tiles] : groups) {
        // Cuts the group to whole triples. Of 7 tiles 6 share the kind; the seventh is still in
        // m_LeftItemList and is dealt like an ungrouped tile.
        tiles.resize(tiles.size() - tiles.size() % M3Const::M3_MATCH_COUNT);
        for (const Ref<M3Item>& item : tiles) {
            item->SetType(kind, false);
            typeNums[kind] += 1;
            Erase(m_LeftItemList, item);
            // Grouped tiles that are free step out of m_TopItemList until the end, since the
            // opening triples below are drawn from that list and need tiles without a kind.
            if (Holds(m_TopItemList, item)) {
                Erase(m_TopItemList, item);
                groupedFree.push_back(item);
            }
        }
    }

    // Triples of the first kind, then the next, cycling through the level's kinds.
    std::vector<int> dealing;
    int left = static_cast<int>(m_LeftItemList.size());
    while (left > 0)
        for (int i = 0; i < d && left > 0; ++i)
            for (int copy = 0; copy < M3Const::M3_MATCH_COUNT && left > 0; ++copy, --left)
                dealing.push_back(kindAt(i));

    // The first free tiles hold complete triples of the first kinds, so that every level opens with matches.
    const int lockCount = levelLayout && levelLayout->lockNum != 0 ? levelLayout->lockNum : M3Const::M3_LOCK_ITEM_COUNT;
    const int locks = std::min(static_cast<int>(m_TopItemList.size()), lockCount);
    std::vector<Ref<M3Item>> locked;
    for (int n = 0; n < locks && !dealing.empty(); ++n) {
        Ref<M3Item> item;
        // Draws again until it hits a tile without a kind. This ends because locks is at most the
        // size of the list and each round gives a kind to one tile, so one is still open when a
        // round begins.
        do
            item = m_TopItemList.at(static_cast<size_t>(Random::Range(0, static_cast<int>(m_TopItemList.size()))));
        while (item->Type() != -1);
        // Taking from the front is what makes the triples complete: six locked tiles get A A A B B
        // B, in random places.
        item->SetType(dealing.front(), false);
        typeNums[dealing.front()] += 1;
        dealing.erase(dealing.begin());
        Erase(m_LeftItemList, item);
        locked.push_back(item);
    }
    // The list and the entries lost one element each per locked tile, so they are still of equal
    // length and the draw cannot run dry.
    for (const Ref<M3Item>& item : m_LeftItemList) {
        const size_t entry = static_cast<size_t>(Random::Range(0, static_cast<int>(dealing.size())));
        const int kind = dealing.at(entry);
        item->SetType(kind, false);
        typeNums[kind] += 1;
        dealing.erase(dealing.begin() + static_cast<std::ptrdiff_t>(entry));
    }
    m_LeftItemList.insert(m_LeftItemList.end(), locked.begin(), locked.end());
    for (const auto& [kind, tiles] : groups)
        m_LeftItemList.insert(m_LeftItemList.end(), tiles.begin(), tiles.end());
    m_TopItemList.insert(m_TopItemList.end(), groupedFree.begin(), groupedFree.end());
    GenCollectItem(m_LeftItemList);
}

// Turns tiles of the rarest kind into gold pieces. On a tie the kind that comes first in the map
// wins. It must follow the deal, which fills typeNums; the counts are dropped here once the kind
// is chosen.
void M3GameManager::GenCollectItem(std::vector<Ref<M3Item>> list) {
    if (!M3TileLook::CanCollection())
        return;
    int goldKind = -1;
    int fewest = 0;
    for (const auto& [kind, count] : typeNums)
        if (goldKind < 0 || count < fewest) {
            goldKind = kind;
            fewest = count;
        }
    typeNums.clear();
    if (goldKind < 0)
        return;
    // No more pieces than the kind has tiles: with 9 allowed and 6 tiles the maximum is 6. It is
    // set before the event because InitCollectView reads it.
    MaxCollectNum = std::min(M3TileLook::GoldPieceCount(), fewest);
    Events().Send<GameEvents::Tile::CollectCountChange>();
    // The pieces then lose life in OnCollectionItem, one for each taken tile while they lie free.
    const int life = M3TileLook::ItemLife();
    int given = 0;
    for (const Ref<M3Item>& item : list)
        if (item->Type() == goldKind && given < MaxCollectNum) {
            item->SetLife(life);
            ++given;
        }
}

void M3GameManager::InitView() {
    InitLevelBG();
    // Records what the views are built with, so that RefreshSkin acts only on a later change.
    shownSkin = M3TileLook::SkinId();
    for (const Ref<M3Layer>& layer : m_LayerList) {
        const Handle<SceneObject> layerObject =
            UiTemplates::TakePooled(M3Const::M3_LAYER_PREFAB_PATH, m_LayerRootTr ? m_LayerRootTr.Get() : GetObject());
        if (!layerObject)
            continue;
        // Whatever is taken from the pool is noted here, for CleanLevel gives back exactly this
        // list; a view left out would stay on the board after a replay.
        usedViews.push_back(layerObject);
        M3TileLook::PutOnLayer(*layerObject, GetObject()->layer);
        // A pooled object can still carry the name and transform of its last use, so they are set
        // anew.
        layerObject->name = "M3Layer";
        layerObject->localPosition = Vec3{0};
        layerObject->localRotation = Vec3{0};
        layerObject->localScale = Vec3{1};
        layer->m_LayerView = layerObject->GetOrAddComponent<M3LayerView>();
        layer->m_LayerView->Init(layer);
        for (const Ref<M3Item>& item : layer->m_ItemList) {
            const Handle<SceneObject> itemObject =
                UiTemplates::TakePooled(M3Const::M3_ITEM_PREFAB_PATH, layerObject.Get());
            // A tile without a view stays in the model and still counts for the grid and the goal.
            if (!itemObject)
                continue;
            usedViews.push_back(itemObject);
            M3TileLook::PutOnLayer(*itemObject, GetObject()->layer);
            item->InitView(itemObject.Get());
        }
    }
}

// Lets the layers arrive and goes on when the last one is in. With three layers the counter goes
// 2, 1, 0, and the third callback opens the next step.
void M3GameManager::StartLevel(bool retry) {
    layersToArrive = static_cast<int>(m_LayerList.size());
    building = true;
    for (const Ref<M3Layer>& layer : m_LayerList)
        layer->ReAppear({this, [this, retry] {
                             // CleanLevel clears building, so an arrival that reports after its
                             // level was dropped does not open the next step.
                             if (--layersToArrive > 0 || !building)
                                 return;
                             building = false;
                             if (mysteryGift)
                                 QueuePopup(PopupType::Tile_Mystery_Gift, retry);
                             else
                                 AfterMysterGift();
                         }});
}

void M3GameManager::AfterMysterGift() {
    // Second link of the opening chain. With a win streak item the popup's close event leads on to
    // OnCreateLevelFinished; without one it is called at once.
    if (M3TileLook::WinStreakPreItem()) {
        QueuePopup(PopupType::WinStreakPreItem, {});
        return;
    }
    OnCreateLevelFinished(false);
}

void M3GameManager::OnCreateLevelFinished(bool retry) {
    // The trigger's name is built from the player's level, so level 12 asks for intro_level_12_1.
    // The level editor starts no intro.
    if (!ApplicationContext::IsLevelEditorMode())
        Events().Send(GameEvents::IntroTrigger::Create(GameEvents::IntroTrigger::Trigger::Direct,
                                                       fmt::format("intro_level_{}_1", PlayerLevel()), nullptr));
    Events().Send<GameEvents::Tile::OnCreateLevelFinished>();
}

// Views go back to the pool, while the ghosts are clones made for the revive and are destroyed.
// The layout is kept, so CreateLevel can build the same level again with a new deal.
void M3GameManager::CleanLevel() {
    building = false;
    for (const Handle<SceneObject>& view : usedViews)
        if (view)
            Service<TemplatePools>().Return(*view);
    usedViews.clear();
    for (const auto& [item, ghost] : m_Match2Appear)
        if (ghost)
            ghost->Destroy();
    m_Match2Appear.clear();
    Clear();
}

void M3GameManager::Clear() {
    m_LayerList.clear();
    m_LeftItemList.clear();
    m_TopItemList.clear();
    m_CacheItemList.clear();
    m_Match3Space.clear();
    typeNums.clear();
    if (banner)
        banner->Clear();
}

void M3GameManager::InitSkin() {}

void M3GameManager::ChangeAppearenceByActivity() {}

void M3GameManager::ReadRandomState() {}

int M3GameManager::LayerCount() const {
    return static_cast<int>(m_LayerList.size());
}

void M3GameManager::InitLevelBG() {
    const Handle<SpriteRenderer> renderer = m_BGTexture ? m_BGTexture->GetComponent<SpriteRenderer>() : nullptr;
    if (!renderer)
        return;
    if (ApplicationContext::IsLevelEditorMode())
        if (const Ref<Sprite> editorBg = EditorBackground()) {
            renderer->sprite = editorBg;
            m_BGTexture->localScale = EDITOR_BG_SCALE;
        }
    const Ref<Texture> bg = M3GameManager::bg();
    if (!bg || !BGCamera)
        return;
    const IntVec2 screen = Service<Input>().ScreenSize();
    const IntVec2 size{bg->Width(), bg->Height()};
    if (size.x <= 0 || size.y <= 0 || screen.y <= 0)
        return;
    // The scale below divides world size by pixel size and so counts on one unit per pixel here.
    renderer->sprite = Sprite::Whole(bg, 1.0f);
    const float h = BGCamera->orthographicSize;
    // Takes the larger of the two ratios so that the picture covers the whole view and the excess
    // is cut off. With h = 5, a screen of 1000 x 2000 and a picture of 500 x 500, width needs 0.01
    // and height 0.02, so the scale is 0.02.
    const float scale =
        std::max(2 * h / static_cast<float>(screen.y) * static_cast<float>(screen.x) / static_cast<float>(size.x),
                 2 * h / static_cast<float>(size.y));
    m_BGTexture->localScale = {scale, scale, 1};
    // Centred on its own camera, with its depth left alone so that it keeps its place behind or
    // before other things.
    const Vec3 camera = BGCamera->GetObject()->Position();
    m_BGTexture->SetPosition({camera.x, camera.y, m_BGTexture->Position().z});
}

Ref<Sprite> M3GameManager::EditorBackground() {
    const Handle<M3EditorDialog> editor = M3EditorDialog::Instance();
    const Handle<SpriteRenderer> picture =
        editor && editor->bgRoot ? editor->bgRoot->GetComponent<SpriteRenderer>() : nullptr;
    return picture ? picture->sprite : nullptr;
}

// Freeness

Ref<M3Item> M3GameManager::ItemAt(int row, int column, int layer) const {
    // Coordinates outside the grid give null, as an empty cell does, so that callers can ask for
    // the neighbours of a tile at the edge or before a level is built.
    if (row < 0 || column < 0 || layer < 0 || row >= static_cast<int>(m_Match3Space.size()))
        return nullptr;
    const auto& columns = m_Match3Space[static_cast<size_t>(row)];
    if (column >= static_cast<int>(columns.size()))
        return nullptr;
    const auto& layers = columns[static_cast<size_t>(column)];
    if (layer >= static_cast<int>(layers.size()))
        return nullptr;
    return layers[static_cast<size_t>(layer)];
}

// Here x is the row and y the column, and endz is included. Looks at the 3 x 3 cells around the
// place in the layers above: for row 4, column 6, layer 1 and endz 3, that is rows 3 to 5 and
// columns 5 to 7 of layers 2 and 3. CanAutoMatch filters out tiles that have left, since their
// cells are not emptied.
bool M3GameManager::IsOverlapAnyItem(int x, int y, int z, int endz) const {
    for (int layer = z + 1; layer <= endz; ++layer)
        for (int row = x - 1; row <= x + 1; ++row)
            for (int column = y - 1; column <= y + 1; ++column)
                if (const Ref<M3Item> item = ItemAt(row, column, layer); item && item->CanAutoMatch())
                    return true;
    return false;
}

// Changes state and m_TopItemList together; the taps' life count, the booster and the shuffle read
// that list, so a state changed elsewhere would leave them with wrong tiles. The test before
// adding keeps a tile from being listed twice.
void M3GameManager::ChangeM3ItemWhiteGray(Ref<M3Item> item, bool white, bool refreshView) {
    if (white) {
        item->SetAsTop(refreshView);
        if (!Holds(m_TopItemList, item))
            m_TopItemList.push_back(item);
    } else {
        item->SetAsBottom(refreshView);
        Erase(m_TopItemList, item);
    }
}

// Opens tiles in the layers below that were covered. The leaving tile must already fail
// CanAutoMatch when its event is sent, otherwise it still counts as a cover in IsOverlapAnyItem
// and nothing beneath it opens.
void M3GameManager::OnItemDropStarted(int column, int row, int layer) {
    const int top = LayerCount() - 1;
    for (int lower = 0; lower < layer; ++lower)
        for (int r = row - 1; r <= row + 1; ++r)
            for (int c = column - 1; c <= column + 1; ++c) {
                const Ref<M3Item> item = ItemAt(r, c, lower);
                if (item && item->State() == M3ItemState::Overlap && !IsOverlapAnyItem(r, c, lower, top))
                    ChangeM3ItemWhiteGray(item, true, true);
            }
}

// Taps

bool M3GameManager::touchable() const {
    if (!_touchable)
        return false;
    // A press on a HUD widget must not reach the tile that lies behind it.
    Stage& stage = CurrentStage();
    return !stage.HitTest(stage.ScreenToStage(Service<Input>().MousePosition()));
}

void M3GameManager::SetTouchable(bool value) {
    _touchable = value;
}

bool M3GameManager::IsPause() const {
    return _isPause;
}

void M3GameManager::SetPause(bool pause) {
    _isPause = pause;
}

void M3GameManager::PauseBoard(bool pause) {
    // As the level's own pause does: everyone who waits on the board hears it, the board included.
    Events().Send(GameEvents::Tile::OnGamePause::Create(pause));
    // Set directly as well, so the flag is right when this returns, whatever the listeners do.
    SetPause(pause);
}

void M3GameManager::GameUpdate() {
    SelectItem();
}

void M3GameManager::SelectItem() {
    if (!touchable())
        return;
    if (!m_Input.HasInput())
        return;
    const Ref<M3Item> item = CheckTouchItem(m_Input.CurInput);
    if (!item)
        return;
    TakeTile(item);
}

// The path of a tap. The seats are tested before anything is counted or sent; the countdown and
// the click count come before the tutorial's test, so a tap the tutorial holds back is counted
// too.
bool M3GameManager::TakeTile(Ref<M3Item> item) {
    if (!item->CanSelect() || WillOverflowCollectionBanner() || banner->IsFull())
        return false;
    Events().Send(ChangeSetExpansion::Create(false));
    StartCountDown = true;
    TileClickCount += 1;
    const TutorialGate& tutorial = Service<TutorialGate>();
    if (tutorial.IsIntroRunning() && !tutorial.IsCoordValid(item->ID))
        return false;
    Events().Send(GameEvents::PlaySound::Create("click_tile", 1.0f, {}, false));
    // Runs before Add so that the tiles losing a life are those free at the moment of the tap, not
    // ones the departure uncovers.
    OnCollectionItem(item);
    return banner->Add(item, {});
}

void M3GameManager::OnCollectionItem(const Ref<M3Item>& tapped) {
    // Walks over a copy, since SubLife may change tiles in a way that alters m_TopItemList.
    for (const Ref<M3Item>& item : std::vector(m_TopItemList))
        if (item != tapped && item->State() == M3ItemState::Normal)
            item->SubLife(1);
}

// Goes from screen point to world point, to the collider there, up to the view that holds it and
// on to the view's tile. A miss at one of these steps gives null.
Ref<M3Item> M3GameManager::CheckTouchItem(Vec3 screenPosition) {
    if (!m_GameCamera)
        return nullptr;
    const Vec3 world = m_GameCamera->ScreenToWorld({screenPosition.x, screenPosition.y});
    const Handle<BoxCollider2D> box = BoxCollider2D::OverlapPoint({world.x, world.y}, ~0u);
    if (!box)
        return nullptr;
    const Handle<M3ItemView> view = box->GetObject()->GetComponentInParent<M3ItemView>();
    if (!view)
        return nullptr;
    // The view refers to its tile weakly, so a view whose tile is gone yields nothing.
    const std::shared_ptr<M3Item> owner = view->m_Owner.lock();
    return owner ? Ref<M3Item>(owner) : nullptr;
}

// At the limit a tile is still not an overflow while a full triple sits in the bar, because its
// clearing will make room. TakeTile asks IsFull besides.
bool M3GameManager::WillOverflowCollectionBanner() const {
    return banner->M3ItemCount() >= M3Const::M3_BANNER_CACHE_ITEM_COUNT &&
           banner->SameTypeGroupCount(M3Const::M3_MATCH_COUNT) < 1;
}

Ref<M3Item> M3GameManager::GetHighlightItem(int itemId) const {
    for (const Ref<M3Item>& item : m_TopItemList)
        if (item->ID == itemId)
            return item;
    return nullptr;
}

// Goes straight to the bar: the tests for selection, seats and tutorial in TakeTile, its sound and
// its click count are skipped. An unknown id does nothing.
void M3GameManager::ManualClickItem(int id) {
    for (const Ref<M3Item>& item : m_LeftItemList)
        if (item->ID == id) {
            banner->Add(item, {});
            return;
        }
}

// Counts

int M3GameManager::GoalCount() const {
    // Tiles in the bar are added apart because CanAutoMatch counts the ones on the board: 20 there
    // and 4 in the bar make 24, so 8 triples remain.
    int onBoard = 0;
    for (const Ref<M3Item>& item : m_LeftItemList)
        if (item->CanAutoMatch())
            ++onBoard;
    return (onBoard + banner->M3ItemCount()) / M3Const::M3_MATCH_COUNT;
}

bool M3GameManager::IsHalfGoal() const {
    // Half is rounded up and compared for equality, so a total of 7 answers yes at 4 triples left
    // and no again at 3.
    return GoalCount() == (TotalMatchCount + 1) / 2;
}

int M3GameManager::LeftUnMatchedCount() const {
    // Takes the list as it is, whatever the tiles' states, unlike LeftSelectableItemList, which
    // keeps those that pass CanAutoMatch.
    return static_cast<int>(m_LeftItemList.size());
}

std::vector<Ref<M3Item>> M3GameManager::LeftSelectableItemList() const {
    std::vector<Ref<M3Item>> onBoard;
    for (const Ref<M3Item>& item : m_LeftItemList)
        if (item->CanAutoMatch())
            onBoard.push_back(item);
    return onBoard;
}

int M3GameManager::TileCrashCount() const {
    return tileCrashCount;
}

void M3GameManager::SetTileCrashCount(int count) {
    tileCrashCount = count;
}

void M3GameManager::AddFastCrashTime(int t) {
    FastCrashAddedTime += t;
}

int M3GameManager::FastCrashLeftTime() const {
    return 0;
}

int M3GameManager::GetBoostUnlockState(const std::string& boost_id) {
    return 2;
}

// Puts larger values first: 5 against 3 gives -1.
int M3GameManager::ReversSort(int a, int b) {
    if (b < a)
        return -1;
    if (a < b)
        return 1;
    return 0;
}

std::string M3GameManager::Trans2FullMatch3Name(const std::string& s) {
    return fmt::format("Textures/Match3/{}", s);
}

std::string M3GameManager::DebugLastRandom() {
    // Reading empties the text, so it is handed out once.
    return std::exchange(debugLastRandom, std::string{});
}

// Bar and seats

std::vector<Vec3> M3GameManager::CalSeats() {
    // The seats stand in a column under the HUD's goal slot, and the bar on the goal panel, whose template lays its
    // picture under the slot; a board without a HUD keeps its template's bar and seat centre.
    Vec3 goal{0};
    if (gameDialog && m_GameCamera) {
        goal = m_GameCamera->ScreenToWorld(gameDialog->GoalSlotScreenPoint());
        goal.z = 0;
        if (m_CollectionBannerTr) {
            const Vec3 panel = m_GameCamera->ScreenToWorld(gameDialog->CollectBannerScreenPoint());
            m_CollectionBannerTr->SetPosition({panel.x, panel.y, BANNER_DEPTH});
        }
    } else if (m_CollectionCenterTr) {
        goal = m_CollectionCenterTr->Position();
    }
    std::vector<Vec3> seats;
    // Each seat lies 0.01 nearer to the camera than the one before, so neighbouring tiles have a
    // fixed drawing order; the fourth seat is at the offset minus 0.03.
    for (size_t i = 0; i < M3Const::M3_COLLECTION_BANNER_SEAT_Y.size(); ++i)
        seats.push_back({goal.x, goal.y + M3Const::M3_COLLECTION_BANNER_SEAT_Y[i],
                         M3Const::M3_COLLECTION_BANNER_Z_OFFSET - 0.01f * static_cast<float>(i)});
    return seats;
}

void M3GameManager::ResetBannerPos() {
    banner->ResetSeats(CalSeats());
}

void M3GameManager::CheckResChanged() {
    const IntVec2 screen = Service<Input>().ScreenSize();
    if (screen.x == m_LastScreenW && screen.y == m_LastScreenH)
        return;
    // CalSeats moves the bar's picture along with the seats, so this one call keeps both under the
    // HUD.
    ResetBannerPos();
    m_LastScreenW = screen.x;
    m_LastScreenH = screen.y;
}

void M3GameManager::HideBar() {
    if (m_CollectionBannerTr)
        m_CollectionBannerTr->SetActive(false);
    banner->HideExist();
}

M3GameCollectionBanner& M3GameManager::Banner() {
    return *banner;
}

// Booster

bool M3GameManager::isUnlimitedAutoMatchLevel() const {
    const Ref<Config::GameConfig::Row> rules = GameRules();
    // The list can belong to the row, so rules has to stay in scope as long as levels is read.
    const std::vector<int>& levels =
        rules ? rules->UnlimitedAutoMatchLevels : M3TileLook::Current().unlimitedAutoMatchLevels;
    return Holds(levels, PlayerLevel());
}

// Picks the tiles that complete a triple and sends them to the bar. What it picks depends on the
// bar: nearly full, partly filled or empty.
void M3GameManager::AutoMatch() {
    m_CacheItemList.clear();
    const std::vector<Ref<M3Item>> resting = banner->InBannerM3Items();
    if (!resting.empty() && M3Const::M3_BANNER_CACHE_ITEM_COUNT - static_cast<int>(resting.size()) == 1) {
        const OrderedMap<int, std::vector<Ref<M3Item>>> groups = banner->GroupByType();
        int chosen = groups.begin()->first;
        int need = 2;
        // With a single seat left, a kind that already has two tiles needs just one more, so the
        // first such kind is preferred.
        for (const auto& [kind, tiles] : groups)
            if (tiles.size() >= 2) {
                chosen = kind;
                need = 1;
                break;
            }
        FillAutoMatchList(need, chosen);
    } else if (!resting.empty()) {
        const int kind = resting.front()->Type();
        // The bar seats a kind side by side, so comparing the first two is enough: A A B asks for
        // one A, A B asks for two.
        const bool pair = resting.size() > 1 && resting[1]->Type() == kind;
        FillAutoMatchList(pair ? 1 : 2, kind);
    } else {
        std::vector<Ref<M3Item>> free;
        for (const Ref<M3Item>& item : m_TopItemList)
            if (item->State() == M3ItemState::Normal)
                free.push_back(item);
        if (free.empty())
            return;
        // With an empty bar a random free tile sets the kind. It is passed as the existing tile,
        // and two more of its kind are added to it.
        const Ref<M3Item> first = free.at(static_cast<size_t>(Random::Range(0, static_cast<int>(free.size()))));
        FillAutoMatchList(2, first->Type(), first);
    }
    for (const Ref<M3Item>& item : std::vector(m_CacheItemList)) {
        Log::Info(fmt::format("auto match {}", item->ID));
        banner->Add(item, {});
    }
}

// Appends to m_CacheItemList without clearing it, because the revive fills it kind by kind; a new
// run must clear the list first. Candidates come from m_LeftItemList and not from the free tiles,
// so covered ones can be chosen too.
void M3GameManager::FillAutoMatchList(int targetCount, int kind, Ref<M3Item> existing) {
    std::vector<Ref<M3Item>> chosen;
    if (existing)
        chosen.push_back(existing);
    std::vector<Ref<M3Item>> candidates;
    for (const Ref<M3Item>& item : m_LeftItemList)
        if (item->Type() == kind && item->CanAutoMatch() && !Holds(m_CacheItemList, item))
            candidates.push_back(item);
    // targetCount is what comes on top of the existing tile: one existing and 2 asked for make 3.
    // A negative count, from a bar holding more than a triple, is taken as 0.
    const size_t wanted = chosen.size() + static_cast<size_t>(std::max(0, targetCount));
    // Draws with repetition and skips tiles already chosen. If one candidate is there and two are
    // wanted, the cap ends the loop and the one tile is queued.
    for (int draw = 0; chosen.size() < wanted && !candidates.empty() && draw < MAX_DRAWS; ++draw) {
        const Ref<M3Item>& item =
            candidates.at(static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size()))));
        if (!Holds(chosen, item))
            chosen.push_back(item);
    }
    m_CacheItemList.insert(m_CacheItemList.end(), chosen.begin(), chosen.end());
}

// Back steps and revive

void M3GameManager::OnEventBackStep(int count) {
    // A single step goes back at once without a pause. More steps run as a chain: sway,
    // ReviveBackNext, BackStep, and again until the steps are done, then the bulb and the
    // automatic match.
    if (count <= 1) {
        banner->BackLast();
        return;
    }
    PauseBoard(true);
    banner->Refresh();
    _count = 0;
    _step = count;
    const std::vector<Ref<M3Item>> resting = banner->InBannerM3Items();
    // Sways the tiles from the end of the bar: with 5 resting and 3 steps these are indices 4, 3
    // and 2. A bar with fewer tiles sways them all.
    for (size_t index = resting.size(); index > 0 && resting.size() - index < static_cast<size_t>(count); --index)
        resting[index - 1]->PlayAni(REVIVE_SWAY);
    StartRoutine(CommonUtils::DelayWork(REVIVE_SWAY_WAIT, {this, &M3GameManager::ReviveBackNext}));
}

void M3GameManager::ReviveBackNext() {
    banner->ReviveBack(1, {this, &M3GameManager::BackStep});
}

void M3GameManager::BackStep() {
    // Called when one tile is back. For three steps the counts 1 and 2 start another round and 3
    // finishes.
    _count += 1;
    // An empty bar ends the back step too, so that the revive always goes on.
    if (_count >= _step || banner->InBannerM3Items().empty()) {
        OnReviveBackFinished();
        return;
    }
    StartRoutine(CommonUtils::DelayWork(REVIVE_NEXT_WAIT, {this, &M3GameManager::ReviveBackNext}));
}

void M3GameManager::OnReviveBackFinished() {
    // There is one handle for the bulb, so an earlier one has to leave the stage before the handle
    // is overwritten.
    RemoveLightBulb();
    lightBulb = ShowLightBulb();
    StartRoutine(CommonUtils::DelayWork(
        BULB_SOUND_WAIT,
        {this, [this] { Events().Send(GameEvents::PlaySound::Create("superbomb_fly", 1.0f, {}, false)); }}));
    StartRoutine(CommonUtils::DelayWork(BULB_WAIT, {this, [this] {
                                                        // The pause of the back steps ends here and
                                                        // ReviveAutoMatch starts its own right after, which
                                                        // ReviveMatch lifts when its queue is empty.
                                                        PauseBoard(false);
                                                        ReviveAutoMatch();
                                                        RemoveLightBulb();
                                                    }}));
}

void M3GameManager::RemoveLightBulb() {
    if (lightBulb)
        if (const Handle<Container> parent = lightBulb->Parent())
            parent->RemoveChild(*lightBulb);
    lightBulb = nullptr;
}

Handle<Widget> M3GameManager::ShowLightBulb() {
    std::unique_ptr<Match3::UI_LightBulbPanel> made = Match3::UI_LightBulbPanel::CreateInstance();
    if (!made)
        return nullptr;
    Container& root = CurrentStage().Root();
    made->SetSize(root.Size());
    made->SetPosition({0, 0});
    // The two relations tie the panel to the root's size, so it goes on covering the stage after a
    // resize.
    made->AddRelation(Relation::Width);
    made->AddRelation(Relation::Height);
    // Taken before the move: the stage owns the panel from AddChild on, but the panel itself stays
    // where it is, so the reference remains good.
    Match3::UI_LightBulbPanel& panel = *made;
    root.AddChild(std::move(made));
    if (panel.m_holder) {
        const Handle<SceneObject> effect =
            M3TileLook::MakeEffect("prefabs/effects/fx/Sfx_WC_UI_Common_lamp_bulb_eject", &panel.Carrier());
        if (effect)
            panel.m_holder->SetHosted(effect.Get());
    }
    return Handle<Widget>(&panel);
}

void M3GameManager::OnM3ItemBackFinished(int column, int row, int layer) {
    Log::Info(fmt::format("回退结束:{},{},{}", column, row, layer));
    // The event gives the column first, the grid wants the row first. The tile is found because
    // its cell was not emptied when it left.
    const Ref<M3Item> item = ItemAt(row, column, layer);
    if (!item)
        return;
    banner->BackSuccess(item);
    const int top = LayerCount() - 1;
    // The reverse of OnItemDropStarted. No search for other covers is needed, since the returned
    // tile itself now lies over these neighbours.
    for (int lower = 0; lower < layer; ++lower)
        for (int r = row - 1; r <= row + 1; ++r)
            for (int c = column - 1; c <= column + 1; ++c) {
                const Ref<M3Item> below = ItemAt(r, c, lower);
                if (below && below->State() == M3ItemState::Normal)
                    ChangeM3ItemWhiteGray(below, false, true);
            }
    // The returned tile may in turn lie under others, and then it must not be tappable.
    if (IsOverlapAnyItem(row, column, layer, top))
        ChangeM3ItemWhiteGray(item, false, true);
}

void M3GameManager::ReviveAutoMatch() {
    PauseBoard(true);
    m_CacheItemList.clear();
    const std::vector<Ref<M3Item>> resting = banner->InBannerM3Items();
    std::vector<int> kinds;
    const Ref<Config::GameConfig::Row> rules = GameRules();
    const int allowed = rules ? rules->Revive_Autoremove_Number : M3TileLook::Current().reviveAutoremoveNumber;
    // Walks from the last seat and takes different kinds up to the allowed number. For a bar of A
    // A B C C and 2 allowed, it picks C and then B, and the queue becomes one C and two B.
    for (size_t index = resting.size(); index > 0; --index) {
        const int kind = resting[index - 1]->Type();
        if (Holds(kinds, kind))
            continue;
        if (static_cast<int>(kinds.size()) >= allowed)
            break;
        kinds.push_back(kind);
    }
    for (const int kind : kinds) {
        const int inBar = static_cast<int>(std::count_if(
            resting.begin(), resting.end(), [kind](const Ref<M3Item>& item) { return item->Type() == kind; }));
        FillAutoMatchList(M3Const::M3_MATCH_COUNT - inBar, kind);
    }
    StartRoutine(RevivePreview());
}

// Shows a ghost over each queued tile, one after another, and then starts ReviveMatch. With an
// empty queue it gets there at once, so the pause is lifted all the same.
Routine M3GameManager::RevivePreview() {
    for (const auto& [item, ghost] : m_Match2Appear)
        if (ghost)
            ghost->Destroy();
    m_Match2Appear.clear();
    // Works on a copy because other code runs during the waits and may change the queue.
    for (const Ref<M3Item>& item : std::vector(m_CacheItemList)) {
        // Stopped first so that the sound starts afresh for the next tile.
        Events().Send(GameEvents::StopSound::Create("target_bounce_en"));
        Events().Send(GameEvents::PlaySound::Create("target_bounce_en", 1.0f, {}, false));
        if (SceneObject* ghost = GenAppearItem()) {
            if (item->m_ItemView) {
                const Vec3 at = item->m_ItemView->GetObject()->Position();
                // The depth follows the number of layers, towards the camera: five layers put the
                // ghost at -6.
                ghost->SetPosition({at.x, at.y, -static_cast<float>(LayerCount()) - 1});
            }
            ShowGhostIcon(*ghost, item);
            // Keyed by the tile's address, under which ReviveMatch finds and destroys the ghost
            // when the tile flies off.
            m_Match2Appear[item.get()] = ghost;
        }
        co_await Seconds(REVIVE_PREVIEW_WAIT);
    }
    m_LastType = -1;
    ReviveMatch();
}

// Sends one tile per call and schedules itself again, also after the last one; the call that finds
// the queue empty ends the pause, so clearing the queue early does not leave the board paused.
void M3GameManager::ReviveMatch() {
    if (m_CacheItemList.empty()) {
        PauseBoard(false);
        return;
    }
    const Ref<M3Item> item = m_CacheItemList.front();
    m_CacheItemList.erase(m_CacheItemList.begin());
    m_LastType = item->Type();
    banner->Add(item, {});
    item->SetSpeed(M3Const::REVIVE_SPEED, M3Const::REVIVE_SPEED);
    if (const auto ghost = m_Match2Appear.find(item.get()); ghost != m_Match2Appear.end()) {
        if (ghost->second)
            ghost->second->Destroy();
        m_Match2Appear.erase(ghost);
    }
    // For a queue of C B B the pauses are 0.5 s after C, 0.1 s after the first B and none after
    // the last.
    float wait = 0;
    if (!m_CacheItemList.empty())
        wait = m_CacheItemList.front()->Type() == m_LastType ? REVIVE_SAME_KIND_WAIT : REVIVE_OTHER_KIND_WAIT;
    // One frame on, the next tile follows after a pause that is shorter for a tile of the same kind.
    StartRoutine(CommonUtils::DelayWorkFrame(
        1, {this, [this, wait] { StartRoutine(CommonUtils::DelayWork(wait, {this, &M3GameManager::ReviveMatch})); }}));
}

// The clone belongs to the caller's map, and whoever removes it from there has to destroy it. A
// missing model gives null, and the revive then goes on without ghosts.
SceneObject* M3GameManager::GenAppearItem() {
    if (!m_AppearGORaw)
        return nullptr;
    const Handle<SceneObject> ghost =
        TreeBuilder::Clone(*m_AppearGORaw, m_TempLayerRootTr ? m_TempLayerRootTr.Get() : GetObject());
    if (!ghost)
        return nullptr;
    ghost->SetActive(true);
    return ghost.Get();
}

void M3GameManager::ShowGhostIcon(SceneObject& ghost, const Ref<M3Item>& item) {
    if (const Handle<SceneObject> icon = ghost.Find("Icon"))
        if (const Handle<SpriteRenderer> renderer = icon->GetComponent<SpriteRenderer>())
            renderer->sprite = M3TileLook::FacePicture(item->Type());
}

// Shuffle

void M3GameManager::OnEventRefreshCurrLevel() {
    // The kinds are dealt before OnShuffleStart because ShuffleLevel reads which tiles the bar
    // holds. The bar is released when the last layer has arrived.
    ShuffleLevel();
    banner->OnShuffleStart(m_TempLayerRootTr ? m_TempLayerRootTr.Get() : GetObject());
    layersToArrive = static_cast<int>(m_LayerList.size());
    for (const Ref<M3Layer>& layer : m_LayerList)
        layer->ReAppear({this, [this] {
                             if (--layersToArrive == 0)
                                 banner->OnShuffleFinished();
                         }});
}

// Hands the kinds on the board out anew, so the number of each kind stays the same. With A and B
// in the bar and A A B C C C on the board, one free tile becomes A, another B, and the other four
// share A C C C at random.
void M3GameManager::ShuffleLevel() {
    const std::set<int> barKinds = banner->TypesHashSet();
    // Only tiles still on the board change kind: cleared tiles and tiles in the bar keep theirs, so the level stays
    // made of whole triples.
    std::vector<Ref<M3Item>> pool;
    std::vector<int> kinds;
    for (const Ref<M3Item>& item : m_LeftItemList) {
        if (banner->Contains(item)) {
            Log::Info(fmt::format("收集栏里存在:{}", item->ID));
            continue;
        }
        if (!item->CanAutoMatch())
            continue;
        pool.push_back(item);
        kinds.push_back(item->Type());
    }
    std::vector<Ref<M3Item>> free;
    for (const Ref<M3Item>& item : m_TopItemList)
        if (item->State() == M3ItemState::Normal)
            free.push_back(item);
    // Gives each kind in the bar one tappable tile where it can, so the player can go on with what
    // is already there.
    for (const int kind : barKinds) {
        if (free.empty())
            break;
        const size_t drawn = static_cast<size_t>(Random::Range(0, static_cast<int>(free.size())));
        const Ref<M3Item> item = free[drawn];
        const auto entry = std::find(kinds.begin(), kinds.end(), kind);
        // The board has no tile of this kind left to hand out; the drawn tile stays available for
        // the next kind.
        if (entry == kinds.end())
            continue;
        item->SetType(kind, true);
        kinds.erase(entry);
        // Removed from both lists, so that no second kind lands on the same tile and pool and
        // kinds keep equal length for the loop below.
        free.erase(free.begin() + static_cast<std::ptrdiff_t>(drawn));
        Erase(pool, item);
    }
    for (const Ref<M3Item>& item : pool) {
        const size_t entry = static_cast<size_t>(Random::Range(0, static_cast<int>(kinds.size())));
        item->SetType(kinds.at(entry), true);
        kinds.erase(kinds.begin() + static_cast<std::ptrdiff_t>(entry));
    }
}

void M3GameManager::RefreshSkin() {
    const int skin = M3TileLook::SkinId();
    if (skin == shownSkin)
        return;
    shownSkin = skin;
    for (const Ref<M3Layer>& layer : m_LayerList)
        layer->RefreshTheme();
    if (gameDialog)
        gameDialog->InitUIForSkin();
}

// Gold pieces

void M3GameManager::InitCollectView() {
    if (!collectIcon)
        return;
    if (const Handle<SceneObject> counter = collectIcon->Parent())
        counter->SetActive(M3TileLook::CanCollection());
    if (collectNum)
        collectNum->text = fmt::format("{}/{}", CollectNum, MaxCollectNum);
}

std::vector<Vec3> M3GameManager::SetBezierVector3(Vec3 start, Vec3 end) {
    const Vec3 d = end - start;
    // The control point is the midpoint pushed sideways by half the distance, which bends the
    // flight. From (0, 0) to (4, 0) it is (2, 0) + (0, 2) = (2, 2).
    const Vec3 control = start + d / 2.0f + Vec3{-d.y / 2, d.x / 2, 0};
    std::vector<Vec3> points;
    for (int i = 0; i < BEZIER_POINTS; ++i)
        points.push_back(GameUtils::CalculateCubicBezierPoint(0.1f * static_cast<float>(i), start, control, end));
    return points;
}

// The effect shrinks, bursts, and a follower flies to the counter. CollectCountChange is sent at
// the end of the flight, and also where the effect or the flight cannot take place, so the counter
// is refreshed in those cases too.
void M3GameManager::OnPlayCollectEffect(Handle<SceneObject> go) {
    if (!go)
        return;
    SceneObject* parent = m_TempLayerRootTr ? m_TempLayerRootTr.Get() : GetObject();
    const Handle<SceneObject> effect = M3TileLook::MakeEffect(M3Const::M3_ITEM_EFFECT_PREFAB_PATH, parent);
    if (!effect) {
        Events().Send<GameEvents::Tile::CollectCountChange>();
        return;
    }
    // The child that carries the effects is optional; without it they hang on the effect object
    // itself.
    const Handle<SceneObject> anchor = effect->Find("Effect") ? effect->Find("Effect") : effect;
    const Handle<SceneObject> burst =
        M3TileLook::MakeEffect("prefabs/effects/fx/Sfx_WC_Match_Golden_box_cf", anchor.Get());
    const Handle<SceneObject> follower =
        M3TileLook::MakeEffect("prefabs/effects/fx/Sfx_WC_Match_Golden_box_fx", anchor.Get());
    const Vec3 at = go->Position();
    effect->SetPosition({at.x, at.y, GOLD_EFFECT_DEPTH});
    Tweens::Scale(*effect, Vec3{GOLD_SHRINK}, GOLD_SHRINK_SECONDS)
        .SetTarget(effect.Get())
        .OnComplete({this, [this, effect, burst, follower, anchor] {
                         if (burst)
                             burst->Destroy();
                         // Captures the handles by value, because it runs after this method has
                         // returned.
                         const auto finish = [this, effect, follower] {
                             Events().Send<GameEvents::Tile::CollectCountChange>();
                             if (follower)
                                 follower->Destroy();
                             if (effect)
                                 effect->Destroy();
                             if (collectAnimator)
                                 collectAnimator->SetTrigger("cllocet");
                         };
                         if (!follower || !collectIcon) {
                             finish();
                             return;
                         }
                         const Vec3 start = anchor ? anchor->Position() : follower->Position();
                         std::vector<Vec3> points = SetBezierVector3(start, collectIcon->Position());
                         // The first point is the start, where the follower already is.
                         points.erase(points.begin());
                         Tweens::Path(*follower, points, GOLD_FLIGHT_SECONDS)
                             .SetTarget(follower.Get())
                             .OnComplete({this, finish});
                     }});
}

// The HUD's booster button

void M3GameHelper::UseGameProp(const std::string& propId, Action successCallback, bool unlimited) {
    // The tests come before the cost, so a booster that cannot run is not charged. A paused board,
    // a flying tile or a board with nothing to match ends the call without a popup.
    const Handle<M3GameManager> board = M3GameManager::Instance();
    if (!board)
        return;
    // The editor's play test neither asks for stock nor charges it.
    if (ApplicationContext::IsLevelEditorMode()) {
        board->Events().Send<GameEvents::Tile::OnEventAutoMatch>();
        successCallback();
        return;
    }
    if (board->IsPause())
        return;
    // The player's stock; a board made alone asks the stand-in facts.
    M3TileLook::Facts& facts = M3TileLook::Current();
    const Ref<ZM3UserData> record = ZM3UserData::Current();
    const bool free = board->isUnlimitedAutoMatchLevel();
    const int held = record ? record->GetBoosterCount(propId) : facts.boosterCount ? facts.boosterCount(propId) : 0;
    // On an unlimited level an empty stock is no obstacle, and nothing is charged further down.
    if (held < 1 && !free) {
        QueuePopup(PopupType::Tile_BuyProps, propId);
        return;
    }
    if (board->Banner().IsExistFlyingItem() || (propId == M3Const::BOOSTER_MATCH_ID && !CanAutoMatch()))
        return;
    if (!free && record)
        record->CostBooster(propId, 1);
    else if (!free && facts.costBooster)
        facts.costBooster(propId, 1);
    // The match booster is started here by event; for other props the callback is the one thing
    // that runs.
    if (propId == M3Const::BOOSTER_MATCH_ID)
        board->Events().Send<GameEvents::Tile::OnEventAutoMatch>();
    successCallback();
}

bool M3GameHelper::CanAutoMatch() {
    const Handle<M3GameManager> board = M3GameManager::Instance();
    return board && !board->LeftSelectableItemList().empty();
}

bool M3GameHelper::CanBackM3Item() {
    const Handle<M3GameManager> board = M3GameManager::Instance();
    return board && board->Banner().IsExistItem();
}

void M3GameHelper::ShowTips(const std::string& strKey) {
    Log::Info(strKey);
}

REGISTER_COMPONENT(M3GameManager);
