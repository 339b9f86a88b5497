/*
 * Runs a tile level from the play request to the return home through two sets of event listeners.
 * ZTileGameLogic checks and charges energy, then sends TileStartGame; ZTileLogic answers by
 * setting the application state, loading the scene and handing a layout to the board. When the
 * board's goal count reaches zero, a chain of events and windows leads from the win to the gift
 * and the reward. TileEndGame reaches both classes: one records the end in analytics, the other
 * goes home. Both guard themselves with flags that a new play resets, and the Match3 application
 * state blocks a second start.
 */
#include "tile/ZTileLogic.h"

#include "analytics/SorvellBI.h"
#include "analytics/TAUtil.h"
#include "analytics/ZSorvellLogic.h"
#include "app/context/ApplicationContext.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/time/ServerTimeTranslator.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/Tile.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Service.h"
#include "platform/content/Assets.h"
#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "schema/tables/Gifts.h"
#include "store/ZAdsManager.h"
#include "store/ZStoreSections.h"
#include "tables/Table.h"
#include "tile/InGameLevelSubSystem.h"
#include "tile/M3GameManager.h"
#include "tile/ZTileManager.h"
#include "tile/ZViewDialogGame.h"
#include "ui/audio/ZAudioManager.h"
#include "ui/dialogs/ZFUIManager.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/popup/ShowPopupData.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

using namespace GameEvents::Tile;

constexpr float goalPanelHeightAtUnitCamera = 8.1732f;

Ref<Config::GameConfig::Row> Settings() {
    return Config::Table<Config::GameConfig>::FindBy_Id(1);
}

int32_t EnterLife() {
    const auto row = Settings();
    return row ? row->EnterLife : 1;
}

int32_t EnterM3Energy() {
    const auto row = Settings();
    return row ? row->EnterM3Energy : 1;
}

Ref<ZUserData> Player() {
    return ZGameRuntime::UserData();
}

// Dereferences the player and its energy record without a check, so it may be used only where a
// player is loaded; PlayerLevel, by contrast, answers 0 without one.
ZEnergyData& Energy() {
    return *Player()->ZEnergyData;
}

int32_t PlayerLevel() {
    const Ref<ZUserData> player = Player();
    return player ? player->GetLevel() : 0;
}

int64_t ServerNowSeconds() {
    return ServerTimeTranslator::Instance().ServerUnixTimestampSecond();
}

// Whether a rewarded advert can play now and the day's adverts allow one more; no notice when not.
bool RewardedAdvertCanPlay() {
    return ZAdsManager::CheckCanPlayVideoAds(false, true);
}

void PlaySound(ZGameEventComponent& events, const std::string& name) {
    events.Send(GameEvents::PlaySound::Create(name, 1.0f, Action(), false));
}

// The player's bonus-gift record, set to the band of the level just won. The gift windows draw from the same row, and
// a new band or segment starts its pop count over.
ZBonusGiftData& BonusGiftForWonLevel() {
    ZBonusGiftData& gifts = *ZStoreSections::Current().bonusGift;
    gifts.InitData(true);
    return gifts;
}

// Whether a gift window should follow this win. While the segment of the level just won still has pops due, they
// come for certain once they are as many as the levels left in the segment, and otherwise each win has an even
// chance of one.
bool BonusGiftNeedPop(const ZBonusGiftData& gifts, int32_t finishedLevel) {
    const auto row = gifts.BonusGift();
    if (!row || !row->Region)
        return false;
    const int32_t due = row->SegmentPopTimes - gifts.PopTimes();
    if (due <= 0)
        return false;
    const int32_t segment = ZBonusGiftData::SegmentOf(*row, finishedLevel);
    // Counts the level just won as one of those left. With StartLevel 1, SegmentLength 10, segment
    // number 1 and level 7 won, this is 1 + 10 - 7 = 4: four pops due make the window certain,
    // three leave it to the draw.
    const int32_t levelsLeft = row->Region->StartLevel + segment * row->SegmentLength - finishedLevel;
    return due >= levelsLeft || Random::Range(0, 2) == 0;
}

std::string LocalTimeText(int64_t seconds) {
    return DateTimeEx::ToTimeString(seconds, "yyyy-MM-dd HH:mm:ss");
}

