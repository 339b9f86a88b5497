/*
 * Keeps pictures in step with the current language in two ways: one component points its image at
 * a file in a language folder, the other switches on one of several child objects. Both subscribe
 * to the localization service's change signal, apply the current language at once because the
 * signal reports only later changes, and unsubscribe when destroyed. Both leave what is displayed
 * alone when they find nothing for the language.
 */
#include "ui/localization/ZLocalizationImage.h"

#include "analytics/ZPlatformUtils.h"
#include "platform/canvas/Graphics.h"
#include "platform/content/Assets.h"
#include "platform/content/Settings.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "ui/localization/ZLocalizationManager.h"

#include <algorithm>
#include <cctype>

namespace {

// The lambda takes an unsigned char because tolower and toupper are undefined for negative values,
// which bytes above 127 become where char is signed.
std::string Case(std::string text, int (*change)(int)) {
    std::ranges::transform(text, text.begin(), [change](unsigned char c) { return static_cast<char>(change(c)); });
    return text;
}

// The language of screens shown before the service is set up, such as the sign-in screen: the one saved by the
// settings, else the device's.
std::string LanguageBeforeInit() {
    return Service<Settings>().GetString("settings.lang", ZPlatformUtils::Instance()->GetSystemLanguage());
}

// Looks into the singleton's slot instead of asking for the instance, so a component destroyed
// when the slot is empty simply has nothing to leave.
void Unsubscribe(Callback<void(std::string)> listener) {
    if (const Handle<ZLocalizationManager> manager = Service<SingletonSlot<ZLocalizationManager>>().instance)
        manager->LanguangeChangeEvent().RemoveListener(listener);
}

} // namespace

void ZLocalizationImage::Describe(Description<ZLocalizationImage>& type) {
    type.Field("orgImagePath", &ZLocalizationImage::orgImagePath);
}
REGISTER_COMPONENT(ZLocalizationImage);

void ZLocalizationImage::OnCreated() {
    const Handle<ZLocalizationManager> manager = ZLocalizationManager::Instance();
    manager->LanguangeChangeEvent().AddListener({this, &ZLocalizationImage::OnLanguageChange});
    OnLanguageChange(manager->CurrentLang());
}

void ZLocalizationImage::OnDestroyed() {
    Unsubscribe({this, &ZLocalizationImage::OnLanguageChange});
}

Handle<ZLocalizationImage> ZLocalizationImage::GetOrCreate(Component& comp, const std::string& text) {
    const Handle<ZLocalizationImage> image = comp.GetObject()->GetOrAddComponent<ZLocalizationImage>();
    image->SetImagePath(text);
    return image;
}

Handle<ZLocalizationImage> ZLocalizationImage::SetPath(Component& comp, const std::string& path) {
    const Handle<ZLocalizationImage> image = GetOrCreate(comp, path);
    image->SetImagePath(path);
    return image;
}

void ZLocalizationImage::SetImagePath(const std::string& imagePath) {
    orgImagePath = imagePath;
    OnLanguageChange(ZLocalizationManager::Instance()->CurrentLang());
}

void ZLocalizationImage::OnLanguageChange(std::string lang) {
    const Handle<UiImage> image = GetObject()->GetComponent<UiImage>();
    if (orgImagePath.empty() || !image)
        return;
    const size_t slash = orgImagePath.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : orgImagePath.substr(0, slash);
    const std::string file = slash == std::string::npos ? orgImagePath : orgImagePath.substr(slash + 1);
    const std::string path = folder + "/" + Case(lang, std::tolower) + "/" + file;
    // The file is checked first, so overrideArt keeps its earlier value when this language has no
    // picture.
    if (!Service<Assets>().Exists(typeid(BytesAsset), "assets/arts/" + path + ".png"))
        return;
    image->overrideArt = path;
}

void ZLocalizationImageRoot::Describe(Description<ZLocalizationImageRoot>& type) {}
REGISTER_COMPONENT(ZLocalizationImageRoot);

void ZLocalizationImageRoot::OnStarted() {
    const Handle<ZLocalizationManager> manager = ZLocalizationManager::Instance();
    manager->LanguangeChangeEvent().AddListener({this, &ZLocalizationImageRoot::OnLanguageChange});
    // Until Init has run, the manager's own language is just its built-in default, so the saved or
    // device language decides instead.
    OnLanguageChange(ZLocalizationManager::IsInited() ? manager->CurrentLang() : LanguageBeforeInit());
}

void ZLocalizationImageRoot::OnDestroyed() {
    Unsubscribe({this, &ZLocalizationImageRoot::OnLanguageChange});
}

void ZLocalizationImageRoot::OnLanguageChange(std::string lang) {
    const std::string code = Case(lang, std::toupper);
    Handle<SceneObject> chosen;
    for (const Handle<SceneObject>& child : GetObject()->Children()) {
        const std::string name = Case(child->name, std::toupper);
        // "CH" would otherwise take the simplified-Chinese child.
        if (code == "CH" && name.starts_with("CHS"))
            continue;
        // A prefix is enough: for "en", a child named "EN_Title" matches. The first match in child
        // order wins.
        if (name.starts_with(code)) {
            chosen = child;
            break;
        }
    }
    // Returning here keeps the children's active flags as they were; going on would hide them all.
    if (!chosen)
        return;
    for (const Handle<SceneObject>& child : GetObject()->Children())
        child->SetActive(child == chosen);
}
