/*
 * Decides which tutorial step runs, and when. registerEvents turns game events into IntroTriggers
 * for _Trigger, which offers them to the first unfinished step of the loaded groups; a step starts
 * at once or waits in _waitingDialogAppear until its dialog has fully opened. A StepFinished
 * trigger leads to _OnStepFinish, which closes completed groups through FinishGroup and calls
 * _LoadIntros to fill the freed places. _runningStep is the shared state to watch: while it is
 * set, other groups get no triggers, so each path that drops a step has to clear it.
 */
#include "story/ZIntroLogic.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/performance/BuildSettings.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/HomeScreen.h"
#include "events/Match3.h"
#include "events/PlayerData.h"
#include "events/Sharing.h"
#include "platform/base/Log.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Service.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"
#include "playerdata/ZUserData.h"
#include "story/ZIntroBase.h"
#include "story/ZIntroManager.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/framework/UiTemplates.h"

#include <algorithm>
#include <cctype>
#include <set>

bool ZIntroLogic::DebugOpen = true;

namespace {

using IntroTrigger = GameEvents::IntroTrigger;
using Trigger = IntroTrigger::Trigger;

ZIntroManager& Manager() {
    return Service<ZIntroManager>();
}

// A final build loads tutorials whatever DebugOpen says; elsewhere, or with no build settings at
// hand, DebugOpen decides.
bool LoadingAllowed() {
    const auto settings = BuildSettings::Current();
    return (settings && settings->finalBuild()) || ZIntroLogic::DebugOpen;
}

std::string GroupName(int gp) {
    return EnumName(static_cast<ZIntroManager::Group>(gp));
}

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// casts matter too: std::tolower is undefined for negative char values.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Offers a trigger made by one of the named factories without sending it.
template <class Make>
void Offer(ZIntroLogic& logic, Make make) {
    // The local pointer holds the trigger during the call, so a step may read it while it is
    // offered but must not keep it.
    EventPtr<IntroTrigger> trigger = make();
    logic._Trigger(trigger.get());
}

} // namespace

