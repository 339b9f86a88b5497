/*
 * Drives a recycling list with the caller's row callbacks, scrolls it to a given row, and sets a
 * scroll view's opening position. ZScrollRectLoop::Init builds a fresh adapter, which installs its
 * own functions on the RecyclingList; from then on the list asks the adapter to make and fill
 * rows. The adapter maps each row object to its holder, and that map links a shown row back to the
 * caller's data. The adapter must be disposed before it is replaced or dropped, since the list
 * component outlives it.
 */
#include "ui/controls/ZScrollRectLoop.h"

#include "platform/base/Log.h"
#include "platform/canvas/Canvas.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TreeBuilder.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

namespace {

constexpr float smoothScrollSeconds = 1.0f;
constexpr float middle = 0.5f;

Handle<ScrollView> ScrollOf(const Component& component) {
    return component.GetObject()->GetComponent<ScrollView>();
}

} // namespace

// Rows

void ZItemViewsHolder::Init(SceneObject& prefab, SceneObject& parent, int itemIndex) {
    root = TreeBuilder::Clone(prefab, &parent);
    root->SetActive(true);
    ItemIndex = itemIndex;
    CollectViews();
}

void ZItemViewsHolder::CollectViews() {}

// Adapter

void ZScrollRectAdapter::Init(const ZParams& parameters, Handle<RecyclingList> list) {
    this->parameters = parameters;
    this->list = list;
    // Height 0 is asked for even when the list is going to be empty, so a GetHeight callback has
    // to cope with index 0 at any count.
    list->rowHeight = GetItemHeightOf(0);
    // With a GetHeight callback the list can ask for the height of each index; otherwise it has
    // just the one rowHeight.
    if (GetHeight)
        list->heightOf = {this, [this](int index) { return GetItemHeightOf(index); }};
    // The number given to CreateViewsHolder counts the rows made so far and is not the entry to be
    // shown. The second row made gets 1 even if it first shows entry 40; renderRow sets the real
    // index later.
    list->makeRow = {this, [this](SceneObject& parent) -> Handle<SceneObject> {
                         const std::shared_ptr<ZItemViewsHolder> holder =
                             CreateViewsHolder(static_cast<int>(holders.size()));
                         if (!holder || !holder->root)
                             return nullptr;
                         // A holder from the caller, or one made under the content container, may
                         // sit under another parent. It is moved to the parent the list asked for,
                         // keeping its local placement.
                         if (holder->root->Parent().Get() != &parent)
                             holder->root->SetParent(&parent, Keep::Local);
                         // The map shares ownership, so a holder lives until Dispose even if the
                         // caller keeps no pointer to it.
                         holders[holder->root.Get()] = holder;
                         return holder->root;
                     }};
    list->renderRow = {this, [this](int index, SceneObject& row) {
                           if (ZItemViewsHolder* holder = HolderOf(&row)) {
                               // The index is set before the fill, because the callback receives
                               // just the holder and reads from it which entry to show.
                               holder->ItemIndex = index;
                               UpdateViewsHolder(*holder);
                           }
                       }};
}

void ZScrollRectAdapter::ChangeItemsCountTo(int count) {
    if (list)
        list->SetCount(count);
}

// Detaches the list's functions, which capture this adapter, before dropping the holders. It does
// not ask for the row objects to be destroyed, and calling it twice does no harm.
void ZScrollRectAdapter::Dispose() {
    if (list) {
        list->makeRow = nullptr;
        list->renderRow = nullptr;
        list->heightOf = nullptr;
    }
    holders.clear();
}

float ZScrollRectAdapter::GetItemHeightOf(int index) const {
    // The callback wins, then the template's own size; with neither, the height is 0.
    if (GetHeight)
        return GetHeight(index);
    const Handle<RectTransform> rect = parameters.prefab ? parameters.prefab->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->Size().y : 0;
}

float ZScrollRectAdapter::GetItemWidthOf(int index) const {
    if (GetWidth)
        return GetWidth(index);
    const Handle<RectTransform> rect = parameters.prefab ? parameters.prefab->GetComponent<RectTransform>() : nullptr;
    return rect ? rect->Size().x : 0;
}

std::shared_ptr<ZItemViewsHolder> ZScrollRectAdapter::CreateViewsHolder(int itemIndex) {
    // A CreateItem callback replaces the default entirely. If it returns null, makeRow gives the
    // list no row and the template is not tried instead.
    if (CreateItem)
        return CreateItem(itemIndex);
    if (!parameters.prefab || !list)
        return nullptr;
    auto holder = std::make_shared<ZItemViewsHolder>();
    SceneObject& parent = parameters.content ? *parameters.content->GetObject() : *list->GetObject();
    holder->Init(*parameters.prefab, parent, itemIndex);
    return holder;
}

void ZScrollRectAdapter::UpdateViewsHolder(ZItemViewsHolder& newOrRecycled) {
    if (FillItem)
        FillItem(newOrRecycled);
}

ZItemViewsHolder* ZScrollRectAdapter::HolderOf(const SceneObject* row) const {
    const auto found = holders.find(row);
    return found == holders.end() ? nullptr : found->second.get();
}

// The list

void ZParams::Describe(Description<ZParams>& type) {
    type.Field("content", &ZParams::content)
        .Field("prefab", &ZParams::prefab)
        .Field("NumberOfItems", &ZParams::NumberOfItems);
}

void ZScrollRectLoop::Describe(Description<ZScrollRectLoop>& type) {
    type.Field("adapterParams", &ZScrollRectLoop::adapterParams);
}

