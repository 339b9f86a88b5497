/*
 * Answers room content events through the shared download manager: one handler reports whether a
 * room's group is already present, the other starts its download and reports success once it ends.
 * Both name the group through RoomGroupName, so check and download agree on it.
 */
#include "home/ZResourceLogic.h"

#include "app/content/AssetDownloadManager.h"
#include "events/Settings.h"
#include "platform/base/Service.h"
#include "platform/content/ContentDownloads.h"

#include <fmt/format.h>

using GameEvents::ResourceCheckRoomBundlePreloadDone;
using GameEvents::ResourcePreloadRoomBundle;

std::string ZResourceLogic::RoomGroupName(int32_t roomId) {
    return fmt::format("Room{}", roomId);
}

void ZResourceLogic::registerEvents() {
    ZLogicBase::registerEvents();
    const Handle<ZGameEventComponent> events = GetEventComp();
    // Ready is the negation of NeedDownload, and the answer comes before the handler returns.
    events->Listen<ResourceCheckRoomBundlePreloadDone>(
        {this, [](ResourceCheckRoomBundlePreloadDone* check) {
             const bool ready = !Service<AssetDownloadManager>().NeedDownload(RoomGroupName(check->RoomId));
             check->CallBack(ready);
         }});
    events->Listen<ResourcePreloadRoomBundle>(
        {this, [this](ResourcePreloadRoomBundle* preload) {
             const Ref<ContentDownload> download =
                 Service<AssetDownloadManager>().StartDownload(RoomGroupName(preload->RoomId));
             // Copied out so the later listener doesn't reach back into the event.
             const Callback<void(bool)> done = preload->DoneCallback;
             // A finished download is answered here and returns, so no listener is added for it.
             if (download->IsDone()) {
                 done(download->Status() == ContentDownloadStatus::Success);
                 return;
             }
             download->completed.AddListener(
                 {this, [download, done] { done(download->Status() == ContentDownloadStatus::Success); }});
         }});
}
