/*
 * Runs the settings window and the smaller windows around it: rename, privacy, community links,
 * Android quit, version update and the choice between local and server data. Button paths are
 * wired when a window is created or its view starts; the handlers then write to ZGameSettings or
 * ZUserData, send events through GetEventComp, or open another window through ZUIManager. State
 * comes back the same way: the settings window listens for setting, login and name events and
 * redraws from them, so it also follows changes made elsewhere. Several windows keep a flag such
 * as _closed, _closing or _answered, so that a second click has no effect.
 */
#include "legacy_dialogs/settings/ZMainSettingDialog.h"

#include "analytics/SorvellBI.h"
#include "analytics/ZPlatformUtils.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/scene/GameObjectUtils.h"
#include "events/Framework.h"
#include "events/PlayerData.h"
#include "events/Settings.h"
#include "events/Sharing.h"
#include "events/Social.h"
#include "events/Story.h"
#include "home/ZOwnedHousesData.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/Unicode.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/Selectables.h"
#include "platform/render/Screen.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZGameSettings.h"
#include "playerdata/ZUserData.h"
#include "schema/records/UserData.h"
#include "schema/tables/Game.h"
#include "schema/tables/Home.h"
#include "server/social/ZSocial.h"
#include "tables/Table.h"
#include "tables/ZGameTableTools.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizationManager.h"

#include <algorithm>
#include <string_view>

REGISTER_COMPONENT(ZMainSettingDialog);
REGISTER_COMPONENT(ZMainNameChangeDialog);
REGISTER_COMPONENT(ZMainPrivacyDialog);
REGISTER_COMPONENT(ZCommunityItem);
REGISTER_COMPONENT(ZCommunityDialog);
REGISTER_COMPONENT(ZMainAndroidQuitDialog);
REGISTER_COMPONENT(ZMainVersionUpdateDialog);
REGISTER_COMPONENT(ZMainDataConfirmDialog);

namespace {

// What the support message says the game is; the number support sorts its mail by.
constexpr int supportCategory = 9;
constexpr float fteInputDelay = 0.1f;
// The escapes in the middle are one backslash followed by one tab. A full stop and a space are
// absent because InputValidation refuses them just as the last character of a name.
constexpr std::u32string_view forbiddenCharacters = U"*?|\\\t/:\"'<>#{}%~&[]";

// May be null, so callers test the handle before pushing or popping a window.
Handle<ZUIManager> Dialogs() {
    return ZUIManager::Instance();
}

Ref<ZUserData> User() {
    return ZGameRuntime::UserData();
}

// Reads the settings row with id 1, the same row that OnContactUs takes the support address from.
// A missing row gives 0 and not a failure.
int32_t FbGemReward() {
    const Ref<Config::GameConfig::Row> row = Config::Table<Config::GameConfig>::FindBy_Id(1);
    return row ? row->FbGemReward : 0;
}

// Whole symbol blocks are taken, not just characters usually drawn as emoji, so a plain arrow such
// as U+2192 or the trademark sign U+2122 counts too. Digits, # and * are left out on purpose: they
// are ordinary text unless a keycap mark follows, which Remove checks with IsKeycapBase.
bool IsEmojiBase(char32_t c) {
    return (c >= 0x1F000 && c <= 0x1FAFF) || (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2300 && c <= 0x23FF) ||
           (c >= 0x2B00 && c <= 0x2BFF) || (c >= 0x2190 && c <= 0x21FF) || (c >= 0x25A0 && c <= 0x25FF) ||
           (c >= 0x2934 && c <= 0x2935) || c == 0x00A9 || c == 0x00AE || c == 0x203C || c == 0x2049 || c == 0x2122 ||
           c == 0x2139 || c == 0x24C2 || c == 0x3030 || c == 0x303D || c == 0x3297 || c == 0x3299;
}

// Joiners, variation selectors, skin tones, tags and the keycap mark, which only ever follow an emoji.
bool IsEmojiContinuation(char32_t c) {
    return c == 0x200D || c == 0xFE0F || c == 0xFE0E || c == 0x20E3 || (c >= 0x1F3FB && c <= 0x1F3FF) ||
           (c >= 0xE0020 && c <= 0xE007F);
}

// True for a character that may start a keycap, not for one that does. The caller has to look at
// the characters after it, or every digit would be dropped from a name.
bool IsKeycapBase(char32_t c) {
    return c == '#' || c == '*' || (c >= '0' && c <= '9');
}

// Decides what counts 2 in LimitStringLen: the Han block from U+4E00 to U+9FFF and everything from
// U+FF00 up. It takes one UTF-16 unit, so the caller deals with characters from U+10000 on before
// asking.
bool IsWide(char16_t unit) {
    return (unit >= 0x4E00 && unit <= 0x9FFF) || unit >= 0xFF00;
}

} // namespace

// ZMainSettingDialog

ZMainSettingDialog::SwitchButton::SwitchButton(Handle<SceneObject> on, Handle<SceneObject> off)
    : on(std::move(on)), off(std::move(off)) {}

