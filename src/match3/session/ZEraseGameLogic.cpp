/*
 * Runs what surrounds a classic level, from the pre-game dialog to the way home, by answering
 * events. A play request is checked against the player's energy, paid for, counted as a try and
 * turned into a session start; the end of the session then leads either to rewards and the
 * level-complete dialog or to an offer to continue, and a lost level is settled only once that
 * offer is answered or the player leaves. Whether energy was unlimited and whether the levels were
 * all cleared is noted at the start of a level and used at its end. A second path waits, frame by
 * frame, for an uncovered home before asking for the pre-game.
 */
#include "match3/session/ZEraseGameLogic.h"

#include "app/context/LaunchIntent.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "core/scene/GameObjectUtils.h"
#include "core/time/ZTimeUtils.h"
#include "events/Analytics.h"
#include "events/Daily.h"
#include "events/Framework.h"
#include "events/Match3.h"
#include "events/PlayerData.h"
#include "events/Settings.h"
#include "events/Sharing.h"
#include "events/Store.h"
#include "events/Story.h"
#include "events/Tile.h"
#include "home/ZGameHomeLogic.h"
#include "home/windows/blueprint/BluePrint.h"
#include "home/windows/main/ZMainDialog.h"
#include "live/ZPopDialogLogic.h"
#include "match3/dialogs/ZM3ContinueBaseDialog.h"
#include "match3/dialogs/ZM3GameLevelCompleteDialog.h"
#include "match3/dialogs/ZM3GameRestartDialog.h"
#include "match3/dialogs/ZM3StartBaseDialog.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "match3/rules/level/ZEraseMapExtraData.h"
#include "match3/session/ZEraseManager.h"
#include "match3/session/ZEraseMapController.h"
#include "platform/base/Service.h"
#include "platform/canvas/Graphics.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "schema/tables/Match3.h"
#include "schema/tables/Store.h"
#include "story/ZIntroManager.h"
#include "story/ZStoryLogic.h"
#include "tables/Table.h"
#include "tables/ZGameTableTools.h"
#include "ui/dialogs/ZFUIManager.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizeLabel.h"
#include "ui/popup/PopupManager.h"
#include "ui/windows/ZCommonMessageDialog.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace {

// The game-wide settings sit in the row with Id 1. The result may be null, and the callers then
// fall back to a default of their own.
Ref<Config::GameConfig::Row> Settings() {
    return Config::Table<Config::GameConfig>::FindBy_Id(1);
}

// One event both pauses and resumes: with `pause` false the music goes on.
void SendMusic(ZGameEventComponent& events, bool pause) {
    auto music = GameEvents::PauseMusic::Create();
    music->pause = pause;
    music->where = WhereSwitchMusic::game;
    events.Send(std::move(music));
}

} // namespace

void ZEraseGameLogic::registerEvents() {
    ZLogicBase::registerEvents();
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<GameEvents::ErasePrepare>(
        {this, [this](GameEvents::ErasePrepare* event) { OnErasePrepare(event); }});
    events->Listen<GameEvents::ErasePlayLevel>(
        {this, [this](GameEvents::ErasePlayLevel* event) { OnErasePlayLevel(event); }});
    events->Listen<GameEvents::EraseGameFinish>(
        {this, [this](GameEvents::EraseGameFinish* event) { OnEraseGameFinish(event); }});
    events->Listen<GameEvents::EraseGameFailed>(
        {this, [this](GameEvents::EraseGameFailed* event) { OnEraseGameFailed(event); }});
    // Intros count as finished once the main page is reached; a change to an earlier page records
    // nothing.
    events->Listen<GameEvents::EraseGamePageChanged>({this, [](GameEvents::EraseGamePageChanged* event) {
                                                          const Ref<ZM3UserData> record = ZM3UserData::Current();
                                                          if (event->runtime && event->runtime->isInMainPage() &&
                                                              record)
                                                              record->SetIntroFinished(event->runtime->levelId());
                                                      }});
    // Answered at once with false, so whoever asked is not left waiting for a reply.
    events->Listen<GameEvents::EraseTryEndGame>({this, [](GameEvents::EraseTryEndGame* event) {
                                                     if (event->callback)
                                                         event->callback(false);
                                                 }});
    events->Listen<GameEvents::GameToHome>({this, [this]() { OnGameToHome(); }});
    events->Listen<GameEvents::ToHomeFinished>({this, [this]() { OnHomeReached(); }});
    // The same event reports other conditions too, among them the m3_pass and m3_fail that
    // FadeHome sends, so only enter_home is let through.
    events->Listen<GameEvents::PopConditionEv>({this, [this](GameEvents::PopConditionEv* event) {
                                                    if (event && event->condition == Common::PopCondition::enter_home)
                                                        OnHomeEntered();
                                                }});
    events->Listen<GameEvents::EraseIncreaseMove>({this, [this]() { SendMusic(*GetEventComp(), false); }});
    events->Listen<GameEvents::UseBoosterItemDone>(
        {this, [this](GameEvents::UseBoosterItemDone* event) { OnUseBoosterItemDone(event); }});
    events->Listen<GameEvents::PurchaseContinue>(
        {this, [this](GameEvents::PurchaseContinue* event) { OnPurchaseContinue(event); }});
    events->Listen<GameEvents::TryPopDialog>(
        {this, [this](GameEvents::TryPopDialog* event) { OnTryPopDialog(event); }});
    // The member is read when the property is asked for, so the answer is the one noted when a
    // level was last started.
    events->DefineProperty<GameEvents::EraseGameEnergyStatus>(
        {this, [this] { return GameEvents::EraseGameEnergyStatus::Create(isUnlimitEnergy); }});
}

