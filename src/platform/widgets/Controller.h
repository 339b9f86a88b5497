#pragma once

#include "platform/base/Json.h"

#include "platform/base/Object.h"
#include "platform/base/Signal.h"
#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

class Widget;

// A named set of pages of which exactly one is selected. Selecting a page shows, hides, moves, retitles and restyles
// the parts that the design attaches to it.
class Controller : public Object {
public:
    Controller(std::string name, std::vector<std::string> pages);

    const std::string& Name() const { return name; }
    int PageCount() const { return static_cast<int>(pages.size()); }
    const std::vector<std::string>& Pages() const { return pages; }

    int SelectedIndex() const { return selected; }
    const std::string& SelectedPage() const { return pages.at(selected); }
    // Throws std::out_of_range for a page that does not exist.
    void SetSelectedIndex(int index);
    void SetSelectedPage(std::string_view page);
    int PreviousIndex() const { return previous; }

    // Raised after the parts have taken on the new page.
    Signal<Controller&> onChanged;

    // For builders: the parts that follow the pages.
    void AddVisibility(Widget& widget, std::set<int> shownOn);
    void AddProperty(Widget& widget, std::string property, std::vector<Json> perPage);
    // Puts every attached part in the look of the selected page.
    void Apply();

private:
    struct Shown {
        Handle<Widget> widget;
        std::set<int> pages;
    };
    struct Property {
        Handle<Widget> widget;
        std::string name;
        std::vector<Json> values;
    };

    std::string name;
    std::vector<std::string> pages;
    int selected = 0;
    int previous = 0;
    std::vector<Shown> shown;
    std::vector<Property> properties;
};