void ZIntroLogic::registerEvents() {
    ZLogicBase::registerEvents();
    // Called before the listeners are added, because the loads and finished steps they lead to
    // read CoGroups.
    Manager().InitCoGroup();
    const Handle<ZGameEventComponent> events = GetEventComp();
    // Triggers sent on the bus by others arrive here, and StepFinished takes effect in _Trigger;
    // the listeners below build their triggers themselves.
    events->Listen<IntroTrigger>({this, [this](IntroTrigger* evt) { _Trigger(evt); }});
    events->Listen<ZUIEvents::DialogPush>({this, [this](ZUIEvents::DialogPush* evt) {
                                               Offer(*this, [&] { return IntroTrigger::DialogPush(evt->dialogName); });
                                           }});
    events->Listen<GameEvents::FteTriggerNextOne>(
        {this, [this](GameEvents::FteTriggerNextOne* evt) {
             Offer(*this, [&] { return IntroTrigger::BridgeTriggered(evt->fteName); });
         }});
    events->Listen<ZUIEvents::DialogPop>(
        {this, [this](ZUIEvents::DialogPop* evt) {
             Offer(*this, [&] { return IntroTrigger::Create(Trigger::DialogPopFinish, evt->dialogName, nullptr); });
         }});
    // Goes to the steps that _Trigger set aside when the dialog began to open, not to the loaded
    // groups in general.
    events->Listen<ZUIEvents::DialogPushFinish>(
        {this, [this](ZUIEvents::DialogPushFinish* evt) { OnDialogPushFinish(evt->dialogName); }});
    events->Listen<GameEvents::PopConditionEv>({this, [this](GameEvents::PopConditionEv* evt) {
                                                    if (evt->condition != Common::PopCondition::enter_home)
                                                        return;
                                                    // The level's step has to be dropped before the
                                                    // trigger is offered: while it is set, _Trigger
                                                    // passes over all other groups and RoomLoaded could
                                                    // not start a tutorial at home.
                                                    LeaveLevelStep();
                                                    Offer(*this, [] { return IntroTrigger::RoomLoaded(); });
                                                }});
    events->Listen<GameEvents::GameLevelPageStarted>(
        {this, [this](GameEvents::GameLevelPageStarted* evt) {
             Offer(*this, [&] { return IntroTrigger::GamePageEntered(evt->levelPageId); });
         }});
    events->Listen<GameEvents::PhotoCloseButtonShowUp>({this, [this](GameEvents::PhotoCloseButtonShowUp*) {
                                                            Offer(*this,
                                                                  [] { return IntroTrigger::PhotoButtonShown(); });
                                                        }});
    events->Listen<GameEvents::EraseBoosterItemExpanded>({this, [this](GameEvents::EraseBoosterItemExpanded*) {
                                                              Offer(*this,
                                                                    [] { return IntroTrigger::BoosterItemExpanded(); });
                                                          }});
    events->Listen<GameEvents::ZGH_AllMainDialogUiElementAnimationCompleted>(
        {this, [this](GameEvents::ZGH_AllMainDialogUiElementAnimationCompleted*) {
             Offer(*this, [] { return IntroTrigger::HomeAnimDone(); });
         }});
    events->Listen<UserDataProps::Beauty>(
        {this, [this](UserDataProps::Beauty*) { Offer(*this, [] { return IntroTrigger::BeautyValueAchieved(); }); }});
    // The end of one tutorial is itself a trigger, so another can be set to follow it.
    events->Listen<GameEvents::FteEnd>({this, [this](GameEvents::FteEnd* evt) {
                                            Log::Info("intro: Listen FteEnd");
                                            Offer(*this, [&] { return IntroTrigger::GroupFinished(evt->fteId); });
                                        }});
    events->Listen<GameEvents::ObtainFurnitureGroup>({this, [this](GameEvents::ObtainFurnitureGroup*) {
                                                          Log::Info("intro: ObtainFurnitureGroup");
                                                          Offer(*this, [] { return IntroTrigger::FurnitureUpdated(); });
                                                      }});
    events->Listen<GameEvents::ObtainFurniture>({this, [this](GameEvents::ObtainFurniture*) {
                                                     Log::Info("intro: ObtainFurniture");
                                                     Offer(*this, [] { return IntroTrigger::FurnitureUpdated(); });
                                                 }});
    events->Listen<GameEvents::ZGH_FirstFurnitureSetInFurnitureGroup>(
        {this, [this](GameEvents::ZGH_FirstFurnitureSetInFurnitureGroup*) {
             Log::Info("intro: ZGH_FirstFurnitureSetInFurnitureGroup");
             Offer(*this, [] { return IntroTrigger::FurnitureUpdated(); });
         }});
    events->Listen<GameEvents::MainDecorationSelectOpened>(
        {this, [this](GameEvents::MainDecorationSelectOpened*) {
             Offer(*this, [] { return IntroTrigger::MainDecorationSelectOpened(); });
         }});
    events->Listen<GameEvents::UserDataLoaded>({this, [this](GameEvents::UserDataLoaded*) {
                                                    if (LoadingAllowed())
                                                        _LoadIntros();
                                                }});
    // A new level can make level groups stale and others eligible, so the set is loaded again with
    // each change.
    events->Listen<UserDataProps::Level>({this, [this](UserDataProps::Level*) {
                                              if (LoadingAllowed())
                                                  _LoadIntros();
                                          }});
    // Answers the question and also ends the step when the cell is one of its coords. The callback
    // runs first and may change what is running, hence the second look at _runningStep.
    events->Listen<GameEvents::IsCoordValidInFTE>({this, [this](GameEvents::IsCoordValidInFTE* evt) {
                                                       const bool valid = IsCoordValid(evt->itemId);
                                                       if (evt->validCallback)
                                                           evt->validCallback(valid);
                                                       if (valid && _runningStep)
                                                           _runningStep->Finish();
                                                   }});
    // Unlike the single-cell event, this one only answers and finishes nothing. An empty list
    // counts as valid, even with no step running, as all_of is true for no elements.
    events->Listen<GameEvents::IsCoordsValidInFTE>(
        {this, [this](GameEvents::IsCoordsValidInFTE* evt) {
             const bool valid = std::ranges::all_of(evt->coords, [this](int cell) { return IsCoordValid(cell); });
             if (evt->validCallback)
                 evt->validCallback(valid);
         }});
    events->Listen<GameEvents::FteForceFinishAll>({this, [this](GameEvents::FteForceFinishAll*) { ForceFinishAll(); }});
    events->Listen<GameEvents::IntroEnable>(
        {this, [this](GameEvents::IntroEnable* evt) { _IntroEnable(static_cast<int>(evt->group), evt->enable); }});
    events->Listen<GameEvents::IntroPause>({this, [this](GameEvents::IntroPause* evt) {
                                                if (_runningStep)
                                                    _runningStep->Pause();
                                                // With `clear` the step is forgotten and a later
                                                // IntroResume finds nothing to resume. Without it
                                                // the step still counts as running and keeps other
                                                // groups waiting.
                                                if (evt->clear)
                                                    _runningStep = nullptr;
                                            }});
    events->Listen<GameEvents::IntroResume>({this, [this](GameEvents::IntroResume*) {
                                                 if (_runningStep)
                                                     _runningStep->Resume();
                                             }});
}