// An m3_clear request gets its trigger called on both ways out, with null when no dialog is
// opened, so that the asker can go on. Requests of another type are left unanswered here.
void ZEraseGameLogic::OnTryPopDialog(GameEvents::TryPopDialog* event) {
    if (!event || event->eventType != Common::PopEvent::m3_clear)
        return;
    // Only the try that finished the last configured level says so.
    if (isM3ClearedWhenEnter || !IsM3Finished()) {
        // The levels were cleared before this try began, or are not cleared yet: there is nothing
        // to congratulate on.
        if (event->trigger)
            event->trigger(nullptr);
        return;
    }
    const Handle<ZCommonMessageDialog> dialog =
        ZUIManager::Instance() ? ZCommonMessageDialog::Show(false, true, {}) : nullptr;
    if (dialog) {
        if (dialog->titleLabel)
            ZLocalizeLabel::SetText(*dialog->titleLabel, "TID_UI_CONGRATULATIONS");
        if (dialog->messageLabel)
            ZLocalizeLabel::SetText(*dialog->messageLabel, "TID_CODE_LEVEL_COMPLETE");
        if (dialog->buttonOneLabel)
            ZLocalizeLabel::SetText(*dialog->buttonOneLabel, "TID_UI_OK");
    }
    if (event->trigger)
        event->trigger(dialog);
}

// The work is split around the fade: the session is ended and the home called up while the screen
// is covered, and the pop condition goes out once the fade has finished. A loss passes false for
// the music, which then resumes through OnGameToHome.
void ZEraseGameLogic::FadeHome(bool resumeMusic, Common::PopCondition condition, bool showInterstitial) {
    auto covered = [this, resumeMusic](Action resume) {
        // The session ends before the home is asked for. The `resume` handed in by the fade comes
        // last, so the screen is not uncovered before both events are sent.
        GetEventComp()->Send<GameEvents::EraseEndGame>();
        if (resumeMusic)
            SendMusic(*GetEventComp(), false);
        GetEventComp()->Send(GameEvents::GameToHome::Create(false, false, Action(), Action(), ToHomeType::None));
        if (resume)
            resume();
    };
    auto finished = [this, condition, showInterstitial] {
        GetEventComp()->Send(GameEvents::PopConditionEv::Create(condition));
        // The advert is asked for after the pop condition, and only when the player has left a
        // lost level.
        if (showInterstitial) {
            auto advert = GameEvents::ZGA_ShowInterstitial::Create();
            advert->adSlot = "level_failed";
            GetEventComp()->Send(std::move(advert));
        }
    };
    GetEventComp()->Send(GameEvents::ScreenFade::Create(
        ScreenFadeType::M3_BG, Callback<void(Action)>(this, std::move(covered)), Action(this, std::move(finished))));
}

// OnEraseGameFinish paused the music for the dialog, so a win asks for it to resume on the way
// home.
void ZEraseGameLogic::OnLevelCompleteClosed() {
    FadeHome(true, Common::PopCondition::m3_pass, false);
}

// The continue dialog's answer decides whether the level is lost. Accepting changes nothing here
// as long as the level still runs; accepting after it has ended counts as a loss all the same.
void ZEraseGameLogic::OnContinueAnswered(const Ref<ZEraseRuntimeData>& runtime, bool watchVideoContinue) {
    if (!runtime)
        return;
    // The false marks a loss that the player did not choose by leaving, which makes
    // OnEraseGameFailed offer a restart rather than fade home.
    if (!watchVideoContinue || runtime->IsLevelEnded())
        GetEventComp()->Send(GameEvents::EraseGameFailed::Create(runtime->levelId(), false));
}

// Called both before a pre-game and on the way home, so it must bear repeating: the unlocked check
// keeps the free boosters of a row from being handed out again.
void ZEraseGameLogic::CheckBoosterUnlock() {
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    const Ref<ZM3UserData> record = ZM3UserData::Current();
    if (!player || !record)
        return;
    const int32_t level = player->GetLevel();
    for (const auto& row : Config::Table<Config::BoosterConfig>::Rows()) {
        // A booster opens at its level, not after it: with an UnlockLevel of 8 a player at level 8
        // gets it. Several rows may open in one call, for instance after a jump in level.
        if (!row || record->IsBoosterUnlocked(row->Id) || row->UnlockLevel > level)
            continue;
        record->UnlockBooster(row->Id);
        record->AddBoosterCount(row->Id, row->UnlockNum);
    }
}

