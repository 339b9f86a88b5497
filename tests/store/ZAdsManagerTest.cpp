#include "store/ZAdsManager.h"

#include "core/time/ZTimeUtils.h"
#include "events/Story.h"
#include "schema/tables/Home.h"
#include "schema/tables/Story.h"
#include "store/ADBreakView.h"
#include "store/AdsLogic.h"
#include "store/ZStoreSections.h"
#include "story/ZStoryLogic.h"
#include "support/Frames.h"
#include "support/StoreWorld.h"
#include "support/TileTables.h"
#include "tables/ZStrategyConfig.h"

#include <gmock/gmock.h>

namespace {

// Counts which callback of each request ran.
struct Outcomes {
    // The callbacks keep a bare pointer to this object, so it must stay at its address until the
    // request has ended.
    Action Complete() {
        return {Unowned, [this] { ++completed; }};
    }
    Action Fail() {
        return {Unowned, [this] { ++failed; }};
    }
    int Total() const { return completed + failed; }

    int completed = 0;
    int failed = 0;
};

TEST(AdvertRequests, WithoutAManagerFailAtOnceAndCannotPlay) {
    StoreWorld store;
    Outcomes reward;
    Outcomes interstitial;
    ZAdsManager::ShowRewardVideo(SlotType::BuyProps, reward.Complete(), reward.Fail());
    ZAdsManager::ShowInterstitial(SlotType::LevelCompleteInterstitial, interstitial.Complete(), interstitial.Fail());
    // The extra frames give a wrongly repeated callback time to show up in the totals.
    RunFrames(2);
    EXPECT_EQ(reward.failed, 1);
    EXPECT_EQ(interstitial.failed, 1);
    EXPECT_EQ(reward.Total() + interstitial.Total(), 2);
    EXPECT_FALSE(ZAdsManager::CheckCanPlayVideoAds(false, true));
}

class AdvertRules : public testing::Test {
protected:
    AdvertRules() {
        SceneObject::Create("ads")->AddComponent<ZAdsManager>();
        store.userData.SetLevel(10);
        store.userData.LastUserLoginTime(0);
    }

    // The outcome of one request, kept by the fixture for as long as an advert may answer.
    Outcomes& Reward(std::deque<bool> choices, bool isAddCount = true) {
        // Each entry answers one advert: true watches it to the end, false closes it early, and an
        // empty queue leaves it open. It must be set before the request.
        store.viewer->choices = std::move(choices);
        Outcomes& outcome = outcomes.emplace_back();
        ZAdsManager::ShowRewardVideo(SlotType::BuyProps, outcome.Complete(), outcome.Fail(), isAddCount);
        RunFrames(2);
        return outcome;
    }
    Outcomes& Interstitial() {
        // Closing is enough for an interstitial to complete, whereas a rewarded advert closed
        // early fails.
        store.viewer->choices = {false};
        Outcomes& outcome = outcomes.emplace_back();
        ZAdsManager::ShowInterstitial(SlotType::LevelCompleteInterstitial, outcome.Complete(), outcome.Fail());
        RunFrames(2);
        return outcome;
    }
    Data::AdsData& Counts() { return *ZStoreSections::Current().ads->_data; }

