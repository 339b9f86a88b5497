#pragma once

#include "app/runtime/ZLogicBase.h"
#include "core/ZSingleton.h"
#include "platform/base/Callback.h"
#include "platform/base/NamedEnum.h"
#include "store/SlotType.h"

#include <string>

enum class AdvertKind;
enum class AdvertOutcome;
class ZAdsData;

// How the advert rules pick a substitute, for testing on a device.
NAMED_ENUM(TestAdReplace, Normal = 0, RewardInsteadInters = 1, IntersInsteadReward = 2);

// The advert rules over the advert network: the daily caps, the interstitial cool-downs and grace periods, and which
// kind stands in for the other. Every request ends in exactly one of its callbacks, and a request made while no
// manager exists fails at once.
class ZAdsManager : public ZSingletonBase<ZAdsManager, ZLogicBase>, public NeverMadeOnDemand {
public:
    // Empty when no manager was created.
    static Handle<ZAdsManager> Instance();

    // Whether a rewarded advert, or an interstitial allowed to stand in for it, can play now; with `checkMax` the
    // day's cap must allow one more. When not, the reason is reported, and with `showNoAdsTips` a notice is shown.
    static bool CheckCanPlayVideoAds(bool showNoAdsTips, bool checkMax);
    static void ShowInterstitial(SlotType slot, Action adsCompleteCallback, Action adsFailCallback);
    static void ShowRewardVideo(SlotType slot, Action adsCompleteCallback, Action adsFailCallback,
                                bool isAddCount = true);

    // Why no interstitial would show now, or "ready".
    std::string GetInterstitialState() const;
    // Seconds that interstitials wait after the last one.
    int InterstitialCoolDown() const;

    TestAdReplace TestState = TestAdReplace::Normal;

    // Lets the desktop's placeholder show adverts.
    void registerEvents() override;

private:
    bool CanPlayVideo(bool showNoAdsTips, bool checkMax) const;
    void PlayInterstitial(SlotType slot, Action complete, Action fail);
    void PlayReward(SlotType slot, Action complete, Action fail, bool isAddCount);
    // Which kind to show for a request of `asked`, or none when neither may show.
    bool ChooseKind(AdvertKind asked, AdvertKind& shown) const;
    bool IsReady(AdvertKind kind) const;
    static void ShowNoAdsNotice();
    static void CountInterstitial();
    static void CountReward();
};
