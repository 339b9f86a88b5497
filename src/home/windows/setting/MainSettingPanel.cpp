/*
 * Runs the settings window as a view paired with a mediator. The view finds its designed widgets
 * when it is created, turns button presses into signals and fills the texts; the mediator listens
 * to those signals, changes the stored settings or player data, and asks for further windows
 * through the popup queue. Both work on the view's node, which stays null when the designed panel
 * is absent, so the methods test it before touching a widget. Titles are set on creation, clicks
 * are bound when the view starts, and the player's values are filled when the popup is shown. A
 * profile change announced later redraws the name, the picture and the switches.
 */
#include "home/windows/setting/MainSettingPanel.h"

#include "analytics/ZPlatformUtils.h"
#include "app/Version.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/performance/BuildSettings.h"
#include "core/utils/CommonData.h"
#include "events/Framework.h"
#include "events/PlayerData.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/inject/Binder.h"
#include "platform/input/Input.h"
#include "platform/net/OpenUrl.h"
#include "platform/scene/Description.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZGameSettings.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Client.h"
#include "schema/tables/Game.h"
#include "tables/Table.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Setting.h"

#include <fmt/format.h>

#include <utility>

REGISTER_COMPONENT(MainSettingPanelView);

namespace {

// On is page 0, so a bool cast straight to a page would show the opposite state; SwitchPage does
// the mapping.
constexpr int switchOnPage = 0;
constexpr int switchOffPage = 1;
// Shown on the profile button in place of an empty name; this window does not store it.
constexpr const char* playerWithoutName = "Designer";

// The general settings sit in the row with id 1. The result can be null, and both callers fall
// back to an empty string then.
Ref<Config::GameConfig::Row> GameConfig() {
    return Config::Table<Config::GameConfig>::FindBy_Id(1);
}

// The player data once a save document is loaded, else none.
Ref<ZUserData> LoadedUserData() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    // All three links are tested here, so a caller that gets a non-null result may go through
    // GetData()->userBase without testing again.
    return userData && userData->GetData() && userData->GetData()->userBase ? userData : nullptr;
}

// A null controller is skipped, but the button that holds it must be tested by the caller before
// its m_ctrl_on_off is read.
void SetSwitch(Controller* onOff, bool on) {
    if (onOff)
        onOff->SetSelectedIndex(MainSettingPanelView::SwitchPage(on));
}

} // namespace

// MainSettingPanelView

int MainSettingPanelView::SwitchPage(bool on) {
    return on ? switchOnPage : switchOffPage;
}

std::string MainSettingPanelView::VersionText() {
    // With an application version of 1.2 and a revision of 345 the text reads "V1.2.345".
    return fmt::format("V{0}.{1}", GameVersion(), BuildSettings::Current()->svnversion);
}

void MainSettingPanelView::OnCreated() {
    FPopupView::OnCreated();
    // Without a panel of the expected type node stays null, and the later methods take that as a
    // window with nothing to fill.
    node = uiNode ? uiNode->As<Setting::UI_MainSettingPanel>() : nullptr;
    if (!node) {
        Log::Error("The settings window needs the designed settings window as its panel.");
        return;
    }
    InitTxt();
}

void MainSettingPanelView::OnViewStarted() {
    FPopupView::OnViewStarted();
    if (!node)
        return;
    // The signal is captured by reference and so refers to the view's own member, which outlives
    // this call; the handlers need the view to exist for as long as they can fire.
    const auto bind = [this](Widget* button, Signal<>& signal) {
        SetOnClick(button, {this, [&signal] { signal.Dispatch(); }});
    };
    bind(node->m_buttonLanguage.Get(), btnLanguageSignal);
    bind(node->m_buttonClose.Get(), btnCloseSignal);
    bind(node->m_buttonProfile.Get(), btnProfilePanelSignal);
    bind(node->m_buttonCopyId.Get(), btnCopyIdSignal);
    bind(node->m_buttonFacebook.Get(), btnFacebookSignal);
    bind(node->m_buttonScore.Get(), btnScoreSignal);
    bind(node->m_buttonConnect.Get(), btnConnectSignal);
    bind(node->m_buttonPhoto.Get(), btnPhotoSignal);
    bind(node->m_buttonMusic.Get(), btnMusicSignal);
    bind(node->m_buttonVolume.Get(), btnVolumeSignal);
    bind(node->m_buttonMessage.Get(), btnMessageSignal);
    bind(node->m_buttonShare.Get(), btnShareSignal);
    if (node->m_Terms_Conditions)
        node->m_Terms_Conditions->SetClick({this, [this](ClickEvent&) { OpenPrivacyLink(); }});
}

