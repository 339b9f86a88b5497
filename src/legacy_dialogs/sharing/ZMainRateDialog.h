#pragma once

#include "legacy_dialogs/ZLegacyDialog.h"
#include "platform/base/Ref.h"

#include <string>

class Texture;
class UiImage;
class UiText;
template <class T>
class Description;

// The first step of the rating prompt: does the player enjoy the game? A yes leads on to the store rating.
class ZMainRateADialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Rate_A_Dialog";

    static void Describe(Description<ZMainRateADialog>& type);
    // `onCloseCallback` runs once, after the last window of the prompt has gone.
    void Init(Action onCloseCallback);
    void OnLoveIt();
    void OnNotReally();
    void OnClose() override;

protected:
    void OnCreated() override;

private:
    bool Answer(const std::string& systemType);

    Action _onCloseCallback;
    bool _answered = false;
};

// The second step: asks for a rating in the store.
class ZMainRateBDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Rate_B_Dialog";

    static void Describe(Description<ZMainRateBDialog>& type);
    void Init(Action onCloseCallback);
    void OnRate();
    void OnNoThanks();
    void OnClose() override;

protected:
    void OnCreated() override;

private:
    void Answer(const std::string& systemType, bool rate);

    Action _onCloseCallback;
    bool _answered = false;
};

// Shows what will be shared, a picture and a text, before the share. Each dialog shows its own picture, so that a
// later offer does not change what an earlier one shows.
class ZMainShareDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Share_Dialog";

    static void Describe(Description<ZMainShareDialog>& type);
    void Init(const std::string& text, Ref<Texture> texture, Action callback);
    void OnShare();

    Handle<UiImage> img;
    Handle<UiText> message;

protected:
    void OnCreated() override;
    void OnViewDestroyed() override;

private:
    Action _shareCallback;
    bool _shared = false;
    // The name that this dialog's picture is drawn under.
    std::string _art;
};

// The photo of the room just taken, to save into the device's gallery or to share.
class ZMainRoomPhotoDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Room_Photo_Dialog";
    static constexpr const char* GalleryFolder = "Dovecroft";

    static void Describe(Description<ZMainRoomPhotoDialog>& type);

    void init();
    // Takes the photo and makes the buttons work once the open animation has finished.
    void InitByName() override;
    // The open animation has finished: the buttons work from now on.
    void setCanOperate();
    void onImageSavedLocally(std::string theFilePath);
    void OnClose() override;
    void onSave();
    void onShare();
    static void deleteFile(const std::string& filePath);
    // "p_" + the local time as two-digit year, month, day, 12-hour hour, minute and second + "_" + index + ".jpg".
    static std::string PhotoFileName(int64_t unixSeconds, int index);
    // The saved photo's copy: the photo's path up to its last "_", then the next index and ".jpg".
    static std::string SavedCopyName(const std::string& photoPath, int index);
    const std::string& filePath() const;
    bool canOperate() const;

    Handle<UiImage> roomPhoto;

protected:
    void OnCreated() override;

private:
    std::string m_filePath;
    bool m_isSavingPhoto = false;
    int m_photoIndex = 0;
    bool m_canOperate = false;
    bool m_closing = false;
};
