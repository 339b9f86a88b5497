/*
 * Runs the room chooser popup and a small popup that only asks the player to wait for a download.
 * RoomSwitchView draws the room list, the details pane and the decoration progress from the rows
 * given to Initialize, and passes clicks on as signals. RoomSwitchMediator listens to those
 * signals, picks the row to show, enters rooms and starts downloads, then drives the view back
 * through DoSpecialEffect. The two sides share row indices: lastIndex in the mediator names the
 * row on show and must be updated only after DoSpecialEffect has used the old value. While
 * showingDownloadItem is set, OnFrame copies its byte counts into the button's bar and the
 * downloading panel.
 */
#include "home/windows/roomswitch/RoomSwitchView.h"

#include "analytics/SorvellBI.h"
#include "analytics/TAUtil.h"
#include "app/content/AssetDownloadManager.h"
#include "app/runtime/ZGameRuntime.h"
#include "events/Framework.h"
#include "events/Tile.h"
#include "home/ZFurnitureGroupData.h"
#include "home/ZHouseData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "platform/content/ContentDownloads.h"
#include "platform/inject/Context.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/List.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/Transition.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZUserData.h"
#include "server/IConnectivityService.h"
#include "story/ZIntroMask.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Common.h"
#include "uibindings/RoomSwitch.h"

#include <algorithm>
#include <fmt/format.h>

namespace {

std::string Translate(const std::string& key) {
    return LocalizationUtil::Translate(key);
}

// Null parts are passed over here, in SetText and in SetTitle, so callers can hand in panel
// children without checking each one first.
void Select(Controller* controller, int page) {
    if (controller)
        controller->SetSelectedIndex(page);
}

void SetText(TextField* field, const std::string& text) {
    if (field)
        field->SetText(text);
}

void SetTitle(Button* button, const std::string& key) {
    if (button)
        button->SetTitle(Translate(key));
}

// The downloading window that follows no download: without a bar to fill or sizes to count, the dove and the message
// stand in the middle of the frame.
void ShowMessageOnly(RoomSwitch::UI_DownloadingPanel& panel) {
    for (Widget* part : {static_cast<Widget*>(panel.m_progress.Get()), static_cast<Widget*>(panel.m_scale.Get()),
                         static_cast<Widget*>(panel.m_speedNum.Get())})
        if (part)
            part->SetVisible(false);
    if (!panel.m_bg)
        return;
    // Both parts are centred on the same height and keep their own x. With a frame at y 100 and
    // 400 high, the middle is 300, so a banner 120 high goes to y 240.
    const float middle = panel.m_bg->Position().y + panel.m_bg->Size().y / 2;
    for (Widget* part : {static_cast<Widget*>(panel.m_banner.Get()), static_cast<Widget*>(panel.m_content.Get())})
        if (part)
            part->SetPosition({part->Position().x, middle - part->Size().y / 2});
}

// A context without a connectivity service counts as offline. The binding is tested before Get, so
// the service is only asked for where one is bound.
bool IsReachable(const Handle<Context>& context) {
    if (!context || !context->Injection().IsBound<IConnectivityService>())
        return false;
    const Ref<IConnectivityService> connectivity = context->Injection().Get<IConnectivityService>();
    return connectivity && connectivity->IsInternetReachable();
}

// Null means that the room's group has no download in progress, whether it is already installed or
// was never started. Callers use this to tell joining a download from starting one.
Ref<ContentDownload> RunningDownload(int32_t roomId) {
    Ref<ContentDownload> download;
    if (!Service<AssetDownloadManager>().IsDownloading(RoomDownloadGroup(roomId), download))
        return nullptr;
    return download;
}

// Gives -1 when no row has the id, and steps over null rows. Callers must clamp or test the result
// before using it as an index.
int32_t IndexOfRoom(const std::vector<RoomRow>& rows, int32_t roomId) {
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] && rows[i]->Id == roomId)
            return static_cast<int32_t>(i);
    return -1;
}

} // namespace

// The key under which a room's content is checked, found and started, such as "Room7" for id 7.
// NeedDownload, IsDownloading and StartDownload must all get the same string, or a running
// download would not be recognised.
std::string RoomDownloadGroup(int32_t roomId) {
    return fmt::format("Room{0}", roomId);
}

// The file count is read from the member, as the parameter has been moved from by then. That
// relies on downloadVersions being declared before fileNum, since members are initialised in
// declaration order. A null download gives a count of 0.
DownloadItem::DownloadItem(Ref<ContentDownload> download)
    : downloadVersions(std::move(download)),
      fileNum(downloadVersions ? static_cast<int32_t>(downloadVersions->Items().size()) : 0) {}

