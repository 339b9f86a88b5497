/*
 * Drives the settings, profile, naming, language and rating windows with the installed content and
 * checks what a window shows, what the player's save holds, and what goes out as events or popup
 * requests. The fixture loads tables, bindings, a player and a popup queue, and its listeners log
 * what they hear for a test to compare. Open sends a popup request, waits and returns the view,
 * after which a test clicks the view's own controls. State builds up within a test, so later
 * expectations depend on earlier clicks, and Open empties just two of the logs.
 */
#include "analytics/RateView.h"
#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "events/PlayerData.h"
#include "events/Story.h"
#include "home/windows/setting/MainSettingPanel.h"
#include "home/windows/setting/ProfilePanel.h"
#include "platform/base/Random.h"
#include "platform/content/ContentLibrary.h"
#include "platform/inject/Context.h"
#include "platform/input/Input.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/List.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Painter.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZGameSettings.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Client.h"
#include "support/Frames.h"
#include "support/PlayerDataWorld.h"
#include "support/PopupQueueContext.h"
#include "support/ScriptedSdk.h"
#include "tables/Table.h"
#include "tables/ZTableManager.h"
#include "toolkit/utils/StoreUrlUtility.h"
#include "ui/localization/ZLocalizationManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/windows/CommonView.h"
#include "ui/windows/LanguagePanel.h"
#include "uibindings/Common.h"
#include "uibindings/Rategame.h"
#include "uibindings/Setting.h"

#include <gmock/gmock.h>

#include <optional>
#include <set>
#include <string>

namespace {

using testing::ElementsAre;

// Pairs views with the mediators that serve them when the popup queue shows them. A test that
// needs a further mediated window adds its pair in MapWindows.
class GameContext : public PopupQueueContext {
public:
    using PopupQueueContext::PopupQueueContext;

protected:
    void MapWindows() override {
        BindMediator<CommonView, CommonMediator>();
        BindMediator<RateView, RateMediator>();
        BindMediator<MainSettingPanelView, MainSettingPanelMediator>();
        BindMediator<ProfilePanelView, ProfilePanelMediator>();
        BindMediator<NameSettingPanelView, NameSettingPanelMediator>();
    }
};

// The shipped windows over a loaded player, shown by the popup queue of a small game context; the bus events and
// popup requests they send are kept.
class SettingWindows : public testing::Test {
protected:
    // The order counts: the bus component exists before anything listens on it, the content is
    // open before packages and tables are loaded, and the player and the popup queue come after
    // both.
    SettingWindows() {
        SceneObject::Create("events")->AddComponent<ZEventManager>();
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        Common::CommonBinder::BindAll();
        Setting::SettingBinder::BindAll();
        Rategame::RategameBinder::BindAll();
        Service<Packages>().AddPackage("Common");
        Service<Packages>().AddPackage("Setting");
        Service<Packages>().AddPackage("Rategame");
        ZTableManager::Instance().ReloadTables("tables", 0);
        ZLocalizationManager::Instance()->Init();
        ZGameSettings::Instance()->currentLanguage("EN");
        world.emplace();
        context = &StartPopupQueue<GameContext>();
        // Hears each popup request as it is dispatched, whether or not the window is ever shown,
        // so a test can check a button's request without waiting for the window.
        context->Injection().Get<ShowPopupSignal>()->AddListener(
            {Unowned, [this](Ref<ShowPopupData> data) { requested.push_back(data->popupType); }});
        const Handle<ZEventManager> bus = ZEventManager::Instance();
        bus->Listen<GameEvents::PromptShowTip>(
            {Unowned, [this](GameEvents::PromptShowTip* tip) { tips.push_back(tip->text); }});
        bus->Listen<GameEvents::GameStart>({Unowned, [this] { ++gameStarts; }});
        bus->Listen<GameEvents::PlaySound>(
            {Unowned, [this](GameEvents::PlaySound* sound) { sounds.push_back(sound->audioName); }});
        bus->Listen<GameEvents::UserProfileChanged>({Unowned, [this] { ++profileChanges; }});
        bus->Listen<GameEvents::ForceTriggerStory>(
            {Unowned, [this](GameEvents::ForceTriggerStory* story) { stories.push_back(story->id); }});
        bus->Listen<ZUIEvents::DialogPush>(
            {Unowned, [this](ZUIEvents::DialogPush* push) { pushes.push_back(push->dialogName); }});
        RunFrames(1);
    }

