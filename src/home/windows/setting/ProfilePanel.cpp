/*
 * Runs two windows for the player's name and picture: one to change them at will, and one for the
 * first naming, which draws a random name and picture as soon as it is created. In both, the view
 * reports taps as signals and its mediator acts on them, while shared helpers look after the name
 * field. That field is closed to touch until a tap on its component starts the editing, and is
 * closed again when the focus leaves. A submitted name is trimmed and, if it differs from the
 * stored one, validated before it is stored and announced by an event. When the naming window has
 * closed, the first naming is marked as done and the next story starts.
 */
#include "home/windows/setting/ProfilePanel.h"

#include "analytics/TAUtil.h"
#include "app/runtime/ZGameRuntime.h"
#include "events/Framework.h"
#include "events/PlayerData.h"
#include "events/Story.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/inject/Binder.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/List.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Client.h"
#include "story/ZIntroMask.h"
#include "tables/Table.h"
#include "tables/ZGameTableTools.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Setting.h"

#include <algorithm>
#include <regex>

REGISTER_COMPONENT(ProfilePanelView);
REGISTER_COMPONENT(NameSettingPanelView);

namespace {

constexpr int notChosenPage = 0;
constexpr int chosenPage = 1;
// Stored by OnInit for a player without a name, and recognised by OnClickNameEditIn, which empties
// the field only when it holds this text.
constexpr const char* playerWithoutName = "Designer";
constexpr const char* storyAfterNaming = "new_room_1_2";

// The tutorial steps that point at the name field and at the OK button of the name window.
const std::vector<std::string> nameFieldHighlightSteps = {"intro_first_enter_league_match_trigger_1",
                                                          "intro_first_enter_league_match_trigger_2"};
// The field stays a bound target for all three steps, while the highlight moves: steps 1 and 2
// light the field, step 3 lights the OK button.
const std::vector<std::string> nameFieldTargetSteps = {"intro_first_enter_league_match_trigger_1",
                                                       "intro_first_enter_league_match_trigger_2",
                                                       "intro_first_enter_league_match_trigger_3"};
const std::vector<std::string> okButtonHighlightSteps = {"intro_first_enter_league_match_trigger_3"};

Ref<ZUserData> LoadedUserData() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    // A non-null result promises that both the document and its userBase exist, which the methods
    // below rely on when they read FirstNameChange.
    return userData && userData->GetData() && userData->GetData()->userBase ? userData : nullptr;
}

// A stored picture beyond the controller's pages leaves it as it is rather than breaking the window.
void ShowPage(Controller* controller, int page) {
    // With 5 pages, 0 to 4 are selected, while -1 and 5 change nothing. A null controller is
    // accepted too.
    if (controller && page >= 0 && page < controller->PageCount())
        controller->SetSelectedIndex(page);
}

