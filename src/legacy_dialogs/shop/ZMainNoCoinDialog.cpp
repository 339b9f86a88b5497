/*
 * Tells the player that coins are short and waits for more to arrive, and in a second dialog sends
 * the player off to earn some. Init stores the caller's request and listens for added items; a
 * coin gain passes through OnCoinsAdded and Refresh to Trigger, which runs the request. The
 * listener belongs to the open dialog and is removed on closing.
 */
#include "legacy_dialogs/shop/ZMainNoCoinDialog.h"

#include "app/runtime/ZGameRuntime.h"
#include "events/Match3.h"
#include "events/PlayerData.h"
#include "events/Tile.h"
#include "legacy_dialogs/shop/ZMainShopDialog.h"
#include "platform/canvas/Graphics.h"
#include "platform/scene/Description.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Common.h"
#include "ui/dialogs/ZUIManager.h"

#include <string>
#include <utility>

REGISTER_COMPONENT(ZMainNoCoinDialog);
REGISTER_COMPONENT(ZMainGetCoinDialog);

// ZMainNoCoinDialog

void ZMainNoCoinDialog::Describe(Description<ZMainNoCoinDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("txtCoin", &ZMainNoCoinDialog::txtCoin)
        .Field("txtGem", &ZMainNoCoinDialog::txtGem)
        .Field("clrCurrent", &ZMainNoCoinDialog::clrCurrent)
        .Handler("BtnBuy_OnClick", &ZMainNoCoinDialog::BtnBuy_OnClick)
        .Handler("OnClose", &ZMainNoCoinDialog::OnClose);
}

void ZMainNoCoinDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton("panel/buy", {this, &ZMainNoCoinDialog::BtnBuy_OnClick});
    WireButton("panel/close", {this, [this] { OnClose(); }});
}

void ZMainNoCoinDialog::InitByName() {
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    // Opened by name there is no request to resume, so coins that arrive later trigger nothing.
    // Missing user data counts as an empty purse.
    Init(user ? user->GetCoins() : 0, 0, {});
}

void ZMainNoCoinDialog::Init(int64_t current, int64_t need, Action request) {
    _elistener = GetEventComp().Listen<GameEvents::UserAddItem>({this, [this](GameEvents::UserAddItem* added) {
                                                                     if (added->itemType == Common::ItemType::coin)
                                                                         OnCoinsAdded();
                                                                 }});
    // Kept because the listener calls OnCoinsAdded later, when Init's arguments are gone.
    _need = need;
    _requestEvent = std::move(request);
    // The purse as it stands, in the colour of a shortfall; the hook below may draw more.
    SetRawText(txtCoin, std::to_string(current));
    if (txtCoin)
        txtCoin->color = clrCurrent;
    Refresh(current, need);
}

void ZMainNoCoinDialog::OnCoinsAdded() {
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    const int64_t coins = user ? user->GetCoins() : 0;
    // A result below 1 lets the stored request go ahead; the 0 that Refresh returns passes this
    // test.
    if (Refresh(coins, _need) < 1 && _requestEvent)
        Trigger();
}

int64_t ZMainNoCoinDialog::Refresh(int64_t current, int64_t need) {
    // A hook point for scripts.
    static_cast<void>(current);
    static_cast<void>(need);
    return 0;
}

void ZMainNoCoinDialog::Trigger() {
    if (_requestEvent) {
        // A stored request takes the place of the general Gem2Coin event; the two are not both
        // sent.
        _requestEvent();
        return;
    }
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    GetEventComp().Send(GameEvents::Gem2Coin::Create(user ? user->GetCoins() : 0, user ? user->GetGems() : 0));
}

void ZMainNoCoinDialog::BtnBuy_OnClick() {
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    if (!user || user->GetGems() >= _costGem)
        return;
    const Handle<ZUIManager> manager = ZUIManager::Instance();
    // The slot can only be set on a shop that was really pushed: a missing manager or a dialog of
    // another type leaves `shop` null, and nothing more happens.
    if (const auto shop = manager ? manager->PushDialog(ZMainShopDialog::DialogName).As<ZMainShopDialog>() : nullptr)
        shop->SetSlot(static_cast<int>(SlotType::NoGem));
}

void ZMainNoCoinDialog::OnClose() {
    if (isClosing())
        return;
    ZLegacyDialog::OnClose();
    // Once removed, later coin gains can no longer run the request. The exchange clears the field
    // as well, so the same listener is not removed twice.
    if (_elistener)
        GetEventComp().RemoveListener(std::exchange(_elistener, nullptr));
}

// ZMainGetCoinDialog

void ZMainGetCoinDialog::Describe(Description<ZMainGetCoinDialog>& type) {
    type.Base<ZLegacyDialog>().Handler("OnConfirm", &ZMainGetCoinDialog::OnConfirm);
}

void ZMainGetCoinDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton("panel/go", {this, &ZMainGetCoinDialog::OnConfirm});
    WireButton("panel/close", {this, [this] { OnClose(); }});
}

void ZMainGetCoinDialog::OnConfirm() {
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    // The level is read at the moment of the tap, with 1 standing in when there is no user data.
    // The event goes out before the dialog closes.
    GetEventComp().Send(GameEvents::ErasePrepare::Create(user ? user->GetLevel() : 1));
    OnClose();
}
