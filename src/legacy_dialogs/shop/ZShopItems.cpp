/*
 * Decides which store rows are offered for a type, and shows and sells a single one.
 * ZShopShowItems reads the store table in its constructor to fix a short shown list, and
 * GetFullList puts the remaining rows of the type behind it. An offer row takes its data in Init,
 * asks the virtual GoodsText for the goods and sends a buy event with its row id and slot when
 * pressed. Prices are written by ShowPrice, which gem and beginner rows run again when the store
 * reports that it is ready.
 */
#include "legacy_dialogs/shop/ZShopItems.h"

#include "core/ZGameEventComponent.h"
#include "core/utils/GameUtils.h"
#include "events/Store.h"
#include "legacy_dialogs/ZLegacyDialog.h"
#include "legacy_dialogs/shop/ZMainShopDialog.h"
#include "platform/base/Service.h"
#include "platform/base/StableSort.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Selectables.h"
#include "platform/content/Settings.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "schema/records/Common.h"
#include "store/IapStoreExtend.h"
#include "store/ZIAP.h"
#include "tables/Table.h"

#include <algorithm>
#include <utility>

REGISTER_COMPONENT(ZShopOfferItem);
REGISTER_COMPONENT(ZShopPackItem);
REGISTER_COMPONENT(ZShopGemItem);
REGISTER_COMPONENT(ZBeginnerPackItem);

