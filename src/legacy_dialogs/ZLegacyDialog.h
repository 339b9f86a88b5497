#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Geometry.h"
#include "platform/base/TextFormat.h"
#include "ui/dialogs/ZGameDialogBase.h"

#include <string>
#include <string_view>
#include <vector>

class UiButton;
class UiImage;
class UiText;
class ZCommonMessageDialog;
template <class T>
class Description;

// The base of the older home dialogs: windows of the engine-UI stack, each on the root of a "Dialogs/" template,
// that show the state of other features and turn taps into events. It gathers what they all do the same way:
// wiring template buttons, translated labels, named sounds, pictures by path, tips and the online guard.
class ZLegacyDialog : public ZGameDialogBase {
public:
    static void Describe(Description<ZLegacyDialog>& type);

    // What the dialog shows when it is opened by its template name alone, as a script or the test driver opens it;
    // the base shows what the template holds.
    virtual void InitByName();

    // Gives the labels under `root` the shared look of these windows: centred body text that shrinks to fit, and the
    // display face for button captions and for the titles on a window's ribbon.
    static void ApplyTextLook(SceneObject& root);

    // Wires the canvas button at `path` below the dialog's object; false when there is no button there.
    bool WireButton(std::string_view path, Action action);
    static void WireButton(const Handle<UiButton>& button, Action action);

    // Shows the translated key on the label, re-translated on every language change.
    static void SetLabel(const Handle<UiText>& label, const std::string& key);
    static void SetLabel(const Handle<UiText>& label, const std::string& key, int32_t param);
    static void SetLabel(const Handle<UiText>& label, const std::string& key, const std::string& param);
    static void SetLabel(const Handle<UiText>& label, const std::string& key, std::vector<FormatValue> params);
    // Plain text, which a later language change leaves alone.
    static void SetRawText(const Handle<UiText>& label, const std::string& text);

    // Shows the picture of a content path, such as a table's icon column; an empty path leaves the image alone.
    static void SetPicture(const Handle<UiImage>& image, const std::string& path);
    static void SetActive(const Handle<SceneObject>& object, bool active);
    // Greys a picture, or gives it back its colours.
    static void SetGrayScale(const Handle<UiImage>& image, bool gray);

    // The common message without a title bar: one button for one key, left and right buttons for two. The answer is
    // the button's place: 0 for the single or left button, 1 for the right one, -1 for a close.
    static Handle<ZCommonMessageDialog> ShowMessage(const std::string& textKey,
                                                    const std::vector<std::string>& buttonKeys,
                                                    Callback<void(int)> answer = {});

    // A short tip with the translation of `key`.
    void ShowTip(const std::string& key);
    // Asks whether the player is signed in; when not, the game shows its no-network message and answers false once
    // that is dismissed.
    void CheckOnline(Callback<void(bool)> answer);

    // The scale that keeps a panel, with what stands out of it, inside the room the screen gives, with a margin; 1
    // where it fits. The canvas keeps the design's proportions only at 16:9: a 21:9 screen gives less height and a 4:3
    // one less width than the 1280 by 720 points a window is drawn for.
    static float FitScale(Vec2 room, Vec2 halfExtent);

protected:
    // Sets the template's texts in the shared look: centred, titles and button captions in the display face.
    void OnCreated() override;
    // Shrinks the window to the screen where its panel would reach past it.
    void OnLateFrame() override;
};

// Opens the older dialogs by template name, as stories, popups and scripts do.
class ZLegacyDialogs {
public:
    // Pushes "Dialogs/" + name and runs its by-name initialiser; nothing when no template has that name.
    static Handle<ZGameDialogBase> Open(const std::string& name);
    // The same, unless a dialog of that name is stacked already.
    static Handle<ZGameDialogBase> OpenIfNotExist(const std::string& name);
};