void ZScrollRectLoop::Init(int count, Handle<SceneObject> prefab, ZScrollRectAdapter::OnCreateItem createItem,
                           ZScrollRectAdapter::OnUpdateViewsHolder fillItem,
                           ZScrollRectAdapter::GetItemHeight getHeight, ZScrollRectAdapter::GetItemWidth getWidth) {
    // Canvases are laid out first, ahead of the template's size being read in the adapter's Init.
    for (const Handle<Canvas>& canvas : FindComponents<Canvas>())
        canvas->Layout();
    adapterParams.NumberOfItems = count;
    // A missing prefab is logged but does not stop the set-up: a template already held in
    // adapterParams stays in use.
    if (prefab)
        adapterParams.prefab = prefab;
    else
        Log::Error("must have a prefab");
    // The list component is reused below, so the old adapter has to let go of it first. Disposing
    // after the new Init would wipe the new adapter's functions.
    if (adapter)
        adapter->Dispose();
    adapter = std::make_unique<ZScrollRectAdapter>();
    adapter->CreateItem = std::move(createItem);
    adapter->FillItem = std::move(fillItem);
    adapter->GetHeight = std::move(getHeight);
    adapter->GetWidth = std::move(getWidth);
    Handle<RecyclingList> list = GetObject()->GetComponent<RecyclingList>();
    if (!list)
        list = GetObject()->AddComponent<RecyclingList>();
    adapter->Init(adapterParams, list);
    // The count comes last, when the functions for making and filling rows are in place.
    adapter->ChangeItemsCountTo(adapterParams.NumberOfItems);
}

ZItemViewsHolder* ZScrollRectLoop::GetItemViewsHolder(int index) const {
    if (!adapter || !adapter->List())
        return nullptr;
    return adapter->HolderOf(adapter->List()->ShownRow(index));
}

void ZScrollRectLoop::Refresh(int count) {
    if (!adapter)
        return;
    adapterParams.NumberOfItems = count;
    adapter->ChangeItemsCountTo(count);
}

void ZScrollRectLoop::ScrollTo(int index, bool immediately) {
    const Handle<ScrollView> view = ScrollOf(*this);
    if (!adapter || !adapter->List() || !view)
        return;
    const Handle<RecyclingList> list = adapter->List();
    Scroller& scroller = view->Scroll();
    // For a row at 500 with height 100 in a view 400 high, the middle is 550 and the wanted offset
    // 350. A first row of that height would give 50 - 200 = -150, which is clamped to 0, so rows
    // near the ends do not reach the middle.
    const float rowMiddle = list->RowTop(index) + list->RowHeight(index) * middle;
    const float wanted = std::clamp(rowMiddle - scroller.ViewSize().y * middle, 0.0f, scroller.MaxOffset().y);
    // A scroll still running would go on writing its own offsets over the new target, so it is
    // stopped for both the instant and the smooth case.
    scrolling.Kill();
    if (immediately) {
        scroller.SetOffset({scroller.Offset().x, wanted});
        view->Refresh();
        return;
    }
    scrolling =
        Tweens::Value(scroller.Offset().y, wanted, smoothScrollSeconds, {view, [view](float offset) {
                                                                             // The horizontal offset is read afresh at each step,
                                                                             // so sideways movement during the tween is kept.
                                                                             Scroller& s = view->Scroll();
                                                                             s.SetOffset({s.Offset().x, offset});
                                                                             view->Refresh();
                                                                         }});
}

// Hides the children of the content container and nothing more: the row count, the holders and the
// list stay as they are.
void ZScrollRectLoop::SetContentDirty() {
    if (!adapterParams.content)
        return;
    for (const Handle<SceneObject>& child : adapterParams.content->GetObject()->Children())
        child->SetActive(false);
}

void ZScrollRectLoop::OnDestroyed() {
    if (adapter)
        adapter->Dispose();
    adapter.reset();
}

// Default scroll position

void ZScrollViewDefault::Describe(Description<ZScrollViewDefault>& type) {
    type.Field("defaultPos", &ZScrollViewDefault::defaultPos);
}

void ZScrollViewDefault::OnCreated() {
    if (const Handle<ScrollView> view = ScrollOf(*this))
        view->Scroll().SetOffset(view->Scroll().Offset());
}

void ZScrollViewDefault::OnStarted() {
    const Handle<ScrollView> view = ScrollOf(*this);
    if (!view)
        return;
    view->Scroll().SetOffset(view->Scroll().Offset());
    ResetScrollView(view);
    // The reset above acts at once; the routine repeats it over the following frames.
    StartRoutine(ForceResetScrollView(view));
}

void ZScrollViewDefault::ResetScrollView(Handle<ScrollView> scrollView) {
    if (!scrollView)
        return;
    // Refreshed before MaxOffset is read, so the bottom is taken from the current content, and
    // again afterwards to show the new offset.
    scrollView->Refresh();
    Scroller& scroller = scrollView->Scroll();
    const float y = defaultPos == Pos::TOP ? 0 : scroller.MaxOffset().y;
    scroller.SetOffset({scroller.Offset().x, y});
    scrollView->Refresh();
}

Routine ZScrollViewDefault::ForceResetScrollView(Handle<ScrollView> scrollView) {
    // Ten resets with nine waits between them, as the last one does not wait. A vertical offset
    // set by anything else in these frames is overwritten by the next reset.
    for (int frame = 0; frame < FORCED_FRAMES; ++frame) {
        ResetScrollView(scrollView);
        if (frame + 1 < FORCED_FRAMES)
            co_await NextFrame{};
    }
}

REGISTER_COMPONENT(ZScrollRectLoop);
REGISTER_COMPONENT(ZScrollViewDefault);

auto ZScrollRectAdapter::List() const -> Handle<RecyclingList> {
    return list;
}
