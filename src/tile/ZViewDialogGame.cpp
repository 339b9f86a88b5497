/*
 * Drives the level's HUD: goal panel, auto-match booster, settings strip and balloon gift.
 * OnViewStarted fills the texts, registers listeners and click handlers once, and then calls Init,
 * which runs again on each replay. From there events do the work: a changed goal or booster count
 * redraws its part from the board or the player's record, and presses request popups or spend a
 * booster. Other code asks it for screen positions, which are worked out from the bound widgets.
 * Delayed callbacks look the widgets up again through node(), as the view may have changed since.
 */
#include "tile/ZViewDialogGame.h"

#include "live/ZLiveSections.h"
#include "store/ZStoreSections.h"

#include "analytics/TAUtil.h"
#include "app/context/ApplicationContext.h"
#include "app/inject/GameContexts.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/time/ServerTimeTranslator.h"
#include "core/time/ZTimeUtils.h"
#include "core/utils/CommonUtils.h"
#include "events/Framework.h"
#include "events/Settings.h"
#include "events/SideFeatures.h"
#include "events/Story.h"
#include "events/Tile.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/session/ZEraseMapController.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/Transition.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZGameSettings.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Client.h"
#include "schema/tables/Game.h"
#include "schema/tables/Gifts.h"
#include "story/ZIntroMask.h"
#include "tables/Table.h"
#include "tile/M3GameManager.h"
#include "tile/M3TileLook.h"
#include "ui/framework/UiTemplates.h"
#include "ui/localization/ZLocalizationManager.h"
#include "ui/popup/ShowPopupData.h"
#include "uibindings/Match3.h"

#include <algorithm>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

// Design pixels between the top of the screen and the goal panel, at the panel's own scale.
constexpr float goalPanelTopMargin = 8;

// One key serves as booster id, configuration row, shop context and analytics property, so
// changing it affects all four uses.
constexpr const char* autoMatch = "auto_match";
// The effects of a booster used or gained, regular and free.
constexpr const char* useEffect = "Assets/Arts/prefabs/effects/fx/Fx_UsePropEffect";
constexpr const char* obtainEffect = "Assets/Arts/prefabs/effects/fx/Fx_ObtainLight";
constexpr const char* freeUseEffect = "Assets/Arts/prefabs/effects/fx/Fx_UsePropEffect_purple";
constexpr const char* freeObtainEffect = "Assets/Arts/prefabs/effects/fx/Fx_ObtainLight_purple";
constexpr float effectSeconds = 2;
constexpr float freeBoosterCooldown = 0.8f;

void Select(const Handle<Controller>& controller, int index) {
    if (controller)
        controller->SetSelectedIndex(index);
}

void SetText(const Handle<TextField>& field, const std::string& text) {
    if (field)
        field->SetText(text);
}

template <class W>
void Show(const Handle<W>& widget, bool visible) {
    if (widget)
        widget->SetVisible(visible);
}

// relative is a fraction of the widget's size: for a widget of 200 by 100, {0.5, 0.5} is the local
// point (100, 50), which then goes through stage space to the screen.
Vec2 ScreenPointOf(const Widget& widget, Vec2 relative) {
    return CurrentStage().StageToScreen(widget.LocalToStage(widget.Size() * relative));
}

int32_t PlayerLevel() {
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    return player ? player->GetLevel() : 0;
}

// Looks up the game root at the time of the call and uses the signal in its context; before that
// context exists the request is logged and dropped.
void RequestPopup(PopupType type, std::any context = {}) {
    const Handle<KTGameRoot> root = FindComponent<KTGameRoot>();
    if (!root || !root->GetContext()) {
        Log::Warning(fmt::format("No game context to open {0}", EnumName(type)));
        return;
    }
    root->GetContext()->Injection().Get<ShowPopupSignal>()->Dispatch(MakeRef<ShowPopupData>(
        type, std::move(context), PopupPriorityType::Critical, PopupAction::Tail, true, GameState::All));
}

void RequestSound(ZGameEventComponent& events, const std::string& name) {
    events.Send(GameEvents::PlaySound::Create(name, 1.0f, Action(), false));
}

// A highlight of its own for the named steps, beside any other that the widget already carries.
void MarkForIntro(Widget* widget, std::vector<std::string> steps) {
    if (!widget)
        return;
    const Handle<ZIntroHighlight> marker = widget->Carrier().AddComponent<ZIntroHighlight>();
    marker->bindIntroSteps = std::move(steps);
    marker->widget = widget;
}

