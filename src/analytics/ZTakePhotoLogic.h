#pragma once

#include "app/runtime/ZLogicBase.h"
#include "ui/dialogs/ZGameDialogBase.h"

#include <string_view>

// Photo mode: a one-time hint on the first visit and the room photo dialog between the camera button and its close.
class ZTakePhotoLogic : public ZLogicBase {
public:
    static constexpr std::string_view KEY_FTUE_SHOWN = "zltp.ftue.shown";
    static constexpr const char* photoDialogName = "Main_Room_Photo_Dialog";

    void registerEvents() override;
    void showFtueWhenFirstEnterPhotoMode();
    void showMainRoomPhotoDialog();

    Handle<ZGameDialogBase> m_photoDialog;
};
