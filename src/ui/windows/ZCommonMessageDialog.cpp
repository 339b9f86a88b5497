/*
 * Puts message dialogs on the dialog stack from templates and routes their button clicks back to
 * the caller. The text dialog brings its four buttons together in OnButton, which reports an index
 * through one callback and then closes. The picture dialog is filled by chained setters after Show
 * and keeps two actions, one for done and one for closing, which it hands to the UI manager along
 * with the pop. Both connect their canvas buttons in OnCreated, and both Show calls return a null
 * handle when the push gives no dialog of the expected type.
 */
#include "ui/windows/ZCommonMessageDialog.h"

#include "platform/canvas/Graphics.h"
#include "platform/canvas/Selectables.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizeLabel.h"

namespace {

constexpr const char* messageTemplate = "Common_Message_text_Dialog";
constexpr const char* imageTemplate = "Common_Message_Image_Dialog";
// SetLabel looks for this at the start of a value to tell a text key from text to show as it
// stands.
constexpr std::string_view textKeyPrefix = "TID_";

// The indices that the message dialog's buttons report.
constexpr int buttonOneIndex = 0;
constexpr int buttonLeftIndex = 1;
constexpr int buttonRightIndex = 2;

// Wires a canvas button below `root` at `path` to a method of the dialog.
template <class Dialog>
void Wire(Dialog& dialog, SceneObject* root, std::string_view path, void (Dialog::*method)()) {
    // A template may lack an object: with no root, nothing at the path or no UiButton there, the
    // wiring is skipped without an error.
    if (!root)
        return;
    // An empty path means that root itself carries the button; any other path is looked up below
    // root.
    const Handle<SceneObject> object = path.empty() ? Handle<SceneObject>(root) : root->Find(path);
    if (const Handle<UiButton> button = object ? object->GetComponent<UiButton>() : nullptr)
        button->onClick.AddListener({&dialog, method});
}

} // namespace

// buttonTwo is a group with the children left and right, so Show can switch both buttons through
// that one object.
void ZCommonMessageDialog::OnCreated() {
    ZGameDialogBase::OnCreated();
    Wire(*this, buttonOne.Get(), "", &ZCommonMessageDialog::OnButtonOne);
    Wire(*this, buttonTwo.Get(), "left", &ZCommonMessageDialog::OnButtonLeft);
    Wire(*this, buttonTwo.Get(), "right", &ZCommonMessageDialog::OnButtonRight);
    Wire(*this, closeButtonGo.Get(), "", &ZCommonMessageDialog::OnButtonClose);
}

// The buttons are found by path from the dialog's own object, not through described fields.
// Renaming panel/done or panel/close in the template therefore leaves that button without a
// listener, and nothing reports it.
void ZCommonMessageImageDialog::OnCreated() {
    ZGameDialogBase::OnCreated();
    Wire(*this, GetObject(), "panel/done", &ZCommonMessageImageDialog::OnDone);
    Wire(*this, GetObject(), "panel/close", &ZCommonMessageImageDialog::OnCloseButton);
}

void ZCommonMessageDialog::Describe(Description<ZCommonMessageDialog>& type) {
    type.Base<ZGameDialogBase>()
        .Field("titleLabel", &ZCommonMessageDialog::titleLabel)
        .Field("messageLabel", &ZCommonMessageDialog::messageLabel)
        .Field("buttonOneLabel", &ZCommonMessageDialog::buttonOneLabel)
        .Field("buttonLeftLabel", &ZCommonMessageDialog::buttonLeftLabel)
        .Field("buttonRightLabel", &ZCommonMessageDialog::buttonRightLabel)
        .Field("buttonOne", &ZCommonMessageDialog::buttonOne)
        .Field("buttonTwo", &ZCommonMessageDialog::buttonTwo)
        .Field("titleBar", &ZCommonMessageDialog::titleBar)
        .Field("closeButtonGo", &ZCommonMessageDialog::closeButtonGo)
        .Handler("OnButtonOne", &ZCommonMessageDialog::OnButtonOne)
        .Handler("OnButtonLeft", &ZCommonMessageDialog::OnButtonLeft)
        .Handler("OnButtonRight", &ZCommonMessageDialog::OnButtonRight)
        .Handler("OnButtonClose", &ZCommonMessageDialog::OnButtonClose);
}
REGISTER_COMPONENT(ZCommonMessageDialog);

// The short form for a message without a close button.
Handle<ZCommonMessageDialog> ZCommonMessageDialog::Show(bool isTwoButton, Callback<void(int)> callback) {
    return Show(isTwoButton, false, std::move(callback));
}

// Stores the callback and chooses the buttons: true for isTwoButton shows the buttonTwo group and
// hides buttonOne, false does the reverse. The callback later gets 0 for the single button, 1 for
// left, 2 for right and -1 for close.
Handle<ZCommonMessageDialog> ZCommonMessageDialog::Show(bool isTwoButton, bool showClose,
                                                        Callback<void(int)> callback) {
    const Handle<ZCommonMessageDialog> dialog =
        ZUIManager::Instance()->PushDialog(messageTemplate).As<ZCommonMessageDialog>();
    // The callback is dropped uncalled here, so a caller that waits for an index must check the
    // returned handle.
    if (!dialog)
        return nullptr;
    dialog->_callback = std::move(callback);
    if (dialog->buttonOne)
        dialog->buttonOne->SetActive(!isTwoButton);
    if (dialog->buttonTwo)
        dialog->buttonTwo->SetActive(isTwoButton);
    if (dialog->closeButtonGo)
        dialog->closeButtonGo->SetActive(showClose);
    return dialog;
}