// A part without a ctrl_fest controller is left as it is, so PanelDecorate can pass its parts here
// without knowing which have a festive look.
void SelectFestive(Container* component, int decorate) {
    if (!component)
        return;
    if (Controller* festive = component->GetController("ctrl_fest"))
        festive->SetSelectedIndex(decorate);
}

} // namespace

void ZViewDialogGame::Describe(Description<ZViewDialogGame>& type) {
    type.Base<ZViewDialog>()
        .Field("windowOpenSound", &ZViewDialogGame::windowOpenSound)
        .Field("backIntroSteps", &ZViewDialogGame::backIntroSteps)
        .Field("lightIntroSteps", &ZViewDialogGame::lightIntroSteps)
        .Field("coinTarget", &ZViewDialogGame::coinTarget)
        .Field("energyRoot", &ZViewDialogGame::energyRoot)
        .Field("limitLabelMove", &ZViewDialogGame::limitLabelMove)
        .Field("limitLabelTime", &ZViewDialogGame::limitLabelTime)
        .Field("award", &ZViewDialogGame::award);
}
REGISTER_COMPONENT(ZViewDialogGame);

// The order matters: the labels get their translated text before Init fills in the level number,
// and the listeners are registered here rather than in Init, which a replay calls again and which
// would otherwise add them twice.
void ZViewDialogGame::OnViewStarted() {
    ZViewDialog::OnViewStarted();
    InitView();
    PlaySound(windowOpenSound);
    AddListener();
    Init();
}

// Anchor points

void ZViewDialogGame::FixTargetPanel(float scale) {
    Match3::UI_GameDialog* root = node();
    if (!root || !root->m_goalPanel || root->m_goalPanel->Size().y <= 0)
        return;
    // scale is the share of the stage height that the panel should take. With a stage of 1920, a
    // share of 0.4 and a panel 600 high, s is 768 / 600 = 1.28. Size() does not include the scale,
    // so a repeated call does not compound it, and the check above rules out a division by zero.
    const float s = CurrentStage().Root().Size().y * scale / root->m_goalPanel->Size().y;
    root->m_goalPanel->SetScale({s, s});
    _goalPanelScale = scale;
    // The listener calls this method again, so without the flag each resize would add another
    // listener. It reads _goalPanelScale when it fires and so uses the latest share.
    if (!_followsScreen) {
        _followsScreen = true;
        Service<Input>().screenResized.AddListener({this, [this](IntVec2) { FixTargetPanel(_goalPanelScale); }});
    }
    PlaceGoalPanel();
}

void ZViewDialogGame::PlaceGoalPanel() {
    Match3::UI_GoalPanel* panel = node() ? node()->m_goalPanel.Get() : nullptr;
    const Handle<M3GameManager> board = M3GameManager::Instance();
    if (!panel || !panel->Parent() || !board || !board->m_GameCamera)
        return;
    // The panel frames the board on any screen shape: its middle above the board's middle, its top just under the
    // top of the screen, so that its header and booster row stay above the tiles and clear of the bar.
    Stage& stage = CurrentStage();
    // The world origin serves as the board's middle. The point goes from world to screen to stage
    // to the parent's own space, since the panel's position is set in the parent's coordinates.
    const Vec2 centre = stage.ScreenToStage(board->m_GameCamera->WorldToScreen(Vec3(0)));
    const Widget& parent = *panel->Parent();
    const Vec2 local = parent.StageToLocal(centre);
    const Vec2 top = parent.StageToLocal({0, 0});
    const float width = panel->Size().x * panel->Scale().x;
    // Only the horizontal part of the centre is used. With local.x at 540, a size of 800 and a
    // scale of 1.25, the width is 1000 and the panel starts at 540 - 500 = 40; the margin becomes
    // 8 * 1.25 = 10 below the top.
    panel->SetPosition({local.x - width / 2, top.y + goalPanelTopMargin * panel->Scale().y});
}

Vec2 ZViewDialogGame::CollectBannerScreenPoint() {
    Match3::UI_GameDialog* root = node();
    return root && root->m_goalPanel ? ScreenPointOf(*root->m_goalPanel, {0.5f, 0.5f}) : Vec2(0);
}

Vec2 ZViewDialogGame::GoalSlotScreenPoint() {
    Match3::UI_GameDialog* root = node();
    return root && root->m_goalPanel && root->m_goalPanel->m_bg_tile
               ? ScreenPointOf(*root->m_goalPanel->m_bg_tile, {0.5f, 0.5f})
               : Vec2(0);
}

