/*
 * Turns sign-in requests from the event bus into rewards, for a single day and for the month as a
 * whole. Both claims take the same path: read the current section's data, stop if the claim was
 * made before or no config row applies, grant the item, mark the claim, then announce it by
 * events. The calendar is opened either by a shown feature or by a pop-up row. The second way
 * reports back through a trigger and leaves a stored setting, so that later rows are declined.
 */
#include "live/ZMonthlySignInLogic.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/time/ZTimeUtils.h"
#include "events/Analytics.h"
#include "events/Daily.h"
#include "events/Framework.h"
#include "events/PlayerData.h"
#include "events/Story.h"
#include "legacy_dialogs/monthly/ZMainMonthlySignInDialog.h"
#include "live/ZLiveSections.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Store.h"
#include "store/ZGrant.h"
#include "tables/Table.h"
#include "tables/ZGameTableTools.h"
#include "ui/dialogs/ZGameDialogBase.h"
#include "ui/dialogs/ZUIManager.h"

#include <chrono>

namespace {

constexpr const char* slot = "monthly";
constexpr int monthlySignInTask = 6;

// Gives -1 for an index outside the list, negative ones included: with three entries, index 2
// reads the last and index 3 yields -1. SignIn relies on this for months whose list is too short.
int At(const std::vector<int32_t>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : -1;
}

// An id without a table row gives invalid, so callers need no null check.
Common::ItemType TypeOf(int itemId) {
    const Ref<Config::ItemConfig::Row> item = Config::Table<Config::ItemConfig>::FindBy_Id(itemId);
    return item ? item->Type : Common::ItemType::invalid;
}

} // namespace

void ZMonthlySignInLogic::registerEvents() {
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<GameEvents::TryPopDialog>(
        {this, [this](GameEvents::TryPopDialog* pop) { OnTryPopDialog(pop->eventType, pop->trigger); }});
    // This way of opening leaves poppedKey untouched, so a later monthly_signin row may still try
    // the calendar.
    events->Listen<GameEvents::NewFeatureShown>({this, [this](GameEvents::NewFeatureShown* shown) {
                                                     if (shown->entry && shown->entry->Id == "monthly_sign_in")
                                                         ShowDialog();
                                                 }});
    events->Listen<GameEvents::MonthlySignIn>({this, &ZMonthlySignInLogic::SignIn});
    events->Listen<GameEvents::ClaimMonthlySignInBonus>({this, &ZMonthlySignInLogic::ClaimBonus});
}

Handle<ZGameDialogBase> ZMonthlySignInLogic::ShowDialog() {
    const Handle<ZUIManager> dialogs = ZUIManager::Instance();
    // Nothing comes back when the calendar is stacked already (the new-feature close may have opened it).
    const Handle<ZGameDialogBase> dialog =
        dialogs ? dialogs->PushDialogIfNotExist(ZMainMonthlySignInDialog::DialogName) : nullptr;
    if (const Handle<ZMainMonthlySignInDialog> calendar = dialog.As<ZMainMonthlySignInDialog>())
        calendar->Init();
    return dialog;
}

void ZMonthlySignInLogic::OnTryPopDialog(Common::PopEvent eventType, Callback<void(Handle<ZGameDialogBase>)> trigger) {
    // The event reaches the other pop-up logics too. A foreign type is left without a call to
    // trigger, because a null from here could overwrite the answer of the logic it was meant for.
    if (eventType != Common::PopEvent::monthly_signin)
        return;
    Settings& settings = Service<Settings>();
    // Declining does not set the key, so a player below the level is still shown the calendar once
    // the level is reached.
    if (ZGameRuntime::UserData()->GetLevel() < ZGameTableTools::MonthlySignInOpenLevel() ||
        settings.GetInt(poppedKey, 0) != 0) {
        trigger(nullptr);
        return;
    }
    const Handle<ZGameDialogBase> dialog = ShowDialog();
    trigger(dialog);
    // Set even if ShowDialog came back empty, so a calendar that was stacked already counts as
    // popped.
    settings.SetInt(poppedKey, 1);
}