// RoomSwitchView

void RoomSwitchView::Describe(Description<RoomSwitchView>& type) {
    type.Base<FPopupView>();
}
REGISTER_COMPONENT(RoomSwitchView);

// Finds the panel inside the popup's node and wires what doesn't depend on the room rows. If the
// node is not the expected panel, roomSwitch stays null and the later methods skip their work on
// it.
void RoomSwitchView::OnCreated() {
    FPopupView::OnCreated();
    roomSwitch = uiNode ? uiNode->As<RoomSwitch::UI_RoomSwitchPanel>() : nullptr;
    if (!roomSwitch)
        return;
    SetOnClick(roomSwitch->m_buttonClose.Get(), {this, [this] { closeButtonClicked.Dispatch(); }});
    // The panel fills the screen's height and spans its width.
    const Vec2 root = CurrentStage().Root().Size();
    const Vec2 panel = roomSwitch->Size();
    if (panel.y > 0 && panel.x > 0) {
        // The smaller ratio wins, so neither side outgrows the root. A panel of 1000 by 500 on a
        // root of 1500 by 1000 has ratios 1.5 across and 2 down, and is scaled by 1.5.
        const float scale = std::min(root.y / panel.y, root.x / panel.x);
        roomSwitch->SetScale(Vec2(scale));
    }
    _roomList = roomSwitch->m_roomList;
    if (roomSwitch->m_roomDetails && roomSwitch->m_roomDetails->m_buttonEnter) {
        Widget& enter = *roomSwitch->m_roomDetails->m_buttonEnter;
        // The enter button is both highlighted and listened to by the guide. The listener has to
        // be attached again whenever SetRoomDetailView replaces the button's click.
        ZIntroHighlight::OnWidget(enter, {enterIntroStep});
        ZIntroTargetButton::OnWidget(enter, introList);
    }
    InitView();
}

// Sets the two captions that stay the same for every room. The enter button's caption depends on
// the room and is set in SetRoomDetailView.
void RoomSwitchView::InitView() {
    if (!roomSwitch || !roomSwitch->m_roomDetails)
        return;
    SetTitle(roomSwitch->m_roomDetails->m_buttonLock.Get(), "TID_ROOMSWITCH_BTN1");
    SetTitle(roomSwitch->m_roomDetails->m_buttonDownloading.Get(), "TID_ROOMSWITCH_BTN2");
}

// Takes the rows and the player's houses, then fills the list. curRoomId only decides where the
// list scrolls to; the room marked as current comes from the houses data. Selecting a row is left
// to DoSpecialEffect, which must be called afterwards.
void RoomSwitchView::Initialize(std::vector<RoomRow> cfg, int32_t curRoomId, Ref<ZOwnedHousesData> ownedHousesData) {
    roomEntries = std::move(cfg);
    _ownedHousesData = std::move(ownedHousesData);
    // Reset first, so that without a current house or room no row matches and none is marked as
    // current.
    currentRoomId = -1;
    if (_ownedHousesData)
        if (const Ref<ZHouseData> house = _ownedHousesData->currentHouse())
            if (const Ref<ZRoomData> room = house->currentRoom())
                currentRoomId = room->id();
    // A room that is not in the rows gives -1, which becomes the first row.
    _scrolledIndex = std::max(0, IndexOfRoom(roomEntries, curRoomId));
    if (!_roomList)
        return;
    List& list = *_roomList;
    // roomEntries must be filled before this renderer can run, because RenderListItem looks its
    // row up by index and throws when the index is out of range.
    list.itemRenderer = {this, [this](int index, Container& item) { RenderListItem(index, item); }};
    list.SetNumItems(static_cast<int>(roomEntries.size()));
    list.ScrollToView(_scrolledIndex);
}

// The final row stands for the rooms to come and is not a room the player can enter, so the list,
// the details and the progress each treat it apart. With 5 rows, that is index 4.
bool RoomSwitchView::IsLastEntry(int32_t index) const {
    return index == static_cast<int32_t>(roomEntries.size()) - 1;
}