// A step of a level's guide that still runs when the player is back home (the level was left in its middle) has no
// board to point at: its shade and bubble go, and the step runs again with the level's next board.
void ZIntroLogic::LeaveLevelStep() {
    if (!_runningStep || !ZIntroManager::IsGroupLevelFTE(_runningStep->Group))
        return;
    Log::Info("intro: leave step " + _runningStep->stepName);
    // The step is paused and not finished: _status gets no entry for it, so it can be offered
    // again. The pointer is cleared last because the log and Pause still need it.
    _runningStep->Pause();
    Service<ZIntroManager>().IsIntroRunning(false);
    _runningStep = nullptr;
}

void ZIntroLogic::OnDestroyed() {
    for (auto& [group, object] : _introObjs)
        if (object)
            object->Destroy();
    // The steps live on these objects, so handles to them are of no use after this.
    _introObjs.clear();
    ZLogicBase::OnDestroyed();
}

// Stays true for a paused step, as long as the pause did not clear it.
bool ZIntroLogic::IsIntroRunning() const {
    return static_cast<bool>(_runningStep);
}

int ZIntroLogic::GetRunningGroup() const {
    return _runningStep ? _runningStep->Group : -1;
}

// Returns a sentence and not an empty string when nothing runs, so ask IsIntroRunning to tell the
// two apart.
std::string ZIntroLogic::GetRunningStepName() const {
    return _runningStep ? _runningStep->stepName : "There is no intro step name";
}

bool ZIntroLogic::IsMaskActive() const {
    return _runningStep && _runningStep->IsMaskActive();
}

// Scans the whole map because its own lookup is case-sensitive and this question is not.
// _OnStepFinish makes no entry for a repeatable step.
bool ZIntroLogic::IsStepFinished(const std::string& stepName) const {
    return std::ranges::any_of(
        _status, [&](const auto& entry) { return entry.second && EqualsIgnoringCase(entry.first, stepName); });
}

// False when no step runs and also when the running step lists no coords, so a step without cells
// accepts none.
bool ZIntroLogic::IsCoordValid(int cellId) const {
    return _runningStep && !_runningStep->coords.empty() &&
           std::ranges::find(_runningStep->coords, cellId) != _runningStep->coords.end();
}

// Finishes the running step alone; waiting steps and other groups are not touched here.
void ZIntroLogic::ForceFinishAll() {
    if (_runningStep)
        _runningStep->Finish();
}

// The raised limits stay in force for later loads. Finished groups and level groups more than 10
// levels behind are still left out.
void ZIntroLogic::ForceLoadAllIntros() {
    MAX_NORMAL_COUNT = MAX_TRIGGER_COUNT = MAX_LEVEL_COUNT = 100;
    _LoadIntros();
}

std::vector<int> ZIntroLogic::LoadedGroups() const {
    std::vector<int> groups;
    for (const auto& [group, data] : _intros)
        groups.push_back(group);
    return groups;
}