// The two objects are opposites: one is shown exactly when the other is hidden. The switch keeps
// no state of its own, so callers pass the value read from the settings.
void ZMainSettingDialog::SwitchButton::SetEnabled(bool isEnable) {
    ZLegacyDialog::SetActive(on, isEnable);
    ZLegacyDialog::SetActive(off, !isEnable);
}

// OnMusic, OnSound and OnNotification are not registered as handlers here, because OnViewStarted
// attaches them in code through LoadAsSwitchButton.
void ZMainSettingDialog::Describe(Description<ZMainSettingDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("musicSwitchRoot", &ZMainSettingDialog::musicSwitchRoot)
        .Field("soundSwitchRoot", &ZMainSettingDialog::soundSwitchRoot)
        .Field("notificationSwitchRoot", &ZMainSettingDialog::notificationSwitchRoot)
        .Field("rootLogIn", &ZMainSettingDialog::rootLogIn)
        .Field("rootLogOut", &ZMainSettingDialog::rootLogOut)
        .Field("txtFirstLoginReward", &ZMainSettingDialog::txtFirstLoginReward)
        .Field("txtFacebookID", &ZMainSettingDialog::txtFacebookID)
        .Field("goFacebookNotFirst", &ZMainSettingDialog::goFacebookNotFirst)
        .Field("goFbCoinReward", &ZMainSettingDialog::goFbCoinReward)
        .Field("changeNameButtonImg", &ZMainSettingDialog::changeNameButtonImg)
        .Field("changeNameButtonTextEnable", &ZMainSettingDialog::changeNameButtonTextEnable)
        .Field("changeNameButtonTextDisable", &ZMainSettingDialog::changeNameButtonTextDisable)
        .Field("quitButton", &ZMainSettingDialog::quitButton)
        .Field("txtName", &ZMainSettingDialog::txtName)
        .Handler("OnLanguage", &ZMainSettingDialog::OnLanguage)
        .Handler("OnFaceBook", &ZMainSettingDialog::OnFaceBook)
        .Handler("OnContactUs", &ZMainSettingDialog::OnContactUs)
        .Handler("OnPrivacy", &ZMainSettingDialog::OnPrivacy)
        .Handler("OnQuit", &ZMainSettingDialog::OnQuit)
        .Handler("OnChangeName", &ZMainSettingDialog::OnChangeName)
        .Handler("OnShare", &ZMainSettingDialog::OnShare)
        .Handler("OnCommuity", &ZMainSettingDialog::OnCommuity)
        .Handler("OnFAQ", &ZMainSettingDialog::OnFAQ);
}

void ZMainSettingDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton("panel/close", {this, [this] { OnClose(); }});
    // Login and logout share one handler. OnFaceBook tells them apart by whether rootLogOut is
    // showing.
    WireButton("panel/account/login", {this, &ZMainSettingDialog::OnFaceBook});
    WireButton("panel/account/logout", {this, &ZMainSettingDialog::OnFaceBook});
    WireButton("panel/name/change", {this, &ZMainSettingDialog::OnChangeName});
    WireButton("panel/links/language", {this, &ZMainSettingDialog::OnLanguage});
    WireButton("panel/links/contact", {this, &ZMainSettingDialog::OnContactUs});
    WireButton("panel/links/privacy", {this, &ZMainSettingDialog::OnPrivacy});
    WireButton("panel/links/community", {this, &ZMainSettingDialog::OnCommuity});
    WireButton("panel/links/share", {this, &ZMainSettingDialog::OnShare});
    WireButton("panel/links/faq", {this, &ZMainSettingDialog::OnFAQ});
    WireButton("panel/quit", {this, &ZMainSettingDialog::OnQuit});
}

// The click goes to the button on the root itself, while the children named "on" and "off" are
// what SetEnabled shows and hides. Without a root the result is an empty switch. A listener is
// added on each call, so loading the same root twice would run the toggle twice per click and
// leave the setting where it was.
ZMainSettingDialog::SwitchButton ZMainSettingDialog::LoadAsSwitchButton(const Handle<SceneObject>& root,
                                                                        Action action) {
    if (!root)
        return {};
    if (const Handle<UiButton> button = root->GetComponent<UiButton>())
        button->onClick.AddListener(std::move(action));
    return SwitchButton(root->Find("on"), root->Find("off"));
}

