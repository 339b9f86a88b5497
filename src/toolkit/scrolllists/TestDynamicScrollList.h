#pragma once

#include "toolkit/scrolllists/BaseDynamicScrollList.h"

#include <string>

class Graphic;
class UiText;

// One row of the demonstration list: a coloured picture or panel with its number on it, on the text child "label".
class TestDynamicListItem : public Component, public IDynamicListItem {
public:
    RectTransform& GetRectTransform() override;
    void ApplyData(int32_t data);

protected:
    void OnCreated() override;

private:
    Handle<Graphic> image;
    Handle<UiText> text;
};

class TestDynamicScrollList : public BaseDynamicScrollList<TestDynamicListItem> {};

// Makes rows from a template; it never asks the list to drop one.
class TestDynamicListProvider : public IDynamicListProvider<TestDynamicListItem> {
public:
    TestDynamicListProvider(std::string itemTemplate, int32_t count);

    int32_t Count() const override;
    Handle<TestDynamicListItem> CreateItem(int32_t dataIndex) override;
    void DisposeItem(const Handle<TestDynamicListItem>& item) override;

private:
    std::string itemTemplate;
    int32_t count = 0;
};

// Fills its list with a provider of the given size when it starts.
class TestDynamicListBootstrap : public Component {
public:
    static void Describe(Description<TestDynamicListBootstrap>& type);

    std::string _itemTemplate;
    Handle<TestDynamicScrollList> _testedList;
    int32_t _itemCount = 5;

protected:
    void OnStarted() override;
};
