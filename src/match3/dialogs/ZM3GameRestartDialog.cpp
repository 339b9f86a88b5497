/*
 * Offers another start of a level or the way home, and shows the energy a start costs. Play checks
 * the energy first and the level second, and a refusal leaves the dialog open. Both ways out send
 * EraseEndGame before the event that leads on, and taking one of them blocks the other.
 */
#include "match3/dialogs/ZM3GameRestartDialog.h"

#include "app/runtime/ZGameRuntime.h"
#include "events/Framework.h"
#include "events/Match3.h"
#include "events/Tile.h"
#include "match3/dialogs/M3DialogKit.h"
#include "platform/canvas/Graphics.h"
#include "platform/scene/Description.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZUserData.h"
#include "ui/dialogs/ZUIManager.h"

namespace {

using namespace M3DialogKit;

} // namespace

void ZM3GameRestartDialog::Describe(Description<ZM3GameRestartDialog>& type) {
    type.Base<ZM3StartBaseDialog>()
        .Field("power", &ZM3GameRestartDialog::power)
        .Handler("Play", &ZM3GameRestartDialog::Play)
        .Handler("OnClose", &ZM3GameRestartDialog::OnClose);
}
REGISTER_COMPONENT(ZM3GameRestartDialog);

void ZM3GameRestartDialog::OnCreated() {
    ZM3StartBaseDialog::OnCreated();
    WireButton(GetObject(), "panel/play", {this, &ZM3GameRestartDialog::Play});
}

void ZM3GameRestartDialog::OnViewStarted() {
    ZM3StartBaseDialog::OnViewStarted();
    GetEventComp().Send(GameEvents::PopConditionEv::Create(Common::PopCondition::m3_fail));
}

void ZM3GameRestartDialog::Init(int32_t levelId) {
    ZM3StartBaseDialog::Init(levelId);
    // An EnterLife() of 5 is shown as -5.
    SetText(power, std::to_string(-EnterLife()));
}

void ZM3GameRestartDialog::Play() {
    // The stack is cleared without the closing blocker, so a second press would pay and count a second start.
    if (_played || _leaving)
        return;
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    const ZEnergyData* energy = player && player->ZEnergyData ? player->ZEnergyData.get() : nullptr;
    // Missing player or energy data counts as too little energy. Unlimited energy skips the
    // comparison; otherwise, with a cost of 5, an energy of 5 is enough and 4 opens the energy
    // dialog.
    if (!energy || (!energy->hasUnlimitedEnergy() && energy->curValue() < EnterLife())) {
        GetEventComp().Send<GameEvents::ShowEnergyDialog>();
        return;
    }
    if (!CanPlay()) {
        GetEventComp().Send(GameEvents::PromptShowTip::Create(Translate("TID_CODE_LEVEL_UNAVAILABLE")));
        return;
    }
    // Set only after both checks have passed, so a refused press can be repeated.
    _played = true;
    ZGameEventComponent& events = GetEventComp();
    // The level, pages and boosters are copied before EraseEndGame goes out, because clearing the
    // stack can take this dialog and its fields with it.
    const int32_t level = _levelId;
    const auto pages = _eraseMapDatas;
    const auto boosters = GetUsedBoosters();
    // The old game has to end before the new one is started.
    events.Send<GameEvents::EraseEndGame>();
    events.Send(GameEvents::ErasePlayLevel::Create(level, pages, boosters));
}

void ZM3GameRestartDialog::OnClose() {
    if (_played || _leaving)
        return;
    // Blocks a second close, and also a press on Play while the dialog is going away.
    _leaving = true;
    const Handle<ZUIManager> dialogs = ZUIManager::Instance();
    if (!dialogs)
        return;
    // The callback is bound to the manager and sends through it, so it does not need this dialog
    // after the pop.
    dialogs->PopDialog(Handle<ZGameDialogBase>(this), {dialogs.Get(), [dialogs] {
                                                           ZGameEventComponent& events = dialogs->GetEventComp();
                                                           events.Send<GameEvents::EraseEndGame>();
                                                           events.Send(GameEvents::GameToHome::Create(
                                                               false, false, Action(), Action(), ToHomeType::None));
                                                       }});
}