// Fills one list row from the entry at the same index. Page 0 of the lock controller is the open
// look and page 1 the locked one.
void RoomSwitchView::RenderListItem(int32_t index, Widget& item) {
    const RoomRow row = roomEntries.at(index);
    RoomSwitch::UI_RoomListItem* entry = item.As<RoomSwitch::UI_RoomListItem>().Get();
    if (!entry || !row)
        return;
    // The rooms to come stay locked in the list, as in their details, also once the last room has opened them.
    const bool unlocked = !IsLastEntry(index) && _ownedHousesData && _ownedHousesData->isRoomUnlocked(row);
    Select(entry->m_ctrl_is_lock.Get(), unlocked ? 0 : 1);
    if (entry->m_room && entry->m_room->m_roomIcon)
        entry->m_room->m_roomIcon->SetUrl(row->Icon + "_mini");
    entry->SetTitle(Translate(row->Title));
    // The click carries only the index, and the mediator looks the row up again. SetClick replaces
    // the earlier listener, so rendering a row again does not make one press count twice.
    entry->SetClick({this, [this, index](ClickEvent&) { roomListItemClicked.Dispatch(index); }});
}

// Moves the whole window to curIndex: the list rows, the details and the progress. A click on the
// row already shown changes nothing, while the first showing passes equal indices with isClick
// false and so still draws everything. curIndex must be a valid row, as the methods called here
// use at().
void RoomSwitchView::DoSpecialEffect(int32_t lastIndex, int32_t curIndex, bool isClick) {
    if (isClick && lastIndex == curIndex)
        return;
    if (_roomList) {
        List& list = *_roomList;
        for (int i = 0; i < list.NumItems(); ++i)
            if (RoomSwitch::UI_RoomListItem* item =
                    list.ShownItem(i) ? list.ShownItem(i)->As<RoomSwitch::UI_RoomListItem>().Get() : nullptr) {
                // The chosen row rises, the one left behind sinks and the others play their
                // resting transition. When lastIndex equals curIndex, the first test wins and no
                // row sinks.
                Transition* transition = i == curIndex                       ? item->m_up.Get()
                                         : (i == lastIndex && i != curIndex) ? item->m_down.Get()
                                                                             : item->m_still.Get();
                if (transition)
                    transition->Play();
            }
        list.SetSelectedIndex(curIndex);
    }
    SetRoomDetailView(lastIndex, curIndex, isClick);
    SetDecorateProgress(curIndex);
}

// Fills the details pane for one row. Page 0 of its state controller is locked, 1 offers the
// download and 2 lets the player enter. The pane is reused for all rooms, so each branch sets the
// page, and the tint too, or the look of the previous room would remain.
void RoomSwitchView::SetRoomDetailView(int32_t lastIndex, int32_t curIndex, bool isClick) {
    RoomSwitch::UI_RoomItem* details = roomSwitch ? roomSwitch->m_roomDetails.Get() : nullptr;
    const RoomRow row = roomEntries.at(curIndex);
    if (!details || !row)
        return;
    SetText(details->m_roomName.Get(), Translate(row->Title));
    if (details->m_roleLoader)
        details->m_roleLoader->SetUrl(row->Icon);
    SetText(details->m_roomDesc.Get(), Translate(row->Desc));
    if (IsLastEntry(curIndex)) {
        // The rooms to come: shown as locked, its picture in full colour whichever room was chosen before.
        Select(details->m_ctrl_state.Get(), 0);
        if (details->m_roleLoader)
            details->m_roleLoader->tint = Color::White();
    } else if (_ownedHousesData && _ownedHousesData->isRoomUnlocked(row)) {
        if (details->m_roleLoader)
            details->m_roleLoader->tint = Color::White();
        // An unlocked room still can't be entered until its content is on the device, so the
        // download check comes before the enter page.
        if (Service<AssetDownloadManager>().NeedDownload(RoomDownloadGroup(row->Id))) {
            Select(details->m_ctrl_state.Get(), 1);
            const int32_t id = row->Id;
            if (details->m_buttonDownloading)
                details->m_buttonDownloading->SetClick(
                    {this, [this, id](ClickEvent&) { roomDownloadClicked.Dispatch(id); }});
        } else {
            Select(details->m_ctrl_state.Get(), 2);
        }
        // The enter button is prepared even while the download page is showing.
        // OnDownloadCompleted can then turn to page 2 and find the caption and click already set
        // for this room.
        if (RoomSwitch::UI_ButtonEnter* enter = details->m_buttonEnter.Get()) {
            const bool current = row->Id == currentRoomId;
            Select(enter->m_ctrl_is_current.Get(), current ? 1 : 0);
            enter->SetTitle(Translate(current ? "TID_ROOMSWITCH_BTN3" : "TID_ROOMSWITCH_BTN4"));
            enter->SetClick({this, [this, row](ClickEvent&) { roomEnterClicked.Dispatch(row); }});
            // Setting the click let the guide's listener go; it hears the press again.
            ZIntroTargetButton::OnWidget(*enter, introList);
        }
    } else {
        // A locked room keeps its picture, toned down to light grey.
        Select(details->m_ctrl_state.Get(), 0);
        if (details->m_roleLoader)
            details->m_roleLoader->tint = Color::FromBytes(0xCC, 0xCC, 0xCC);
    }
    if (!isClick)
        return;
    // Both slides are stopped before a new one starts, so quick clicks don't leave two of them
    // moving the same pane.
    for (Transition* transition : {details->m_right_appear.Get(), details->m_left_appear.Get()})
        if (transition && transition->IsPlaying())
            transition->Stop();
    // The slide follows the direction in the list: going from row 3 to row 1 plays the left one,
    // from row 1 to row 3 the right one.
    if (Transition* appear = curIndex < lastIndex ? details->m_left_appear.Get() : details->m_right_appear.Get())
        appear->Play();
}