    // Asks for the popup at critical priority and at the head of the queue, gives it half a second
    // to appear and returns the current popup as T. A wrong or absent popup fails the check here
    // but does not end the test, so callers assert on the handle before using it.
    template <class T>
    Handle<T> Open(PopupType type) {
        context->Injection().Get<ShowPopupSignal>()->Dispatch(MakeRef<ShowPopupData>(
            type, std::any{}, PopupPriorityType::Critical, PopupAction::Head, false, GameState::All));
        RunSeconds(0.5);
        const Handle<PopupView> current = context->Injection().Get<PopupManagerModel>()->GetCurrentPopup();
        EXPECT_TRUE(current && current->PopupData && current->PopupData->popupType == type) << EnumName(type);
        // The request sent above has landed in this log itself, so it is emptied to leave only
        // what the window asks for later. Tips, stories, pushes and the two counters are not reset
        // and cover the whole test.
        requested.clear();
        sounds.clear();
        return current ? current.As<T>() : Handle<T>();
    }

    // True only for the popup that is current now; one that waits behind another counts as not
    // open, and so does an empty queue.
    bool IsOpen(PopupType type) {
        const Handle<PopupView> current = context->Injection().Get<PopupManagerModel>()->GetCurrentPopup();
        return current && current->PopupData->popupType == type;
    }

    ZUserData& Player() { return *world->userData; }
    // Writes through this reference go straight into the save data without the player's setters,
    // which lets a test begin from a state such as an empty name.
    Data::UserBaseData& Base() { return *Player().GetData()->userBase; }
    // Expected texts are looked up by key, so a test holds whatever wording the tables carry.
    static std::string Text(const char* key) { return LocalizationUtil::Translate(key); }

