/*
 * Picks store rows for a small offer window and hands them to its pack row and gem rows, which do
 * the display and the buying. Init collects candidates in one pass over the store table, sorts
 * each group by its own place number and fills the slots from the front. OnShop chains the shop
 * onto the end of this dialog's closing.
 */
#include "legacy_dialogs/shop/ZMainRemoveAdDialog.h"

#include "legacy_dialogs/shop/ZMainShopDialog.h"
#include "legacy_dialogs/shop/ZShopItems.h"
#include "platform/base/StableSort.h"
#include "platform/scene/Description.h"
#include "tables/Table.h"
#include "tables/ZGameTableTools.h"
#include "ui/dialogs/ZUIManager.h"

#include <algorithm>

REGISTER_COMPONENT(ZMainRemoveAdDialog);

namespace {

using Row = Config::IapStoreConfig::Row;

constexpr int kPackPlace = 0;
constexpr int kGemPlace = 1;

// The sort is stable, so rows with the same place keep the table's order.
void SortByPlace(std::vector<Ref<Row>>& rows, int place) {
    StableSort(rows, [place](const Ref<Row>& a, const Ref<Row>& b) {
        return a->GetRemoveAdsOrderByIndex(place) < b->GetRemoveAdsOrderByIndex(place);
    });
}

} // namespace

void ZMainRemoveAdDialog::Describe(Description<ZMainRemoveAdDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("_packItem", &ZMainRemoveAdDialog::_packItem)
        .Field("_gemItems", &ZMainRemoveAdDialog::_gemItems)
        .Handler("OnShop", &ZMainRemoveAdDialog::OnShop);
}

void ZMainRemoveAdDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton("panel/shop", {this, &ZMainRemoveAdDialog::OnShop});
    WireButton("panel/close", {this, [this] { OnClose(); }});
}

void ZMainRemoveAdDialog::InitByName() {
    Init();
}

void ZMainRemoveAdDialog::Init() {
    const auto& table = Config::Table<Config::IapStoreConfig>::Rows();
    if (table.empty())
        return;
    const Handle<ZGameDialogBase> self(this);
    std::vector<Ref<Row>> packs;
    std::vector<Ref<Row>> gems;
    for (const Ref<Row>& row : table) {
        if (!row)
            continue;
        // Place 0 keeps a row out. A pack also needs at least 1 left on its time, and a beginner
        // pack must not have been bought yet.
        if (row->GetRemoveAdsOrderByIndex(kPackPlace) != 0 && ZGameTableTools::GetPackLeftTime(*row) >= 1 &&
            (row->Type != "beginner" || ZGameTableTools::GetPurchaseCount(*row) == 0))
            packs.push_back(row);
        if (row->GetRemoveAdsOrderByIndex(kGemPlace) != 0)
            gems.push_back(row);
    }
    // Just the pack with the lowest place is shown: of places 3, 1 and 2 it is the one with 1.
    if (!packs.empty() && _packItem) {
        SortByPlace(packs, kPackPlace);
        _packItem->Init(packs.front(), self, SlotType::Popup);
    }
    // The gem rows are filled as a full set or left as they are; the pack has been dealt with by
    // then.
    if (gems.size() < static_cast<size_t>(NUMBER_OF_GEM_ITEMS))
        return;
    SortByPlace(gems, kGemPlace);
    for (size_t i = 0; i < static_cast<size_t>(NUMBER_OF_GEM_ITEMS) && i < _gemItems.size(); ++i)
        if (_gemItems[i])
            _gemItems[i]->Init(gems[i], self, SlotType::Popup);
}

void ZMainRemoveAdDialog::OnShop() {
    const Handle<ZUIManager> manager = ZUIManager::Instance();
    if (!manager || isClosing())
        return;
    // The follow-up is Unowned and captures nothing, so it does not rely on this dialog, which is
    // being closed; it looks the manager up again for the same reason.
    manager->PopDialog(Handle<ZGameDialogBase>(this),
                       {Unowned, [] {
                            const Handle<ZUIManager> dialogs = ZUIManager::Instance();
                            if (!dialogs)
                                return;
                            if (const auto shop =
                                    dialogs->PushDialog(ZMainShopDialog::DialogName).As<ZMainShopDialog>())
                                shop->SetSlot(static_cast<int>(SlotType::Popup));
                        }});
}
