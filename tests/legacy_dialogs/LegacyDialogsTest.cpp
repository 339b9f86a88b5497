/*
 * Checks the login, rename, settings, calendar, quest, photo, share and rating dialogs over
 * shipped tables and layouts, calling their static rules directly where no window is needed. The
 * fixture supplies the event bus, the dialog manager and a new player; Open pushes a dialog by
 * name and Press fires a button found by its path. The logic for sign-in, quests and sharing is
 * not part of the fixture, so a test adds the component it needs before it claims or shares.
 * Repeated calls are often made without a frame between them, to prove that the second has no
 * effect.
 */
#include "analytics/ZShareLogic.h"
#include "core/ZEventManager.h"
#include "core/time/ServerTimeTranslator.h"
#include "events/Analytics.h"
#include "events/Daily.h"
#include "events/PlayerData.h"
#include "events/Sharing.h"
#include "legacy_dialogs/ZLegacyDialog.h"
#include "legacy_dialogs/ZMainLoginDialog.h"
#include "legacy_dialogs/monthly/ZMainMonthlySignInDialog.h"
#include "legacy_dialogs/quests/ZMainDailyQuestDialog.h"
#include "legacy_dialogs/settings/ZMainSettingDialog.h"
#include "legacy_dialogs/sharing/ZMainRateDialog.h"
#include "live/ZDailyQuestLogic.h"
#include "live/ZLiveSections.h"
#include "live/ZMonthlySignInLogic.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollView.h"
#include "platform/canvas/Selectables.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/DataFolder.h"
#include "platform/render/Image.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Painter.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Client.h"
#include "schema/tables/Game.h"
#include "support/Frames.h"
#include "support/PlayerDataWorld.h"
#include "support/ScriptedSdk.h"
#include "tables/Table.h"
#include "tables/ZTableManager.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizationManager.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using testing::ElementsAre;

// 15 January 2022, 12:00 UTC: a Saturday-first month of 31 days.
constexpr int64_t midJanuary2022 = 1642248000;

// The shipped dialogs and tables on the engine-UI stack, over a new player, with the bus's grants and flights noted.
class LegacyDialogs : public testing::Test {
protected:
    // The bus comes first because the listener below needs it, and the content is opened before
    // the tables and texts are read. Logic components are left to the tests, so nothing answers a
    // claim or a share unless a test adds it.
    LegacyDialogs() {
        events = SceneObject::Create("events")->AddComponent<ZEventManager>();
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        ZTableManager::Instance().ReloadTables("tables", 0);
        ZLocalizationManager::Instance()->Init();
        manager = SceneObject::Create("UIManager")->AddComponent<ZUIManager>();
        events->Listen<GameEvents::UserAddItemWithAnim>(
            {Unowned, [this](GameEvents::UserAddItemWithAnim* flight) { flights.push_back(flight->slot); }});
    }

    // Opens the dialog by its name and runs two frames before the test looks at it. The handle is
    // returned unchecked, so callers assert on it first.
    template <class T>
    Handle<T> Open(const std::string& name) {
        const Handle<T> dialog = ZLegacyDialogs::Open(name).As<T>();
        RunFrames(2);
        return dialog;
    }

    // Fires the button's click signal directly, with no pointer involved. The path starts below
    // root and must lead to an object that has a UiButton. A failed assertion leaves only this
    // helper, not the test that called it.
    static void Press(SceneObject& root, std::string_view path) {
        const Handle<SceneObject> object = root.Find(path);
        ASSERT_TRUE(object) << path;
        object->GetComponent<UiButton>()->onClick.Dispatch();
    }

    // A plain member, so the player is built before the constructor's body creates the bus and
    // loads the tables.
    PlayerDataWorld world;
    Handle<ZEventManager> events;
    Handle<ZUIManager> manager;
    // The slot of each item granted with an animation, in order, so its length tells how many
    // flights were started.
    std::vector<std::string> flights;
};

