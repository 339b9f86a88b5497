#pragma once

#include "legacy_dialogs/ZLegacyDialog.h"
#include "platform/base/Ref.h"
#include "schema/tables/Store.h"
#include "store/SlotType.h"

#include <vector>

class RectTransform;
class ScrollView;
class ZComponentBase;
template <class T>
class Description;

// The older home screen's shop: up to two packs and four gem piles revealed one after another, every offer once the
// player expands the list. Any verified purchase closes it.
class ZMainShopDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Shop_Dialog";
    static constexpr const char* ClipOpen = "form_mid_open";
    static constexpr const char* ClipClose = "form_mid_close";
    static constexpr size_t RevealedPacks = 2;
    static constexpr size_t RevealedGems = 4;

    // One row of the shop and its store row.
    struct Item {
        Handle<ZComponentBase> comp;
        Ref<Config::IapStoreConfig::Row> entry;
    };

    static void Describe(Description<ZMainShopDialog>& type);

    // The purchase source for every row; the opener sets it right after pushing.
    void SetSlot(int slot);
    void hasPurchaseAction(bool value);
    void InitForDailyTask(int dailyTaskId) override;

    // Builds the rows; runs when the dialog starts.
    void Init();
    // The expand button: every row, in the table's order.
    void OnExpand();
    void PlayOpenAnim(Handle<ZComponentBase> comp, float delay);
    void PlayCloseAnim(Handle<ZComponentBase> comp, float delay);
    void OnClose() override;

    SlotType slot() const;
    const std::vector<Item>& allItems() const;

    Handle<SceneObject> gemPrefab;
    Handle<SceneObject> packagePrefab;
    Handle<SceneObject> expandButton;
    Handle<RectTransform> layoutRoot;
    Handle<ScrollView> scrollRect;
    Handle<RectTransform> contentRootParent;
    Handle<RectTransform> contentRoot;
    // Seconds between two row reveals.
    float AnimInterval = 0.05f;

protected:
    void OnCreated() override;
    void OnViewStarted() override;

private:
    void RebuildLayout();
    // The beginner packs the player may still buy, then the other packs.
    std::vector<Ref<Config::IapStoreConfig::Row>> PackRows() const;

    bool _hasPurchaseAction = false;
    SlotType _slot = SlotType::None;
    std::vector<Item> _allItems;
};
