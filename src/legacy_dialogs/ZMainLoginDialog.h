#pragma once

#include "legacy_dialogs/ZLegacyDialog.h"

#include <string>
#include <vector>

class UiButton;
class UiDropdown;
class UiImage;
class UiInputField;
template <class T>
class Description;

// The sign-in screen that a script may show while the game loads: a loading bar that fills with the start-up's
// progress, the logo of the player's language and a tester node that stays hidden.
class ZMainLoginDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Login_Dialog";
    // Logos are named with a language code followed by this; "EN" is the fallback.
    static constexpr const char* LogoSuffix = "_image";
    static constexpr const char* FallbackLanguage = "EN";

    static void Describe(Description<ZMainLoginDialog>& type);

    // Loading
    void SetLoadingProgress(float p);
    // Hides the loading node and asks the login logic to sign in.
    void StartAuth();

    // Shows only the logo of the language, the English one when there is none.
    void OnLanguageChange(std::string lang);
    // Writes the text back into the user-id input without the characters outside the basic multilingual plane.
    void OnValueChanged(std::string str);
    void OnDebugConnect();

    Handle<UiImage> progressBar;
    Handle<SceneObject> loadingNode;
    Handle<UiButton> debugConnectBtn;
    Handle<SceneObject> debugNode;
    Handle<UiInputField> userIdInput;
    Handle<UiDropdown> serverDropdown;
    std::vector<Handle<SceneObject>> logos;

protected:
    void OnCreated() override;
    void OnViewStarted() override;
    void OnViewDestroyed() override;

private:
    bool _debug = false;
};
