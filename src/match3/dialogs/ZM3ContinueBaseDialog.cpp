/*
 * Offers a player who has run out of moves or time a paid continuation, and ends the level when it
 * is declined. The base dialog handles both answers, while the two derived dialogs look up the
 * price entry and fill in the labels. Purchase and close share _answered, so only one of them
 * takes effect. Either way the dialog is popped first, and the events that change the level are
 * sent from the manager's follow-up.
 */
#include "match3/dialogs/ZM3ContinueBaseDialog.h"

#include "events/Analytics.h"
#include "events/Framework.h"
#include "events/Match3.h"
#include "events/PlayerData.h"
#include "events/Store.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/session/ZEraseGameLogic.h"
#include "platform/base/Log.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/Selectables.h"
#include "platform/scene/Description.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizeLabel.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

using namespace M3DialogKit;

// Continue purchases are recorded under "continue1" to "continue5"; later ones share the last slot.
constexpr int32_t lastContinueSlot = 5;

} // namespace

void ZM3ContinueBaseDialog::Describe(Description<ZM3ContinueBaseDialog>& type) {
    type.Base<ZGameDialogBase>()
        .Handler("OnPurchase", &ZM3ContinueBaseDialog::OnPurchase)
        .Handler("OnClose", &ZM3ContinueBaseDialog::OnClose);
}
REGISTER_COMPONENT(ZM3ContinueBaseDialog);

void ZM3ContinueBaseDialog::OnCreated() {
    ZGameDialogBase::OnCreated();
    StyleTexts(*GetObject());
    WireButton(GetObject(), "panel/buy", {this, &ZM3ContinueBaseDialog::OnPurchase});
    WireButton(GetObject(), "panel/close", {this, &ZM3ContinueBaseDialog::OnClose});
}

// Keeps what a later purchase or close needs. The price entry is not set here: the derived Init
// methods fill it in afterwards, and OnPurchase does nothing without it. The answer is not called
// by this class, only handed on by OnClose.
void ZM3ContinueBaseDialog::Init(const Ref<ZEraseRuntimeData>& runtime, Callback<void(bool)> answer) {
    runtimeData = runtime;
    callback = std::move(answer);
    // A continuation that would add nothing is not offered; giving up stays open.
    const Handle<SceneObject> buy = GetObject()->Find("panel/buy");
    if (const Handle<UiButton> button = buy ? buy->GetComponent<UiButton>() : nullptr)
        button->interactable = CanContinue();
}

bool ZM3ContinueBaseDialog::CanContinue() const {
    return runtimeData && ZEraseGameLogic::ContinueAmount(runtimeData->mode()) > 0;
}

// Only asks for the payment; the continuation itself is granted in the lambda once the payment has
// succeeded. Until then _answered stays false, so after a refused payment the player can still buy
// or close.
void ZM3ContinueBaseDialog::OnPurchase() {
    if (!runtimeData || !entry || _answered)
        return;
    // The rules would take the gems and add no moves or time, leaving a level that can neither go on nor end.
    if (!CanContinue()) {
        Log::Warning(
            fmt::format("a continuation of a {0} page adds nothing and is not sold", EnumName(runtimeData->mode())));
        return;
    }
    // With 0 continues bought the key is "continue1"; with 7, min(8, 5) gives "continue5".
    const int32_t number = std::min(runtimeData->ContinueTimes() + 1, lastContinueSlot);
    const std::string key = "continue" + std::to_string(number);
    const Handle<ZM3ContinueBaseDialog> self = this;
    const auto bought = [self](bool success) {
        // The answer may come when the dialog is gone or has already been answered, and then
        // nothing is granted.
        if (!success || !self || self->_answered)
            return;
        self->_answered = true;
        // The runtime data and the price are copied out of the dialog, because the follow-up runs
        // after the pop and must not rely on its fields.
        const Ref<ZEraseRuntimeData> runtime = self->runtimeData;
        const auto price = self->entry;
        // The dialog's own bus handle goes with it; the manager's carries the rest.
        const Handle<ZUIManager> dialogs = ZUIManager::Instance();
        if (!dialogs)
            return;
        dialogs->PopDialog(Handle<ZGameDialogBase>(self.Get()),
                           {dialogs.Get(), [dialogs, runtime, price] {
                                ZGameEventComponent& events = dialogs->GetEventComp();
                                // The level gets its moves or time first. The continue count goes
                                // up only after both events have been sent, and the next dialog
                                // takes its price from the raised count.
                                events.Send<GameEvents::AddMoveOrTime>();
                                events.Send(GameEvents::PurchaseContinue::Create(price, runtime->mode()));
                                runtime->increaseContinueTimes();
                                runtime->CostGemInGame(price->CostGem);
                            }});
    };
    GetEventComp().Send(
        GameEvents::UserCheckAndCostItem::Create(Common::ItemType::gem, entry->CostGem, {this, bought}, key, true));
    auto report = GameEvents::ZGB_SendBoosterUseBi::Create();
    report->flag = runtimeData->UUID();
    report->itemType = key;
    report->beforeNum = 0;
    report->afterNum = 0;
    GetEventComp().Send(std::move(report));
}

// Giving up. The _answered test makes a second press, or a close after a purchase, do nothing. The
// waiting answer travels with the end-game event, so whoever handles that event can reply to it.
void ZM3ContinueBaseDialog::OnClose() {
    if (_answered)
        return;
    _answered = true;
    const Handle<ZUIManager> dialogs = ZUIManager::Instance();
    if (!dialogs)
        return;
    const Ref<ZEraseRuntimeData> runtime = runtimeData;
    const Callback<void(bool)> answer = callback;
    dialogs->PopDialog(Handle<ZGameDialogBase>(this),
                       {dialogs.Get(), [dialogs, runtime, answer] {
                            dialogs->GetEventComp().Send(GameEvents::EraseTryEndGame::Create(runtime, answer));
                        }});
}