    // Optional so that the player is built inside the constructor, once tables and language are
    // set; a plain member would be built before the constructor's body runs.
    std::optional<PlayerDataWorld> world;
    Context* context = nullptr;
    std::vector<PopupType> requested;
    std::vector<std::string> tips;
    std::vector<std::string> sounds;
    std::vector<std::string> stories;
    std::vector<std::string> pushes;
    int gameStarts = 0;
    int profileChanges = 0;
};

TEST_F(SettingWindows, NameRuleAcceptsOnlyAsciiLettersAndDigitsWithoutBadWords) {
    // The rule asks for at least one character and has no need of a letter: a lone digit passes.
    for (const std::string name : {"Rose", "rose42", "7"})
        EXPECT_TRUE(InputValidation(name)) << name;
    // "admin" has only permitted letters and falls to the word list, while "Zoë" and "Röse" fall
    // to a single letter outside ASCII. " Rose" shows that the rule does not trim; the profile
    // window strips blanks before it asks.
    for (const std::string name : {"", "Rose Hill", "Rose!", "Zoë", "Röse", "admin", " Rose"})
        EXPECT_FALSE(InputValidation(name)) << name;
}

TEST_F(SettingWindows, SettingsShowThePlayerAndFlipTheSwitches) {
    Base().userName = "";
    Base().userPictureId = 2;
    ZGameSettings::Instance()->musicEnabled(false);
    ZGameSettings::Instance()->soundEnabled(true);
    const Handle<MainSettingPanelView> view = Open<MainSettingPanelView>(PopupType::MainSettingPanel);
    ASSERT_TRUE(view && view->node);
    Setting::UI_MainSettingPanel& node = *view->node;
    EXPECT_EQ(node.m_userId->Text(), "1234");
    EXPECT_EQ(node.m_gameVersion->Text(), MainSettingPanelView::VersionText());
    EXPECT_EQ(node.m_buttonProfile->Title(), "Designer");
    EXPECT_EQ(Player().GetUserName(), "");
    EXPECT_EQ(node.m_buttonProfile->m_ctrl_profile_head->SelectedIndex(), 2);
    EXPECT_EQ(node.m_buttonLanguage->Title(), Text("TID_LANGUAGE_CHANGE"));
    // Page 0 of the switch means on and page 1 off, so the silenced music shows 1 and the enabled
    // sound 0.
    EXPECT_EQ(node.m_buttonMusic->m_ctrl_on_off->SelectedIndex(), 1);
    EXPECT_EQ(node.m_buttonVolume->m_ctrl_on_off->SelectedIndex(), 0);

    // Music coming back starts the game's music once; going quiet sends nothing.
    node.m_buttonMusic->Click({});
    EXPECT_TRUE(ZGameSettings::Instance()->musicEnabled());
    EXPECT_EQ(node.m_buttonMusic->m_ctrl_on_off->SelectedIndex(), 0);
    node.m_buttonMusic->Click({});
    EXPECT_FALSE(ZGameSettings::Instance()->musicEnabled());
    EXPECT_EQ(gameStarts, 1);

    // Both ways the button sound is asked for; the audio side plays it only while sound is on.
    node.m_buttonVolume->Click({});
    node.m_buttonVolume->Click({});
    // Open emptied this log, so the exact match also proves that the two music clicks before asked
    // for no sound.
    EXPECT_THAT(sounds, ElementsAre("ui_button", "ui_button"));
    // Two flips bring the switch back to where it began.
    EXPECT_TRUE(ZGameSettings::Instance()->soundEnabled());

    // The notification switch stores the player's choice in the save document.
    node.m_buttonMessage->Click({});
    // The field holds the opposite of the switch: true means that notifications are off, which
    // goes with page 1.
    EXPECT_TRUE(Base().settingMessageDown);
    EXPECT_EQ(node.m_buttonMessage->m_ctrl_on_off->SelectedIndex(), 1);

    node.m_buttonCopyId->Click({});
    EXPECT_EQ(Service<Input>().Clipboard(), "1234");
    // Until the player has rated, this button asks for the rating popup; with hasRated set it only
    // shows a tip. The three clicks therefore give one RateUs request and two equal tips, after
    // the tip from copying the id.
    node.m_buttonScore->Click({});
    Base().hasRated = true;
    node.m_buttonScore->Click({});
    node.m_buttonScore->Click({});
    EXPECT_THAT(tips, ElementsAre(Text("TID_UI_COPY_SUCCESS"), Text("TID_RATE_TEXT"), Text("TID_RATE_TEXT")));
    // This button asks for no popup, which the exact list of requests below checks as well.
    node.m_buttonFacebook->Click({});
    node.m_buttonProfile->Click({});
    node.m_buttonLanguage->Click({});
    EXPECT_THAT(requested, ElementsAre(PopupType::RateUs, PopupType::ProfilePanel, PopupType::LanguagePanel));

    // Put in place just before the click, so the one mail counted is the one this button sends.
    ScriptedPlatformUtils& device = ScriptedPlatformUtils::Install();
    node.m_buttonConnect->Click({});
    ASSERT_EQ(device.emails.size(), 1u);
    EXPECT_EQ(device.emails[0][0], Text("TID_FEEDBACK_TITLE"));

    // A name chosen elsewhere reaches the open window.
    Player().SetUserName("Rose");
    // The name is stored before the event goes out, because the window takes the new title from
    // the player when it hears of the change.
    ZEventManager::Instance()->Send(GameEvents::UserProfileChanged::Create());
    EXPECT_EQ(node.m_buttonProfile->Title(), "Rose");

    view->Close();
    RunSeconds(0.5);
    // A second opening has to take the switch from the save document, which shows that the flip
    // outlives the window it was made in.
    const Handle<MainSettingPanelView> again = Open<MainSettingPanelView>(PopupType::MainSettingPanel);
    ASSERT_TRUE(again && again->node);
    EXPECT_EQ(again->node->m_buttonMessage->m_ctrl_on_off->SelectedIndex(), 1);
}

// In every language each entry of the settings reads on one line with room above and below it in its button, the id's
// Copy among them in its small pill, and the language list stands inside its frame, clear of the frame's rim.
TEST_F(SettingWindows, EntriesReadOnOneLineInsideTheirButtonsAndTheLanguageListStaysInsideItsFrame) {
    // A title taller than this share of its button touches the button's edges.
    constexpr float mostOfTheButton = 0.65f;
    // The deep frame's rim, which nothing in the frame covers.
    constexpr float rim = 20;
    // True if inner keeps at least the margin from all four edges of outer, the exact margin
    // included. With an outer box from 0 to 100 and a margin of 20, an inner one from 20 to 80
    // passes and one that ends at 81 does not.
    const auto inside = [](const Rect& inner, const Rect& outer, float margin) {
        return inner.x >= outer.x + margin && inner.y >= outer.y + margin &&
               inner.x + inner.width <= outer.x + outer.width - margin &&
               inner.y + inner.height <= outer.y + outer.height - margin;
    };
    for (const char* language : {"EN", "ES", "PT", "TR", "KR", "CHS", "JP"}) {
        // Set while neither window is open, so both are opened afresh in the language of this
        // pass.
        ZGameSettings::Instance()->currentLanguage(language);
        const Handle<MainSettingPanelView> view = Open<MainSettingPanelView>(PopupType::MainSettingPanel);
        ASSERT_TRUE(view && view->node) << language;
        Setting::UI_MainSettingPanel& node = *view->node;
        for (Button* button : {node.m_buttonLanguage.Get(), node.m_buttonPhoto.Get(), node.m_buttonScore.Get(),
                               node.m_buttonConnect.Get(), node.m_buttonCopyId.Get()}) {
            ASSERT_TRUE(button) << language;
            // The cast gives null both for an absent child and for one that is no text field, and
            // the assertion below stops the test for either.
            const auto* title = dynamic_cast<TextField*>(button->GetChild("title"));
            ASSERT_TRUE(title) << language << " " << button->Name();
            const TextLayout layout = title->Layout();
            // Both checks are needed: two small lines could stay under the height limit, and a
            // single line could still be too tall. In a button 100 high the title may take up to
            // 65.
            EXPECT_EQ(layout.lines, 1) << language << " " << button->Name() << ": " << title->ShownText();
            EXPECT_LE(layout.size.y, button->Size().y * mostOfTheButton)
                << language << " " << button->Name() << ": " << title->ShownText();
        }
        // Closed, with time to go away, before the language list is asked for, since Open expects
        // the requested popup to be the current one.
        view->Close();
        RunSeconds(0.5);
        const Handle<LanguagePanelView> languages = Open<LanguagePanelView>(PopupType::LanguagePanel);
        ASSERT_TRUE(languages && languages->node && languages->node->m_languageList && languages->node->m_bg);
        // Frame and entries are both measured in stage coordinates, so their rectangles can be
        // compared directly.
        const Rect frame = languages->node->m_bg->StageBounds();
        const List& list = *languages->node->m_languageList;
        // Checked before the loop, which would otherwise pass without a single comparison on an
        // empty list.
        ASSERT_EQ(list.ChildCount(), 7) << language;
        for (int i = 0; i < list.ChildCount(); ++i)
            EXPECT_TRUE(inside(list.ChildAt(i).StageBounds(), frame, rim)) << language << ": language " << i;
        languages->Close();
        RunSeconds(0.5);
    }
}

// Five stars, the choice of a player who confirms at once, hand the device the game's package in the store, whose
// page it opens; fewer hand it nothing.
TEST_F(SettingWindows, FiveStarsRateTheGamesStorePackage) {
    ScriptedPlatformUtils& device = ScriptedPlatformUtils::Install();
    Handle<RateView> rate = Open<RateView>(PopupType::RateUs);
    ASSERT_TRUE(rate && rate->_node);
    // No star is touched first, so this confirms the rating that the window opens with.
    rate->_node->m_confirm_button->Click({});
    EXPECT_THAT(device.rated, ElementsAre(StoreUrlUtility::Settings().packName));
    EXPECT_TRUE(Base().hasRated);
    RunSeconds(0.5);

    // Asked for directly, the window opens although hasRated is now set; it is the settings'
    // button that holds the request back.
    rate = Open<RateView>(PopupType::RateUs);
    ASSERT_TRUE(rate && rate->_node);
    rate->_node->m_red_star_3->Click({});
    rate->_node->m_confirm_button->Click({});
    // Still the one entry from the first rating: three stars added none.
    EXPECT_EQ(device.rated.size(), 1u);
}

TEST_F(SettingWindows, TheLanguageListTakesOnePickAndIgnoresASecondWhileTheGameSwitches) {
    const Handle<LanguagePanelView> view = Open<LanguagePanelView>(PopupType::LanguagePanel);
    ASSERT_TRUE(view);
    // The two entries the test picks, in the list's order.
    view->kvList = {{"Español", "ES"}, {"Português", "PT"}};
    view->OnLanguage(0);
    // No frame runs between the two picks, so this one arrives while the first switch is under
    // way. Were it taken, the language would end as PT.
    view->OnLanguage(1);
    EXPECT_EQ(ZGameSettings::Instance()->currentLanguage(), "ES");
}

TEST_F(SettingWindows, ProfileStoresWhatChangedAndCountsOnlyNameChanges) {
    Base().userName = "";
    Base().userPictureId = 1;
    const Handle<ProfilePanelView> view = Open<ProfilePanelView>(PopupType::ProfilePanel);
    ASSERT_TRUE(view && view->node);
    Setting::UI_ProfilePanel& node = *view->node;
    TextInput& field = *node.m_inputNameComp->m_inputName;
    EXPECT_EQ(Player().GetUserName(), "Designer");
    EXPECT_EQ(field.Text(), "Designer");
    EXPECT_EQ(node.m_ctrl_profile->SelectedIndex(), 1);
    // Reads the mark of a picture from the list at each call, so the same helper serves before and
    // after a change; 1 means marked.
    auto chosen = [&](int index) {
        return node.m_imgList->ItemAt(index)->As<Setting::UI_ComponentProfile>()->m_crt_choose->SelectedIndex();
    };
    EXPECT_EQ(chosen(1), 1);
    EXPECT_EQ(chosen(0), 0);
    // Each of the five pictures names art that the game ships, so none draws as an empty box.
    ASSERT_EQ(node.m_imgList->NumItems(), 5);
    // A set drops repeats, so a size of five at the end means that no two pictures share their
    // art.
    std::set<std::string> pictures;
    for (int index = 0; index < node.m_imgList->NumItems(); ++index) {
        const std::string url = node.m_imgList->ItemAt(index)->As<Setting::UI_ComponentProfile>()->m_head->Url();
        EXPECT_GT(Service<UiArt>().Size(url).x, 0) << url;
        pictures.insert(url);
    }
    EXPECT_EQ(pictures.size(), 5u);

    // Nothing changed: nothing is sent.
    node.m_buttonOk->Click({});
    // The name and picture 1 are the same as those stored, so OK has nothing to save or announce.
    EXPECT_EQ(profileChanges, 0);
    EXPECT_TRUE(tips.empty());

    // Starting to edit clears the stand-in name; an empty name is asked for again.
    EXPECT_FALSE(field.IsTouchable());
    node.m_inputNameComp->Click({});
    // The field itself takes no touches; the component around it receives the click and hands it
    // the focus.
    EXPECT_TRUE(field.IsFocused());
    EXPECT_EQ(field.Text(), "");
    node.m_buttonOk->Click({});
    EXPECT_THAT(tips, ElementsAre(Text("TID_CODE_PLEASE_ENTER_NAME")));

    // A refused name empties the field and stores nothing, the picture picked with it neither.
    node.m_imgList->ItemAt(3)->Click({});
    // The pick shows in the window at once, while the player keeps picture 1 until OK accepts the
    // whole form.
    EXPECT_EQ(node.m_ctrl_profile->SelectedIndex(), 3);
    field.SetText("Rose Hill");
    node.m_buttonOk->Click({});
    EXPECT_EQ(field.Text(), "");
    EXPECT_EQ(Player().GetUserName(), "Designer");
    EXPECT_EQ(Player().GetUserPictureId(), 1);

    // Only the picture: stored and announced, and no name change is counted.
    field.SetText("Designer");
    // Picture 3 is still picked from before the refusal and the name equals the stored one, so the
    // picture is the only difference to save.
    node.m_buttonOk->Click({});
    EXPECT_EQ(Player().GetUserPictureId(), 3);
    EXPECT_EQ(Base().nameChangedTimes, 0);
    EXPECT_EQ(profileChanges, 1);
    EXPECT_EQ(chosen(3), 1);
    EXPECT_EQ(chosen(1), 0);

    // The blanks around the name are cut before the rule sees it, and the rule would refuse them.
    // This is the first real change of name, so the count goes from 0 to 1 and the announcements
    // from 1 to 2.
    field.SetText("  Rose  ");
    node.m_buttonOk->Click({});
    EXPECT_EQ(Player().GetUserName(), "Rose");
    EXPECT_EQ(Base().nameChangedTimes, 1);
    EXPECT_EQ(profileChanges, 2);
    EXPECT_EQ(tips.back(), Text("TID_CODE_NAME_DONE"));
    EXPECT_TRUE(IsOpen(PopupType::ProfilePanel));
}

TEST_F(SettingWindows, NameWindowGivesARandomProfileAndStartsTheNextStoryOnce) {
    // A fixed seed makes the random name and picture the same on each run.
    Random::Seed(7);
    Base().userName = "";
    const Handle<NameSettingPanelView> view = Open<NameSettingPanelView>(PopupType::NameSetting);
    ASSERT_TRUE(view && view->node);
    Setting::UI_SettingName& node = *view->node;
    TextInput& field = *node.m_inputNameComp->m_inputName;
    bool offered = false;
    // The random name must come from the table of offered names, and it is stored as soon as the
    // window opens, before OK.
    for (const auto& row : Config::Table<Config::AutoNameConfig>::Rows())
        offered = offered || row->name == Player().GetUserName();
    EXPECT_TRUE(offered) << Player().GetUserName();
    EXPECT_EQ(field.Text(), Player().GetUserName());
    EXPECT_GE(Player().GetUserPictureId(), 0);
    EXPECT_LT(Player().GetUserPictureId(), NameSettingPanelView::randomPictureCount);
    EXPECT_THAT(pushes, ElementsAre("IntroFirstEnterLeagueMatch"));

    // Editing always starts from an empty field; a refused name keeps the window open.
    node.m_inputNameComp->Click({});
    EXPECT_EQ(field.Text(), "");
    field.SetText("Rose!");
    node.m_buttonOk->Click({});
    EXPECT_THAT(tips, ElementsAre(Text("TID_CODE_NAME_NOT_ALLOWED")));
    field.SetText("Rose");
    node.m_buttonOk->Click({});
    EXPECT_EQ(Player().GetUserName(), "Rose");
    // Naming the player in this window is not counted as a change, unlike a new name in the
    // profile window.
    EXPECT_EQ(Base().nameChangedTimes, 0);
    // One announcement in all so far: the random profile given at opening and the refused name add
    // none to that of the accepted name.
    EXPECT_EQ(profileChanges, 1);
    // The story waits for the window to go: nothing has started right after OK, and half a second
    // later the window is closed and the story has been sent.
    EXPECT_TRUE(stories.empty());
    RunSeconds(0.5);
    EXPECT_FALSE(IsOpen(PopupType::NameSetting));
    EXPECT_TRUE(Base().FirstNameChange);
    EXPECT_THAT(stories, ElementsAre("new_room_1_2"));

    // Opened again after the first naming, it starts neither the tutorial nor the story.
    pushes.clear();
    const Handle<NameSettingPanelView> again = Open<NameSettingPanelView>(PopupType::NameSetting);
    ASSERT_TRUE(again);
    again->Close();
    RunSeconds(0.5);
    EXPECT_TRUE(pushes.empty());
    // The stories were not cleared, so a single entry means that the second closing sent none.
    EXPECT_THAT(stories, ElementsAre("new_room_1_2"));
}

} // namespace