TEST_F(LegacyDialogs, TheLoginLogoFollowsTheSavedLanguageCaseSensitivelyWithEnglishAsFallback) {
    const Handle<SceneObject> root = SceneObject::Create("login");
    const Handle<ZMainLoginDialog> login = root->AddComponent<ZMainLoginDialog>();
    for (const char* name : {"EN_image", "FR_image", "logo_en_image"})
        login->logos.push_back(SceneObject::Create(name, root.Get()));
    // Collects all active logos and not just the first, so a logo left on from the previous
    // language would make the match fail.
    const auto shown = [&] {
        std::vector<std::string> names;
        for (const Handle<SceneObject>& logo : login->logos)
            if (logo->IsActiveSelf())
                names.push_back(logo->name);
        return names;
    };
    login->OnLanguageChange("FR");
    EXPECT_THAT(shown(), ElementsAre("FR_image"));
    // The lower-case code does not match "FR_image", so the English logo is shown and the French
    // one from the step before is switched off.
    login->OnLanguageChange("fr");
    EXPECT_THAT(shown(), ElementsAre("EN_image"));
    login->OnLanguageChange("LOGO_EN");
    EXPECT_THAT(shown(), ElementsAre("logo_en_image")) << "a code of its own, though no fallback";
}

TEST_F(LegacyDialogs, NamesLoseTheirEmojiAndAreCutByWeightWithoutSplittingAPair) {
    EXPECT_EQ(ZMainNameChangeDialog::emojiPattern.Remove("ab😊cd"), "abcd");
    // Joined families, skin tones, keycaps, flags and variation selectors have to go as whole
    // sequences. The keycap takes its digit with it: no 1 is left between c and d.
    EXPECT_EQ(ZMainNameChangeDialog::emojiPattern.Remove("a👩‍👩‍👧b👍🏽c1️⃣d🇫🇷e❤️f"),
              "abcdef");
    struct Case {
        std::string typed, kept;
    };
    // The cases fit a weight of one for a letter and two for an ideograph, with a character let in
    // while the weight before it is below 15. Fifteen letters reach 15 and the sixteenth is
    // dropped; seven ideographs weigh 14, so an eighth still enters and a ninth does not.
    for (const Case& c : {Case{"abcdefghijklmnop", "abcdefghijklmno"}, Case{"一二三四五六七八", "一二三四五六七八"},
                          Case{"一二三四五六七a", "一二三四五六七a"}, Case{"一二三四五六七八九", "一二三四五六七八"},
                          // Fourteen units, then a pair whose first half reaches 15: the pair stays whole.
                          Case{"abcdefghijklmn𠀀xyz", "abcdefghijklmn𠀀"}})
        EXPECT_EQ(ZMainNameChangeDialog::LimitStringLen(c.typed, ZMainNameChangeDialog::MAX_LENGTH), c.kept) << c.typed;
}

TEST_F(LegacyDialogs, ANameIsRefusedForForbiddenCharactersAndATrailingStop) {
    // A blank at the end is refused here, yet the rename test gets "Rowan  " through, because
    // submitting trims the text before it is checked.
    for (const char* bad : {"", "Ann.", "Ann ", "A#b", "a/b", "x<y", "50%"})
        EXPECT_FALSE(ZMainNameChangeDialog::InputValidation(bad)) << bad;
    // Unlike the rule of the newer settings windows, this one accepts a hyphen, letters outside
    // ASCII and a blank inside the name.
    for (const char* good : {"A-b", "Juniper", "小明", "Ö zil"})
        EXPECT_TRUE(ZMainNameChangeDialog::InputValidation(good)) << good;
}

TEST_F(LegacyDialogs, ARenameIsTrimmedCountedOnceAndTheSettingsThenOfferOnlyATip) {
    const Handle<ZMainNameChangeDialog> dialog = Open<ZMainNameChangeDialog>(ZMainNameChangeDialog::DialogName);
    ASSERT_TRUE(dialog && dialog->input);
    // The stop at the end makes the rule refuse it, so the dialog has to stay on top for another
    // try.
    dialog->input->SetText("Bad.");
    dialog->OnSubmit();
    RunFrames(2);
    EXPECT_EQ(manager->GetTop().Get(), dialog.Get()) << "a refused name keeps the dialog";
    dialog->input->SetText("Rowan  ");
    dialog->OnSubmit();
    // Sent again before a frame has run, while the dialog is still closing; the count of one below
    // shows that it is ignored.
    dialog->OnSubmit();
    RunSeconds(1);
    EXPECT_EQ(world.userData->GetUserName(), "Rowan");
    EXPECT_EQ(world.userData->nameChangedTimes(), 1);
    const Handle<ZMainSettingDialog> settings = Open<ZMainSettingDialog>(ZMainSettingDialog::DialogName);
    ASSERT_TRUE(settings);
    // With one change already counted, this opens no rename dialog, so the settings stay on top.
    settings->OnChangeName();
    RunFrames(2);
    EXPECT_EQ(manager->GetTop().Get(), settings.Get());
}

