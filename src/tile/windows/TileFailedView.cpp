/*
 * Drives four end-of-level windows: the fail window with its revive offers, the replay window, the
 * exit confirmation and the mystery gift warning. In each pair the view binds its template and
 * turns presses into signals, and the mediator decides what a press means. ChooseOutcome settles a
 * window once, while a _paying flag holds presses back until an advert or gem payment answers.
 * Giving up in the fail window queues the replay window, and closing the gift warning queues the
 * exit confirmation. The results leave as game events, mostly sent around the moment the window
 * closes, so the order of Close, flags and events matters.
 */
#include "tile/windows/TileFailedView.h"

#include "analytics/TAUtil.h"
#include "app/context/ApplicationContext.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "core/scene/GameObjectUtils.h"
#include "events/Framework.h"
#include "events/Tile.h"
#include "platform/scene/Description.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/List.h"
#include "platform/widgets/Transition.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Profile.h"
#include "schema/records/UserData.h"
#include "schema/tables/Game.h"
#include "tables/Table.h"
#include "tile/InGameLevelSubSystem.h"
#include "tile/M3GameManager.h"
#include "tile/M3TileLook.h"
#include "ui/audio/ZAudioManager.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Match3.h"

#include <fmt/format.h>

REGISTER_COMPONENT(TileFailedView);
REGISTER_COMPONENT(TileReplayView);
REGISTER_COMPONENT(TileEndGameView);
REGISTER_COMPONENT(TileEndGameWithMysteryGiftView);

namespace {

// An advert button takes no second press for this long.
constexpr float advertButtonRest = 2;
// Retry and refill take no second press for this long.
constexpr float replayButtonCooldown = 1;
// Compared with the player's level in Initialize; the free offer also needs Level2Fail to be still
// unset.
constexpr int32_t freeReviveLevel = 2;

// The general settings live in the row with id 1. Callers must handle a missing row, and each of
// them falls back to 0.
Ref<Config::GameConfig::Row> Settings() {
    return Config::Table<Config::GameConfig>::FindBy_Id(1);
}

// Null before player data exists, so every reader below tests it first.
Ref<Data::UserData> Document() {
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    return player ? player->GetData() : nullptr;
}

// Level 0 stands for no player data; it cannot equal freeReviveLevel, so no free revive is offered
// then.
int32_t PlayerLevel() {
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    return player ? player->GetLevel() : 0;
}

// A missing document or userInfo counts as not failed yet, which keeps the free revive available.
bool Level2Failed() {
    const Ref<Data::UserData> document = Document();
    return document && document->userInfo && document->userInfo->Level2Fail;
}

// Written with the document's next save. A play test from the editor leaves the player's record as it was.
void MarkLevel2Failed() {
    const Ref<Data::UserData> document = Document();
    if (!document || ApplicationContext::IsLevelEditorMode())
        return;
    // userInfo may be absent from the document, so it is created here before the flag is written.
    if (!document->userInfo)
        document->userInfo = MakeRef<Data::UserInfoData>();
    document->userInfo->Level2Fail = true;
}

// Gives 0 when the streak has not been opened, even if the record holds a round. Callers read any
// value above 0 as a streak that can be lost.
int32_t WinStreakRound() {
    const Ref<Data::UserData> document = Document();
    if (!document || !document->winStreakData || !document->winStreakData->hasOpen)
        return 0;
    return document->winStreakData->currentWinStreakRound;
}

int32_t GoalCount() {
    const Handle<M3GameManager> board = M3GameManager::Instance();
    return board ? board->GoalCount() : 0;
}

bool LevelHasMysteryGift() {
    const Handle<M3GameManager> board = M3GameManager::Instance();
    return board && board->mysteryGift;
}

void ResumeMusic() {
    if (const Handle<ZAudioManager> audio = ZAudioManager::Instance())
        audio->MusicPause(false);
}

// Works for any goal widget with these two number fields. Both get the same text, and a template
// without the widget is skipped.
template <class Goal>
void ShowGoal(Goal* goal) {
    if (!goal)
        return;
    const std::string count = std::to_string(GoalCount());
    goal->m_targetnum->SetText(count);
    goal->m_targetnum2->SetText(count);
}

} // namespace

// Fail window

