/*
 * Plays the home's stories one at a time: a game event picks a row of the story table, the row's
 * steps are shown in a dialog one after another, and its end saves the choice, gives items and may
 * start another story, a guide or a dialog. Two pieces of state tie the paths together:
 * `_currentStory`, set while a story plays, and the user data's `currentRunningStory`, which
 * outlives it so that an interrupted story can start again from the home screen. Ordinary triggers
 * go through `TriggerStory`, which refuses passed stories and unmet conditions; a forced story
 * skips those checks. A story or guide that comes due after a pause is counted in `_storiesDue`
 * until it is sent on its way, held for the home or dropped.
 */
#include "story/ZStoryLogic.h"

#include "app/context/ApplicationContext.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/scene/GameObjectUtils.h"
#include "core/utils/GameUtils.h"
#include "events/Analytics.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/HomeScreen.h"
#include "events/Match3.h"
#include "events/PlayerData.h"
#include "events/Story.h"
#include "events/Tile.h"
#include "home/ZFurnitureGroupData.h"
#include "home/ZHouseData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "home/windows/decoration/DecorationBuy.h"
#include "home/windows/main/ZViewDialogMain.h"
#include "platform/base/Log.h"
#include "platform/base/Scheduler.h"
#include "platform/base/Service.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZUserData.h"
#include "story/ZViewDialogStory.h"
#include "tables/Table.h"
#include "tables/ZGameTableTools.h"
#include "tables/ZTableManager.h"
#include "ui/dialogs/ZFUIManager.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/popup/PopupManager.h"

#include <charconv>
#include <set>