// Chooses among three pages: 0 shows the progress bar, 1 a fully decorated room and 2 a room
// without progress to show. The last covers rooms the current house holds no data for, and the
// final row.
void RoomSwitchView::SetDecorateProgress(int32_t curIndex) {
    if (!roomSwitch)
        return;
    const RoomRow row = roomEntries.at(curIndex);
    Ref<ZRoomData> data;
    if (_ownedHousesData && row)
        if (const Ref<ZHouseData> house = _ownedHousesData->currentHouse())
            for (const Ref<ZRoomData>& room : house->rooms())
                if (room && room->id() == row->Id)
                    data = room;
    if (!data || IsLastEntry(curIndex)) {
        Select(roomSwitch->m_state.Get(), 2);
        return;
    }
    if (data->decorated()) {
        Select(roomSwitch->m_state.Get(), 1);
        return;
    }
    Select(roomSwitch->m_state.Get(), 0);
    ProgressBar* bar = roomSwitch->m_decorationProgress.Get();
    if (!bar)
        return;
    const float progress = data->DecorateProgress();
    // The maximum is 1 because the progress is compared with the reward ratios below, which are
    // placed as fractions of the bar's width.
    bar->SetMax(1);
    bar->SetValue(progress);
    // Marks and gifts from the room shown before are removed by name, leaving the bar's own
    // children alone. Going backwards keeps the indices still to be visited valid as children go.
    for (int i = bar->ChildCount() - 1; i >= 0; --i) {
        Widget& child = bar->ChildAt(i);
        if (child.Name() == "CompLine" || child.Name() == "Gift")
            child.Dispose();
    }
    const std::vector<float>& ratios = row->ProgressRewadsRatio;
    const Vec2 size = bar->Size();
    for (size_t i = 0; i < ratios.size(); ++i) {
        // A line marks each reward step except the final one. Half of the line's own size is taken
        // off so that its middle sits on the step.
        if (i + 1 < ratios.size())
            if (std::unique_ptr<RoomSwitch::UI_CompLine> line = RoomSwitch::UI_CompLine::CreateInstance()) {
                line->SetName("CompLine");
                line->SetPivot(Vec2(0.5f));
                line->SetPosition(Vec2(ratios[i] * size.x, size.y * 0.5f) - line->Size() * 0.5f);
                bar->AddChild(std::move(line));
            }
        if (std::unique_ptr<RoomSwitch::UI_CompGift> gift = RoomSwitch::UI_CompGift::CreateInstance()) {
            gift->SetName("Gift");
            // Each gift sits in the middle of its stretch, between the previous step and its own.
            // With steps 0.4 and 1.0 on a bar 500 wide, the gifts are centred at 100 and 350, and
            // the single line at 200.
            const float previous = i == 0 ? 0.0f : ratios[i - 1];
            gift->SetPosition(Vec2((ratios[i] + previous) * size.x * 0.5f, size.y * 0.5f) - gift->Size() * 0.5f);
            // A gift shows as reached once the progress is at or past the end of its stretch. At
            // progress 0.5 with steps 0.4 and 1.0, the first gift is on page 1 and the second on
            // page 0.
            Select(gift->m_ctrl_icon_state.Get(), ratios[i] <= progress ? 1 : 0);
            bar->AddChild(std::move(gift));
        }
    }
}

// RoomSwitchMediator

Handle<PopupView> RoomSwitchMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

Handle<RoomSwitchView> RoomSwitchMediator::_switchView() const {
    return GetView().As<RoomSwitchView>();
}

void RoomSwitchMediator::Inject(Injector& inject) {
    BasePopupMediator::Inject(inject);
}

// Null while there is no user data. It is looked up on each call and not kept, so callers get the
// houses of the player loaded at that moment.
Ref<ZOwnedHousesData> RoomSwitchMediator::_HouseData() const {
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    return player ? player->ownedHouses : nullptr;
}