void ZIntroLogic::_Trigger(IntroTrigger* evt) {
    Log::Info("evt " + EnumName(evt->trigger));
    // Handled before the walk, so the finished step no longer blocks and the same trigger can
    // start the next one.
    if (evt->trigger == Trigger::StepFinished)
        _OnStepFinish(static_cast<int>(evt->group), evt->info);
    // Steps may finish groups and reload while they start, so the walk runs over a copy.
    const std::vector<std::pair<int, GroupData>> intros = _intros;
    // The order of _intros is the priority: the first group whose step accepts the trigger takes
    // it, and the walk ends there.
    for (const auto& [group, data] : intros) {
        if (!data.enable)
            continue;
        // ignoreFinish lets a group run again although it is recorded as finished.
        if (!data.ignoreFinish && Manager().IsGroupFinished(group))
            continue;
        // While a step runs, only its own group can react.
        if (_runningStep && _runningStep->Group != group)
            continue;
        // Only the first unfinished step is offered the trigger. If it refuses, the later steps of
        // the group are not asked, which keeps the steps in order.
        const auto candidate = std::ranges::find_if(
            data.steps, [](const Handle<ZIntroBase>& step) { return step && !step->IsFinished(); });
        if (candidate == data.steps.end())
            continue;
        const Handle<ZIntroBase> step = *candidate;
        if (!step->ShouldExec(evt))
            continue;
        step->Prepare();
        // A DialogPush trigger comes when the dialog begins to open. A step without
        // dialogPushBegin waits for OnDialogPushFinish, and _runningStep is not set for it until
        // then.
        if (!step->dialogPushBegin && evt->trigger == Trigger::DialogPush) {
            _waitingDialogAppear.push_back(step);
            Log::Info("intro: will exec step " + step->stepName);
        } else {
            step->Execute();
            _runningStep = step;
            Log::Info("intro: exec step " + step->stepName);
        }
        return;
    }
}

void ZIntroLogic::OnDialogPushFinish(const std::string& dialogName) {
    // A copy is walked because steps are erased from the list inside the loop.
    const std::vector<Handle<ZIntroBase>> waiting = _waitingDialogAppear;
    for (const Handle<ZIntroBase>& step : waiting) {
        if (!step || step->Param() != dialogName)
            continue;
        EventPtr<IntroTrigger> trigger = IntroTrigger::DialogPush(dialogName);
        // The conditions are asked again, as they may have changed while the dialog was opening.
        // Prepare was already called when the step was set aside and is not repeated.
        if (step->ShouldExec(trigger.get())) {
            step->Execute();
            _runningStep = step;
            Log::Info("intro: exec step " + step->stepName);
        }
        // The step leaves the list even when it refused to run; it then needs a new trigger to be
        // considered again.
        std::erase(_waitingDialogAppear, step);
    }
    // Also drops handles whose step no longer exists.
    std::erase_if(_waitingDialogAppear, [](const Handle<ZIntroBase>& step) { return !step; });
}

void ZIntroLogic::_OnStepFinish(int gp, const std::string& stepName) {
    if (Manager().IsGroupFinished(gp)) {
        // A group given up from its step is recorded before the step finishes: the step is forgotten and the
        // group unloaded, so that the back key and later tutorials are not held by a step that no longer runs.
        GiveUpRunningGroup(gp);
        return;
    }
    const auto loaded = std::ranges::find_if(_intros, [gp](const auto& entry) { return entry.first == gp; });
    if (loaded == _intros.end())
        return;
    // The handles are copied, so the checks below do not depend on the entry staying in _intros.
    const std::vector<Handle<ZIntroBase>> steps = loaded->second.steps;
    bool wasFinal = false;
    for (const Handle<ZIntroBase>& step : steps) {
        if (!step || step->stepName != stepName)
            continue;
        // A mismatch is only logged; the named step is still recorded as finished and the running
        // one is cleared.
        if (!_runningStep)
            Log::Error("intro: running step is null " + stepName);
        else if (_runningStep != step)
            Log::Error("intro: finish step not equal to running step" + stepName + "  " + _runningStep->stepName);
        _runningStep = nullptr;
        Log::Info("intro: finish step " + stepName);
        // A repeatable step gets no entry, so it does not add to the count of finished steps
        // below.
        if (!step->canRepeat)
            _status[stepName] = true;
        wasFinal = step->finalStep;
        if (step->saveStep)
            Manager().SetSaveBeforeFinish(gp);
    }
    // Counts the steps recorded as done. With three steps and two recorded, the group stays open
    // unless the step just finished is marked finalStep, which closes the group whatever is left.
    // A null handle counts in the size but never as finished.
    const auto finishedCount = std::ranges::count_if(steps, [this](const Handle<ZIntroBase>& step) {
        const auto found = step ? _status.find(step->stepName) : _status.end();
        return found != _status.end() && found->second;
    });
    if (!wasFinal && finishedCount != static_cast<std::ptrdiff_t>(steps.size()))
        return;
    const std::vector<int> coGroups = Manager().CoGroups(gp);
    Log::Warning("Intro >> finish " + GroupName(gp));
    FinishGroup(gp, true);
    // Co-groups are unloaded with the group but not passed to the manager as finished, hence the
    // false.
    for (const int co : coGroups) {
        Log::Warning("Intro >> finish co g " + GroupName(co));
        FinishGroup(co, false);
    }
    // Closing groups lowers the counts, so others that were over the limits can now load.
    _LoadIntros();
}

