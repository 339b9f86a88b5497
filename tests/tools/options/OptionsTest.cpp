/*
 * Presses the buttons and moves the switches of the debug option panels and looks for the effect
 * outside the panel: in a service, the log, an event, the player's record or the files on disk.
 * Options are looked up by their member name through an OptionContainer, and Press runs the action
 * found there. The panels are made inside the tests, after the services, tables or bindings their
 * actions use. Several tests change state that outlives a panel, such as the log handler or the
 * culture, and put it back at their end.
 */
#include "tools/options/Options.h"

#include "analytics/SorvellBI.h"
#include "core/ZEventManager.h"
#include "core/utils/CommonData.h"
#include "events/Sharing.h"
#include "platform/base/Culture.h"
#include "platform/base/Service.h"
#include "platform/content/ContentDownloads.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/DataFolder.h"
#include "platform/inject/Context.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZJumpGroupData.h"
#include "playerdata/ZUserData.h"
#include "story/ZIntroBase.h"
#include "story/ZIntroManager.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/PlayerDataWorld.h"
#include "support/TempFolder.h"
#include "support/TileTables.h"
#include "ui/framework/OverlayManager.h"
#include "ui/popup/ShowPopupData.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>

namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::MatchesRegex;

// The event manager is created for every test, since some buttons send their request as an event.
class OptionButtons : public testing::Test {
protected:
    OptionButtons() { SceneObject::Create("ZEventManager")->AddComponent<ZEventManager>(); }

    // ASSERT_TRUE leaves only this function, so a misspelt name is reported with the name and the
    // test goes on without the press.
    static void Press(const OptionContainer& container, const std::string& member) {
        const Option* option = container.Find(member);
        ASSERT_TRUE(option) << member;
        option->press();
    }
};

TEST_F(OptionButtons, TheOverlayButtonCoversTheScreenForThreeSeconds) {
    const Handle<SceneObject> object = SceneObject::Create("Overlays");
    const Handle<OverlayManager> overlays = object->AddComponent<OverlayManager>();
    // The manager works with overlays given to its slots, so the test fills all three. They start
    // hidden, as the test expects the button alone to bring one up.
    for (Handle<BasicOverlay>* slot : {&overlays->_transparent, &overlays->_opaque, &overlays->_invisible}) {
        *slot = SceneObject::Create("overlay", object.Get())->AddComponent<ImmediateOverlay>();
        (*slot)->GetObject()->SetActive(false);
    }
    overlays->_transparentLoadingImage = SceneObject::Create("loading", object.Get());
    OptionsMain options;
    Press(options, "Show");
    EXPECT_EQ(overlays->ActiveOverlayType(), OverlayType::Transparent);
    // A second press while it is up leaves it as it is.
    Press(options, "Show");
    // 2.9 seconds is just short of the three, and 0.2 more makes 3.1, just past them.
    RunSeconds(2.9);
    EXPECT_EQ(overlays->ActiveOverlayType(), OverlayType::Transparent);
    RunSeconds(0.2);
    EXPECT_EQ(overlays->ActiveOverlayType(), OverlayType::None);
}

TEST_F(OptionButtons, ThePhotoButtonAsksForAScreenSizedCaptureNamedByTheTime) {
    std::string name;
    IntVec2 size;
    bool adjusted = false;
    const Handle<SceneObject> listener = SceneObject::Create("listener");
    // The capture object belongs to the event, so its values are copied out while the listener
    // runs.
    ZEventManager::Instance()->Listen<GameEvents::ShareCaptureImage>(
        {listener.Get(), [&](GameEvents::ShareCaptureImage* capture) {
             name = capture->fileName;
             size = {capture->width, capture->height};
             adjusted = capture->needAdjustRoomUis;
         }});
    OptionsMain options;
    Press(options, "拍照");
    // Twelve digits of time between the prefix and the extension; the test pins the form and not
    // the moment.
    EXPECT_THAT(name, MatchesRegex("capture_[0-9]{12}\\.jpg"));
    EXPECT_EQ(size, Service<Input>().ScreenSize());
    EXPECT_TRUE(adjusted);
}

