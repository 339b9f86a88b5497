/*
 * Answers the photo mode events with a hint shown once per settings store and with the room photo
 * dialog. The listeners that registerEvents adds connect each event to its handler. The hint's
 * state lives in the settings under KEY_FTUE_SHOWN, so it outlasts this object. The dialog's state
 * is the handle m_photoDialog, which the opening method sets, the animation callback reads and the
 * close event clears.
 */
#include "analytics/ZTakePhotoLogic.h"

#include "core/ZEventManager.h"
#include "events/Sharing.h"
#include "legacy_dialogs/sharing/ZMainRateDialog.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/canvas/Graphics.h"
#include "platform/content/Settings.h"
#include "platform/scene/SceneObject.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizeLabel.h"
#include "ui/windows/ZCommonMessageDialog.h"

void ZTakePhotoLogic::registerEvents() {
    ZLogicBase::registerEvents();
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<GameEvents::ZGTP_ShowFtueWhenFirstEnterPhotoMode>(
        {this, [this] { showFtueWhenFirstEnterPhotoMode(); }});
    events->Listen<GameEvents::ZGTP_ShowMainRoomPhotoDialog>({this, [this] { showMainRoomPhotoDialog(); }});
    // This does not close the dialog itself: it announces the exit from photo mode and then drops
    // the handle. Without an event manager the announcement is left out, but the handle is cleared
    // all the same.
    events->Listen<GameEvents::ZGTP_CloseRoomPhotoDialog>({this, [this] {
                                                               if (const Handle<ZEventManager> manager =
                                                                       ZEventManager::Instance())
                                                                   manager->Send<GameEvents::ZGTP_ExitPhotoMode>();
                                                               m_photoDialog = nullptr;
                                                           }});
    events->Listen<GameEvents::ZGTP_ClearFtueShowFlag>({this, [] { Service<Settings>().DeleteKey(KEY_FTUE_SHOWN); }});
}

void ZTakePhotoLogic::showFtueWhenFirstEnterPhotoMode() {
    Settings& settings = Service<Settings>();
    // The test is for the key's presence, not its value, which is why ZGTP_ClearFtueShowFlag
    // deletes the key to bring the hint back.
    if (settings.HasKey(KEY_FTUE_SHOWN))
        return;
    // Written before the dialog is tried, so the hint counts as shown even when no dialog comes
    // up.
    settings.SetInt(KEY_FTUE_SHOWN, 1);
    const Handle<ZCommonMessageDialog> dialog =
        ZUIManager::Instance() ? ZCommonMessageDialog::Show(false, false, {}) : nullptr;
    if (!dialog) {
        Log::Warning("no message dialog for the photo mode hint");
        return;
    }
    if (dialog->titleLabel)
        ZLocalizeLabel::SetText(*dialog->titleLabel, "TID_UI_TIPS");
    if (dialog->messageLabel)
        ZLocalizeLabel::SetText(*dialog->messageLabel, "TID_UI_PHOTO_MODE_SHOW_UI_DESC");
    if (dialog->buttonOneLabel)
        ZLocalizeLabel::SetText(*dialog->buttonOneLabel, "TID_UI_OK");
}

void ZTakePhotoLogic::showMainRoomPhotoDialog() {
    const Handle<ZUIManager> ui = ZUIManager::Instance();
    // The buttons work once the open animation has finished, which the push's callback reports.
    m_photoDialog = ui ? ui->PushDialog(photoDialogName, {this,
                                                          [this] {
                                                              // The member is read when the callback runs, not
                                                              // when it is made. If the close event has cleared it
                                                              // by then, the cast yields nothing and the callback
                                                              // does nothing.
                                                              if (const Handle<ZMainRoomPhotoDialog> photo =
                                                                      m_photoDialog.As<ZMainRoomPhotoDialog>())
                                                                  photo->setCanOperate();
                                                          }})
                       : nullptr;
    // Without the dialog there is nothing to take a photo with; photo mode stays as it is.
    if (!m_photoDialog) {
        Log::Warning("no room photo dialog");
        return;
    }
    // A dialog handle exists only if ui was there to push it, so ui needs no second check here.
    if (const Handle<ZMainRoomPhotoDialog> photo = m_photoDialog.As<ZMainRoomPhotoDialog>()) {
        // Without an open clip the push finished before the handle was kept.
        if (!m_photoDialog->isClosing() && ui->FindDialogByName(photoDialogName) && !photo->openAnim)
            photo->setCanOperate();
        photo->init();
    }
}