// Clears the running step and the waiting ones even when the group is not loaded. The group is
// already recorded as finished, so FinishGroup is told not to save, and the reload runs only if
// there was something to unload.
void ZIntroLogic::GiveUpRunningGroup(int gp) {
    if (_runningStep && _runningStep->Group == gp)
        _runningStep = nullptr;
    std::erase_if(_waitingDialogAppear, [gp](const Handle<ZIntroBase>& step) { return !step || step->Group == gp; });
    if (std::ranges::any_of(_intros, [gp](const auto& entry) { return entry.first == gp; })) {
        FinishGroup(gp, false);
        _LoadIntros();
    }
}

// The kinds are tested in the same order as in _LoadIntros, trigger before level, so a group is
// counted under the limit it was loaded by.
void ZIntroLogic::CountGroup(int gp, int delta) {
    if (ZIntroManager::IsGroupTriggerGroup(gp))
        triggerGroupCount += delta;
    else if (ZIntroManager::IsGroupLevelFTE(gp))
        levelGroupCount += delta;
    else if (ZIntroManager::IsGroupNormalGroup(gp))
        normalGroupCount += delta;
}

// Works for a group that is not loaded as well: it may still be saved, but no count changes. That
// matters because _LoadIntros calls it for co-groups whether they are loaded or not.
void ZIntroLogic::FinishGroup(int gp, bool needSave) {
    Log::Info("intro: finish group " + GroupName(gp));
    if (needSave)
        Manager().FinishGroup(gp);
    const auto loaded = std::ranges::find_if(_intros, [gp](const auto& entry) { return entry.first == gp; });
    const bool wasLoaded = loaded != _intros.end();
    if (wasLoaded) {
        // Handles to the group's steps are dropped before its object is destroyed below, so
        // neither the waiting list nor _runningStep goes on naming a step that is gone.
        for (const Handle<ZIntroBase>& step : loaded->second.steps) {
            std::erase(_waitingDialogAppear, step);
            if (_runningStep == step)
                _runningStep = nullptr;
        }
        _intros.erase(loaded);
    }
    if (const auto object = _introObjs.find(gp); object != _introObjs.end()) {
        if (object->second)
            object->second->Destroy();
        _introObjs.erase(object);
    }
    // Only a loaded group had been counted, so taking one off for any other would let too many
    // groups load later.
    if (wasLoaded)
        CountGroup(gp, -1);
}

void ZIntroLogic::_LoadIntros() {
    const int level = ZGameRuntime::UserData()->GetLevel();
    // Collected first and finished afterwards, because FinishGroup erases from _intros and would
    // break the loop over it. A group for level 20 stays through level 30 and goes at 31.
    std::vector<int> stale;
    for (const auto& [group, data] : _intros)
        if (ZIntroManager::IsGroupLevelFTE(group) && ZIntroManager::GetLevelFTELevel(group) + 10 < level)
            stale.push_back(group);
    for (const int group : stale)
        FinishGroup(group, false);

    // Co-groups of finished groups are unloaded here and kept out of the loading below. The set
    // makes sure that each is handled once, even if several groups name it.
    std::set<int> handled;
    const std::vector<ZIntroManager::Group> sorted = ZIntroManager::SortedGroups();
    for (const ZIntroManager::Group group : sorted) {
        if (!Manager().IsGroupFinished(static_cast<int>(group)))
            continue;
        for (const int co : Manager().CoGroups(static_cast<int>(group))) {
            if (handled.insert(co).second)
                FinishGroup(co, false);
        }
    }
    // Places are given in the order of SortedGroups: once a kind has reached its limit, later
    // groups of that kind wait for another load.
    for (const ZIntroManager::Group value : sorted) {
        const int group = static_cast<int>(value);
        if (handled.contains(group) || Manager().IsGroupFinished(group))
            continue;
        bool eligible = false;
        if (ZIntroManager::IsGroupTriggerGroup(group))
            eligible = triggerGroupCount < MAX_TRIGGER_COUNT;
        else if (ZIntroManager::IsGroupLevelFTE(group))
            eligible = levelGroupCount < MAX_LEVEL_COUNT && level <= ZIntroManager::GetLevelFTELevel(group) + 10;
        else
            eligible = normalGroupCount < MAX_NORMAL_COUNT;
        // _LoadOneIntro returns false for a group already loaded, so repeated loads do not count
        // it twice.
        if (eligible && _LoadOneIntro(group, false, true))
            CountGroup(group, 1);
    }
}

