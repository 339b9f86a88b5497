#pragma once

#include "platform/base/Signal.h"
#include "ui/popup/PopupView.h"

#include <cstdint>
#include <string>

class ShowPopupSignal;

namespace Setting {
class UI_MainSettingPanel;
}

// The settings window: the player's picture and name, which open the profile window, the player id with a copy
// button, the game version, the music, sound and notification switches, and the ways to the language window, the
// rating window, a feedback e-mail and the privacy policy.
class MainSettingPanelView : public FPopupView {
public:
    // The titles of the window and its text buttons.
    void InitTxt();
    // The id, the version, the notification switch and the language button, read anew each time the window shows.
    void InitView();

    // The page of a switch: 0 shows it on, 1 off.
    static int SwitchPage(bool on);
    // "V" followed by the application's version and the build's revision.
    static std::string VersionText();

    Handle<Setting::UI_MainSettingPanel> node;
    Signal<> btnCloseSignal;
    Signal<> btnLanguageSignal;
    Signal<> btnProfilePanelSignal;
    Signal<> btnCopyIdSignal;
    Signal<> btnFacebookSignal;
    Signal<> btnScoreSignal;
    Signal<> btnConnectSignal;
    Signal<> btnPhotoSignal;
    Signal<> btnMusicSignal;
    Signal<> btnVolumeSignal;
    Signal<> btnMessageSignal;
    Signal<> btnShareSignal;

protected:
    void OnCreated() override;
    void OnViewStarted() override;

private:
    void OpenPrivacyLink();
};

class MainSettingPanelMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void Inject(Injector& inject) override;
    void OnRegister() override;
    void OnRemove() override;

    // The player's picture and name on the profile button, and the music and sound switches.
    void SetProfile();

    void OnClickClose();
    void OnClickLanguage();
    void OnClickProfile();
    void OnClickCopyId();
    // Left empty for a script to fill.
    void OnClickFacebook();
    void OnClickScore();
    void OnClickConnect();
    void OnClickPhoto();
    void OnClickMusic();
    void OnClickVolum();
    void OnClckMessage();
    void OnClickShare();

    Handle<MainSettingPanelView> view;
    Ref<::ShowPopupSignal> ShowPopupSignal;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void RequestPopup(PopupType popupType, std::any context);
    // A placeholder message with one OK button.
    void ShowPlaceholder(const std::string& title, const std::string& message);
    void ShowTip(const std::string& key);
};

// What the settings window shows, as one record.
class MainSettingPanelData {
public:
    MainSettingPanelData(std::string gameVersion, std::string userId, int32_t head);

    const std::string& gameVersion() const;
    void gameVersion(std::string value);
    const std::string& userId() const;
    void userId(std::string value);
    int32_t head() const;
    void head(int32_t value);

private:
    std::string _gameVersion;
    std::string _userId;
    int32_t _head = 0;
};