// Connects the view's four signals to the handlers of the same names. The view must already be
// attached, as it is used here without a check.
void RoomSwitchMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    const Handle<RoomSwitchView> view = _switchView();
    ZGameEventComponent& events = GetEventComp();
    events.AddListener(view->closeButtonClicked, {this, &RoomSwitchMediator::closeButtonClicked});
    events.AddListener<int32_t>(view->roomListItemClicked, {this, &RoomSwitchMediator::roomListItemClicked});
    events.AddListener<RoomRow>(view->roomEnterClicked, {this, &RoomSwitchMediator::roomEnterClicked});
    events.AddListener<int32_t>(view->roomDownloadClicked, {this, &RoomSwitchMediator::roomDownloadClicked});
}

void RoomSwitchMediator::OnRemove() {
    BasePopupMediator::OnRemove();
}

// Fills the window and picks the first row to show. The popup's context may hold a room id as
// int32_t; otherwise the player's current room is used. Without rows it stops early, since the
// clamp and the lookups below need at least one.
void RoomSwitchMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    const Ref<ZOwnedHousesData> houses = _HouseData();
    const std::vector<RoomRow> cfg = houses ? houses->sortedRoomEntries() : std::vector<RoomRow>();
    if (cfg.empty())
        return;
    // The pointer form of any_cast gives null for an empty context or one of another type, where
    // the reference form would throw. Both cases become -1, meaning that no room was requested.
    const int32_t* context = std::any_cast<int32_t>(&source->Context);
    const int32_t requested = context ? *context : -1;
    int32_t roomId = requested;
    if (requested < 0 && houses)
        if (const Ref<ZHouseData> house = houses->currentHouse())
            if (const Ref<ZRoomData> room = house->currentRoom())
                roomId = room->id();
    _switchView()->Initialize(cfg, roomId, houses);
    int32_t index = IndexOfRoom(cfg, roomId);
    // A requested room opens the window on the row after it, while the current room opens on its
    // own row. Asking for the room at index 2 selects index 3.
    if (requested >= 0 && index >= 0)
        index += 1;
    // Handles both ends: an unknown room at -1 falls back to the first row, and a request for the
    // last of 5 rows moves from 5 back to 4.
    index = std::clamp(index, 0, static_cast<int32_t>(cfg.size()) - 1);
    lastIndex = index;
    if (const Ref<ContentDownload> download = RunningDownload(cfg[index]->Id)) {
        // Picks up a download that was already running when the window opened, so the button's bar
        // follows it from the first frame.
        showingDownloadItem = MakeRef<DownloadItem>(download);
        SetDownloadState(1);
    } else {
        SetDownloadState(0);
    }
    // lastIndex already equals index here, and isClick is false, so the pane is filled without
    // sliding in.
    _switchView()->DoSpecialEffect(std::max(0, lastIndex), std::max(0, index), false);
}

// Page 1 makes the download button show its running state, page 0 its idle one. It does nothing
// while the view or its panel is not there.
void RoomSwitchMediator::SetDownloadState(int page) {
    RoomSwitch::UI_RoomSwitchPanel* panel = _switchView() ? _switchView()->Panel() : nullptr;
    if (panel && panel->m_roomDetails && panel->m_roomDetails->m_buttonDownloading)
        Select(panel->m_roomDetails->m_buttonDownloading->m_ctrl_download_state.Get(), page);
}

void RoomSwitchMediator::closeButtonClicked() {
    MediatedBasePopupView()->Close();
}

// The download state is refreshed even when the same row is pressed again, although
// DoSpecialEffect then returns at once.
void RoomSwitchMediator::roomListItemClicked(int32_t index) {
    const std::vector<RoomRow>& cfg = _switchView()->RoomEntries();
    const RoomRow row = cfg.at(index);
    if (const Ref<ContentDownload> download = RunningDownload(row->Id)) {
        showingDownloadItem = MakeRef<DownloadItem>(download);
        SetDownloadState(1);
    } else {
        SetDownloadState(0);
    }
    // The old lastIndex must still be in place here: it tells which row sinks and from which side
    // the details slide in.
    _switchView()->DoSpecialEffect(lastIndex, index, true);
    lastIndex = index;
}