void TileFailedView::OnCreated() {
    FPopupView::OnCreated();
    node = uiNode ? uiNode->As<Match3::UI_Match3Failed>() : nullptr;
    // The methods below use node without testing it, so an unbound template has to stop here.
    if (!node)
        throw std::runtime_error("The fail window's template is not bound to Match3Failed");
    SetOnClick(node->m_close.Get(), {this, [this] { btnCloseClicked.Dispatch(); }});
    SetOnClick(node->m_AD.Get(), {this, [this] {
                                      // Disabled before the signal goes out, so a second press
                                      // cannot arrive while the mediator is still handling the
                                      // first.
                                      node->m_AD->SetEnabled(false);
                                      ComponentExt::Delay(*this, advertButtonRest,
                                                          {this, [this] { node->m_AD->SetEnabled(true); }});
                                      btnAdClicked.Dispatch();
                                  }});
    SetOnClick(node->m_continue.Get(), {this, [this] { btnContinueClicked.Dispatch(); }});
    // Both continue buttons raise the same signal. The mediator tells a free revive from a paid
    // one through IsFreeRevive, not by which button was pressed.
    SetOnClick(node->m_continue2.Get(), {this, [this] { btnContinueClicked.Dispatch(); }});
    bubbleList = node->m_icon;
    // The renderer is in place before InitBubble sets the item count, which is what fills the row.
    bubbleList->itemRenderer = {this, [this](int index, Container& item) { RenderListItem(index, item); }};
    InitAdButton();
    InitView();
}

void TileFailedView::InitView() {
    node->m_ctrltitle->SetText(LocalizationUtil::Translate("TID_MATCH3FAILED_TITLE"));
    node->m_text->SetText(LocalizationUtil::Translate("TID_MATCH3FAILED_TEXT"));
    node->m_AD->m_AD->SetText(LocalizationUtil::Translate("TID_MATCH3FAILED_BTN1"));
    node->m_continue->m_CONTINE->SetText(LocalizationUtil::Translate("TID_MATCH3FAILED_BTN2"));
    node->m_continue2->m_CONTINE->SetText(LocalizationUtil::Translate("TID_MATCH3FAILED_BTN2"));
    node->m_continue2->m_txt->SetText(LocalizationUtil::Translate("TID_MATCH3FAILED_BTN3"));
    node->m_energyText->SetText(LocalizationUtil::Translate("TID_MATCH3FAILED_ENERGY"));
    node->m_gemText->SetText(LocalizationUtil::Translate("TID_MATCH3FAILED_GEMS"));
}

// Page 1 offers the advert and page 0 hides it. Outside main mode the template's own page stays.
// Initialize runs later and may put the page back to 0 for the free revive.
void TileFailedView::InitAdButton() {
    if (!ApplicationContext::IsMainMode())
        return;
    node->m_ctrl_showAd->SetSelectedIndex(CanPlayRewardedAdvert(false, true) ? 1 : 0);
}

// Writes the price on both continue buttons, then lets the free offer override the look. At level
// 2 with Level2Fail unset, the advert page goes to 0 and the second continue button's text page to
// 1; at level 3, or after a recorded failure, both pages stay as they were.
void TileFailedView::Initialize(int32_t costDiamonds) {
    const std::string price = std::to_string(costDiamonds);
    node->m_continue->m_ctrlNum->SetText(price);
    node->m_continue2->m_ctrlNum->SetText(price);
    ShowGoal(node->m_goal.Get());
    if (PlayerLevel() == freeReviveLevel && !Level2Failed()) {
        node->m_ctrl_showAd->SetSelectedIndex(0);
        node->m_continue2->m_ctrl_txt->SetSelectedIndex(1);
    }
}

// The button's page is the only record of the free offer: Initialize sets it to 1 and this reads
// it back. Change the page number in both places together.
bool TileFailedView::IsFreeRevive() const {
    return node && node->m_continue2->m_ctrl_txt->SelectedIndex() == 1;
}