// A default rectangle stands for a missing area. The widget is hidden by Init, yet its size and
// place still define the board's area.
Rect ZViewDialogGame::mapArea() {
    Match3::UI_GameDialog* root = node();
    if (!root || !root->m_mapArea)
        return {};
    // Widget space grows downwards: the bottom-left corner is (0, height).
    const Vec2 low = ScreenPointOf(*root->m_mapArea, {0, 1});
    const Vec2 high = ScreenPointOf(*root->m_mapArea, {1, 0});
    return Rect::FromCorners(low, high);
}

// Set-up

void ZViewDialogGame::InitView() {
    Match3::UI_GameDialog* root = node();
    if (!root || !root->m_goalPanel)
        return;
    const Handle<ZLocalizationManager> texts = ZLocalizationManager::Instance();
    SetText(root->m_goalPanel->m_ctrllevel, texts->Translate("TID_GOALPANEL_LEVEL"));
    SetText(root->m_goalPanel->m_GOAL, texts->Translate("TID_GOALPANEL_GOAL"));
}

void ZViewDialogGame::AddListener() {
    Match3::UI_GameDialog* root = node();
    ZGameEventComponent& events = GetEventComp();
    using namespace GameEvents::Tile;
    events.Listen<OnGoalCountChange>({this, [this]() { InitGoalNum(); }});
    events.Listen<OnEventShowAddPropEff>(
        {this, [this](OnEventShowAddPropEff* event) { PlayEffect(1, event ? event->count : 0); }});
    events.Listen<GameEvents::OnEventShowAddPropFreeEff>(
        {this, [this](GameEvents::OnEventShowAddPropFreeEff* event) { PlayFreeEffect(1, event ? event->count : 0); }});
    // A gain of the auto-match booster is announced as OnEventShowAddPropEff, which the listener
    // above turns into PlayEffect(1, count); a gain of 3 shows as +3. Spending it, or a change to
    // another booster, just refreshes the panel.
    events.Listen<GameEvents::BoosterChange>({this, [this](GameEvents::BoosterChange* event) {
                                                  Refresh();
                                                  if (event && event->boosterId == autoMatch && event->changeCount > 0)
                                                      GetEventComp().Send(
                                                          OnEventShowAddPropEff::Create(event->changeCount));
                                              }});
    events.Listen<GameEvents::FreeBoosterCountChange>({this, &ZViewDialogGame::OnEventBagChanged});
    events.Listen<OnEventReplayCurrLevel>({this, [this]() { Init(); }});
    // Other code can close the settings strip this way but not open it: an expansion request is
    // ignored, and so is a close while it is already closed.
    events.Listen<ChangeSetExpansion>({this, [this](ChangeSetExpansion* event) {
                                           if (!event || event->expansion || !setExpansion)
                                               return;
                                           setExpansion = false;
                                           if (Match3::UI_GameDialog* hud = node(); hud && hud->m_set)
                                               PlayAnimation(hud->m_set->m_disappear.Get(), {});
                                       }});
    events.Listen<::ShowBalloonEvent>(
        {this, [this](::ShowBalloonEvent* event) { ShowBalloon(event ? event->ty : balloonType); }});
    events.Listen<::HideBalloonEvent>({this, [this]() { HideBalloon(); }});
    if (!root)
        return;
    if (const Handle<Match3::UI_CompSetting> set = root->m_set) {
        // Index 0 shows the switch as on and 1 as off. The click handlers below change just the
        // setting; the look follows from this event.
        events.Listen<ZSettingEvents::MusicEnabled>({this, [this](ZSettingEvents::MusicEnabled* event) {
                                                         if (Match3::UI_GameDialog* hud = node(); hud && event)
                                                             Select(hud->m_set->m_music->m_ctrl_on_off,
                                                                    event->enabled ? 0 : 1);
                                                     }});
        events.Listen<ZSettingEvents::SoundEnabled>({this, [this](ZSettingEvents::SoundEnabled* event) {
                                                         if (Match3::UI_GameDialog* hud = node(); hud && event)
                                                             Select(hud->m_set->m_volume->m_ctrl_on_off,
                                                                    event->enabled ? 0 : 1);
                                                     }});
        if (set->m_setting)
            set->m_setting->SetClick({this, [this](ClickEvent&) { ToggleSettings(); }});
        if (set->m_exit)
            set->m_exit->SetClick({this, [this](ClickEvent&) { OpenExit(); }});
        SetOnClick(set->m_music.Get(), {this, [] {
                                            const Handle<ZGameSettings> settings = ZGameSettings::Instance();
                                            settings->musicEnabled(!settings->musicEnabled());
                                        }});
        SetOnClick(set->m_volume.Get(), {this, [] {
                                             const Handle<ZGameSettings> settings = ZGameSettings::Instance();
                                             settings->soundEnabled(!settings->soundEnabled());
                                         }});
    }
    if (const Handle<Match3::UI_GoalPanel> panel = root->m_goalPanel) {
        if (panel->m_prop_free) {
            panel->m_prop_free->clickCooldown = freeBoosterCooldown;
            panel->m_prop_free->SetClick({this, [this](ClickEvent&) { OnBtnUseFreeProp(); }});
        }
        if (panel->m_prop) {
            // A hurried second press would find the last booster spent and open the shop unasked.
            panel->m_prop->clickCooldown = freeBoosterCooldown;
            panel->m_prop->SetClick({this, [this](ClickEvent&) { OnBtnUseProp(); }});
        }
        SetOnClick(panel->m_ButtonAddProp.Get(),
                   {this, [] { RequestPopup(PopupType::Tile_BuyProps, std::string(autoMatch)); }});
    }
    // The type is read when the balloon is pressed, not when the handler is set, so the award
    // matches the balloon last shown.
    SetOnClick(root->m_balloon.Get(), {this, [this] { RequestPopup(PopupType::BalloonAward, balloonType); }});
}

