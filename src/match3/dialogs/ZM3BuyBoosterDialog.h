#pragma once

#include "platform/base/Callback.h"
#include "ui/dialogs/ZGameDialogBase.h"

#include <cstdint>
#include <string>

class UiImage;
class UiText;

// Sells a pack of one booster for gems. The callback hears once: (true, gems spent) after a purchase, or (false, 0)
// when the player closes the dialog.
class ZM3BuyBoosterDialog : public ZGameDialogBase {
public:
    static void Describe(Description<ZM3BuyBoosterDialog>& type);
    static constexpr const char* dialogName = "Game_Buy_Booster_Dialog";

    void Init(const std::string& id, Callback<void(bool, int32_t)> callback);
    virtual void InitUI();
    void OnBuy();
    void BuyBooster(int32_t buyNum, int32_t gemCost);
    void FinishBuy(bool success, int32_t costGem);
    void OnClose() override;

    Handle<UiText> title;
    Handle<UiText> boosterNum;
    Handle<UiText> price;
    Handle<UiImage> icon;
    Handle<UiText> desc;

protected:
    void OnCreated() override;

    std::string _id;
    Callback<void(bool, int32_t)> _callback;
};

// Sells a pack or a single piece of a booster, from the in-level booster bar.
class ZM3BuyBooster2TypeDialog : public ZM3BuyBoosterDialog {
public:
    static void Describe(Description<ZM3BuyBooster2TypeDialog>& type);
    static constexpr const char* dialogName = "Game_Buy_Booster_2type_Dialog";

    void InitUI() override;
    void OnBuyOne();

    Handle<UiImage> oneImage;
    Handle<UiText> onePrice;
    Handle<UiText> originalPrice;

protected:
    void OnCreated() override;
};
