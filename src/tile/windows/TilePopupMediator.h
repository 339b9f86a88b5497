#pragma once

#include "events/PlayerData.h"
#include "store/SlotType.h"
#include "ui/popup/PopupView.h"

#include <any>
#include <string>

namespace Common {
struct Item;
}
class Graph;
class SceneObject;

// The base of the tile level's window mediators. A window settles its outcome once: the first press that decides it
// (close, revive, buy, continue) wins, and every later press is ignored, also while the window plays its close
// animation or when the queue shows it again.
class TilePopupMediator : public BasePopupMediator {
public:
    Handle<PopupView> MediatedBasePopupView() const override;
    // Takes the popup queue's request signal; a window that opens others calls this first.
    void Inject(Injector& inject) override;

    Ref<ShowPopupSignal> ShowPopupSignal;

protected:
    // True for the first outcome only; the caller acts on it.
    bool ChooseOutcome();
    bool OutcomeChosen() const;
    // Queues a window of the level's road: critical, behind the queue, in every state, with the dimming mask.
    void QueuePopup(PopupType type, std::any context = {});
    // Grants an item through the player data; a timed item carries its amount in `Time`.
    void GrantItem(const Common::Item& item, const std::string& slot);
    void GrantItem(int32_t itemId, int32_t count, const std::string& slot);
    // Asks for gems; `paid` learns whether they were spent.
    void CostGems(int32_t count, Callback<void(bool)> paid);
    void Close();

private:
    bool _outcomeChosen = false;
};

// The grant of `count` of an item, for the slot `slot`, at once; null when there is nothing to grant.
EventPtr<GameEvents::UserAddItem> ItemGrant(int32_t itemId, int32_t count, const std::string& slot);
// The amount an item reward grants: `Num`, or the seconds of `Time` when `Num` is 0.
int32_t RewardAmount(const Common::Item& item);
// The text of a reward's amount: a duration for unlimited-energy items, else "x" and the number.
std::string RewardAmountText(const Common::Item& item);
// Whether a rewarded advert may play now under the advert rules: with `checkMax` the day's cap must allow one more,
// and with `showNoAdsTips` the player is told when none can.
bool CanPlayRewardedAdvert(bool showNoAdsTips, bool checkMax);
// Shows a rewarded advert for `slot` under the advert rules; `watched` runs only when it paid out, `failed` otherwise.
// With `isAddCount` it counts toward the day's cap.
void ShowRewardedAdvert(SlotType slot, Action watched, Action failed = nullptr, bool isAddCount = true);
// Asks for an interstitial under the advert rules (none for a VIP, none within the cool-down...); `done` runs once,
// whether one was shown or not.
void ShowInterstitial(SlotType slot, Action done);

// The tile windows' effects, all under "prefabs/effects/fx/". Each is made under the window's object, so that it goes
// with the window, and shown in a holder graph in the holder's place; a missing effect shows nothing and gives null.
namespace TileWindowEffects {
// The effect `name`, shown in `holder` when there is one.
Handle<SceneObject> Make(FPopupView& window, const std::string& name, Graph* holder);
// The reward trail with `picture` on its "Gold_coin/jinbi" and its "Gold_coin" sparkles started afresh.
Handle<SceneObject> RewardTrail(FPopupView& window, Graph* holder, const std::string& picture);
} // namespace TileWindowEffects