// Cleared means that the player's current level is also the finished one and matches the last row.
// The last row stands for the last level, so the table has to be kept in level order.
bool ZEraseGameLogic::IsM3Finished() {
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    const auto& rows = Config::Table<Config::M3LevelConfig>::Rows();
    if (!player || rows.empty() || !rows.back())
        return false;
    const int32_t level = player->GetLevel();
    return level == player->GetFinishedLevel() && level == rows.back()->Id;
}

// Grades a win by the number of tries, worst grades first, so a later test sees only counts that
// the earlier ones let pass. With a pass rate of 0.25 and 6 constant fails, 1 try is EXCELLENT, 2
// are GOOD, 3 to 5 NORMAL, 6 SOSO, 7 and 8 BAD, and 9 or more TERRIBLE. The rate is a divisor and
// must not be zero.
ZEraseGameLogic::M3Performence ZEraseGameLogic::GetPerformence(int32_t constantFailTimes, float standardPassRate,
                                                               int32_t count) {
    const float r = standardPassRate;
    if (count > constantFailTimes + 2)
        return M3Performence::TERRIBLE;
    if (count > constantFailTimes)
        return M3Performence::BAD;
    if (std::ceil(1.1f / r) < static_cast<float>(count))
        return M3Performence::SOSO;
    // The added 0.000001 leaves room for float rounding, so a rate of 0.05 still allows 5 tries
    // here. Easier levels, with a rate above 0.25, cannot earn this grade, as a quick win there
    // says little.
    if (r <= 0.250001f && std::floor(0.250001f / r) >= static_cast<float>(count))
        return M3Performence::EXCELLENT;
    if (r <= 0.450001f && static_cast<float>(count) < std::floor(0.90001f / r))
        return M3Performence::GOOD;
    return M3Performence::NORMAL;
}

// `d` is the share of the expected tries, 1 / rate, that the player saved; it turns negative when
// more were needed. At a rate of 0.25, 4 tries are expected: 1 try gives d = 0.75 and a gain of
// 0.1875, while 6 tries give d = -0.5 and, as SOSO, a loss of 0.15.
float ZEraseGameLogic::GetAbilityDt(M3Performence per, float standardPassRate, int32_t count) {
    const float inverse = 1.0f / standardPassRate;
    const float d = (inverse - static_cast<float>(count)) / inverse;
    switch (per) {
    // From 95 percent saved on, the full 0.25 is given: a first-try win at a rate of 0.04 has d =
    // 0.96 and earns 0.25 instead of 0.24.
    case M3Performence::EXCELLENT: return d >= 0.95f ? 0.25f : d * 0.25f;
    case M3Performence::GOOD: return d * 0.25f;
    case M3Performence::NORMAL: return 0.0f;
    case M3Performence::SOSO:
    case M3Performence::BAD: return std::max(-0.5f, d * 0.3f);
    // TERRIBLE lands here, with a steeper loss than BAD but the same floor: d = -1.25 gives -0.5,
    // and anything below that stays at -0.5.
    default: return std::max(-0.5f, d * 0.4f);
    }
}

// Spreads two parallel lists into one entry per booster: ids a and b with counts 2 and 1 become a,
// a, b. An empty id, an id without a count and a count of zero or less add nothing.
std::vector<std::string> ZEraseGameLogic::ContinueBoosters(const std::vector<std::string>& ids,
                                                           const std::vector<int32_t>& counts) {
    std::vector<std::string> boosters;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i].empty() || i >= counts.size())
            continue;
        for (int32_t n = 0; n < counts[i]; ++n)
            boosters.push_back(ids[i]);
    }
    return boosters;
}

void ZEraseGameLogic::OnErasePrepare(GameEvents::ErasePrepare* event) {
    if (!event)
        return;
    // A pre-game opened another way (from the play button that a guide leads to, while the home's own waits for the
    // guide) is the one the home was waiting to open, which would otherwise open again once this one is closed.
    _prepareWhenHomeClear = false;
    // Comes before the dialog is set up, so that boosters opened by the player's level are already
    // in the record when the dialog's Init runs.
    CheckBoosterUnlock();
    if (const Handle<ZUIManager> dialogs = ZUIManager::Instance())
        if (const auto dialog = dialogs->PushDialog(ZM3PregameDialog::dialogName).As<ZM3PregameDialog>())
            dialog->Init(event->levelId);
}

// Only a flag is set, since something may still cover the home at this moment; OnFrame opens the
// pre-game on the first frame that finds it clear.
void ZEraseGameLogic::OnHomeReached() {
    // A launch into the classic mode goes through the usual start-up and arrives home like any other.
    if (Service<LaunchIntent>().classicStart)
        _prepareWhenHomeClear = true;
}

