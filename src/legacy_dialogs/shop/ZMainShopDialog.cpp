/*
 * Builds a shop list out of two hidden templates and reveals its rows in steps. When the view
 * starts, Init clones one row per offer into _allItems, schedules the opening of the first few and
 * leaves the others inactive; OnExpand later sorts that same list and reveals the whole of it.
 * Each reveal goes through PlayOpenAnim, which lays the list out again because a row has just
 * appeared. _slot has to be set before Init, since the rows take it when they are filled. The
 * close button and a verified purchase both end in OnClose.
 */
#include "legacy_dialogs/shop/ZMainShopDialog.h"

#include "core/scene/GameObjectUtils.h"
#include "events/Store.h"
#include "legacy_dialogs/shop/ZShopItems.h"
#include "platform/base/StableSort.h"
#include "platform/canvas/Layout.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollView.h"
#include "platform/canvas/Selectables.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TreeBuilder.h"
#include "tables/ZGameTableTools.h"
#include "ui/dialogs/ZUIManager.h"

#include <algorithm>

REGISTER_COMPONENT(ZMainShopDialog);

void ZMainShopDialog::Describe(Description<ZMainShopDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("gemPrefab", &ZMainShopDialog::gemPrefab)
        .Field("packagePrefab", &ZMainShopDialog::packagePrefab)
        .Field("expandButton", &ZMainShopDialog::expandButton)
        .Field("layoutRoot", &ZMainShopDialog::layoutRoot)
        .Field("scrollRect", &ZMainShopDialog::scrollRect)
        .Field("contentRootParent", &ZMainShopDialog::contentRootParent)
        .Field("contentRoot", &ZMainShopDialog::contentRoot)
        .Field("AnimInterval", &ZMainShopDialog::AnimInterval)
        .Handler("OnExpand", &ZMainShopDialog::OnExpand)
        .Handler("OnClose", &ZMainShopDialog::OnClose);
}

void ZMainShopDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    if (scrollRect)
        scrollRect->SetEnabled(false);
    if (expandButton)
        WireButton(expandButton->GetComponent<UiButton>(), {this, &ZMainShopDialog::OnExpand});
    WireButton("panel/close", {this, [this] { OnClose(); }});
}

void ZMainShopDialog::OnViewStarted() {
    ZLegacyDialog::OnViewStarted();
    Init();
    // Whatever was bought, the shop has done its part.
    GetEventComp().Listen<GameEvents::IAP_PurchaseVerified>({this, [this] { OnClose(); }});
}

void ZMainShopDialog::SetSlot(int slot) {
    _slot = static_cast<SlotType>(slot);
}

void ZMainShopDialog::InitForDailyTask(int dailyTaskId) {
    // The older home screen hands the shop its slot through this hook.
    ZLegacyDialog::InitForDailyTask(dailyTaskId);
    SetSlot(dailyTaskId);
}

void ZMainShopDialog::hasPurchaseAction(bool value) {
    _hasPurchaseAction = value;
}

std::vector<Ref<Config::IapStoreConfig::Row>> ZMainShopDialog::PackRows() const {
    std::vector<Ref<Config::IapStoreConfig::Row>> rows;
    // A beginner pack drops out once it is bought or its time has run down to 0; the other packs
    // are added without these checks.
    for (const auto& row : ZShopShowItems("beginner").GetFullList())
        if (ZGameTableTools::GetPurchaseCount(*row) == 0 && ZGameTableTools::GetPackLeftTime(*row) > 0)
            rows.push_back(row);
    const auto packages = ZShopShowItems("package").GetFullList();
    rows.insert(rows.end(), packages.begin(), packages.end());
    return rows;
}

