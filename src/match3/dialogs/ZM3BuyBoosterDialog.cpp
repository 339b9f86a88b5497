/*
 * Sells boosters for gems, as a pack or, in the two-offer dialog, also one piece at a time. Init
 * stores the booster id and the callback, then calls the virtual InitUI, so that each dialog fills
 * in its own labels from the booster's table row. Both offers meet in BuyBooster, which asks for
 * the payment by event and acts on the answer. Purchase and close share the one stored _callback,
 * and whichever takes it first empties it.
 */
#include "match3/dialogs/ZM3BuyBoosterDialog.h"

#include "events/PlayerData.h"
#include "match3/dialogs/M3DialogKit.h"
#include "platform/canvas/Graphics.h"
#include "platform/scene/Description.h"
#include "playerdata/ZM3UserData.h"
#include "schema/tables/Store.h"
#include "tables/Table.h"
#include "ui/dialogs/ZUIManager.h"

namespace {

using namespace M3DialogKit;

Ref<Config::BoosterConfig::Row> BoosterRow(const std::string& id) {
    return Config::Table<Config::BoosterConfig>::FindBy_Id(id);
}

} // namespace

void ZM3BuyBoosterDialog::Describe(Description<ZM3BuyBoosterDialog>& type) {
    type.Base<ZGameDialogBase>()
        .Field("title", &ZM3BuyBoosterDialog::title)
        .Field("boosterNum", &ZM3BuyBoosterDialog::boosterNum)
        .Field("price", &ZM3BuyBoosterDialog::price)
        .Field("icon", &ZM3BuyBoosterDialog::icon)
        .Field("desc", &ZM3BuyBoosterDialog::desc)
        .Handler("OnBuy", &ZM3BuyBoosterDialog::OnBuy)
        .Handler("OnClose", &ZM3BuyBoosterDialog::OnClose);
}
REGISTER_COMPONENT(ZM3BuyBoosterDialog);

void ZM3BuyBoosterDialog::OnCreated() {
    ZGameDialogBase::OnCreated();
    StyleTexts(*GetObject());
    WireButton(GetObject(), "panel/buy", {this, &ZM3BuyBoosterDialog::OnBuy});
    WireButton(GetObject(), "panel/close", {this, &ZM3BuyBoosterDialog::OnClose});
}

void ZM3BuyBoosterDialog::Init(const std::string& id, Callback<void(bool, int32_t)> callback) {
    // The id has to be stored before InitUI runs, because InitUI finds its row by it.
    _id = id;
    _callback = std::move(callback);
    InitUI();
}

// An id without a row leaves the labels as they are, and OnBuy then does nothing.
void ZM3BuyBoosterDialog::InitUI() {
    const auto row = BoosterRow(_id);
    if (!row)
        return;
    SetText(boosterNum, "x" + std::to_string(row->BuyNum));
    SetText(price, std::to_string(row->BuyPrice));
    SetText(desc, Translate(row->Desc));
    SetText(title, Translate(row->Title));
    ShowSprite(icon, row->ResourcePck);
}

void ZM3BuyBoosterDialog::OnBuy() {
    if (const auto row = BoosterRow(_id))
        BuyBooster(row->BuyNum, row->BuyPrice);
}

// The answer may come after this call has returned, so the lambda holds its own copies and tests
// self. A refused payment changes nothing: the dialog stays open with its callback, and the player
// can try again or close.
void ZM3BuyBoosterDialog::BuyBooster(int32_t buyNum, int32_t gemCost) {
    const Handle<ZM3BuyBoosterDialog> self = this;
    const std::string id = _id;
    const auto bought = [self, id, buyNum, gemCost](bool success) {
        if (!success || !self)
            return;
        // The stock goes up before the callback runs, since the booster button repeats its press
        // there and must find at least 1.
        if (const Ref<ZM3UserData> record = ZM3UserData::Current())
            record->AddBoosterCount(id, buyNum);
        // The buyer hears once the shop has gone, so that the window below is on top again and may go on with the
        // booster it bought; a later close reports nothing.
        const auto callback = std::move(self->_callback);
        self->_callback = {};
        const Handle<ZUIManager> dialogs = ZUIManager::Instance();
        if (!dialogs) {
            callback(true, gemCost);
            return;
        }
        // The follow-up is tied to the manager, as the dialog itself is being removed, and it
        // carries copies of the callback and the price.
        dialogs->PopDialog(Handle<ZGameDialogBase>(self.Get()),
                           {dialogs.Get(), [callback, gemCost] { callback(true, gemCost); }});
    };
    GetEventComp().Send(
        GameEvents::UserCheckAndCostItem::Create(Common::ItemType::gem, gemCost, {this, bought}, id, true));
}

void ZM3BuyBoosterDialog::FinishBuy(bool success, int32_t costGem) {
    if (!_callback)
        return;
    // Emptying the member before the call means that a callback leading back here finds nothing to
    // report a second time.
    const auto callback = std::move(_callback);
    _callback = {};
    callback(success, costGem);
}

void ZM3BuyBoosterDialog::OnClose() {
    ZGameDialogBase::OnClose();
    FinishBuy(false, 0);
}

// ZM3BuyBooster2TypeDialog

void ZM3BuyBooster2TypeDialog::Describe(Description<ZM3BuyBooster2TypeDialog>& type) {
    type.Base<ZM3BuyBoosterDialog>()
        .Field("oneImage", &ZM3BuyBooster2TypeDialog::oneImage)
        .Field("onePrice", &ZM3BuyBooster2TypeDialog::onePrice)
        .Field("originalPrice", &ZM3BuyBooster2TypeDialog::originalPrice)
        .Handler("OnBuyOne", &ZM3BuyBooster2TypeDialog::OnBuyOne);
}
REGISTER_COMPONENT(ZM3BuyBooster2TypeDialog);

void ZM3BuyBooster2TypeDialog::OnCreated() {
    ZM3BuyBoosterDialog::OnCreated();
    WireButton(GetObject(), "panel/buyOne", {this, &ZM3BuyBooster2TypeDialog::OnBuyOne});
}

void ZM3BuyBooster2TypeDialog::InitUI() {
    ZM3BuyBoosterDialog::InitUI();
    const auto row = BoosterRow(_id);
    if (!row)
        return;
    SetText(onePrice, std::to_string(row->BuyPriceS));
    // This is the pack's size at the single price, to set against the pack price: at 10 gems each,
    // a pack of 3 shows 30.
    SetText(originalPrice, std::to_string(row->BuyPriceS * row->BuyNum));
    ShowSprite(oneImage, row->Resource);
}

// Takes the same path as the pack, so the buyer hears the single price as the gems spent.
void ZM3BuyBooster2TypeDialog::OnBuyOne() {
    if (const auto row = BoosterRow(_id))
        BuyBooster(1, row->BuyPriceS);
}
