/*
 * Keeps one page selected and passes that choice on to the attached widgets, reaching them through
 * handles so that one no longer there is skipped.
 */
#include "platform/widgets/Controller.h"

#include "platform/widgets/Widget.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

Controller::Controller(std::string name, std::vector<std::string> pages)
    : name(std::move(name)), pages(std::move(pages)) {
    // Guarantees that the initial index 0 names a real page.
    if (this->pages.empty())
        this->pages.emplace_back("0");
}

void Controller::SetSelectedIndex(int index) {
    if (index < 0 || index >= PageCount())
        throw std::out_of_range("controller " + name + " has no page " + std::to_string(index));
    if (index == selected)
        return;
    // Both indices change before Apply and the signal, so listeners read the new state. Selecting
    // the current page again raises nothing.
    previous = selected;
    selected = index;
    Apply();
    onChanged.Dispatch(*this);
}

void Controller::SetSelectedPage(std::string_view page) {
    const auto found = std::find(pages.begin(), pages.end(), page);
    if (found == pages.end())
        throw std::out_of_range("controller " + name + " has no page " + std::string(page));
    SetSelectedIndex(static_cast<int>(found - pages.begin()));
}

void Controller::AddVisibility(Widget& widget, std::set<int> shownOn) {
    shown.push_back({&widget, std::move(shownOn)});
}

void Controller::AddProperty(Widget& widget, std::string property, std::vector<Json> perPage) {
    // Gives one value per page: with 3 pages, [5] becomes [5, null, null], and surplus values are
    // dropped.
    perPage.resize(pages.size());
    properties.push_back({&widget, std::move(property), std::move(perPage)});
}

void Controller::Apply() {
    for (const Shown& entry : shown)
        if (Widget* widget = entry.widget.Get())
            widget->SetVisible(entry.pages.contains(selected));
    // A null value leaves the property as it was on the page before.
    for (const Property& entry : properties)
        if (Widget* widget = entry.widget.Get(); widget && !entry.values.at(selected).is_null())
            widget->SetProperty(entry.name, entry.values.at(selected));
}