// Rebuilds the icon row from what the player would lose. A streak of 5 with a mystery gift gives
// the entries (0, 2) and (2, 1), because the streak's stage is capped at 2.
void TileFailedView::InitBubble(bool isStageRewardOpen, bool isMysteryGiftOpen) {
    Items.clear();
    const int32_t round = WinStreakRound();
    if (round > 0)
        Items.emplace_back(0, std::clamp(round, 0, 2));
    if (isStageRewardOpen)
        Items.emplace_back(1, 1);
    if (isMysteryGiftOpen)
        Items.emplace_back(2, 1);
    if (isMysteryGiftOpen || round > 0 || isStageRewardOpen)
        node->m_ctrl_bubble->SetSelectedIndex(1);
    // One line of text has to cover every loss, so the stage reward wins over the streak. A
    // mystery gift alone keeps the window's usual text.
    const char* text = isStageRewardOpen ? "TID_STAGE_REWARD_EXIT"
                       : round > 0       ? "TID_WIN_REWARD_EXIT"
                                         : "TID_MATCH3FAILED_TEXT";
    node->m_text->SetText(LocalizationUtil::Translate(text));
    // Set last, since RenderListItem reads Items for each index it is given.
    bubbleList->SetNumItems(static_cast<int>(Items.size()));
}

// A cell of another type, or an index outside Items, is left untouched.
void TileFailedView::RenderListItem(int32_t index, Container& item) {
    auto* icon = dynamic_cast<Match3::UI_detainmentIcon*>(&item);
    if (!icon || index < 0 || index >= static_cast<int32_t>(Items.size()))
        return;
    icon->m_ctrl_icon->SetSelectedIndex(Items[index].first);
    icon->m_ctrl_stage->SetSelectedIndex(Items[index].second);
}

void TileFailedView::ShowMysteryComp() {
    node->m_ctrl_bubble->SetSelectedIndex(1);
}

void TileFailedView::DoShowAnimation() {
    // Shown again after a window in front of it: no second entrance.
    if (frist)
        return;
    frist = true;
    FPopupView::DoShowAnimation();
}

void TileFailedView::DoCloseAnimation() {
    FPopupView::DoCloseAnimation();
    if (node->m_tips_disappear)
        node->m_tips_disappear->Play();
}

void TileFailedMediator::Inject(Injector& inject) {
    TilePopupMediator::Inject(inject);
    view = GetView().As<TileFailedView>();
}

void TileFailedMediator::OnRegister() {
    TilePopupMediator::OnRegister();
    view->btnCloseClicked.AddListener({this, &TileFailedMediator::OnClosebtnClicked});
    view->btnAdClicked.AddListener({this, &TileFailedMediator::OnbtnAdClicked});
    view->btnContinueClicked.AddListener({this, &TileFailedMediator::OnbtnContinueClicked});
    const auto settings = Settings();
    // Read once per window; the same number is shown by Initialize and charged by
    // OnbtnContinueClicked.
    _costDiamonds = settings ? settings->GameReviveCost : 0;
}

void TileFailedMediator::OnRemove() {
    view->btnCloseClicked.RemoveListener({this, &TileFailedMediator::OnClosebtnClicked});
    view->btnAdClicked.RemoveListener({this, &TileFailedMediator::OnbtnAdClicked});
    view->btnContinueClicked.RemoveListener({this, &TileFailedMediator::OnbtnContinueClicked});
    TilePopupMediator::OnRemove();
}

void TileFailedMediator::OnPopupShown(Handle<PopupView> source) {
    TilePopupMediator::OnPopupShown(source);
    view->Initialize(_costDiamonds);
    TAUtil::TrackAdsBtn(SlotName(SlotType::TileFailed));
}

// The outcome is chosen only after the advert has been watched. A failed advert merely clears
// _paying, so the player can still pay, try again or give up.
void TileFailedMediator::OnbtnAdClicked() {
    if (OutcomeChosen() || _paying)
        return;
    if (const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance())
        runtime->FailWithAdRevive = true;
    TAUtil::TrackAdsBtnClick(SlotName(SlotType::TileFailed));
    if (!CanPlayRewardedAdvert(true, true))
        return;
    _paying = true;
    ShowRewardedAdvert(SlotType::TileFailed,
                       {this,
                        [this] {
                            _paying = false;
                            // Tested again because the answer arrives later; a window that is
                            // already settled must not revive the level as well.
                            if (!ChooseOutcome())
                                return;
                            Close();
                            Resurrect();
                        }},
                       {this, [this] { _paying = false; }});
}