// Brings the HUD to the state of a fresh attempt. It runs at the start and on each replay, so what
// it does must bear repeating; AddIntroAnchors has its own flag for that.
void ZViewDialogGame::Init() {
    Match3::UI_GameDialog* root = node();
    if (!root)
        return;
    Show(root->m_mapArea, false);
    if (root->m_set)
        PlayAnimation(root->m_set->m_init.Get(), {});
    setExpansion = false;
    if (root->m_goalPanel)
        Select(root->m_goalPanel->m_ctr_gift, 0);
    PanelDecorate();
    if (root->m_goalPanel && root->m_goalPanel->m_ctrllevel) {
        const Handle<M3GameManager> board = M3GameManager::Instance();
        // In the editor the label names the level the board holds; in other modes, or without a
        // board, it is the player's own level.
        const int32_t level = ApplicationContext::IsLevelEditorMode() && board ? board->levelId : PlayerLevel();
        root->m_goalPanel->m_ctrllevel->SetVar("level", std::to_string(level));
    }
    Refresh();
    // Hidden by alpha rather than by visibility, because HideBalloon reads the alpha to tell
    // whether a balloon is on screen.
    if (root->m_balloon) {
        root->m_balloon->SetAlpha(0);
        root->m_balloon->SetTouchable(false);
    }
    AddIntroAnchors();
    InitUIForSkin();
    InitGoalNum();
}

void ZViewDialogGame::PanelDecorate() {
    Match3::UI_GameDialog* root = node();
    const auto startup = Config::Table<Config::StartupConfig>::FindBy_Id(1);
    if (!root || !startup)
        return;
    const int decorate = startup->PanelDecorate;
    if (const Handle<Match3::UI_GoalPanel> panel = root->m_goalPanel) {
        SelectFestive(panel.Get(), decorate);
        SelectFestive(panel->m_goal.Get(), decorate);
    }
    if (const Handle<Match3::UI_CompSetting> set = root->m_set) {
        SelectFestive(set.Get(), decorate);
        SelectFestive(set->m_music.Get(), decorate);
        SelectFestive(set->m_exit.Get(), decorate);
        SelectFestive(set->m_volume.Get(), decorate);
    }
}

void ZViewDialogGame::AddIntroAnchors() {
    Match3::UI_GameDialog* root = node();
    if (_introAnchorsAdded || !root || !root->m_goalPanel)
        return;
    // Init comes back on each replay, and a second pass would add the marker components again.
    _introAnchorsAdded = true;
    Match3::UI_GoalPanel& panel = *root->m_goalPanel;
    MarkForIntro(panel.m_bg_tile.Get(), backIntroSteps);
    MarkForIntro(panel.m_intro_level_4.Get(), {"intro_level_4_1", "intro_level_4_2"});
    MarkForIntro(panel.m_intro_level_5.Get(), {"intro_level_5_1", "intro_level_5_2"});
    MarkForIntro(panel.m_bg_tile.Get(), {"intro_level_2_fail_1", "intro_level_2_fail_2"});
    if (panel.m_propBack)
        ZIntroTargetButton::OnWidget(*panel.m_propBack, lightIntroSteps);
}