void ZEraseGameLogic::OnGameToHome() {
    CheckBoosterUnlock();
    SendMusic(*GetEventComp(), false);
    // A level left for home returns there without the arrival of a start-up, so the pre-game waits for the home
    // screen to be entered instead.
    _prepareOnHome = Service<LaunchIntent>().classicStart;
}

// The second half of OnGameToHome's request. Taking the flag down first means that entering the
// home again later, without a level left in between, does not bring up another pre-game.
void ZEraseGameLogic::OnHomeEntered() {
    if (!_prepareOnHome)
        return;
    _prepareOnHome = false;
    _prepareWhenHomeClear = true;
}

// Tells whether the pre-game may open now. Each check can only say no, and a dialog manager,
// screen manager or logic that does not exist holds nothing back.
bool ZEraseGameLogic::IsHomeClear() {
    // The older home screen, when data or a script brings it up, is the home itself.
    if (const Handle<ZUIManager> dialogs = ZUIManager::Instance())
        if (const Handle<ZGameDialogBase> top = dialogs->GetTop(); top && top->dialogName() != ZMainDialog::DialogName)
            return false;
    // Nor beneath a screen over the home on the other stack: the loading screen of a level that the home's play
    // button starts, which a guide may have led to.
    if (const Handle<ZFUIManager> screens = ZFUIManager::Instance())
        if (const Handle<ZViewDialog> top = screens->GetTop(); top && top->dialogName() != ZGameHomeLogic::kMainDialog)
            return false;
    // A story that plays at home keeps the home's HUD hidden until it ends: a level started from over its window
    // would take that window away with the story still running, and the home would come back without its HUD.
    bool storyRunning = false;
    // A question asked by event: the listener answers through the callback. Without an answer
    // `storyRunning` stays false. The callback writes to a local variable, so it must not be kept
    // beyond this call.
    ZEventManager::Instance()->Send(
        GameEvents::HasStoryRunning::Create({Unowned, [&storyRunning](bool running) { storyRunning = running; }}));
    if (storyRunning)
        return false;
    // Nor may it open beside a popup of the queue (the plans, whose first visit forces a story at its close) or over
    // a guide: the story's start and a guide's first step close the dialog stack down to one dialog, which would be
    // the pre-game itself, and a level started from it would leave the guide behind, lighting a home that is gone.
    if (PopupManagerModel::IsPopupUp() || Service<ZIntroManager>().IsIntroRunning())
        return false;
    // Nor while a story or a guide is due: the plans' first visit forces its story a moment after the window's close,
    // a purchase's story comes a moment after it, and an ended story calls its guide a moment later. Such a story or
    // guide is the home's first, and the pre-game follows it.
    const Handle<ZGameRuntime> runtime = Service<SingletonSlot<ZGameRuntime>>().instance;
    const Handle<ZStoryLogic> stories = runtime ? runtime->GetLogic<ZStoryLogic>() : nullptr;
    if (BluePrintView::FirstVisitStoryDue() || (stories && stories->HasStoryOrGuideDue()))
        return false;
    // The last to ask is the logic of the home's pop dialogs: while it is waiting, the pre-game
    // stays back too.
    const Handle<ZPopDialogLogic> pops = runtime ? runtime->GetLogic<ZPopDialogLogic>() : nullptr;
    return !pops || !pops->IsWaiting();
}

// The flag is tested first, so the home checks, which include sending an event, run only while a
// pre-game is wanted.
void ZEraseGameLogic::OnFrame() {
    if (!_prepareWhenHomeClear || !IsHomeClear())
        return;
    // Cleared before the event goes out, so one request opens one pre-game. The level is read only
    // now, as it may have changed during the wait; without player data the request simply lapses.
    _prepareWhenHomeClear = false;
    if (const Ref<ZUserData> player = ZGameRuntime::UserData())
        GetEventComp()->Send(GameEvents::ErasePrepare::Create(player->GetLevel()));
}

// Callers give the kind of task, while the progress event needs the Id of the configured task,
// hence the lookup.
void ZEraseGameLogic::AddDailyTask(int32_t taskType, int32_t progress) {
    // A table without a task of that kind simply has nothing to advance.
    const auto row = ZGameTableTools::GetDailyTaskCfg(taskType);
    if (!row)
        return;
    auto added = GameEvents::DailyTaskProgressAdded::Create();
    added->taskId = row->Id;
    added->deltaProgress = progress;
    GetEventComp()->Send(std::move(added));
}

