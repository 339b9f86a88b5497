/*
 * Shows the player's energy in two forms with the same logic, one for a designed package and one
 * for a canvas. The count follows the energy property on the event bus through FollowEnergy, while
 * the countdown text, the plus sign and the unlimited state are refreshed by a repeating timer.
 * Both forms fetch the energy record anew for each update and skip the update while there is none.
 * Widgets are optional: one that is not assigned is left out.
 */
#include "playerdata/labels/ZUserEnergyComp.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/timers/LoopedCallback.h"
#include "events/PlayerData.h"
#include "events/Tile.h"
#include "platform/canvas/Graphics.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZUserData.h"
#include "ui/localization/ZLocalizationManager.h"
#include "ui/localization/ZLocalizeLabel.h"

namespace {

constexpr const char* energyFullKey = "TID_UI_ENERGY_FULL_RES";

void ShowObject(const Handle<SceneObject>& object, bool visible) {
    if (object)
        object->SetActive(visible);
}

} // namespace

int32_t ZUserEnergyComp::GetItemType() {
    return static_cast<int32_t>(Common::ItemType::energy);
}

ZEnergyData* ZUserEnergyComp::GetEnergyData() {
    // Null while no user data exists. The pointer belongs to the user data, so callers fetch it
    // for each update and do not keep it.
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    return userData ? userData->ZEnergyData.get() : nullptr;
}

void ZUserEnergyComp::OnClicked() {
    GetEventComp().Send<GameEvents::ShowEnergyDialog>();
}

void ZUserEnergyComp::FollowEnergy(Callback<void(int64_t)> show) {
    Init();
    // The handler takes no value from the event; it reads the record at that moment. ShowInitValue
    // gets the same callback, so the first value and later ones are displayed the same way.
    GetEventComp().Listen<UserDataProps::Energy>({this, [this, show] {
                                                      if (const ZEnergyData* energy = GetEnergyData())
                                                          show(energy->curValue());
                                                  }});
    ShowInitValue(show);
}

// The form for a designed package

void ZUserEnergyCompF::OnStarted() {
    if (textNum)
        FollowEnergy({this, [this](int64_t count) { Sync(textNum, count); }});
    UpdateUi();
}

void ZUserEnergyCompF::UpdateUi() {
    // One refresh right away, so that the first text does not wait for the first interval.
    UpdateUiImpl();
    Repeat(REFRESH_SECONDS, &ZUserEnergyCompF::UpdateUiImpl);
}

void ZUserEnergyCompF::UpdateUiImpl() {
    const ZEnergyData* energy = GetEnergyData();
    if (!energy)
        return;
    const bool unlimited = energy->hasUnlimitedEnergy();
    const bool full = energy->hasFullEnergy();
    if (plus)
        plus->SetVisible(!full && !unlimited);
    if (!textField)
        return;
    // Unlimited is tested before full, so when both hold the remaining unlimited time is shown,
    // not the full text.
    if (unlimited)
        textField->SetText(ZEnergyTimeFormatUtils::UpdateUnlimitedRemainTime());
    else if (full)
        textField->SetText(LocalizationUtil::Translate(energyFullKey));
    else
        textField->SetText(ZEnergyTimeFormatUtils::UpdateHeartCdTime());
}

// The form for a canvas

void ZUserEnergyCompU::Describe(Description<ZUserEnergyCompU>& type) {
    type.Base<ZUserResourceTarget>()
        .Field("energyCurValue", &ZUserEnergyCompU::energyCurValue)
        .Field("cdValue", &ZUserEnergyCompU::cdValue)
        .Field("limitedHeartGo", &ZUserEnergyCompU::limitedHeartGo)
        .Field("unlimitedHeartGo", &ZUserEnergyCompU::unlimitedHeartGo)
        .Field("plus", &ZUserEnergyCompU::plus)
        .Handler("OnClicked", &ZUserEnergyCompU::OnClicked);
}
REGISTER_COMPONENT(ZUserEnergyCompU);

void ZUserEnergyCompU::OnStarted() {
    if (energyCurValue)
        FollowEnergy({this, [this](int64_t count) { Sync(energyCurValue, count); }});
    UpdateUi();
}

void ZUserEnergyCompU::UpdateUi() {
    UpdateUiImpl();
    ZTimerManager::ScheduleTimedCallback(*GetObject(), REFRESH_SECONDS, {this, [this] {
                                                                             UpdateUiImpl();
                                                                             return false;
                                                                         }});
}

void ZUserEnergyCompU::UpdateUiImpl() {
    const ZEnergyData* energy = GetEnergyData();
    if (!energy)
        return;
    const bool unlimited = energy->hasUnlimitedEnergy();
    const bool full = energy->hasFullEnergy();
    // The limited and unlimited objects are switched in opposition. The count goes with the
    // limited one, so an unlimited period hides it.
    ShowObject(limitedHeartGo, !unlimited);
    if (energyCurValue)
        energyCurValue->GetObject()->SetActive(!unlimited);
    ShowObject(unlimitedHeartGo, unlimited);
    ShowObject(plus, !full && !unlimited);
    // The objects are switched before this test, so a canvas without a countdown text still shows
    // the right state.
    if (!cdValue)
        return;
    if (unlimited)
        cdValue->text = ZEnergyTimeFormatUtils::UpdateUnlimitedRemainTime();
    else if (full)
        ZLocalizeLabel::SetText(*cdValue, energyFullKey);
    else
        cdValue->text = ZEnergyTimeFormatUtils::UpdateHeartCdTime();
}
