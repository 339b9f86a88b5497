/*
 * Fills one room's furniture spots with their model data and runs the show that follows a fully
 * decorated room. OnCreated collects the spot views, SetData pairs each data group with its view
 * by way of the table row's PositionParam, and OnStarted subscribes to the events that refresh,
 * hide or finish the room. The finish runs as a chain of callbacks from PlayRoomAllFinish through
 * the fade and RoomAllFinishEffect to RoomAllFinishDone. The flag isPlayingRoomFinish spans that
 * chain and keeps taps from selecting a spot.
 */
#include "home/room/ZRoomView.h"

#include "core/ZEventManager.h"
#include "core/scene/GameObjectUtils.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/HomeScreen.h"
#include "events/PlayerData.h"
#include "events/Sharing.h"
#include "events/Story.h"
#include "home/ZFurnitureGroupData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "home/room/ZFurnitureGroupView.h"
#include "home/windows/main/ZViewDialogMain.h"
#include "platform/base/Log.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "tables/ZTableManager.h"
#include "ui/framework/UiTemplates.h"

#include <cmath>

REGISTER_COMPONENT(ZRoomView);

namespace {

// All three are in seconds: the wait before the unlocking clip, the time over which the furniture
// comes back, and the rest after that before the finish is reported.
constexpr float finishPause = 2;
constexpr float appearSeconds = 6;
constexpr float appearInterval = 0.5f;
constexpr const char* unlockingClip = "Main_all_unlocking_1";

} // namespace

void ZRoomView::Describe(Description<ZRoomView>& type) {
    type.Field("iconShowAnim", &ZRoomView::iconShowAnim).Field("iconRedPoint", &ZRoomView::iconRedPoint);
}

Handle<ZRoomView> ZRoomView::LoadRoomView(Ref<ZRoomData> roomData) {
    const Ref<Config::RoomConfig::Row> row = roomData ? roomData->entry() : nullptr;
    if (!row)
        return nullptr;
    const Handle<SceneObject> room = UiTemplates::Instantiate(row->BgRes + "/prefabs/" + RoomDialog);
    if (!room)
        return nullptr;
    const Handle<ZRoomView> view = room->GetOrAddComponent<ZRoomView>();
    // SetData looks the spots up in _groups, which only OnCreated fills, so the component has to
    // be created before it gets its data.
    view->SetData(std::move(roomData));
    return view;
}

void ZRoomView::OnCreated() {
    // Inactive spots are collected too; a spot left out here could not be found by name later,
    // since the list is not built again.
    _groups = GetObject()->GetComponentsInChildren<ZFurnitureGroupView>(Search::IncludeInactive);
    for (const Handle<ZFurnitureGroupView>& group : _groups)
        group->Init(this);
    if (iconRedPoint)
        iconRedPoint->SetActive(false);
}

void ZRoomView::OnStarted() {
    bool storyRunning = false;
    // The lambda writes to a local variable that is read right below, so the answer counts only
    // when it comes during Send. Without an answer storyRunning stays false and the markers stay
    // as they are.
    GetEventComp().Send(
        GameEvents::HasStoryRunning::Create({Unowned, [&storyRunning](bool running) { storyRunning = running; }}));
    if (storyRunning)
        HideAllUIs();
    ZGameEventComponent& events = GetEventComp();
    events.Listen<GameEvents::HideAllRoomUis>({this, [this](GameEvents::HideAllRoomUis*) { HideAllUIs(); }});
    events.Listen<GameEvents::UpdateAllRoomUis>(
        {this, [this](GameEvents::UpdateAllRoomUis*) { UpdateAllFurnititureIcons(); }});
    events.Listen<GameEvents::ObtainFurnitureGroup>(
        {this, [this](GameEvents::ObtainFurnitureGroup* e) { UpdateFurnitureGroup(e->furnitureGroupId); }});
    events.Listen<GameEvents::RoomDecoratedMark>(
        {this, [this](GameEvents::RoomDecoratedMark* e) { OnRoomDecoratedMark(e->data); }});
    events.Listen<GameEvents::RoomDecoratedDebug>(
        {this, [this](GameEvents::RoomDecoratedDebug*) { PlayRoomAllFinish(); }});
    events.Listen<GameEvents::ZGTP_CloseRoomPhotoDialog>(
        {this, [this](GameEvents::ZGTP_CloseRoomPhotoDialog*) { OnCloseRoomPhotoDialog(); }});
}

void ZRoomView::SetData(Ref<ZRoomData> data) {
    m_data = std::move(data);
    InitializeFurnitureGroups();
}

