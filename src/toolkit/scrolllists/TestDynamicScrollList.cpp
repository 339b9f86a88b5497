/*
 * Fills a dynamic list with numbered, coloured rows built from a template. The bootstrap component
 * gives the list a provider when it starts, and the list then asks that provider for a row for
 * each index in its window. Rows are not pooled: one that leaves the window is destroyed, and a
 * new one is made when its index returns.
 */
#include "toolkit/scrolllists/TestDynamicScrollList.h"

#include "platform/base/Color.h"
#include "platform/base/Service.h"
#include "platform/canvas/Graphics.h"
#include "platform/scene/Description.h"
#include "platform/scene/Templates.h"

namespace {

// Blue, black, red, grey, yellow, magenta, cyan.
constexpr Color rowColours[] = {{0, 0, 1, 1},          {0, 0, 0, 1}, {1, 0, 0, 1}, {0.5f, 0.5f, 0.5f, 1},
                                {1, 0.92f, 0.016f, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}};

} // namespace

// Graphic and label are both optional; ApplyData skips whichever was not found.
void TestDynamicListItem::OnCreated() {
    image = GetObject()->GetComponent<Graphic>();
    if (const Handle<SceneObject> label = GetObject()->Find("label"))
        text = label->GetComponent<UiText>();
}

RectTransform& TestDynamicListItem::GetRectTransform() {
    return RectOf(*GetObject());
}

void TestDynamicListItem::ApplyData(int32_t data) {
    const int colours = static_cast<int>(std::size(rowColours));
    // The second modulo keeps negative data inside the table: 9 picks entry 2, and -1 picks entry
    // 6 instead of reading before the start.
    if (image)
        image->color = rowColours[((data % colours) + colours) % colours];
    GetObject()->name = "DATA: " + std::to_string(data);
    if (text)
        text->text = std::to_string(data);
}

TestDynamicListProvider::TestDynamicListProvider(std::string itemTemplate, int32_t count)
    : itemTemplate(std::move(itemTemplate)), count(count) {}

int32_t TestDynamicListProvider::Count() const {
    return count;
}

Handle<TestDynamicListItem> TestDynamicListProvider::CreateItem(int32_t dataIndex) {
    const Handle<SceneObject> object = Service<TemplateLibrary>().Instantiate(itemTemplate);
    // The template need not carry the component itself.
    Handle<TestDynamicListItem> item = object->GetOrAddComponent<TestDynamicListItem>();
    item->ApplyData(dataIndex);
    return item;
}

void TestDynamicListProvider::DisposeItem(const Handle<TestDynamicListItem>& item) {
    if (item)
        item->GetObject()->Destroy();
}

void TestDynamicListBootstrap::Describe(Description<TestDynamicListBootstrap>& type) {
    type.Field("_itemTemplate", &TestDynamicListBootstrap::_itemTemplate)
        .Field("_testedList", &TestDynamicListBootstrap::_testedList)
        .Field("_itemCount", &TestDynamicListBootstrap::_itemCount);
}

void TestDynamicListBootstrap::OnStarted() {
    // Setup builds the first rows at once, so the template name and the count must be set by now.
    if (_testedList)
        _testedList->Setup(std::make_shared<TestDynamicListProvider>(_itemTemplate, _itemCount));
}

REGISTER_COMPONENT(TestDynamicScrollList);
REGISTER_COMPONENT(TestDynamicListItem);
REGISTER_COMPONENT(TestDynamicListBootstrap);
