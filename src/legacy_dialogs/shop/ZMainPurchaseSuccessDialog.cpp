/*
 * Fills a thank-you window from one store row and holds the caller's follow-up until it closes.
 * Init keeps the row and the callback, writes the title and gem count, then clones boosterItem
 * into one chip for each booster with a positive count. The row has to be stored before InitItems
 * runs, because that step reads _entry without a check. OnClose runs the callback after the base
 * class has closed.
 */
#include "legacy_dialogs/shop/ZMainPurchaseSuccessDialog.h"

#include "platform/canvas/Graphics.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TreeBuilder.h"
#include "store/IapStoreExtend.h"
#include "tables/Table.h"

#include <utility>

REGISTER_COMPONENT(ZMainPurchaseSuccessDialog);

namespace {

constexpr int kSecondsPerHour = 3600;

} // namespace

void ZMainPurchaseSuccessDialog::Describe(Description<ZMainPurchaseSuccessDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("title", &ZMainPurchaseSuccessDialog::title)
        .Field("txtGem", &ZMainPurchaseSuccessDialog::txtGem)
        .Field("boosterItem", &ZMainPurchaseSuccessDialog::boosterItem)
        .Handler("OnClose", &ZMainPurchaseSuccessDialog::OnClose);
}

void ZMainPurchaseSuccessDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton("panel/ok", {this, [this] { OnClose(); }});
    WireButton("panel/close", {this, [this] { OnClose(); }});
}

void ZMainPurchaseSuccessDialog::InitByName() {
    // Opened by name alone, it thanks for the first gem pile of the store.
    for (const Ref<Config::IapStoreConfig::Row>& row : Config::Table<Config::IapStoreConfig>::Rows())
        if (row && row->Type == "gem") {
            Init(row, {});
            return;
        }
}

// An empty row leaves the labels and chips untouched, yet the callback is already stored and still
// runs on close.
void ZMainPurchaseSuccessDialog::Init(const Ref<Config::IapStoreConfig::Row>& entry, Action callback) {
    _entry = entry;
    _callback = std::move(callback);
    if (!_entry)
        return;
    InitUI(*_entry);
    InitItems();
}

void ZMainPurchaseSuccessDialog::InitUI(const Config::IapStoreConfig::Row& entry) {
    if (title)
        SetLabel(title, entry.Title);
    SetRawText(txtGem, std::to_string(IapStoreExtend::GetGem(entry)));
}

void ZMainPurchaseSuccessDialog::InitItems() {
    if (!boosterItem)
        return;
    // boosterItem is only a pattern: it stays hidden, and AddItem turns on the copies made from
    // it.
    boosterItem->SetActive(false);
    IapStoreExtend::ForAllBoosters(*_entry, {this, [this](std::string itemId, int32_t count) {
                                                 if (count > 0)
                                                     AddItem(itemId, count);
                                             }});
}

void ZMainPurchaseSuccessDialog::AddItem(const std::string& itemId, int32_t count) {
    const Handle<SceneObject> chip = TreeBuilder::Clone(*boosterItem, boosterItem->Parent().Get());
    chip->SetActive(true);
    const Handle<SceneObject> imageObject = chip->Find("Image");
    const Handle<SceneObject> textObject = chip->Find("Text");
    const Handle<UiText> text = textObject ? textObject->GetComponent<UiText>() : nullptr;
    // Unlimited energy is counted in seconds and shown in whole hours: 7200 / 3600 gives 2. Other
    // boosters show a plain count such as x3.
    if (itemId == UnlimitedEnergy)
        SetLabel(text, "TID_CODE_HOUR", count / kSecondsPerHour);
    else
        SetRawText(text, "x" + std::to_string(count));
    // The booster table is asked first; unlimited energy falls back to its row in the item table.
    // With neither row the icon path stays empty.
    std::string icon;
    if (const auto booster = Config::Table<Config::BoosterConfig>::FindBy_Id(itemId))
        icon = booster->Resource;
    else if (itemId == UnlimitedEnergy)
        if (const auto item = Config::Table<Config::ItemConfig>::FindBy_Id(UnlimitedEnergyItem))
            icon = item->Icon;
    if (imageObject)
        SetPicture(imageObject->GetComponent<UiImage>(), icon);
}

void ZMainPurchaseSuccessDialog::OnClose() {
    if (isClosing())
        return;
    ZLegacyDialog::OnClose();
    // The exchange empties _callback before the call, so a callback that comes back into this
    // dialog finds nothing to run twice.
    if (_callback)
        std::exchange(_callback, {})();
}
