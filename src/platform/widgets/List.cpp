/*
 * Lays out equal slots computed from an entry's index, scrolls over them and fills items through
 * itemRenderer. Arrange is the centre: changes of count, scroll position or virtual mode call it
 * to update the scroller and place the items. A plain list keeps one child per entry, in entry
 * order, so child index and entry index agree. A virtual list instead goes through Recycle, where
 * shown maps entries to children and spare owns the detached items waiting for reuse.
 */
#include "platform/widgets/List.h"

#include "platform/widgets/Controls.h"

#include "platform/widgets/Packages.h"
#include "platform/widgets/Painter.h"
#include "platform/widgets/Stage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

void List::ConstructFromDescription(const Json& description) {
    Container::ConstructFromDescription(description);
}

void List::Setup(const Json& description) {
    Container::Setup(description);
    defaultItem = description.value("item", defaultItem);
    const std::string arrangement = description.value("layout", std::string("column"));
    layout = arrangement == "row" ? ListLayout::Row : arrangement == "flow" ? ListLayout::Flow : ListLayout::Column;
    spacing = description.value("spacing", spacing);
    // SlotOf divides by the column count, so zero or a negative number becomes 1.
    columns = std::max(1, description.value("columns", columns));
    // Has to precede SetNumItems, which would otherwise build an item for every entry.
    if (description.value("virtual", false))
        SetVirtual();
    scroller.horizontal = layout == ListLayout::Row;
    scroller.vertical = layout != ListLayout::Row;
    SetNumItems(description.value("items", 0));
}

void List::SetVirtual() {
    isVirtual = true;
    Arrange();
}

std::unique_ptr<Container> List::MakeItem() {
    // A spare item already has its click handler, so it is returned before another could be added.
    if (!spare.empty()) {
        std::unique_ptr<Container> item = std::move(spare.back());
        spare.pop_back();
        return item;
    }
    std::unique_ptr<Container> item = Service<Packages>().CreateFromUrl(defaultItem);
    if (!item)
        throw std::runtime_error("list " + Name() + " has no item component " + defaultItem);
    // The first item made fixes the slot size for the whole list; later items don't change it.
    if (templateSize == Vec2{0})
        templateSize = item->Size();
    // The handler needs a plain pointer because ownership moves to the caller; the item's address
    // stays the same.
    Container* made = item.get();
    item->AddClick({this, [this, made](ClickEvent&) { ClickedItem(*made); }});
    return item;
}

// Lets slots be computed before any item exists: first the size of a made item, then the described
// "size", then the list's width by 60.
Vec2 List::ItemSize() const {
    if (templateSize != Vec2{0})
        return templateSize;
    if (const Json* item = Service<Packages>().DescribeUrl(defaultItem); item && item->contains("size"))
        return {item->at("size").at(0).get<float>(), item->at("size").at(1).get<float>()};
    return {Size().x, 60};
}

Rect List::SlotOf(int index) const {
    const Vec2 item = ItemSize();
    switch (layout) {
    case ListLayout::Row: return {index * (item.x + spacing), 0, item.x, item.y};
    case ListLayout::Flow: {
        // With 3 columns, index 7 lands in row 2, column 1; for items of 100 by 50 and spacing 10
        // that is x 110, y 120. Slots are in content coordinates, before scrolling.
        const int row = index / columns, column = index % columns;
        return {column * (item.x + spacing), row * (item.y + spacing), item.x, item.y};
    }
    case ListLayout::Column: break;
    }
    return {0, index * (item.y + spacing), item.x, item.y};
}

void List::SetNumItems(int value) {
    count = std::max(0, value);
    // Shrinking from 5 entries to 3 clears a selection of 4 instead of moving it to another entry.
    if (selected >= count)
        selected = -1;
    if (!isVirtual) {
        // Removing from the end keeps the remaining children matched to their entries.
        while (ChildCount() > count) {
            Container& last = ChildAt(ChildCount() - 1).Cast<Container>();
            RemoveChild(last);
        }
        while (ChildCount() < count)
            AddChild(MakeItem());
        for (int i = 0; i < count; ++i)
            Render(i, ChildAt(i).Cast<Container>());
    }
    Arrange();
    // Arrange renders only items that newly came into view; those that stayed must be rendered
    // again because their data may have changed.
    if (isVirtual)
        RefreshVirtualList();
}

void List::Render(int index, Container& item) {
    // Set on each render because a reused item still carries the state of its previous entry. It
    // comes before the renderer, which may therefore override it.
    if (auto button = item.As<Button>(); button && selection != ListSelection::None)
        button->SetSelected(index == selected);
    itemRenderer(index, item);
}

void List::RefreshVirtualList() {
    for (const Shown& entry : shown)
        Render(entry.index, *entry.item);
}

void List::Arrange() {
    const Rect last = count > 0 ? SlotOf(count - 1) : Rect{};
    scroller.SetViewSize(Size());
    // The far corner of the last slot ends the content, without trailing spacing: 10 rows of 60
    // with spacing 5 give 9 * 65 + 60 = 645.
    scroller.SetContentSize(count > 0 ? last.Max() : Vec2{0});
    if (!isVirtual) {
        for (int i = 0; i < ChildCount() && i < count; ++i)
            ChildAt(i).SetPosition(SlotOf(i).Min() - scroller.Offset());
        return;
    }
    Recycle();
}

