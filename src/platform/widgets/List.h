#pragma once

#include "platform/widgets/Container.h"
#include "platform/widgets/Scroller.h"

#include <functional>
#include <string>

enum class ListLayout { Column, Row, Flow };
enum class ListSelection { None, Single };

// A scrolling list of item components. A plain list holds one item per entry; a virtual one holds only the items in
// view and hands them to the renderer again as they scroll in, so that a long list costs what a screenful costs.
class List : public Container {
public:
    List() : Container(WidgetKind::List) { clipChildren = true; }

    // The component that items are made of, as a "ui://" address.
    std::string defaultItem;
    ListLayout layout = ListLayout::Column;
    ListSelection selection = ListSelection::Single;
    float spacing = 0;
    // Items per row of a flow layout.
    int columns = 1;

    // Fills an item for an entry; it is called again whenever an item shows another entry.
    Callback<void(int index, Container& item)> itemRenderer;
    Signal<int, Container&> onClickItem;

    void SetVirtual();
    bool IsVirtual() const { return isVirtual; }
    int NumItems() const { return count; }
    void SetNumItems(int value);
    // Renders every shown item again.
    void RefreshVirtualList();
    // Only for plain lists: the item made for an entry.
    Container* ItemAt(int index) const;
    // The item that shows an entry now, or null when it is out of view.
    Container* ShownItem(int index) const;

    int SelectedIndex() const { return selected; }
    void SetSelectedIndex(int index);
    void ScrollToView(int index);
    Scroller& Scroll() { return scroller; }

    void ConstructFromDescription(const Json& description) override;
    void Setup(const Json& description) override;
    void Draw(Painter& painter, float parentAlpha) override;
    Widget* HitTest(Vec2 localPoint) override;
    void OnPointer(const StagePointer& event) override;
    // For the stage: settles a thrown scroll and keeps the items in view.
    void Advance(float seconds);

private:
    struct Shown {
        int index;
        Container* item;
    };

    Vec2 ItemSize() const;
    Rect SlotOf(int index) const;
    std::unique_ptr<Container> MakeItem();
    void Arrange();
    void Recycle();
    void Render(int index, Container& item);
    void ClickedItem(Container& item);

    Scroller scroller;
    bool isVirtual = false;
    int count = 0;
    int selected = -1;
    Vec2 templateSize{0};
    std::vector<Shown> shown;
    std::vector<std::unique_ptr<Container>> spare;
    Vec2 pressPoint{0};
    bool scrolled = false;
};
