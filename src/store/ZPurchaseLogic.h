#pragma once

#include "app/runtime/ZLogicBase.h"
#include "platform/base/Callback.h"
#include "platform/base/Ref.h"

#include <string>
#include <string_view>

class IGameServerMediatorService;
struct StoreProduct;
namespace proto {
struct PurchaseCallBackRes;
} // namespace proto
namespace GameEvents {
class IAP_BuyProduct;
class IAP_PurchaseVerified;
class IAP_PurchaseFailed;
} // namespace GameEvents

// Carries a purchase from the window that asked for it to the grant: starts the store module, buys the row at the
// store, grants a verified purchase through the player data and then announces IAP_PurchaseSuccessFinal. The
// purchase is counted in the purchase record once the game server has accepted its receipt; without a game server,
// and on a tester's device, it is counted at once.
class ZPurchaseLogic : public ZLogicBase {
public:
    void registerEvents() override;

    // The game server client, which takes the receipts; none in a game without its context.
    Ref<IGameServerMediatorService> ServerMediator;

private:
    void OnInit(std::string uid);
    void OnBuyProduct(GameEvents::IAP_BuyProduct* buy);
    void OnPurchaseVerified(GameEvents::IAP_PurchaseVerified* verified);
    void OnPurchaseFailed(GameEvents::IAP_PurchaseFailed* failed);
    // The goods were granted: reports the receipt to the game server, and counts the purchase where no server
    // checks it.
    void OnPurchaseSuccess(int id, Ref<StoreProduct> product, std::string productId, std::string tranId);
    void OnPurchaseChecked(int id, const Ref<StoreProduct>& product, const std::string& productId,
                           const std::string& tranId, bool counted, const Ref<proto::PurchaseCallBackRes>& answer);
    // Tells the analytics service what the confirmed purchase was and what it earned.
    void TrackPurchaseSuccess(int id);

    std::string _userId;
};

// The VIP pack: grants the VIP time and daily cards of a bought VIP row, and renews the daily cards.
class VIPLogic : public ZLogicBase {
public:
    void registerEvents() override;

private:
    void OnVIPBuy(int id);
    void OnFirstLoginDay();
};

// The beginner packs: registers the store rows with the purchase data and opens the welcome offers.
class ZBeginnerPackLogic : public ZLogicBase {
public:
    // The day the pack window last popped up.
    static constexpr std::string_view KEY_POP_DATE = "beginner_pack_pop_date";

    void registerEvents() override;
    // Opens the welcome offers unless they are open already, and returns them; the welcome pack button calls it.
    Handle<Object> ShowDialog();

private:
    void InitProducts();
    // The pack window may pop up again today.
    void ClearPref();
};