void ZViewDialogGame::InitUIForSkin() {
    Match3::UI_GameDialog* root = node();
    // The same skin as the board's faces. A skin that a part has no look for shows that part's first look.
    const int k = M3TileLook::SkinId() - 1;
    // k is the skin number less one. Skin 3 gives index 2, which a controller with four pages
    // shows as it is, while one with two pages falls back to 0.
    const auto selectSkin = [k](const Handle<Controller>& controller) {
        if (controller)
            controller->SetSelectedIndex(k < controller->PageCount() ? k : 0);
    };
    if (root && root->m_goalPanel) {
        selectSkin(root->m_goalPanel->m_ctrl_skin);
        if (root->m_goalPanel->m_goal)
            selectSkin(root->m_goalPanel->m_goal->m_ctrl_skin);
    }
    if (root && root->m_set && root->m_set->m_setting)
        selectSkin(root->m_set->m_setting->m_ctrl_skin);
    if (const Handle<M3GameManager> board = M3GameManager::Instance()) {
        // The board's skin objects follow the same rule against the length of their own list, then
        // the chosen one is switched on and the rest off; empty entries are passed over.
        const int shown = k < static_cast<int>(board->skinList.size()) ? k : 0;
        for (size_t i = 0; i < board->skinList.size(); ++i)
            if (board->skinList[i])
                board->skinList[i]->SetActive(static_cast<int>(i) == shown);
    }
}

void ZViewDialogGame::OnEventBagChanged() {
    Refresh();
}

// Redraws the booster button from the record. Free boosters come first: while at least one is
// left, the count shows them, the buy button is hidden and the regular stock does not appear. The
// regular part needs the booster's configuration row for its unlock level.
void ZViewDialogGame::Refresh() {
    Match3::UI_GameDialog* root = node();
    const Ref<ZM3UserData> record = ZM3UserData::Current();
    if (!root || !root->m_goalPanel || !record)
        return;
    Match3::UI_GoalPanel& panel = *root->m_goalPanel;
    const Handle<M3GameManager> board = M3GameManager::Instance();
    const bool unlimited = board && board->isUnlimitedAutoMatchLevel();
    const bool editor = ApplicationContext::IsLevelEditorMode();
    const int32_t free = record->FreeBoosterCount();
    if (free >= 1) {
        Select(panel.m_ctrl_free, 1);
        SetText(panel.m_propCount, std::to_string(free));
        Show(panel.m_propCount, true);
        Show(panel.m_ButtonAddProp, false);
        Show(panel.m_countBack, true);
        Select(panel.m_ctrl_unlimit, unlimited ? 1 : 0);
        if (!editor)
            Select(panel.m_propState, 1);
        return;
    }
    Select(panel.m_ctrl_free, 0);
    const auto booster = Config::Table<Config::BoosterConfig>::FindBy_Id(autoMatch);
    if (!booster)
        return;
    const int32_t stock = record->GetBoosterCount(autoMatch);
    SetText(panel.m_propCount, std::to_string(stock));
    Show(panel.m_propCount, stock > 0);
    // With no stock and a limited level the buy button takes the place of the count. In an
    // unlimited level the button stays hidden and the count's background is shown even at a stock
    // of 0.
    Show(panel.m_ButtonAddProp, stock == 0 && !unlimited);
    Show(panel.m_countBack, stock >= 1 || unlimited);
    Select(panel.m_ctrl_unlimit, unlimited ? 1 : 0);
    // Has to come after the ordinary selection: the editor shows the booster as unlocked and
    // unlimited whatever the level or stock, and so replaces the value just set.
    if (editor) {
        Select(panel.m_propState, 1);
        Select(panel.m_ctrl_unlimit, 1);
    } else {
        Select(panel.m_propState, PlayerLevel() >= booster->UnlockLevel ? 1 : 0);
    }
}

void ZViewDialogGame::InitGoalNum() {
    Match3::UI_GameDialog* root = node();
    const Handle<M3GameManager> board = M3GameManager::Instance();
    if (root && root->m_goalPanel && root->m_goalPanel->m_goal && board)
        SetText(root->m_goalPanel->m_goal->m_goalnum, std::to_string(board->GoalCount()));
}

// Buttons

