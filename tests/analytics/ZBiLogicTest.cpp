/*
 * Checks which tracking events ZBiLogic reports and with which fields. The fixture supplies a
 * loaded player, an event manager and a recording provider; a test starts a ZBiLogic component,
 * sends game events through the manager and reads what reached the provider. The static helpers
 * are called directly, without an event. When a script hooks a named handler, the script runs in
 * its place and the provider receives nothing from it.
 */
#include "analytics/ZBiLogic.h"

#include "core/ZEventManager.h"
#include "events/Analytics.h"
#include "events/Home.h"
#include "events/Match3.h"
#include "events/Social.h"
#include "home/ZHouseData.h"
#include "home/ZRoomData.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "platform/scene/SceneObject.h"
#include "platform/script/ScriptEnvironment.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Home.h"
#include "support/LogCapture.h"
#include "support/PlayerDataWorld.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// Both vectors grow together, so names[i] and maps[i] describe the same event.
struct Listening : VudeROD::ZTrackingProvider {
    void Init() override {}
    void LogEvent(const std::string& name, float, TrackingMap dict) override {
        names.push_back(name);
        maps.push_back(dict);
    }
    std::vector<std::string> names;
    std::vector<TrackingMap> maps;
};

// The player, the event manager and the provider exist before Start is called, so a test can still
// change the player first. Calling Start again after destroying the component plays the part of a
// restart.
class BiLogic : public testing::Test {
protected:
    Handle<ZBiLogic> Start() { return SceneObject::Create("bi")->AddComponent<ZBiLogic>(); }

    PlayerDataWorld world;
    Handle<ZEventManager> events = SceneObject::Create("events")->AddComponent<ZEventManager>();
    std::shared_ptr<Listening> provider = ZTrackingManager::RegisterProvider<Listening>();
};

TEST_F(BiLogic, RecordedLevelsAndCostTypes) {
    for (const int level : {0, 50, 55, 99, 100, 199, 999})
        EXPECT_TRUE(ZBiLogic::shouldLevelBeRecorded(level)) << level;
    // 56 marks the end of the unbroken low range, since 55 is recorded. 101 follows the recorded
    // pair 99 and 100, and 150 shows that being a multiple of 50 is not enough.
    for (const int level : {-1, 56, 101, 150})
        EXPECT_FALSE(ZBiLogic::shouldLevelBeRecorded(level)) << level;
    // A number without a name yields this fallback text and does not fail.
    EXPECT_EQ(ZBiLogic::getCostType(5), "unkownCostType");
    EXPECT_EQ(ZBiLogic::getCostType(2), "story");
}

TEST_F(BiLogic, LostLevelAdjustsOnlyTheLevelAndBasicFieldsComeFirst) {
    world.userData->SetLevel(8);
    const Handle<ZBiLogic> logic = Start();
    events->Send(GameEvents::ZGB_SendSettleLevelBi::Create(false, 60, 0, 3, 0, 4, 100, 0, "f", false));
    ASSERT_THAT(provider->names, ElementsAre("play_level"));
    const TrackingParams& map = *provider->maps[0];
    EXPECT_EQ(map.entries.at(0).first, "platform");
    // The player is at level 8, so a lost game reports 8 - 1 = 7 here, while fixedLevel keeps the
    // 8. TrackingText hides the value's type, which is why the type has its own check.
    EXPECT_EQ(TrackingText(*map.Find("level")), "7");
    EXPECT_TRUE(std::holds_alternative<int32_t>(*map.Find("level")));
    // Comparing whole TrackingValues compares the held type too: an integer 8 would not match this
    // string.
    EXPECT_EQ(*map.Find("fixedLevel"), TrackingValue(std::string("8")));
    EXPECT_EQ(TrackingText(*map.Find("level_result")), "fail");
    EXPECT_EQ(TrackingText(*map.Find("logId")).size(), 36u);
}

TEST_F(BiLogic, FirstFacebookLoginPerIdAndBeginnerCountSurviveARestart) {
    Handle<ZBiLogic> logic = Start();
    events->Send(GameEvents::SocialLoggedIn::Create("facebook", "", "settings", "A"));
    events->Send(GameEvents::SocialLoggedIn::Create("facebook", "", "settings", "A"));
    events->Send(GameEvents::SocialLoggedIn::Create("apple", "", "settings", "B"));
    events->Send<GameEvents::ZGB_SendBeginnerBi>();
    // The first component has to be gone before the second starts, or both would hear the same
    // events and report them twice.
    logic->GetObject()->DestroyImmediately();
    logic = Start();
    events->Send(GameEvents::SocialLoggedIn::Create("facebook", "", "settings", "A"));
    events->Send<GameEvents::ZGB_SendBeginnerBi>();
    // Facebook id A is reported once, although it logs in twice before the restart and once after
    // it, and the apple login is not reported. What was already seen must therefore be kept
    // outside the component.
    EXPECT_THAT(provider->names, ElementsAre("fb_first_login", "beginner", "beginner"));
    EXPECT_EQ(TrackingText(*provider->maps[2]->Find("times")), "2");
}