// Handles the outcome of a booster: a failed use changes nothing, a successful one advances the
// daily task chosen by the id's prefix and is then charged and reported.
void ZEraseGameLogic::OnUseBoosterItemDone(GameEvents::UseBoosterItemDone* event) {
    if (!event || !event->success)
        return;
    const std::string& id = event->boosterId;
    if (id.starts_with("pre_"))
        AddDailyTask(static_cast<int32_t>(ZDailyTaskType::UsePreBoosterNTimes), 1);
    else if (id.starts_with("in_"))
        AddDailyTask(static_cast<int32_t>(ZDailyTaskType::UseInGameBoosterNTimes), 1);
    const Ref<ZM3UserData> record = ZM3UserData::Current();
    if (!record)
        return;
    // A level played from the editor costs the player nothing.
    const Handle<ZEraseManager> manager = ZEraseManager::Instance();
    const Ref<ZEraseMapController> controller = manager ? manager->eraseController() : nullptr;
    if (controller && controller->isEditor())
        return;
    // The flag ties the report to its session. When no session exists, the one kept from the last
    // booster use is sent.
    if (controller)
        sessionFlag = controller->eraseRuntime()->UUID();
    // The count is read after the charge and the earlier one is worked out from it, which relies
    // on exactly one being taken: 3 left is reported as 4 before and 3 after.
    record->CostBooster(id, 1);
    const int32_t afterNum = record->GetBoosterCount(id);
    auto report = GameEvents::ZGB_SendBoosterUseBi::Create();
    report->flag = sessionFlag;
    report->itemType = id;
    report->beforeNum = afterNum + 1;
    report->afterNum = afterNum;
    GetEventComp()->Send(std::move(report));
}

// What a bought continue adds, in moves or in time according to the mode. Zero means that there is
// nothing to add, and OnPurchaseContinue then stops.
int32_t ZEraseGameLogic::ContinueAmount(ZMapMode mode) {
    const auto settings = Settings();
    if (!settings)
        return 0;
    if (mode == ZMapMode::MOVE)
        return settings->M3BuyStepNum;
    if (mode == ZMapMode::TIME)
        return settings->M3BuyTimeNum;
    return 0;
}

// Turns a bought offer into more moves or time plus its boosters. The increase event it sends is
// also listened to in this class, where it resumes the music that the lost level had paused.
void ZEraseGameLogic::OnPurchaseContinue(GameEvents::PurchaseContinue* event) {
    if (!event || !event->entry)
        return;
    const int32_t amount = ContinueAmount(event->mode);
    if (amount <= 0)
        return;
    const auto settings = Settings();
    auto boosters = ContinueBoosters(event->entry->ExtraBooster, event->entry->ExtraBoosterNum);
    const int32_t randomNum = settings ? settings->ItemRandomNum : 0;
    // Boosters are placed side by side only if the offer asks for it and brings more than
    // ItemRandomNum of them: with 2 there, 3 boosters qualify and 2 do not. The size has to be
    // read before the list is moved into the event below.
    const bool beside = event->entry->IsAdjacent == 1 && randomNum < static_cast<int32_t>(boosters.size());
    auto increase = GameEvents::EraseIncreaseMove::Create();
    increase->move = amount;
    increase->booster = std::move(boosters);
    increase->boosterBeside = beside;
    GetEventComp()->Send(std::move(increase));
}

namespace {

Ref<Config::M3LevelConfig::Row> LevelRow(int32_t levelId) {
    return Config::Table<Config::M3LevelConfig>::FindBy_Id(levelId);
}

// The pointer belongs to the player data and is meant for use on the spot, not for keeping. Null
// when there is no player or no energy data.
ZEnergyData* Energy() {
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    return player && player->ZEnergyData ? player->ZEnergyData.get() : nullptr;
}

// The debug panel's line under `key`.
void ShowDebug(ZGameEventComponent& events, const std::string& key, std::string text) {
    events.Send(GameEvents::DebugSetValue::Create(key, std::move(text)));
}

// What the level protect changed: the old and new drop weight of each colour, as the main page's first creator had it.
std::string ProtectText(const ZEraseMapExtraData& extra, const ZEraseMapData& mainPage) {
    std::string text = "has protect: ";
    // A page without creators has no old weights to set against the new ones, so the heading
    // stands alone.
    if (mainPage.creators.empty())
        return text;
    const auto& entries = mainPage.creators.front().elements;
    for (const auto& [name, weight] : extra.defaultDropWeightModify()) {
        const std::string key = ZEnumText::NameOf(name);
        const auto entry = std::ranges::find(entries, key, &ZEraseMapData::KeyValue::k);
        // An element that the first creator does not list has no old weight and is left out of the
        // text.
        if (entry != entries.end())
            text += fmt::format("{0}: {1}->{2} ", entry->k, entry->v, weight);
    }
    return text;
}

// A session that the editor started, which pays, counts and opens nothing.
bool IsEditorSession(const Ref<ZEraseRuntimeData>& runtime) {
    const Handle<ZEraseManager> manager = ZEraseManager::Instance();
    const Ref<ZEraseMapController> controller = manager ? manager->eraseController() : nullptr;
    if (controller && controller->isEditor())
        return true;
    // A missing runtime, level 0 or missing extra data is treated like a play-test. Past a false
    // result the caller can therefore use the runtime without testing it for null.
    return !runtime || runtime->levelId() == 0 || !runtime->extraMapData();
}

} // namespace