// ZM3GameContinueDialog

void ZM3GameContinueDialog::ExtraItem::Describe(Description<ExtraItem>& type) {
    type.Field("extra", &ExtraItem::extra).Field("extraIcon", &ExtraItem::extraIcon);
}

void ZM3GameContinueDialog::Describe(Description<ZM3GameContinueDialog>& type) {
    type.Base<ZM3ContinueBaseDialog>()
        .Field("targets", &ZM3GameContinueDialog::targets)
        .Field("time", &ZM3GameContinueDialog::time)
        .Field("move", &ZM3GameContinueDialog::move)
        .Field("extra", &ZM3GameContinueDialog::extra)
        .Field("power", &ZM3GameContinueDialog::power)
        .Field("costGem", &ZM3GameContinueDialog::costGem)
        .Field("title", &ZM3GameContinueDialog::title);
}
REGISTER_COMPONENT(ZM3GameContinueDialog);

void ZM3GameContinueDialog::OnViewStarted() {
    ZM3ContinueBaseDialog::OnViewStarted();
    PlaySound("m_fail");
}

// The base Init must come first, since it stores the runtime data and sets the buy button's state.
// Without runtime data the labels stay as they are.
void ZM3GameContinueDialog::Init(const Ref<ZEraseRuntimeData>& runtime, Callback<void(bool)> answer) {
    ZM3ContinueBaseDialog::Init(runtime, std::move(answer));
    if (!runtime)
        return;
    // The price depends on how many continues this level has already had, so it is looked up each
    // time the dialog is set up.
    entry = ContinuePrice(runtime->ContinueTimes());
    const ZMapMode mode = runtime->mode();
    // Every mode other than TIME gets the text about steps, whereas the two rows below appear only
    // for their own mode, so a third mode would show neither.
    if (title)
        ZLocalizeLabel::SetText(*title, mode == ZMapMode::TIME ? "TID_CODE_NO_MORE_TIME" : "TID_CODE_NO_MORE_STEP");
    // The sign is turned for display: an EnterLife() of 5 is shown as "-5".
    SetText(power, std::to_string(-EnterLife()));
    // With no price entry the label is blank, and OnPurchase refuses as well.
    SetText(costGem, entry ? std::to_string(entry->CostGem) : std::string());
    Show(time, mode == ZMapMode::TIME);
    Show(move, mode == ZMapMode::MOVE);
    // The bonus row needs both a price entry and an extra booster in it; the icon is set only
    // then, as entry may be null otherwise.
    const bool hasExtra = entry && HasExtraBooster(entry->ExtraBooster);
    Show(extra.extra, hasExtra);
    if (hasExtra)
        ShowSprite(extra.extraIcon, entry->ExtraBoosterIcon);
    // The offer's line and the bonus row share the room between the goals and the button; alone, the line takes
    // its middle rather than leaving the row's place empty.
    const Handle<SceneObject> goals = GetObject()->Find("panel/targets");
    const Handle<SceneObject> buy = GetObject()->Find("panel/buy");
    if (goals && buy)
        SpreadColumn({time.Get(), move.Get(), extra.extra.Get()}, *goals, *buy);
    ShowGoalProgress(targets, *runtime);
}

// ZGameGoldLevelAddTimeDialog

void ZGameGoldLevelAddTimeDialog::Describe(Description<ZGameGoldLevelAddTimeDialog>& type) {
    type.Base<ZM3ContinueBaseDialog>()
        .Field("goldX1", &ZGameGoldLevelAddTimeDialog::goldX1)
        .Field("goldX2", &ZGameGoldLevelAddTimeDialog::goldX2)
        .Field("goldX3", &ZGameGoldLevelAddTimeDialog::goldX3)
        .Field("costGem", &ZGameGoldLevelAddTimeDialog::costGem)
        .Field("extra", &ZGameGoldLevelAddTimeDialog::extra)
        .Field("extraRoot", &ZGameGoldLevelAddTimeDialog::extraRoot);
}
REGISTER_COMPONENT(ZGameGoldLevelAddTimeDialog);

// Sets up the same offer for the gold level, with the multiplier picture in place of the goals and
// the move or time rows. As in the other dialog, the base Init runs first and entry is filled in
// here for OnPurchase.
void ZGameGoldLevelAddTimeDialog::Init(const Ref<ZEraseRuntimeData>& runtime, Callback<void(bool)> answer) {
    ZM3ContinueBaseDialog::Init(runtime, std::move(answer));
    if (!runtime)
        return;
    entry = ContinuePrice(runtime->ContinueTimes());
    SetText(costGem, entry ? std::to_string(entry->CostGem) : std::string());
    const bool hasExtra = entry && HasExtraBooster(entry->ExtraBooster);
    Show(extraRoot, hasExtra);
    if (hasExtra)
        ShowSprite(extra, entry->ExtraBoosterIcon);
    // All three pictures are hidden first, so that exactly one is left showing after the switch,
    // even if Init runs again with another multiplier.
    Show(goldX1, false);
    Show(goldX2, false);
    Show(goldX3, false);
    // A multiplier of 1 or 2 has its own picture. Any other value, 3 as well as 0 or 7, shows
    // goldX3.
    switch (runtime->glodMultiply()) {
    case 1: Show(goldX1, true); break;
    case 2: Show(goldX2, true); break;
    default: Show(goldX3, true); break;
    }
}