// Three ways to revive: the level editor and the free offer go through at once, while gems wait
// for the answer of CostGems. A refused payment leaves the window open with its outcome unchosen.
void TileFailedMediator::OnbtnContinueClicked() {
    if (OutcomeChosen() || _paying)
        return;
    if (ApplicationContext::IsLevelEditorMode()) {
        ChooseOutcome();
        Close();
        Resurrect();
        return;
    }
    if (view->IsFreeRevive()) {
        ChooseOutcome();
        Close();
        Resurrect();
        // Uses up the free revive: the next failure at level 2 shows the gem price.
        MarkLevel2Failed();
        return;
    }
    _paying = true;
    CostGems(_costDiamonds, {this, [this](bool paid) {
                                 _paying = false;
                                 if (!paid || !ChooseOutcome())
                                     return;
                                 // Set before Resurrect, which reads it for the analytics record.
                                 useGem = true;
                                 Close();
                                 Resurrect();
                             }});
}

// Puts the failed level back into play. The pause is lifted before the events go out, and the
// failure sound is stopped before the music comes back so that the two do not overlap.
void TileFailedMediator::Resurrect() {
    LevelDataModel::Instance().GamePause(false);
    GetEventComp().Send<GameEvents::TileResurgenceEvent>();
    const auto settings = Settings();
    // Asks the board to step back by the configured number of moves; without a settings row the
    // number is 0.
    GetEventComp().Send(GameEvents::Tile::OnEventBackStep::Create(settings ? settings->Revive_Back_Number : 0));
    auto stop = GameEvents::StopSound::Create();
    stop->audioName = "loseLife_en";
    GetEventComp().Send(std::move(stop));
    ResumeMusic();
    LevelDataModel::Instance().RecordResurrect();
    const int32_t round = WinStreakRound();
    TAUtil::Track("add_steps", Json{{"type", useGem ? "gem" : "ads"}, {"start_mode_id", round >= 1 ? round : 0}});
}

// Giving up can take two presses. With a streak, a mystery gift or stage pieces at stake, the
// first press only shows the bubble and the second one gives up. With nothing to lose, the first
// press gives up at once.
void TileFailedMediator::OnClosebtnClicked() {
    if (OutcomeChosen() || _paying)
        return;
    const bool mysteryGift = LevelHasMysteryGift();
    // The stage event's gold pieces that this level deals are lost with it.
    const bool stageCollection = M3TileLook::CanCollection();
    if (firstClick && (mysteryGift || WinStreakRound() > 0 || stageCollection)) {
        firstClick = false;
        view->InitBubble(stageCollection, mysteryGift);
        view->PlayAnimation(view->node->m_tips_appear.Get(), nullptr);
        bubbleIsShown = true;
        return;
    }
    ChooseOutcome();
    // With the bubble open, the window closes only after the bubble's exit animation. The two
    // calls after this branch do not wait for it.
    if (bubbleIsShown)
        view->PlayAnimation(view->node->m_tips_disappear.Get(), {this, [this] {
                                                                     view->node->m_ctrl_bubble->SetSelectedIndex(0);
                                                                     Close();
                                                                 }});
    else
        Close();
    // Giving up uses up the free revive just as taking it does.
    MarkLevel2Failed();
    QueuePopup(PopupType::Tile_Replay);
}

// Replay window

void TileReplayView::OnCreated() {
    FPopupView::OnCreated();
    const auto settings = Settings();
    // Kept in the view because the price is needed twice: as the button's text in OnViewStarted
    // and as the amount sent with the press.
    refillEnergyPrice = settings ? settings->RefillEnergyPrice : 0;
    node = uiNode ? uiNode->As<Match3::UI_Match3Replay>() : nullptr;
    // An unbound template leaves the window without buttons; OnViewStarted tests node again for
    // the same reason.
    if (!node)
        return;
    SetOnClick(node->m_CloseButton.Get(), {this, [this] { btnCloseClicked.Dispatch(); }});
    node->m_Retry->clickCooldown = replayButtonCooldown;
    node->m_ContinueButton->clickCooldown = replayButtonCooldown;
    SetOnClick(node->m_Retry.Get(), {this, [this] { btnReplayClicked.Dispatch(); }});
    SetOnClick(node->m_ContinueButton.Get(),
               {this, [this] { btnReplayForDiamondClicked.Dispatch(refillEnergyPrice); }});
    InitView();
}

