/*
 * Decides whether an advert may play, which kind is shown, and what the showing adds to the
 * player's counters. Requests enter through static functions that fail at once without a manager;
 * otherwise the rules run first, then a kind is chosen, and the advert service reports an outcome.
 * The counters written after a showing feed the caps and cool-downs that the next request is
 * judged by. Limits come from the strategy row, which is read afresh for each decision.
 */
#include "store/ZAdsManager.h"

#include "analytics/TAUtil.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/time/ZTimeUtils.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Service.h"
#include "platform/sdk/Adverts.h"
#include "playerdata/ZUserData.h"
#include "store/ADBreakView.h"
#include "store/ZDesktopStoreSheets.h"
#include "store/ZPopups.h"
#include "store/ZStoreSections.h"
#include "tables/ZStrategyConfig.h"
#include "ui/popup/ShowPopupData.h"

#include <memory>
#include <vector>

namespace {

constexpr int percent = 100;
// AdTypeOrder: which kind is tried first when one may stand in for the other.
constexpr int rewardedFirst = 1;
constexpr int interstitialFirst = 2;
constexpr int askedFirst = 0;

int32_t Now() {
    return ZTimeUtils::GetLocalStableTime();
}

// Returns a copy, or a default row when no strategy is found, so callers can read the limits
// without a null check.
Config::AdsItemConfig::Row Strategy() {
    const Ref<Config::AdsItemConfig::Row> row = ZStrategyConfig::AdsStrategyConfig();
    return row ? *row : Config::AdsItemConfig::Row();
}

bool FirstTriedIsRewarded(int order, AdvertKind asked) {
    switch (order) {
    case rewardedFirst: return true;
    case interstitialFirst: return false;
    case askedFirst: return asked == AdvertKind::Rewarded;
    // Any other value means the opposite of askedFirst: the kind that was not asked for goes
    // first. With order 3 and an interstitial asked for, the result is true.
    default: return asked != AdvertKind::Rewarded;
    }
}

// Runs exactly one of the two actions, once, whoever answers first; an action that is not set does nothing.
struct OneOf {
    OneOf(Action complete, Action fail) : complete(std::move(complete)), fail(std::move(fail)) {}
    // Covers the case where nobody answers. The callbacks share this object, so when the last of
    // them is dropped without a result, the request still ends in a failure. Exceptions must not
    // leave a destructor, hence the guard around the action.
    ~OneOf() {
        if (!done)
            Log::Guard([this] { fail(); });
    }
    void Complete() {
        // The flag is set before the action runs, so an action that leads back here finds the
        // request already settled.
        if (!std::exchange(done, true))
            complete();
    }
    void Fail() {
        if (!std::exchange(done, true))
            fail();
    }

    Action complete;
    Action fail;
    bool done = false;
};

} // namespace

Handle<ZAdsManager> ZAdsManager::Instance() {
    return Registered();
}

void ZAdsManager::registerEvents() {
    // Has to run before an advert is requested from the desktop placeholder, which gets its
    // presenter here.
    ZDesktopStoreSheets::Install();
}

// Requests

bool ZAdsManager::CheckCanPlayVideoAds(bool showNoAdsTips, bool checkMax) {
    const Handle<ZAdsManager> manager = Instance();
    if (!manager) {
        TAUtil::Track("ads_play_fail", {{"reason", "no_manager"}});
        if (showNoAdsTips)
            ShowNoAdsNotice();
        return false;
    }
    return manager->CanPlayVideo(showNoAdsTips, checkMax);
}

void ZAdsManager::ShowInterstitial(SlotType slot, Action adsCompleteCallback, Action adsFailCallback) {
    const Handle<ZAdsManager> manager = Instance();
    if (!manager) {
        adsFailCallback();
        return;
    }
    manager->PlayInterstitial(slot, std::move(adsCompleteCallback), std::move(adsFailCallback));
}

void ZAdsManager::ShowRewardVideo(SlotType slot, Action adsCompleteCallback, Action adsFailCallback, bool isAddCount) {
    // Tracked before the manager is looked up, so a tap counts as a click even when no advert can
    // follow.
    TAUtil::Track("click_ads_btn", {{"ads_type", "Reward"}, {"ads_space", SlotName(slot)}});
    const Handle<ZAdsManager> manager = Instance();
    if (!manager) {
        adsFailCallback();
        return;
    }
    manager->PlayReward(slot, std::move(adsCompleteCallback), std::move(adsFailCallback), isAddCount);
}

// Rules

bool ZAdsManager::IsReady(AdvertKind kind) const {
    return Service<Adverts>().IsReady(kind);
}