void ZMainSettingDialog::OnViewStarted() {
    ZLegacyDialog::OnViewStarted();
    // The switches are loaded before the listeners below are registered, because those listeners
    // write to them and may be handed a value that is already known.
    _music = LoadAsSwitchButton(musicSwitchRoot, {this, &ZMainSettingDialog::OnMusic});
    _sound = LoadAsSwitchButton(soundSwitchRoot, {this, &ZMainSettingDialog::OnSound});
    _notification = LoadAsSwitchButton(notificationSwitchRoot, {this, &ZMainSettingDialog::OnNotification});
    ZGameEventComponent& events = GetEventComp();
    events.Listen<ZSettingEvents::MusicEnabled>(
        {this, [this](ZSettingEvents::MusicEnabled* music) { _music.SetEnabled(music->enabled); }});
    events.Listen<ZSettingEvents::SoundEnabled>(
        {this, [this](ZSettingEvents::SoundEnabled* sound) { _sound.SetEnabled(sound->enabled); }});
    events.Listen<ZSettingEvents::NotificationEnabled>(
        {this, [this](ZSettingEvents::NotificationEnabled* alerts) { _notification.SetEnabled(alerts->enabled); }});
    events.Listen<SocialProps::IsLoggedIn>({this, [this](SocialProps::IsLoggedIn* login) {
                                                // Once an account has been bound, the first-login
                                                // reward is no longer offered, even while the player
                                                // is logged out. That is why this asks HasBoundFb
                                                // and not the login flag.
                                                if (User()->HasBoundFb()) {
                                                    SetActive(goFacebookNotFirst, true);
                                                    SetActive(goFbCoinReward, false);
                                                }
                                                // These two are opposites, and the active state of
                                                // rootLogOut is later read as the login state by
                                                // Init and OnFaceBook. Changing what is shown here
                                                // changes what the account button does.
                                                SetActive(rootLogIn, !login->isLoggedIn);
                                                SetActive(rootLogOut, login->isLoggedIn);
                                            }});
    events.Listen<SocialProps::UserInfo>({this, [this](SocialProps::UserInfo* user) {
                                              // An event without info leaves the name shown before
                                              // in place.
                                              if (user->info)
                                                  SetRawText(txtFacebookID, user->info->name());
                                          }});
    events.Listen<UserDataProps::Name>({this, [this](UserDataProps::Name* name) {
                                            SetRawText(txtName, name->name);
                                            // The count comes from the user data, not from the
                                            // event. One rename is allowed: at 0 the enabled
                                            // caption shows in colour, at 1 or more the disabled
                                            // caption shows and the button picture turns grey.
                                            // OnChangeName applies the same limit.
                                            const int32_t renames = User()->nameChangedTimes();
                                            SetActive(changeNameButtonTextEnable, renames < 1);
                                            SetActive(changeNameButtonTextDisable, renames > 0);
                                            SetGrayScale(changeNameButtonImg, renames >= 1);
                                        }});
    // The settings' values are properties, but a window opened before anyone sent them shows the stored ones.
    if (const Handle<ZGameSettings> settings = ZGameSettings::Instance()) {
        _music.SetEnabled(settings->musicEnabled());
        _sound.SetEnabled(settings->soundEnabled());
        _notification.SetEnabled(settings->notificationEnabled());
    }
    // The same display as in the name listener, done once by hand so that the window is right
    // before any name event arrives. A change to the rename limit has to be made in both places
    // and in OnChangeName.
    SetRawText(txtName, User()->GetUserName());
    const int32_t renames = User()->nameChangedTimes();
    SetActive(changeNameButtonTextEnable, renames < 1);
    SetActive(changeNameButtonTextDisable, renames > 0);
    SetGrayScale(changeNameButtonImg, renames >= 1);
}

void ZMainSettingDialog::InitByName() {
    Init();
}

void ZMainSettingDialog::Init() {
    const bool bound = User()->HasBoundFb();
    SetActive(goFacebookNotFirst, bound);
    SetActive(goFbCoinReward, !bound);
    // The reward label is filled just for a player who has not bound an account, as its object
    // goFbCoinReward is hidden otherwise.
    if (!bound)
        SetLabel(txtFirstLoginReward, "TID_CODE_LOGIN_TO_GET_GEM", FbGemReward());
    SetActive(quitButton, ZPlatformUtils::Instance()->GetPlatform() == "Android");
    // Covers a window for which no login event has come yet: unless the logout part is showing,
    // the player gets the login part. If it is showing, the login listener has already set both
    // and nothing is touched.
    if (rootLogOut && !rootLogOut->IsActiveSelf())
        SetActive(rootLogIn, true);
}

void ZMainSettingDialog::OnMusic() {
    if (const Handle<ZGameSettings> settings = ZGameSettings::Instance()) {
        // The value is read back after writing, so the switch shows what the settings hold and not
        // what was asked for. OnSound and OnNotification work the same way.
        settings->musicEnabled(!settings->musicEnabled());
        _music.SetEnabled(settings->musicEnabled());
    }
}

void ZMainSettingDialog::OnSound() {
    if (const Handle<ZGameSettings> settings = ZGameSettings::Instance()) {
        settings->soundEnabled(!settings->soundEnabled());
        _sound.SetEnabled(settings->soundEnabled());
    }
    // Sent after the setting has been written, so whatever plays the sound and looks at the
    // setting finds the new value. It goes out even when there are no settings to change.
    GetEventComp().Send(GameEvents::PlaySound::Create(ButtonSound::Button, 1.0f, nullptr, false));
}

void ZMainSettingDialog::OnNotification() {
    if (const Handle<ZGameSettings> settings = ZGameSettings::Instance()) {
        settings->notificationEnabled(!settings->notificationEnabled());
        _notification.SetEnabled(settings->notificationEnabled());
    }
}