bool ZIntroLogic::_LoadOneIntro(int group, bool ignoreFinish, bool enable) {
    const auto loaded = std::ranges::find_if(_intros, [group](const auto& entry) { return entry.first == group; });
    // A loaded group only takes the new ignoreFinish. `enable` is left alone, so a reload does not
    // undo what _IntroEnable set.
    if (loaded != _intros.end()) {
        loaded->second.ignoreFinish = ignoreFinish;
        return false;
    }
    const std::string name = ZIntroManager::IntroPrefabByGroup(group);
    if (name.empty())
        return false;
    // Groups that this game's content gives no steps are passed over quietly; a content update that brings their
    // template is found by the next load.
    const std::string path = "Prefabs/Intro/" + name;
    if (!Service<TemplateLibrary>().Has(path) && !UiTemplates::Exists(path)) {
        // insert reports true only the first time, so the log names each such group once although
        // loads are frequent.
        if (_withoutSteps.insert(group).second)
            Log::Info("intro: no steps for group " + GroupName(group));
        return false;
    }
    const Handle<ZUIManager> ui = ZUIManager::Instance();
    const Handle<SceneObject> object = ui ? ui->LoadPrefabToFront(path) : nullptr;
    if (!object)
        return false;
    // Recorded by group so that FinishGroup and OnDestroyed can destroy the object; nothing else
    // here does.
    _introObjs[group] = object;
    Log::Info("intro: load group " + GroupName(group));
    GroupData data{enable, ignoreFinish, {}};
    for (const Handle<ZIntroBase>& step : object->GetComponentsInChildren<ZIntroBase>()) {
        // Disabled steps are left out before the first one is chosen, so isFirstStep falls on the
        // first enabled step. A group with none left still counts as loaded.
        if (!step->IsEnabled())
            continue;
        // Has to be read before the push_back below, while the list is still empty for the first
        // step.
        step->isFirstStep = data.steps.empty();
        Log::Info("intro: load step " + step->stepName);
        // The step carries its group from here on; the running-group checks and GiveUpRunningGroup
        // compare this number.
        step->Group = group;
        data.steps.push_back(step);
    }
    // Copied because the next line moves `data` away, and the link below still needs the steps.
    const std::vector<Handle<ZIntroBase>> steps = data.steps;
    _intros.emplace_back(group, std::move(data));
    if (ZIntroManager::IsGroupTriggerGroup(group))
        Manager().LinkTriggerStepWithNormalStep(group, FindNormalGroup(steps));
    return true;
}

// The first step with a nextFteName decides; names on later steps are not read. The result is 0
// when no step has one.
int ZIntroLogic::FindNormalGroup(const std::vector<Handle<ZIntroBase>>& steps) {
    for (const Handle<ZIntroBase>& step : steps)
        if (!step->nextFteName.empty())
            return static_cast<int>(ZIntroManager::PfbNameToType(step->nextFteName));
    return 0;
}

// Reaches loaded groups only. A group that is not loaded yet ignores the call and starts out
// enabled when _LoadIntros brings it in.
void ZIntroLogic::_IntroEnable(int group, bool enable) {
    const auto loaded = std::ranges::find_if(_intros, [group](const auto& entry) { return entry.first == group; });
    if (loaded == _intros.end())
        return;
    loaded->second.enable = enable;
    // A disabled group must not keep the running step, or _Trigger would go on passing over all
    // the others. The step is paused and not finished, so it can run again after the group is
    // enabled.
    if (!enable && _runningStep && _runningStep->Group == group) {
        _runningStep->Pause();
        _runningStep = nullptr;
    }
}

// Null between steps and also while a step is still waiting for its dialog to open.
Handle<ZIntroBase> ZIntroLogic::RunningStep() const {
    return _runningStep;
}
