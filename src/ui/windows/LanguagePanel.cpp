/*
 * Lets the player change the language, in a popup panel and in an older dialog that share the
 * lookups of the current and the available languages. When the panel is shown, its mediator calls
 * OnInit, which filters LangDict into kvList. Each rendered item carries an index into kvList, and
 * a click hands that index to OnLanguage, which stores the choice and asks for a new sign-in. The
 * dialog instead reads the language from the name of the pressed object.
 */
#include "ui/windows/LanguagePanel.h"

#include "app/inject/GameContexts.h"
#include "app/login/ReconnectCommands.h"
#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "platform/base/Log.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Selectables.h"
#include "platform/content/Settings.h"
#include "platform/render/Font.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/List.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZGameSettings.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Setting.h"

#include <algorithm>
#include <cctype>

REGISTER_COMPONENT(LanguagePanelView);
REGISTER_COMPONENT(ZMainLanguageDialog);

namespace {

constexpr const char* userSetLanguage = "UserSetLanguage";

// Works byte by byte, so it suits language codes and not display names such as "Español". The
// lambda takes unsigned char because toupper is undefined for the negative values a plain char can
// hold.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The code is raised to upper case first, since LangDict also holds mixed case: "Tr" is asked for
// as "TR".
bool IsAvailable(const std::string& lang) {
    return ZLocalizationManager::Instance()->IsLanguageSupported(Upper(lang));
}

std::string CurrentLanguage() {
    return ZGameSettings::Instance()->currentLanguage();
}

} // namespace

// LanguagePanelView

const OrderedMap<std::string, std::string>& LanguagePanelView::LangDict() {
    // A position here is also a page number in RenderListItem: "Türkçe" is page 3. Inserting or
    // moving an entry shifts the pages of those after it, so the design has to change with it.
    static const OrderedMap<std::string, std::string> _langDict = {
        {"English", "EN"}, {"Español", "ES"},   {"Português", "PT"}, {"Türkçe", "Tr"},
        {"한국어.", "KR"}, {"简体中文", "CHS"}, {"日本語", "JP"},
    };
    return _langDict;
}

void LanguagePanelView::OnCreated() {
    FPopupView::OnCreated();
    node = uiNode ? uiNode->As<Setting::UI_LanguagePanel>() : nullptr;
    if (!node) {
        Log::Error("The language panel needs the designed language panel as its panel.");
        return;
    }
    if (node->m_titleText)
        node->m_titleText->SetText("");
    SetOnClick(node->m_buttonClose.Get(), {this, [this] { btnCloseSignal.Dispatch(); }});
    InitView();
}

void LanguagePanelView::InitView() {
    if (node && node->m_titleText)
        node->m_titleText->SetText(LocalizationUtil::Translate("TID_LANGUAGEPANEL"));
}

void LanguagePanelView::OnInit() {
    if (!node || !node->m_languageList)
        return;
    _languageList = node->m_languageList;
    _languageList->itemRenderer = {this, [this](int index, Container& obj) { RenderListItem(index, obj); }};
    // OnInit runs at each showing; without the clearing a second one would list every language
    // twice.
    kvList.clear();
    for (const auto& [name, code] : LangDict())
        if (IsAvailable(code))
            kvList.emplace_back(name, code);
    // The count is set last because rendering reads kvList, and RenderListItem ignores an index
    // that is not in it yet.
    _languageList->SetNumItems(static_cast<int>(kvList.size()));
}

void LanguagePanelView::RenderListItem(int index, Container& obj) {
    if (index < 0 || index >= static_cast<int>(kvList.size()))
        return;
    auto* item = dynamic_cast<Setting::UI_ButtonLanguageItem*>(&obj);
    if (!item)
        return;
    item->SetPivot({0.5f, 0.5f});
    const auto& [name, code] = kvList[static_cast<size_t>(index)];
    // Compared in upper case, the form in which OnLanguage stores the choice.
    const bool selected = CurrentLanguage() == Upper(code);
    item->SetSelected(selected);
    if (item->m_on)
        item->m_on->SetVisible(selected);
    if (item->m_off)
        item->m_off->SetVisible(!selected);
    // The pages follow the order of all offered languages, so the page is the entry's place among them: with a
    // language left out, the place in the shown list would name the language before it.
    const OrderedMap<std::string, std::string>& offered = LangDict();
    // With "Türkçe" left out, "한국어." is entry 3 of the shown list but still page 4 here.
    if (item->m_languageTxtCtr)
        item->m_languageTxtCtr->SetSelectedIndex(static_cast<int>(offered.find(name) - offered.begin()));
    // An item can be rendered again for another index. SetOnClick replaces the earlier handler, so
    // a click picks one language, that of the last rendering.
    SetOnClick(item, {this, [this, index] {
                          OnLanguage(index);
                          if (_languageList)
                              _languageList->SetSelectedIndex(index);
                      }});
}