void ZMainSettingDialog::OnLanguage() {
    if (const Handle<ZUIManager> dialogs = Dialogs())
        dialogs->PushDialog("Main_Language_Dialog");
}

void ZMainSettingDialog::OnFaceBook() {
    // The visible logout part stands for being logged in. In that state a click asks before
    // logging out; otherwise it starts a manual login marked as coming from the settings.
    if (rootLogOut && rootLogOut->IsActiveSelf()) {
        ShowMessage("TID_CODE_ARE_YOU_SURE_TO_LOGOUT", {"TID_UI_YES", "TID_UI_NO"},
                    {this, [this](int answer) {
                         // Answers follow the order of the labels, so 0 is TID_UI_YES. Any other
                         // answer leaves the player logged in.
                         if (answer == 0)
                             GetEventComp().Send<GameEvents::SocialLogout>();
                     }});
        return;
    }
    GetEventComp().Send(GameEvents::SocialManualLogin::Create(GameEvents::SocialManualLogin::FromWhere::setting));
}

// Builds the subject and body without sending them; OnContactUs does that. The body is two
// translated texts joined with nothing between them, so any line break has to come from the texts
// themselves.
std::pair<std::string, std::string> ZMainSettingDialog::SupportMessage() {
    ZPlatformUtils& device = *ZPlatformUtils::Instance();
    const std::string version = SorvellBI::AppVersion();
    const IntVec2 screen = Service<Screen>().Size();
    const Ref<ZUserData> user = User();
    const std::string subject = LocalizationUtil::Translate("TID_CODE_EMAIL_TITLE", {FormatValue(version)});
    const std::string body =
        LocalizationUtil::Translate("TID_CODE_EMAIL_BODY") +
        LocalizationUtil::Translate("TID_CODE_EMAIL_BODY1",
                                    {FormatValue(version), FormatValue(supportCategory), FormatValue(user->GetUserId()),
                                     FormatValue(user->GetClientId()), FormatValue(user->FacebookId()),
                                     FormatValue(device.GetPlatform() + " " + device.GetPlatformVersion()),
                                     FormatValue(device.GetDeviceName()), FormatValue(device.GetTimeZone()),
                                     FormatValue(screen.x), FormatValue(screen.y),
                                     FormatValue(device.GetSystemLanguage())});
    return {subject, body};
}

void ZMainSettingDialog::OnContactUs() {
    // The player's mail program takes the message, addressed to support as the newer settings window's feedback is.
    const auto [subject, body] = SupportMessage();
    const Ref<Config::GameConfig::Row> config = Config::Table<Config::GameConfig>::FindBy_Id(1);
    // Without the settings row the mail is still handed over, with an empty address.
    ZPlatformUtils::Instance()->SendEmail(subject, body, config ? config->FeedBackEmail : std::string());
}

void ZMainSettingDialog::OnPrivacy() {
    if (const Handle<ZUIManager> dialogs = Dialogs())
        dialogs->PushDialog(ZMainPrivacyDialog::DialogName);
}

void ZMainSettingDialog::OnQuit() {
    // This asks for the quit and does not carry it out. The GameQuit event itself is sent by
    // ZMainAndroidQuitDialog::OnYes.
    GetEventComp().Send<GameEvents::GameAskForQuit>();
}

void ZMainSettingDialog::OnChangeName() {
    // The count is checked again here because the grey button can still be clicked; such a click
    // gets a tip. PushDialogIfNotExist keeps a quick second click from stacking another rename
    // window.
    if (User()->nameChangedTimes() < 1) {
        if (const Handle<ZUIManager> dialogs = Dialogs())
            dialogs->PushDialogIfNotExist(ZMainNameChangeDialog::DialogName);
        return;
    }
    ShowTip("TID_CODE_CAN_NOT_CHANGE_NAME_AGAIN");
}

void ZMainSettingDialog::OnShare() {
    GetEventComp().Send(GameEvents::ShareNormal::Create("settings"));
}

void ZMainSettingDialog::OnCommuity() {
    if (const Handle<ZUIManager> dialogs = Dialogs())
        dialogs->PushDialog(ZCommunityDialog::DialogName);
}

void ZMainSettingDialog::OnFAQ() {
    ShowTip("TID_CODE_COMING_SOON");
}

// ZMainNameChangeDialog

void ZMainNameChangeDialog::Describe(Description<ZMainNameChangeDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("input", &ZMainNameChangeDialog::input)
        .Field("inputText", &ZMainNameChangeDialog::inputText)
        .Field("placeHolder", &ZMainNameChangeDialog::placeHolder)
        .Field("okButton", &ZMainNameChangeDialog::okButton)
        .Field("goBtnClose", &ZMainNameChangeDialog::goBtnClose)
        .Field("txtTitle", &ZMainNameChangeDialog::txtTitle)
        .Field("txtHint", &ZMainNameChangeDialog::txtHint)
        .Field("fteObjs", &ZMainNameChangeDialog::fteObjs)
        .Handler("OnSubmit", &ZMainNameChangeDialog::OnSubmit)
        .Handler("RandomName", &ZMainNameChangeDialog::RandomName);
}

void ZMainNameChangeDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton(okButton, {this, &ZMainNameChangeDialog::OnSubmit});
    WireButton("panel/random", {this, &ZMainNameChangeDialog::RandomName});
    if (goBtnClose)
        WireButton(goBtnClose->GetComponent<UiButton>(), {this, [this] { OnClose(); }});
}

// Two limits work together. characterLimit caps the field at MAX_LENGTH, and OnValueChanged cuts
// again by weight, where a Han character counts 2, so a name in Han characters stops at about half
// as many.
void ZMainNameChangeDialog::OnViewStarted() {
    ZLegacyDialog::OnViewStarted();
    if (input) {
        input->characterLimit = MAX_LENGTH;
        input->onValueChanged.AddListener({this, [this](const std::string& text) { OnValueChanged(text); }});
    }
    // Outside the first-time flow the current name is shown as the hint while the field itself is
    // left alone, which is why OnSubmit treats an untouched field as no change.
    if (placeHolder && !_isFTE)
        SetRawText(placeHolder, User()->GetUserName());
}

bool ZMainNameChangeDialog::IsFTE() const {
    return _isFTE;
}

// Works on code points, so characters beyond U+FFFF are seen whole. A digit, # or * is dropped
// when a keycap mark follows, directly or after U+FE0F: for "1", U+FE0F, U+20E3 the digit goes as
// a keycap and the other two go on their own turns as continuations, leaving nothing. In "12" both
// digits stay. A joiner or variation selector is removed wherever it stands, even with no emoji
// before it.
std::string ZMainNameChangeDialog::EmojiPattern::Remove(const std::string& text) const {
    const std::u32string points = ToCodePoints(text);
    std::u32string kept;
    for (size_t index = 0; index < points.size(); ++index) {
        const char32_t c = points[index];
        // Zero stands for the end of the text, which matches neither keycap test.
        const char32_t next = index + 1 < points.size() ? points[index + 1] : 0;
        const bool keycap =
            IsKeycapBase(c) &&
            (next == 0x20E3 || (next == 0xFE0F && index + 2 < points.size() && points[index + 2] == 0x20E3));
        if (keycap || IsEmojiBase(c) || IsEmojiContinuation(c))
            continue;
        kept.push_back(c);
    }
    return FromCodePoints(kept);
}

// Adds up weights and cuts right after the character that brings the total to maxLen or beyond, so
// that character is kept. With maxLen 4, "ab" and two Han characters weigh 1, 2, 4 and the second
// Han character is cut. With "abc" and one Han character the weights run 1, 2, 3, 5 and all four
// stay, so a result can weigh one more than maxLen. Cutting a result again gives the same text,
// which OnValueChanged relies on.
std::string ZMainNameChangeDialog::LimitStringLen(const std::string& s, int maxLen) {
    const std::u32string points = ToCodePoints(s);
    int weight = 0;
    for (size_t index = 0; index < points.size(); ++index) {
        const char32_t c = points[index];
        if (c >= 0x10000)
            // Both halves of a pair weigh 1; the pair is kept or cut whole.
            weight += 2;
        else
            weight += IsWide(static_cast<char16_t>(c)) ? 2 : 1;
        if (weight >= maxLen)
            return FromCodePoints(points.substr(0, index + 1));
    }
    return s;
}

bool ZMainNameChangeDialog::InputValidation(const std::string& str) {
    // The empty test has to come first, since points.back() below needs at least one character.
    if (str.empty())
        return false;
    if (ZGameTableTools::IsNickNameBadWord(str))
        return false;
    const std::u32string points = ToCodePoints(str);
    const bool forbidden = std::ranges::any_of(
        points, [](char32_t c) { return forbiddenCharacters.find(c) != std::u32string_view::npos; });
    if (forbidden || points.back() == U'.' || points.back() == U' ') {
        Log::Info("含有非法字符");
        return false;
    }
    return true;
}

// Cleans the text after each edit, emoji first so that they use up none of the allowed weight. The
// field is written only when the cleaned text differs. If that write reports another change, the
// second pass finds the text already clean and stops, so without the comparison the two could call
// each other endlessly.
void ZMainNameChangeDialog::OnValueChanged(std::string str) {
    _isChanged = true;
    const std::string shown = LimitStringLen(emojiPattern.Remove(str), MAX_LENGTH);
    if (input && shown != input->Text())
        input->SetText(shown);
}