// The callback runs before the close, so this dialog has not yet been told to close while the
// caller handles the index, and its labels can still be read then.
void ZCommonMessageDialog::OnButton(int index) {
    _callback(index);
    OnClose();
}

void ZCommonMessageDialog::OnButtonOne() {
    OnButton(buttonOneIndex);
}

void ZCommonMessageDialog::OnButtonLeft() {
    OnButton(buttonLeftIndex);
}

void ZCommonMessageDialog::OnButtonRight() {
    OnButton(buttonRightIndex);
}

void ZCommonMessageDialog::OnButtonClose() {
    OnButton(CLOSE_INDEX);
}

// With the flag off, the key press ends here and the base handling is not run.
void ZCommonMessageDialog::OnBackKey() {
    if (_responseBackKey)
        ZGameDialogBase::OnBackKey();
}

// One way for this instance: the flag starts true and no method sets it back.
void ZCommonMessageDialog::DisableBackKey() {
    _responseBackKey = false;
}

// ZCommonMessageImageDialog

void ZCommonMessageImageDialog::Describe(Description<ZCommonMessageImageDialog>& type) {
    type.Base<ZGameDialogBase>()
        .Field("title", &ZCommonMessageImageDialog::title)
        .Field("desc", &ZCommonMessageImageDialog::desc)
        .Field("buttonText", &ZCommonMessageImageDialog::buttonText)
        .Field("image", &ZCommonMessageImageDialog::image)
        .Handler("OnDone", &ZCommonMessageImageDialog::OnDone);
}
REGISTER_COMPONENT(ZCommonMessageImageDialog);

// Reset runs before the caller gets the dialog, so a part whose setter is never called stays blank
// instead of showing the template's own text. Check the handle before chaining setters on it.
Handle<ZCommonMessageImageDialog> ZCommonMessageImageDialog::Show() {
    const Handle<ZCommonMessageImageDialog> dialog =
        ZUIManager::Instance()->PushDialog(imageTemplate).As<ZCommonMessageImageDialog>();
    if (dialog)
        dialog->Reset();
    return dialog;
}

// Undoes everything the setters did, actions included, so it has to come before them.
void ZCommonMessageImageDialog::Reset() {
    // The list copies the handles, not the labels, so the clearing reaches the dialog's own texts.
    for (const Handle<UiText>& label : {title, desc, buttonText})
        if (label)
            label->text.clear();
    if (image)
        image->overrideArt.clear();
    _closeAction = nullptr;
    _doneAction = nullptr;
}

// An empty value leaves the label as it is, so a setter can't blank a text that was set earlier;
// Reset does that. "TID_X" is handed on as a key, while "Hello" is written straight into the
// label.
void ZCommonMessageImageDialog::SetLabel(UiText* label, const std::string& value) {
    if (!label || value.empty())
        return;
    // A text key is translated, and follows later language changes.
    if (value.starts_with(textKeyPrefix))
        ZLocalizeLabel::SetText(*label, value);
    else
        label->text = value;
}

ZCommonMessageImageDialog& ZCommonMessageImageDialog::SetTitle(const std::string& titleValue) {
    SetLabel(title.Get(), titleValue);
    return *this;
}

ZCommonMessageImageDialog& ZCommonMessageImageDialog::SetDesc(const std::string& descValue) {
    SetLabel(desc.Get(), descValue);
    return *this;
}

ZCommonMessageImageDialog& ZCommonMessageImageDialog::SetButtonText(const std::string& buttonTextValue) {
    SetLabel(buttonText.Get(), buttonTextValue);
    return *this;
}

// An empty path keeps the art that is already set.
ZCommonMessageImageDialog& ZCommonMessageImageDialog::SetImage(const std::string& spritePath, bool isNativeSize) {
    if (image && !spritePath.empty())
        image->overrideArt = spritePath;
    return *this;
}

// There is one slot for each action, so a second call replaces the first action.
ZCommonMessageImageDialog& ZCommonMessageImageDialog::SetCloseAction(Action closeAction) {
    _closeAction = std::move(closeAction);
    return *this;
}

ZCommonMessageImageDialog& ZCommonMessageImageDialog::SetDoneAction(Action doneAction) {
    _doneAction = std::move(doneAction);
    return *this;
}

// Passes only the done action, so the close action does not run when the player presses done.
void ZCommonMessageImageDialog::OnDone() {
    ZUIManager::Instance()->PopDialog(Handle<ZGameDialogBase>(this), _doneAction);
}

// Goes through OnClose, so the close button and other callers of OnClose end with the same action.
void ZCommonMessageImageDialog::OnCloseButton() {
    OnClose();
}

void ZCommonMessageImageDialog::OnClose() {
    ZUIManager::Instance()->PopDialog(Handle<ZGameDialogBase>(this), _closeAction);
}