// Closes the window in either case, and arranges the room change only when the chosen room differs
// from the current one.
void RoomSwitchMediator::roomEnterClicked(RoomRow row) {
    const Ref<ZOwnedHousesData> houses = _HouseData();
    int32_t currentId = -1;
    if (houses)
        if (const Ref<ZHouseData> house = houses->currentHouse())
            if (const Ref<ZRoomData> room = house->currentRoom())
                currentId = room->id();
    if (row && row->Id != currentId)
        MediatedBasePopupView()->RegisterOnClose(
            {this, [row] {
                 // The current room is set before the event goes out, so that whoever handles the
                 // event already finds the new room in the houses data.
                 if (const Ref<ZUserData> player = ZGameRuntime::UserData(); player && player->ownedHouses)
                     player->ownedHouses->setCurrentRoom(row);
                 ZEventManager::Instance()->Send(
                     GameEvents::GameToHome::Create(true, false, Action(), Action(), ToHomeType::None));
                 TAUtil::Track("into_room", Json{{"floor_id", row->Id}});
             }});
    MediatedBasePopupView()->Close();
}

// Joins the room's running download or starts one, then opens the panel that follows it. Without a
// connection it shows the notice and leaves the button and showingDownloadItem as they were.
void RoomSwitchMediator::roomDownloadClicked(int32_t id) {
    if (!IsReachable(GetContext())) {
        OpenNoNetworkPanel();
        return;
    }
    SetDownloadState(1);
    const std::string group = RoomDownloadGroup(id);
    if (const Ref<ContentDownload> running = RunningDownload(id)) {
        // The download may have begun after this room was selected, so the one shown is always the running one.
        if (!showingDownloadItem || showingDownloadItem->downloadVersions != running)
            showingDownloadItem = MakeRef<DownloadItem>(running);
    } else {
        // Reported only when a download is started here; joining one that is already running is
        // not counted again.
        SorvellBI::ROOM_DOWNLOAD(std::to_string(id));
        const Ref<ContentDownload> download = Service<AssetDownloadManager>().StartDownload(group);
        const Ref<DownloadItem> item = MakeRef<DownloadItem>(download);
        // Set even when no download came back. The item then has no files, and
        // UpdateDownloadingPanel leaves the panel's figures alone.
        showingDownloadItem = item;
        if (download) {
            // The download's own signal holds these listeners, so they hold it and its item (which holds it too)
            // weakly: a strong hold would keep both alive for ever.
            const std::weak_ptr<ContentDownload> weak = download;
            const std::weak_ptr<DownloadItem> weakItem = item;
            // This listener updates the window and is tied to the mediator, whereas the one after
            // it has no owner and only reports the result.
            download->completed.AddListener({this, [this, id, weak, weakItem] {
                                                 if (const Ref<ContentDownload> done = weak.lock())
                                                     OnDownloadCompleted(id, done, weakItem.lock());
                                             }});
            // The report outlives the window; once sent, the download no longer holds it.
            download->completed.AddOnce({Unowned, [id, weak, started = item->started] {
                                             const Ref<ContentDownload> done = weak.lock();
                                             if (!done)
                                                 return;
                                             // The window's item may be gone by now; the report needs only its start.
                                             const Ref<DownloadItem> timing = MakeRef<DownloadItem>(done);
                                             // Making a new item does not give it the real start,
                                             // so the time captured when the download began is put
                                             // back before the duration is worked out.
                                             timing->started = started;
                                             ReportDownloadResult(id, done, timing);
                                         }});
        }
    }
    OpenDownloadingPanel();
}

// Any status other than success, or no download at all, is reported as a failure. The duration
// uses the steady clock, so changing the device's time does not distort it, and is cut to whole
// seconds: 12.9 becomes 12.
void RoomSwitchMediator::ReportDownloadResult(int32_t id, Ref<ContentDownload> download, Ref<DownloadItem> item) {
    const int64_t seconds =
        item
            ? std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - item->started).count()
            : 0;
    if (download && download->Status() == ContentDownloadStatus::Success)
        SorvellBI::ROOM_DOWNLOAD_SUCCESS(std::to_string(id), seconds, 0);
    else
        SorvellBI::ROOM_DOWNLOAD_FAILED(std::to_string(id));
}