void TileReplayView::InitView() {
    node->m_text->SetText(LocalizationUtil::Translate("TID_MATCH3REPLAY_TEXT"));
    node->m_Retry->m_RETRY->SetText(LocalizationUtil::Translate("TID_MATCH3REPLAY_BTN"));
    node->m_ContinueButton->m_CONTINE->SetText(LocalizationUtil::Translate("TID_MATCH3REPLAY_BTN"));
}

void TileReplayView::OnViewStarted() {
    FPopupView::OnViewStarted();
    if (!node)
        return;
    ShowGoal(node->m_goal.Get());
    node->m_ctrltitle->SetText(
        fmt::format("{0} {1}", LocalizationUtil::Translate("TID_MATCH3REPLAY_TITLE"), PlayerLevel()));
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    // One unit of energy is enough to retry. Page 0 shows the plain retry button, page 1 the
    // refill button with its gem price. Missing energy data counts as no energy.
    const bool hasEnergy = player && player->ZEnergyData && player->ZEnergyData->EnoughEnergy(1);
    node->m_ctrl_btn->SetSelectedIndex(hasEnergy ? 0 : 1);
    node->m_ContinueButton->m_ctrlNum->SetText(std::to_string(refillEnergyPrice));
}

void TileReplayView::OnShowAnimComplete() {
    FPopupView::OnShowAnimComplete();
}

// The replay starts only after the close animation. The event component and the flag are taken
// before the base call, so nothing of this view is read after it.
void TileReplayView::OnCloseAnimComplete() {
    ZGameEventComponent& events = GetEventComp();
    const bool replay = retry;
    FPopupView::OnCloseAnimComplete();
    if (replay)
        events.Send<GameEvents::Tile::OnEventReplayCurrLevel>();
}

void TileReplayMediator::Inject(Injector& inject) {
    TilePopupMediator::Inject(inject);
    view = GetView().As<TileReplayView>();
}

void TileReplayMediator::OnRegister() {
    TilePopupMediator::OnRegister();
    view->btnCloseClicked.AddListener({this, &TileReplayMediator::OnCloseBtnClicked});
    view->btnReplayClicked.AddListener({this, &TileReplayMediator::OnbtnReplayClicked});
    view->btnReplayForDiamondClicked.AddListener({this, &TileReplayMediator::OnbtnReplayForDiamondClicked});
}

// Going home is refused while a refill payment is pending; otherwise the paid refill could answer
// a window that has already ended the level.
void TileReplayMediator::OnCloseBtnClicked() {
    if (_paying || !ChooseOutcome())
        return;
    Close();
    // The advert outlasts this window, which is gone by the time the player leaves it, so the level's end goes out
    // on the game's own bus.
    ShowInterstitial(SlotType::LevelFailInterstitial,
                     {Unowned, [] {
                          if (const Handle<ZEventManager> bus = ZEventManager::Instance())
                              bus->Send(GameEvents::Tile::TileEndGame::Create(false, false));
                      }});
}

void TileReplayMediator::OnbtnReplayClicked() {
    if (_paying || !ChooseOutcome())
        return;
    Close();
    // OnCloseAnimComplete reads this flag, so it has to be set before the close animation ends.
    // The view then sends the replay event.
    view->retry = true;
    ResumeMusic();
}

// Pays for a refill and replays in one step. The event is sent from here and retry stays false, so
// the view does not send a second one.
void TileReplayMediator::OnbtnReplayForDiamondClicked(int32_t costDiamonds) {
    if (_paying || OutcomeChosen())
        return;
    _paying = true;
    CostGems(costDiamonds, {this, [this](bool paid) {
                                _paying = false;
                                if (!paid || !ChooseOutcome())
                                    return;
                                Close();
                                if (const Ref<ZUserData> player = ZGameRuntime::UserData();
                                    player && player->ZEnergyData)
                                    player->ZEnergyData->StuffUpEnergy();
                                GetEventComp().Send<GameEvents::Tile::OnEventReplayCurrLevel>();
                                ResumeMusic();
                            }});
}

// Exit confirmation

void TileEndGameView::OnCreated() {
    FPopupView::OnCreated();
    node = uiNode ? uiNode->As<Match3::UI_Match3Exit>() : nullptr;
    if (!node)
        throw std::runtime_error("The exit window's template is not bound to Match3Exit");
    SetOnClick(node->m_exit.Get(), {this, [this] { btnExitClicked.Dispatch(); }});
    SetOnClick(node->m_continue.Get(), {this, [this] { btnContinueClicked.Dispatch(); }});
    // The close button means staying in the level, the same as continue.
    SetOnClick(node->m_close.Get(), {this, [this] { btnContinueClicked.Dispatch(); }});
    InitView();
    ShowGoal(node->m_icon.Get());
}