    StoreWorld store;
    // A deque, because emplace_back leaves earlier elements where they are; a vector could move
    // them from under callbacks still pending.
    std::deque<Outcomes> outcomes;
};

TEST_F(AdvertRules, EachRewardRequestEndsInExactlyOneCallback) {
    struct Case {
        const char* what;
        std::deque<bool> choices;
        int completed;
        int failed;
    };
    const Case cases[] = {{"watched", {true}, 1, 0}, {"closed early", {false}, 0, 1}, {"left open", {}, 0, 1}};
    for (const Case& c : cases) {
        Outcomes& outcome = Reward(c.choices);
        store.viewer->showing = nullptr; // a placeholder dropped unanswered counts as closed
        RunFrames(2);
        EXPECT_EQ(outcome.completed, c.completed) << c.what;
        EXPECT_EQ(outcome.failed, c.failed) << c.what;
    }
    EXPECT_EQ(Counts().currentDayAdsNumber, 1) << "only the watched advert counts";
}

TEST_F(AdvertRules, TheDailyCapStopsRewardsUntilTheNextDay) {
    // Three counted rewards fill the day's cap. The second argument of CheckCanPlayVideoAds says
    // whether the cap applies, so only the call with true is refused.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Reward({true}).completed, 1);
    EXPECT_FALSE(ZAdsManager::CheckCanPlayVideoAds(false, true));
    EXPECT_TRUE(ZAdsManager::CheckCanPlayVideoAds(false, false));
    // With isAddCount false the request gets past the full cap and the count stays at 3.
    EXPECT_EQ(Reward({true}, false).completed, 1);
    EXPECT_EQ(Counts().currentDayAdsNumber, 3) << "an advert not counted leaves the count";
    // Starting a day moves the 3 to lastDayAdsNumber and opens the cap again.
    ZStoreSections::Current().ads->StartNewDay();
    EXPECT_TRUE(ZAdsManager::CheckCanPlayVideoAds(false, true));
    EXPECT_EQ(Counts().lastDayAdsNumber, 3);
}

TEST_F(AdvertRules, InterstitialsWaitTheirCoolDownAndStopAtTheDayCap) {
    EXPECT_EQ(Interstitial().completed, 1);
    // The first of the day used the short wait; from the second on the normal one applies.
    EXPECT_EQ(Interstitial().failed, 1) << "in the cool-down";
    TestClock().Advance(61);
    RunFrames(1);
    EXPECT_EQ(Interstitial().failed, 1) << "the normal cool-down applies after the first";
    // 61 s after the first interstitial was too soon, while 361 s is enough.
    TestClock().Advance(300);
    RunFrames(1);
    EXPECT_EQ(Interstitial().completed, 1);
    TestClock().Advance(301);
    RunFrames(1);
    // 301 s is past the cool-down as well, so it is the cap of two that refuses this one, as the
    // state name confirms.
    EXPECT_EQ(Interstitial().failed, 1) << "two a day";
    EXPECT_EQ(ZAdsManager::Instance()->GetInterstitialState(), "day_max");
}

TEST_F(AdvertRules, NoInterstitialForVipBelowTheStartLevelOrInTheLoginGrace) {
    ZStoreSections& sections = ZStoreSections::Current();
    ZUserData& userData = store.userData;
    // `undo` has to lift exactly what `set` did, or the next case would report the earlier
    // obstacle. VIP time is lifted by clearing the vipCard deal card.
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<void()> undo;
        const char* state;
    };
    const Case cases[] = {
        {"below the start level", [&] { userData.SetLevel(4); }, [&] { userData.SetLevel(10); }, "below_start_level"},
        {"VIP", [&] { sections.vip->AddVIPTime(3600); }, [&] { sections.dealCard->ClearItem(ZDealCardData::vipCard); },
         "vip"},
        {"advert-free card", [&] { sections.dealCard->AddItem(ZDealCardData::noAdsCard, 0, 3600); },
         [&] { sections.dealCard->ClearItem(ZDealCardData::noAdsCard); }, "no_ads_time"},
        {"just logged in", [&] { userData.LastUserLoginTime(ZTimeUtils::GetLocalStableTime()); },
         [&] { userData.LastUserLoginTime(0); }, "first_login_grace"},
    };
    for (const Case& c : cases) {
        c.set();
        EXPECT_EQ(ZAdsManager::Instance()->GetInterstitialState(), c.state) << c.what;
        Outcomes outcome;
        // No frame runs before the checks, so the failure has to come within the call itself. That
        // also makes a local Outcomes sufficient here.
        ZAdsManager::ShowInterstitial(SlotType::Popup, outcome.Complete(), outcome.Fail());
        EXPECT_EQ(outcome.failed, 1) << c.what << " fails at once";
        EXPECT_FALSE(store.viewer->showing) << c.what;
        c.undo();
    }
    EXPECT_EQ(ZAdsManager::Instance()->GetInterstitialState(), "ready");
}