void ZViewDialogGame::ToggleSettings() {
    Match3::UI_GameDialog* root = node();
    if (!root || !root->m_set)
        return;
    const bool wasExpanded = setExpansion;
    setExpansion = !setExpansion;
    PlayAnimation(wasExpanded ? root->m_set->m_disappear.Get() : root->m_set->m_appear.Get(), {});
}

void ZViewDialogGame::OpenExit() {
    const Handle<M3GameManager> board = M3GameManager::Instance();
    RequestPopup(board && board->mysteryGift ? PopupType::Tile_End_Game_With_Mystery_Gift : PopupType::Tile_End_Game);
}

// Reports the press to the intro first, whether or not a booster can be used. The effect, sound
// and success event sit in the callback given to UseGameProp, so they wait until it calls back.
void ZViewDialogGame::OnBtnUseProp() {
    GetEventComp().Send(GameEvents::IntroClickTarget::Create(lightIntroSteps, false));
    M3GameHelper::UseGameProp(autoMatch,
                              {this,
                               [this] {
                                   if (const Ref<ZM3UserData> record = ZM3UserData::Current())
                                       TAUtil::UserSet(Json{{autoMatch, record->GetBoosterCount(autoMatch)}});
                                   PlayEffect(0, 0);
                                   RequestSound(GetEventComp(), "m_big_eye");
                                   GetEventComp().Send<GameEvents::UseBoosterSuccessEvent>();
                               }},
                              false);
}

// Unlike the regular button's handler, this one does the whole job itself: it checks, spends, and
// sends OnEventAutoMatch to start the match. The checks come before SubFreeBooster, so a press
// during a pause, with items still flying or with no match possible costs nothing.
void ZViewDialogGame::OnBtnUseFreeProp() {
    const Ref<ZM3UserData> record = ZM3UserData::Current();
    const Handle<M3GameManager> board = M3GameManager::Instance();
    if (!record || !board || board->IsPause() || record->FreeBoosterCount() < 1 ||
        board->Banner().IsExistFlyingItem() || !M3GameHelper::CanAutoMatch())
        return;
    record->SubFreeBooster(1);
    TAUtil::Track("temp_booster_use", Json{{"num", 1}, {"residue_num", record->FreeBoosterCount()}});
    PlayFreeEffect(0, 0);
    RequestSound(GetEventComp(), "m_big_eye");
    GetEventComp().Send<GameEvents::UseBoosterSuccessEvent>();
    GetEventComp().Send<GameEvents::Tile::OnEventAutoMatch>();
}

// Effects

void ZViewDialogGame::PlayEffect(int et, int addCount) {
    // An et of 0 is a use and another value a gain; the +count animation is reserved for an et of
    // exactly 1. addCount is not read for a use.
    ShowEffect(et != 0 ? obtainEffect : useEffect);
    Match3::UI_GameDialog* root = node();
    if (et != 1 || !root || !root->m_goalPanel)
        return;
    Match3::UI_GoalPanel& panel = *root->m_goalPanel;
    // The number is switched on for the animation and off again by its end callback, which looks
    // the panel up anew because the HUD may have gone by then.
    Select(panel.m_ctrl_num_show, 1);
    SetText(panel.m_Num, fmt::format("+{0}", addCount));
    SetText(panel.m_ctrlNum, fmt::format("+{0}", addCount));
    PlayAnimation(panel.m_Digital_animation.Get(), {this, [this] {
                                                        if (Match3::UI_GameDialog* hud = node();
                                                            hud && hud->m_goalPanel)
                                                            Select(hud->m_goalPanel->m_ctrl_num_show, 0);
                                                    }});
}

void ZViewDialogGame::PlayFreeEffect(int et, int addCount) {
    ShowEffect(et != 0 ? freeObtainEffect : freeUseEffect);
    Match3::UI_GameDialog* root = node();
    if (et != 1 || !root || !root->m_goalPanel)
        return;
    Select(root->m_goalPanel->m_ctrl_num_show, 1);
    SetText(root->m_goalPanel->m_Num, fmt::format("+{0}", addCount));
    SetText(root->m_goalPanel->m_ctrlNum, fmt::format("+{0}", addCount));
    PlayAnimation(root->m_goalPanel->m_Digital_animation.Get(), {this, [this] {
                                                                     if (Match3::UI_GameDialog* hud = node();
                                                                         hud && hud->m_goalPanel)
                                                                         Select(hud->m_goalPanel->m_ctrl_num_show, 0);
                                                                 }});
}