// Rows are made for the hidden offers too, so OnExpand has nothing left to build. A missing
// template skips its whole group.
void ZMainShopDialog::Init() {
    _allItems.clear();
    const auto packs = PackRows();
    const auto gems = ZShopShowItems("gem").GetFullList();
    const Handle<ZGameDialogBase> self(this);
    float delay = 0;
    if (packagePrefab) {
        packagePrefab->SetActive(false);
        for (size_t b = 0; b < packs.size(); ++b) {
            const Handle<SceneObject> copy = TreeBuilder::Clone(*packagePrefab, packagePrefab->Parent().Get());
            const Handle<ZShopPackItem> item = copy->GetComponent<ZShopPackItem>();
            // With AnimInterval 0.05 and two packs, the packs open at 0 and 0.05 and the first
            // four gem rows at 0.10, 0.10, 0.15 and 0.15, as delay runs on from one group to the
            // next.
            if (b < RevealedPacks) {
                copy->SetActive(true);
                PlayOpenAnim(item, delay);
                delay += AnimInterval;
            } else {
                copy->SetActive(false);
            }
            if (item)
                item->Init(packs[b], self, _slot);
            // The row is listed even when the copy has no ZShopPackItem, which is why the loops
            // over _allItems check comp.
            _allItems.push_back({item, packs[b]});
        }
    }
    if (gemPrefab) {
        gemPrefab->SetActive(false);
        for (size_t a = 0; a < gems.size(); ++a) {
            const Handle<SceneObject> copy = TreeBuilder::Clone(*gemPrefab, gemPrefab->Parent().Get());
            const Handle<ZShopGemItem> item = copy->GetComponent<ZShopGemItem>();
            if (a < RevealedGems) {
                copy->SetActive(true);
                PlayOpenAnim(item, delay);
                // Gem rows come two at a time.
                if (a % 2 == 1)
                    delay += AnimInterval;
            } else {
                copy->SetActive(false);
            }
            if (item)
                item->Init(gems[a], self, _slot);
            _allItems.push_back({item, gems[a]});
        }
    }
    // The first rows are still active here, so the layout and the width used for centring are
    // worked out before they are hidden again.
    RebuildLayout();
    // Half the spare width becomes the x offset: a parent 1000 wide and content 800 wide give 100.
    if (contentRoot && contentRootParent)
        contentRoot->anchoredPosition = {(contentRootParent->Size().x - contentRoot->Size().x) * 0.5f, 0};
    // The scheduled reveals show the first rows again, one after another.
    for (const Item& item : _allItems)
        if (item.comp && item.comp->GetObject()->IsActiveSelf())
            item.comp->GetObject()->SetActive(false);
}

void ZMainShopDialog::RebuildLayout() {
    if (!layoutRoot)
        return;
    if (const Handle<LayoutGroup> layout = layoutRoot->GetObject()->GetComponent<LayoutGroup>())
        layout->Arrange();
    if (const Handle<SizeFitter> fitter = layoutRoot->GetObject()->GetComponent<SizeFitter>())
        fitter->Fit();
    if (scrollRect)
        scrollRect->Refresh();
}

// The row is checked again when the delay ends, because it may be gone by then.
void ZMainShopDialog::PlayOpenAnim(Handle<ZComponentBase> comp, float delay) {
    ComponentExt::Delay(*this, delay, {this, [this, comp] {
                                           if (!comp)
                                               return;
                                           comp->GetObject()->SetActive(true);
                                           comp->PlayAnimation(ClipOpen, {});
                                           RebuildLayout();
                                       }});
}

void ZMainShopDialog::PlayCloseAnim(Handle<ZComponentBase> comp, float delay) {
    ComponentExt::Delay(*this, delay, {this, [comp] {
                                           if (comp)
                                               comp->PlayAnimation(ClipClose, {});
                                       }});
}

void ZMainShopDialog::OnExpand() {
    if (scrollRect)
        scrollRect->SetEnabled(true);
    // Rows with equal Order keep the order in which they were built, packs before gems, because
    // the sort is stable.
    StableSort(_allItems, [](const Item& a, const Item& b) { return a.entry->Order < b.entry->Order; });
    float delay = 0;
    for (size_t i = 0; i < _allItems.size(); ++i) {
        const Item& item = _allItems[i];
        if (!item.comp)
            continue;
        // Rows already on show are hidden as well, so that the full list opens from its first row
        // on; the sibling index follows the sorted position.
        item.comp->GetObject()->SetActive(false);
        item.comp->GetObject()->SetSiblingIndex(static_cast<int>(i));
        PlayOpenAnim(item.comp, delay);
        delay += AnimInterval;
    }
    if (expandButton)
        expandButton->SetActive(false);
    RebuildLayout();
}

void ZMainShopDialog::OnClose() {
    // A second call while closing is ignored, which matters because the button and the purchase
    // event can both arrive.
    if (isClosing())
        return;
    // Rows that are not visible get no closing clip. The pop is requested right away, without
    // waiting for the 0.1 second delay of the clips.
    for (const Item& item : _allItems)
        if (item.comp && item.comp->GetObject()->IsActiveInHierarchy())
            PlayCloseAnim(item.comp, 0.1f);
    if (const Handle<ZUIManager> manager = ZUIManager::Instance())
        manager->PopDialog(Handle<ZGameDialogBase>(this), {});
}

SlotType ZMainShopDialog::slot() const {
    return _slot;
}

auto ZMainShopDialog::allItems() const -> const std::vector<Item>& {
    return _allItems;
}