// Moves the player's ability by how the win compares with the level's pass rate. It reads the
// level's play count, so it has to run before LevelFinish. Coin levels and levels below the
// opening level leave the ability as it is.
void ZEraseGameLogic::UpdateUserAbility(const ZEraseRuntimeData& runtimeData) {
    const auto settings = Settings();
    const auto row = LevelRow(runtimeData.levelId());
    const Ref<ZM3UserData> record = ZM3UserData::Current();
    if (runtimeData.goal().IsCoinGoal() || !row || !record ||
        runtimeData.levelId() < (settings ? settings->M3DifficultyOpenLevel : 0))
        return;
    const Handle<ZEventManager> bus = ZEventManager::Instance();
    // A pass rate of zero would be divided by in the grading below, so such a level is left out
    // and only the debug line says so.
    if (std::abs(row->StandardPassRate) < 1e-6f) {
        if (bus)
            bus->Send(GameEvents::DebugSetValue::Create("ability", "pass rate is 0, no need to update!"));
        return;
    }
    // Kept to five decimals, halves going away from zero.
    const auto fiveDecimals = [](float value) { return std::round(value * 100000.0f) / 100000.0f; };
    const int32_t count = record->GetPlayCount(runtimeData.levelId());
    const M3Performence per = GetPerformence(row->ConstantFailTimes, row->StandardPassRate, count);
    const float dt = GetAbilityDt(per, row->StandardPassRate, count);
    const float before = record->GetAbility();
    // Ability stays within 0 to 3: 1.2 with a gain of 0.1875 becomes 1.3875, and 2.9 with the same
    // gain stops at 3.
    const float after = fiveDecimals(std::clamp(before + dt, 0.0f, 3.0f));
    record->SetAbility(after);
    // The new ability is saved by now; without an event manager only the debug line and the report
    // are lost.
    if (!bus)
        return;
    bus->Send(GameEvents::DebugSetValue::Create(
        "ability", fmt::format("PlayCount: {0} Performence: {1}({2}) Ability: {3}->{4}", count, EnumName(per),
                               static_cast<int>(per), before, after)));
    // The change reported is the one that took effect after the limits, so 2.9 going to 3 is sent
    // as 0.1, not as 0.1875.
    const Ref<ZEraseMapExtraData>& extra = runtimeData.extraMapData();
    bus->Send(GameEvents::ZGB_SendM3DifficultyBi::Create(extra ? extra->difficulty() : 0, count,
                                                         fiveDecimals(after - before), after));
}

// Starts a level in a fixed order: energy is checked before anything is counted, the old counters
// are read before this try is added to them, and the session starts last, once protection and
// difficulty are set in the extra data. The last page in the list is taken as the main one.
void ZEraseGameLogic::OnErasePlayLevel(GameEvents::ErasePlayLevel* event) {
    if (!event || event->eraseMapDatas.empty() || !event->eraseMapDatas.back())
        return;
    ZEnergyData* energy = Energy();
    const Ref<ZM3UserData> record = ZM3UserData::Current();
    if (!energy || !record)
        return;
    const auto settings = Settings();
    // Noted once for the whole level. The end of the level goes by this value, so unlimited energy
    // that runs out or begins during play does not change whether the win pays energy back.
    isUnlimitEnergy = energy->hasUnlimitedEnergy();
    // The energy needed to enter and the energy taken are two settings, each 1 when the settings
    // are missing. A player turned away here has no try counted and no daily task advanced.
    if (!isUnlimitEnergy && energy->curValue() < (settings ? settings->EnterLife : 1)) {
        GetEventComp()->Send<GameEvents::ShowEnergyDialog>();
        return;
    }
    // Has to be read before the level is played: after a win of the last level it would be true as
    // well, and OnTryPopDialog could not tell that win from a replay.
    isM3ClearedWhenEnter = IsM3Finished();
    AddDailyTask(static_cast<int32_t>(ZDailyTaskType::ChanllengeNLevels), 1);
    const int32_t levelId = event->levelId;
    record->StartLevel(levelId);
    if (!isUnlimitEnergy)
        energy->DecreaseEnergy(settings ? settings->EnterM3Energy : 1);
    const int32_t playCount = record->GetPlayCount(levelId);
    const int32_t noProtect = record->GetNoProtectFaillCount(levelId);
    const auto row = LevelRow(levelId);
    const int32_t failTimes = row ? row->ConstantFailTimes : 0;
    const Ref<ZEraseMapData>& mainPage = event->eraseMapDatas.back();
    auto extra = MakeRef<ZEraseMapExtraData>(mainPage);
    // Protection opens after enough fails, not counting the levels left by choice on unlimited
    // energy. With a limit of 3, 5 plays of which 2 do not count reach it, while 5 of which 3 do
    // not count fall short. A limit below 1 turns protection off.
    const bool protect = failTimes >= 1 && playCount - noProtect >= failTimes;
    if (protect)
        extra->OpenProtect();
    ZGameEventComponent& events = *GetEventComp();
    ShowDebug(events, "m3protect", protect ? ProtectText(*extra, *mainPage) : "no protect!");
    ShowDebug(events, "m3(win,fail)", fmt::format("{0},{1}", record->GetWinCount(), playCount));
    ShowDebug(events, "m3(failForProtect)", std::to_string(playCount - noProtect));
    const int32_t open = settings ? settings->M3DifficultyOpenLevel : 0;
    const auto debugLine = [this](std::string text) {
        GetEventComp()->Send(GameEvents::DebugSetValue::Create("m3difficulity", std::move(text)));
    };
    if (mainPage->IsCoinLevel()) {
        debugLine("this is coin level!");
    } else if (levelId > open) {
        // Ability is rounded to a step, and the step picks the cut in moves: ability 1.6 gives
        // step 2 and so the second entry of DifficultyMoveReduce. If that is 2, a limit of 20
        // becomes 18. Without a row `steps` is 0, which forces step 0 and keeps the null row from
        // being read.
        const int32_t steps = row ? static_cast<int32_t>(row->DifficultyMoveReduce.size()) : 0;
        const int32_t step = std::clamp(static_cast<int32_t>(std::lround(record->GetAbility())), 0, steps);
        const int32_t reduction = step == 0 ? 0 : row->DifficultyMoveReduce.at(static_cast<size_t>(step - 1));
        extra->SetDifficulty(step);
        extra->AdjustMove(-reduction);
        debugLine(fmt::format("ability: {0} level: {1} move: {2} -> {3}", record->GetAbility(), step, mainPage->limit,
                              mainPage->limit - reduction));
    } else {
        debugLine(fmt::format("Open At: {0}", open));
    }
    // The try is booked as a fail when it starts, so a level left midway still counts. A win wipes
    // the level's counters through LevelFinish.
    record->IncreaseLevelFail(levelId);
    GetEventComp()->Send(GameEvents::EraseStartGame::Create(levelId, event->eraseMapDatas, extra, event->usedItems));
    SendMusic(*GetEventComp(), false);
}