void TileEndGameView::InitView() {
    node->m_ctrltitle->SetText(LocalizationUtil::Translate("TID_MATCH3EXIT_TITLE"));
    node->m_continue->SetTitle(LocalizationUtil::Translate("TID_MATCH3EXIT_BTN1"));
    node->m_exit->SetTitle(LocalizationUtil::Translate("TID_MATCH3EXIT_BTN2"));
    node->m_txt->SetText(LocalizationUtil::Translate("TID_MATCH3EXIT_TEXT"));
}

void TileEndGameMediator::Inject(Injector& inject) {
    TilePopupMediator::Inject(inject);
    view = GetView().As<TileEndGameView>();
}

void TileEndGameMediator::OnRegister() {
    TilePopupMediator::OnRegister();
    view->btnExitClicked.AddListener({this, &TileEndGameMediator::OnExit});
    view->btnContinueClicked.AddListener({this, &TileEndGameMediator::OnContinue});
}

void TileEndGameMediator::OnRemove() {
    TilePopupMediator::OnRemove();
}

// The second flag is true here and false when the level ends from the replay window. The event
// goes out before Close.
void TileEndGameMediator::OnExit() {
    if (!ChooseOutcome())
        return;
    GetEventComp().Send(GameEvents::Tile::TileEndGame::Create(false, true));
    Close();
}

void TileEndGameMediator::OnContinue() {
    if (!ChooseOutcome())
        return;
    Close();
}

// Gift exit warning

void TileEndGameWithMysteryGiftView::OnCreated() {
    FPopupView::OnCreated();
    panel = uiNode ? uiNode->As<Match3::UI_Match3GiftExit>() : nullptr;
    // No template means no click handlers, so the mediator's listeners stay silent.
    if (!panel)
        return;
    SetOnClick(panel->m_CONTINUE.Get(), {this, [this] { btnContinueClicked.Dispatch(); }});
    SetOnClick(panel->m_CloseButton.Get(), {this, [this] { btnCloseClicked.Dispatch(); }});
    InitView();
}

void TileEndGameWithMysteryGiftView::InitView() {
    panel->m_title->SetText(LocalizationUtil::Translate("TID_MATCH3GIFTEXIT_TITLE"));
    panel->m_text->SetText(LocalizationUtil::Translate("TID_MATCH3GIFTEXIT_TEXT"));
    panel->m_CONTINUE->m_CONTINE->SetText(LocalizationUtil::Translate("TID_MATCH3GIFTEXIT_BTN1"));
}

void TileEndGameWithMysteryGiftMediator::Inject(Injector& inject) {
    TilePopupMediator::Inject(inject);
    view = GetView().As<TileEndGameWithMysteryGiftView>();
}

void TileEndGameWithMysteryGiftMediator::OnRegister() {
    TilePopupMediator::OnRegister();
    view->btnCloseClicked.AddListener({this, &TileEndGameWithMysteryGiftMediator::OnClose});
    view->btnContinueClicked.AddListener({this, &TileEndGameWithMysteryGiftMediator::OnContinue});
}

// Closing the warning goes on with leaving: the exit confirmation is queued next. Continue, in
// contrast, only closes this window and the level goes on.
void TileEndGameWithMysteryGiftMediator::OnClose() {
    if (!ChooseOutcome())
        return;
    Close();
    QueuePopup(PopupType::Tile_End_Game);
}

void TileEndGameWithMysteryGiftMediator::OnContinue() {
    if (!ChooseOutcome())
        return;
    Close();
}

PopupType TileFailedMediator::GetPopupType() const {
    return PopupType::Tile_Failed;
}

PopupType TileReplayMediator::GetPopupType() const {
    return PopupType::Tile_Replay;
}

PopupType TileEndGameMediator::GetPopupType() const {
    return PopupType::Tile_End_Game;
}

PopupType TileEndGameWithMysteryGiftMediator::GetPopupType() const {
    return PopupType::Tile_End_Game_With_Mystery_Gift;
}
