/*
 * Walks the player through pop-up windows one at a time, and supplies the new-feature announcement
 * that can be one of them. A condition collects its table rows; TryRow then asks about each by
 * event and reads the answer as soon as Send returns. When a window opens, the chain parks its
 * position in _next, and OnFrame takes it up again after the window's handle has gone empty. _run
 * marks which chain is current, since a listener can start a new one while the old one is still
 * asking. The announcement side compares the player's level with a stored shownFeatureLevel to
 * announce a level once.
 */
#include "live/ZPopDialogLogic.h"

#include "app/runtime/ZGameRuntime.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/PlayerData.h"
#include "events/Story.h"
#include "home/ZMenuButtonManager.h"
#include "legacy_dialogs/features/ZMainNewFeatureDialog.h"
#include "match3/session/ZEraseManager.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "playerdata/ZUserData.h"
#include "story/ZIntroManager.h"
#include "tables/Table.h"
#include "ui/dialogs/ZGameDialogBase.h"
#include "ui/dialogs/ZUIManager.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int eatsTheChain = 1;
constexpr int skippedAfterAWindow = 2;

// A story or a tutorial step holds the screen, and the chain gives way to it.
bool StoryOrTutorialRunning(ZGameEventComponent& events) {
    // The lambda writes to this local, so the answer has to arrive while Send runs. If nobody
    // answers, no story counts as running.
    bool story = false;
    events.Send(GameEvents::HasStoryRunning::Create({Unowned, [&story](bool running) { story = running; }}));
    return story || Service<ZIntroManager>().IsIntroRunning();
}

// A classic level holds the board; a login's windows would open over it. No manager is made for the question.
bool ClassicLevelOnTheBoard() {
    const Handle<ZEraseManager> manager = FindComponent<ZEraseManager>();
    return manager && manager->eraseController();
}

} // namespace

// ZPopDialogLogic

void ZPopDialogLogic::registerEvents() {
    GetEventComp()->Listen<GameEvents::PopConditionEv>(
        {this, [this](GameEvents::PopConditionEv* event) { RunCondition(event->condition); }});
    // A login during a classic level is dropped and not put off: nothing here runs its rows once
    // the level ends.
    GetEventComp()->Listen<GameEvents::LoginFinished>({this, [this] {
                                                           if (!ClassicLevelOnTheBoard())
                                                               RunCondition(Common::PopCondition::logged_in);
                                                       }});
    GetEventComp()->Listen<GameEvents::NewRoomUnlocked>(
        {this, [this] { RunCondition(Common::PopCondition::unlock_home); }});
}

void ZPopDialogLogic::RunCondition(Common::PopCondition condition) {
    // Raised first, so that a TryRow loop of the former chain that is still on the call stack sees
    // the change and stops.
    ++_run;
    _condition = condition;
    _waitingFor = nullptr;
    _waiting = false;
    // The next row after a window shown; 0 until this chain shows one.
    _next = 0;
    // The sort below moves a row only past strictly greater orders: 20, 10, 20 becomes 10, 20, 20
    // with both 20s still in table order. A condition without rows leaves the list empty, and
    // TryRow then does nothing.
    _rows.clear();
    for (const Ref<Config::PopDialogConfig::Row>& row : Config::Table<Config::PopDialogConfig>::Rows())
        if (row && row->Condition == condition)
            _rows.push_back(row);
    // By order, rows of equal order in table order.
    for (size_t i = 1; i < _rows.size(); ++i)
        for (size_t j = i; j > 0 && _rows[j - 1]->Order > _rows[j]->Order; --j)
            std::swap(_rows[j - 1], _rows[j]);
    TryRow(0);
}

// Asks the rows from index onwards until one opens a window. It returns with the chain either
// parked for OnFrame, ended, or replaced by a newer one.
void ZPopDialogLogic::TryRow(size_t index) {
    const int run = _run;
    for (; index < _rows.size() && run == _run; ++index) {
        // Asked again before each row, as a story may have begun since the last one. Clearing the
        // rows ends the chain for good; it does not resume after the story.
        if (StoryOrTutorialRunning(*GetEventComp())) {
            Log::Info("pop dialog chain ends for a story or the tutorial");
            _rows.clear();
            return;
        }
        const Ref<Config::PopDialogConfig::Row> row = _rows[index];
        // _next rises above 0 only when a window has been waited for. If row 0 opened one, _next
        // is 1 and a later row of this kind is passed over; if row 0 declined, that row is still
        // asked.
        if (row->Eat == skippedAfterAWindow && _next > 0)
            continue;
        bool prevented = false;
        // A listener may veto, which skips this row alone; the next row puts the question afresh.
        GetEventComp()->Send(GameEvents::PopQueryPrevent::Create({this, [&prevented] { prevented = true; }}));
        if (prevented) {
            Log::Info("pop dialog prevented");
            continue;
        }
        // Shared and not plain locals, because a listener may keep the trigger and call it after
        // this method has returned. Such a late answer lands in memory the lambda still owns, and
        // the chain does not read it.
        auto answered = std::make_shared<Handle<ZGameDialogBase>>();
        auto called = std::make_shared<bool>(false);
        GetEventComp()->Send(
            GameEvents::TryPopDialog::Create(_condition, row->Event, static_cast<int32_t>(index),
                                             {this, [answered, called](Handle<ZGameDialogBase> dialog) {
                                                  *called = true;
                                                  *answered = dialog;
                                              }}));
        // A listener started another chain during Send. _rows and the waiting fields belong to
        // that chain now and must not be touched.
        if (run != _run)
            return;
        // A trigger called with an empty handle counts as a refusal, just like no call at all.
        if (*called && *answered) {
            if (row->Eat == eatsTheChain) {
                _rows.clear();
                return;
            }
            // The handle alone cannot tell a window that has gone from one that never was;
            // _waiting makes the difference for OnFrame.
            _waitingFor = *answered;
            _waiting = true;
            _next = index + 1;
            return;
        }
    }
}

