/*
 * Shows a row of page dots, blocks a button for a time after each click, and guards an input
 * field's late update. The dots grow from one template icon: setting the count shows, hides or
 * clones dots, and setting the index swaps the sprites of the old and new dot. Both work on the
 * same icon list, whose first entry is the template itself. The cool-down runs as a routine
 * started by the click listener.
 */
#include "ui/controls/ZPageIndicator.h"

#include "platform/canvas/Graphics.h"
#include "platform/canvas/Layout.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TreeBuilder.h"

#include <stdexcept>

// Page dots

void ZPageIndicator::Describe(Description<ZPageIndicator>& type) {
    type.Field("_icon", &ZPageIndicator::_icon)
        .Field("_enableSprite", &ZPageIndicator::_enableSprite)
        .Field("_disableSprite", &ZPageIndicator::_disableSprite);
}

void ZPageIndicator::OnCreated() {
    _layout = GetObject()->GetComponent<LayoutGroup>();
    if (_layout)
        _layout->direction = LayoutGroup::Direction::Row;
    // The template is dot 0, so it is reused and not cloned. It keeps the disabled look until an
    // index is set.
    if (_icon) {
        _iconList = {_icon};
        _icon->art = _disableSprite;
    }
}

void ZPageIndicator::count(int value) {
    _count = value;
    UpdateIcons();
}

void ZPageIndicator::index(int value) {
    // The old dot is reset first, so setting the current index again still ends with that dot
    // highlighted.
    SetSprite(_index, _disableSprite);
    _index = value;
    SetSprite(_index, _enableSprite);
}

void ZPageIndicator::SetSprite(int dot, const std::string& sprite) {
    if (dot >= 0 && dot < static_cast<int>(_iconList.size()) && _iconList[dot])
        _iconList[dot]->art = sprite;
}

void ZPageIndicator::UpdateIcons() {
    // With five dots and a count of 3, dots 0 to 2 turn active while 3 and 4 are hidden for later
    // use.
    for (int dot = 0; dot < static_cast<int>(_iconList.size()); ++dot)
        if (_iconList[dot])
            _iconList[dot]->GetObject()->SetActive(dot < _count);
    // Only the shortfall is cloned: one dot and a count of 4 give three copies. Without a template
    // nothing is added.
    while (_icon && static_cast<int>(_iconList.size()) < _count) {
        const Handle<SceneObject> copy = TreeBuilder::Clone(*_icon->GetObject(), GetObject());
        copy->SetActive(true);
        _iconList.push_back(copy->GetComponent<UiImage>());
    }
    if (_layout)
        _layout->Arrange();
}

// Cool-down

void ZButtonCoolDown::Describe(Description<ZButtonCoolDown>& type) {
    type.Field("cdTime", &ZButtonCoolDown::cdTime);
}

void ZButtonCoolDown::OnStarted() {
    button = GetObject()->GetComponent<Selectable>();
    if (const Handle<UiButton> clickable = GetObject()->GetComponent<UiButton>())
        clickable->onClick.AddListener({this, &ZButtonCoolDown::OnBtnClick});
}

void ZButtonCoolDown::OnEnabled() {
    // Looks the component up itself, because `button` is not filled until OnStarted.
    if (const Handle<Selectable> selectable = GetObject()->GetComponent<Selectable>())
        selectable->interactable = true;
}

void ZButtonCoolDown::OnBtnClick() {
    StartRoutine(CoolDown());
}

Routine ZButtonCoolDown::CoolDown() {
    if (button)
        button->interactable = false;
    co_await Seconds(cdTime);
    // Tested again because the button may have gone during the wait.
    if (button)
        button->interactable = true;
}

// Input field

void ZInputField::OnLateFrame() {
    try {
        UiInputField::OnLateFrame();
    } catch (const std::out_of_range&) {
        // Only std::out_of_range ends here; other exceptions pass on to the caller.
        onValueChanged.Dispatch(Text());
        SetText(Text());
    }
}

REGISTER_COMPONENT(ZPageIndicator);
REGISTER_COMPONENT(ZButtonCoolDown);
REGISTER_COMPONENT(ZInputField);

int ZPageIndicator::count() const {
    return _count;
}

int ZPageIndicator::index() const {
    return _index;
}

auto ZPageIndicator::Icons() const -> const std::vector<Handle<UiImage>>& {
    return _iconList;
}