namespace {

constexpr size_t kSmallShelf = 2;
constexpr size_t kLargeShelf = 4;

size_t ShelfSize(const std::string& type) {
    return type == "beginner" || type == "package" ? kSmallShelf : kLargeShelf;
}

using Rows = std::vector<Ref<Config::IapStoreConfig::Row>>;

void DearestFirst(Rows& rows) {
    StableSort(rows, [](const auto& a, const auto& b) { return a->PurchaseDollar > b->PurchaseDollar; });
}

bool Contains(const Rows& rows, const Ref<Config::IapStoreConfig::Row>& row) {
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

} // namespace

// ZShopShowItems

ZShopShowItems::ZShopShowItems(std::string type) : _type(std::move(type)) {
    // Constructing this object also writes to the settings, so even a caller that just wants the
    // list saves the picks.
    Rows marked;
    Rows defaults;
    for (const Ref<Config::IapStoreConfig::Row>& row : Config::Table<Config::IapStoreConfig>::Rows()) {
        if (!row || row->Type != _type)
            continue;
        // A row can carry both marks and land in both lists; the Contains check below keeps it
        // from being shown twice.
        if (row->IsShow == 1)
            marked.push_back(row);
        if (row->DefaultShow == 1)
            defaults.push_back(row);
    }
    DearestFirst(marked);
    const size_t shelf = ShelfSize(_type);
    for (const auto& row : marked)
        if (_shown.size() < shelf)
            _shown.push_back(row);
    // Only marked rows are saved, dearest first and joined by commas, such as 12,7; the defaults
    // are added afterwards and stay out of the setting.
    std::string picks;
    for (const auto& row : _shown)
        picks += (picks.empty() ? "" : ",") + std::to_string(row->Id);
    Service<Settings>().SetString(SavedPicksKey + _type, picks);
    // Defaults fill the places left, in table order: a gem shelf of 4 with 3 marked rows takes one
    // default.
    for (const auto& row : defaults)
        if (_shown.size() < shelf && !Contains(_shown, row))
            _shown.push_back(row);
}

const Rows& ZShopShowItems::ShownRows() const {
    return _shown;
}

// The sort works on a copy, so ShownRows keeps its own order, marked rows by price and then the
// defaults.
Rows ZShopShowItems::GetFullList() const {
    Rows list = _shown;
    StableSort(list, [](const auto& a, const auto& b) { return a->Order < b->Order; });
    Rows others;
    for (const Ref<Config::IapStoreConfig::Row>& row : Config::Table<Config::IapStoreConfig>::Rows())
        if (row && row->Type == _type && !Contains(_shown, row))
            others.push_back(row);
    DearestFirst(others);
    list.insert(list.end(), others.begin(), others.end());
    return list;
}

// ZShopOfferItem

void ZShopOfferItem::Describe(Description<ZShopOfferItem>& type) {
    type.Field("titleLabel", &ZShopOfferItem::titleLabel)
        .Field("iconImage", &ZShopOfferItem::iconImage)
        .Field("amountLabel", &ZShopOfferItem::amountLabel)
        .Field("priceLabel", &ZShopOfferItem::priceLabel)
        .Handler("OnBuy", &ZShopOfferItem::OnBuy);
}

void ZShopOfferItem::OnCreated() {
    ZComponentBase::OnCreated();
    if (const Handle<SceneObject> buy = GetObject()->Find("buy"))
        ZLegacyDialog::WireButton(buy->GetComponent<UiButton>(), {this, &ZShopOfferItem::OnBuy});
}

// The fields are stored before the check, so with an empty entry OnBuy and ShowPrice do nothing,
// while the labels keep their last text.
void ZShopOfferItem::Init(const Ref<Config::IapStoreConfig::Row>& entry, const Handle<ZGameDialogBase>& parent,
                          SlotType slot) {
    _entry = entry;
    _parent = parent;
    _slot = slot;
    if (!_entry)
        return;
    ZLegacyDialog::SetLabel(titleLabel, _entry->Title);
    GameUtils::SetResourceByPath(iconImage.Get(), _entry->IconRes, false);
    ZLegacyDialog::SetRawText(amountLabel, GoodsText());
    ShowPrice();
}

std::string ZShopOfferItem::GoodsText() const {
    return _entry ? std::to_string(IapStoreExtend::GetGem(*_entry)) : "";
}

void ZShopOfferItem::ShowPrice() {
    if (_entry)
        ZLegacyDialog::SetRawText(priceLabel, ZIAP::Instance().GetLocalizedPriceById(_entry->Id));
}

void ZShopOfferItem::OnBuy() {
    if (!_entry)
        return;
    GetEventComp().Send(GameEvents::IAP_BuyProduct::Create(_entry->Id, _slot, 0));
    // Only a row that sits in a ZMainShopDialog passes this cast; for other windows the buy event
    // is all that happens.
    if (const Handle<ZMainShopDialog> shop = _parent.As<ZMainShopDialog>())
        shop->hasPurchaseAction(true);
}

const Ref<Config::IapStoreConfig::Row>& ZShopOfferItem::entry() const {
    return _entry;
}

SlotType ZShopOfferItem::slot() const {
    return _slot;
}

// ZShopPackItem

void ZShopPackItem::Describe(Description<ZShopPackItem>& type) {
    type.Base<ZShopOfferItem>();
}

// Rewards of 3 and 5 read as x3 and x5 with two spaces between them; empty entries in the list are
// skipped.
std::string ZShopPackItem::GoodsText() const {
    std::string goods;
    if (!entry())
        return goods;
    for (const Ref<Common::Item>& reward : entry()->Reward)
        if (reward)
            goods += (goods.empty() ? "x" : "  x") + std::to_string(reward->Num);
    return goods;
}

// ZShopGemItem

void ZShopGemItem::Describe(Description<ZShopGemItem>& type) {
    type.Base<ZShopOfferItem>();
}

void ZShopGemItem::OnCreated() {
    ZShopOfferItem::OnCreated();
    GetEventComp().Listen<GameEvents::IAP_InitSuccess>({this, [this] { ShowPrice(); }});
    GetEventComp().Listen<GameEvents::IAP_PurchaseVerified>({this, [] {}});
}

// ZBeginnerPackItem

void ZBeginnerPackItem::Describe(Description<ZBeginnerPackItem>& type) {
    type.Base<ZShopPackItem>()
        .Field("extraBadge", &ZBeginnerPackItem::extraBadge)
        .Field("extraLabel", &ZBeginnerPackItem::extraLabel)
        .Field("priceBeforeLabel", &ZBeginnerPackItem::priceBeforeLabel);
}

void ZBeginnerPackItem::OnCreated() {
    ZShopPackItem::OnCreated();
    GetEventComp().Listen<GameEvents::IAP_InitSuccess>({this, [this] { ShowPrice(); }});
}

// No parent window is given, so OnBuy has no shop to tell. The badge step comes second because it
// reads the entry that the first step stores.
void ZBeginnerPackItem::Init(const Ref<Config::IapStoreConfig::Row>& entry, SlotType slot) {
    ZShopOfferItem::Init(entry, nullptr, slot);
    ShowExtraShare();
}

void ZBeginnerPackItem::ShowExtraShare() {
    // A missing entry counts as a share of 0. The later use of entry() relies on this, as it is
    // reached only with a share above 0.
    const int32_t extra = entry() ? entry()->ExtraPercent : 0;
    const bool shown = extra > 0;
    ZLegacyDialog::SetActive(extraBadge, shown);
    if (shown)
        ZLegacyDialog::SetLabel(extraLabel, "TID_CODE_BEGINNER_PACK_EXTRA", extra);
    if (!priceBeforeLabel)
        return;
    SceneObject& before = *priceBeforeLabel->GetObject();
    before.SetActive(shown);
    if (!shown)
        return;
    ZLegacyDialog::SetRawText(priceBeforeLabel, IapStoreExtend::GetPriceBeforeSale(*entry()));
    // The stroke runs across the price as it is set, a little past either end, rather than across the whole box.
    if (const Handle<SceneObject> strike = before.Find("strike")) {
        // With the overhang of 8, a price 120 wide gets a stroke of 128; in a box 124 wide the
        // stroke stops at 124.
        constexpr float overhang = 8;
        RectOf(*strike).sizeDelta.x = std::min(priceBeforeLabel->Layout().size.x + overhang, RectOf(before).Size().x);
    }
}