// Creates the effect under this view and, when the panel has a holder, hosts it there. If the
// creation fails, a warning is logged and no removal is scheduled.
void ZViewDialogGame::ShowEffect(const std::string& path) {
    const Handle<SceneObject> effect = UiTemplates::Instantiate(path, GetObject());
    Match3::UI_GameDialog* root = node();
    if (!effect) {
        Log::Warning("No effect " + path);
        return;
    }
    if (root && root->m_goalPanel && root->m_goalPanel->m_holder)
        root->m_goalPanel->m_holder->SetHosted(effect.Get());
    // The delayed work keeps a handle rather than a plain pointer and tests it first, since the
    // effect may have been destroyed by other means before the time is up.
    StartRoutine(CommonUtils::DelayWork(effectSeconds, {this, [effect] {
                                                            if (effect)
                                                                effect->Destroy();
                                                        }}));
}

void ZViewDialogGame::DisposableCD() {
    cd.Stop();
}

// The balloon gift

namespace {

// The balloon row in force (by VIP state and advert group).
Ref<Config::BalloonGiftConfig::Row> BalloonConfig() {
    const Ref<ZBalloonData> balloon = ZLiveSections::Current().balloon;
    return balloon ? balloon->GetCurConfig() : nullptr;
}

} // namespace

int64_t ZViewDialogGame::BalloonSecondsLeft() const {
    const Ref<ZBalloonData> balloon = ZLiveSections::Current().balloon;
    return balloon ? balloon->GetCountdownCD() : 0;
}

// Shows the balloon and starts its countdown. Work left from an earlier balloon is stopped first,
// the disappearance so that it does not take the new one away, the ticker so that two do not run
// at once.
void ZViewDialogGame::ShowBalloon(int ty) {
    Match3::UI_GameDialog* root = node();
    if (!root || !root->m_balloon)
        return;
    Match3::UI_Match3BalloonGift& balloon = *root->m_balloon;
    if (balloon.m_disappear)
        balloon.m_disappear->Stop(false);
    const bool vip = ZStoreSections::Current().vip && ZStoreSections::Current().vip->IsVIPNow();
    TAUtil::Track("balloon_display", Json{{"vip_type", vip ? "vip" : "normal"}});
    balloonType = ty;
    balloon.SetTouchable(true);
    const auto config = BalloonConfig();
    SetText(balloon.m_ctrltime, ZTimeUtils::SecondFormat_EnergyOrPreBooster(config ? config->durationTime : 0, 0));
    balloon.SetAlpha(1);
    // Stored before the first tick, since the countdown that tick reads comes from the same
    // record.
    if (const Ref<ZBalloonData> record = ZLiveSections::Current().balloon)
        record->lastPopupTime(ZTimeUtils::StableServerTime());
    // Runs once a second. While time is left it just rewrites the label; at zero it blocks presses
    // first, so the balloon cannot be opened while it fades, then cancels the appearance, plays
    // the disappearance and stops the ticker.
    const auto tick = [this] {
        Match3::UI_GameDialog* hud = node();
        if (!hud || !hud->m_balloon)
            return;
        const int64_t left = BalloonSecondsLeft();
        if (left > 0) {
            SetText(hud->m_balloon->m_ctrltime, ZTimeUtils::SecondFormat_EnergyOrPreBooster(left, 0));
            return;
        }
        hud->m_balloon->SetTouchable(false);
        if (hud->m_balloon->m_appear)
            hud->m_balloon->m_appear->Stop(false);
        PlayAnimation(hud->m_balloon->m_disappear.Get(), {});
        DisposableCD();
    };
    cd.Stop();
    // The direct call sets the label at once instead of a second later. The ticker starts only if
    // time is left, as a call at zero has already ended the countdown and would do so again.
    tick();
    if (BalloonSecondsLeft() > 0)
        cd = Repeat(1.0f, tick);
    Select(balloon.m_show, 0);
    Select(balloon.m_ctrl_vip, vip ? 1 : 0);
    // Three stages follow one another through callbacks: the appearance, then the switch of m_show
    // to 1 with the eject animation, then the scale set back to 1. A missing HUD or balloon ends
    // the chain.
    PlayAnimation(balloon.m_appear.Get(), {this, [this] {
                                               Match3::UI_GameDialog* hud = node();
                                               if (!hud || !hud->m_balloon)
                                                   return;
                                               Select(hud->m_balloon->m_show, 1);
                                               PlayAnimation(hud->m_balloon->m_eject.Get(),
                                                             {this, [this] {
                                                                  if (Match3::UI_GameDialog* shown = node();
                                                                      shown && shown->m_balloon)
                                                                      shown->m_balloon->SetScale({1, 1});
                                                              }});
                                           }});
}