// Tests node itself although OnCreated has done so, because the method is public and can be called
// on its own.
void MainSettingPanelView::InitTxt() {
    if (!node)
        return;
    if (node->m_titleText)
        node->m_titleText->SetText(LocalizationUtil::Translate("TID_MAINSETTINGPANEL_TITLE"));
    if (node->m_buttonConnect)
        node->m_buttonConnect->SetTitle(LocalizationUtil::Translate("TID_MAINSETTINGPANEL_BTN1"));
    // This title lasts until the popup is shown: InitView then replaces it with the
    // TID_LANGUAGE_CHANGE text.
    if (node->m_buttonLanguage)
        node->m_buttonLanguage->SetTitle(LocalizationUtil::Translate("TID_MAINSETTINGPANEL_BTN2"));
    if (node->m_buttonScore)
        node->m_buttonScore->SetTitle(LocalizationUtil::Translate("TID_MAINSETTINGPANEL_BTN3"));
    if (node->m_Terms_Conditions)
        node->m_Terms_Conditions->SetText(LocalizationUtil::Translate("TID_AGREEMENTSWINDOW"));
    // The designed labels of the other buttons, in the player's language.
    const std::pair<Button*, const char*> labels[] = {
        {node->m_buttonMusic.Get(), "TID_SETTING_MUSIC"},    {node->m_buttonVolume.Get(), "TID_SETTING_SOUND"},
        {node->m_buttonMessage.Get(), "TID_SETTING_ALERTS"}, {node->m_buttonFacebook.Get(), "TID_SETTING_FOLLOW"},
        {node->m_buttonPhoto.Get(), "TID_SETTING_PHOTOS"},   {node->m_buttonShare.Get(), "TID_SETTING_SHARE"},
        {node->m_buttonCopyId.Get(), "TID_SETTING_COPY"},
    };
    // A button absent from the design is a null entry and is passed over, so the table can name it
    // without a test. The raw pointers are used within this call only.
    for (const auto& [button, key] : labels)
        if (button)
            button->SetTitle(LocalizationUtil::Translate(key));
}

void MainSettingPanelView::InitView() {
    if (!node)
        return;
    const Ref<ZUserData> userData = LoadedUserData();
    // Points into the document that userData holds. When no document is loaded it is null: the id
    // is shown empty, and the notification switch shows on, since the negated test below then
    // gives true.
    const Data::UserBaseData* base = userData ? userData->GetData()->userBase.get() : nullptr;
    if (node->m_userId)
        node->m_userId->SetText(base ? base->userId : std::string());
    if (node->m_gameVersion)
        node->m_gameVersion->SetText(VersionText());
    // The notification switch is the other way round: its stored flag says that notifications are off.
    if (node->m_buttonMessage)
        SetSwitch(node->m_buttonMessage->m_ctrl_on_off.Get(), !(base && base->settingMessageDown));
    // Uses the same key as the mediator's language listener, so the title agrees whether the
    // window was just shown or the language changed while it was open.
    if (node->m_buttonLanguage)
        node->m_buttonLanguage->SetTitle(LocalizationUtil::Translate("TID_LANGUAGE_CHANGE"));
}

