/*
 * Runs the energy popup and a small component that switches a scene object by the unlimited-energy
 * state. The view owns the widgets and turns taps on its close, play and refill buttons into
 * signals; the mediator listens to those signals and does the closing, the move to a level and the
 * spending of gems. Data flows the other way: the mediator fetches the player's energy and hands
 * it to the view to draw, once on show, then on a timer and on energy events. The rewarded advert
 * is the exception, since the view handles it alone, from the tap to the added point.
 */
#include "home/windows/energy/EnergyView.h"

#include "analytics/TAUtil.h"
#include "app/runtime/ZGameRuntime.h"
#include "events/PlayerData.h"
#include "events/Tile.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Common.h"
#include "schema/tables/Game.h"
#include "store/SlotType.h"
#include "store/ZAdsManager.h"
#include "tables/Table.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Main.h"

#include <string>

namespace {

// Sets how often the open window is redrawn, and so the step in which its countdown text moves.
constexpr float refreshSeconds = 1.0f;
constexpr const char* refillSlot = "refillEnergy";
// Further taps on the advert point within this time are ignored.
constexpr float advertCooldownSeconds = 1.0f;

// Both the refill button's label and the charge itself read the price here, so the two come from
// the same config row. Without that row the price is 0.
int32_t RefillEnergyPrice() {
    const Ref<Config::GameConfig::Row> config = Config::Table<Config::GameConfig>::FindBy_Id(1);
    return config ? config->RefillEnergyPrice : 0;
}

// Takes a localization key, not finished text; numbers and countdowns are set without it because
// they must not be looked up. A null field is skipped.
void SetText(TextField* field, const std::string& key) {
    if (field)
        field->SetText(LocalizationUtil::Translate(key));
}

void SetNumber(TextField* field, int32_t value) {
    if (field)
        field->SetText(std::to_string(value));
}

} // namespace

// EnergyView

void EnergyView::Describe(Description<EnergyView>& type) {
    type.Base<FPopupView>();
}
REGISTER_COMPONENT(EnergyView);

void EnergyView::OnCreated() {
    FPopupView::OnCreated();
    _energyPanel = uiNode ? uiNode->As<Main::UI_EnergyPanel>() : nullptr;
    // Runs before the panel check below because it makes the same check itself.
    InitView();
    if (!_energyPanel)
        return;
    SetOnClick(_energyPanel->m_closeButton.Get(), {this, [this] { closeButtonClicked.Dispatch(); }});
    SetOnClick(_energyPanel->m_buttonGoChallenge.Get(), {this, [this] { challengeButtonClicked.Dispatch(); }});
    SetOnClick(_energyPanel->m_buttonFullEnergy.Get(), {this, [this] { refillButtonClicked.Dispatch(); }});
    if (_energyPanel->m_desText)
        _energyPanel->m_desText->AddClick({this, [](ClickEvent&) { Log::Info("点击了文本"); }});
    SetUpAdvertPoint();
}

// Sets the labels that do not depend on the player's energy, so once at creation is enough.
// Whatever changes with energy is written by UpdateUI.
void EnergyView::InitView() {
    if (!_energyPanel)
        return;
    if (_energyPanel->m_energyBox)
        _energyPanel->m_energyBox->SetTitle(LocalizationUtil::Translate("TID_ENERGYPANEL_ENERGYBOX"));
    if (_energyPanel->m_buttonGoChallenge)
        _energyPanel->m_buttonGoChallenge->SetTitle(LocalizationUtil::Translate("TID_ENERGYPANEL_BUTTONGOCHALLENGE"));
    if (_energyPanel->m_buttonFullEnergy)
        SetText(_energyPanel->m_buttonFullEnergy->m_titleText.Get(), "TID_ENERGYPANEL_DIABTN");
}

// The advert point is offered only when a rewarded advert can play now within the day's cap; otherwise the button
// stays hidden for the life of the window.
void EnergyView::SetUpAdvertPoint() {
    if (!_energyPanel || !_energyPanel->m_energyBox)
        return;
    Widget& advert = *_energyPanel->m_energyBox;
    if (!ZAdsManager::CheckCanPlayVideoAds(false, true)) {
        advert.SetVisible(false);
        CentreRefillAlone();
        return;
    }
    // Tracked only past the early return above, so a window that hides the button does not report
    // it.
    TAUtil::TrackAdsBtn(SlotName(SlotType::EnegyRecover));
    advert.clickCooldown = advertCooldownSeconds;
    SetOnClick(&advert, {this, [this] { OnAdvertPoint(); }});
}