// Settles a won level, or offers to continue a lost one. In both cases the music is paused first
// and resumed later by the path that follows.
void ZEraseGameLogic::OnEraseGameFinish(GameEvents::EraseGameFinish* event) {
    // Play-tests from the editor end there: no rewards, counters or dialogs.
    if (!event || IsEditorSession(event->runtime))
        return;
    const Ref<ZEraseRuntimeData>& runtime = event->runtime;
    SendMusic(*GetEventComp(), true);
    const Handle<ZUIManager> dialogs = ZUIManager::Instance();
    // Nothing is settled for a loss yet, because a continue may still turn it into a win. The
    // callback holds the runtime, so it is still there when the answer comes.
    if (!event->success) {
        const auto dialog =
            dialogs ? dialogs->PushDialog(ZM3GameContinueDialog::dialogName).As<ZM3GameContinueDialog>() : nullptr;
        if (dialog)
            dialog->Init(runtime, {this, [this, runtime](bool continued) { OnContinueAnswered(runtime, continued); }});
        return;
    }
    // Dialogs left from play are closed before the level-complete dialog is pushed, since clearing
    // later would take that one away as well.
    if (dialogs)
        dialogs->ClearDialogsTillLevel(1);
    AddDailyTask(static_cast<int32_t>(ZDailyTaskType::CombineElementsNTimes), runtime->combineSpecial());
    AddDailyTask(static_cast<int32_t>(ZDailyTaskType::PassNLevels), 1);
    const int32_t levelId = runtime->levelId();
    // The tries are read before the level's counters are cleared: the dialog and its share offer tell how many failed.
    int32_t playCount = 0;
    if (const Ref<ZM3UserData> record = ZM3UserData::Current()) {
        playCount = record->GetPlayCount(levelId);
        record->IncreaseWinCount();
        UpdateUserAbility(*runtime);
        record->LevelFinish(levelId);
    }
    const auto settings = Settings();
    // A win gives energy back only if entering cost some, going by what was noted at the start.
    if (!isUnlimitEnergy)
        if (ZEnergyData* energy = Energy())
            energy->IncreaseEnergy(settings ? settings->SuccessM3Energy : 1, false);
    GetEventComp()->Send(GameEvents::FinishM3Level::Create(levelId));
    const auto row = LevelRow(levelId);
    int32_t basic = row ? row->RewardBasicCoin : 0;
    // On a coin level each coin collected for the goal is worth 10: a base of 50 with 7 collected
    // comes to 120.
    if (runtime->goal().IsCoinGoal())
        for (const ZLevelTargetData& target : runtime->goal().targets())
            if (target.target == ZLvTarget::COIN)
                basic += 10 * target.current;
    // The multiplier applies to the bonus score too: a base of 120 with a bonus of 30 and a
    // multiplier of 2 pays 300.
    const int32_t coin = runtime->glodMultiply() * (basic + runtime->bonusScore());
    GetEventComp()->Send(GameEvents::UserAddItem::Create(Common::ItemType::coin, coin, "level", false));
    if (const Ref<ZEraseMapExtraData>& extra = runtime->extraMapData(); extra && runtime->festivalCurrencyCount() > 0)
        GetEventComp()->Send(
            GameEvents::UserAddItem::Create(extra->currencyId(), runtime->festivalCurrencyCount(), "level", false));
    const auto dialog =
        dialogs ? dialogs->PushDialog(ZM3GameLevelCompleteDialog::dialogName).As<ZM3GameLevelCompleteDialog>()
                : nullptr;
    // The winning try is among those counted, so one is taken off to get the failed ones: a win on
    // the third try passes 2.
    if (dialog)
        dialog->Init(runtime, coin, playCount - 1, {this, [this] { OnLevelCompleteClosed(); }});
    // The fail count is written as a plain 0, as LevelFinish has just cleared this level's
    // counters.
    if (const Ref<ZM3UserData> record = ZM3UserData::Current())
        ShowDebug(*GetEventComp(), "m3(win,fail)", fmt::format("{0},0", record->GetWinCount()));
    // Sent after the energy and coins were handed out, because the report reads both from the
    // player data.
    SendSettleReport(*runtime, true, coin);
}