void MainSettingPanelView::OpenPrivacyLink() {
    const Ref<Config::GameConfig::Row> config = GameConfig();
    // A missing row and an empty link end alike, with a warning and no page opened.
    const std::string link = config ? config->privacyLink : std::string();
    if (link.empty()) {
        Log::Warning("No privacy link to open.");
        return;
    }
    OpenUrl(link);
}

// MainSettingPanelMediator

Handle<PopupView> MainSettingPanelMediator::MediatedBasePopupView() const {
    return view.As<PopupView>();
}

void MainSettingPanelMediator::Inject(Injector& inject) {
    // OnRegister and OnRemove test this handle before they touch a signal, so it has to be
    // resolved before they run.
    view = GetView().As<MainSettingPanelView>();
    // The member has the same name as its type and hides it inside the class, which is why the
    // header declares it with a leading "::". RequestPopup copes with it being null.
    inject(ShowPopupSignal);
}

void MainSettingPanelMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    // Each pair of object and method added here is taken off again in OnRemove. A new button needs
    // its line in both places, or its handler stays attached after the mediator is removed.
    if (view) {
        view->btnCloseSignal.AddListener({this, &MainSettingPanelMediator::OnClickClose});
        view->btnLanguageSignal.AddListener({this, &MainSettingPanelMediator::OnClickLanguage});
        view->btnProfilePanelSignal.AddListener({this, &MainSettingPanelMediator::OnClickProfile});
        view->btnCopyIdSignal.AddListener({this, &MainSettingPanelMediator::OnClickCopyId});
        view->btnFacebookSignal.AddListener({this, &MainSettingPanelMediator::OnClickFacebook});
        view->btnScoreSignal.AddListener({this, &MainSettingPanelMediator::OnClickScore});
        view->btnConnectSignal.AddListener({this, &MainSettingPanelMediator::OnClickConnect});
        view->btnPhotoSignal.AddListener({this, &MainSettingPanelMediator::OnClickPhoto});
        view->btnMusicSignal.AddListener({this, &MainSettingPanelMediator::OnClickMusic});
        view->btnVolumeSignal.AddListener({this, &MainSettingPanelMediator::OnClickVolum});
        view->btnMessageSignal.AddListener({this, &MainSettingPanelMediator::OnClckMessage});
        view->btnShareSignal.AddListener({this, &MainSettingPanelMediator::OnClickShare});
    }
    ZGameEventComponent& events = GetEventComp();
    // The profile and name windows send this event after storing a change, so the button here is
    // redrawn without the settings window being shown again.
    events.Listen<GameEvents::UserProfileChanged>({this, [this] { SetProfile(); }});
    // The handler runs long after registration, so it tests the view and the button at the moment
    // of the event.
    events.Listen<GameEvents::ChangeLanguageText>({this, [this] {
                                                       if (view && view->node && view->node->m_buttonLanguage)
                                                           view->node->m_buttonLanguage->SetTitle(
                                                               LocalizationUtil::Translate("TID_LANGUAGE_CHANGE"));
                                                   }});
}

void MainSettingPanelMediator::OnRemove() {
    BasePopupMediator::OnRemove();
    // Without a view OnRegister attached nothing to the signals, so there is nothing to take off.
    if (!view)
        return;
    view->btnCloseSignal.RemoveListener({this, &MainSettingPanelMediator::OnClickClose});
    view->btnLanguageSignal.RemoveListener({this, &MainSettingPanelMediator::OnClickLanguage});
    view->btnProfilePanelSignal.RemoveListener({this, &MainSettingPanelMediator::OnClickProfile});
    view->btnCopyIdSignal.RemoveListener({this, &MainSettingPanelMediator::OnClickCopyId});
    view->btnFacebookSignal.RemoveListener({this, &MainSettingPanelMediator::OnClickFacebook});
    view->btnScoreSignal.RemoveListener({this, &MainSettingPanelMediator::OnClickScore});
    view->btnConnectSignal.RemoveListener({this, &MainSettingPanelMediator::OnClickConnect});
    view->btnPhotoSignal.RemoveListener({this, &MainSettingPanelMediator::OnClickPhoto});
    view->btnMusicSignal.RemoveListener({this, &MainSettingPanelMediator::OnClickMusic});
    view->btnVolumeSignal.RemoveListener({this, &MainSettingPanelMediator::OnClickVolum});
    view->btnMessageSignal.RemoveListener({this, &MainSettingPanelMediator::OnClckMessage});
    view->btnShareSignal.RemoveListener({this, &MainSettingPanelMediator::OnClickShare});
}

void MainSettingPanelMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    if (view)
        view->InitView();
    // Completes what InitView began: InitView covers the id, version, notifications and language,
    // and this call the name, picture, music and sound. It stands outside the test because it
    // checks the view itself.
    SetProfile();
}

void MainSettingPanelMediator::SetProfile() {
    if (!view || !view->node)
        return;
    Setting::UI_MainSettingPanel& node = *view->node;
    // Only the name and picture need a loaded document. The switches below come from the game
    // settings and are drawn even without one.
    if (const Ref<ZUserData> userData = LoadedUserData(); userData && node.m_buttonProfile) {
        if (node.m_buttonProfile->m_ctrl_profile_head)
            node.m_buttonProfile->m_ctrl_profile_head->SetSelectedIndex(userData->GetUserPictureId());
        const std::string name = userData->GetUserName();
        node.m_buttonProfile->SetTitle(name.empty() ? std::string(playerWithoutName) : name);
    }
    const Handle<ZGameSettings> settings = ZGameSettings::Instance();
    if (node.m_buttonMusic)
        SetSwitch(node.m_buttonMusic->m_ctrl_on_off.Get(), settings->musicEnabled());
    if (node.m_buttonVolume)
        SetSwitch(node.m_buttonVolume->m_ctrl_on_off.Get(), settings->soundEnabled());
}

void MainSettingPanelMediator::OnClickClose() {
    if (view)
        view->Close();
}

void MainSettingPanelMediator::OnClickLanguage() {
    // The empty braces make an empty std::any: this window is opened without a context.
    RequestPopup(PopupType::LanguagePanel, {});
}

void MainSettingPanelMediator::OnClickProfile() {
    RequestPopup(PopupType::ProfilePanel, {});
}

void MainSettingPanelMediator::OnClickCopyId() {
    // The id is taken from the text on screen, so the clipboard gets what the player sees;
    // InitView must have filled that text first.
    const std::string id = view && view->node && view->node->m_userId ? view->node->m_userId->Text() : std::string();
    Service<Input>().SetClipboard(id);
    ShowTip("TID_UI_COPY_SUCCESS");
}

void MainSettingPanelMediator::OnClickFacebook() {}

void MainSettingPanelMediator::OnClickScore() {
    const Ref<ZUserData> userData = LoadedUserData();
    // A player who has rated gets a tip instead of the rating window. With no document loaded the
    // player counts as not having rated.
    if (userData && userData->GetData()->userBase->hasRated)
        ShowTip("TID_RATE_TEXT");
    else
        RequestPopup(PopupType::RateUs, {});
}

void MainSettingPanelMediator::OnClickConnect() {
    const Ref<Config::GameConfig::Row> config = GameConfig();
    // Without the config row the address is handed over empty, while the subject and the body
    // still come from the localization.
    ZPlatformUtils::Instance()->SendEmail(LocalizationUtil::Translate("TID_FEEDBACK_TITLE"),
                                          LocalizationUtil::Translate("TID_FEEDBACK_CONTENT"),
                                          config ? config->FeedBackEmail : std::string());
}

void MainSettingPanelMediator::OnClickPhoto() {
    ShowPlaceholder("Photo", "PhotoTest");
}

void MainSettingPanelMediator::OnClickMusic() {
    const Handle<ZGameSettings> settings = ZGameSettings::Instance();
    // The getter and the setter share one name and differ by the argument. The negated old value
    // is stored and also drawn, so the switch needs no second read of the settings.
    const bool on = !settings->musicEnabled();
    settings->musicEnabled(on);
    if (view && view->node && view->node->m_buttonMusic)
        SetSwitch(view->node->m_buttonMusic->m_ctrl_on_off.Get(), on);
    // Music that comes back starts again from the home tune; going quiet is the audio side's own business.
    if (on)
        GetEventComp().Send(GameEvents::GameStart::Create());
}

