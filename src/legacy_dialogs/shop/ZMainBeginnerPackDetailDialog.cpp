/*
 * Fills a row of item slots with the beginner offers from the game tables when the view starts,
 * then waits for a verified purchase or the close button. Both lead to the same OnClose, which
 * announces the closing once.
 */
#include "legacy_dialogs/shop/ZMainBeginnerPackDetailDialog.h"

#include "events/Store.h"
#include "legacy_dialogs/shop/ZShopItems.h"
#include "platform/canvas/RectTransform.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "tables/ZGameTableTools.h"

#include <algorithm>

REGISTER_COMPONENT(ZMainBeginnerPackDetailDialog);

void ZMainBeginnerPackDetailDialog::Describe(Description<ZMainBeginnerPackDetailDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("items", &ZMainBeginnerPackDetailDialog::items)
        .Handler("OnClose", &ZMainBeginnerPackDetailDialog::OnClose);
}

void ZMainBeginnerPackDetailDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton("panel/close", {this, [this] { OnClose(); }});
}

void ZMainBeginnerPackDetailDialog::Init() {}

void ZMainBeginnerPackDetailDialog::OnViewStarted() {
    ZLegacyDialog::OnViewStarted();
    const auto& offers = ZGameTableTools::GetBeginnerPackEntries();
    // Offers and slots are paired by index. With three slots and two offers the third slot is
    // hidden; offers beyond the last slot are not shown.
    for (size_t j = 0; j < items.size(); ++j) {
        if (!items[j])
            continue;
        if (j < offers.size())
            items[j]->Init(offers[j], SlotType::None);
        else
            items[j]->GetObject()->SetActive(false);
    }
    // A lone offer stands in the middle of the window rather than beside an empty place.
    if (std::min(offers.size(), items.size()) == 1 && items[0])
        RectOf(*items[0]->GetObject()).anchoredPosition.x = 0;
    GetEventComp().Listen<GameEvents::IAP_PurchaseVerified>({this, [this] { OnClose(); }});
}

void ZMainBeginnerPackDetailDialog::OnClose() {
    // A purchase and a tap can both ask to close; the check keeps the event from being sent twice.
    if (isClosing())
        return;
    GetEventComp().Send<GameEvents::BeginnerPackDialogClosed>();
    ZLegacyDialog::OnClose();
}
