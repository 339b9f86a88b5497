#pragma once

#include "legacy_dialogs/ZLegacyDialog.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Ref.h"
#include "ui/views/ZViewBase.h"

#include <string>
#include <utility>
#include <vector>

class UiButton;
class UiImage;
class UiInputField;
class UiText;
namespace Data {
struct UserData;
}
template <class T>
class Description;

// The older settings window: music, sound and notification switches, the social-network account, the player's name
// and links to the language, privacy, community and support.
class ZMainSettingDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Setting_Dialog";

    // A switch made of the children "on" and "off" of one object with a button.
    class SwitchButton {
    public:
        SwitchButton() = default;
        SwitchButton(Handle<SceneObject> on, Handle<SceneObject> off);
        void SetEnabled(bool isEnable);

    private:
        Handle<SceneObject> on;
        Handle<SceneObject> off;
    };

    static void Describe(Description<ZMainSettingDialog>& type);

    void Init();
    void InitByName() override;

    void OnMusic();
    void OnSound();
    void OnNotification();
    void OnLanguage();
    void OnFaceBook();
    void OnContactUs();
    void OnPrivacy();
    void OnQuit();
    void OnChangeName();
    void OnShare();
    void OnCommuity();
    void OnFAQ();
    SwitchButton LoadAsSwitchButton(const Handle<SceneObject>& root, Action action);

    // The support message that "contact us" prepares: its subject and body.
    static std::pair<std::string, std::string> SupportMessage();

    Handle<SceneObject> musicSwitchRoot, soundSwitchRoot, notificationSwitchRoot;
    Handle<SceneObject> rootLogIn, rootLogOut;
    Handle<UiText> txtFirstLoginReward;
    Handle<UiText> txtFacebookID;
    Handle<SceneObject> goFacebookNotFirst, goFbCoinReward;
    Handle<UiImage> changeNameButtonImg;
    Handle<SceneObject> changeNameButtonTextEnable, changeNameButtonTextDisable;
    Handle<SceneObject> quitButton;
    Handle<UiText> txtName;

protected:
    void OnCreated() override;
    void OnViewStarted() override;

private:
    SwitchButton _music, _sound, _notification;
};

// The player-name window: a new player's first name, or a later rename. Emoji are dropped and long names cut as
// they are typed.
class ZMainNameChangeDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Name_Change_Dialog";
    static constexpr int MAX_LENGTH = 15;
    static constexpr const char* FteBackground = "Story/begin/background/story_bg_3";

    static void Describe(Description<ZMainNameChangeDialog>& type);

    void InitForFTE(const std::string& storyId) override;
    void OnValueChanged(std::string str);
    void OnSubmit();
    void RandomName();
    void OnClose() override;

    // Matches every emoji: pictographs with their skin tones, joined sequences, keycaps, flags and tag sequences,
    // and symbols with their variation selector.
    class EmojiPattern {
    public:
        // The text less every match.
        std::string Remove(const std::string& text) const;
    };
    static constexpr EmojiPattern emojiPattern{};

    // The longest start of s that reaches the weight maxLen, counting UTF-16 units: 2 for CJK ideographs and the
    // full-width forms, 1 for the rest. The unit that reaches it stays, and a surrogate pair is kept whole.
    static std::string LimitStringLen(const std::string& s, int maxLen);
    static bool InputValidation(const std::string& str);
    bool IsFTE() const;

    Handle<UiInputField> input;
    Handle<UiText> inputText;
    Handle<UiText> placeHolder;
    Handle<UiButton> okButton;
    Handle<SceneObject> goBtnClose;
    Handle<UiText> txtTitle;
    Handle<UiText> txtHint;
    std::vector<Handle<SceneObject>> fteObjs;

protected:
    void OnCreated() override;
    void OnViewStarted() override;

private:
    bool _isFTE = false;
    bool _isChanged = false;
    bool _closed = false;
};

// The privacy notice; its text is the template's.
class ZMainPrivacyDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Privacy_Dialog";
    static void Describe(Description<ZMainPrivacyDialog>& type);

protected:
    void OnCreated() override;
};

NAMED_ENUM(ECommunityType, Facebook = 0, Twitter = 1, Instagra = 2);

// One community link: what it is and its go button.
class ZCommunityItem : public ZComponentBase {
public:
    static void Describe(Description<ZCommunityItem>& type);
    void Init(const std::string& key, ECommunityType communityType, Callback<void(ECommunityType)> clickCallBack);
    ECommunityType Type() const;

    Handle<UiText> textDesc;
    Handle<UiButton> btnGo;

protected:
    void OnDisabled() override;

private:
    ECommunityType type = ECommunityType::Facebook;
};

// The community links: the game's pages on three social networks.
class ZCommunityDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Community_Dialog";
    static constexpr size_t ItemCount = 3;

    static void Describe(Description<ZCommunityDialog>& type);
    void onClickGo(ECommunityType type);

    std::vector<Handle<ZCommunityItem>> items;
    Handle<UiText> textTitle;
    Handle<UiButton> btnClose;

protected:
    void OnViewStarted() override;
    void OnDisabled() override;
};

// Asks whether to leave the game.
class ZMainAndroidQuitDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Android_Quit_Dialog";
    static void Describe(Description<ZMainAndroidQuitDialog>& type);
    void OnYes();
    void OnNo();

protected:
    void OnCreated() override;
};

// A notice of a new version, placed in front of the dialogs without a place on their stack.
class ZMainVersionUpdateDialog : public ZComponentBase {
public:
    static constexpr const char* CompelTemplate = "Main_Compel_Update_Dialog";
    static constexpr const char* RecommendTemplate = "Main_Recommend_Update_Dialog";

    static void Describe(Description<ZMainVersionUpdateDialog>& type);
    // Places the forced or the recommended notice in front of the stack.
    static Handle<ZMainVersionUpdateDialog> Show(bool force);
    void OnUpdate();
    void OnClose();

    std::string animClose;

protected:
    void OnCreated() override;

private:
    bool _closing = false;
};

// Asks which progress to keep when the device's and the server's differ, showing one side's level, gems, coins,
// newest house and room, and beauty.
class ZMainDataConfirmDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Data_Confirm_Dialog";

    static void Describe(Description<ZMainDataConfirmDialog>& type);
    void Init(Ref<Data::UserData> data, bool isLocal, Callback<void(bool)> confirmCallback, Action cancelCallback);
    void InitByName() override;
    void OnConfirm();
    void OnCancel();

    Handle<UiText> txtLevelLocal, txtGemLocal, txtCoinLocal, txtHouseLocal, txtRoomLocal, txtBeautyLocal;
    Handle<UiText> txtLevelServer, txtGemServer, txtCoinServer, txtHouseServer, txtRoomServer, txtBeautyServer;
    Handle<UiText> txtContent;
    Handle<SceneObject> goLocal, goSvr;

protected:
    void OnCreated() override;

private:
    bool _isLocal = false;
    bool _answered = false;
    Callback<void(bool)> confirmHdl;
    Action cancelHdl;
};