// Cuts blanks at both ends only. For "  Ann 7 " the first kept index is 2 and the last is 6, so 5
// characters remain: "Ann 7". The inner blank stays, and InputValidation refuses it.
std::string Trimmed(const std::string& text) {
    constexpr const char* blanks = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(blanks);
    // Empty or all-blank text ends here; substr would throw if it were given npos as its start.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Passes null through, so the helpers and mediators can ask for the field without testing the
// component first.
TextInput* NameField(Setting::UI_ComponentNameInput* input) {
    return input ? input->m_inputName.Get() : nullptr;
}

// The name field takes touches and typing only while the player edits it; otherwise a tap reaches the component,
// which starts the editing.
void SetFocusable(Setting::UI_ComponentNameInput* input, bool focusable) {
    if (TextInput* field = NameField(input))
        field->SetTouchable(focusable);
}

// Starts editing; false when the field was being edited already.
bool StartEditing(Setting::UI_ComponentNameInput* input) {
    TextInput* field = NameField(input);
    // A missing component or field also gives false. Callers empty the text only on true, so a
    // second tap during editing does not wipe what was typed.
    if (!field || field->IsFocused())
        return false;
    // The field is opened to touch before it gets the focus; while it is closed, taps land on the
    // component around it.
    SetFocusable(input, true);
    if (Stage* stage = ExistingStage())
        stage->SetFocus(field);
    return true;
}

// The name component reports a tap on it, and the end of the field's editing.
void BindNameInput(ZViewBase& view, Setting::UI_ComponentNameInput* input, Signal<>& editIn, Signal<>& editOut) {
    if (!input)
        return;
    if (input->m_buttonEdit)
        input->m_buttonEdit->SetTitle(LocalizationUtil::Translate("TID_NAME_EDIT"));
    if (input->m_inputName)
        input->m_inputName->placeholder = LocalizationUtil::Translate("TID_NAME_PLACEHOLDER");
    // The handlers hold references to the two signals, so these must live as long as the view that
    // is passed in; both callers pass members of that same view.
    view.SetOnClick(input, {&view, [&editIn] { editIn.Dispatch(); }});
    // The end of the editing is taken from the loss of focus, so it needs no button of its own.
    // The mediators answer by closing the field to touch again.
    if (TextInput* field = NameField(input))
        field->onFocusOut.SetListener({&view, [&editOut](TextInput&) { editOut.Dispatch(); }});
}

// A free function has no event component of its own, so the mediator hands over its own. The key
// is translated before the event is sent.
void ShowTip(ZGameEventComponent& events, const std::string& key) {
    events.Send(GameEvents::PromptShowTip::Create(LocalizationUtil::Translate(key)));
}

} // namespace

bool InputValidation(const std::string& str) {
    // Refuses empty text and listed bad words before looking at the characters.
    if (str.empty() || ZGameTableTools::IsNickNameBadWord(str))
        return false;
    // Static because building a regex is costly, so it is built once, at the first call that gets
    // this far. Only ASCII letters and digits pass: "Ann7" is accepted, while "Ann 7" and "Ann_7"
    // are not.
    static const std::regex allowed("^[A-Za-z0-9]+$");
    return std::regex_match(str, allowed);
}

// ProfilePanelView

void ProfilePanelView::OnCreated() {
    FPopupView::OnCreated();
    node = uiNode ? uiNode->As<Setting::UI_ProfilePanel>() : nullptr;
    if (!node) {
        Log::Error("The profile window needs the designed profile window as its panel.");
        return;
    }
    SetOnClick(node->m_buttonClose.Get(), {this, [this] { btnCloseSignal.Dispatch(); }});
    SetOnClick(node->m_buttonOk.Get(), {this, [this] { btnOKSignal.Dispatch(); }});
    if (List* pictures = node->m_imgList.Get()) {
        // A click on the list as a whole only raises a signal; the picture itself is picked
        // through onClickItem below, which knows the index.
        SetOnClick(pictures, {this, [this] { listImgSignal.Dispatch(); }});
        // Set before the number of items, so that items made by the change of count already have a
        // renderer.
        pictures->itemRenderer = {this, [this](int index, Container& item) { RenderPicture(index, item); }};
        pictures->onClickItem.AddListener({this, [this](int index, Container&) { PickPicture(index); }});
        // One item for each page of the picture controller, which makes list index, controller
        // page and stored picture id the same number. Without the controller the list is empty.
        pictures->SetNumItems(node->m_ctrl_profile ? node->m_ctrl_profile->PageCount() : 0);
        // The designed items exist already, so they are filled here rather than by a change of count.
        for (int i = 0; i < pictures->NumItems(); ++i)
            if (Container* item = pictures->ItemAt(i))
                RenderPicture(i, *item);
    }
    BindNameInput(*this, node->m_inputNameComp.Get(), nameEditSignalIn, nameEditSignalOut);
    InitView();
}

// Uses node untested: OnCreated calls it after its own check has passed.
void ProfilePanelView::InitView() {
    if (node->m_titleText)
        node->m_titleText->SetText(LocalizationUtil::Translate("TID_PROFILEPANEL_TITLE"));
    if (node->m_buttonOk)
        node->m_buttonOk->SetTitle(LocalizationUtil::Translate("TID_PROFILEPANEL_BTN"));
}

