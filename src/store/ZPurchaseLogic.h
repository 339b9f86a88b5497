#pragma once

#include "app/runtime/ZLogicBase.h"
#include "platform/base/Callback.h"
#include "platform/base/Ref.h"

#include <string>

struct StoreProduct;
namespace GameEvents {
class IAP_BuyProduct;
class IAP_PurchaseVerified;
class IAP_PurchaseFailed;
} // namespace GameEvents

// Carries a purchase from the window that asked for it to the grant: starts the store module, buys the row at the
// store, grants a verified purchase through the player data and then announces IAP_PurchaseSuccessFinal.
class ZPurchaseLogic : public ZLogicBase {
public:
    void registerEvents() override;

private:
    void OnInit(std::string uid);
    void OnBuyProduct(GameEvents::IAP_BuyProduct* buy);
    void OnPurchaseVerified(GameEvents::IAP_PurchaseVerified* verified);
    void OnPurchaseFailed(GameEvents::IAP_PurchaseFailed* failed);
    // The goods were granted: counts the purchase where no server can confirm it.
    void OnPurchaseSuccess(int id, std::string tranId);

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

// The beginner packs: registers the store rows with the purchase data. The packs themselves are not sold.
class ZBeginnerPackLogic : public ZLogicBase {
public:
    void registerEvents() override;
    // Nothing calls it; the pack dialog is not part of this game, so it returns nothing.
    Handle<Object> ShowDialog();

private:
    void InitProducts();
};