// The order of the tests matters. An untouched field closes the window outside the first-time
// flow, before the empty test could complain about it. The name is trimmed next, so one made of
// spaces counts as empty. A name equal to the current one closes without reaching UserChangedName,
// and what remains must pass InputValidation. The tips leave the window open for another try.
void ZMainNameChangeDialog::OnSubmit() {
    if (_closed)
        return;
    if (!_isChanged && !_isFTE) {
        OnClose();
        return;
    }
    const std::string name(Trim(input ? input->Text() : std::string()));
    if (name.empty()) {
        ShowTip("TID_CODE_PLEASE_ENTER_NAME");
        return;
    }
    const Ref<ZUserData> user = User();
    if (name == user->GetUserName()) {
        OnClose();
        return;
    }
    if (!InputValidation(name)) {
        ShowTip("TID_CODE_NAME_NOT_ALLOWED");
        return;
    }
    // The first-time name is set through SetUserName, a later one through UserChangedName, so the
    // two kinds stay apart in the user data.
    if (_isFTE)
        user->SetUserName(name);
    else
        user->UserChangedName(name);
    OnClose();
}

// Puts a name in the field without submitting it; the player can edit it, and it goes through the
// same tests in OnSubmit as a typed one.
void ZMainNameChangeDialog::RandomName() {
    if (input)
        input->SetText(ZUserDataUtils::GetRandomName());
}

void ZMainNameChangeDialog::OnClose() {
    // The first-time flow hears of its end once, however the window closes.
    if (_closed)
        return;
    // Set before the base class closes, so a call that comes back here during closing returns at
    // once. OnSubmit reads the same flag. The end event is also sent after an ordinary rename, so
    // its arrival alone does not mean that a first-time flow was running.
    _closed = true;
    ZLegacyDialog::OnClose();
    GetEventComp().Send<GameEvents::EndChangeNameFte>();
}

// Turns the rename window into the first step of a new player's story. The close button is hidden
// and loses its ZBackButton, so of the buttons wired in OnCreated the ok button is the one left
// that can close the window, and OnSubmit then insists on a name. _isFTE is set early because
// OnViewStarted and OnSubmit both depend on it.
void ZMainNameChangeDialog::InitForFTE(const std::string& storyId) {
    ZLegacyDialog::InitForFTE(storyId);
    _isFTE = true;
    if (goBtnClose)
        if (const Handle<ZBackButton> back = goBtnClose->GetComponent<ZBackButton>())
            back->DestroyComponentImmediately();
    // The second entry of fteObjs is the one that receives the background picture, so the order of
    // that list matters.
    if (fteObjs.size() > 1 && fteObjs[1])
        SetPicture(fteObjs[1]->GetComponent<UiImage>(), FteBackground);
    for (const Handle<SceneObject>& object : fteObjs)
        SetActive(object, true);
    GetEventComp().Send<GameEvents::StartChangeNameFte>();
    SetActive(goBtnClose, false);
    SetLabel(txtTitle, "TID_UI_NAME");
    SetLabel(txtHint, "TID_UI_PLEASE_ENTER_NAME");
    // The ok button becomes usable and the texts are emptied after a short delay. By then
    // OnViewStarted may have put the current name in the hint, and this clears it. Anything typed
    // before the delay ends is cleared as well.
    ComponentExt::Delay(*this, fteInputDelay, {this, [this] {
                                                   if (okButton)
                                                       okButton->interactable = true;
                                                   if (input)
                                                       input->SetText(std::string());
                                                   SetRawText(inputText, std::string());
                                                   SetRawText(placeHolder, std::string());
                                               }});
}

// ZMainPrivacyDialog

void ZMainPrivacyDialog::Describe(Description<ZMainPrivacyDialog>& type) {
    type.Base<ZLegacyDialog>();
}

// Both buttons just close the window; no answer is recorded.
void ZMainPrivacyDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton("panel/close", {this, [this] { OnClose(); }});
    WireButton("panel/ok", {this, [this] { OnClose(); }});
}

// ZCommunityItem

void ZCommunityItem::Describe(Description<ZCommunityItem>& type) {
    type.Field("textDesc", &ZCommunityItem::textDesc).Field("btnGo", &ZCommunityItem::btnGo);
}

// The listener reads the type when clicked, not when wired, so it reports the value of the latest
// Init. Each Init adds a listener and OnDisabled removes them, so an item that has been disabled
// needs Init again before it answers clicks.
void ZCommunityItem::Init(const std::string& key, ECommunityType communityType,
                          Callback<void(ECommunityType)> clickCallBack) {
    ZLegacyDialog::SetLabel(textDesc, key);
    type = communityType;
    if (btnGo)
        btnGo->onClick.AddListener({this, [this, clickCallBack] { clickCallBack(type); }});
}

ECommunityType ZCommunityItem::Type() const {
    return type;
}

void ZCommunityItem::OnDisabled() {
    if (btnGo)
        btnGo->onClick.RemoveAllListeners();
}

// ZCommunityDialog

void ZCommunityDialog::Describe(Description<ZCommunityDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("items", &ZCommunityDialog::items)
        .Field("textTitle", &ZCommunityDialog::textTitle)
        .Field("btnClose", &ZCommunityDialog::btnClose);
}