TEST_F(OptionButtons, TheBundleButtonsCopyTheInstalledBundlesAndLoadThemWhole) {
    // The bundles are found through the open content library, and the copies go to the data
    // folder, so both have to be open before the first press.
    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    TempFolder folder;
    ASSERT_TRUE(DataFolder::OpenAsService(folder.Path()).empty());
    // With no bundles the loops and loads below would have nothing to prove.
    ASSERT_FALSE(OptionsInit::InstalledBundles().empty());
    OptionsInit options;
    LogCapture log;
    Press(options, "LoadBundle");
    // The time taken differs from run to run, so only its digits are matched; the offset and the
    // result are fixed.
    EXPECT_THAT(log.lines, Contains(MatchesRegex(".*同步加载耗时: [0-9]+, offset: 0 ok: True.*")));
    // Nothing is copied yet.
    EXPECT_FALSE(OptionsInit::LoadBundleFrom(OptionsInit::TempFolder()));
    Press(options, "DataBin2TempDir");
    EXPECT_THAT(log.lines, Contains(HasSubstr("data.bin拷贝完成, ok: True")));
    // The same call failed before the copy was made, so it is the button that made the difference.
    EXPECT_TRUE(OptionsInit::LoadBundleFrom(OptionsInit::TempFolder()));
    // A copy that lost its end does not load.
    for (const InstalledBundle& bundle : OptionsInit::InstalledBundles())
        std::filesystem::resize_file(OptionsInit::TempFolder() / bundle.bundle.file, 10);
    EXPECT_FALSE(OptionsInit::LoadBundleFrom(OptionsInit::TempFolder()));
}

// The switch has no state of its own: getSwitch follows the intro manager's IntroEnable, which
// setSwitch writes.
TEST_F(OptionButtons, TheGuideSwitchTurnsEveryTutorialStepOff) {
    OptionsMain options;
    const Option* guide = options.Find("IntroEnable");
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->displayName, "引导");
    EXPECT_TRUE(guide->getSwitch());
    guide->setSwitch(false);
    EXPECT_FALSE(Service<ZIntroManager>().IntroEnable);
    EXPECT_FALSE(guide->getSwitch());
    // With the switch off a step refuses every trigger before it looks at anything else.
    const Handle<ZIntroBase> step = SceneObject::Create("step")->AddComponent<ZIntroBase>();
    // The pointer keeps the trigger alive during the call; the step only borrows it.
    EventPtr<GameEvents::IntroTrigger> trigger = GameEvents::IntroTrigger::RoomLoaded();
    EXPECT_FALSE(step->ShouldExec(trigger.get()));
    guide->setSwitch(true);
    EXPECT_TRUE(Service<ZIntroManager>().IntroEnable);
}

TEST_F(OptionButtons, UnbindingWithoutAGameServerSaysSo) {
    OptionsMain options;
    LogCapture log;
    Press(options, "RemoveBinding");
    // back() below needs at least one error, so an empty list has to end the test here.
    ASSERT_FALSE(log.errors.empty());
    EXPECT_THAT(log.errors.back(), HasSubstr("-解绑-error:"));
}

// The log and BI switches act on the log's output and the BI client, not only on the panel's own copy of them.
TEST_F(OptionButtons, TheLogAndBISwitchesReachTheLogAndTheBIClient) {
    std::vector<std::string> written;
    // SetHandler returns the handler it replaces. It is kept and put back at the end, because the
    // new one refers to a local vector.
    const Log::Handler before = Log::SetHandler([&written](const Log::Entry& entry) { written.push_back(entry.text); });
    OptionsInit start;
    OptionsMain main;
    const Option* bi = start.Find("BIEventState");
    ASSERT_TRUE(bi);
    bi->setNumber(2);
    EXPECT_EQ(SorvellBI::State().upState, 2);
    // The value is changed behind the option's back: a panel with a copy of its own would still
    // answer 2.
    SorvellBI::State().upState = 0;
    EXPECT_EQ(bi->getNumber(), 0);

    LogCapture observed;
    // Switched off in one panel and read in the other, which shows that both look at the same
    // setting.
    start.Find("LogEnable")->setSwitch(false);
    Log::Info("while off");
    EXPECT_FALSE(main.Find("LogEnable")->getSwitch());
    main.Find("LogEnable")->setSwitch(true);
    Log::Info("while on");
    // The handler gets only the line written while the log was on, whereas the capture sees the
    // other one too: the switch stops the output, not the observers.
    EXPECT_THAT(written, testing::ElementsAre("while on"));
    EXPECT_THAT(observed.lines, Contains(HasSubstr("while off")));
    Log::SetHandler(before);
}

// The download address is the content downloads' own: the text option and the local-host button move it.
TEST_F(OptionButtons, TheDownloadAddressIsWhereContentIsFetchedFrom) {
    OptionsInit start;
    const Option* url = start.Find("DownloadUrl");
    ASSERT_TRUE(url);
    url->setText("https://content.example/tile/");
    // The address is compared in the downloads service first, since a text option that only
    // remembered its own text would pass a check of getText.
    EXPECT_EQ(Service<ContentDownloads>().BaseUrl(), "https://content.example/tile/");
    Press(start, "LocalHost");
    EXPECT_EQ(Service<ContentDownloads>().BaseUrl(), "http://127.0.0.1:8080/Bundles/");
    EXPECT_EQ(url->getText(), "http://127.0.0.1:8080/Bundles/");
}