// Support tells a player's social account by its id, which a name that players share cannot do.
TEST_F(LegacyDialogs, TheSupportMessageNamesTheSocialAccountByItsId) {
    world.userData->FacebookName("Rowan Ashby");
    world.userData->FacebookId("1029384756");
    // Both name and id are set, so the message has the choice: it must carry the id and leave the
    // name out.
    const auto [subject, body] = ZMainSettingDialog::SupportMessage();
    EXPECT_THAT(body, testing::HasSubstr("account 1029384756"));
    EXPECT_THAT(body, testing::Not(testing::HasSubstr("Rowan Ashby")));
}

TEST_F(LegacyDialogs, TheCalendarLaysOutItsMonthInWholeWeeks) {
    struct Month {
        int today, weekDay, length, leading, trailing;
    };
    // Saturday-first 31 days; Sunday-first 28; Friday-first 30; the 10th of a month that starts on a Wednesday.
    for (const Month& m :
         {Month{1, 6, 31, 6, 5}, Month{1, 0, 28, 0, 0}, Month{1, 5, 30, 5, 0}, Month{10, 5, 30, 3, 2}}) {
        // Weekdays count from 0 for Sunday, and the weekday of the 1st is found by stepping back
        // from today. For the 10th on a Friday, 5 less 9 days is -4, which wraps to 3: a Wednesday
        // start with three empty cells before it.
        const int leading = ZMainMonthlySignInDialog::LeadingCells(m.today, m.weekDay);
        EXPECT_EQ(leading, m.leading);
        // Fills the last week up to seven cells: 3 + 30 = 33 needs 2 more to reach 35. A month
        // that already ends a week, such as 0 + 28, gets none and not a whole empty row.
        EXPECT_EQ(ZMainMonthlySignInDialog::TrailingCells(leading + m.length), m.trailing);
    }
}

TEST_F(LegacyDialogs, SigningInTodayPaysOnceHoweverOftenTheCellIsTappedAndClosesAfterTheFlight) {
    // The clock is set before the logic and the calendar exist, so both start with the 15th as
    // today.
    ServerTimeTranslator::Instance().SetCurrentServerTimestamp(midJanuary2022);
    SceneObject::Create("monthly")->AddComponent<ZMonthlySignInLogic>();
    int signIns = 0;
    events->Listen<GameEvents::MonthlySignInDataClaimed>({Unowned, [&signIns] { ++signIns; }});
    const Handle<ZMainMonthlySignInDialog> calendar =
        Open<ZMainMonthlySignInDialog>(ZMainMonthlySignInDialog::DialogName);
    ASSERT_TRUE(calendar);
    // Six empty cells, 31 days and five empty cells make 42, which is six weeks, the case in which
    // goWeekHigh is shown.
    EXPECT_EQ(calendar->AllDayItems().size(), 42u);
    EXPECT_TRUE(calendar->goWeekHigh->IsActiveSelf());
    ASSERT_TRUE(calendar->TodayItem());
    EXPECT_EQ(calendar->TodayItem()->Day(), 15);
    // The runtime is offline in tests; the claim goes out as the logic's own event.
    events->Send<GameEvents::MonthlySignIn>();
    // The second claim follows with no frame between. One sign-in, one claimed day and one flight
    // below show that it pays nothing more.
    events->Send<GameEvents::MonthlySignIn>();
    RunSeconds(2);
    EXPECT_EQ(signIns, 1);
    EXPECT_TRUE(ZLiveSections::Current().monthlySignIn->IsDayClaimed(15));
    EXPECT_EQ(ZLiveSections::Current().monthlySignIn->ClaimedCount(), 1);
    EXPECT_THAT(flights, ElementsAre("animation"));
    // The test never closes the calendar; it goes by itself within the two seconds that also cover
    // the flight.
    EXPECT_FALSE(manager->FindDialogByName(ZMainMonthlySignInDialog::DialogName));
}