void ZCommunityDialog::OnViewStarted() {
    ZLegacyDialog::OnViewStarted();
    SetLabel(textTitle, "TID_UI_COMMUNITY");
    // Wired before the count is checked, so the window can still be closed when the item list has
    // the wrong size.
    WireButton(btnClose, {this, [this] { OnClose(); }});
    if (items.size() != ItemCount) {
        Log::Error("ZCommunityItem count is error");
        return;
    }
    // Items are matched to links by position. The loop runs to ItemCount, so raising that number
    // without adding a row here would read past the end of the array.
    const std::pair<const char*, ECommunityType> links[] = {{"TID_UI_COMMUNITY_FB_DESC", ECommunityType::Facebook},
                                                            {"TID_UI_COMMUNITY_TWITTER_DESC", ECommunityType::Twitter},
                                                            {"TID_UI_COMMUNITY_INS_DESC", ECommunityType::Instagra}};
    for (size_t index = 0; index < ItemCount; ++index)
        if (items[index])
            items[index]->Init(links[index].first, links[index].second,
                               {this, [this](ECommunityType type) { onClickGo(type); }});
}

void ZCommunityDialog::onClickGo(ECommunityType type) {
    Log::Info(std::string("onClickGo ") + EnumName(type));
}

// Removes the listener added in OnViewStarted. The items drop theirs in their own OnDisabled.
void ZCommunityDialog::OnDisabled() {
    if (btnClose)
        btnClose->onClick.RemoveAllListeners();
    ZLegacyDialog::OnDisabled();
}

// ZMainAndroidQuitDialog

void ZMainAndroidQuitDialog::Describe(Description<ZMainAndroidQuitDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Handler("OnYes", &ZMainAndroidQuitDialog::OnYes)
        .Handler("OnNo", &ZMainAndroidQuitDialog::OnNo);
}

void ZMainAndroidQuitDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton("panel/yes", {this, &ZMainAndroidQuitDialog::OnYes});
    WireButton("panel/no", {this, &ZMainAndroidQuitDialog::OnNo});
    WireButton("panel/close", {this, &ZMainAndroidQuitDialog::OnNo});
}

void ZMainAndroidQuitDialog::OnYes() {
    GetEventComp().Send<GameEvents::GameQuit>();
}

// Serves both the no and the close button. It takes this window off the manager's stack directly
// and sends no event, so the game carries on.
void ZMainAndroidQuitDialog::OnNo() {
    if (const Handle<ZUIManager> dialogs = Dialogs())
        dialogs->PopDialog(Handle<ZGameDialogBase>(this));
}

// ZMainVersionUpdateDialog

void ZMainVersionUpdateDialog::Describe(Description<ZMainVersionUpdateDialog>& type) {
    type.Field("animClose", &ZMainVersionUpdateDialog::animClose)
        .Handler("OnUpdate", &ZMainVersionUpdateDialog::OnUpdate)
        .Handler("OnClose", &ZMainVersionUpdateDialog::OnClose);
}

// The notice is loaded in front of everything by prefab name and not pushed as a dialog. force
// selects CompelTemplate, otherwise RecommendTemplate is used. The result is null when there is no
// manager, the prefab does not load or it lacks this component, so callers have to test it.
Handle<ZMainVersionUpdateDialog> ZMainVersionUpdateDialog::Show(bool force) {
    const Handle<ZUIManager> dialogs = Dialogs();
    const Handle<SceneObject> notice =
        dialogs ? dialogs->LoadPrefabToFront(std::string("Dialogs/") + (force ? CompelTemplate : RecommendTemplate))
                : nullptr;
    return notice ? notice->GetComponent<ZMainVersionUpdateDialog>() : nullptr;
}

// Describe names no ZLegacyDialog base for this class, so the text look and the buttons are set up
// here through that class's static helpers. One method serves both templates, finding the buttons
// by path.
void ZMainVersionUpdateDialog::OnCreated() {
    ZLegacyDialog::ApplyTextLook(*GetObject());
    const auto wire = [this](std::string_view path, Action action) {
        const Handle<SceneObject> object = GetObject()->Find(path);
        ZLegacyDialog::WireButton(object ? object->GetComponent<UiButton>() : nullptr, std::move(action));
    };
    wire("panel/update", {this, &ZMainVersionUpdateDialog::OnUpdate});
    wire("panel/later", {this, &ZMainVersionUpdateDialog::OnClose});
    wire("panel/close", {this, &ZMainVersionUpdateDialog::OnClose});
}

void ZMainVersionUpdateDialog::OnUpdate() {}

// The object is destroyed when the closing animation reports its end, not at the click. The flag
// keeps further clicks in that time from starting the animation again and destroying the object
// twice.
void ZMainVersionUpdateDialog::OnClose() {
    if (_closing)
        return;
    _closing = true;
    PlayAnimation(animClose, {this, [this] { GetObject()->Destroy(); }});
}

// ZMainDataConfirmDialog