void ZPopDialogLogic::OnFrame() {
    if (!_waiting || _waitingFor)
        return;
    // Cleared before TryRow, which may set it again for the next window. In the other order that
    // new wait would be lost.
    _waiting = false;
    TryRow(_next);
}

// ZNewFeatureUtils

Ref<Config::NewFeatureConfig::Row> ZNewFeatureUtils::GetEntryOpenByLevel(int level) {
    for (const Ref<Config::NewFeatureConfig::Row>& row : Config::Table<Config::NewFeatureConfig>::Rows())
        if (row && row->UnlockLevel == level)
            return row;
    return nullptr;
}

// Unlocked from the row's level on: with UnlockLevel 8, level 7 gives false, 8 and 9 give true.
bool ZNewFeatureUtils::IsFeatureUnlocked(const std::string& name) {
    for (const Ref<Config::NewFeatureConfig::Row>& row : Config::Table<Config::NewFeatureConfig>::Rows())
        if (row && row->Id == name)
            return ZGameRuntime::UserData()->GetLevel() >= row->UnlockLevel;
    return false;
}

// ZNewFeatureLogic

void ZNewFeatureLogic::registerEvents() {
    GetEventComp()->Listen<GameEvents::NewFeatureShown>(
        {this, [this](GameEvents::NewFeatureShown* shown) { OnNewFeatureShown(shown->entry); }});
    GetEventComp()->Listen<UserDataProps::Level>(
        {this, [this](UserDataProps::Level* level) { OnLevel(level->level); }});
    GetEventComp()->Listen<GameEvents::TryPopDialog>(
        {this, [this](GameEvents::TryPopDialog* pop) { OnTryPopDialog(pop->eventType, pop->trigger); }});
}

void ZNewFeatureLogic::OnNewFeatureShown(Ref<Config::NewFeatureConfig::Row> entry) {
    if (!entry)
        return;
    using Id = ZMenuButtonManager::MenuButtonId;
    // Features that have a button to mark in the home menu; an id not listed here changes nothing.
    static const std::pair<const char*, Id> buttons[] = {
        {"daily_quest", Id::DAILYTASK}, {"monthly_sign_in", Id::MONTHLY}, {"seven_days_login", Id::SEVEN_DAYS}};
    for (const auto& [id, button] : buttons)
        if (entry->Id == id)
            ZMenuButtonManager::Instance().SetNewFeature(button, true);
}

void ZNewFeatureLogic::OnLevel(int level) {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    // Acts only when the level falls below the stored mark: with 12 stored and level 5 set, the
    // mark drops to 5, so levels reached again are announced again. Rising levels are left to
    // OnTryPopDialog.
    if (userData && userData->GetData() && level < userData->shownFeatureLevel())
        userData->shownFeatureLevel(level);
}

void ZNewFeatureLogic::OnTryPopDialog(Common::PopEvent eventType, Callback<void(Handle<ZGameDialogBase>)> trigger) {
    if (eventType != Common::PopEvent::new_feature)
        return;
    ZUserData& userData = *ZGameRuntime::UserData();
    const int level = userData.GetLevel();
    // Leaves without calling trigger; the chain takes silence as a refusal.
    if (level == userData.shownFeatureLevel())
        return;
    // Stored before the lookup, so a level without a feature is settled too and not looked up at
    // the next try.
    userData.shownFeatureLevel(level);
    const Ref<Config::NewFeatureConfig::Row> entry = ZNewFeatureUtils::GetEntryOpenByLevel(level);
    if (!entry)
        return;
    const Handle<ZUIManager> dialogs = ZUIManager::Instance();
    const Handle<ZGameDialogBase> dialog =
        dialogs ? dialogs->PushDialogIfNotExist(ZMainNewFeatureDialog::DialogName) : nullptr;
    if (const Handle<ZMainNewFeatureDialog> announcement = dialog.As<ZMainNewFeatureDialog>())
        announcement->Init(entry);
    // Called after Init, so the chain receives a filled window. The handle is empty if the
    // announcement was stacked already, and the chain then moves on.
    trigger(dialog);
}

// True from the moment a window is waited for until the frame that finds it gone. A row that eats
// the chain does not set it.
bool ZPopDialogLogic::IsWaiting() const {
    return _waiting;
}