// Keeps exactly the items whose slots meet the view, reusing the ones that left it.
void List::Recycle() {
    const Rect view{scroller.Offset().x, scroller.Offset().y, Size().x, Size().y};
    const auto inView = [&](int index) { return !SlotOf(index).Intersection(view).IsEmpty(); };
    std::vector<Shown> kept;
    for (const Shown& entry : shown) {
        // The count is tested too, so entries beyond a reduced count leave even if their slot is
        // in view.
        if (entry.index < count && inView(entry.index)) {
            kept.push_back(entry);
            continue;
        }
        const int at = ChildIndex(*entry.item);
        // Detach hands over ownership, which moves to spare. An item that is no longer a child is
        // merely forgotten.
        if (at >= 0)
            spare.push_back(std::unique_ptr<Container>(static_cast<Container*>(Detach(*entry.item).release())));
    }
    // Replaced before the loop below, which looks here for entries that already have an item.
    // Items that left are in spare by now, so MakeItem can reuse them at once.
    shown = std::move(kept);
    for (int index = 0; index < count; ++index) {
        if (!inView(index))
            continue;
        if (std::any_of(shown.begin(), shown.end(), [&](const Shown& entry) { return entry.index == index; }))
            continue;
        Container& item = AddChild(MakeItem()).Cast<Container>();
        shown.push_back({index, &item});
        Render(index, item);
    }
    // Kept items move too, since their slots are fixed but the offset may have changed.
    for (const Shown& entry : shown)
        entry.item->SetPosition(SlotOf(entry.index).Min() - scroller.Offset());
}

Container* List::ItemAt(int index) const {
    if (isVirtual)
        throw std::logic_error("a virtual list has no item for every entry");
    return index >= 0 && index < ChildCount() ? &ChildAt(index).Cast<Container>() : nullptr;
}

// For a plain list this is the entry's child even when it is scrolled out of sight; only a virtual
// list answers null then.
Container* List::ShownItem(int index) const {
    if (!isVirtual)
        return index >= 0 && index < ChildCount() ? &ChildAt(index).Cast<Container>() : nullptr;
    for (const Shown& entry : shown)
        if (entry.index == index)
            return entry.item;
    return nullptr;
}

void List::ClickedItem(Container& item) {
    int index = -1;
    if (!isVirtual)
        index = ChildIndex(item);
    // The entry is looked up at click time because a reused item changes entries. In a plain list,
    // shown is empty and the child index stands.
    for (const Shown& entry : shown)
        if (entry.item == &item)
            index = entry.index;
    // A press that moved was a scroll, so it neither selects nor raises onClickItem.
    if (index < 0 || scrolled)
        return;
    if (selection == ListSelection::Single)
        SetSelectedIndex(index);
    onClickItem.Dispatch(index, item);
}

void List::SetSelectedIndex(int index) {
    selected = index >= 0 && index < count ? index : -1;
    // Entries out of view need nothing now: Render sets their state when they scroll in. The plain
    // path below updates the buttons without calling itemRenderer.
    if (isVirtual) {
        RefreshVirtualList();
        return;
    }
    for (int i = 0; i < ChildCount(); ++i)
        if (auto button = ChildAt(i).As<Button>())
            button->SetSelected(i == selected);
}

void List::ScrollToView(int index) {
    if (index < 0 || index >= count)
        return;
    scroller.ScrollToView(SlotOf(index));
    Arrange();
}

void List::Draw(Painter& painter, float parentAlpha) {
    if (IsVisible())
        DrawChildren(painter, parentAlpha * Alpha());
}

Widget* List::HitTest(Vec2 localPoint) {
    if (!IsVisible() || !IsTouchable() || !Rect{0, 0, Size().x, Size().y}.Contains(localPoint))
        return nullptr;
    Widget* hit = Container::HitTest(localPoint);
    // Gaps between items answer with the list itself, so a drag can start there as well.
    return hit ? hit : this;
}

void List::OnPointer(const StagePointer& event) {
    switch (event.phase) {
    case PointerPhase::Began:
        scroller.BeginDrag(event.point);
        pressPoint = event.point;
        scrolled = false;
        break;
    case PointerPhase::Moved:
        scroller.Drag(event.point, 1.f / 60);
        scrolled = true;
        Arrange();
        break;
    case PointerPhase::Ended:
    // scrolled is left set until the next press, so a click reported after the release is still
    // recognised as the end of a drag.
    case PointerPhase::Canceled: scroller.EndDrag(); break;
    case PointerPhase::Stationary: break;
    }
}

void List::Advance(float seconds) {
    // Standing still is not enough to stop: an offset outside 0 to MaxOffset still has to settle
    // back.
    if (!scroller.IsMoving() && scroller.Offset() == glm::clamp(scroller.Offset(), Vec2{0}, scroller.MaxOffset()))
        return;
    scroller.Advance(seconds);
    Arrange();
}
