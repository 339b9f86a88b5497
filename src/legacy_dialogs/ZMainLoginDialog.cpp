/*
 * Drives the sign-in screen: it picks the logo for the saved language on creation, resets the
 * loading bar when the view starts, and on StartAuth swaps the loading display for a login request
 * sent as an event. Text typed into the user-id input is filtered on every change.
 */
#include "legacy_dialogs/ZMainLoginDialog.h"

#include "events/Framework.h"
#include "platform/base/Log.h"
#include "platform/base/Unicode.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/Selectables.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZGameSettings.h"

#include <algorithm>
#include <string_view>

REGISTER_COMPONENT(ZMainLoginDialog);

namespace {

// Code points beyond the basic plane, which UTF-16 writes as surrogate pairs.
constexpr char32_t firstSupplementary = 0x10000;

} // namespace

void ZMainLoginDialog::Describe(Description<ZMainLoginDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("progressBar", &ZMainLoginDialog::progressBar)
        .Field("loadingNode", &ZMainLoginDialog::loadingNode)
        .Field("debugConnectBtn", &ZMainLoginDialog::debugConnectBtn)
        .Field("debugNode", &ZMainLoginDialog::debugNode)
        .Field("userIdInput", &ZMainLoginDialog::userIdInput)
        .Field("serverDropdown", &ZMainLoginDialog::serverDropdown)
        .Field("logos", &ZMainLoginDialog::logos)
        .Handler("OnDebugConnect", &ZMainLoginDialog::OnDebugConnect);
}

void ZMainLoginDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    OnLanguageChange(ZGameSettings::GetSavedLanguage());
}

void ZMainLoginDialog::OnViewStarted() {
    ZLegacyDialog::OnViewStarted();
    _debug = false;
    if (progressBar) {
        // The fill amount takes effect only on an image of the filled type, so the type is set
        // here whatever the template holds.
        progressBar->type = ImageType::Filled;
        progressBar->fillAmount = 0;
    }
    if (userIdInput)
        userIdInput->onValueChanged.AddListener({this, [this](const std::string& text) { OnValueChanged(text); }});
    WireButton(debugConnectBtn, {this, &ZMainLoginDialog::OnDebugConnect});
    SetActive(loadingNode, true);
    SetActive(debugNode, false);
}

void ZMainLoginDialog::OnViewDestroyed() {
    ZLegacyDialog::OnViewDestroyed();
    Log::Info("destroy login dialog");
}

// The value goes to the bar unclamped, so callers should pass a fraction from 0 to 1.
void ZMainLoginDialog::SetLoadingProgress(float p) {
    if (progressBar)
        progressBar->fillAmount = p;
}

void ZMainLoginDialog::StartAuth() {
    SetActive(loadingNode, false);
    GetEventComp().Send(GameEvents::StartLogin::Create());
}

// The part of a logo's name before the suffix is upper-cased, so "fr_image" answers to "FR". The
// argument is compared as it is, so it has to be in upper case already.
void ZMainLoginDialog::OnLanguageChange(std::string lang) {
    for (const Handle<SceneObject>& logo : logos)
        SetActive(logo, false);
    Handle<SceneObject> fallback;
    bool shown = false;
    for (const Handle<SceneObject>& logo : logos) {
        if (!logo)
            continue;
        const std::string& name = logo->name;
        const size_t suffix = name.find(LogoSuffix);
        if (suffix == std::string::npos)
            continue;
        const std::string code = ToUpper(std::string_view(name).substr(0, suffix));
        // The fallback is only remembered here, since a later logo in the list may still match the
        // language.
        if (code == FallbackLanguage)
            fallback = logo;
        if (code == lang) {
            logo->SetActive(true);
            shown = true;
        }
    }
    if (!shown && fallback)
        fallback->SetActive(true);
}

// Filtering works on whole code points, so an emoji is dropped entirely and no half of a surrogate
// pair stays behind.
void ZMainLoginDialog::OnValueChanged(std::string str) {
    std::u32string kept = ToCodePoints(str);
    std::erase_if(kept, [](char32_t c) { return c >= firstSupplementary; });
    const std::string filtered = FromCodePoints(kept);
    // Writing back only on a difference leaves ordinary typing undisturbed and stops the listener
    // from setting the same text again and again.
    if (userIdInput && filtered != userIdInput->Text())
        userIdInput->SetText(filtered);
}

void ZMainLoginDialog::OnDebugConnect() {}