void ZRoomView::InitializeFurnitureGroups() {
    if (!m_data)
        return;
    // The loop runs over the data, not the views: a group whose row or spot is not found is
    // skipped, and a spot without a data group keeps no data from here.
    for (const Ref<ZFurnitureGroupData>& group : m_data->furnitureGroups())
        if (const Handle<ZFurnitureGroupView> view = GetFurnitureGroupView(group->id()))
            view->SetData(group);
    // Starts as true, so that the markers are left alone when nobody answers the question.
    bool own = true;
    GetEventComp().Send(
        GameEvents::IsInOwnHome::Create({Unowned, [&own](bool isOwn, Ref<ZOwnedHousesData>) { own = isOwn; }}));
    // Comes after the views have taken their data, so that markers shown on that occasion are
    // hidden as well.
    if (!own)
        HideAllUIs();
}

// Compares the name of the spot's scene object exactly; of two spots with the same name the first
// in the list wins.
Handle<ZFurnitureGroupView> ZRoomView::GetGroupView(const std::string& name) {
    for (const Handle<ZFurnitureGroupView>& group : _groups)
        if (group && group->GetObject()->name == name)
            return group;
    Log::Info(fmt::format("can NOT find the furniture group ({0}).", name));
    return nullptr;
}

Handle<ZFurnitureGroupView> ZRoomView::GetFurnitureGroupView(int furnitureGroupId) {
    const Ref<Config::FurnitureGroupConfig::Row> row =
        ZTableManager::Instance().GetFurnitureGroupByID(furnitureGroupId);
    if (!row) {
        Log::Info(fmt::format("can NOT find the furniture group entry (id: {0}).", furnitureGroupId));
        return nullptr;
    }
    // PositionParam holds the name of the spot's object in the template, so renaming that object
    // without changing the table cuts the link between data and view.
    return GetGroupView(row->PositionParam);
}

// While a choice of styles is up, a spot tapped beside its panel opens nothing and leaves the outlines alone: the
// choice ends by its own buttons. Opened, the other spot's choice would take over the window that is up, which went
// on showing the first spot's styles, now for the other spot, and a first choice was left with no button to end it.
void ZRoomView::SelectFurniture(Handle<ZFurnitureGroupView> groupView) {
    if (isPlayingRoomFinish || ZViewDialogMain::ChoiceOfStylesShown())
        return;
    // The selection is settled on every spot before the event goes out, so its listeners find the
    // tapped spot as the only selected one. A null groupView deselects them all.
    for (const Handle<ZFurnitureGroupView>& group : _groups)
        if (group)
            group->SetSelected(group == groupView);
    GetEventComp().Send(GameEvents::HomeSelectFurnitureGroup::Create(groupView));
}

void ZRoomView::UpdateFurnitureGroup(int furnitureGroupId) {
    if (const Handle<ZFurnitureGroupView> view = GetFurnitureGroupView(furnitureGroupId))
        view->UpdateUI();
}

void ZRoomView::UpdateFurnitureGroups(Handle<ZFurnitureGroupView> excluding) {
    if (!m_data)
        return;
    // Exclusion goes by data id: with groups 5, 7 and 9 and a view holding 7, groups 5 and 9 are
    // refreshed. An excluded view without data gives -1, which is meant to match no group.
    const int excludedId = excluding && excluding->GetData() ? excluding->GetData()->id() : -1;
    for (const Ref<ZFurnitureGroupData>& group : m_data->furnitureGroups())
        if (!excluding || group->id() != excludedId)
            UpdateFurnitureGroup(group->id());
}

void ZRoomView::PauseUpdateUI(bool pause) {
    for (const Handle<ZFurnitureGroupView>& group : _groups)
        if (group && group->pauseUpdateUI() != pause)
            group->pauseUpdateUI(pause);
}

void ZRoomView::HideAllUIs() {
    for (const Handle<ZFurnitureGroupView>& group : _groups)
        if (group)
            group->HideAllUIs();
}

// Children that a spot lacks are left out, so the result holds no null handles and may have fewer
// than two entries per spot.
std::vector<Handle<SceneObject>> ZRoomView::Markers() const {
    std::vector<Handle<SceneObject>> markers;
    for (const Handle<ZFurnitureGroupView>& group : _groups)
        if (group)
            for (Handle<SceneObject> marker : {group->IconButton(), group->OutlineButton()})
                if (marker)
                    markers.push_back(std::move(marker));
    return markers;
}

void ZRoomView::UpdateAllFurnititureIcons() {
    // Lifts a pause set through PauseUpdateUI for all spots; a caller that still needs the pause
    // has to set it again after this refresh.
    PauseUpdateUI(false);
    for (const Handle<ZFurnitureGroupView>& group : _groups)
        if (group)
            group->UpdateUI();
}

void ZRoomView::OnRoomDecoratedMark(Ref<ZRoomData> data) {
    // Rooms are matched by id, so a different data object for the same room also starts the
    // sequence, while marks for other rooms are ignored.
    if (m_data && data && data->id() == m_data->id())
        PlayRoomAllFinish();
}

// The room-complete sequence