// Writes `shown` only when it returns true; after false the caller must not use it.
bool ZAdsManager::ChooseKind(AdvertKind asked, AdvertKind& shown) const {
    const Config::AdsItemConfig::Row strategy = Strategy();
    const AdvertKind other = asked == AdvertKind::Rewarded ? AdvertKind::Interstitial : AdvertKind::Rewarded;
    if (TestState != TestAdReplace::Normal) {
        const bool forced = TestState == TestAdReplace::RewardInsteadInters ? asked == AdvertKind::Interstitial
                                                                            : asked == AdvertKind::Rewarded;
        // A forced swap needs the other kind to be loaded. If it isn't, the choice falls through
        // to the ordinary rules below.
        if (forced && IsReady(other)) {
            shown = other;
            return true;
        }
    }
    // Each direction has its own switch and its own chance. When the switch is off nothing is
    // drawn, and the asked kind is the only one tried.
    const bool mayStandIn =
        asked == AdvertKind::Interstitial
            ? strategy.AdAwardToInterst && Random::Range(0, percent) <= strategy.AdAwardToInterstProbability
            : strategy.AdInterstToAward && Random::Range(0, percent) < strategy.AdInterstToAwardProbability;
    std::vector<AdvertKind> tried{asked};
    if (mayStandIn) {
        // With two kinds, the substitute leads exactly when both sides agree. Say an interstitial
        // is asked for, so `other` is rewarded: order 1 gives true == true and the list becomes
        // rewarded, interstitial; order 2 gives false == true and the substitute goes last, used
        // only if no interstitial is loaded.
        if (FirstTriedIsRewarded(strategy.AdTypeOrder, asked) == (other == AdvertKind::Rewarded))
            tried.insert(tried.begin(), other);
        else
            tried.push_back(other);
    }
    for (const AdvertKind kind : tried)
        if (IsReady(kind)) {
            shown = kind;
            return true;
        }
    return false;
}

bool ZAdsManager::CanPlayVideo(bool showNoAdsTips, bool checkMax) const {
    const Config::AdsItemConfig::Row strategy = Strategy();
    const Data::AdsData& counts = *ZStoreSections::Current().ads->_data;
    std::string reason;
    // The cap is tested first, so "day_max" is the reason reported even when nothing is loaded
    // either.
    if (checkMax && counts.currentDayAdsNumber >= strategy.AdMax)
        reason = "day_max";
    else if (!IsReady(AdvertKind::Rewarded) && !(strategy.AdInterstToAward && IsReady(AdvertKind::Interstitial)))
        reason = "not_loaded";
    if (reason.empty())
        return true;
    TAUtil::Track("ads_play_fail", {{"reason", reason}});
    if (showNoAdsTips)
        ShowNoAdsNotice();
    return false;
}

int ZAdsManager::InterstitialCoolDown() const {
    const Config::AdsItemConfig::Row strategy = Strategy();
    const Data::AdsData& counts = *ZStoreSections::Current().ads->_data;
    const int32_t level = ZGameRuntime::UserData()->GetLevel();
    const bool fewToday = counts.currentDayInterstitialNumber < strategy.InterstitialCdControl;
    // A slow turn is one where the player has climbed levels but watched few rewarded adverts.
    // With ChangeCdLevel 5 and ChangeCdAdNumber 2, a turn begun at level 10 with one advert
    // watched is slow at level 16, since 6 > 5 and 1 < 2, and SmallInterstitialCD applies.
    const bool slowTurn = level - counts.lastRewardLevel > strategy.ChangeCdLevel &&
                          counts.currentTurnRewardNumber < strategy.ChangeCdAdNumber;
    return fewToday || slowTurn ? strategy.SmallInterstitialCD : strategy.InterstitialCD;
}

// The checks run in a fixed order and the first that holds names the reason. PlayInterstitial
// compares the result with "ready", so that text can't change on its own.
std::string ZAdsManager::GetInterstitialState() const {
    const Config::AdsItemConfig::Row strategy = Strategy();
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    ZStoreSections& sections = ZStoreSections::Current();
    const Data::AdsData& counts = *sections.ads->_data;
    const int32_t now = Now();
    if (sections.vip->IsVIPNow())
        return "vip";
    if (userData->GetLevel() < strategy.StartLevel)
        return "below_start_level";
    if (counts.currentDayInterstitialNumber >= strategy.InterstitialAdsMax)
        return "day_max";
    // With the last interstitial at 1000 and a cool-down of 60, the state is "cool_down" at 1050
    // and passes from 1060 on.
    if (counts.lastInterstitialTime + InterstitialCoolDown() > now)
        return "cool_down";
    // Two separate sources silence interstitials: the no-ads card and a time stored with the
    // advert counters.
    if (sections.dealCard->IsCardValid(ZDealCardData::noAdsCard) || counts.interstitialTimestamp > now)
        return "no_ads_time";
    if (userData->LastUserLoginTime() + strategy.FirstLoginNoInterstitalAd > now)
        return "first_login_grace";
    return "ready";
}