// The home's energy window, which says why the level did not start and offers the ways to more energy.
void AskForEnergy(ZGameEventComponent& events) {
    events.Send<GameEvents::ShowEnergyDialog>();
}

Handle<M3GameManager> Board() {
    return M3GameManager::Instance();
}

} // namespace

// The rules of the level

void ZTileGameLogic::registerEvents() {
    ZLogicBase::registerEvents();
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<TilePrepare>({this, [this](TilePrepare* event) { OnTilePrepare(event); }});
    events->Listen<TilePlayLevel>({this, [this](TilePlayLevel* event) { OnTilePlayLevel(event); }});
    events->Listen<GameEvents::Tile::OnGoalCountChange>({this, [this]() { OnGoalCountChange(); }});
    events->Listen<OnEventTileSuceess>({this, [this]() { OnTileSuccess(); }});
    events->Listen<OnEventGameFail>({this, [this]() { OnGameFail(); }});
    events->Listen<GameEvents::Tile::OnCloseWinView>({this, [this]() { OnCloseWinView(); }});
    events->Listen<AfterBonusGIft>({this, [this](AfterBonusGIft* event) { OnAfterBonusGift(event); }});
    events->Listen<ShowGameRewardView>({this, [this](ShowGameRewardView* event) { OnShowGameRewardView(event); }});
    events->Listen<OnEventReplayCurrLevel>({this, [this]() { OnReplayCurrLevel(); }});
    events->Listen<TileEndGame>({this, [this](TileEndGame* event) { OnTileEndGame(event); }});
    // The level choice outlives the scene, and a scene built again after a logout has a new bus for it to hear
    // purchases on; made later, it listens as it is made.
    if (InGameLevelSubSystem* const levels = ExistingService<InGameLevelSubSystem>())
        levels->ListenForPurchases();
}

// Hands the window to the popup queue; without a queue the request is logged and dropped. The
// context travels in a std::any, so its reader must cast to the exact type stored: Tile_Failed
// carries a bool and Tile_Reward the reference that MakeRef returns.
void ZTileGameLogic::RequestPopup(PopupType type, std::any context) {
    if (!showPopupSignal) {
        Log::Warning(fmt::format("No popup queue to open {0}", EnumName(type)));
        return;
    }
    showPopupSignal->Dispatch(MakeRef<ShowPopupData>(type, std::move(context), PopupPriorityType::Critical,
                                                     PopupAction::Tail, false, GameState::All));
}

void ZTileGameLogic::OnTilePrepare(TilePrepare* event) {
    // A play request during a level is ignored; the state is Match3 from OnTileStartGame until the
    // way home changes it.
    if (!event || ApplicationContext::Instance().State() == GameState::Match3)
        return;
    _isUnlimitEnergy = Energy().hasUnlimitedEnergy();
    // The advert window is offered at exactly zero energy with an advert ready. With an EnterLife
    // of 5, a player holding 3 gets the energy dialog, and so does one holding 0 when no advert
    // can play.
    if (!_isUnlimitEnergy && Energy().curValue() < EnterLife()) {
        if (Energy().curValue() == 0 && RewardedAdvertCanPlay())
            RequestPopup(PopupType::ADEnegy);
        else
            AskForEnergy(*GetEventComp());
        return;
    }
    GetEventComp()->Send(TilePlayLevel::Create(event->levelId));
}