void LanguagePanelView::OnLanguage(int index) {
    // Once a language is chosen the game signs in again and builds every screen anew: a second pick during that would
    // start another sign-in over the one tearing the screens down.
    if (change || index < 0 || index >= static_cast<int>(kvList.size()))
        return;
    const std::string lang = Upper(kvList[static_cast<size_t>(index)].second);
    // Picking the current language, or one that is not available, leaves `change` false, so the
    // player can still pick another.
    if (lang == CurrentLanguage() || !IsAvailable(lang))
        return;
    if (node && node->m_titleText)
        node->m_titleText->SetText("");
    // Nothing here sets this back, so one panel takes a single change.
    change = true;
    // The choice is written everywhere before the reconnect is sent, so that the screens built
    // after it find the new language. The package branch takes the code in lower case: "CHS"
    // selects "chs".
    ZGameSettings::Instance()->currentLanguage(lang);
    Service<Packages>().SetBranch(Lower(lang));
    Service<Settings>().SetString(userSetLanguage, lang);
    // Without a root the language stays stored, but no new sign-in is asked for.
    if (const Handle<KTGameRoot> root = FindComponent<KTGameRoot>()) {
        if (const Ref<ReconnectSignal> reconnect = KTGameRoot::GetInstance<ReconnectSignal>())
            reconnect->Dispatch();
    } else {
        Log::Warning("No game root to sign in again after the language change.");
    }
    // The screens are built anew in the new language; the glyphs of the old one need not stay.
    Service<Fonts>().ClearCache();
}

// LanguagePanelMediator

Handle<PopupView> LanguagePanelMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

// The other methods test `view`, so with a view of another type they add nothing to what the base
// does.
void LanguagePanelMediator::Inject(Injector& inject) {
    view = GetView().As<LanguagePanelView>();
}

void LanguagePanelMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    if (view)
        view->btnCloseSignal.AddListener({this, &LanguagePanelMediator::OnClickClose});
}

void LanguagePanelMediator::OnRemove() {
    BasePopupMediator::OnRemove();
    if (view)
        view->btnCloseSignal.RemoveListener({this, &LanguagePanelMediator::OnClickClose});
}

// The list is filled at showing and not at creation, so the available languages and the selected
// one are those of that moment.
void LanguagePanelMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    if (view)
        view->OnInit();
}

void LanguagePanelMediator::OnClickClose() {
    if (view)
        view->Close();
}

// ZMainLanguageDialog

void ZMainLanguageDialog::Describe(Description<ZMainLanguageDialog>& type) {
    type.Base<ZGameDialogBase>().Field("languageButtons", &ZMainLanguageDialog::languageButtons);
}

void ZMainLanguageDialog::OnCreated() {
    ZGameDialogBase::OnCreated();
    const std::string current = CurrentLanguage();
    for (const Handle<UiButton>& button : languageButtons) {
        if (!button)
            continue;
        button->onClick.AddListener({this, &ZMainLanguageDialog::OnLanguage});
        SceneObject* object = button->GetObject();
        // The object's name serves as the code, so renaming a button in the template changes the
        // language it stands for.
        const std::string lang = Upper(object->name);
        // The mark does not disable the button: a press on an unavailable language still reaches
        // OnLanguage, which answers with a tip.
        if (const Handle<SceneObject> notOpen = object->Find("not_open"))
            notOpen->SetActive(!IsAvailable(lang));
        if (const Handle<SceneObject> chose = object->Find("chose"))
            chose->SetActive(lang == current);
    }
    // The close button, which the back key clicks too, leaves the language as it is.
    if (const Handle<SceneObject> close = GetObject()->FindDescendant("close"))
        if (const Handle<UiButton> button = close->GetComponent<UiButton>())
            button->onClick.AddListener({this, [this] { OnClose(); }});
}

// One handler serves all language buttons and gets no argument, so it finds the pressed one as the
// canvas's selected object. When nothing is selected the press is ignored.
void ZMainLanguageDialog::OnLanguage() {
    const Handle<Canvas> canvas = GetObject()->GetComponentInParent<Canvas>();
    const Handle<SceneObject> pressed = canvas ? canvas->Selected() : Handle<SceneObject>();
    if (!pressed)
        return;
    const std::string lang = Upper(pressed->name);
    if (lang == CurrentLanguage())
        return;
    // The dialog stays open here, so the player can pick another language after the tip.
    if (!IsAvailable(lang)) {
        GetEventComp().Send(GameEvents::PromptShowTip::Create(LocalizationUtil::Translate("TID_CODE_LANGUAGE_COMING")));
        return;
    }
    ZGameSettings::Instance()->currentLanguage(lang);
    if (const Handle<SceneObject> chose = pressed->Find("chose"))
        chose->SetActive(true);
    GetEventComp().Send(
        GameEvents::PromptShowTip::Create(LocalizationUtil::Translate("TID_UI_CHANGE_LANGUAGE_SUCCEED")));
    if (const Handle<ZUIManager> dialogs = ZUIManager::Instance())
        dialogs->PopDialog(Handle<ZGameDialogBase>(this));
}

auto LanguagePanelMediator::GetPopupType() const -> PopupType {
    return PopupType::LanguagePanel;
}