void ZMonthlySignInLogic::SignIn() {
    ZMonthlySignInData& data = *ZLiveSections::Current().monthlySignIn;
    const int day = ZMonthlySignInData::Today();
    if (data.IsDayClaimed(day))
        return;
    const Ref<Config::MonthlySignInConfig::Row> config = ZMonthlySignInData::CurrentConfig();
    if (!config)
        return;
    // Days count from 1 and the lists from 0: day 1 reads entry 0.
    const int itemId = At(config->DayItemId, day - 1);
    const int count = At(config->DayItemNum, day - 1);
    // A day without an item or a count grants nothing, yet it is still marked and reported below.
    if (itemId > 0 && count > 0) {
        GetEventComp()->Send(GameEvents::UserResSyncPause::Create(TypeOf(itemId)));
        ZGrant::AddItem(itemId, count, slot);
    }
    // Marked before the events go out, and before ClaimedCount is read for the report.
    data.MarkDayClaimed(day);
    GetEventComp()->Send(GameEvents::MonthlySignInDataClaimed::Create(day, itemId));
    for (const Ref<Config::DailyQuestConfig::Row>& quest : Config::Table<Config::DailyQuestConfig>::Rows())
        if (quest && quest->Type == monthlySignInTask)
            GetEventComp()->Send(GameEvents::DailyTaskProgressAdded::Create(quest->Id, 1));
    // The reward is reported as "id:count", so 5 of item 1001 give "1001:5" and a day beyond the
    // lists gives "-1:-1".
    GetEventComp()->Send(GameEvents::ZGB_SendMonthlyBi::Create(
        std::chrono::system_clock::time_point(std::chrono::seconds(ZTimeUtils::StableServerTime())),
        std::to_string(itemId) + ":" + std::to_string(count), data.ClaimedCount()));
    GetEventComp()->Send(GameEvents::PlaySound::Create("ui_monthly", 1.0f, nullptr, false));
}

void ZMonthlySignInLogic::ClaimBonus() {
    ZMonthlySignInData& data = *ZLiveSections::Current().monthlySignIn;
    // Must precede the checks below, which are to see the bonus flags as they stand after the
    // roll.
    data.RollMonth();
    const Ref<Config::MonthlySignInConfig::Row> config = ZMonthlySignInData::CurrentConfig();
    if (!config || data.MonthlyBonusClaimed() || !data.MonthlyBonusClaimable())
        return;
    // Worked out once for two uses: the pause before the grant and the reward window after it.
    const bool furniture = static_cast<int>(TypeOf(config->MonthlyItemId)) == furnitureType;
    if (furniture)
        GetEventComp()->Send(GameEvents::UserResSyncPause::Create(Common::ItemType::furniture));
    ZGrant::AddItem(config->MonthlyItemId, config->MonthlyItemNum, slot);
    data.MarkBonusClaimed();
    GetEventComp()->Send(GameEvents::MonthlySignInBonusClaimed::Create(config->MonthlyItemId));
    GetEventComp()->Send(GameEvents::ZGB_SendMonthlyRewardBi::Create(std::to_string(config->MonthlyItemId) + ":" +
                                                                     std::to_string(config->MonthlyItemNum)));
    // The window comes last, when the item is granted and marked, so a missing manager or dialog
    // costs the display and not the reward.
    if (furniture)
        if (const Handle<ZUIManager> dialogs = ZUIManager::Instance())
            if (const Handle<ZMainMonthlyRewardDialog> reward =
                    dialogs->PushDialog(ZMainMonthlyRewardDialog::DialogName).As<ZMainMonthlyRewardDialog>())
                reward->Init(config->MonthlyItemId, config->MonthlyItemIcon);
}