void ZTileGameLogic::OnTilePlayLevel(TilePlayLevel* event) {
    if (!event)
        return;
    // The energy is checked again because TilePlayLevel is an event of its own, which need not
    // follow TilePrepare. The flag read here then holds for the whole visit: replays and the win's
    // energy go by it even if unlimited energy starts or runs out meanwhile.
    _isUnlimitEnergy = Energy().hasUnlimitedEnergy();
    if (!_isUnlimitEnergy && Energy().curValue() < EnterLife()) {
        AskForEnergy(*GetEventComp());
        return;
    }
    // Both flags belong to the previous level; left set, they would keep OnGoalCountChange from
    // announcing a win and OnTileEndGame from going home.
    _attemptWon = false;
    _leaving = false;
    InGameLevelSubSystem::Instance().TapPlayTile();
    // The gate above compares with EnterLife, but the charge is EnterM3Energy, a separate setting.
    if (!_isUnlimitEnergy)
        StartRoutine(SpendEnergyLater(EnterM3Energy()));
    // The attempt is added to the failure count up front, before TileStartGame goes out, since
    // that event leads to ChooseLevel and the difficulty chosen there depends on the count.
    if (const Ref<ZM3UserData> record = ZM3UserData::Current()) {
        record->StartLevel(event->levelId);
        record->IncreaseLevelFail(event->levelId);
    }
    GetEventComp()->Send(TileStartGame::Create(event->levelId, false));
    auto music = GameEvents::PauseMusic::Create();
    music->pause = false;
    music->where = WhereSwitchMusic::game;
    GetEventComp()->Send(std::move(music));
}

Routine ZTileGameLogic::SpendEnergyLater(int32_t amount) {
    co_await Seconds(1);
    Energy().DecreaseEnergy(amount);
}

void ZTileGameLogic::OnGoalCountChange() {
    const Handle<M3GameManager> board = Board();
    // Each attempt is won once, however often the count is announced afterwards.
    if (!board || board->GoalCount() != 0 || _attemptWon || _leaving)
        return;
    _attemptWon = true;
    GetEventComp()->Send<OnEventTileSuceess>();
    auto finished = GameEvents::FinishM3Level::Create();
    finished->level = PlayerLevel();
    GetEventComp()->Send(std::move(finished));
}

void ZTileGameLogic::OnTileSuccess() {
    LevelDataModel::Instance().GameVictory();
    PlaySound(*GetEventComp(), "passLevel_en");
    if (!_isUnlimitEnergy) {
        const auto row = Settings();
        Energy().IncreaseEnergy(row ? row->SuccessM3Energy : 0, false);
    }
    RequestPopup(PopupType::Tile_Win);
}

// Decides what follows the win window: either a gift window is requested, or AfterBonusGIft is
// sent at once so that the reward step runs without one. Each path does one of the two; doing
// neither would leave the player without a reward window.
void ZTileGameLogic::OnCloseWinView() {
    ZBonusGiftData& gifts = BonusGiftForWonLevel();
    const Ref<ZUserData> player = Player();
    if (!player || !BonusGiftNeedPop(gifts, player->GetFinishedLevel()) || !RewardedAdvertCanPlay()) {
        GetEventComp()->Send<AfterBonusGIft>();
        return;
    }
    // The rotation is a reference into the player's gift record, so refilling and erasing here
    // change the record itself. BonusGift() has a row at this point, since BonusGiftNeedPop
    // answers false without one.
    auto& rotation = gifts.getCountList();
    if (rotation.empty())
        rotation = getRandomList(gifts.BonusGift()->RandomRate);
    // An entry that names no gift window is dropped, and the won level goes on to its reward.
    if (rotation.empty() || rotation.front() < 1 || rotation.front() > 3) {
        if (!rotation.empty()) {
            Log::Warning(fmt::format("Bonus gift rotation entry {0} names no window", rotation.front()));
            rotation.erase(rotation.begin());
        }
        GetEventComp()->Send<AfterBonusGIft>();
        return;
    }
    // Indexed by the rotation entry less one: 1 opens Tile_Card_Gift, 2 Tile_Bonus_Gift and 3
    // RouletteSelect. The range check above keeps the index within the array, so a further window
    // needs both changed, along with the limit of three kinds in getRandomList.
    static constexpr PopupType windows[] = {PopupType::Tile_Card_Gift, PopupType::Tile_Bonus_Gift,
                                            PopupType::RouletteSelect};
    const PopupType window = windows[rotation.front() - 1];
    rotation.erase(rotation.begin());
    RequestPopup(window);
}