// Without the advert point beside it, the refill button takes the middle of their row.
void EnergyView::CentreRefillAlone() {
    if (!_energyPanel || !_energyPanel->m_buttonFullEnergy)
        return;
    Widget& refill = *_energyPanel->m_buttonFullEnergy;
    // Only x changes, so the button stays in its row. With a panel 600 wide and a button 200 wide,
    // x becomes (600 - 200) / 2 = 200, which leaves 200 on either side.
    refill.SetPosition({(_energyPanel->Size().x - refill.Size().x) / 2, refill.Position().y});
}

void EnergyView::OnAdvertPoint() {
    // The tap itself grants nothing; the point is added in OnAdvertWatched, which is passed as a
    // callback.
    ZAdsManager::ShowRewardVideo(SlotType::EnegyRecover, {this, [this] { OnAdvertWatched(); }}, {}, true);
}

void EnergyView::OnAdvertWatched() {
    if (const Ref<ZUserData> player = ZGameRuntime::UserData(); player && player->ZEnergyData)
        player->ZEnergyData->IncreaseEnergy(1, false);
    // The panel is checked again because this runs from a callback, some time after the tap.
    // Hiding the button limits the window to one advert point, and the refill button then moves
    // into the space left.
    if (_energyPanel && _energyPanel->m_energyBox)
        _energyPanel->m_energyBox->SetVisible(false);
    CentreRefillAlone();
}

// Picks one of three states and selects the matching controller page: 2 for unlimited, 0 for still
// refilling, 1 for full. Unlimited is tested first, so it wins whatever the current value is. Each
// branch writes only its own texts, and the other fields keep what an earlier call put there; the
// full state, for example, leaves the countdown fields alone.
void EnergyView::UpdateUI(const ZEnergyData& zEnergyData) {
    Main::UI_EnergyPanel* panel = _energyPanel.Get();
    if (!panel)
        return;
    if (zEnergyData.hasUnlimitedEnergy()) {
        panel->m_ctrl_energy->SetSelectedIndex(2);
        SetText(panel->m_leftTimeTitle.Get(), "TID_UI_COUNTDOWN_UNLIMITED");
        if (panel->m_leftTimeNum)
            panel->m_leftTimeNum->SetText(ZEnergyTimeFormatUtils::UpdateUnlimitedRemainTime());
        SetText(panel->m_titleText.Get(), "TID_UI_ENERGY_UNLIMITED");
        SetText(panel->m_desText.Get(), "TID_UI_ENERGY_UNLIMITED_DESC");
    } else if (!zEnergyData.hasFullEnergy()) {
        panel->m_ctrl_energy->SetSelectedIndex(0);
        SetText(panel->m_leftTimeTitle.Get(), "TID_UI_COUNTDOWN_RESTORE");
        SetText(panel->m_titleText.Get(), "TID_UI_REFILL_ENERGY");
        SetNumber(panel->m_energyNumber.Get(), zEnergyData.curValue());
        if (panel->m_leftTimeNum)
            panel->m_leftTimeNum->SetText(ZEnergyTimeFormatUtils::UpdateHeartCdTime());
        SetText(panel->m_desText.Get(), "TID_UI_REFILL_ENERGY_DESC");
        // InitView gave this text its wording; here its `title` and `count` variables are filled
        // in. A configured price of 100 puts "100" into `count`.
        if (panel->m_buttonFullEnergy && panel->m_buttonFullEnergy->m_titleText) {
            panel->m_buttonFullEnergy->m_titleText->SetVar("title", LocalizationUtil::Translate("TID_CODE_RIFILL_NOW"));
            panel->m_buttonFullEnergy->m_titleText->SetVar("count", std::to_string(RefillEnergyPrice()));
        }
    } else {
        panel->m_ctrl_energy->SetSelectedIndex(1);
        SetText(panel->m_titleText.Get(), "TID_UI_ENERGY_FULL");
        SetNumber(panel->m_energyNumber.Get(), zEnergyData.curValue());
        SetText(panel->m_desText.Get(), "TID_UI_ENERGY_FULL_DESC");
    }
}