// Brings the window up to date once a download ends. A closing window is left alone, and the
// result is reported by the separate listener in roomDownloadClicked.
void RoomSwitchMediator::OnDownloadCompleted(int32_t id, Ref<ContentDownload> download, Ref<DownloadItem> item) {
    const bool success = download && download->Status() == ContentDownloadStatus::Success;
    const Handle<RoomSwitchView> view = _switchView();
    if (!view || view->isClosing())
        return;
    const std::vector<RoomRow>& cfg = view->RoomEntries();
    // The player may have moved to another row while the download ran, so the details change only
    // if this room is still on show. The bounds are tested first because lastIndex and the rows
    // can't be assumed to match by then.
    const bool selected =
        lastIndex >= 0 && lastIndex < static_cast<int32_t>(cfg.size()) && cfg[lastIndex] && cfg[lastIndex]->Id == id;
    RoomSwitch::UI_RoomSwitchPanel* panel = view->Panel();
    RoomSwitch::UI_RoomItem* details = panel ? panel->m_roomDetails.Get() : nullptr;
    if (success) {
        // showingDownloadItem stays set on success, so the next UpdateDownloadingPanel sees the
        // finished status and closes the panel itself.
        if (selected && details)
            Select(details->m_ctrl_state.Get(), 2);
        return;
    }
    GetEventComp().Send(GameEvents::PromptShowTip::Create(Translate("TID_DOWNLOADINGPANEL_TEXT3")));
    // Only the item this download began with is dropped; if another one is being shown, its panel
    // stays open.
    if (showingDownloadItem == item) {
        showingDownloadItem = nullptr;
        if (_downloadPanel)
            view->CloseChildView(_downloadPanel.Get(), Action());
    }
    if (selected) {
        // Back to the idle button on the download page, whose click is still set, so the player
        // can try again.
        SetDownloadState(0);
        if (details)
            Select(details->m_ctrl_state.Get(), 1);
    }
}

void RoomSwitchMediator::OpenNoNetworkPanel() {
    const Handle<RoomSwitchView> view = _switchView();
    Common::UI_CommonWindow* window =
        view->OpenChildView<Common::UI_CommonWindow>(Callback<void(Common::UI_CommonWindow*)>());
    if (!window)
        return;
    SetText(window->m_title.Get(), Translate("TID_DOWNLOADINGPANEL_TITLE2"));
    SetText(window->m_message.Get(), Translate("TID_DOWNLOADINGPANEL_TEXT2"));
    if (window->m_onebutton)
        window->m_onebutton->SetSelectedIndex(0);
    const Handle<Container> shown = static_cast<Container*>(window);
    // Shared by the single button and the close cross. The handle is tested when the press comes,
    // not when the window opens.
    const auto close = [this, shown](ClickEvent&) {
        if (shown)
            _switchView()->CloseChildView(shown.Get(), Action());
    };
    if (window->m_buttonOne) {
        window->m_buttonOne->SetTitle(Translate("TID_DOWNLOADINGPANEL_BTN"));
        window->m_buttonOne->SetClick({this, close});
    }
    if (window->m_Close)
        window->m_Close->SetClick({this, close});
}

// The panel is created, filled and only then shown. The update at the end puts in the real figures
// at once, so the player does not see the layout's own values until the next frame.
void RoomSwitchMediator::OpenDownloadingPanel() {
    const Handle<RoomSwitchView> view = _switchView();
    RoomSwitch::UI_DownloadingPanel* panel = view->CreateChildView<RoomSwitch::UI_DownloadingPanel>();
    if (!panel)
        return;
    _downloadPanel = panel;
    SetText(panel->m_title.Get(), Translate("TID_DOWNLOADINGPANEL_TITLE1"));
    SetText(panel->m_content.Get(), Translate("TID_DOWNLOADINGPANEL_TEXT1"));
    if (panel->m_buttonClose)
        panel->m_buttonClose->SetClick({this, [this](ClickEvent&) {
                                            if (_downloadPanel)
                                                _switchView()->CloseChildView(_downloadPanel.Get(), Action());
                                        }});
    // The bar counts in files, not bytes, so its maximum is the number of files in the download.
    if (panel->m_progress && showingDownloadItem)
        panel->m_progress->SetMax(static_cast<float>(showingDownloadItem->fileNum));
    view->ShowChildView(panel, Callback<void(RoomSwitch::UI_DownloadingPanel*)>());
    UpdateDownloadingPanel();
}

// Redraws the bar, speed and sizes, and closes the panel once the download has succeeded. Failure
// is not handled here but in OnDownloadCompleted.
void RoomSwitchMediator::UpdateDownloadingPanel() {
    RoomSwitch::UI_DownloadingPanel* panel = _downloadPanel.Get();
    // Without a shown download there is nothing to follow.
    if (!panel || !showingDownloadItem || !showingDownloadItem->downloadVersions)
        return;
    const ContentDownload& download = *showingDownloadItem->downloadVersions;
    const int64_t total = std::max<int64_t>(download.TotalSize(), 0);
    // A total of 0 would mean dividing by zero, so the status decides instead: full when
    // successful, empty otherwise.
    const float progress = total > 0 ? static_cast<float>(download.DownloadedBytes()) / total
                                     : (download.Status() == ContentDownloadStatus::Success ? 1.0f : 0.0f);
    // The byte share is stretched over the file count. With 30 of 120 bytes loaded and 8 files,
    // the bar stands at 0.25 * 8 = 2.
    if (panel->m_progress)
        panel->m_progress->SetValue(progress * showingDownloadItem->fileNum);
    SetText(panel->m_speedNum.Get(), AssetDownloadManager::GetDisplaySpeed(Service<ContentDownloads>().CurrentSpeed()));
    SetText(panel->m_scale.Get(), AssetDownloadManager::GetDisplaySize(download.DownloadedBytes()) + "/" +
                                      AssetDownloadManager::GetDisplaySize(total));
    if (download.Status() == ContentDownloadStatus::Success)
        _switchView()->CloseChildView(panel, Action());
}