void ZViewDialogGame::HideBalloon() {
    DisposableCD();
    Match3::UI_GameDialog* root = node();
    if (root && root->m_balloon) {
        root->m_balloon->SetTouchable(false);
        // Init leaves the balloon at alpha 0, so a hide request before one was shown plays
        // nothing. The appear and eject animations are stopped, as they would go on changing the
        // widget during the disappearance.
        if (root->m_balloon->Alpha() > 0) {
            if (root->m_balloon->m_appear)
                root->m_balloon->m_appear->Stop(false);
            if (root->m_balloon->m_eject)
                root->m_balloon->m_eject->Stop(false);
            PlayAnimation(root->m_balloon->m_disappear.Get(), {});
        }
    }
    // The next balloon draws its gift afresh; the record reaches the save file with its next announcement.
    if (const Ref<ZBalloonData> balloon = ZLiveSections::Current().balloon)
        balloon->_data->balloonGiftTrigger = false;
}

// The classic match-3 controller's HUD calls

void ZViewDialogGame::Init(ZEraseMapController& controller) {
    // Separate from Init() without arguments: it changes nothing on screen, and it keeps the
    // controller's data for GetTargetIndex, which finds no target until this has run.
    _controller = &controller;
    _runtime = controller.eraseRuntime();
}

void ZViewDialogGame::SetVisible(bool visible) {
    ZViewDialogOf<Match3::UI_GameDialog>::SetVisible(visible);
}

void ZViewDialogGame::UpdateNewLevel() {
    MoveChanged();
    InitTarget();
    UpdateEnergy();
}

void ZViewDialogGame::AppearWithTargetDisplay(Action action) {
    // Appear gets an empty callback and action is called right after it, so the caller does not
    // wait for the animation to end.
    Appear({});
    if (action)
        action();
}

void ZViewDialogGame::EnergyPrepare() {
    UpdateEnergy();
}

void ZViewDialogGame::EnergyEnd() {}

void ZViewDialogGame::PlayTargetCollect(ZLvTarget target) {}

void ZViewDialogGame::FinishBooster(const std::string& boosterId, bool flag) {}

void ZViewDialogGame::MoveChanged() {}

void ZViewDialogGame::InitTarget() {}

void ZViewDialogGame::UpdateEnergy() {}

Rect ZViewDialogGame::BoardScreenArea() const {
    // The bound component is reached through the view's one accessor, which does not change the view.
    return const_cast<ZViewDialogGame*>(this)->mapArea();
}

Vec3 ZViewDialogGame::GetEnergyPosition() const {
    return GetObject()->Position();
}

float ZViewDialogGame::energyPrepareTime() const {
    return ENERGY_PREPARE_TIME;
}

Vec3 ZViewDialogGame::GetLimitLabelPosition(bool timeMode) const {
    const Handle<SceneObject>& label = timeMode ? limitLabelTime : limitLabelMove;
    return label ? label->Position() : GetObject()->Position();
}

Vec3 ZViewDialogGame::GetTargetPosition(ZLvTarget target) const {
    return GetObject()->Position();
}

Vec2 ZViewDialogGame::GetTargetSize(ZLvTarget target) const {
    return {100, 100};
}

// Gives the target's place in the goal list, or -1 if it is not there or no controller has been
// set. The list is searched from the back, so if a target occurs at 0 and 2 the answer is 2.
int32_t ZViewDialogGame::GetTargetIndex(ZLvTarget target) const {
    if (!_runtime)
        return -1;
    const std::vector<ZLevelTargetData>& goals = _runtime->goal().targets();
    for (int32_t i = static_cast<int32_t>(goals.size()) - 1; i >= 0; --i)
        if (goals[static_cast<size_t>(i)].target == target)
            return i;
    return -1;
}

// A target that is absent from the goals counts as finished, and so before Init(controller) does
// each target but COIN. COIN is reported as unfinished in every case.
bool ZViewDialogGame::IsTargetDisplayFinished(ZLvTarget target) const {
    return target != ZLvTarget::COIN && GetTargetIndex(target) == -1;
}

void ZViewDialogGame::IncreaseTargetDisplay(ZLvTarget target) {}