// EnergyMediator

Handle<PopupView> EnergyMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

Handle<EnergyView> EnergyMediator::energyView() const {
    return GetView().As<EnergyView>();
}

// Inside the class this method's name hides the type of the same name, which is why the code below
// writes `::ZEnergyData` when it means the type. The result is null while there is no user data,
// and callers check for that.
Ref<ZEnergyData> EnergyMediator::ZEnergyData() const {
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    return player ? player->ZEnergyData : nullptr;
}

void EnergyMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    const Handle<EnergyView> view = energyView();
    ZGameEventComponent& events = GetEventComp();
    events.AddListener(view->closeButtonClicked, {this, &EnergyMediator::closeBtnClicked});
    events.AddListener(view->challengeButtonClicked, {this, &EnergyMediator::goChallenge});
    events.AddListener(view->refillButtonClicked, {this, &EnergyMediator::refillEnergy});
    // Redraws on an energy change at once, without waiting for the next timer tick.
    events.Listen<UserDataProps::Energy>({this, [this] { UpdateUI(); }});
}

void EnergyMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    UpdateUI();
    // The countdown moves on even when no energy event arrives, so the window is also redrawn
    // every second. The first draw above keeps it from showing unfilled texts until the first
    // tick.
    _refresh = energyView()->Repeat(refreshSeconds, [this] { UpdateUI(); });
}

void EnergyMediator::UpdateUI() {
    const Handle<EnergyView> view = energyView();
    if (const Ref<::ZEnergyData> energy = ZEnergyData(); view && energy)
        view->UpdateUI(*energy);
}

void EnergyMediator::closeBtnClicked() {
    MediatedBasePopupView()->Close();
}

void EnergyMediator::goChallenge() {
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    // Level 0 is sent when there is no user data. The request goes out before the window starts to
    // close.
    GetEventComp().Send(GameEvents::Tile::TilePrepare::Create(player ? player->GetLevel() : 0));
    MediatedBasePopupView()->Close();
}

void EnergyMediator::refillEnergy() {
    // With energy already full the refill would add nothing, so no gems are asked for.
    if (const Ref<::ZEnergyData> energy = ZEnergyData(); !energy || energy->hasFullEnergy())
        return;
    // Payment is answered through the callback, and energy is filled only when `paid` is true. The
    // energy data is fetched again at that point instead of being kept from the check above, so
    // the refill goes to the data that is current when the answer comes.
    GetEventComp().Send(GameEvents::UserCheckAndCostItem::Create(Common::ItemType::gem, RefillEnergyPrice(),
                                                                 {this,
                                                                  [this](bool paid) {
                                                                      if (!paid)
                                                                          return;
                                                                      if (const Ref<::ZEnergyData> energy =
                                                                              ZEnergyData())
                                                                          energy->StuffUpEnergy();
                                                                  }},
                                                                 refillSlot, true));
}

// ZUnlimitedEnergyComp

void ZUnlimitedEnergyComp::Describe(Description<ZUnlimitedEnergyComp>& type) {
    type.Field("target", &ZUnlimitedEnergyComp::target)
        .Field("activeWhenUnlimited", &ZUnlimitedEnergyComp::activeWhenUnlimited);
}
REGISTER_COMPONENT(ZUnlimitedEnergyComp);

void ZUnlimitedEnergyComp::OnStarted() {
    GetEventComp().Listen<UserDataProps::Energy>({this, [this] { OnEnergyChanged(); }});
    // The listener reports later changes only, so the starting state has to be applied here.
    OnEnergyChanged();
}

void ZUnlimitedEnergyComp::OnEnergyChanged() {
    if (!target)
        return;
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    const bool unlimited = player && player->ZEnergyData && player->ZEnergyData->hasUnlimitedEnergy();
    // Comparing the two flags serves both modes. With `activeWhenUnlimited` false, the target
    // shows when `unlimited` is false too, and hides once it turns true. Missing user or energy
    // data counts as not unlimited.
    target->SetActive(unlimited == activeWhenUnlimited);
}

auto EnergyView::Panel() const -> Main::UI_EnergyPanel* {
    return _energyPanel.Get();
}

auto EnergyMediator::GetPopupType() const -> PopupType {
    return PopupType::Energy;
}
