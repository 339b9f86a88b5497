#pragma once

#include "legacy_dialogs/ZLegacyDialog.h"

#include <vector>

class ZShopGemItem;
class ZShopPackItem;
template <class T>
class Description;

// Offers a pack and two gem piles in place of adverts, and leads on to the shop.
class ZMainRemoveAdDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Remove_Ads_Dialog";
    static constexpr int NUMBER_OF_GEM_ITEMS = 2;

    static void Describe(Description<ZMainRemoveAdDialog>& type);

    // Chooses and fills the pack row and the two gem rows.
    void Init();
    void InitByName() override;
    // The shop button: closes this dialog, then opens the shop.
    void OnShop();

    Handle<ZShopPackItem> _packItem;
    std::vector<Handle<ZShopGemItem>> _gemItems = std::vector<Handle<ZShopGemItem>>(NUMBER_OF_GEM_ITEMS);

protected:
    void OnCreated() override;
};