TEST_F(LegacyDialogs, TheMonthEndStartsTheCalendarAndItsBonusAfresh) {
    // A reference to the live section, so the checks after each move of the clock read the same
    // object.
    ZMonthlySignInData& month = *ZLiveSections::Current().monthlySignIn;
    ServerTimeTranslator::Instance().SetCurrentServerTimestamp(1643630400); // 31 January 2022, 12:00 UTC
    month.MarkDayClaimed(31);
    month.MarkBonusClaimed();
    EXPECT_EQ(month.ClaimedCount(), 1);
    ServerTimeTranslator::Instance().SetCurrentServerTimestamp(1643688000); // 1 February, 04:00 UTC: still the 31st
    // The game's day does not turn at midnight UTC: four hours into February it is still the 31st,
    // and by ten o'clock the new month has begun.
    EXPECT_TRUE(month.IsDayClaimed(31));
    ServerTimeTranslator::Instance().SetCurrentServerTimestamp(1643709600); // 1 February, 10:00 UTC
    EXPECT_FALSE(month.IsDayClaimed(1));
    // Nothing but the clock was changed, so the data itself has to notice the new month when it is
    // read and drop the old days and the bonus.
    EXPECT_EQ(month.ClaimedCount(), 0);
    EXPECT_FALSE(month.MonthlyBonusClaimed());
}

TEST_F(LegacyDialogs, QuestTasksSortDoneFirstAndClaimedLastAndPayOnce) {
    ZDailyTaskData& quests = *ZLiveSections::Current().dailyTask;
    const Handle<ZDailyQuestLogic> logic = SceneObject::Create("quests")->AddComponent<ZDailyQuestLogic>();
    logic->AddProgress(3, 2);
    logic->AddProgress(5, 500);
    logic->AddProgress(1, 3);
    logic->ClaimTask(1);
    // Claiming the same task again adds no activity, so the total stays at the 20 from the first
    // claim.
    logic->ClaimTask(1);
    EXPECT_EQ(quests.DailyActivity(), 20);
    std::vector<int> order;
    for (const auto& row : ZMainDailyQuestDialog::SortedTasks())
        order.push_back(row->Id);
    // Tasks 3 and 5 are done and wait for their claim, 2 and 4 are unfinished, and 1 is claimed
    // and goes last. Within a group the ids rise.
    EXPECT_THAT(order, ElementsAre(3, 5, 2, 4, 1));
    // A chest stands at its share of a track 524 wide: 20 of 100 gives 0.2 * 524 = 104.8, and the
    // full 100 gives the end of the track.
    EXPECT_FLOAT_EQ(ZMainDailyQuestDialog::ChestX(20, 100), 104.8f);
    EXPECT_FLOAT_EQ(ZMainDailyQuestDialog::ChestX(100, 100), 524);
}

TEST_F(LegacyDialogs, TheQuestListStaysInsideItsWindowAndScrollsToItsLastTask) {
    const Handle<ZMainDailyQuestDialog> dialog = Open<ZMainDailyQuestDialog>(ZMainDailyQuestDialog::DialogName);
    ASSERT_TRUE(dialog && dialog->loopListView);
    RunSeconds(0.5);
    const Handle<SceneObject> panel = dialog->GetObject()->Find("panel");
    ASSERT_TRUE(panel);
    // Corner 0 is the lower left and corner 1 the one above it, so the difference of their heights
    // is the height of the window.
    const auto window = RectOf(*panel).WorldCorners();
    const auto list = RectOf(*dialog->loopListView->GetObject()).WorldCorners();
    // Clear of the window's frame, which takes a few hundredths of its height.
    const float frame = 0.04f * (window[1].y - window[0].y);
    // For a window 500 high the list has to keep 20 from the lower edge, and the same distance
    // from the left one.
    EXPECT_GE(list[0].y, window[0].y + frame);
    EXPECT_GE(list[0].x, window[0].x + frame);

    RecyclingList& rows = *dialog->loopListView;
    ASSERT_GT(rows.Count(), 1);
    // Rows are recycled and exist only while shown, so the list is scrolled and given two frames
    // before the last row is asked for.
    rows.ScrollToIndex(rows.Count() - 1);
    RunFrames(2);
    SceneObject* last = rows.ShownRow(rows.Count() - 1);
    ASSERT_TRUE(last);
    // The row's lower edge may lie at most half a unit below the list's, which leaves room for
    // rounding.
    EXPECT_GE(RectOf(*last).WorldCorners()[0].y, list[0].y - 0.5f) << "the last task scrolls into full view";
}