// Lays out the entries in order and then swaps each place with a drawn one. A rate of {2, 1, 1}
// first gives 1, 1, 2, 3; numbers past the third are ignored, and a zero adds nothing.
std::vector<int32_t> ZTileGameLogic::getRandomList(const std::vector<int32_t>& randomRate) {
    std::vector<int32_t> rotation;
    for (size_t kind = 0; kind < 3 && kind < randomRate.size(); ++kind)
        for (int32_t i = 0; i < randomRate[kind]; ++i)
            rotation.push_back(static_cast<int32_t>(kind) + 1);
    for (size_t i = 0; i < rotation.size(); ++i) {
        const size_t j = static_cast<size_t>(Random::Range(0, 100)) % rotation.size();
        if (j != i)
            std::swap(rotation[i], rotation[j]);
    }
    return rotation;
}

void ZTileGameLogic::OnAfterBonusGift(AfterBonusGIft* event) {
    auto reward = ShowGameRewardView::Create();
    const Handle<M3GameManager> board = Board();
    reward->hasMysteryGift = board && board->mysteryGift;
    reward->coinMutiple = event ? event->mutiple : 1;
    GetEventComp()->Send(std::move(reward));
}

void ZTileGameLogic::OnShowGameRewardView(ShowGameRewardView* event) {
    // The event object goes back to its pool after the dispatch; the window keeps a copy of what it reads.
    TileRewardContext context;
    if (event) {
        context.hasMysteryGift = event->hasMysteryGift;
        context.coinMutiple = event->coinMutiple;
    }
    RequestPopup(PopupType::Tile_Reward, MakeRef<TileRewardContext>(context));
}

void ZTileGameLogic::OnGameFail() {
    LevelDataModel::Instance().GameFailed();
    if (const Handle<ZAudioManager> audio = ZAudioManager::Instance())
        audio->MusicPause(true);
    PlaySound(*GetEventComp(), "loseLife_en");
    RequestPopup(PopupType::Tile_Failed, false);
}

// Clearing the flag lets the new attempt be won, since it stays set after a win. The replay is
// charged at once, not after the one-second wait of the first entry, and not at all if the level
// was requested under unlimited energy.
void ZTileGameLogic::OnReplayCurrLevel() {
    _attemptWon = false;
    if (!_isUnlimitEnergy)
        Energy().DecreaseEnergy(EnterM3Energy());
}

void ZTileGameLogic::OnTileEndGame(TileEndGame* event) {
    // A level ends once: a second end on the way home would record and travel again.
    if (_leaving)
        return;
    _leaving = true;
    if (event && !event->Success)
        InGameLevelSubSystem::Instance().LevelFail();
    GoHome();
}

// Leaves the level under the loading dialog, whose callback removes the board before it opens the
// main dialog and announces the return. The unloading belongs in that callback, because ZTileLogic
// still reads the board's counts while it handles the same TileEndGame.
void ZTileGameLogic::GoHome() {
    if (ApplicationContext::IsLevelEditorMode())
        ApplicationContext::Instance().SetState(GameState::Editor);
    auto loading = GameEvents::ShowLoadingDialogEvent::Create();
    loading->callback = Action(this, [this]() {
        if (const Handle<ZTileManager> tiles = ZTileManager::Instance())
            tiles->UnLoadMapBoard();
        if (const Handle<ZFUIManager> dialogs = ZFUIManager::Instance())
            dialogs->PushDialog("Main_Dialog");
        GetEventComp()->Send(GameEvents::GameToHome::Create(false, false, Action(), Action(), ToHomeType::GameToHome));
        // The home sets the state back when it takes over; without one the next play must still be possible.
        if (ApplicationContext::Instance().State() == GameState::Match3)
            ApplicationContext::Instance().SetState(GameState::Room);
    });
    GetEventComp()->Send(std::move(loading));
}

// Entering and leaving the level scene

void ZTileLogic::registerEvents() {
    ZLogicBase::registerEvents();
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<TileStartGame>({this, [this](TileStartGame* event) { OnTileStartGame(event); }});
    events->Listen<OnCreateLevelFinished>({this, [this]() { ListenForReplay(); }});
    ListenForReplay();
    events->Listen<TileEndGame>({this, [this](TileEndGame* event) { OnTileEndGame(event); }});
}

void ZTileLogic::EndUnFinishedErase() {}

