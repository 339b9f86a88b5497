#pragma once

#include "platform/base/Signal.h"
#include "ui/popup/PopupView.h"

#include <cstdint>
#include <string>

class ShowPopupSignal;
class Widget;

namespace Setting {
class UI_ComponentNameInput;
class UI_ProfilePanel;
class UI_SettingName;
} // namespace Setting

// The rule both name windows apply: one or more ASCII letters or digits, and no bad word in any blank-separated piece.
bool InputValidation(const std::string& str);

// The profile window: the player's name, to edit, and the avatar pictures, one of which is chosen.
class ProfilePanelView : public FPopupView {
public:
    // The title and the button's text.
    void InitView();
    // Fills the window from the stored name and picture; a player without a name is given "Designer".
    void OnInit();
    // Rings the chosen picture and leaves the others plain.
    void MarkChosen(int picture);
    // The picture the player has picked: the page of the window's picture controller.
    int ChosenPicture() const;
    // The picture of an avatar id, the same as the profile button shows.
    static std::string AvatarPicture(int picture);

    Handle<Setting::UI_ProfilePanel> node;
    Signal<> btnCloseSignal;
    Signal<> btnOKSignal;
    Signal<> listImgSignal;
    Signal<> nameEditSignalIn;
    Signal<> nameEditSignalOut;

protected:
    void OnCreated() override;

private:
    void RenderPicture(int index, Container& item);
    void PickPicture(int index);
};

class ProfilePanelMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void Inject(Injector& inject) override;
    void OnRegister() override;
    void OnRemove() override;

    void OnClickClose();
    void OnClickOK();
    void OnClickImgList();
    void OnClickNameEditIn();
    void OnClickNameEditOut();
    // Stores a changed name and a changed picture, reports them and announces the new profile.
    void OnSubmit();

    Handle<ProfilePanelView> view;
    Ref<::ShowPopupSignal> ShowPopupSignal;
    bool flag = false;
    // Set, a name is stored without counting a change.
    bool _isFTE = false;
    int32_t beforChoose = 0;

protected:
    void OnPopupShown(Handle<PopupView> source) override;
};

class ProfilePanelSignals {};

// The name window of the first visit: a random name and picture are given at once, the player may type another name,
// and once it has closed the first naming is over and the next story starts.
class NameSettingPanelView : public FPopupView {
public:
    // Stores a random name of the name table and a random picture.
    void AssignRandomProfile();
    void InitTxt();
    // Shows the stored name, marks the tutorial targets and, on the first naming, starts its tutorial.
    void InitView();

    // The number of pictures a random one is chosen from.
    static constexpr int randomPictureCount = 5;

    Handle<Setting::UI_SettingName> node;
    Signal<> closeSingSignal;
    Signal<> btnOKSignal;
    Signal<> nameEditSignalIn;
    Signal<> nameEditSignalOut;

protected:
    void OnCreated() override;
    void OnCloseAnimComplete() override;

private:
    // Ends the first naming once: marks it done and starts the story that follows it.
    void FinishFirstNaming();
};

class NameSettingPanelMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void Inject(Injector& inject) override;
    void OnRegister() override;
    void OnRemove() override;

    void OnClose();
    void OnClickOK();
    void OnClickNameEditIn();
    void OnClickNameEditOut();
    // Stores a changed name and closes; an empty or refused name keeps the window open.
    void OnSubmit();

    Handle<NameSettingPanelView> view;

protected:
    void OnPopupShown(Handle<PopupView> source) override;
};