// A plain test without the fixture, since the scale is worked out from two sizes alone and needs
// no content or dialogs.
TEST(LegacyDialogFit, AWindowShrinksOnlyWhereItsPanelWouldReachPastTheScreen) {
    // The daily quests' frame with its banner (half 560 by 352) on the canvas of each screen shape, and a small window.
    struct Case {
        Vec2 room;
        Vec2 half;
        float scale;
    };
    // The panel's full size is twice its half, and 16 is kept free on each axis; the tighter axis
    // decides and the scale never exceeds 1. At 720 high, (720 - 16) / 704 is exactly 1. At 1108
    // wide, 1092 / 1120 gives 0.975. A canvas with no size yet leaves the scale at 1 and does not
    // turn it negative.
    for (const Case& c : {
             Case{{1280, 720}, {560, 352}, 1.0f},
             Case{{1466, 628.4f}, {560, 352}, (628.4f - 16) / 704},
             Case{{1108, 831}, {560, 352}, (1108.0f - 16) / 1120},
             Case{{1466, 628.4f}, {330, 200}, 1.0f},
             Case{{0, 0}, {560, 352}, 1.0f},
         })
        EXPECT_NEAR(ZLegacyDialog::FitScale(c.room, c.half), c.scale, 1e-4f) << c.room.x << "x" << c.room.y;
}

TEST_F(LegacyDialogs, AChestRewardListsEachItemOnceWithItsLastCount) {
    Config::QuestActivityRewardConfig::Row chest;
    // Items and counts are parallel lists. Item 1 comes twice, with 100 and then 50, and the later
    // count replaces the earlier one; they are not added up.
    chest.RewardItem = {1, 2, 1};
    chest.RewardItemNum = {100, 5, 50};
    EXPECT_THAT(ChestRewards(chest), ElementsAre(std::pair(1, 50), std::pair(2, 5)));
    // Counts of zero or less give no entry: item 2 with -1 drops out, while item 1 is skipped at 0
    // and then listed with its later 7.
    chest.RewardItemNum = {0, -1, 7};
    EXPECT_THAT(ChestRewards(chest), ElementsAre(std::pair(1, 7)));
}

TEST_F(LegacyDialogs, AnOpenedChestPaysOnceAndItsClaimButtonSendsOnce) {
    ZDailyTaskData& quests = *ZLiveSections::Current().dailyTask;
    const Handle<ZDailyQuestLogic> logic = SceneObject::Create("quests")->AddComponent<ZDailyQuestLogic>();
    // Enough activity for chest 1, which the last check expects to be open.
    quests.AddActivity(20);
    std::vector<int> asked;
    events->Listen<GameEvents::ClaimDailyTaskChest>(
        {Unowned, [&asked](GameEvents::ClaimDailyTaskChest* claim) { asked.push_back(claim->chestId); }});
    const Handle<ZMainDailyQuestRewardCollectDialog> collect =
        Open<ZMainDailyQuestRewardCollectDialog>(ZMainDailyQuestRewardCollectDialog::DialogName);
    ASSERT_TRUE(collect);
    collect->OnClaim();
    // Pressed twice with no frame between, the dialog must send its event once, since the list
    // below holds a single chest id.
    collect->OnClaim();
    // Claims the same chest on the logic directly as well; this goes past the dialog, so it adds
    // nothing to the list of events.
    logic->ClaimChest(1);
    RunSeconds(1);
    EXPECT_THAT(asked, ElementsAre(1));
    EXPECT_TRUE(quests.IsDailyChestOpened(1));
}

TEST_F(LegacyDialogs, RoomPhotosAreNamedOnTheTwelveHourClock) {
    // The name is built from two-digit year, month, day, hour, minute and second, then the second
    // argument. The hour runs from 01 to 12, so 15:04:05 is written as 030405.
    EXPECT_EQ(ZMainRoomPhotoDialog::PhotoFileName(1740927845, 0), "p_250302030405_0.jpg"); // 2 March 2025, 15:04:05
    EXPECT_EQ(ZMainRoomPhotoDialog::PhotoFileName(1740873600, 2), "p_250302120000_2.jpg"); // midnight is 12
}