void ZMainDataConfirmDialog::Describe(Description<ZMainDataConfirmDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("txtLevelLocal", &ZMainDataConfirmDialog::txtLevelLocal)
        .Field("txtGemLocal", &ZMainDataConfirmDialog::txtGemLocal)
        .Field("txtCoinLocal", &ZMainDataConfirmDialog::txtCoinLocal)
        .Field("txtHouseLocal", &ZMainDataConfirmDialog::txtHouseLocal)
        .Field("txtRoomLocal", &ZMainDataConfirmDialog::txtRoomLocal)
        .Field("txtBeautyLocal", &ZMainDataConfirmDialog::txtBeautyLocal)
        .Field("txtLevelServer", &ZMainDataConfirmDialog::txtLevelServer)
        .Field("txtGemServer", &ZMainDataConfirmDialog::txtGemServer)
        .Field("txtCoinServer", &ZMainDataConfirmDialog::txtCoinServer)
        .Field("txtHouseServer", &ZMainDataConfirmDialog::txtHouseServer)
        .Field("txtRoomServer", &ZMainDataConfirmDialog::txtRoomServer)
        .Field("txtBeautyServer", &ZMainDataConfirmDialog::txtBeautyServer)
        .Field("txtContent", &ZMainDataConfirmDialog::txtContent)
        .Field("goLocal", &ZMainDataConfirmDialog::goLocal)
        .Field("goSvr", &ZMainDataConfirmDialog::goSvr)
        .Handler("OnConfirm", &ZMainDataConfirmDialog::OnConfirm)
        .Handler("OnCancel", &ZMainDataConfirmDialog::OnCancel);
}

void ZMainDataConfirmDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton("panel/confirm", {this, &ZMainDataConfirmDialog::OnConfirm});
    WireButton("panel/cancel", {this, &ZMainDataConfirmDialog::OnCancel});
}

// Opened by name, the window shows the player's current data on the local side, with empty
// callbacks. Code that needs the answer calls Init with its own.
void ZMainDataConfirmDialog::InitByName() {
    const Ref<ZUserData> user = User();
    Init(user ? user->GetData() : nullptr, true, {}, {});
}

// Fills one side, local or server, and hides the other. The side and the callbacks are stored
// before the test for data, so without data the buttons still know what to answer while the labels
// keep their old text. Missing parts inside the data show as 0 or as empty text.
void ZMainDataConfirmDialog::Init(Ref<Data::UserData> data, bool isLocal, Callback<void(bool)> confirmCallback,
                                  Action cancelCallback) {
    _isLocal = isLocal;
    confirmHdl = std::move(confirmCallback);
    cancelHdl = std::move(cancelCallback);
    SetActive(goLocal, isLocal);
    SetActive(goSvr, !isLocal);
    if (!data)
        return;
    const auto& base = data->userBase;
    std::string house, room;
    int32_t beauty = 0;
    if (data->ownedHouses) {
        const ZOwnedHousesData houses(data->ownedHouses);
        beauty = houses.beautyValue();
        // The last entry is taken as the newest house, and its last room as the newest room. With
        // houses 1, 2 and 3 in the list, the title of 3 is shown. If a table has no row for the
        // id, the title stays empty.
        if (!data->ownedHouses->houses.empty() && data->ownedHouses->houses.back()) {
            const Ref<Data::HouseData>& newest = data->ownedHouses->houses.back();
            if (const Ref<Config::HouseConfig::Row> row =
                    Config::Table<Config::HouseConfig>::FindBy_Id(newest->houseId))
                house = row->Title;
            if (!newest->rooms.empty() && newest->rooms.back())
                if (const Ref<Config::RoomConfig::Row> row =
                        Config::Table<Config::RoomConfig>::FindBy_Id(newest->rooms.back()->roomId))
                    room = row->Title;
        }
    }
    const auto show = [](const Handle<UiText>& label, const std::string& text) { SetRawText(label, text); };
    // House and room titles are localization keys and have to be translated, while the numbers go
    // in as they are. An empty key clears the label and is not looked up.
    const auto showKey = [](const Handle<UiText>& label, const std::string& key) {
        if (key.empty())
            SetRawText(label, std::string());
        else
            SetLabel(label, key);
    };
    show(isLocal ? txtLevelLocal : txtLevelServer, std::to_string(base ? base->level : 0));
    show(isLocal ? txtGemLocal : txtGemServer, std::to_string(base ? base->gems : 0));
    show(isLocal ? txtCoinLocal : txtCoinServer, std::to_string(base ? base->coins : 0));
    showKey(isLocal ? txtHouseLocal : txtHouseServer, house);
    showKey(isLocal ? txtRoomLocal : txtRoomServer, room);
    show(isLocal ? txtBeautyLocal : txtBeautyServer, std::to_string(beauty));
}

// Confirm and cancel share _answered, so one window gives one answer: after either button the
// other does nothing. The flag is set before the callback runs, which keeps a click or call
// arriving during it from answering again. The callback gets _isLocal, the side that was on show,
// and runs before the window closes.
void ZMainDataConfirmDialog::OnConfirm() {
    if (_answered)
        return;
    _answered = true;
    confirmHdl(_isLocal);
    OnClose();
}

void ZMainDataConfirmDialog::OnCancel() {
    if (_answered)
        return;
    _answered = true;
    cancelHdl();
    OnClose();
}
