/*
 * Runs one step of a guided tutorial, from the trigger that may start it to the event that reports
 * it done. ShouldExec tests a trigger against the step's conditions, Prepare makes a hidden,
 * emptied mask layer, and Execute marks the step as started and lets UpdateMask lay out highlight,
 * touch area, bubble and hand. Clicks and board events then lead to Finish, which clears the layer
 * and sends StepFinished, the trigger another step can wait for. Prepare must come before Execute,
 * which takes the mask and bubble from its layer. The flags _executed and _finished decide which
 * events a step still answers.
 */
#include "story/ZIntroBase.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/scene/GameObjectUtils.h"
#include "events/Analytics.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/Match3.h"
#include "events/Sharing.h"
#include "home/ZOwnedHousesData.h"
#include "platform/base/Log.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Scheduler.h"
#include "platform/base/Service.h"
#include "platform/canvas/RectTransform.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZUserData.h"
#include "story/ZIntroDialog.h"
#include "story/ZIntroLogic.h"
#include "story/ZIntroManager.h"
#include "story/ZIntroMask.h"
#include "ui/dialogs/ZFUIManager.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/popup/PopupManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>

namespace {

using IntroTrigger = GameEvents::IntroTrigger;
using Trigger = IntroTrigger::Trigger;

// Maps a tutorial step to the new-user funnel step that Finish reports for it. The names must
// match stepName exactly, including case; a step that is not listed reports nothing.
constexpr std::pair<const char*, const char*> funnelSteps[] = {
    {"intro_first_sofa_buy_1", "tutorial_2"},   {"intro_first_sofa_buy_2", "tutorial_3"},
    {"intro_first_sofa_buy_3", "tutorial_4"},   {"intro_first_play_level_1", "tutorial_5"},
    {"intro_first_play_level_2", "tutorial_6"}, {"intro_level_1_1", "tutorial_7"},
    {"intro_level_1_2", "tutorial_8"},          {"intro_level_1_3", "tutorial_9"},
    {"intro_level_1_4", "tutorial_10"},         {"intro_level_1_5", "tutorial_11"},
    {"intro_first_wall_buy_1", "tutorial_13"},  {"intro_first_wall_buy_2", "tutorial_14"},
    {"intro_first_wall_buy_3", "tutorial_15"},  {"intro_first_play_level2_1", "tutorial_16"},
    {"intro_level_2_1", "tutorial_17"},         {"intro_level_2_2", "tutorial_18"},
};

// The size test comes first so that std::equal never reads past the end of b. The casts are needed
// because std::tolower is undefined for negative char values.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// An empty list names no step, so an event or marker without names reaches nobody.
bool NamesStep(const std::vector<std::string>& names, const std::string& stepName) {
    return std::ranges::any_of(names, [&](const std::string& name) { return EqualsIgnoringCase(name, stepName); });
}

// Reads the leading digits and ignores the rest: "12a" gives 12. Empty, unreadable or out-of-range
// text leaves 0.
int ReadInt(const std::string& text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Conditions name a group by its prefab, while the player data records passed groups by number.
bool GroupPassed(const std::string& templateName) {
    const int group = static_cast<int>(ZIntroManager::PfbNameToType(templateName));
    return ZGameRuntime::UserData()->IsFTEPassed(group);
}

// Player data without owned houses counts as a beauty of 0; the player data itself must exist.
int64_t Beauty() {
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    return user->ownedHouses ? user->ownedHouses->beautyValue() : 0;
}

// Without an event manager the event is dropped.
template <class T>
void Send(EventPtr<T> event) {
    if (const Handle<ZEventManager> bus = ZEventManager::Instance())
        bus->Send(std::move(event));
}

// No rectangle gives no value, which CheckRectInterSect treats as unknown and not as a miss.
std::optional<Rect> WorldRect(const RectTransform* rect) {
    if (!rect)
        return std::nullopt;
    return ZIntroMask::GetCanvasRect(rect);
}

// The registered instance of a singleton, without making one.
template <class T>
Handle<SceneObject> RegisteredRoot() {
    const Handle<T> instance = Service<SingletonSlot<T>>().instance;
    return instance ? Handle<SceneObject>(instance->GetObject()) : nullptr;
}

} // namespace

void ZIntroBase::ZIntroOffset::Describe(Description<ZIntroOffset>& type) {
    type.Field("pixel", &ZIntroOffset::pixel).Field("offset", &ZIntroOffset::offset);
}

// Lists the fields a step is configured with. Running state such as _executed, _finished and the
// saved areas is left out, and so are Group and isFirstStep.
void ZIntroBase::Describe(Description<ZIntroBase>& type) {
    type.Field("stepName", &ZIntroBase::stepName)
        .Field("tapToContinue", &ZIntroBase::tapToContinue)
        .Field("delay", &ZIntroBase::delay)
        .Field("needIntroButton", &ZIntroBase::needIntroButton)
        .Field("showHand", &ZIntroBase::showHand)
        .Field("theme", &ZIntroBase::theme)
        .Field("blockTouch", &ZIntroBase::blockTouch)
        .Field("touchableEqualToHighlight", &ZIntroBase::touchableEqualToHighlight)
        .Field("canRepeat", &ZIntroBase::canRepeat)
        .Field("msgTID", &ZIntroBase::msgTID)
        .Field("guidePosition", &ZIntroBase::guidePosition)
        .Field("rectCfg", &ZIntroBase::rectCfg)
        .Field("guidePivot", &ZIntroBase::guidePivot)
        .Field("guideSide", &ZIntroBase::guideSide)
        .Field("handPosition", &ZIntroBase::handPosition)
        .Field("handAnim", &ZIntroBase::handAnim)
        .Field("finalStep", &ZIntroBase::finalStep)
        .Field("saveStep", &ZIntroBase::saveStep)
        .Field("handRotation", &ZIntroBase::handRotation)
        .Field("showArrow", &ZIntroBase::showArrow)
        .Field("arrowOffsetX", &ZIntroBase::arrowOffsetX)
        .Field("otherHand", &ZIntroBase::otherHand)
        .Field("maskColor", &ZIntroBase::maskColor)
        .Field("conditionStepFinish", &ZIntroBase::conditionStepFinish)
        .Field("topDialogName", &ZIntroBase::topDialogName)
        .Field("progressLevel", &ZIntroBase::progressLevel)
        .Field("ftePassedOr", &ZIntroBase::ftePassedOr)
        .Field("fteNotPassed", &ZIntroBase::fteNotPassed)
        .Field("passedStory", &ZIntroBase::passedStory)
        .Field("passedStoryOption", &ZIntroBase::passedStoryOption)
        .Field("beautyValue", &ZIntroBase::beautyValue)
        .Field("coin", &ZIntroBase::coin)
        .Field("dialogPush", &ZIntroBase::dialogPush)
        .Field("dialogPushBegin", &ZIntroBase::dialogPushBegin)
        .Field("direct", &ZIntroBase::direct)
        .Field("dialogClosed", &ZIntroBase::dialogClosed)
        .Field("stepFinish", &ZIntroBase::stepFinish)
        .Field("roomDialogLoaded", &ZIntroBase::roomDialogLoaded)
        .Field("mainDecorationSelectOpened", &ZIntroBase::mainDecorationSelectOpened)
        .Field("bridgeTriggered", &ZIntroBase::bridgeTriggered)
        .Field("gamePageEntered", &ZIntroBase::gamePageEntered)
        .Field("photoButtonShown", &ZIntroBase::photoButtonShown)
        .Field("boosterItemExpanded", &ZIntroBase::boosterItemExpanded)
        .Field("homeAnimDone", &ZIntroBase::homeAnimDone)
        .Field("furnitureUpdated", &ZIntroBase::furnitureUpdated)
        .Field("groupFinished", &ZIntroBase::groupFinished)
        .Field("beautyValueAchieved", &ZIntroBase::beautyValueAchieved)
        .Field("param", &ZIntroBase::param)
        .Field("nextFteName", &ZIntroBase::nextFteName)
        .Field("finishImmediately", &ZIntroBase::finishImmediately)
        .Field("coords", &ZIntroBase::coords)
        .Field("inclickableCoords", &ZIntroBase::inclickableCoords)
        .Field("allowDrag", &ZIntroBase::allowDrag)
        .Field("allowTap", &ZIntroBase::allowTap)
        .Field("allowDoubleTap", &ZIntroBase::allowDoubleTap)
        .Field("allowSlide", &ZIntroBase::allowSlide)
        .Field("dialogPushed", &ZIntroBase::dialogPushed)
        .Field("photoButtonHasShown", &ZIntroBase::photoButtonHasShown)
        .Field("mainDecorationAnimDone", &ZIntroBase::mainDecorationAnimDone)
        .Field("matchedAnimDone", &ZIntroBase::matchedAnimDone)
        .Field("swapFinish", &ZIntroBase::swapFinish)
        .Field("enterWaitForInputState", &ZIntroBase::enterWaitForInputState)
        .Field("enterWaitForInputStateAfterOneMatch", &ZIntroBase::enterWaitForInputStateAfterOneMatch)
        .Field("blockEraseAfterMatch", &ZIntroBase::blockEraseAfterMatch)
        .Field("matchedAnimDoneToClearHL", &ZIntroBase::matchedAnimDoneToClearHL)
        .Field("closeAllDialogWhenIsFirst", &ZIntroBase::closeAllDialogWhenIsFirst)
        .Field("_findHighlightIncludeInActive", &ZIntroBase::_findHighlightIncludeInActive);
}
REGISTER_COMPONENT(ZIntroBase);

// Listening starts at creation, before the step executes, so that areas announced early can be
// saved for it.
void ZIntroBase::OnCreated() {
    ZComponentBase::OnCreated();
    ListenToBoard();
}

void ZIntroBase::OnStarted() {
    OnFirstFrame();
}

// Picks up a highlight that was not there when UpdateMask looked, for instance in a dialog still
// loading. It searches on each frame while waiting, and only while the mask is shown, so a paused
// step does not search.
void ZIntroBase::OnFrame() {
    if (!_awaitingHighlight || !_executed || _finished)
        return;
    const Handle<ZIntroMask> mask = Mask();
    if (!mask || !_mask->IsActiveSelf() || !_FindHighlightMarker())
        return;
    // Cleared before the layout so the search stops after the first hit.
    _awaitingHighlight = false;
    ApplyHighlight(*mask);
    ApplyTouchable(*mask);
    // While the bubble blocks touches the hand stays hidden; BlockTouchChange places it later.
    if (!_dialog || !_dialog->BlockTouch())
        PlaceHands();
}

// Each handler decides for itself whether the step is running, because the listeners exist before
// Execute and after Finish.
void ZIntroBase::ListenToBoard() {
    ZGameEventComponent& events = GetEventComp();
    events.Listen<GameEvents::IntroClickTarget>({this, [this](GameEvents::IntroClickTarget* evt) {
                                                     // The event carries the steps it is meant for, so
                                                     // other steps hear it and ignore it.
                                                     if (!_executed || !NamesStep(evt->intros, stepName))
                                                         return;
                                                     if (evt->isMask) {
                                                         // CheckException counts the click and may end the
                                                         // whole group; on false the step is already finished
                                                         // and the click must go no further.
                                                         if (CheckException())
                                                             OnClickMask();
                                                     } else {
                                                         OnClickTarget();
                                                     }
                                                 }});
    events.Listen<GameEvents::IntroReverseStep>({this, [this](GameEvents::IntroReverseStep*) { ResetExecuted(); }});
    events.Listen<GameEvents::IntroUpdateHighlight>({this, [this](GameEvents::IntroUpdateHighlight* evt) {
                                                         if (_finished || !NamesStep(evt->intros, stepName))
                                                             return;
                                                         // A running step changes its mask at once. Before
                                                         // that the area is kept, and ApplyHighlight uses it
                                                         // when no marker is found.
                                                         if (const Handle<ZIntroMask> mask = Mask(); _executed && mask)
                                                             mask->MaskRect(evt->area);
                                                         else
                                                             _savedMaskArea = evt->area;
                                                     }});
    events.Listen<GameEvents::IntroUpdateTouchable>({this, [this](GameEvents::IntroUpdateTouchable* evt) {
                                                         if (_finished || !NamesStep(evt->intros, stepName))
                                                             return;
                                                         // Works like the highlight update; the saved area
                                                         // serves only when no target button is bound to the
                                                         // step.
                                                         if (const Handle<ZIntroMask> mask = Mask(); _executed && mask)
                                                             mask->TouchableRect = evt->area;
                                                         else
                                                             _savedTouchableArea = evt->area;
                                                     }});
    events.Listen<GameEvents::SwapFinish>({this, [this](GameEvents::SwapFinish*) {
                                               if (!_executed || _finished)
                                                   return;
                                               // Blocking must come before Finish, which allows all
                                               // actions again; in the other order the board would
                                               // stay blocked.
                                               if (blockEraseAfterMatch)
                                                   SendAllowedActions(0);
                                               if (swapFinish)
                                                   Finish();
                                           }});
    events.Listen<GameEvents::DoubleTapFinish>({this, [this](GameEvents::DoubleTapFinish*) {
                                                    // A double tap blocks further moves but does not end
                                                    // the step; the block lasts until Finish.
                                                    if (_executed && !_finished && blockEraseAfterMatch)
                                                        SendAllowedActions(0);
                                                }});
    events.Listen<GameEvents::GameMatchAnimDone>({this, [this](GameEvents::GameMatchAnimDone*) {
                                                      if (!_executed || _finished)
                                                          return;
                                                      if (matchedAnimDone)
                                                          Finish();
                                                      // Remembers that a match has played out, so that the
                                                      // next wait for input, and not an earlier one, ends
                                                      // the step.
                                                      if (enterWaitForInputStateAfterOneMatch)
                                                          _matchedOnce = true;
                                                      if (matchedAnimDoneToClearHL) {
                                                          // Takes the highlight away while the step goes on
                                                          // waiting for whatever finishes it.
                                                          if (const Handle<ZIntroMask> mask = Mask())
                                                              mask->SetMaskVisible(false);
                                                          clearHLAndWaitFinish = true;
                                                      }
                                                  }});
    events.Listen<GameEvents::PhotoCloseButtonShowUp>({this, [this](GameEvents::PhotoCloseButtonShowUp*) {
                                                           if (_executed && !_finished && photoButtonHasShown)
                                                               Finish();
                                                       }});
    events.Listen<GameEvents::MainDecorationSelectOpened>({this, [this](GameEvents::MainDecorationSelectOpened*) {
                                                               if (_executed && !_finished && mainDecorationAnimDone)
                                                                   Finish();
                                                           }});
    // This handler does not test _executed, but Finish does, so a step that has not started is not
    // ended by it.
    events.Listen<GameEvents::GameMatchWaitForInput>({this, [this](GameEvents::GameMatchWaitForInput*) {
                                                          if (_finished)
                                                              return;
                                                          if (enterWaitForInputState ||
                                                              (enterWaitForInputStateAfterOneMatch && _matchedOnce))
                                                              Finish();
                                                      }});
    events.Listen<ZUIEvents::DialogPushFinish>({this, [this](ZUIEvents::DialogPushFinish*) {
                                                    if (!_finished && dialogPushed)
                                                        Finish();
                                                }});
    events.Listen<GameEvents::IntroBlockTouchChange>(
        {this, [this](GameEvents::IntroBlockTouchChange*) { BlockTouchChange(); }});
}

void ZIntroBase::OnFirstFrame() {}

std::string ZIntroBase::Param() const {
    return param;
}

std::string ZIntroBase::MsgTID() const {
    return msgTID;
}

void ZIntroBase::ResetExecuted() {}

// ApplyHighlight sends the found rectangle through here before lighting it; this body returns it
// unchanged.
Handle<RectTransform> ZIntroBase::OnSetMask(Handle<RectTransform> origin) {
    return origin;
}

void ZIntroBase::DoPreView() {}

// Receives the refusal reasons of ShouldExec and GateTriggers; this body discards them.
void ZIntroBase::IntroDebugLog(const std::string& text) {}

// A repeatable step never counts as finished, so ShouldExec does not turn it away for having run.
bool ZIntroBase::IsFinished() const {
    return _finished && !canRepeat;
}

// Null until Prepare has made the layer, so callers test the result.
Handle<ZIntroMask> ZIntroBase::Mask() const {
    return _mask ? _mask->GetComponent<ZIntroMask>() : nullptr;
}

bool ZIntroBase::IsMaskActive() const {
    return _mask && _mask->IsActiveSelf();
}

// Hides the layer only. The step stays executed and unfinished, and board events can still end it.
void ZIntroBase::Pause() {
    if (_mask)
        _mask->SetActive(false);
}

// The colour is made invisible before the layer is shown, so the old tint does not appear ahead of
// the new layout. UpdateMask then searches again and finds markers that came or moved during the
// pause.
void ZIntroBase::Resume() {
    if (const Handle<ZIntroMask> mask = Mask())
        mask->SetMaskColorInvisible();
    if (_mask)
        _mask->SetActive(true);
    UpdateMask();
    Log::Info("intro resume step" + ShortTypeName(typeid(*this)));
}

// Returns false so that a check can log its reason and refuse in one statement.
bool ZIntroBase::Refuse(const std::string& reason) {
    IntroDebugLog(reason);
    return false;
}

// Each flag that is set demands its own kind of trigger, and all set flags must agree. A step with
// both dialogPush and stepFinish therefore never passes, since one event has one kind, while a
// step with no flag accepts any kind.
bool ZIntroBase::GateTriggers(IntroTrigger* evt) {
    const Trigger kind = evt->trigger;
    const std::string kindName = EnumName(kind);
    const std::string& info = evt->info;
    if (dialogPushBegin) {
        if (kind != Trigger::DialogPush)
            return Refuse("block 3.5 " + kindName);
        // Dialog names are compared exactly; the step, page and group names further down ignore
        // case.
        if (param != info)
            return Refuse("block 3.6 " + info);
    }
    if (dialogPush) {
        if (kind != Trigger::DialogPush)
            return Refuse("block 4 " + kindName);
        if (param != info)
            return Refuse("block 5 " + info);
    }
    if (dialogClosed) {
        if (kind != Trigger::DialogPopFinish)
            return Refuse("block 5.1 " + kindName);
        if (param != info)
            return Refuse("block 5.2 " + info);
    }
    if (bridgeTriggered) {
        if (kind != Trigger::BridgeTriggered)
            return Refuse("block 5.1 " + kindName);
        // A bridge trigger is matched against the prefab name of the step's own group, not against
        // param.
        const std::string own = ZIntroManager::IntroPrefabByGroup(Group);
        if (own != info)
            return Refuse("block 5.2 " + kindName + " " + own + " " + info);
    }
    if (stepFinish) {
        if (kind != Trigger::StepFinished)
            return Refuse("block 6");
        if (!EqualsIgnoringCase(param, info))
            return Refuse("block 7");
    }
    if (roomDialogLoaded && kind != Trigger::RoomLoaded)
        return Refuse("block 8");
    // A direct call must name this very step, with exact case. It is refused without a log entry.
    if (direct && (kind != Trigger::Direct || info != stepName))
        return false;
    if (gamePageEntered) {
        if (kind != Trigger::GamePageEntered)
            return Refuse("block 8.1");
        if (!EqualsIgnoringCase(param, info))
            return Refuse("block 8.2");
    }
    if (photoButtonShown && kind != Trigger::PhotoButtonShown)
        return Refuse("block 8.3");
    if (boosterItemExpanded && kind != Trigger::BoosterItemExpanded)
        return Refuse("block 8.7");
    if (homeAnimDone && kind != Trigger::HomeAnimDone)
        return Refuse("block 8.8");
    if (furnitureUpdated && kind != Trigger::FurnitureUpdated)
        return Refuse("block 8.9");
    // Only writes a log line for this one step; the outcome does not depend on it.
    if (kind == Trigger::GroupFinished && stepName == "intro_first_sofa_set_pre_trigger_1")
        Log::Info("intro: Got you");
    if (groupFinished) {
        if (kind != Trigger::GroupFinished)
            return Refuse("block 8.91");
        // Here param may list several groups separated by commas, and one match is enough. Spaces
        // are not trimmed: "a, b" yields "a" and " b", and the second does not match "b".
        std::stringstream parts(param);
        bool matched = false;
        for (std::string part; std::getline(parts, part, ',');)
            matched = matched || EqualsIgnoringCase(part, info);
        if (!matched)
            return false;
        IntroDebugLog("block 8.92");
    }
    if (mainDecorationSelectOpened && kind != Trigger::MainDecorationSelectOpened)
        return Refuse("block 9");
    if (beautyValueAchieved) {
        if (kind != Trigger::BeautyValueAchieved)
            return Refuse("block 9.1");
        // With param "50" a beauty of 49 is refused and 50 passes. Text that is not a number sets
        // the threshold to 0.
        if (Beauty() < ReadInt(param))
            return Refuse("block 9.2");
    }
    return true;
}

// Answers whether this trigger may start the step and changes no state of the step. The standing
// conditions come first, then the trigger's kind and text, then level, beauty and coins. An empty
// name or list, or a 0, means that there is no such condition.
bool ZIntroBase::ShouldExec(IntroTrigger* evt) {
    IntroDebugLog("try info" + evt->info + " trigger " + EnumName(evt->trigger));
    if (!Service<ZIntroManager>().IntroEnable)
        return Refuse("block 0Intro not Enable");
    if (IsFinished())
        return Refuse("block 1");
    if (!topDialogName.empty()) {
        const Handle<ZFUIManager> stack = Service<SingletonSlot<ZFUIManager>>().instance;
        const Handle<ZViewDialog> top = stack ? stack->GetTop() : nullptr;
        // A required dialog must be on top of the stack; a missing or empty stack refuses as well.
        if (!top)
            return Refuse("block 2 tn == null ");
        if (top->dialogName() != topDialogName)
            return Refuse("block 2 topDialogName != tn.dialogName " + topDialogName + " " + top->dialogName());
    }
    // The runtime that holds the tutorial, never one made for the asking.
    const Handle<ZGameRuntime> runtime = Service<SingletonSlot<ZGameRuntime>>().instance;
    // Without a runtime the logic is looked up in the scene. If none is found, a step with
    // conditionStepFinish is refused.
    const Handle<ZIntroLogic> logic = runtime ? runtime->GetLogic<ZIntroLogic>() : FindComponent<ZIntroLogic>();
    if (!conditionStepFinish.empty() && !(logic && logic->IsStepFinished(conditionStepFinish)))
        return Refuse("block 3");
    // One passed group from ftePassedOr is enough, while one passed group from fteNotPassed
    // refuses. With A and B in the first list and C in the second, A passed and C open lets the
    // step through.
    if (!ftePassedOr.empty() && std::ranges::none_of(ftePassedOr, GroupPassed))
        return Refuse("block 3.1");
    if (std::ranges::any_of(fteNotPassed, GroupPassed))
        return Refuse("block 3.2");
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    if (!passedStory.empty()) {
        if (!user->IsStoryPassed(passedStory))
            return Refuse("block 3.3");
        // An option below 1 accepts whichever choice the player made in the story.
        if (passedStoryOption >= 1 && user->GetPassedStoryOptionId(passedStory) != passedStoryOption)
            return Refuse("block 3.4");
    }
    if (!GateTriggers(evt))
        return false;
    // The level must be equal, not merely reached: a step for level 5 is refused at level 6.
    // Beauty and coins below are minimums.
    if (progressLevel != 0 && progressLevel != user->GetLevel())
        return Refuse("block 10");
    if (beautyValue != 0 && Beauty() < beautyValue)
        return Refuse("block 11");
    if (coin != 0 && user->GetCoins() < coin)
        return Refuse("block 12 Not enough gold");
    return true;
}

// Packs the permissions into bits: drag 1, tap 2, double tap 4, slide 8. Drag and tap together
// give 3, and all four give the 15 that Finish sends.
int ZIntroBase::AllowedActions() const {
    return (allowDrag ? 1 : 0) | (allowTap ? 2 : 0) | (allowDoubleTap ? 4 : 0) | (allowSlide ? 8 : 0);
}

// The mask replaces single permissions with one value: 0 allows none of the four actions.
void ZIntroBase::SendAllowedActions(int actions) {
    EventPtr<GameEvents::EraseSetActionAllowed> event = GameEvents::EraseSetActionAllowed::Create();
    event->mask = static_cast<uint32_t>(actions);
    Send(std::move(event));
}

// Gets the layer ready but leaves it hidden. Highlight and touch areas are emptied and touches
// blocked, so nothing from before is lit or touchable until Execute applies the step's own
// settings. Without a UI manager no layer is made here.
void ZIntroBase::Prepare() {
    Send(GameEvents::FteStart::Create(ZIntroManager::IntroPrefabByGroup(Group)));
    if (const Handle<ZUIManager> ui = ZUIManager::Instance())
        _mask = ui->CreateIntroMaskLayer();
    if (_mask) {
        _mask->SetActive(false);
        if (const Handle<ZIntroMask> mask = Mask()) {
            mask->IsBlockTouch = true;
            mask->TouchableArea = nullptr;
            mask->TouchableTarget = nullptr;
            mask->TouchableRect.reset();
            mask->TouchableWorldRects.clear();
            mask->TouchableIsHighlight = false;
            mask->MaskRect(std::nullopt);
            mask->CoordAreas({});
            mask->SetMaskVisible(true);
        }
    }
    clearHLAndWaitFinish = false;
    // Sent for each step, so the board follows this step's permissions and not those left by the
    // last one.
    SendAllowedActions(AllowedActions());
}

// Registers the step with the manager as the running one, resets the click and match counters and
// shows the layout, at once or after the delay. Setting _executed makes the handlers in
// ListenToBoard respond.
void ZIntroBase::Execute() {
    ZIntroManager& manager = Service<ZIntroManager>();
    manager.CurrentStepId = stepName;
    manager.CurrentRunningGroupValue = Group;
    _executed = true;
    _matchedOnce = false;
    clickCount = 0;
    manager.IsIntroRunning(true);
    // The first step of a group can clear the dialogs before the mask is laid out. The UI manager
    // is used only if it is already registered.
    if (isFirstStep && closeAllDialogWhenIsFirst)
        if (const Handle<ZUIManager> ui = Service<SingletonSlot<ZUIManager>>().instance)
            ui->ClearDialogsTillLevel(1);
    _dialog = _mask ? _mask->GetComponent<ZIntroDialog>() : nullptr;
    if (_dialog) {
        // NONE lifts the bubble's touch block and WHITE_AVATAR sets it; other themes leave it as
        // it was.
        if (theme == GuideTheme::NONE)
            _dialog->BlockTouch(false);
        else if (theme == GuideTheme::WHITE_AVATAR)
            _dialog->BlockTouch(true);
        _dialog->SetHandVisibility(false);
    }
    if (delay > 0) {
        // During the delay the layer is already active but without colour, so blockTouch applies
        // while the player sees no mask or bubble yet.
        if (const Handle<ZIntroMask> mask = Mask()) {
            mask->SetMaskColorInvisible();
            mask->IsBlockTouch = blockTouch;
        }
        if (_mask)
            _mask->SetActive(true);
        if (_dialog) {
            _dialog->SetGuideVisibility(false);
            _dialog->SetHandVisibility(false);
        }
        // A board event can finish the step during the delay; without the test UpdateMask would
        // bring the hidden layer back.
        BehaviourExt::Delay(*this, delay, {this, [this] {
                                               if (!_finished)
                                                   UpdateMask();
                                           }});
    } else {
        UpdateMask();
    }
    // Such a step only hands over. Finish runs first, so the manager no longer counts this step as
    // running when the next one is triggered. The hand-over does not wait for the step's own
    // delay.
    if (!nextFteName.empty()) {
        BehaviourExt::Delay(*this, 0, {this, [this] {
                                           Finish();
                                           Send(GameEvents::FteTriggerNextOne::Create(nextFteName));
                                       }});
    } else if (finishImmediately) {
        BehaviourExt::Delay(*this, 0, {this, [this] { Finish(); }});
    }
}

// Searches the dialog and popup roots in this order and then everywhere, so a marker in a dialog
// wins over one in the room bound to the same step. The inactive setting applies to the roots
// only; the last search uses its default.
Handle<ZIntroHighlight> ZIntroBase::_FindHighlightMarker() {
    const Search search = _findHighlightIncludeInActive ? Search::IncludeInactive : Search::ActiveOnly;
    std::vector<Handle<SceneObject>> roots = {RegisteredRoot<ZUIManager>(), RegisteredRoot<PopupManagerView>(),
                                              RegisteredRoot<ZFUIManager>()};
    for (const Handle<SceneObject>& root : roots) {
        if (!root)
            continue;
        for (const Handle<ZIntroHighlight>& marker : root->GetComponentsInChildren<ZIntroHighlight>(search))
            if (NamesStep(marker->bindIntroSteps, stepName))
                return marker;
    }
    // Markers on widgets, in the room and in other scenes outside the stacks.
    for (const Handle<ZIntroHighlight>& marker : FindComponents<ZIntroHighlight>())
        if (NamesStep(marker->bindIntroSteps, stepName))
            return marker;
    return nullptr;
}

// Null does not prove that there is no marker, because a marker may have no rectangle of its own.
Handle<RectTransform> ZIntroBase::_FindHighlight() {
    const Handle<ZIntroHighlight> marker = _FindHighlightMarker();
    return marker ? marker->GetRectTransform() : nullptr;
}

// Takes the first bound button found anywhere; unlike markers, dialogs get no priority.
Handle<ZIntroTargetButton> ZIntroBase::_FindButtonMarker() {
    for (const Handle<ZIntroTargetButton>& button : FindComponents<ZIntroTargetButton>())
        if (NamesStep(button->bindIntroSteps, stepName))
            return button;
    return nullptr;
}

Handle<RectTransform> ZIntroBase::_FindButton() {
    const Handle<ZIntroTargetButton> button = _FindButtonMarker();
    return button ? button->GetObject()->GetComponent<RectTransform>() : nullptr;
}

// Lights the marker's rectangle if it has one, else the marker itself, else the area saved from an
// earlier event. With none of these the mask gets an empty area. Board coordinates are set in each
// case, beside the highlight.
void ZIntroBase::ApplyHighlight(ZIntroMask& mask) {
    const Handle<ZIntroHighlight> marker = _FindHighlightMarker();
    if (const Handle<RectTransform> found = marker ? marker->GetRectTransform() : nullptr)
        mask.MaskArea(OnSetMask(found));
    else if (marker)
        mask.MaskMarker(marker);
    else
        mask.MaskRect(_savedMaskArea);
    mask.CoordAreas(coords);
    mask.InclickableCoordAreas(inclickableCoords);
}

// Must run after ApplyHighlight, because a touch area equal to the highlight is copied from what
// the mask holds at this moment.
void ZIntroBase::ApplyTouchable(ZIntroMask& mask) {
    mask.TouchableArea = _FindButton();
    mask.TouchableTarget = _FindButtonMarker();
    // A bound button takes precedence; the saved area would otherwise stay touchable beside it.
    mask.TouchableRect = mask.TouchableArea ? std::nullopt : _savedTouchableArea;
    mask.IsBlockTouch = blockTouch;
    mask.TouchableIsHighlight = touchableEqualToHighlight;
    if (touchableEqualToHighlight) {
        mask.TouchableArea = mask.MaskArea();
        const Rect highlight = mask.MaskRectValue();
        // A rectangle with no width or height counts as none.
        mask.TouchableRect = highlight.width > 0 && highlight.height > 0 ? std::optional(highlight) : std::nullopt;
        // Following is needed when the highlight is a marker without a rectangle, since there is
        // no area to point at.
        mask.TouchableFollowsHighlight = static_cast<bool>(mask.MaskMarker());
        mask.TouchableWorldRects = mask.CoordRects();
    }
}

// Every road that lays the hands out comes here, so a step without a bubble shows no hand on any of them.
void ZIntroBase::PlaceHands() {
    if (_dialog)
        _dialog->UpdateHand(showHand && theme != GuideTheme::NONE, handRotation, handPosition, otherHand, handAnim);
}

// Lays the whole step out and can be called again, as Resume does. Returns the layer, or null when
// there is no mask to work on.
Handle<SceneObject> ZIntroBase::UpdateMask() {
    const Handle<ZIntroMask> mask = Mask();
    if (!_mask || !mask)
        return nullptr;
    // The mask starts without colour and gets its tint below only for a step with a bubble. A NONE
    // step keeps it clear, yet its touch rules still apply.
    mask->SetMaskColorInvisible();
    _mask->SetActive(true);
    mask->RectCfg = rectCfg;
    ApplyHighlight(*mask);
    ApplyTouchable(*mask);
    // Waits for a late marker only if something depends on it, the touch area or the hand, and
    // nothing else supplies the highlight. With showHand set, no coordinates, no saved area and no
    // marker, OnFrame goes on looking.
    _awaitingHighlight =
        coords.empty() && !_savedMaskArea && (touchableEqualToHighlight || showHand) && !_FindHighlightMarker();
    awaitBlockTouchChange = false;
    if (_dialog) {
        _dialog->SetGuideTheme(theme);
        _dialog->introName = stepName;
    }
    // A step without a bubble shows no hand either (see PlaceHands): the hand was hidden as the step began.
    if (theme == GuideTheme::NONE) {
        if (_dialog)
            _dialog->SetGuideVisibility(false);
    } else {
        mask->SetMaskColorInvisible(true, maskColor.a);
        if (_dialog) {
            _dialog->SetGuideVisibility(true);
            // The text is set before the animation starts, because ShowMsgAnim is given the
            // bubble's current message.
            _dialog->SetMsg(MsgTID(), tapToContinue);
            _dialog->ShowMsgAnim(_dialog->Message());
            _dialog->SetGuideSideAndPovit(guideSide, guidePivot);
            _dialog->SetGuideOffset(guidePosition);
            _dialog->SetArrowOffset(arrowOffsetX);
            _dialog->UpdateArrow(showArrow);
            // A blocking bubble hides the hand and leaves a note for BlockTouchChange to place it
            // once the block is lifted.
            if (_dialog->BlockTouch()) {
                _dialog->SetHandVisibility(false);
                awaitBlockTouchChange = true;
            } else {
                PlaceHands();
            }
        }
    }
    if (_dialog) {
        _dialog->BindIntro = stepName;
        // Init comes last, when the theme, text, position and step name are set.
        _dialog->Init();
    }
    return _mask;
}

void ZIntroBase::OnClickTarget() {
    Finish();
}

// Ends the step only if it continues on a tap and the bubble does not block. A tap accepted by
// TryFinishMsgAnim is spent on the message animation, so it takes another to move on.
void ZIntroBase::OnClickMask() {
    if (!tapToContinue || (_dialog && _dialog->BlockTouch()))
        return;
    if (_dialog && _dialog->TryFinishMsgAnim())
        return;
    BehaviourExt::Delay(*this, 0, {this, [this] { Finish(); }});
}

bool ZIntroBase::CheckRectInterSect(const RectTransform* btn, const RectTransform* hightLight) {
    return CheckRectInterSect(WorldRect(btn), WorldRect(hightLight));
}

// A missing rectangle counts as overlapping, so that a step is not given up on incomplete
// knowledge. Touching edges do not overlap: a button from 0 to 100 and a highlight from 100 give
// 100 > 100, which is false.
bool ZIntroBase::CheckRectInterSect(std::optional<Rect> btn, std::optional<Rect> hightLight) {
    if (!btn || !hightLight)
        return true;
    const float maxX = std::min(btn->x + btn->width, hightLight->x + hightLight->width);
    const float minX = std::max(btn->x, hightLight->x);
    const float maxY = std::min(btn->y + btn->height, hightLight->y + hightLight->height);
    const float minY = std::max(btn->y, hightLight->y);
    return maxX > minX && maxY > minY;
}

// Frees a player stuck on a step that cannot be completed. Returns true to go on with the click,
// or false after it has ended the group and the step.
bool ZIntroBase::CheckException() {
    if (!_executed)
        return true;
    // The first three mask clicks pass without a check; the examination starts with the fourth.
    // Execute sets the count back to 0.
    if (++clickCount <= 3)
        return true;
    bool giveUp = false;
    // A tap-to-continue step needs no touch target, so only its dialog is checked.
    if (!tapToContinue) {
        if (const Handle<ZIntroMask> mask = Mask()) {
            std::optional<Rect> touchable = WorldRect(mask->TouchableArea.Get());
            if (!touchable)
                touchable = mask->TouchableRect;
            const Rect highlight = mask->MaskRectValue();
            const std::optional<Rect> lit =
                highlight.width > 0 && highlight.height > 0 ? std::optional(highlight) : std::nullopt;
            // A touch area wholly outside the highlight cannot be the place the player is shown.
            const bool missesHighlight = touchable && !CheckRectInterSect(touchable, lit);
            // Having nothing to touch is a reason only if the step says it needs a button; others
            // may be waiting for a board event.
            const bool nothingToTouch = !touchable && mask->TouchableWorldRects.empty() && needIntroButton;
            if (missesHighlight || nothingToTouch)
                giveUp = true;
        }
    }
    // The gate looked at the toolkit stack, so this does too.
    if (!giveUp && !topDialogName.empty()) {
        const Handle<ZFUIManager> stack = Service<SingletonSlot<ZFUIManager>>().instance;
        const Handle<ZViewDialog> top = stack ? stack->GetTop() : nullptr;
        // The required dialog was closed, so the step's target went with it.
        if (!top) {
            IntroDebugLog("block 2 tn == null ");
            giveUp = true;
        } else if (top->dialogName() != topDialogName) {
            IntroDebugLog("block 2 topDialogName != tn.dialogName " + topDialogName + " " + top->dialogName());
            giveUp = true;
        }
    }
    if (!giveUp)
        return true;
    // The group is finished before the step, because Finish sends StepFinished, which other steps
    // may be waiting for.
    Service<ZIntroManager>().FinishGroup(Group);
    Finish();
    return false;
}

// Ends a started step once; later calls and calls before Execute do nothing. Handlers can
// therefore call it without testing first.
void ZIntroBase::Finish() {
    if (!_executed || _finished)
        return;
    Service<ZIntroManager>().IsIntroRunning(false);
    // Lifts the step's limits on the board: 15 is drag, tap, double tap and slide together.
    SendAllowedActions(15);
    Log::Info("intro: finish 001 " + stepName);
    // Set before any event announces the end, so an event that leads back here returns at once.
    _finished = true;
    // Returns the mask to the empty, blocking state that Prepare also sets, so no area of this
    // step carries over.
    if (const Handle<ZIntroMask> mask = Mask()) {
        mask->MaskRect(std::nullopt);
        mask->TouchableArea = nullptr;
        mask->TouchableTarget = nullptr;
        mask->TouchableRect.reset();
        mask->TouchableWorldRects.clear();
        mask->TouchableIsHighlight = false;
        mask->CoordAreas({});
        mask->IsBlockTouch = true;
    }
    if (_mask)
        _mask->SetActive(false);
    if (_dialog) {
        _dialog->SetGuideVisibility(false);
        PlaceHands();
    }
    // Sent after the layer is cleared and hidden. If it went out earlier, a step started by it
    // could set up its mask and then lose it to this clean-up.
    Send(IntroTrigger::StepFinished(stepName, static_cast<IntroTrigger::Group>(Group)));
    for (const auto& [name, step] : funnelSteps)
        if (stepName == name)
            Send(GameEvents::NewUserFunnel::Create(step));
}

// Places the hand held back by UpdateMask, once, when the bubble has stopped blocking. Events that
// arrive while it still blocks leave the wait in force.
void ZIntroBase::BlockTouchChange() {
    if (!awaitBlockTouchChange || !_dialog || _dialog->BlockTouch())
        return;
    awaitBlockTouchChange = false;
    PlaceHands();
}

// Stays true after Finish: it tells that the step was started, not that it is still running.
bool ZIntroBase::IsExecuted() const {
    return _executed;
}

// Null before Execute, or when the mask layer carries no bubble.
Handle<ZIntroDialog> ZIntroBase::Bubble() const {
    return _dialog;
}
