#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Signal.h"
#include "schema/tables/Home.h"
#include "ui/popup/PopupView.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class ContentDownload;
class List;
class ShowPopupSignal;
class ZOwnedHousesData;
template <class T>
class Description;

namespace RoomSwitch {
class UI_DownloadingPanel;
class UI_RoomSwitchPanel;
} // namespace RoomSwitch

// A room row of the switch list.
using RoomRow = Ref<Config::RoomConfig::Row>;

// The content group that holds a room's art: "Room" followed by the id.
std::string RoomDownloadGroup(int32_t roomId);

// The download whose progress the room switch window shows.
struct DownloadItem {
    explicit DownloadItem(Ref<ContentDownload> download);

    Ref<ContentDownload> downloadVersions;
    // The group's number of files, copied when the record is made.
    int32_t fileNum = 0;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// The room switch window: every room of every house in a list, the selected room's picture, name, text and
// decoration progress with its gifts, and the way into an unlocked room, or first to its download.
class RoomSwitchView : public FPopupView {
public:
    static void Describe(Description<RoomSwitchView>& type);

    static constexpr const char* basePath = "Assets/Arts/";

    void Initialize(std::vector<RoomRow> cfg, int32_t curRoomId, Ref<ZOwnedHousesData> ownedHousesData);
    void InitView();
    // Raises the new selection and lowers the old one, then fills the details and the progress for it.
    void DoSpecialEffect(int32_t lastIndex, int32_t curIndex, bool isClick);
    void SetRoomDetailView(int32_t lastIndex, int32_t curIndex, bool isClick);
    void SetDecorateProgress(int32_t curIndex);
    // Where the list scrolled to when it opened.
    int32_t ScrolledIndex() const;
    const std::vector<RoomRow>& RoomEntries() const;
    RoomSwitch::UI_RoomSwitchPanel* Panel() const;

    Signal<> closeButtonClicked;
    Signal<int32_t> roomDownloadClicked;
    Signal<RoomRow> roomEnterClicked;
    Signal<int32_t> roomListItemClicked;

    // The guide's steps that lead to the next room: the enter button is lit for the second and reports its press.
    std::vector<std::string> introList{"intro_room1_over_1", "intro_room1_over_2"};

protected:
    void OnCreated() override;

private:
    static constexpr const char* enterIntroStep = "intro_room1_over_2";

    void RenderListItem(int32_t index, Widget& item);
    bool IsLastEntry(int32_t index) const;

    Ref<ZOwnedHousesData> _ownedHousesData;
    Handle<List> _roomList;
    int32_t currentRoomId = 0;
    std::vector<RoomRow> roomEntries;
    Handle<RoomSwitch::UI_RoomSwitchPanel> roomSwitch;
    int32_t _scrolledIndex = 0;
};

// Opens on a room (−1 for the current one, else the one after the given room), follows the selection, enters rooms
// and downloads their content, showing the running download's progress.
class RoomSwitchMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;
    void Inject(Injector& inject) override;

    void OnRegister() override;
    void OnRemove() override;

    void closeButtonClicked();
    void roomListItemClicked(int32_t index);
    void roomEnterClicked(RoomRow row);
    void roomDownloadClicked(int32_t id);

    // The end of a room's download: the details of that room, while this window shows it selected, and the tip of a
    // failure. The report of the result is sent apart, since it outlives the window.
    void OnDownloadCompleted(int32_t id, Ref<ContentDownload> download, Ref<DownloadItem> item);
    static void ReportDownloadResult(int32_t id, Ref<ContentDownload> download, Ref<DownloadItem> item);

    Ref<ZOwnedHousesData> _HouseData() const;
    const Ref<DownloadItem>& ShowingDownloadItem() const;
    int32_t LastIndex() const;

    Ref<::ShowPopupSignal> showPopupSignal;

protected:
    void OnPopupShown(Handle<PopupView> source) override;
    void OnFrame() override;

private:
    Handle<RoomSwitchView> _switchView() const;
    void SetDownloadState(int page);
    void OpenNoNetworkPanel();
    void OpenDownloadingPanel();
    void UpdateDownloadingPanel();

    Handle<Object> _downloadingPanel;
    Ref<DownloadItem> showingDownloadItem;
    int32_t lastIndex = 0;
    Handle<RoomSwitch::UI_DownloadingPanel> _downloadPanel;
};

// The fixed "downloading" window with its close button. Nothing opens it in play.
class RoomDownloadingView : public FPopupView {
public:
    static void Describe(Description<RoomDownloadingView>& type);

    Handle<RoomSwitch::UI_DownloadingPanel> roomDownloading;
    Signal<> closeButtonClick;

protected:
    void OnCreated() override;
};

class RoomDownloadingMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void OnRegister() override;
    void OnRemove() override;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void OnClose();

    Handle<RoomDownloadingView> _downloadingView;
};