// Prepares the state for a level and leaves the loading to EnterLevelScene, called back by the
// loading dialog. The event's levelId is not read here: ChooseLevel takes the level from the level
// limit or the level model.
void ZTileLogic::OnTileStartGame(TileStartGame* event) {
    if (!event || ApplicationContext::Instance().State() == GameState::Match3)
        return;
    TAUtil::Track("start_level", Json::object());
    _ended = false;
    startPlayTime = ServerNowSeconds();
    ApplicationContext& application = ApplicationContext::Instance();
    application.SetState(GameState::Match3);
    application.Mode = event->isEditor ? GameMode::LevelEditor : GameMode::Main;
    if (const Ref<ZM3UserData> record = ZM3UserData::Current())
        record->ClearFreeBooster();
    auto loading = GameEvents::ShowLoadingDialogEvent::Create();
    loading->callback = Action(this, [this]() { EnterLevelScene(); });
    GetEventComp()->Send(std::move(loading));
}

// Builds the level in a fixed order: ask for the room picture, empty both dialog stacks, release
// unused assets, push the HUD, load the board, then choose the level. The HUD may be missing and
// the level still goes on, with an error logged; without a board the visit is abandoned.
void ZTileLogic::EnterLevelScene() {
    // Dropped first, so the last visit's picture cannot serve as this level's background when no
    // new one arrives.
    _roomSnapshot = nullptr;
    GetEventComp()->Send(GameEvents::GetRoomTexture::Create(
        true, Callback<void(Ref<Texture>)>(this, [this](Ref<Texture> snapshot) { _roomSnapshot = snapshot; })));
    if (const Handle<ZUIManager> engineDialogs = ZUIManager::Instance())
        engineDialogs->ClearDialogs();
    const Handle<ZFUIManager> dialogs = ZFUIManager::Instance();
    if (dialogs)
        dialogs->ClearDialogs();
    if (Assets* assets = ExistingService<Assets>())
        assets->UnloadUnused();
    _gameDialog = dialogs ? dialogs->PushDialog("Game_Dialog").As<ZViewDialogGame>() : nullptr;
    if (!_gameDialog)
        Log::Error("The level's HUD Game_Dialog could not be pushed");
    M3GameManager::bg() = _roomSnapshot;
    const Handle<ZTileManager> tiles = ZTileManager::Instance();
    const Handle<M3GameManager> board = tiles ? tiles->LoadMapBoard() : nullptr;
    if (!board) {
        AbandonLevel();
        return;
    }
    board->gameDialog = _gameDialog;
    ChooseLevel(false);
    StartRoutine(FixTargetPanelNextFrame());
}

Routine ZTileLogic::FixTargetPanelNextFrame() {
    co_await NextFrame();
    const Handle<M3GameManager> board = Board();
    if (!_gameDialog || !board || !board->m_GameCamera)
        co_return;
    // Turns the panel's world height into a fraction of the view, since the camera sees twice its
    // orthographicSize. At size 10 this is 8.1732 / 20, about 0.41 of the screen height, which the
    // dialog converts to a scale.
    _gameDialog->FixTargetPanel(goalPanelHeightAtUnitCamera / (2 * board->m_GameCamera->orthographicSize));
}

void ZTileLogic::AbandonLevel() {
    Log::Error("The tile board could not be loaded; back to the home screen");
    if (const Handle<ZFUIManager> dialogs = ZFUIManager::Instance()) {
        dialogs->ClearDialogs();
        dialogs->PushDialog("Main_Dialog");
        dialogs->HideLoadingDialog();
    }
    _gameDialog = nullptr;
    GetEventComp()->Send(GameEvents::GameToHome::Create(false, false, Action(), Action(), ToHomeType::GameToHome));
    // Left at Match3, the state would make OnTilePrepare and OnTileStartGame ignore the next play;
    // a state that a listener of GameToHome has already changed is kept.
    if (ApplicationContext::Instance().State() == GameState::Match3)
        ApplicationContext::Instance().SetState(GameState::Room);
}