// Showing

void ZAdsManager::PlayInterstitial(SlotType slot, Action complete, Action fail) {
    AdvertKind shown{};
    // The state comes first, so no chance is drawn for a request that the rules already turn down.
    if (GetInterstitialState() != "ready" || !ChooseKind(AdvertKind::Interstitial, shown)) {
        fail();
        return;
    }
    // Shared between the announcement and the advert's callback, both of which outlive this call.
    // Whichever is released last settles the request if no outcome came.
    auto outcome = std::make_shared<OneOf>(std::move(complete), std::move(fail));
    // Captures by value, since it may run after this function has returned. The kind is fixed
    // here, before any notice is shown.
    const auto play = [outcome, shown, slot] {
        Service<Adverts>().Show(shown, SlotName(slot), {Unowned, [outcome](AdvertOutcome result) {
                                                            if (result == AdvertOutcome::Failed)
                                                                return outcome->Fail();
                                                            // Counted before the caller hears of it, so a
                                                            // callback that asks for the state already sees the
                                                            // new cool-down. Any outcome other than Failed
                                                            // counts, whichever kind was shown.
                                                            CountInterstitial();
                                                            outcome->Complete();
                                                        }});
    };
    // An advert the player did not ask for is announced first, where this game has the notice.
    if (!ADBreakMediator::Announce({Unowned, play}))
        play();
}

// Applies no daily cap itself; in this class the cap is enforced by CanPlayVideo when `checkMax`
// is set.
void ZAdsManager::PlayReward(SlotType slot, Action complete, Action fail, bool isAddCount) {
    AdvertKind shown{};
    if (!ChooseKind(AdvertKind::Rewarded, shown)) {
        fail();
        return;
    }
    auto outcome = std::make_shared<OneOf>(std::move(complete), std::move(fail));
    Service<Adverts>().Show(shown, SlotName(slot), {Unowned, [outcome, shown, isAddCount](AdvertOutcome result) {
                                                        // An interstitial in a rewarded advert's place pays out
                                                        // once closed; a rewarded one only when watched.
                                                        const bool paid = result == AdvertOutcome::Watched ||
                                                                          (shown == AdvertKind::Interstitial &&
                                                                           result == AdvertOutcome::Closed);
                                                        if (!paid)
                                                            return outcome->Fail();
                                                        // Without counting, the advert still pays out but
                                                        // moves neither the day's number nor the current
                                                        // turn.
                                                        if (isAddCount)
                                                            CountReward();
                                                        outcome->Complete();
                                                    }});
}

void ZAdsManager::CountInterstitial() {
    ZAdsData& ads = *ZStoreSections::Current().ads;
    // This time starts the cool-down. An interstitial that stood in for a rewarded advert goes
    // through CountReward instead and leaves it alone.
    ads._data->lastInterstitialTime = Now();
    ++ads._data->currentDayInterstitialNumber;
    ads.NotifyDataChange();
}

void ZAdsManager::CountReward() {
    const Config::AdsItemConfig::Row strategy = Strategy();
    ZAdsData& ads = *ZStoreSections::Current().ads;
    Data::AdsData& counts = *ads._data;
    const int32_t level = ZGameRuntime::UserData()->GetLevel();
    ++counts.currentDayAdsNumber;
    // Level 0 stands for no turn begun yet, so the first counted reward opens one at the player's
    // present level.
    if (counts.lastRewardLevel == 0) {
        counts.lastRewardLevel = level;
        counts.currentTurnRewardNumber = 0;
    }
    if (level - counts.lastRewardLevel >= strategy.ChangeCdLevel) {
        const bool turnWatched = counts.currentTurnRewardNumber >= strategy.ChangeCdAdNumber;
        // A turn that is old enough ends in one of two ways: enough adverts were watched in it, or
        // too many rewards came late without reaching that number. With ChangeCdAdNumber 10 and
        // ChangeNormalCdAdNumber 2, the third late reward ends it, as 3 > 2. The late counter is
        // not raised when the turn was watched in full.
        if (turnWatched || ++counts.countChageRewardNumber > strategy.ChangeNormalCdAdNumber) {
            counts.lastRewardLevel = level;
            counts.currentTurnRewardNumber = 0;
            counts.countChageRewardNumber = 0;
        }
    }
    // Comes after a possible reset, so the reward that closes an old turn is counted as the first
    // of the new one.
    ++counts.currentTurnRewardNumber;
    ads.NotifyDataChange();
}

void ZAdsManager::ShowNoAdsNotice() {
    ZPopups::ShowMessage("TID_ADS_PLAY_FAILED_TITLE", "TID_ADS_PLAY_FAILED_MESSAGE");
}