TEST_F(BiLogic, SharesAreReportedByTypeAndGdprStepsWithTheirVersion) {
    const Handle<ZBiLogic> logic = Start();
    events->Send(GameEvents::ZGB_SendShareSendBi::Create("room_photo_share"));
    events->Send(GameEvents::ZGB_SendShareSendBi::Create("other"));
    // This visit produces no tracking event, which is why three names are expected below after
    // four actions.
    events->Send(GameEvents::ZGB_SendNotificationVisitBi::Create("awake"));
    ZBiLogic::sendGdprProvisionBi("show");
    EXPECT_THAT(provider->names, ElementsAre("share_send", "share_send", "gdpr_provision"));
    EXPECT_EQ(TrackingText(*provider->maps[0]->Find("share_type")), "photo");
    EXPECT_EQ(TrackingText(*provider->maps[1]->Find("share_type")), "other");
    const auto& gdpr = provider->maps[2]->entries;
    EXPECT_EQ(gdpr.at(gdpr.size() - 2).first, "name");
    // The pair comparison includes the type, so ver must be the integer 1 and not its text.
    EXPECT_EQ(gdpr.back(), (std::pair<std::string, TrackingValue>{"ver", 1}));
}

TEST_F(BiLogic, EachEventHasANamedHandlerThatAScriptCanTakeOver) {
    const Handle<ZBiLogic> logic = Start();
    const LogCapture log;
    script::Environment env;
    env.DoString(R"(
        game.hook('ZBiLogic', 'sendSettleLevelBi', function(self, success, playTime) game.log('settled ' .. playTime) end)
        game.hook('ZBiLogic', 'sendBeginnerBi', function(self) game.log('beginner') end)
        game.hook('ZBiLogic', 'handleEndGame', function(self, level) game.log('ended ' .. level) end)
    )",
                 "=test");
    // The hooks take the event's fields in order after self, so playTime is the second one, 60.
    events->Send(GameEvents::ZGB_SendSettleLevelBi::Create(true, 60, 0, 3, 0, 4, 100, 0, "f", false));
    events->Send<GameEvents::ZGB_SendBeginnerBi>();
    events->Send(GameEvents::ZGF_EndLevel::Create(5));
    EXPECT_TRUE(provider->names.empty());
    EXPECT_THAT(log.lines, testing::IsSupersetOf({testing::HasSubstr("settled 60"), testing::HasSubstr("beginner"),
                                                  testing::HasSubstr("ended 5")}));

    // Unhooking restores the built-in handler for this name, so the same event that reached the
    // script before now reaches the provider.
    env.DoString("game.unhook('ZBiLogic', 'handleEndGame')", "=test");
    events->Send(GameEvents::ZGF_EndLevel::Create(5));
    EXPECT_THAT(provider->names, ElementsAre("end_level"));
}

TEST_F(BiLogic, NewRoomsHousesAndMonthlyClaimsAreReported) {
    const Handle<ZBiLogic> logic = Start();
    const Ref<ZRoomData> room = ZRoomData::Create(nullptr, MakeRef<Data::RoomData>(), 2);
    const Ref<ZHouseData> house = MakeRef<ZHouseData>(nullptr, MakeRef<Data::HouseData>(), 3);
    // The same room is sent twice with null in the opposite place, and one report is expected. A
    // null in one place therefore silences the event, while in the other it is accepted. The
    // houses below follow the same pattern.
    events->Send(GameEvents::NewRoomUnlocked::Create(room, nullptr));
    events->Send(GameEvents::NewRoomUnlocked::Create(nullptr, room));
    events->Send(GameEvents::NewHouseUnlocked::Create(house, nullptr));
    events->Send(GameEvents::NewHouseUnlocked::Create(nullptr, house));
    // 2026-01-31 23:30 UTC.
    events->Send(GameEvents::ZGB_SendMonthlyBi::Create(
        std::chrono::system_clock::time_point(std::chrono::seconds(1769902200)), "1:100", 4));
    ASSERT_THAT(provider->names, ElementsAre("room", "house", "monthly"));
    EXPECT_EQ(TrackingText(*provider->maps[0]->Find("roomId")), "2");
    EXPECT_EQ(TrackingText(*provider->maps[0]->Find("preBeauty")), "0");
    EXPECT_EQ(TrackingText(*provider->maps[1]->Find("houseId")), "3");
    // The claim lies half an hour before the month ends in UTC, so a date taken in a zone an hour
    // ahead would read 2026-02-01.
    EXPECT_EQ(TrackingText(*provider->maps[2]->Find("date")), "2026-01-31");
    EXPECT_EQ(TrackingText(*provider->maps[2]->Find("reward")), "1:100");
    EXPECT_EQ(TrackingText(*provider->maps[2]->Find("monthlyActivity")), "4");
}

} // namespace