void ZTileLogic::ChooseLevel(bool retry) {
    const Handle<M3GameManager> board = Board();
    if (!board || !ApplicationContext::IsMainMode())
        return;
    LevelDataModel& model = LevelDataModel::Instance();
    InGameLevelSubSystem& levels = InGameLevelSubSystem::Instance();
    // A first entry takes the limit level once the limit is reached, and the highest unlocked
    // level otherwise. A replay keeps the model's current id, so the calls below work on the same
    // level again.
    if (!retry)
        model.CurrLevelID(levels.ReachMaxLimit() ? levels.GetMaxLimitLevel() : model.MaxUnlockedLevelId());
    levels.BeginPlayLevel(model.CurrLevelID());
    model.GameStart(retry);
    board->levelId = model.CurrLevelID();
    // A replay builds the layout it has again, with the difficulty that the new attempt gives.
    const Ref<M3LevelLayout> layout = retry && board->levelLayout ? board->levelLayout : model.CurrLevelLayout();
    board->SetLevelSource(layout, layout && model.CurrLevel() ? model.AdjustLevelDifficulty(model.CurrLevelID()) : 0);
}

void ZTileLogic::ListenForReplay() {
    const Handle<ZGameEventComponent> events = GetEventComp();
    // Removing the old registration first keeps one listener however many levels are created; two
    // would report the end of an attempt twice and count the replay twice. The first call passes a
    // handle that holds no registration yet.
    events->RemoveListener(_replayListener);
    _replayListener = events->Listen<OnEventReplayCurrLevel>({this, [this]() { OnReplayCurrLevel(); }});
}

void ZTileLogic::OnReplayCurrLevel() {
    // The board rebuilds after this listener; the count is the abandoned attempt's.
    const Handle<M3GameManager> board = Board();
    // Must run before ChooseLevel, which gives the board a new source. The factor of three turns
    // goals into tiles, so a goal count of 12 is reported as 36 remaining.
    TrackEndLevel(false, false, board ? board->GoalCount() * 3 : 0);
    TAUtil::Track("retry_level", Json::object());
    TAUtil::Track("start_level", Json::object());
    // The new attempt counts before the board rebuilds, so that its difficulty sees it.
    if (const Ref<ZM3UserData> record = ZM3UserData::Current()) {
        record->IncreaseLevelFail(PlayerLevel());
        record->ClearFreeBooster();
    }
    ChooseLevel(true);
}

void ZTileLogic::TrackEndLevel(bool success, bool exitManually, int32_t remaining) {
    TAUtil::Track("end_level", Json{{"level_result", success},
                                    {"play_time", ServerNowSeconds() - startPlayTime},
                                    {"remaining_elements", remaining},
                                    {"level_start_time", LocalTimeText(startPlayTime)},
                                    {"exit_manually", exitManually}});
}

void ZTileLogic::OnTileEndGame(TileEndGame* event) {
    if (!event || _ended)
        return;
    _ended = true;
    const Handle<M3GameManager> board = Board();
    TrackEndLevel(event->Success, event->exitManually, board ? board->GoalCount() * 3 : 0);
    ReportLevelEnd(event->Success);
}

// Sends the collector's record from the board's state at this moment; without a board the four
// counts are 0. Unlike end_level, goalsLeft is the plain goal count, not multiplied by three.
void ZTileLogic::ReportLevelEnd(bool success) {
    const Handle<M3GameManager> board = Board();
    const int32_t goalsLeft = board ? board->GoalCount() : 0;
    const int32_t selectableLeft = board ? static_cast<int32_t>(board->LeftSelectableItemList().size()) : 0;
    // The board keeps both counts for the whole visit, replays included: the revives' step-backs and the boosters
    // bought from its buy window. Boosters used, free ones among them, are not purchases.
    const int32_t revives = board ? board->ResurrectionTime : 0;
    const int32_t bought = board ? board->PropsNumber : 0;
    SorvellBI::LEVEL_END(Energy().hasUnlimitedEnergy() ? "True" : "False",
                         std::to_string(ZSorvellLogic::CurrentRoomId()), std::to_string(PlayerLevel()), success ? 1 : 0,
                         static_cast<int32_t>(ServerNowSeconds() - startPlayTime), goalsLeft, selectableLeft, revives,
                         Json{{"prompt_prop", bought}});
}

bool ZTileGameLogic::isUnlimitEnergy() const {
    return _isUnlimitEnergy;
}

auto ZTileLogic::gameDialog() const -> Handle<ZViewDialogGame> {
    return _gameDialog;
}