TEST_F(LegacyDialogs, APhotoDialogWithoutAnOpenClipStaysClosable) {
    const Handle<ZMainRoomPhotoDialog> photo =
        manager->PushDialog(ZMainRoomPhotoDialog::DialogName, {Unowned, [] {}}).As<ZMainRoomPhotoDialog>();
    ASSERT_TRUE(photo);
    // Without the clip there is no end of an opening animation to wait for, so the two steps that
    // make the dialog usable are called by hand.
    photo->openAnim.reset();
    photo->setCanOperate();
    photo->init();
    EXPECT_TRUE(photo->canOperate());
    int closes = 0;
    events->Listen<GameEvents::ZGTP_CloseRoomPhotoDialog>({Unowned, [&closes] { ++closes; }});
    photo->OnClose();
    // The second close comes before any frame has run and must not send the event again.
    photo->OnClose();
    RunSeconds(1);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(manager->FindDialogByName(ZMainRoomPhotoDialog::DialogName));
}

TEST_F(LegacyDialogs, ASavedRoomPhotoKeepsACopyThatOutlivesTheDialog) {
    const Handle<ZMainRoomPhotoDialog> photo =
        manager->PushDialog(ZMainRoomPhotoDialog::DialogName, {Unowned, [] {}}).As<ZMainRoomPhotoDialog>();
    ASSERT_TRUE(photo);
    photo->openAnim.reset();
    photo->setCanOperate();
    // The capture's file, as the share logic writes it.
    const std::filesystem::path taken = Service<DataFolder>().PathOf("p_250302030405_0.jpg");
    // A small but real file, so that the save has something to copy and the two sizes can be
    // compared.
    Image(4, 4, Color::White()).Save(taken);
    photo->onImageSavedLocally(taken.string());
    ASSERT_EQ(photo->filePath(), taken.string());
    // The copy takes the same time stamp with the next index, 1 after 0, so it does not overwrite
    // the capture.
    const std::filesystem::path copy = Service<DataFolder>().PathOf("p_250302030405_1.jpg");
    EXPECT_FALSE(std::filesystem::exists(copy));
    photo->onSave();
    ASSERT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(std::filesystem::file_size(copy), std::filesystem::file_size(taken));
    // Closing deletes the captured file, as the checks below show; only the copy made by saving
    // stays.
    photo->OnClose();
    RunSeconds(1);
    EXPECT_FALSE(std::filesystem::exists(taken));
    EXPECT_TRUE(std::filesystem::exists(copy));
}

TEST_F(LegacyDialogs, AShareOfferShowsItsTextAndThePictureThatIsShared) {
    // The logic has to be there before the event goes out, because it is what turns the event into
    // a dialog with a composed picture.
    SceneObject::Create("share")->AddComponent<ZShareLogic>();
    events->Send(GameEvents::ShareNormal::Create("settings"));
    RunFrames(2);
    const Handle<ZMainShareDialog> offer =
        manager->FindDialogByName(ZMainShareDialog::DialogName).As<ZMainShareDialog>();
    ASSERT_TRUE(offer);
    // The string sent with the event is the id of a row in the share table, whose description the
    // dialog shows translated.
    const Ref<Config::ShareConfig::Row> row = ZTableManager::Instance().GetShareByID("settings");
    ASSERT_TRUE(row);
    EXPECT_EQ(offer->message->text, LocalizationUtil::Translate(row->Desc));
    // The composed picture, not the template's stand-in.
    ASSERT_FALSE(offer->img->overrideArt.empty());
    EXPECT_EQ(Service<UiArt>().Size(offer->img->overrideArt),
              Vec2(ZShareLogic::IMAGE_WIDTH, ZShareLogic::IMAGE_HEIGHT));
}

