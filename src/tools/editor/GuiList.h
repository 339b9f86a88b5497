#pragma once

#include "match3/rules/ZEraseDefine.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace ZMatch3Editor {

// The entries behind one toolbar, palette or goal list of the level editors: their labels, ticks, free values and
// what each stands for. A toolbar chooses `currentIndex`; a multi-choice list ticks `selected`.
template <class T>
class GuiList {
public:
    struct Item {
        std::string name;
        std::string value;
        bool selected = false;
        T id{};
    };

    void Add(std::string name, T id, bool selected = false, std::string value = {}) {
        names.push_back(name);
        items.push_back(Item{std::move(name), std::move(value), selected, id});
    }

    int count() const { return static_cast<int>(items.size()); }

    T GetId(int index) const { return At(index).id; }
    Item& GetItem(int index) { return At(index); }
    bool IsSelected(int index) const { return At(index).selected; }
    const std::string& GetValue(int index) const { return At(index).value; }

    T GetId() const { return GetId(currentIndex); }
    Item& GetCurrentItem() { return GetItem(currentIndex); }

    void SetAllSelected(bool select) {
        for (Item& item : items)
            item.selected = select;
    }

    int32_t currentIndex = 0;
    std::vector<std::string> names;
    std::vector<Item> items;

private:
    Item& At(int index) { return const_cast<Item&>(static_cast<const GuiList&>(*this).At(index)); }
    const Item& At(int index) const {
        if (index < 0 || index >= count())
            throw std::invalid_argument("no entry " + std::to_string(index) + " in a list of " +
                                        std::to_string(count()));
        return items[size_t(index)];
    }
};

} // namespace ZMatch3Editor

// One element that a generator may drop, with its weight as typed; "0" means it does not drop.
struct DropCfgItem {
    DropCfgItem() = default;
    DropCfgItem(std::string name, ZElementName type, std::string weight);

    std::string name;
    ZElementName type{};
    std::string weight;
};

// A refill generator of the match-3 editor: what it drops and of which kind it is.
class CreatorPoint {
public:
    CreatorPoint(std::vector<DropCfgItem> cfg, CreatorType type);

    std::string GetName() const;

    std::vector<DropCfgItem> cfg;
    CreatorType type;
    std::string name;
};

// The three weights of a weight menu, as typed, and the mark that a touch paints (0 white, 1 green, 2 red).
struct EditorItemBooster {
    std::string normalWeight = "1";
    std::string special1Weight = "10";
    std::string special2Weight = "0";
    int32_t selectedIndex = 0;
};

// The collection goal as typed: pieces to collect, the drop threshold and which pieces count.
struct EditorCollectionTarget {
    std::string total = "0";
    std::string min = "0";
    bool collection1 = false;
    bool collection2 = false;
    bool collection3 = false;
};