// Feeds the same download to two places: the bar on the details' download button, and the separate
// panel if it is open. The button is updated first, because updating the panel may close it.
void RoomSwitchMediator::OnFrame() {
    if (!showingDownloadItem || !showingDownloadItem->downloadVersions || !_switchView())
        return;
    RoomSwitch::UI_RoomSwitchPanel* panel = _switchView()->Panel();
    if (panel && panel->m_roomDetails && panel->m_roomDetails->m_buttonDownloading)
        if (ProgressBar* bar = panel->m_roomDetails->m_buttonDownloading->m_downloadingProgressBar.Get()) {
            const ContentDownload& download = *showingDownloadItem->downloadVersions;
            const float progress =
                download.TotalSize() > 0 ? static_cast<float>(download.DownloadedBytes()) / download.TotalSize() : 0;
            bar->SetMax(static_cast<float>(showingDownloadItem->fileNum));
            bar->SetValue(progress * showingDownloadItem->fileNum);
        }
    UpdateDownloadingPanel();
}

// RoomDownloadingView

void RoomDownloadingView::Describe(Description<RoomDownloadingView>& type) {
    type.Base<FPopupView>();
}
REGISTER_COMPONENT(RoomDownloadingView);

// Shares the downloading panel's layout with RoomSwitchMediator, but has its own texts and follows
// no download, so the parts for progress are hidden at the end.
void RoomDownloadingView::OnCreated() {
    FPopupView::OnCreated();
    roomDownloading = uiNode ? uiNode->As<RoomSwitch::UI_DownloadingPanel>() : nullptr;
    if (!roomDownloading)
        return;
    SetOnClick(roomDownloading->m_buttonClose.Get(), {this, [this] { closeButtonClick.Dispatch(); }});
    SetText(roomDownloading->m_title.Get(), Translate("TID_DOWNLOADINGPANEL_TITLE"));
    SetText(roomDownloading->m_content.Get(), Translate("TID_DOWNLOADINGPANEL_TEXT"));
    ShowMessageOnly(*roomDownloading);
}

// Falls back to the attached view while _downloadingView is not yet set, which is the case until
// the base class's OnRegister has returned.
Handle<PopupView> RoomDownloadingMediator::MediatedBasePopupView() const {
    return _downloadingView ? Handle<PopupView>(_downloadingView.As<PopupView>()) : GetView().As<PopupView>();
}

void RoomDownloadingMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    _downloadingView = GetView().As<RoomDownloadingView>();
    if (_downloadingView)
        GetEventComp().AddListener(_downloadingView->closeButtonClick, {this, &RoomDownloadingMediator::OnClose});
}

void RoomDownloadingMediator::OnRemove() {
    BasePopupMediator::OnRemove();
}

void RoomDownloadingMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
}

void RoomDownloadingMediator::OnClose() {
    MediatedBasePopupView()->Close();
}

int32_t RoomSwitchView::ScrolledIndex() const {
    return _scrolledIndex;
}

// Refers to the view's own list, which Initialize replaces as a whole. An index kept across calls
// has to be checked against the size again.
auto RoomSwitchView::RoomEntries() const -> const std::vector<RoomRow>& {
    return roomEntries;
}

// Null until OnCreated has found the panel, and also afterwards if the popup's node was of another
// type.
auto RoomSwitchView::Panel() const -> RoomSwitch::UI_RoomSwitchPanel* {
    return roomSwitch.Get();
}

auto RoomSwitchMediator::GetPopupType() const -> PopupType {
    return PopupType::Room_Switch;
}

// Null until a running download is found or one is requested, and null again after the one on show
// has failed. The reference follows later changes; copy it to keep the item alive.
auto RoomSwitchMediator::ShowingDownloadItem() const -> const Ref<DownloadItem>& {
    return showingDownloadItem;
}

int32_t RoomSwitchMediator::LastIndex() const {
    return lastIndex;
}

auto RoomDownloadingMediator::GetPopupType() const -> PopupType {
    return PopupType::Room_Downloading;
}
