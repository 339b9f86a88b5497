/*
 * Turns pointer events into the state of buttons, toggles, sliders, text fields and drop-downs.
 * Selectable receives the events, checks that the control is interactable and passes them to the
 * Pressed and Clicked hooks that the controls override. The controls with a value funnel input and
 * outside calls through one setter, which limits the value where needed, stores it and raises the
 * signal only on a change. Listeners therefore read the new value from the control.
 */
#include "platform/canvas/Selectables.h"

#include "platform/canvas/Canvas.h"
#include "platform/render/Text.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace {

Canvas* CanvasOf(const Component& component) {
    const Handle<Canvas> canvas = component.GetObject()->GetComponentInParent<Canvas>();
    return canvas.Get();
}

} // namespace

// Selectable

bool Selectable::IsInteractable() const {
    if (!interactable)
        return false;
    // The walk starts at the control's own object and goes up to the root; one group that is not
    // interactable is enough to block it.
    for (SceneObject* at = GetObject(); at; at = at->Parent().Get())
        if (const Handle<CanvasGroup> group = at->GetComponent<CanvasGroup>(); group && !group->interactable)
            return false;
    return true;
}

void Selectable::OnStarted() {
    if (!targetGraphic)
        targetGraphic = GetObject()->GetComponent<Graphic>();
}

void Selectable::OnFrame() {
    // The colour is written on each frame, so a colour set directly on the graphic does not last.
    // Being disabled wins over being pressed.
    if (Graphic* graphic = targetGraphic.Get())
        graphic->color = !IsInteractable() ? disabledColor : pressed ? pressedColor : normalColor;
}

void Selectable::CancelPress() {
    pressed = false;
}

void Selectable::OnPointerDown(PointerData& pointer) {
    if (!IsInteractable())
        return;
    pressed = true;
    Pressed(pointer);
}

void Selectable::OnPointerUp(PointerData&) {
    // There is no interactable check here, so a control disabled during a press does not stay
    // pressed.
    pressed = false;
}

void Selectable::OnPointerClick(PointerData& pointer) {
    if (IsInteractable())
        Clicked(pointer);
}

void UiButton::Clicked(PointerData&) {
    onClick.Dispatch();
}

// Toggle

void UiToggle::SetIsOn(bool value) {
    // Set before the comparison, so setting the current state again still brings a checkmark that
    // disagrees into line.
    if (checkmark)
        checkmark->SetActive(value);
    if (value == on)
        return;
    on = value;
    onValueChanged.Dispatch(on);
}

void UiToggle::Clicked(PointerData&) {
    SetIsOn(!on);
}

// Slider

void UiSlider::SetValue(float newValue) {
    // Needs minValue to be no greater than maxValue, as std::clamp requires.
    newValue = std::clamp(newValue, minValue, maxValue);
    if (wholeNumbers)
        newValue = std::round(newValue);
    const bool changed = newValue != value;
    value = newValue;
    // Runs for an unchanged value too, so the fill and handle also pick up a changed range.
    Refresh();
    if (changed)
        onValueChanged.Dispatch(value);
}

void UiSlider::Refresh() {
    // In a range of 10 to 30, a value of 15 gives 0.25; an empty range gives 0.
    const float share = maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0;
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = {0, 0};
        fill->anchorMax = {share, 1};
        fill->sizeDelta = Vec2{0};
        fill->anchoredPosition = Vec2{0};
    }
    if (RectTransform* handle = handleRect.Get()) {
        // Both horizontal anchors meet at the share, so the handle keeps the width in its
        // sizeDelta, whereas the fill spans from 0 to the share.
        handle->anchorMin = {share, 0};
        handle->anchorMax = {share, 1};
        handle->anchoredPosition = Vec2{0};
    }
}

void UiSlider::ValueAt(Vec2 screenPoint) {
    const RectTransform& rect = RectOf(*GetObject());
    const Vec3 local = GetObject()->WorldToLocal(Vec3(screenPoint, 0));
    const Rect area = rect.LocalRect();
    // The pivot is the origin, so area.x can be negative: a bar 200 wide with a centred pivot
    // starts at -100, and a local x of 50 gives 0.75.
    const float share = area.width > 0 ? std::clamp((local.x - area.x) / area.width, 0.f, 1.f) : 0;
    SetValue(minValue + share * (maxValue - minValue));
}

void UiSlider::Pressed(PointerData& pointer) {
    ValueAt(pointer.position);
}