void ProfilePanelView::OnInit() {
    if (!node)
        return;
    // Done before the data is looked up, so the field starts closed to touch even when no document
    // is loaded.
    SetFocusable(node->m_inputNameComp.Get(), false);
    const Ref<ZUserData> userData = LoadedUserData();
    if (!userData)
        return;
    std::string name = userData->GetUserName();
    // An empty name is not merely covered on screen, as the settings window does, but replaced in
    // the player data. It is then read back, so the field shows what was stored.
    if (name.empty()) {
        userData->SetUserName(playerWithoutName);
        name = userData->GetUserName();
    }
    const int picture = userData->GetUserPictureId();
    // Puts the controller on the stored picture. If the player submits without picking,
    // ChosenPicture returns that page and no picture change is seen.
    ShowPage(node->m_ctrl_profile.Get(), picture);
    if (TextInput* field = NameField(node->m_inputNameComp.Get()))
        field->SetText(name);
    MarkChosen(picture);
}

void ProfilePanelView::MarkChosen(int picture) {
    List* pictures = node ? node->m_imgList.Get() : nullptr;
    if (!pictures)
        return;
    // Each item is set, not just the new one, so the earlier ring goes out. For picture 2 of 5,
    // item 2 gets page 1 and the rest page 0; an id outside the list leaves no ring at all.
    for (int i = 0; i < pictures->NumItems(); ++i)
        if (auto* item = dynamic_cast<Setting::UI_ComponentProfile*>(pictures->ItemAt(i)))
            ShowPage(item->m_crt_choose.Get(), i == picture ? chosenPage : notChosenPage);
}

// The controller's page is the only place where a pick is kept before OK; OnSubmit compares it
// with the stored id.
int ProfilePanelView::ChosenPicture() const {
    return node && node->m_ctrl_profile ? node->m_ctrl_profile->SelectedIndex() : 0;
}

void ProfilePanelView::RenderPicture(int index, Container& item) {
    auto* picture = dynamic_cast<Setting::UI_ComponentProfile*>(&item);
    if (picture && picture->m_head)
        picture->m_head->SetUrl(AvatarPicture(index));
}

void ProfilePanelView::PickPicture(int index) {
    // The pick moves the window's picture page and the ring at once; OK stores it.
    ShowPage(node ? node->m_ctrl_profile.Get() : nullptr, index);
    // Reads the page back instead of using index: had ShowPage refused the index, the ring would
    // stay with the picture still selected.
    MarkChosen(ChosenPicture());
}

std::string ProfilePanelView::AvatarPicture(int picture) {
    // The theme's pictures, as the packages address them.
    static const std::vector<std::string> pictures = {"ui/theme/role-woman", "ui/theme/role-man", "ui/theme/dove",
                                                      "ui/theme/wren", "ui/theme/hazel"};
    // Picture 3 gives "ui/theme/wren"; -1 or 5 falls back to the first entry, so the caller always
    // gets an address to load.
    return picture >= 0 && picture < static_cast<int>(pictures.size()) ? pictures[static_cast<size_t>(picture)]
                                                                       : pictures.front();
}

// ProfilePanelMediator

Handle<PopupView> ProfilePanelMediator::MediatedBasePopupView() const {
    return view.As<PopupView>();
}

void ProfilePanelMediator::Inject(Injector& inject) {
    view = GetView().As<ProfilePanelView>();
    inject(ShowPopupSignal);
}

void ProfilePanelMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    // Keep this list in step with OnRemove: a listener can only be taken off there with the same
    // object and method it was added with.
    if (!view)
        return;
    view->btnCloseSignal.AddListener({this, &ProfilePanelMediator::OnClickClose});
    view->btnOKSignal.AddListener({this, &ProfilePanelMediator::OnClickOK});
    view->listImgSignal.AddListener({this, &ProfilePanelMediator::OnClickImgList});
    view->nameEditSignalIn.AddListener({this, &ProfilePanelMediator::OnClickNameEditIn});
    view->nameEditSignalOut.AddListener({this, &ProfilePanelMediator::OnClickNameEditOut});
}

