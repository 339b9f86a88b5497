#pragma once

#include "platform/base/Ref.h"
#include "schema/tables/Store.h"
#include "store/SlotType.h"
#include "ui/views/ZViewBase.h"

#include <string>
#include <vector>

class SceneObject;
class UiImage;
class UiText;
class ZGameDialogBase;
template <class T>
class Description;

// The offers that one store type shows: "beginner" and "package" show two, the others four. The rows marked to show
// come first, dearest first, then the default rows until the list is full.
class ZShopShowItems {
public:
    explicit ZShopShowItems(std::string type);

    static constexpr const char* SavedPicksKey = "shop.show.item.";

    const std::vector<Ref<Config::IapStoreConfig::Row>>& ShownRows() const;
    // The shown rows by their Order, then every other row of the type, dearest first.
    std::vector<Ref<Config::IapStoreConfig::Row>> GetFullList() const;

private:
    std::string _type;
    std::vector<Ref<Config::IapStoreConfig::Row>> _shown;
};

// One store offer on a row of a window: its title, picture, goods and price, and a buy button that starts the
// purchase with the slot of the window that shows it.
class ZShopOfferItem : public ZComponentBase {
public:
    static void Describe(Description<ZShopOfferItem>& type);

    void Init(const Ref<Config::IapStoreConfig::Row>& entry, const Handle<ZGameDialogBase>& parent, SlotType slot);
    // The buy button.
    void OnBuy();

    const Ref<Config::IapStoreConfig::Row>& entry() const;
    SlotType slot() const;

    Handle<UiText> titleLabel;
    Handle<UiImage> iconImage;
    Handle<UiText> amountLabel;
    Handle<UiText> priceLabel;

protected:
    void OnCreated() override;
    // The text of the goods; the gem count by default.
    virtual std::string GoodsText() const;
    void ShowPrice();

private:
    Ref<Config::IapStoreConfig::Row> _entry;
    Handle<ZGameDialogBase> _parent;
    SlotType _slot = SlotType::None;
};

// A pack of several goods.
class ZShopPackItem : public ZShopOfferItem {
public:
    static void Describe(Description<ZShopPackItem>& type);

protected:
    std::string GoodsText() const override;
};

// A pile of gems; it shows the store's price once the store is ready.
class ZShopGemItem : public ZShopOfferItem {
public:
    static void Describe(Description<ZShopGemItem>& type);

protected:
    void OnCreated() override;
};

// A beginner offer: the pack's goods, sold once. A pack that gives more than its price buys says how much more on
// its badge and shows the fuller price crossed out above its own; a pack without an extra share hides both.
class ZBeginnerPackItem : public ZShopPackItem {
public:
    static void Describe(Description<ZBeginnerPackItem>& type);

    void Init(const Ref<Config::IapStoreConfig::Row>& entry, SlotType slot);

    Handle<SceneObject> extraBadge;
    Handle<UiText> extraLabel;
    // Struck through by its child "strike", which is widened to the price.
    Handle<UiText> priceBeforeLabel;

protected:
    void OnCreated() override;

private:
    void ShowExtraShare();
};