void UiSlider::OnDrag(PointerData& pointer) {
    if (IsInteractable())
        ValueAt(pointer.position);
}

// Input field

void UiInputField::SetText(std::string value) {
    // The limit counts code points, not bytes: with a limit of 3, "añob" becomes "año". The
    // comparison comes after the cut, so typing into a full field raises nothing.
    if (characterLimit > 0) {
        const std::u32string characters = DecodeUtf8(value);
        if (characters.size() > static_cast<size_t>(characterLimit))
            value = EncodeUtf8(std::u32string_view(characters).substr(0, characterLimit));
    }
    if (value == text)
        return;
    text = std::move(value);
    Show();
    onValueChanged.Dispatch(text);
}

void UiInputField::Show() {
    if (UiText* shown = textComponent.Get())
        shown->text = text;
    if (UiText* hint = placeholder.Get())
        hint->SetEnabled(text.empty());
}

bool UiInputField::IsFocused() const {
    const Canvas* canvas = CanvasOf(*this);
    return canvas && canvas->Selected().Get() == GetObject();
}

void UiInputField::Insert(std::string_view typed) {
    if (!IsInteractable())
        return;
    if (validators.empty())
        return SetText(text + std::string(typed));
    std::string checked = text;
    // Typed text goes to the end, and the position counts characters, not bytes. With a
    // digits-only validator, "4a2" typed after "7" is checked at positions 1, 2 and 2 and leaves
    // "742".
    int position = static_cast<int>(DecodeUtf8(text).size());
    for (char32_t character : DecodeUtf8(typed)) {
        for (const CharacterValidator& validator : validators)
            if (character != 0 && validator)
                character = validator(checked, position, character);
        if (character == 0)
            continue;
        checked += EncodeUtf8(std::u32string(1, character));
        ++position;
    }
    // One call for the whole input, so several characters raise onValueChanged at most once.
    SetText(std::move(checked));
}

void UiInputField::Backspace() {
    std::u32string characters = DecodeUtf8(text);
    if (characters.empty() || !IsInteractable())
        return;
    // Removes a whole code point; dropping one byte could leave broken UTF-8.
    characters.pop_back();
    SetText(EncodeUtf8(characters));
}

// Drop-down

void UiDropdown::SetValue(int index) {
    if (options.empty())
        return;
    index = std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    // Written before the comparison, so choosing the initial index 0 fills the caption even though
    // no signal follows.
    if (UiText* caption = captionText.Get())
        caption->text = options[index];
    if (index == value)
        return;
    value = index;
    onValueChanged.Dispatch(value);
}

void UiDropdown::Clicked(PointerData&) {
    if (IsOpen())
        Close();
    else
        Open();
}

void UiDropdown::Open() {
    const Vec2 size = RectOf(*GetObject()).Size();
    list = SceneObject::Create("options", GetObject());
    RectTransform& area = RectOf(*list);
    // The list's top centre meets the control's bottom centre. Three options on a control 40 high
    // make a list 120 high, with the third option's top at -80.
    area.anchorMin = area.anchorMax = {0.5f, 0};
    area.pivot = {0.5f, 1};
    area.sizeDelta = {size.x, size.y * static_cast<float>(options.size())};
    list->AddComponent<UiPanel>()->color = optionColor;
    for (size_t i = 0; i < options.size(); ++i) {
        const Handle<SceneObject> option = SceneObject::Create(options[i], list.Get());
        RectTransform& rect = RectOf(*option);
        rect.anchorMin = rect.anchorMax = {0.5f, 1};
        rect.pivot = {0.5f, 1};
        rect.sizeDelta = size;
        rect.anchoredPosition = {0, -size.y * static_cast<float>(i)};
        option->AddComponent<UiPanel>()->color = Color::Clear();
        const Handle<UiText> label = option->AddComponent<UiText>();
        label->text = options[i];
        label->style = optionStyle;
        // Captured by value, so each button keeps its own index after the loop ends.
        const int index = static_cast<int>(i);
        option->AddComponent<UiButton>()->onClick.AddListener({this, [this, index] {
                                                                   SetValue(index);
                                                                   Close();
                                                               }});
    }
}

void UiDropdown::Close() {
    if (SceneObject* open = list.Get())
        open->Destroy();
    // Cleared at once, so IsOpen is false from here on and the next click opens a new list.
    list = nullptr;
}