void ProfilePanelMediator::OnRemove() {
    BasePopupMediator::OnRemove();
    if (!view)
        return;
    view->btnCloseSignal.RemoveListener({this, &ProfilePanelMediator::OnClickClose});
    view->btnOKSignal.RemoveListener({this, &ProfilePanelMediator::OnClickOK});
    view->listImgSignal.RemoveListener({this, &ProfilePanelMediator::OnClickImgList});
    view->nameEditSignalIn.RemoveListener({this, &ProfilePanelMediator::OnClickNameEditIn});
    view->nameEditSignalOut.RemoveListener({this, &ProfilePanelMediator::OnClickNameEditOut});
}

void ProfilePanelMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    // Runs at each showing and refills the window from the stored data, so a name or picture that
    // was not confirmed earlier is dropped.
    if (view)
        view->OnInit();
}

void ProfilePanelMediator::OnClickClose() {
    if (view)
        view->Close();
}

void ProfilePanelMediator::OnClickOK() {
    OnSubmit();
}

void ProfilePanelMediator::OnClickImgList() {}

void ProfilePanelMediator::OnClickNameEditIn() {
    Setting::UI_ComponentNameInput* input = view && view->node ? view->node->m_inputNameComp.Get() : nullptr;
    if (!StartEditing(input))
        return;
    // Only the stand-by name is cleared away. A name the player chose stays in the field to be
    // edited.
    if (TextInput* field = NameField(input); field && field->Text() == playerWithoutName)
        field->SetText("");
}

void ProfilePanelMediator::OnClickNameEditOut() {
    // Only touch is switched off; the typed text stays in the field and is not stored until OK.
    SetFocusable(view && view->node ? view->node->m_inputNameComp.Get() : nullptr, false);
}

// Name and picture are compared with the stored values separately, and either may change alone. A
// refused name returns before the picture is looked at, so nothing is stored then. The window
// stays open after success and is left through the close button.
void ProfilePanelMediator::OnSubmit() {
    const Ref<ZUserData> userData = LoadedUserData();
    TextInput* field = view && view->node ? NameField(view->node->m_inputNameComp.Get()) : nullptr;
    if (!userData || !field)
        return;
    ZGameEventComponent& events = GetEventComp();
    const std::string str = Trimmed(field->Text());
    if (str.empty()) {
        ShowTip(events, "TID_CODE_PLEASE_ENTER_NAME");
        return;
    }
    bool changed = false;
    // An unchanged name skips validation, so a player whose stored name would not pass can still
    // change the picture.
    if (str != userData->GetUserName()) {
        if (!InputValidation(str)) {
            ShowTip(events, "TID_CODE_NAME_NOT_ALLOWED");
            // The refused text is removed, so pressing OK again without typing leads to the
            // request for a name.
            field->SetText("");
            return;
        }
        userData->SetUserName(str);
        if (_isFTE)
            userData->SetUserName(str);
        else
            userData->UserChangedName(str);
        TAUtil::Track("modify_successfully", Json{{"edit_type", "username"}});
        changed = true;
    }
    // view needs no test here, since field could only be found through it.
    const int chosen = view->ChosenPicture();
    if (userData->GetUserPictureId() != chosen) {
        view->MarkChosen(chosen);
        TAUtil::Track("modify_successfully", Json{{"edit_type", "userpicture"}});
        beforChoose = chosen;
        userData->SetUserPictureId(chosen);
        changed = true;
    }
    // Pressing OK without a change sends no event and shows no tip.
    if (!changed)
        return;
    // Sent once, after both values are stored, so a listener such as the settings window reads the
    // new name and picture together.
    events.Send(GameEvents::UserProfileChanged::Create());
    ShowTip(events, "TID_CODE_NAME_DONE");
}

// NameSettingPanelView