// The test message's one button writes its line when it is pressed, not when
// the message is asked for.
TEST_F(OptionButtons, TheTestMessageLogsWhenItsButtonIsPressed) {
    Context context;
    // A singleton, so that the signal the test listens to is the very object the button's code
    // gets from the injection.
    context.Injection().Bind<ShowPopupSignal>().ToSingleton();
    std::vector<Ref<ShowPopupData>> shown;
    context.Injection().Get<ShowPopupSignal>()->AddListener(
        {Unowned, [&shown](const Ref<ShowPopupData>& request) { shown.push_back(request); }});
    OptionsMain options;
    LogCapture log;
    Press(options, "PopupSomethingError");
    // The entry at index 0 is read next, so the count has to hold first.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->popupType, PopupType::Common);
    EXPECT_EQ(shown[0]->PopupPriority, PopupPriorityType::Critical);
    // The request carries its data as std::any; the cast throws if the popup was given another
    // type.
    const Ref<CommonData> data = std::any_cast<Ref<CommonData>>(shown[0]->Context);
    EXPECT_EQ(data->title(), "测试");
    EXPECT_EQ(data->message(), "SomethingError");
    EXPECT_EQ(data->btn1.title, "OK");
    EXPECT_FALSE(data->btn2);
    EXPECT_THAT(log.lines, testing::Not(Contains(HasSubstr("点击 按钮"))));
    // The callback is called by hand, as no dialog is on screen to do it. The line before showed
    // that the text was not yet in the log.
    data->btn1.callback();
    EXPECT_THAT(log.lines, Contains(HasSubstr("点击 按钮")));
}

// The test recharge names the culture that the game's language set.
TEST_F(OptionButtons, TheTestRechargeNamesTheCurrentCulture) {
    // The culture is shared by the whole program, so the last line of the test resets it for the
    // tests that follow.
    Culture::SetCurrent(Culture::ForLanguage("de"));
    OptionsAfterLoad options;
    LogCapture log;
    Press(options, "打印");
    EXPECT_THAT(log.lines, Contains("当前文化: de"));
    Culture::SetCurrent(Culture::Invariant());
}

TEST_F(OptionButtons, TheNoAdvertPeriodShowsTheLoginAndItsEndAsDates) {
    PlayerDataWorld world;
    world.userData->LastUserLoginTime(1767312000); // 2026-01-02 00:00:00 UTC
    OptionsAfterLoad options;
    const Option* period = options.Find("NoAdsTime");
    ASSERT_TRUE(period);
    // The login is compared to the second in UTC. For the end only the month is fixed, so the
    // length of the period may change within it.
    EXPECT_THAT(period->getText(), MatchesRegex("2026-01-02 00:00:00---2026-01-.. ..:..:.."));
}

// The ten-level run plays from a new player's record whatever the player had played before, so a second run chooses
// the same levels as the first and leaves no trace of the older history.
TEST_F(OptionButtons, TheTenLevelRunStartsFromAnEmptyLevelRecord) {
    PlayerDataWorld world;
    // The groups and counts are served before the first run, so both runs choose from the same
    // tables.
    ServeLevelGroups({{1, "2301", 1, 5}, {2, "3501,2#3301", 101, 103}, {3, "4301,1#4302,1", 201, 204}});
    ServeLevelCounts(10, 1, {2, 3}, 8);
    // Runs the button on a new panel and returns what it logged from "==== " onwards. Whatever
    // stands before that mark is cut off, so two runs can be compared line by line.
    const auto chosen = [] {
        LogCapture log;
        Press(OptionsMain(), "关卡测试");
        std::vector<std::string> levels;
        for (const std::string& line : log.lines)
            if (line.find("==== ") != std::string::npos)
                levels.push_back(line.substr(line.find("==== ")));
        return levels;
    };
    const std::vector<std::string> first = chosen();
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(first.front(), "==== 1");
    const int32_t levelAfterFirst = world.userData->GetLevel();
    ZJumpGroupData record(*world.userData);
    // Level 999 is in none of the served tables, so wherever it turns up later it can only come
    // from this older history.
    record.LevelPlayCount()[999] = 7;
    record.SavedLevelRets().push_back("999_1");
    record.JumpInLevelGroup(3);
    record.LastPlayedLevel(999);
    // A level far from the one the first run ended on; the last line of the test expects it to be
    // replaced by that one.
    world.userData->SetLevel(43);
    EXPECT_EQ(chosen(), first);
    ZJumpGroupData after(*world.userData);
    EXPECT_FALSE(after.LevelPlayCount().contains(999));
    EXPECT_NE(after.LastPlayedLevel(), 999);
    EXPECT_EQ(world.userData->GetLevel(), levelAfterFirst);
}

} // namespace