void MainSettingPanelMediator::OnClickVolum() {
    const Handle<ZGameSettings> settings = ZGameSettings::Instance();
    const bool on = !settings->soundEnabled();
    settings->soundEnabled(on);
    // Sent after the new flag is stored, so a listener that consults the setting finds the new
    // value and not the one before the tap.
    GetEventComp().Send(GameEvents::PlaySound::Create(ButtonSound::Button, 1.0f, nullptr, false));
    if (view && view->node && view->node->m_buttonVolume)
        SetSwitch(view->node->m_buttonVolume->m_ctrl_on_off.Get(), on);
}

void MainSettingPanelMediator::OnClckMessage() {
    const Ref<ZUserData> userData = LoadedUserData();
    if (!userData)
        return;
    // Works on the inverted flag. If false is stored, notifications are on: messageDown becomes
    // true, the switch gets false and moves to page 1, off, and true is stored.
    const bool messageDown = !userData->GetData()->userBase->settingMessageDown;
    if (view && view->node && view->node->m_buttonMessage)
        SetSwitch(view->node->m_buttonMessage->m_ctrl_on_off.Get(), !messageDown);
    userData->SetMessageDown(messageDown);
}

void MainSettingPanelMediator::OnClickShare() {
    ShowPlaceholder("Share", "ShareTest");
}

// The windows opened from here, placeholders included, pass through this method and so share one
// priority and a place at the head of the queue. Tips do not: they go out as events.
void MainSettingPanelMediator::RequestPopup(PopupType popupType, std::any context) {
    // With no signal injected the request is dropped with a warning, and the settings window stays
    // usable.
    if (!ShowPopupSignal) {
        Log::Warning(fmt::format("No popup queue to open {0}", EnumName(popupType)));
        return;
    }
    // The context is moved into the popup's data, so it must not be read after this statement.
    ShowPopupSignal->Dispatch(MakeRef<ShowPopupData>(popupType, std::move(context), PopupPriorityType::Critical,
                                                     PopupAction::Head, false, GameState::All));
}

void MainSettingPanelMediator::ShowPlaceholder(const std::string& title, const std::string& message) {
    // The message record travels inside the std::any context; std::any gives it back only to a
    // reader that asks for exactly the type stored here.
    RequestPopup(PopupType::Common, MakeRef<CommonData>(title, message, BtnData("OK", 0, {}), nullptr, false));
}

void MainSettingPanelMediator::ShowTip(const std::string& key) {
    // Callers pass a localization key. It is translated here, so the event carries the finished
    // text.
    GetEventComp().Send(GameEvents::PromptShowTip::Create(LocalizationUtil::Translate(key)));
}

// MainSettingPanelData

MainSettingPanelData::MainSettingPanelData(std::string gameVersion, std::string userId, int32_t head)
    : _gameVersion(std::move(gameVersion)), _userId(std::move(userId)), _head(head) {}

// Reader and writer share the name and are told apart by the argument. The returned reference
// shows later writes and must not outlive the record.
const std::string& MainSettingPanelData::gameVersion() const {
    return _gameVersion;
}

// Taking the value by copy and moving it in lets a caller hand over a temporary without a second
// copy of the text.
void MainSettingPanelData::gameVersion(std::string value) {
    _gameVersion = std::move(value);
}

const std::string& MainSettingPanelData::userId() const {
    return _userId;
}

void MainSettingPanelData::userId(std::string value) {
    _userId = std::move(value);
}

int32_t MainSettingPanelData::head() const {
    return _head;
}

void MainSettingPanelData::head(int32_t value) {
    _head = value;
}

PopupType MainSettingPanelMediator::GetPopupType() const {
    return PopupType::MainSettingPanel;
}
