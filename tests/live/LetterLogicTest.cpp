/*
 * Drives the letter logic through the events of the game and watches which popup comes up, how
 * often a letter counts as shown and whether its reward is paid. A letter is first put into the
 * player's record, then announced by an event or left waiting for a sign-in or the end of a story.
 * Popups open and close over several frames, so frames are run after each event before the current
 * popup is read. The last test looks at the window itself and compares its pictures with the row
 * of the letter.
 */
#include "events/Home.h"
#include "events/Story.h"
#include "events/Tile.h"
#include "home/ZHouseData.h"
#include "home/ZOwnedHousesData.h"
#include "live/LetterPopView.h"
#include "live/LiveEventLogics.h"
#include "live/ZLiveSections.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/Templates.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Visuals.h"
#include "schema/records/Common.h"
#include "schema/tables/Gifts.h"
#include "schema/tables/Home.h"
#include "schema/tables/Story.h"
#include "support/Frames.h"
#include "support/StoreWorld.h"
#include "support/TileTables.h"
#include "tables/Table.h"
#include "ui/popup/PopupManager.h"
#include "uibindings/Backpack.h"

#include <gmock/gmock.h>

namespace {

// Members are built before the constructor's body runs, so LetterLogic is added to a world that
// already stands.
class Letters : public testing::Test {
public:
    Letters() { SceneObject::Create("letters")->AddComponent<LetterLogic>(); }

    // Puts a letter with 15 of item 2 into the record without announcing it. The returned
    // reference is the record's own letter, so tests can read and change its state; it stays null
    // if SendLetter hands none back.
    Ref<Data::LetterData::Letter> Send(int letterId) {
        auto gems = MakeRef<Common::Item>();
        gems->ItemId = 2;
        gems->Num = 15;
        Ref<Data::LetterData::Letter> letter;
        letters.SendLetter(letterId, ZLetterData::SendReward, {gems}, letter);
        return letter;
    }
    // A null storyId announces a letter with no story: the flag is false and the story row stays
    // null. With an id, the row carries just that id, which the later StoryEnd event has to match.
    void Arrive(Ref<Data::LetterData::Letter> letter, const char* storyId) {
        Ref<Config::StoryConfig::Row> story;
        if (storyId) {
            story = MakeRef<Config::StoryConfig::Row>();
            story->Id = storyId;
        }
        store.events->Send(
            Home::Windows::Backpack::FurnitureFirstSetSendLetter::Create(std::move(letter), storyId != nullptr, story));
        RunFrames(3);
    }
    // None stands both for no popup and for a popup without data.
    PopupType Shown() {
        const Handle<PopupView> current = store.Popups().GetCurrentPopup();
        return current && current->PopupData ? current->PopupData->popupType : PopupType::None;
    }
    // Needs a popup to be up, as the current one is used directly. The frames let it go before the
    // next check.
    void Close() {
        store.Popups().GetCurrentPopup()->Close();
        RunFrames(3);
    }