namespace {

constexpr const char* storyDialogName = "Main_Story_Type_10";
constexpr const char* storyItemDialogName = "Main_Story_Item_Dialog";
constexpr const char* homeDialogName = "Main_Dialog";
constexpr const char* nameChangeDialogName = "Main_Name_Change_Dialog";
// The opening story, after which a new player names themselves.
constexpr const char* newPlayerStory = "new_player_1";
// In seconds. A story set off by placing a piece of furniture waits the first, one set off by
// obtaining or unlocking a group the second; the HUD returns the third after a story's end, and a
// guide is handed over the fourth after it at the earliest.
constexpr float FURNITURE_SET_DELAY = 0.5f;
constexpr float FURNITURE_SHOWN_DELAY = 1;
constexpr float HUD_BACK_DELAY = 0.5f;
constexpr float TUTORIAL_DELAY = 0.1f;
// How long a story that waits for the home to be free waits before it looks again.
constexpr float HOME_WAIT = 60;
// Saved as the option of the stories that `SkipStoryChain` passes over. A later story with
// `PreStoryOption` 2 is refused after such a story, since 10 is not 2, while one with 0 asks for
// no particular option.
constexpr int SKIPPED_OPTION = 10;
// The highest step index `JumpToLastStep` looks at, so it tries 100 indexes, 0 to 99.
constexpr int LAST_STEP_SEARCH = 99;

using StoryRow = ZStoryLogic::StoryRow;

// The whole text must be a number: "12" gives 12, while "12a", " 12", an empty text or a value too
// big for an int gives none. Table parameters are free text, so callers must expect none.
std::optional<int> ReadInt(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

bool NotSet(const std::optional<std::string>& text) {
    return GameUtils::IsConfigStringNull(text);
}

// Gives "null" for no row, so that the log lines can be written before the row is checked.
std::string Describe(const StoryRow& row) {
    return row ? row->Id : std::string("null");
}

std::string Describe(const ZStoryLogic::ContentRow& row) {
    return row ? std::to_string(row->Id) : std::string("null");
}

// A story that comes due once the player has started a level, held back for a moment (a furniture's, a finished
// room's) or forced by a home window that closed just before (the plans' first visit), would open over the board, and
// the level's scene would take its window away with the story still running: the home screen would hide its HUD on
// every return and no other story could start. While a level runs it waits instead, as a story interrupted by closing
// the game does, and starts when the home screen next opens in its room. True when it was held.
bool HeldForHome(const StoryRow& row, bool storyRunning) {
    if (ApplicationContext::Instance().State() != GameState::Match3)
        return false;
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    // Only the first story to come due is noted: with another already recorded, one playing, this
    // one passed or no row at all, nothing is written. The answer is still true, because the
    // caller must not start anything while the level runs.
    if (row && !storyRunning && user && user->currentRunningStory().empty() && !user->IsStoryPassed(row->Id)) {
        Log::Warning("Story waits for the home screen: " + Describe(row));
        user->currentRunningStory(row->Id);
    }
    return true;
}

// The highest Order wins; among equals, the first in table order.
StoryRow Best(const std::vector<StoryRow>& candidates) {
    // Missing rows are passed over and an empty list gives none. The strict comparison keeps the
    // earlier of two equals: Orders 3, 5, 5 give the second row.
    StoryRow best;
    for (const StoryRow& row : candidates)
        if (row && (!best || row->Order > best->Order))
            best = row;
    return best;
}

// None while the houses are not there or no house is current. The user data itself must exist, as
// it is used without a test.
Ref<ZRoomData> CurrentRoom() {
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    if (!user->ownedHouses)
        return nullptr;
    const Ref<ZHouseData> house = user->ownedHouses->currentHouse();
    return house ? house->currentRoom() : nullptr;
}

// Hands back whatever the slot holds, possibly nothing, so each caller tests the handle before
// using it.
template <class T>
Handle<T> Registered() {
    return Service<SingletonSlot<T>>().instance;
}

// Whether the player is busy at home: a window of the game's popup queue is up (its first one shows from its request
// to its close), the home screen is in decoration mode, or a spot's buy bubble is open.
bool HomeBusy() {
    if (PopupManagerModel::IsPopupUp())
        return true;
    const Handle<ZFUIManager> dialogs = Registered<ZFUIManager>();
    const Handle<ZViewDialog> home = dialogs ? dialogs->FindDialogByName(homeDialogName) : nullptr;
    const auto* screen = dynamic_cast<const ZViewDialogMain*>(home.Get());
    // Without a home screen there is no decoration mode and no buy bubble to ask about, so only
    // the popup queue can make the home busy.
    if (!screen)
        return false;
    // The bubble's handle may be set while the bubble is hidden, so what counts is whether its
    // object is active.
    const Handle<DecorationBuyView>& bubble = screen->decorationBuyView;
    return screen->IsDecorateModel() || (bubble && bubble->GetObject()->IsActiveInHierarchy());
}

// A story held back for a moment (a furniture's, a finished room's), or forced by a home window a moment after its
// close (the plans' first visit, the naming), may come due while the player is busy at home: a choice of styles or the
// energy window opened meanwhile, decoration mode entered or another spot's buy bubble opened. Started then, it would
// run with that window still open beneath it, whose buttons go on working (the energy window's play button and advert
// start a level over the story), or under the bubble, which takes every tap meant for the story; and the guide that
// follows the story would point at a control that the window or the mode keeps off the screen, where no tap can reach
// it. Such a story waits until the home is free, and is then started as it would have been (a forced one ends the
// story it finds, as its force does), or held for the home when a level has begun meanwhile. Either way it is no
// longer among the `due`.
void StartWhenHomeIsFree(ZStoryLogic& logic, const StoryRow& row, bool forced, int& due) {
    // Asked first on every round, since a level may have begun during the delay or the wait that
    // led here. The story is then dropped from the count, and the record in the user data is what
    // brings it back.
    if (HeldForHome(row, logic.HasStoryRunning())) {
        --due;
        return;
    }
    if (!HomeBusy()) {
        --due;
        if (!forced) {
            // The result is not looked at: if an unpassed story plays by now, that one goes on and
            // this one is not queued again.
            logic.TryToTriggerStory(row);
            return;
        }
        // Ended with nothing saved and no follow-up: the interrupted story does not count as
        // passed, and its record as the running one is cleared, so the home screen does not resume
        // it. It must go before the forced story is set, or the end would hit the new story
        // instead.
        if (logic.HasStoryRunning())
            logic.EndCurrentStory(true, true);
        logic.ForceTriggerStory(row->Id);
        return;
    }
    // Comes back either when the home is free or when HOME_WAIT has run out, and starts again from
    // the level check in both cases, so running out of time never starts a story over a busy home.
    // The count stays up during the wait. `due` is kept by reference and must outlive the wait;
    // the callers pass the logic's own member, and the callbacks are tied to that same logic.
    Scheduler::WaitUntil({&logic, [] { return !HomeBusy(); }}, HOME_WAIT,
                         {&logic, [&logic, row, forced, &due](bool) { StartWhenHomeIsFree(logic, row, forced, due); }});
}

} // namespace

// The numbers given to the searches and to `TryToTriggerStory` are the Trigger column of the story
// table: 0 a room entered, 1 the player's level as the home opens, 2 a guide ended, 4 a room's
// beauty, 5 the level once the naming dialog has closed, 6 coins, 7 a room unlocked, 8 furniture
// set, 9 a furniture group unlocked, 10 a room finished. A new listener must use the number its
// rows carry, and numbers travel as text, level 3 as "3".
void ZStoryLogic::registerEvents() {
    ZLogicBase::registerEvents();
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<GameEvents::UserDataLoaded>({this, [](GameEvents::UserDataLoaded*) {}});
    events->Listen<ZUIEvents::DialogPush>({this, [this](ZUIEvents::DialogPush* evt) {
                                               StoryDebug("GetEvent");
                                               if (evt->dialogName == homeDialogName)
                                                   OnHomeScreenOpened();
                                           }});
    // Waits for the naming dialog to have finished closing, not for the name itself. A new player
    // at level 1 then gets the story with trigger 5 and parameter "1".
    events->Listen<ZUIEvents::DialogPopFinish>({this, [this](ZUIEvents::DialogPopFinish* evt) {
                                                    StoryDebug("GetEvent");
                                                    if (evt->dialogName == nameChangeDialogName)
                                                        TryToTriggerStory(5, std::to_string(PlayerLevel()));
                                                }});
    events->Listen<UserDataProps::Coin>({this, [this](UserDataProps::Coin*) {
                                             TryToTriggerStory(6, std::to_string(ZGameRuntime::UserData()->GetCoins()));
                                         }});
    events->Listen<UserDataProps::Beauty>({this, [this](UserDataProps::Beauty*) {
                                               if (const StoryRow row = FindStoryForBeauty())
                                                   TryToTriggerStory(row);
                                           }});
    events->Listen<GameEvents::FteEnd>({this, [this](GameEvents::FteEnd* evt) { TryToTriggerStory(2, evt->fteId); }});
    events->Listen<GameEvents::NewRoomUnlocked>({this, [this](GameEvents::NewRoomUnlocked* evt) {
                                                     if (evt->roomData)
                                                         TryToTriggerStory(7, std::to_string(evt->roomData->id()));
                                                 }});
    events->Listen<GameEvents::ObtainFurnitureGroup>(
        {this, [this](GameEvents::ObtainFurnitureGroup* evt) { OnObtainFurnitureGroup(evt->furnitureGroupId); }});
    events->Listen<GameEvents::FurnitureGroupUnlocked>({this, [this](GameEvents::FurnitureGroupUnlocked* evt) {
                                                            if (evt->furnitureGroupData)
                                                                OnFurnitureGroupUnlocked(evt->furnitureGroupData->id());
                                                        }});
    events->Listen<GameEvents::ZGH_FirstFurnitureSetInFurnitureGroup>(
        {this, [this](GameEvents::ZGH_FirstFurnitureSetInFurnitureGroup* evt) {
             if (evt->furnitureEntry)
                 OnFirstFurnitureSet(evt->furnitureEntry->Id);
         }});
    events->Listen<StoryLogic::ZGH_EnterRoom>({this, [this](StoryLogic::ZGH_EnterRoom* evt) {
                                                   if (!evt->roomEntry)
                                                       return;
                                                   if (const StoryRow row =
                                                           FindStoryForRoomFirstFinished(evt->roomEntry->Id, 0))
                                                       TryToTriggerStory(row);
                                               }});
    // The delay of zero still matters: it sends the story through `StartWhenHomeIsFree`, so it
    // waits for windows to close and counts as due meanwhile, where entering a room starts its
    // story directly.
    events->Listen<GameEvents::ZGH_RoomFinished>({this, [this](GameEvents::ZGH_RoomFinished* evt) {
                                                      if (!evt->roomEntry)
                                                          return;
                                                      if (const StoryRow row =
                                                              FindStoryForRoomFirstFinished(evt->roomEntry->Id, 10))
                                                          StartLater(0, row);
                                                  }});
    events->Listen<GameEvents::ForceTriggerStory>({this, [this](GameEvents::ForceTriggerStory* evt) {
                                                       const StoryRow row =
                                                           ZTableManager::Instance().GetStoryByID(evt->id);
                                                       // A known id is counted as due at once and may start
                                                       // later. An id without a row starts nothing and just
                                                       // ends the story that plays, unless a level runs.
                                                       if (row) {
                                                           ++_storiesDue;
                                                           StartWhenHomeIsFree(*this, row, true, _storiesDue);
                                                           return;
                                                       }
                                                       // There is no row here, so this call records nothing
                                                       // and only tells whether a level runs.
                                                       if (HeldForHome(row, static_cast<bool>(_currentStory)))
                                                           return;
                                                       if (_currentStory)
                                                           EndCurrentStory(true, true);
                                                   }});
    events->Listen<GameEvents::Tile::TileStartGame>({this, [this](GameEvents::Tile::TileStartGame*) { StandAside(); }});
    events->Listen<GameEvents::EraseStartGame>({this, [this](GameEvents::EraseStartGame*) { StandAside(); }});
    events->Listen<GameEvents::StoryNextStep>({this, [this](GameEvents::StoryNextStep*) { NextStep(); }});
    events->Listen<GameEvents::StoryNextStory>(
        {this, [this](GameEvents::StoryNextStory* evt) { NextStory(evt->optId); }});
    events->Listen<GameEvents::StorySkip>({this, [this](GameEvents::StorySkip*) { SkipStoryChain(); }});
    events->Listen<GameEvents::StoryForceFinishAll>({this, [this](GameEvents::StoryForceFinishAll*) {
                                                         // The story is saved as passed and an item it gives
                                                         // is still handed out, but no follow-up story or
                                                         // guide starts.
                                                         if (_currentStory)
                                                             EndCurrentStory(true, false);
                                                     }});
    events->Listen<GameEvents::StoryJumpToLastStep>({this, [this](GameEvents::StoryJumpToLastStep*) {
                                                         StoryDebug("Story 100 " + Describe(_currentStory));
                                                         GetEventComp()->Send<GameEvents::StoryCloseCurrentDialog>();
                                                         StoryDebug("Story 101 " + Describe(_currentStory));
                                                         JumpToLastStep();
                                                     }});
    // This and the two queries below answer through the callback the sender puts in the event, so
    // the asker needs no access to this class.
    events->Listen<GameEvents::IsUIElementsHiddenByStory>({this, [this](GameEvents::IsUIElementsHiddenByStory* evt) {
                                                               if (evt->callback)
                                                                   evt->callback(_hasHiddenUIElements);
                                                           }});
    events->Listen<GameEvents::HasStoryRunning>({this, [this](GameEvents::HasStoryRunning* evt) {
                                                     if (evt->callback)
                                                         evt->callback(HasStoryRunning());
                                                 }});
    events->Listen<GameEvents::IsOpenDialogInStoryEnd>({this, [this](GameEvents::IsOpenDialogInStoryEnd* evt) {
                                                            if (evt->callback)
                                                                evt->callback(IsOpenDialogInStoryEnd(evt->currentStep));
                                                        }});
}

// Queries and diagnostics

bool ZStoryLogic::HasStoryRunning() const {
    // Also true for a story already passed but not yet released, which `TryToTriggerStory` no
    // longer treats as an obstacle.
    return static_cast<bool>(_currentStory);
}

bool ZStoryLogic::HasStoryOrGuideDue() const {
    // Covers the gap in which nothing plays yet but something is on its way. `StartLater`, a
    // forced trigger and a guide's hand-over each raise the count by one, and each must lower it
    // exactly once, or the home would seem to wait for ever.
    return _storiesDue > 0;
}

// The id and the HUD flag in one text, such as "new_player_1, True", or ", False" when no story
// plays. It cannot be used to look a story up.
std::string ZStoryLogic::CurrentStoryId() const {
    const std::string flag = _hasHiddenUIElements ? "True" : "False";
    return (_currentStory ? _currentStory->Id : std::string()) + ", " + flag;
}

void ZStoryLogic::StoryDebug(const std::string& log) const {
    Log::Warning(log);
}

int ZStoryLogic::PlayerLevel() const {
    return ZGameRuntime::UserData()->GetLevel();
}

// None when no window is held or the window is not a story dialog, so the result must be tested.
IStoryDialog* ZStoryLogic::CurrentDialog() const {
    return _currentDialog ? dynamic_cast<IStoryDialog*>(_currentDialog.Get()) : nullptr;
}

// Starting

bool ZStoryLogic::TryToTriggerStory(int type, const std::string& para) {
    // A story not yet passed keeps its place and the new trigger is lost. One that is passed but
    // still set is ended here to make room.
    if (_currentStory) {
        if (!ZGameRuntime::UserData()->IsStoryPassed(_currentStory->Id))
            return false;
        // Happens before the table is searched, so the old story is ended even when no row fits
        // the new trigger.
        EndCurrentStory(true, false);
    }
    StoryDebug("TryToTriggerStory");
    const StoryRow row = ZGameTableTools::GetStoryByTriggerTypeAndPara(type, para);
    if (!row)
        return false;
    _currentStory = row;
    StoryDebug("Story 000 " + Describe(row));
    return TriggerStory();
}

bool ZStoryLogic::TryToTriggerStory(StoryRow story) {
    // Unlike the search by trigger above, this replaces a passed story without ending it. A
    // missing row is accepted too: it empties `_currentStory`, and `TriggerStory` then returns
    // false.
    if (_currentStory && !ZGameRuntime::UserData()->IsStoryPassed(_currentStory->Id))
        return false;
    StoryDebug("TryToTriggerStory");
    _currentStory = std::move(story);
    StoryDebug("Story 001 " + Describe(_currentStory));
    return TriggerStory();
}

// Works on the row the caller has already put in `_currentStory`. Each refusal must empty it
// again, since a row left there counts as a running story and would block the next trigger.
bool ZStoryLogic::TriggerStory() {
    StoryDebug("TriggerStory");
    if (!_currentStory)
        return false;
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    if (!NotSet(_currentStory->PreStoryId)) {
        if (!user->IsStoryPassed(_currentStory->PreStoryId)) {
            StoryDebug("Story 002 " + _currentStory->Id + ", " + _currentStory->PreStoryId);
            _currentStory = nullptr;
            return false;
        }
        // With `PreStoryOption` 2, an earlier story passed with option 1 refuses this one; with 0
        // it is enough that the earlier story was passed.
        if (_currentStory->PreStoryOption > 0 &&
            user->GetPassedStoryOptionId(_currentStory->PreStoryId) != _currentStory->PreStoryOption) {
            _currentStory = nullptr;
            StoryDebug("Story 003 ");
            return false;
        }
    }
    if (user->IsStoryPassed(_currentStory->Id)) {
        _currentStory = nullptr;
        StoryDebug("Story 004 ");
        return false;
    }
    if (const Handle<ZUIManager> ui = Registered<ZUIManager>())
        ui->ClearDialogsTillLevel(1);
    // Recorded before the first step shows, so that `OnHomeScreenOpened` can find the story again
    // if it is cut short. `EndCurrentStory` clears the record.
    user->currentRunningStory(_currentStory->Id);
    StartStory("TriggerStory _currentStoryStep ");
    return true;
}

// The start shared by checked and forced stories. `_currentStory` must be set, as it is read
// without a test. Choice, rewards and step index are reset before the first step is triggered,
// because that step may at once move on to the next one or end the story.
void ZStoryLogic::StartStory(const char* logLabel) {
    GetEventComp()->Send(GameEvents::SetAllMainDialogUiElementInvisible::Create({}));
    StoryDebug(std::string("Story 100 ") + (_hasHiddenUIElements ? "True" : "False"));
    _hasHiddenUIElements = true;
    GetEventComp()->Send(GameEvents::StoryStart::Create(_currentStory->Id));
    m_rewardItemsInAStory.clear();
    _choiceInCurrentStory = 0;
    _currentStepIndex = 0;
    const int contentId = _currentStory->GetDialogByIndex(0);
    _currentStoryStep = ZTableManager::Instance().GetStoryContentByID(contentId);
    StoryDebug(logLabel + std::to_string(contentId));
    TriggerStoryStep();
}

// Starts the story whatever its conditions say, even if it was passed before. It overwrites a
// story that still plays, so that one has to be ended first, as `StartWhenHomeIsFree` does. An
// unknown id changes nothing.
void ZStoryLogic::ForceTriggerStory(const std::string& id) {
    const StoryRow row = ZTableManager::Instance().GetStoryByID(id);
    if (!row)
        return;
    _currentStory = row;
    if (const Handle<ZUIManager> ui = Registered<ZUIManager>())
        ui->ClearDialogsTillLevel(1);
    ZGameRuntime::UserData()->currentRunningStory(row->Id);
    StartStory("ForceTriggerStory _currentStoryStep ");
}

void ZStoryLogic::OnHomeScreenOpened() {
    // A level's end puts the home screen back while the level still runs, and the home rebuilds it at once as it takes
    // over: a story started on the first would lose its window to that rebuild and keep running without one.
    if (ApplicationContext::Instance().State() == GameState::Match3)
        return;
    // The first of four candidates that applies ends the method: the story of a newly unlocked
    // room, the naming of a new player, a story for the player's level, and last the story
    // recorded as running. The flag falls only when the room's story really starts, so a refused
    // one is tried again at the next opening.
    if (_newRoomUnlockedButMainDlgIsLoading && TryToTriggerStory(7, std::to_string(_newRoomId))) {
        _newRoomUnlockedButMainDlgIsLoading = false;
        _newRoomId = 1;
        return;
    }
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    // While these three conditions hold, the naming comes first each time the home opens, and
    // neither a level's story nor an interrupted one is tried. A dialog that is already open is
    // used again instead of a second one being pushed.
    if (user->IsStoryPassed(newPlayerStory) && !user->IsStoryPassed("new_player_2") && PlayerLevel() == 1) {
        if (const Handle<ZUIManager> ui = Registered<ZUIManager>()) {
            Handle<ZGameDialogBase> dialog = ui->FindDialogByName(nameChangeDialogName);
            if (!dialog)
                dialog = ui->PushDialog(nameChangeDialogName);
            if (dialog)
                dialog->InitForFTE(newPlayerStory);
        }
        return;
    }
    if (TryToTriggerStory(1, std::to_string(PlayerLevel())))
        return;
    const std::string running = user->currentRunningStory();
    if (running.empty())
        return;
    const StoryRow row = ZTableManager::Instance().GetStoryByID(running);
    const Ref<ZRoomData> room = CurrentRoom();
    // An interrupted story resumes only in its own room: one with `RoomId` 2 stays recorded while
    // the player is in room 1 and gets its turn when the home opens in room 2. It starts from its
    // first step, as no step is recorded.
    if (row && room && row->RoomId == room->id())
        TryToTriggerStory(row);
}

// A story held back until the home was free (a purchase's, a finished room's) may start in the moment between an
// ended story and the guide it hands over to. The guide would then light its control beneath that story's window,
// where no tap reaches it, and stand over the home once the story ends; it waits instead until the story has ended.
void ZStoryLogic::HandOverToGuide(std::string guide) {
    // The same test that `TryToTriggerStory` uses: a story that is passed but still set does not
    // hold the guide back.
    const auto storyPlays = [this] {
        const Ref<ZUserData> user = ZGameRuntime::UserData();
        return _currentStory && user && !user->IsStoryPassed(_currentStory->Id);
    };
    if (storyPlays()) {
        // Returns here both when the story is over and when HOME_WAIT has run out, and asks anew,
        // so a long story merely leads to another wait.
        Scheduler::WaitUntil({this, [storyPlays] { return !storyPlays(); }}, HOME_WAIT,
                             {this, [this, guide](bool) { HandOverToGuide(guide); }});
        return;
    }
    // Lowered only now, so that `HasStoryOrGuideDue` stays true through the delay and any wait. It
    // pairs with the raise in `TriggerEvent`.
    --_storiesDue;
    GetEventComp()->Send(GameEvents::FteTriggerNextOne::Create(guide));
}

void ZStoryLogic::StartLater(float seconds, StoryRow row) {
    // Raised before the delay rather than after it, so that the home already knows of the story
    // during the pause. `StartWhenHomeIsFree` lowers it again.
    ++_storiesDue;
    BehaviourExt::Delay(*this, seconds, {this, [this, row] { StartWhenHomeIsFree(*this, row, false, _storiesDue); }});
}

// A level's start takes the home's windows away, the story's with them. A story that plays then (one that started over
// a window whose play button was still within reach) would run on without its window: the home would hide its HUD on
// every return and no other story, nor this one, could start again. It stands aside as it would at a restart: still
// recorded as running, it starts again from its first step when the home screen next opens in its room.
void ZStoryLogic::StandAside() {
    if (!_currentStory)
        return;
    Log::Warning("Story waits for the home screen: " + Describe(_currentStory));
    // Releases without ending: no StoryEnd is sent, nothing is saved, and the record of the
    // running story stays, which is what lets the home screen start it again.
    ReleaseCurrentStory();
    // Reset here because `ReleaseCurrentStory` leaves the flag alone; otherwise the home would go
    // on being told that a story hides its HUD.
    _hasHiddenUIElements = false;
}

// Candidate searches

ZStoryLogic::StoryRow ZStoryLogic::FindStoryForRoomFirstFinished(int roomId, int triggerType) const {
    std::vector<StoryRow> candidates;
    // Serves both entering a room (trigger 0) and finishing one (trigger 10). The parameter is
    // compared as a number, and one that cannot be read equals no room id.
    for (const StoryRow& row : Config::Table<Config::StoryConfig>::Rows())
        if (row->Trigger == triggerType && ReadInt(row->TriggerPara) == roomId)
            candidates.push_back(row);
    return Best(candidates);
}

ZStoryLogic::StoryRow ZStoryLogic::FindStoryForFurnitureGroupSet(int groupIdSet, int triggerType) const {
    std::vector<StoryRow> candidates;
    // Compared as text, so the table must hold the plain number: "8" fits group 8 and "08" does
    // not.
    for (const StoryRow& row : Config::Table<Config::StoryConfig>::Rows())
        if (row->Trigger == triggerType && row->TriggerPara == std::to_string(groupIdSet))
            candidates.push_back(row);
    return Best(candidates);
}

ZStoryLogic::StoryRow ZStoryLogic::FindStoryForFurnitureGroupUnlocked(int groupIdUnlocked) const {
    std::vector<StoryRow> candidates;
    for (const StoryRow& row : Config::Table<Config::StoryConfig>::Rows()) {
        if (row->Trigger != 9)
            continue;
        const std::optional<int> item = ReadInt(row->TriggerPara);
        const auto group = item ? ZGameTableTools::GetFurnitureGroupByItemId(*item) : nullptr;
        if (group && group->Id == groupIdUnlocked)
            candidates.push_back(row);
    }
    return Best(candidates);
}

ZStoryLogic::StoryRow ZStoryLogic::FindStoryForBeauty() const {
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    if (!user->ownedHouses)
        return nullptr;
    std::vector<StoryRow> candidates;
    for (const StoryRow& row : Config::Table<Config::StoryConfig>::Rows()) {
        if (row->Trigger != 4)
            continue;
        // `TriggerPara` holds the room and `Trigger2para` the beauty it must reach. With "3" and
        // "200" the story comes up once room 3 is unlocked and its beauty is 200 or more.
        const std::optional<int> roomId = ReadInt(row->TriggerPara);
        const std::optional<int> threshold = ReadInt(row->Trigger2para);
        const auto entry = roomId ? ZTableManager::Instance().GetRoomByID(*roomId) : nullptr;
        Ref<ZRoomData> room;
        // The order of these tests matters: `isRoomUnlocked` needs the table entry and fills in
        // `room`, which may be tested only after it.
        if (!entry || !threshold || !user->ownedHouses->isRoomUnlocked(entry, &room) || !room)
            continue;
        // At least, not exactly: one purchase may lift the beauty from 190 to 215, past a
        // threshold of 200.
        if (room->beautyValue() >= *threshold)
            candidates.push_back(row);
    }
    return Best(candidates);
}

// Furniture triggers

void ZStoryLogic::OnObtainFurnitureGroup(int furnitureGroupId) {
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    for (const StoryRow& row : ZGameTableTools::IsFurnitureActionRecordNeeded()) {
        ZFurnitureUnlockExtraInfo record;
        record.FromJson(user->GetStoryExtraRecords(row->Id));
        // Each waiting story keeps its own record in the user data. The group is added and the
        // record stored before the condition is tested, so progress lasts even when the story is
        // not yet due.
        record.furnitureGroupIds().push_back(furnitureGroupId);
        user->SetStoryExtraRecords(row->Id, record.ToJson());
        // A parameter that is not a number is taken as 0. The rows are tried in the order given,
        // and the first whose condition is met is scheduled and ends the search.
        if (record.MatchCondition(ReadInt(row->TriggerPara).value_or(0))) {
            StartLater(FURNITURE_SHOWN_DELAY, row);
            return;
        }
    }
}

void ZStoryLogic::OnFurnitureGroupUnlocked(int groupId) {
    StoryDebug("Story trigger 9: " + std::to_string(groupId));
    if (const StoryRow row = FindStoryForFurnitureGroupSet(groupId, 9))
        StartLater(FURNITURE_SHOWN_DELAY, row);
}

void ZStoryLogic::OnFirstFurnitureSet(int furnitureId) {
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    std::vector<StoryRow> candidates;
    const std::vector<StoryRow> waiting = ZGameTableTools::IsFurnitureActionRecordNeeded();
    for (const StoryRow& row : waiting) {
        ZFurnitureUnlockExtraInfo record;
        record.FromJson(user->GetStoryExtraRecords(row->Id));
        record.furnitureIds().push_back(furnitureId);
        user->SetStoryExtraRecords(row->Id, record.ToJson());
        if (record.MatchCondition(ReadInt(row->TriggerPara).value_or(0)))
            candidates.push_back(row);
    }
    candidates.insert(candidates.end(), waiting.begin(), waiting.end());
    StoryDebug("Story trigger 8: " + std::to_string(furnitureId));
    if (const auto group = ZGameTableTools::FindGroupForFurniture(furnitureId))
        if (const StoryRow row = FindStoryForFurnitureGroupSet(group->Id, 8))
            candidates.push_back(row);
    // One placed piece starts at most one story. Scheduling several would gain nothing, as an
    // unpassed story in play turns the others away.
    if (const StoryRow best = Best(candidates))
        StartLater(FURNITURE_SET_DELAY, best);
}

// Steps

void ZStoryLogic::ReleaseCurrentStep() {
    // Only lets go of the handle and does not close the window, which is how a following step can
    // find the same window by name and go on in it.
    _currentDialog = nullptr;
}

void ZStoryLogic::ReleaseCurrentStory() {
    ReleaseCurrentStep();
    _currentStory = nullptr;
    StoryDebug("Story 007 ");
    _currentStoryStep = nullptr;
    // -1 stands for no step, so that 0 can mean the first. The HUD flag and the record in the user
    // data are not touched here; callers see to them.
    _currentStepIndex = -1;
    _choiceInCurrentStory = 0;
}

void ZStoryLogic::TriggerStoryStep() {
    StoryDebug("TriggerStoryStep");
    ReleaseCurrentStep();
    if (!_currentStory || !_currentStoryStep)
        return;
    const Handle<ZFUIManager> stack = ZFUIManager::Instance();
    Handle<ZViewDialog> dialog;
    // Type -1 goes on in the story window that is already open and pushes one only if there is
    // none, while type 10 pushes a new window each time.
    if (_currentStoryStep->Type == -1) {
        dialog = stack ? stack->FindDialogByName(storyDialogName) : nullptr;
        if (!dialog && stack)
            dialog = stack->PushDialog(storyDialogName);
    } else if (_currentStoryStep->Type == 10) {
        dialog = stack ? stack->PushDialog(storyDialogName) : nullptr;
    } else {
        // A step of a kind without a window would leave the story waiting with the HUD hidden: it is passed over.
        StoryDebug("TriggerStoryStep, dlg name = ");
        // `NextStep` calls back into this method with the following row, so several such steps in
        // a row are passed in one go, until one has a window or the story ends.
        NextStep();
        return;
    }
    _currentDialog = dialog;
    // Skipped when no window could be had or it is not a story dialog; the window gets the story,
    // the step and its index together.
    if (IStoryDialog* story = CurrentDialog())
        story->Init(_currentStory, _currentStoryStep, _currentStepIndex);
    StoryDebug(std::string("TriggerStoryStep, dlg name = ") + storyDialogName);
}

void ZStoryLogic::NextStep() {
    if (!_currentStory)
        return;
    ++_currentStepIndex;
    StoryDebug("NextStep, _currentStepIndex = " + std::to_string(_currentStepIndex));
    // An id of 0 or less, or one without a content row, ends the list. With ids 101, 102, 0 and
    // the index at 1, the index becomes 2, the id is 0, and the story ends normally, saved and
    // with its follow-ups.
    const int id = _currentStory->GetDialogByIndex(_currentStepIndex);
    StoryDebug("NextStep, currentStepId = " + std::to_string(id));
    const auto row = id > 0 ? ZTableManager::Instance().GetStoryContentByID(id) : nullptr;
    if (id != 0 && row) {
        ReleaseCurrentStep();
        _currentStoryStep = row;
        StoryDebug("NextStep, _currentStoryStep = " + Describe(row));
        TriggerStoryStep();
    } else {
        EndCurrentStory(false, false);
    }
}

void ZStoryLogic::NextStory(int optId) {
    // Moves nothing forward: the choice is only kept until the story's end, where it is saved as
    // the option that a later story's `PreStoryOption` is checked against.
    _choiceInCurrentStory = optId;
}

void ZStoryLogic::JumpToLastStep() {
    if (!_currentStory)
        return;
    // Looks through the whole range instead of stopping at the first gap: ids 101, 102, 0, 104
    // give index 3. If no id is positive, index 0 remains, its id yields no row, and the story
    // ends.
    int last = 0;
    for (int i = 0; i <= LAST_STEP_SEARCH; ++i)
        if (_currentStory->GetDialogByIndex(i) > 0)
            last = i;
    _currentStepIndex = last;
    const int id = _currentStory->GetDialogByIndex(last);
    StoryDebug("NextStep, _lastStepIndex = " + std::to_string(last));
    StoryDebug("NextStep, lastStepId = " + std::to_string(id));
    const auto row = id > 0 ? ZTableManager::Instance().GetStoryContentByID(id) : nullptr;
    if (row) {
        ReleaseCurrentStep();
        _currentStoryStep = row;
        StoryDebug("NextStep, _currentStoryStep = " + Describe(row));
        TriggerStoryStep();
    } else {
        EndCurrentStory(false, false);
    }
}

// `donotTriggerNext` holds back the next story, guide or named dialog but still lets items be
// given; `donotSave` leaves the story unpassed and runs none of its end events. Both false is the
// normal end, both true breaks a story off. Calling it with no story does nothing.
void ZStoryLogic::EndCurrentStory(bool donotTriggerNext, bool donotSave) {
    if (!_currentStory)
        return;
    // A copy of its own, because `_currentStory` is released below and may already hold the next
    // story by the time the last lines read this one.
    const StoryRow story = _currentStory;
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    // Cleared only if it names this story; a different story waiting there for the home must keep
    // its place.
    if (user->currentRunningStory() == story->Id)
        user->currentRunningStory("");
    const int trigger = story->Trigger;
    const int roomId = story->RoomId;
    // Saved before StoryEnd is sent, so that listeners already find the story passed.
    if (!donotSave)
        SaveStoryData(story->Id, _choiceInCurrentStory);
    GetEventComp()->Send(GameEvents::StoryEnd::Create(story->Id));
    GetEventComp()->Send(GameEvents::SetAllMainDialogUiElementInvisible::Create({}));
    if (const Ref<ZRoomData> room = CurrentRoom()) {
        // Usually, with the room short of its beauty or decorated before, the HUD returns after
        // half a second. A room that has just reached its beauty is marked decorated instead, and
        // the HUD stays hidden for the room's completion.
        if (!room->IsBeautyEnough() || room->decorated()) {
            BehaviourExt::Delay(
                *this, HUD_BACK_DELAY,
                {this, [this] { GetEventComp()->Send(GameEvents::SetAllMainDialogUiElementVisible::Create({})); }});
        } else {
            room->tryMarkDecorated(true);
            GetEventComp()->Send(GameEvents::SetAllMainDialogUiElementInvisible::Create({}));
            // With a coin group still open the room stays undecorated and no completion shows the HUD again.
            if (!room->decorated())
                BehaviourExt::Delay(
                    *this, HUD_BACK_DELAY,
                    {this, [this] { GetEventComp()->Send(GameEvents::SetAllMainDialogUiElementVisible::Create({})); }});
        }
    }
    StoryDebug(std::string("Story 101 ") + (_hasHiddenUIElements ? "True" : "False"));
    // Cleared before the end events run, since a follow-up story started by them sets it to true
    // again.
    _hasHiddenUIElements = false;
    StoryDebug(std::string("EndCurrentStory ") + (donotTriggerNext ? "True" : "False"));

    const int t0 = story->GetNextEventTypeByIndex(0);
    const int t1 = story->GetNextEventTypeByIndex(1);
    // An item followed by a dialog is a case of its own: the item is given and shown in the item
    // dialog, the second event's parameter is not read, and later events are not run.
    if (t0 == 4 && t1 == 3) {
        // Released before the item is given and the dialog opened, so that neither happens with
        // this story still counted as running.
        ReleaseCurrentStory();
        if (!donotSave) {
            const std::string item = story->GetNextEventParamByIndex(0).value_or("");
            TriggerEvent(4, item, donotTriggerNext, story->Id);
            if (const Handle<ZUIManager> ui = Registered<ZUIManager>()) {
                const Handle<ZGameDialogBase> dialog = ui->PushDialog(storyItemDialogName);
                if (const auto itemDialog = dialog.As<ZStoryItemDialog>())
                    itemDialog->Init(ReadInt(item).value_or(0), 1);
            }
        }
    } else if (donotSave) {
        ReleaseCurrentStory();
    } else {
        std::vector<std::pair<int, std::string>> pairs;
        // The events are gathered before any is run. The first type below 1 closes the list, and
        // each type counts once: 4, 4, 1 runs the first 4 and then the 1.
        for (int i = 0; i < MAX_TRIGGER_COUNT; ++i) {
            const int type = story->GetNextEventTypeByIndex(i);
            if (type < 1)
                break;
            if (std::ranges::any_of(pairs, [type](const auto& pair) { return pair.first == type; }))
                continue;
            pairs.emplace_back(type, story->GetNextEventParamByIndex(i).value_or(""));
        }
        SaveStoryData(story->Id, _choiceInCurrentStory);
        // Must come before the events: a follow-up story is put in `_currentStory` by
        // `TriggerEvent`, and a release after that would wipe it out.
        ReleaseCurrentStory();
        for (const auto& [type, parameter] : pairs)
            TriggerEvent(type, parameter, donotTriggerNext, story->Id);
    }
    StoryDebug("Send BI, " + std::to_string(m_rewardItemsInAStory.size()));
    OrderedMap<int32_t, int32_t> items;
    for (const auto& [item, count] : m_rewardItemsInAStory)
        items[item] = count;
    const int beauty = user->ownedHouses ? user->ownedHouses->beautyValue() : 0;
    GetEventComp()->Send(GameEvents::ZGB_SendStoryBi::Create(story->Id, beauty, std::move(items)));
    // Depends only on what triggered the story, not on the two flags: after a finished room's
    // story the room switch is offered, and for room 1 a guide follows as well.
    if (trigger == 10) {
        GetEventComp()->Send(GameEvents::OpenRoomSwitchDialogEvent::Create(roomId));
        if (roomId == 1)
            GetEventComp()->Send(GameEvents::FteTriggerNextOne::Create("intro_room1_over"));
    }
}

void ZStoryLogic::TriggerEvent(int nextEvtType, const std::string& triggerPara, bool donotTriggerNext,
                               const std::string& storyId) {
    // Type 1 starts a story, 2 a guide, 3 opens a dialog and 4 gives an item; other types do
    // nothing. An event without a parameter is ignored, and the item is the one kind that is given
    // even with `donotTriggerNext`.
    const bool unset = NotSet(triggerPara);
    switch (nextEvtType) {
    case 1: {
        if (unset || donotTriggerNext)
            return;
        const StoryRow row = ZTableManager::Instance().GetStoryByID(triggerPara);
        if (!row)
            return;
        // Set without asking whether a story plays, because `EndCurrentStory` has just released
        // the old one. `TriggerStory` still checks the row and empties the field if it refuses.
        _currentStory = row;
        StoryDebug("Story 006 " + Describe(row));
        TriggerStory();
        return;
    }
    case 2:
        if (unset || donotTriggerNext)
            return;
        // Counted from here, before the delay, so that there is no moment between story and guide
        // in which nothing seems due. `HandOverToGuide` lowers it.
        ++_storiesDue;
        BehaviourExt::Delay(*this, TUTORIAL_DELAY, {this, [this, triggerPara] { HandOverToGuide(triggerPara); }});
        return;
    case 3: {
        if (unset || donotTriggerNext)
            return;
        const Handle<ZUIManager> ui = Registered<ZUIManager>();
        if (!ui)
            return;
        // A dialog that is already open is used again; either way it is told which story led to
        // it.
        Handle<ZGameDialogBase> dialog = ui->FindDialogByName(triggerPara);
        if (!dialog)
            dialog = ui->PushDialog(triggerPara);
        if (dialog)
            dialog->InitForFTE(storyId);
        return;
    }
    case 4: {
        if (unset)
            return;
        const std::optional<int> item = ReadInt(triggerPara);
        if (!item)
            return;
        // The source text names the story, for example "story_new_player_1", and the amount is
        // one. The item is then also added to the story's own tally.
        GetEventComp()->Send(GameEvents::UserAddItem::Create(*item, 1, "story_" + storyId, false));
        AddRewardItemsInAStory(*item);
        return;
    }
    default: return;
    }
}

void ZStoryLogic::SkipStoryChain() {
    // A story with `SkipType` 0 cannot be skipped, and the request is dropped without a trace.
    if (!_currentStory || _currentStory->SkipType == 0)
        return;
    std::vector<StoryRow> chain;
    // The chain is saved as passed before the current story is ended. If A leads to B and B may be
    // skipped, both are saved first, so when A's end then tries to start B, `TriggerStory` refuses
    // it as passed.
    GetStoryChain(_currentStory, chain);
    for (const StoryRow& row : chain)
        DoSkipStory(row);
    EndCurrentStory(false, false);
}

ZStoryLogic::StoryRow ZStoryLogic::GetStoryChain(StoryRow story, std::vector<StoryRow>& skippableList) const {
    StoryRow row = std::move(story);
    // The first story is listed whatever its own `SkipType`, which the caller has checked.
    // Starting from A, with followers B of type 1 and C of type 0, the list is A, B and the
    // returned row is C.
    while (row) {
        // A chain that comes back to a story already listed ends there.
        if (std::ranges::find(skippableList, row) != skippableList.end())
            return row;
        skippableList.push_back(row);
        const std::string nextId = GetNextStoryIdIfExists(row);
        row = nextId.empty() ? nullptr : ZTableManager::Instance().GetStoryByID(nextId);
        // Only a follower of type 1 joins the chain. The row returned is the one where the walk
        // stopped, or none when the chain simply ends.
        if (!row || row->SkipType != 1)
            return row;
    }
    return row;
}

void ZStoryLogic::DoSkipStory(StoryRow story) {
    if (story)
        SaveStoryData(story->Id, SKIPPED_OPTION);
}

std::string ZStoryLogic::GetNextStoryIdIfExists(const StoryRow& story) const {
    // Takes the first event of type 1 and ignores others before it: types 4, 1 give the second
    // event's parameter. An empty result means that no story follows.
    for (int i = 0; i < MAX_TRIGGER_COUNT; ++i) {
        const int type = story->GetNextEventTypeByIndex(i);
        if (type == 0)
            break;
        if (type == 1)
            return story->GetNextEventParamByIndex(i).value_or("");
    }
    return {};
}

void ZStoryLogic::SaveStoryData(const std::string& storyId, int para) {
    ZGameRuntime::UserData()->SetStoryPassed(storyId, para);
}

void ZStoryLogic::AddRewardItemsInAStory(int itemId) {
    // An item not yet in the map starts from 0, so a first gift makes 1 and a second of the same
    // item makes 2.
    ++m_rewardItemsInAStory[itemId];
}

bool ZStoryLogic::IsOpenDialogInStoryEnd(int currentStep) const {
    // True only on the story's last step and only if a dialog event (type 3) stands among its end
    // events before the first type below 1. The step comes from the asker, not from
    // `_currentStepIndex`.
    if (!_currentStory || !_currentStoryStep)
        return false;
    if (currentStep != ZGameTableTools::GetLastStepOfStory(_currentStory))
        return false;
    for (int i = 0; i < MAX_TRIGGER_COUNT; ++i) {
        const int type = _currentStory->GetNextEventTypeByIndex(i);
        if (type < 1)
            break;
        if (type == 3)
            return true;
    }
    return false;
}

auto ZStoryLogic::CurrentStory() const -> StoryRow {
    return _currentStory;
}

auto ZStoryLogic::CurrentStoryStep() const -> ContentRow {
    return _currentStoryStep;
}

int ZStoryLogic::CurrentStepIndex() const {
    // Counts from 0 and is -1 once a story has been released.
    return _currentStepIndex;
}

bool ZStoryLogic::HasHiddenUIElements() const {
    return _hasHiddenUIElements;
}

const std::map<int, int>& ZStoryLogic::RewardItemsInAStory() const {
    // Emptied when the next story starts, not when this one is released, so it can still be read
    // after the end. It refers to the live map, so a caller that needs the values longer must copy
    // them.
    return m_rewardItemsInAStory;
}