// A later offer composes its own picture; the dialog still open below it keeps showing the one it offers.
TEST_F(LegacyDialogs, AnOlderShareOfferKeepsItsPictureWhenALaterOneIsComposed) {
    SceneObject::Create("share")->AddComponent<ZShareLogic>();
    // Copies the pixels of the picture that an offer shows: a render target is read back, any
    // other texture gives its stored pixels, and an unknown name gives an empty image.
    const auto shownBy = [](const ZMainShareDialog& offer) {
        const Ref<Texture>& texture = Service<UiArt>().Find(offer.img->overrideArt);
        return texture ? (texture->IsTarget() ? texture->ReadBack() : texture->Pixels()) : Image();
    };
    events->Send(GameEvents::ShareNormal::Create("settings"));
    RunFrames(2);
    const Handle<ZMainShareDialog> first =
        manager->FindDialogByName(ZMainShareDialog::DialogName).As<ZMainShareDialog>();
    ASSERT_TRUE(first);
    // Taken before the second offer exists, so it can be compared with what the first dialog shows
    // afterwards.
    const Image garden = shownBy(*first);
    ASSERT_FALSE(garden.IsEmpty());

    events->Send(GameEvents::ShareNormal::Create("get_furniture_1"));
    RunFrames(2);
    // Two share dialogs are open now, so a search by name would be ambiguous; the later one is on
    // top.
    const Handle<ZMainShareDialog> second = manager->GetTop().As<ZMainShareDialog>();
    ASSERT_TRUE(second);
    ASSERT_NE(second.Get(), first.Get());
    const Image parlour = shownBy(*second);
    const Image firstNow = shownBy(*first);
    ASSERT_EQ(firstNow.Width(), garden.Width());
    // Compares every thirtieth pixel in both directions, which keeps the test quick. It walks the
    // size of a, so b must be no smaller.
    const auto samePicture = [](const Image& a, const Image& b) {
        for (int y = 0; y < a.Height(); y += 30)
            for (int x = 0; x < a.Width(); x += 30)
                if (a.Pixel(x, y) != b.Pixel(x, y))
                    return false;
        return true;
    };
    // Without this difference the last check would prove nothing, since a picture painted over by
    // the later offer would look the same.
    EXPECT_FALSE(samePicture(garden, parlour)) << "the two offers have different backgrounds";
    EXPECT_TRUE(samePicture(firstNow, garden)) << "the first offer still shows the garden";
}

TEST_F(LegacyDialogs, TheBackKeyOnTheStoreRatingRecordsNoAndRunsTheCallbackOnce) {
    std::vector<std::string> taps;
    int dontRate = 0, callbacks = 0;
    events->Listen<GameEvents::ZGB_SendSystemTapBi>(
        {Unowned, [&taps](GameEvents::ZGB_SendSystemTapBi* tap) { taps.push_back(tap->systemType); }});
    events->Listen<GameEvents::DontRateIt>({Unowned, [&dontRate] { ++dontRate; }});
    const Handle<ZMainRateBDialog> rate = Open<ZMainRateBDialog>(ZMainRateBDialog::DialogName);
    ASSERT_TRUE(rate);
    // The callback is handed over after the dialog is open and before the back key, so that
    // closing has something to run.
    rate->Init({Unowned, [&callbacks] { ++callbacks; }});
    manager->OnBackKey();
    // A second press before any frame runs, while the dialog is closing; it must add no tap, no
    // refusal and no further callback.
    manager->OnBackKey();
    RunSeconds(1);
    EXPECT_THAT(taps, ElementsAre("rate_no"));
    EXPECT_EQ(dontRate, 1);
    EXPECT_EQ(callbacks, 1);
}

// "Contact us" hands the support message to the player's mail program, addressed to support.
TEST_F(LegacyDialogs, ContactUsHandsTheSupportMessageToTheMailProgram) {
    // The platform instance has to be the scripted one that keeps the mails; with another type the
    // cast gives null and the test stops.
    auto* device = dynamic_cast<ScriptedPlatformUtils*>(ZPlatformUtils::Instance());
    ASSERT_TRUE(device);
    // Changes the loaded table row in place, and does so before the button is pressed, so that the
    // mail picks up this address.
    Config::Table<Config::GameConfig>::FindBy_Id(1)->FeedBackEmail = "help@example.com";
    const Handle<ZMainSettingDialog> settings = Open<ZMainSettingDialog>(ZMainSettingDialog::DialogName);
    ASSERT_TRUE(settings);
    Press(*settings->GetObject(), "panel/links/contact");
    const auto [subject, body] = ZMainSettingDialog::SupportMessage();
    // Exactly one mail, kept as subject, body and address in that order. The message is built a
    // second time for the comparison and must come out the same.
    EXPECT_THAT(device->emails, ElementsAre(ElementsAre(subject, body, "help@example.com")));
}

} // namespace