    StoreWorld store;
    // Declared after store, because members are built in this order and the sections are looked up
    // in the world that store sets up.
    ZLetterData& letters = *ZLiveSections::Current().letter;
};

TEST_F(Letters, ALetterShowsWhenItArrivesOrAfterItsStoryAndItsRewardIsClaimedOnce) {
    const Ref<Data::LetterData::Letter> first = Send(1);
    Arrive(first, nullptr);
    ASSERT_EQ(Shown(), PopupType::Letter) << "no story: at once";
    EXPECT_EQ(first->showTimes, 1);
    store.Popups().GetCurrentPopup().As<LetterPopView>()->claimClicked.Dispatch();
    RunFrames(3);
    EXPECT_EQ(Shown(), PopupType::Award);
    Close();
    EXPECT_EQ(store.userData.GetGems(), 15);
    EXPECT_EQ(first->rewardState, Data::LetterData::Letter::RewardState::received);

    // Both letters carry 15 gems. The total must stay at 15 after this one is closed; 30 would
    // mean that closing a letter also claims it.
    const Ref<Data::LetterData::Letter> second = Send(2);
    Arrive(second, "story_7");
    EXPECT_EQ(Shown(), PopupType::None) << "the story comes first";
    store.events->Send(GameEvents::StoryEnd::Create("story_1"));
    RunFrames(3);
    EXPECT_EQ(Shown(), PopupType::None) << "another story";
    store.events->Send(GameEvents::StoryEnd::Create("story_7"));
    RunFrames(3);
    EXPECT_EQ(Shown(), PopupType::Letter);
    Close();
    EXPECT_EQ(store.userData.GetGems(), 15) << "left unclaimed";
    EXPECT_EQ(letters.rewardLetters().size(), 1u) << "it waits in the backpack";
}

TEST_F(Letters, ASignInShowsTheNewestLetterThatWasShownAndLeftUnclaimed) {
    // Closes whatever came up before it returns, so that the next sign-in starts with no popup and
    // a leftover cannot pass for a new one.
    const auto signIn = [this] {
        store.events->Send(GameEvents::ToHomeFinished::Create(ToHomeType::LoginToHome));
        RunFrames(3);
        const PopupType shown = Shown();
        if (shown != PopupType::None)
            Close();
        return shown;
    };
    const Ref<Data::LetterData::Letter> letter = Send(3);
    EXPECT_EQ(signIn(), PopupType::None) << "never shown: it waits for its own moment";
    // Written by hand to make the letter one that has been shown before. The sign-in then shows it
    // again and raises the count from 1 to 2.
    letter->showTimes = 1;
    EXPECT_EQ(signIn(), PopupType::Letter);
    EXPECT_EQ(letter->showTimes, 2);
    letters.ClaimLetter(3);
    EXPECT_EQ(signIn(), PopupType::None) << "claimed";
}

// From the second room on, the end of a story that nothing triggers brings the letter that still waits, though it
// never showed, as the letter of a room's last mark, kept back while the room finishes, never has.
TEST_F(Letters, AnUntriggeredStoryFromTheSecondRoomOnShowsTheWaitingLetter) {
    // One house with rooms 1 and 2, and two stories that differ in their trigger, so that the room
    // and the trigger can be tried one at a time.
    ServeRows<Config::HouseConfig>(1, [](Config::HouseConfig::Row& row, int) {
        row.Id = 1;
        row.Order = 1;
        row.Room = {1, 2};
    });
    ServeRows<Config::RoomConfig>(2, [](Config::RoomConfig::Row& row, int i) { row.Id = i + 1; });
    ServeRows<Config::StoryConfig>(2, [](Config::StoryConfig::Row& row, int i) {
        row.Id = i == 0 ? "chat" : "beauty";
        row.Trigger = i == 0 ? LetterLogic::untriggeredStory : 4;
    });
    // Made after the rows are served and from an empty record, which starts the player in the
    // first room.
    store.userData.GetData()->ownedHouses = MakeRef<Data::OwnedHousesData>();
    store.userData.ownedHouses = MakeRef<ZOwnedHousesData>(&store.userData);
    const auto storyEnds = [this](const char* id) {
        store.events->Send(GameEvents::StoryEnd::Create(id));
        RunFrames(3);
        const PopupType shown = Shown();
        if (shown != PopupType::None)
            Close();
        return shown;
    };
    Send(4);
    EXPECT_EQ(storyEnds("chat"), PopupType::None) << "in the first room";

    // The same letter 4 has been waiting since before the move. Only the current room changes
    // here, so the different answer to "chat" further down comes from the room.
    const Ref<ZHouseData> house = store.userData.ownedHouses->currentHouse();
    ASSERT_TRUE(house->addRoom(true));
    ASSERT_TRUE(house->setCurrentRoom(Config::Table<Config::RoomConfig>::FindBy_Id(2)));
    EXPECT_EQ(storyEnds("beauty"), PopupType::None) << "a story with a trigger";
    EXPECT_EQ(storyEnds("chat"), PopupType::Letter);
    letters.ClaimLetter(4);
    EXPECT_EQ(storyEnds("chat"), PopupType::None) << "claimed";
}

// A letter's card shows the paper and the sender its row names, and its extra picture only when the row has one.
TEST_F(Letters, ALetterShowsThePicturesThatItsRowNames) {
    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    Backpack::BackpackBinder::BindAll();
    Service<Packages>().AddPackage("Backpack");
    // The letter window on its card, as the game ships it.
    Service<TemplateLibrary>().Add(
        PopupManagerMediator::TemplatePath(PopupType::Letter),
        Json{{"name", "popup_Letter"},
             {"components",
              {{"ZUIPanel", {{"packageName", "Backpack"}, {"componentName", "CompLetter"}, {"sortingOrder", 310}}},
               {"LetterPopView", {{"backForExit", true}, {"windowOpenSound", ""}}}}}});
    // Row 1 leaves NextPicture empty and row 2 names one, which is what moves the picture
    // controller from index 0 to index 1.
    ServeRows<Config::LetterConfig>(2, [](Config::LetterConfig::Row& row, int i) {
        row.Id = i + 1;
        row.BgPicture = "ui/theme/window-deep";
        row.RolPicture = i == 0 ? "ui/theme/role-woman" : "ui/theme/role";
        row.NextPicture = i == 0 ? "" : "ui/theme/dove";
    });
    // The letter's id picks the row of the same id, so letter 1 must show the woman and letter 2
    // the other role.
    for (const int id : {1, 2}) {
        Arrive(Send(id), nullptr);
        ASSERT_EQ(Shown(), PopupType::Letter) << id;
        const Backpack::UI_CompLetter& card = *store.Popups().GetCurrentPopup().As<LetterPopView>()->node;
        EXPECT_EQ(card.m_backdrop->Url(), "ui/theme/window-deep") << id;
        EXPECT_EQ(card.m_npcIcon->Url(), id == 1 ? "ui/theme/role-woman" : "ui/theme/role") << id;
        EXPECT_EQ(card.m_ctrl_picture->SelectedIndex(), id == 1 ? 0 : 1) << id;
        if (id == 2)
            EXPECT_EQ(card.m_picture->Url(), "ui/theme/dove");
        // The card fades out before the next one comes.
        store.Popups().GetCurrentPopup()->Close();
        RunSeconds(1);
    }
}

} // namespace