void ZRoomView::PlayRoomAllFinish() {
    isPlayingRoomFinish = true;
    // Paired with the Create(false) in RoomAllFinishDone. A path that leaves the chain early would
    // have to send that event and clear isPlayingRoomFinish itself, or notices stay paused and
    // taps stay ignored.
    GetEventComp().Send(GameEvents::UserPauseNewRoomNotify::Create(true));
    BehaviourExt::Delay(
        *this, finishPause,
        {this, [this] {
             GetEventComp().Send(GameEvents::HomeEnterViewMode::Create());
             GetEventComp().Send(GameEvents::PlaySound::Create("ui_room_complete", 1, {}, false));
             PlayAnimation(unlockingClip,
                           {this, [this] {
                                // The fade gets two callbacks: the first empties the room while
                                // the screen is covered, the second starts bringing the furniture
                                // back.
                                GetEventComp().Send(GameEvents::ScreenFade::Create(
                                    ScreenFadeType::WHITE_FADE, {this, &ZRoomView::EmptyRoomUnderFade},
                                    {this, [this] { RoomAllFinishEffect({this, &ZRoomView::RoomAllFinishDone}); }}));
                            }});
         }});
}

void ZRoomView::EmptyRoomUnderFade(Action resume) {
    for (const Handle<ZFurnitureGroupView>& group : _groups)
        if (group)
            group->SetToDefaultFurniture();
    // Called only after every spot has switched, so the fade is not told to go on while old
    // furniture is still in place.
    resume();
}

int ZRoomView::GroupsShownAt(float t, int n) {
    // Half values go to the even neighbour: with n = 6, t = 0.25 gives 1.5 and so 2, while t =
    // 0.75 gives 4.5 and so 4.
    return static_cast<int>(std::nearbyint(static_cast<float>(n) * t));
}

void ZRoomView::RoomAllFinishEffect(Action callback) {
    finishShownCount = 0;
    // Without data the count is 0: the tween then shows nothing, but still runs its time and the
    // callback still follows.
    const int count = m_data ? static_cast<int>(m_data->furnitureGroups().size()) : 0;
    // The InSine ease starts slowly, so the groups come back sparsely at first and faster towards
    // the end. With 10 groups, half the time gives t of about 0.29, so 3 groups are back after 3
    // of the 6 seconds.
    const TweenHandle appear =
        Tweens::Value(0, 1, appearSeconds,
                      {this,
                       [this, count](float t) {
                           const int end = std::min(GroupsShownAt(t, count), count);
                           // One step of the tween may pass several groups, and the loop catches
                           // up on all of them. The counter only grows during a run, so each group
                           // is handled once, and at t = 1 the end equals the count, so none is
                           // left over.
                           for (; finishShownCount < end; ++finishShownCount) {
                               const Ref<ZFurnitureGroupData>& group = m_data->furnitureGroups().at(finishShownCount);
                               const Handle<ZFurnitureGroupView> view = GetFurnitureGroupView(group->id());
                               if (!view)
                                   continue;
                               view->UpdateDecoratedFurniture(nullptr);
                               view->PlayFinishAnimation();
                               view->PlayAppearFx("ui_furniture_to_buy");
                           }
                       }})
            .SetEase(Ease::InSine)
            .SetTarget(this);
    // The callback comes 6.5 seconds after the start, which leaves the last furniture half a
    // second on screen before the finish is reported.
    Tweens::NewSequence().Append(appear).AppendInterval(appearInterval).AppendCallback(std::move(callback));
}

void ZRoomView::RoomAllFinishDone() {
    GetEventComp().Send(GameEvents::PlaySound::Create("ui_room_show", 1, {}, false));
    GetEventComp().Send(GameEvents::PlaySound::Create("ui_room_show", 1, {}, false));
    GetEventComp().Send(GameEvents::ZGH_RoomFinished::Create(m_data ? m_data->entry() : nullptr));
    GetEventComp().Send(GameEvents::HomeExitViewMode::Create());
    // The sequence paused new-room notices; the room it opened is announced now, with its stories.
    GetEventComp().Send(GameEvents::UserPauseNewRoomNotify::Create(false));
    // Cleared last, so listeners of the events above still see the sequence as playing and a tap
    // they cause is still refused.
    isPlayingRoomFinish = false;
}

void ZRoomView::OnCloseRoomPhotoDialog() {
    if (!isWaitingPhotoClose)
        return;
    GetEventComp().Send(GameEvents::HomeExitViewMode::Create());
    GetEventComp().Send(GameEvents::UserPauseNewRoomNotify::Create(false));
    isWaitingPhotoClose = false;
}

auto ZRoomView::RoomData() const -> const Ref<ZRoomData>& {
    return m_data;
}

auto ZRoomView::Groups() const -> const std::vector<Handle<ZFurnitureGroupView>>& {
    // Entries are not removed from this list, so callers should test each handle before use, as
    // SelectFurniture does.
    return _groups;
}

bool ZRoomView::IsPlayingRoomFinish() const {
    return isPlayingRoomFinish;
}