// Serves wins and losses alike. A win is described by the values fixed when the level ended, a
// loss by what the session still shows, with no bonus.
void ZEraseGameLogic::SendSettleReport(const ZEraseRuntimeData& runtime, bool success, int32_t coinAward) {
    const bool timed = runtime.mode() == ZMapMode::TIME;
    auto report = GameEvents::ZGB_SendSettleLevelBi::Create();
    report->success = success;
    if (success) {
        report->playTime = runtime.endTime() - runtime.startTime();
        report->moveLeft = timed ? runtime.successTimeLeft() : runtime.successMoveLeft();
        report->moveLeftAward = runtime.bonusScore();
    } else {
        // A lost level has not been ended by its flow: it lasted until now.
        report->playTime = ZTimeUtils::GetLocalStableTime() - runtime.startTime();
        // What is left is time on a time page and moves otherwise. Part of a second is cut off:
        // 12.7 is reported as 12.
        report->moveLeft = timed ? static_cast<int32_t>(runtime.timeLeft()) : runtime.moveLeft();
        report->moveLeftAward = 0;
    }
    report->coinAward = coinAward;
    const ZEnergyData* energy = Energy();
    report->energyAfter = energy ? energy->curValue() : 0;
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    report->coinAfter = player ? player->GetCoins() : 0;
    report->levelStartTime = runtime.startTime();
    report->flag = runtime.UUID();
    const Ref<ZEraseMapExtraData>& extra = runtime.extraMapData();
    report->easyMode = extra && extra->hasLevelProtect();
    GetEventComp()->Send(std::move(report));
}

// Settles a loss, whether the player left or turned down the continue. The session is ended first,
// then the loss is counted and reported, and only the last step differs: home or a restart dialog.
void ZEraseGameLogic::OnEraseGameFailed(GameEvents::EraseGameFailed* event) {
    if (!event)
        return;
    const Handle<ZEraseManager> manager = ZEraseManager::Instance();
    const Ref<ZEraseMapController> controller = manager ? manager->eraseController() : nullptr;
    // Without a running session, or for one the editor started, there is nothing to count.
    if (!controller || controller->isEditor())
        return;
    // Taken as an owning reference before EndGame, since the counters and the report below still
    // read from it.
    const Ref<ZEraseRuntimeData> runtime = controller->eraseRuntime();
    controller->EndGame();
    AddDailyTask(static_cast<int32_t>(ZDailyTaskType::CombineElementsNTimes), runtime->combineSpecial());
    SendMusic(*GetEventComp(), true);
    if (const Ref<ZM3UserData> record = ZM3UserData::Current()) {
        if (runtime->isInMainPage())
            record->SetIntroFinished(event->levelId);
        // Leaving on unlimited energy costs nothing, so such a try is kept out of the fails that
        // lead to level protection; OnErasePlayLevel subtracts it.
        if (event->exitManually && isUnlimitEnergy)
            record->IncreaseNoProtectFail(event->levelId);
        // Any counted loss ends the winning streak, whether the player left or failed.
        record->ClearComboWin();
        ShowDebug(*GetEventComp(), "m3(win,fail)",
                  fmt::format("{0},{1}", record->GetWinCount(), record->GetPlayCount(event->levelId)));
    }
    SendSettleReport(*runtime, false, 0);
    if (event->exitManually) {
        FadeHome(false, Common::PopCondition::m3_fail, true);
        return;
    }
    // The level number is copied because the dialog opens 0.05 seconds later, when the event may
    // be gone. The dialog manager is likewise looked up again at that time.
    const int32_t levelId = event->levelId;
    ComponentExt::Delay(*this, 0.05f, Action(this, [levelId] {
        if (const Handle<ZUIManager> dialogs = ZUIManager::Instance())
            if (const auto dialog = dialogs->PushDialog(ZM3GameRestartDialog::dialogName).As<ZM3GameRestartDialog>())
                dialog->Init(levelId);
    }));
}
