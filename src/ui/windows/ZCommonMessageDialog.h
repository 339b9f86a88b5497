#pragma once

#include "ui/dialogs/ZGameDialogBase.h"

#include <string>

class UiImage;
class UiText;
template <class T>
class Description;

// A text message with one or two buttons on the engine-UI stack. The caller sets the labels after Show.
class ZCommonMessageDialog : public ZGameDialogBase {
public:
    static void Describe(Description<ZCommonMessageDialog>& type);

    // The index that the close button reports.
    static constexpr int CLOSE_INDEX = -1;

    static Handle<ZCommonMessageDialog> Show(bool isTwoButton, Callback<void(int)> callback);
    static Handle<ZCommonMessageDialog> Show(bool isTwoButton, bool showClose, Callback<void(int)> callback);

    // Wired to the buttons in the template: reports the button, then closes.
    void OnButton(int index);
    void OnButtonOne();
    void OnButtonLeft();
    void OnButtonRight();
    void OnButtonClose();
    void OnBackKey() override;
    // The back key no longer reaches this dialog, nor the ones below it.
    void DisableBackKey();

    Handle<UiText> titleLabel;
    Handle<UiText> messageLabel;
    Handle<UiText> buttonOneLabel;
    Handle<UiText> buttonLeftLabel;
    Handle<UiText> buttonRightLabel;
    Handle<SceneObject> buttonOne;
    Handle<SceneObject> buttonTwo;
    Handle<SceneObject> titleBar;
    Handle<SceneObject> closeButtonGo;

protected:
    void OnCreated() override;

private:
    bool _responseBackKey = true;
    Callback<void(int)> _callback;
};

// A message with a title, a picture, a description and one button, set up by chained calls.
class ZCommonMessageImageDialog : public ZGameDialogBase {
public:
    static void Describe(Description<ZCommonMessageImageDialog>& type);

    static Handle<ZCommonMessageImageDialog> Show();

    ZCommonMessageImageDialog& SetTitle(const std::string& titleValue);
    ZCommonMessageImageDialog& SetDesc(const std::string& descValue);
    ZCommonMessageImageDialog& SetButtonText(const std::string& buttonTextValue);
    ZCommonMessageImageDialog& SetImage(const std::string& spritePath, bool isNativeSize);
    ZCommonMessageImageDialog& SetCloseAction(Action closeAction);
    ZCommonMessageImageDialog& SetDoneAction(Action doneAction);
    void Reset();
    // The dialog pops itself; the action runs once it has disappeared.
    void OnDone();
    void OnClose() override;
    void OnCloseButton();

    Handle<UiText> title;
    Handle<UiText> desc;
    Handle<UiText> buttonText;
    Handle<UiImage> image;

protected:
    void OnCreated() override;

private:
    static void SetLabel(UiText* label, const std::string& value);

    Action _closeAction;
    Action _doneAction;
};