TEST_F(AdvertRules, AnInterstitialIsAnnouncedAndPlaysOnlyOnceTheNoticeIsOver) {
    store.AddAdvertBreakNotice();
    // Reads as None both when no popup is open and when the open one carries no data.
    const auto shown = [this] {
        const Handle<PopupView> current = store.Popups().GetCurrentPopup();
        return current && current->PopupData ? current->PopupData->popupType : PopupType::None;
    };

    Outcomes& watched = Interstitial();
    EXPECT_EQ(shown(), PopupType::ADBreak);
    EXPECT_EQ(watched.Total(), 0) << "no advert during the notice";
    // Half a second more than the notice lasts, so its count-down is surely over.
    RunSeconds(ADBreakNotice::noticeSeconds + 0.5);
    EXPECT_EQ(watched.completed, 1);
    EXPECT_EQ(shown(), PopupType::None);

    // A notice that goes before its count-down ends takes its advert with it, and the request fails.
    TestClock().Advance(301);
    RunFrames(1);
    // The 301 s just added take this request past the cool-down of the first, so it gets as far as
    // its notice.
    Outcomes& interrupted = Interstitial();
    ASSERT_EQ(shown(), PopupType::ADBreak);
    store.Popups().GetCurrentPopup()->GetObject()->DestroyImmediately();
    RunFrames(2);
    EXPECT_EQ(interrupted.failed, 1);
    // Waits beyond the time at which the lost notice would have ended, to show that no advert or
    // second callback follows.
    RunSeconds(ADBreakNotice::noticeSeconds + 0.5);
    EXPECT_EQ(interrupted.Total(), 1);
    EXPECT_FALSE(store.viewer->showing);

    // Refused by the rules, nothing is announced.
    store.userData.SetLevel(4);
    Outcomes& refused = Interstitial();
    EXPECT_EQ(refused.failed, 1);
    EXPECT_EQ(shown(), PopupType::None);
}

TEST_F(AdvertRules, AForcedSubstituteShowsTheOtherKind) {
    ZAdsManager::Instance()->TestState = TestAdReplace::IntersInsteadReward;
    // A rewarded advert closed early would fail, so a completion from {false} shows that an
    // interstitial took its place.
    const Outcomes& outcome = Reward({false});
    EXPECT_EQ(outcome.completed, 1) << "an interstitial in a rewarded advert's place pays once closed";
}

// Stories of furniture that no advert could have bought are counted; at the strategy's number an interstitial is asked
// for a second later, and the count starts again once it has shown, or goes back by one when it could not.
TEST_F(AdvertRules, EveryFewFurnitureStoriesAskForAnInterstitial) {
    ServeRows<Config::FurnitureGroupConfig>(2, [](Config::FurnitureGroupConfig::Row& row, int i) {
        row.Id = 101 + i;
        row.PriceType = i; // 102 may be bought with an advert
    });
    // TriggerPara holds the furniture group's id as text, so "set_101" leads to group 101 with
    // PriceType 0 and "set_102" to 102 with PriceType 1. "chat" has no furniture trigger.
    ServeRows<Config::StoryConfig>(3, [](Config::StoryConfig::Row& row, int i) {
        const char* ids[] = {"set_101", "set_102", "chat"};
        row.Id = ids[i];
        row.Trigger = i < 2 ? static_cast<int>(ZStoryTriggerType::FurnitureSet) : 0;
        row.TriggerPara = i < 2 ? std::to_string(101 + i) : "";
    });
    ZStrategyConfig::AdsStrategyConfig()->FurnitureNumber = 2;
    SceneObject::Create("adverts")->AddComponent<AdsLogic>();
    // Zeroed again after AdsLogic is added, so that the login grace cannot refuse the interstitial
    // expected below.
    store.userData.LastUserLoginTime(0);
    const auto storyEnds = [this](const char* id) {
        store.events->Send(GameEvents::StoryEnd::Create(id));
        // Half a second is shorter than the one-second delay, so the counters can be read before
        // the interstitial is asked for.
        RunSeconds(0.5);
    };
    store.viewer->choices = {false, false};

    storyEnds("set_101");
    storyEnds("set_102");
    storyEnds("chat");
    EXPECT_EQ(Counts().currentFurnitureNumber, 1) << "only the group that an advert could not buy counts";
    storyEnds("set_101");
    EXPECT_EQ(Counts().currentDayInterstitialNumber, 0) << "not before a second has passed";
    // With the half second inside storyEnds this makes 1.1 s since the second counted story.
    RunSeconds(0.6);
    EXPECT_EQ(Counts().currentDayInterstitialNumber, 1);
    EXPECT_EQ(Counts().currentFurnitureNumber, 0);

    // The count goes 0, 1, 2, which asks again; the cool-down refuses and the count falls back to
    // 1.
    storyEnds("set_101");
    storyEnds("set_101");
    RunSeconds(1);
    EXPECT_EQ(Counts().currentDayInterstitialNumber, 1) << "in the cool-down";
    EXPECT_EQ(Counts().currentFurnitureNumber, 1) << "the next story tries again";
}

} // namespace