void NameSettingPanelView::OnCreated() {
    FPopupView::OnCreated();
    node = uiNode ? uiNode->As<Setting::UI_SettingName>() : nullptr;
    if (!node) {
        Log::Error("The name window needs the designed name window as its panel.");
        return;
    }
    SetOnClick(node->m_buttonClose.Get(), {this, [this] { closeSingSignal.Dispatch(); }});
    SetOnClick(node->m_buttonOk.Get(), {this, [this] { btnOKSignal.Dispatch(); }});
    BindNameInput(*this, node->m_inputNameComp.Get(), nameEditSignalIn, nameEditSignalOut);
    // Writes the drawn name and picture into the player data at creation, before the player has
    // done anything. Closing the window without typing therefore keeps them, and InitView shows
    // the name later.
    AssignRandomProfile();
    InitTxt();
}

void NameSettingPanelView::AssignRandomProfile() {
    const Ref<ZUserData> userData = LoadedUserData();
    if (!userData)
        return;
    // Without names to offer, the stored name stays.
    const auto& names = Config::Table<Config::AutoNameConfig>::Rows();
    // The draw is made only when there are rows. The index has to lie below the row count, 0 to 2
    // for three rows, since at() throws beyond that. A null row also leaves the stored name alone.
    if (!names.empty())
        if (const auto& row = names.at(static_cast<size_t>(Random::Range(0, static_cast<int>(names.size())))))
            userData->SetUserName(row->name);
    // The picture is drawn even when there was no name to offer.
    userData->SetUserPictureId(Random::Range(0, randomPictureCount));
}

// Relies on node being set; OnCreated returns before this call when it is not.
void NameSettingPanelView::InitTxt() {
    if (node->m_titleText)
        node->m_titleText->SetText(LocalizationUtil::Translate("TID_SETTINGNAME_TITLE"));
    if (node->m_txt)
        node->m_txt->SetText(LocalizationUtil::Translate("TID_SETTINGNAME_TEXT"));
    if (node->m_buttonOk)
        node->m_buttonOk->SetTitle(LocalizationUtil::Translate("TID_SETTINGNAME_BTN"));
}

void NameSettingPanelView::InitView() {
    if (!node)
        return;
    Setting::UI_ComponentNameInput* input = node->m_inputNameComp.Get();
    SetFocusable(input, false);
    const Ref<ZUserData> userData = LoadedUserData();
    if (TextInput* field = NameField(input); field && userData)
        field->SetText(userData->GetUserName());
    if (input) {
        ZIntroHighlight::OnWidget(*input, nameFieldHighlightSteps);
        // GetOrAddComponent keeps a second showing from attaching a second target; the step list
        // is simply assigned anew. OnClickNameEditIn looks this component up.
        input->Carrier().GetOrAddComponent<ZIntroTargetButton>()->bindIntroSteps = nameFieldTargetSteps;
    }
    if (node->m_buttonOk)
        ZIntroHighlight::OnWidget(*node->m_buttonOk, okButtonHighlightSteps);
    // Sent last, once the highlights and the target are in place for the steps it sets off, and
    // only as long as the first naming is not finished.
    if (userData && !userData->GetData()->userBase->FirstNameChange)
        GetEventComp().Send(
            ZUIEvents::DialogPush::Create(EnumName(GameEvents::IntroTrigger::Group::IntroFirstEnterLeagueMatch)));
}

// The close button and a successful OK both end in Close(), so the first naming is finished either
// way, with the drawn name if none was typed.
void NameSettingPanelView::OnCloseAnimComplete() {
    FinishFirstNaming();
    FPopupView::OnCloseAnimComplete();
}

void NameSettingPanelView::FinishFirstNaming() {
    const Ref<ZUserData> userData = LoadedUserData();
    // Once the flag is set, later closings return here, and the story is not started again.
    if (!userData || userData->GetData()->userBase->FirstNameChange)
        return;
    // Written with the next save of the document; the story that follows changes the data soon enough.
    userData->GetData()->userBase->FirstNameChange = true;
    // The flag is set before this event, so a listener that reads it finds the naming already
    // done.
    GetEventComp().Send(GameEvents::ForceTriggerStory::Create(storyAfterNaming));
}

// NameSettingPanelMediator

Handle<PopupView> NameSettingPanelMediator::MediatedBasePopupView() const {
    return view.As<PopupView>();
}

void NameSettingPanelMediator::Inject(Injector& inject) {
    view = GetView().As<NameSettingPanelView>();
}

void NameSettingPanelMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    if (!view)
        return;
    view->closeSingSignal.AddListener({this, &NameSettingPanelMediator::OnClose});
    view->btnOKSignal.AddListener({this, &NameSettingPanelMediator::OnClickOK});
    view->nameEditSignalIn.AddListener({this, &NameSettingPanelMediator::OnClickNameEditIn});
    view->nameEditSignalOut.AddListener({this, &NameSettingPanelMediator::OnClickNameEditOut});
}

void NameSettingPanelMediator::OnRemove() {
    BasePopupMediator::OnRemove();
    if (!view)
        return;
    view->closeSingSignal.RemoveListener({this, &NameSettingPanelMediator::OnClose});
    view->btnOKSignal.RemoveListener({this, &NameSettingPanelMediator::OnClickOK});
    view->nameEditSignalIn.RemoveListener({this, &NameSettingPanelMediator::OnClickNameEditIn});
    view->nameEditSignalOut.RemoveListener({this, &NameSettingPanelMediator::OnClickNameEditOut});
}

void NameSettingPanelMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    if (view)
        view->InitView();
}

void NameSettingPanelMediator::OnClose() {
    if (view)
        view->Close();
}

void NameSettingPanelMediator::OnClickOK() {
    OnSubmit();
}

void NameSettingPanelMediator::OnClickNameEditIn() {
    Setting::UI_ComponentNameInput* input = view && view->node ? view->node->m_inputNameComp.Get() : nullptr;
    // False also covers a null input, so input can be dereferenced below without another test.
    if (!StartEditing(input))
        return;
    // Clears the field whatever it holds, unlike the profile window: the name offered here was
    // drawn at random, and the player types a new one from scratch.
    if (TextInput* field = NameField(input))
        field->SetText("");
    // Passes the tap on to the guide's target that InitView attached, so the step waiting for it
    // can go on. Without that component only the editing starts.
    if (const Handle<ZIntroTargetButton> target = input->Carrier().GetComponent<ZIntroTargetButton>())
        target->OnClick();
}

void NameSettingPanelMediator::OnClickNameEditOut() {
    SetFocusable(view && view->node ? view->node->m_inputNameComp.Get() : nullptr, false);
}

void NameSettingPanelMediator::OnSubmit() {
    const Ref<ZUserData> userData = LoadedUserData();
    TextInput* field = view && view->node ? NameField(view->node->m_inputNameComp.Get()) : nullptr;
    if (!userData || !field)
        return;
    ZGameEventComponent& events = GetEventComp();
    const std::string str = Trimmed(field->Text());
    // The field is emptied when editing starts, so OK without typing ends here and the window
    // stays open.
    if (str.empty()) {
        ShowTip(events, "TID_CODE_PLEASE_ENTER_NAME");
        return;
    }
    // The drawn name can be accepted as it stands: being equal to the stored one, it skips
    // validation and the event and goes straight to closing.
    if (str != userData->GetUserName()) {
        if (!InputValidation(str)) {
            ShowTip(events, "TID_CODE_NAME_NOT_ALLOWED");
            field->SetText("");
            return;
        }
        userData->SetUserName(str);
        events.Send(GameEvents::UserProfileChanged::Create());
    }
    // Reached with the name stored or unchanged; a blank or refused name has returned earlier and
    // keeps the window open. Closing leads on to FinishFirstNaming.
    view->Close();
}

PopupType ProfilePanelMediator::GetPopupType() const {
    return PopupType::ProfilePanel;
}

PopupType NameSettingPanelMediator::GetPopupType() const {
    return PopupType::NameSetting;
}
