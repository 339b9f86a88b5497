/*
 * Fills the named parts of a canvas popup from settings collected beforehand. PopupConfig stores
 * each setting in a map keyed by element name, and ApplyToPopup walks the window's elements and
 * hands each one the settings stored under its name. The elements pass them on to the components
 * on their objects, which they look up once on first use. Setting a value after the window has
 * been filled changes nothing on it until the config is applied again.
 */
#include "ui/popup/PopupConfig.h"

#include "platform/animation/Animator.h"
#include "platform/base/Object.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/Selectables.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "ui/popup/PopupView.h"

// PopupElementView

void PopupElementView::Describe(Description<PopupElementView>& type) {
    type.Field("elementName", &PopupElementView::_elementName);
}
REGISTER_COMPONENT(PopupElementView);

// An element without a name of its own follows its object's name, so renaming that object changes
// which settings it receives.
std::string PopupElementView::ElementName() const {
    return _elementName.empty() ? GetObject()->name : _elementName;
}

void PopupElementView::CacheComponentsIfNeeded() {
    if (_isCached)
        return;
    // Set before the lookups and not reset, so a component added to the object later is not picked
    // up. Kinds that the object lacks may leave their handles null.
    _isCached = true;
    SceneObject& object = *GetObject();
    _spriteRend = object.GetComponent<SpriteRenderer>();
    _text = object.GetComponent<UiText>();
    _inputText = object.GetComponent<UiInputField>();
    _button = object.GetComponent<UiButton>();
    _animator = object.GetComponent<Animator>();
}

SceneObject* PopupElementView::GetElementObject() const {
    return GetObject();
}

// Returns a reference to the UiText's own string, so a later SetText shows through it. The object
// must carry a UiText.
const std::string& PopupElementView::GetText() {
    CacheComponentsIfNeeded();
    return _text->text;
}

Handle<Animator> PopupElementView::GetAnimator() {
    CacheComponentsIfNeeded();
    return _animator;
}

void PopupElementView::SetText(const std::string& text) {
    CacheComponentsIfNeeded();
    _text->text = text;
}

void PopupElementView::SetInputText(const std::string& text) {
    CacheComponentsIfNeeded();
    _inputText->SetText(text);
}

void PopupElementView::SetSprite(Ref<Sprite> sprite) {
    CacheComponentsIfNeeded();
    _spriteRend->sprite = std::move(sprite);
}

void PopupElementView::SetColor(Color color) {
    CacheComponentsIfNeeded();
    _spriteRend->color = color;
}

void PopupElementView::AddOnClick(Action onClick) {
    _onClickCallbackQueue.push_back(std::move(onClick));
}

void PopupElementView::OnPointerClick(PointerData& pointer) {
    // An action may close the window; the others still run, as the click was meant for all of them.
    const std::deque<Action> actions = _onClickCallbackQueue;
    // Runs over the copy, so an action added during a click first runs on the next one.
    for (const Action& action : actions)
        action();
}

void PopupElementView::TextInputEditEnd(Action onEditEnd) {
    CacheComponentsIfNeeded();
    _inputText->onEndEdit.AddListener({this, [onEditEnd] { onEditEnd(); }});
}

void PopupElementView::AddValidateInput(ValidateInput onValidateInput) {
    CacheComponentsIfNeeded();
    // A missing input field is reported by its type here, before the validator would be stored on
    // it.
    if (!_inputText)
        ThrowMissingObject(typeid(UiInputField));
    _inputText->validators.push_back(std::move(onValidateInput));
}

void PopupElementView::SetInteractable(bool isInteractable) {
    CacheComponentsIfNeeded();
    // Switches both this component and the button, so the two stay in step.
    SetEnabled(isInteractable);
    _button->interactable = isInteractable;
}

void PopupElementView::SetVisible(bool value) {
    // Deactivates the whole object, and with it everything placed below it.
    GetObject()->SetActive(value);
}

// PopupConfig

void PopupConfig::SetText(const std::string& elementName, const std::string& text) {
    // A second call for the same name replaces the first text, as the other map-backed setters do
    // with their values.
    _textByElementId[elementName] = text;
}

void PopupConfig::SetInputText(const std::string& elementName, const std::string& text) {
    _inputTextByElementId[elementName] = text;
}

void PopupConfig::SetSprite(const std::string& elementName, Ref<Sprite> sprite) {
    _spriteByElementId[elementName] = std::move(sprite);
}

void PopupConfig::SetColor(const std::string& elementName, Color color) {
    _spriteColorByElementId[elementName] = color;
}

void PopupConfig::SetOnClick(const std::string& elementName, Action onClick) {
    _callbackByElementId[elementName] = std::move(onClick);
}

void PopupConfig::SetOnTextInputEditEnd(const std::string& elementName, Action onEditEnd) {
    _textInputEditEndCallbackByElementId[elementName] = std::move(onEditEnd);
}

void PopupConfig::SetVisible(const std::string& elementName, bool value) {
    _visibilityByElementId[elementName] = value;
}

void PopupConfig::AddValidateInput(const std::string& elementName, ValidateInput validateInput) {
    // One validator is kept per name, so a second one replaces the first; only applying the config
    // adds to the field's list.
    _textInputOnValidateInputCallbackByElementId[elementName] = std::move(validateInput);
}

void PopupConfig::SetClickToClose(const std::string& elementName) {
    // Kept in a set, so naming an element twice still adds one close action per application.
    _clickToClose.insert(elementName);
}

Handle<PopupElementView> PopupConfig::FindElement(const std::string& elementName, PopupView& popup) const {
    // Empty handles are skipped, and with duplicate names the first element in the popup's order
    // wins.
    for (const Handle<PopupElementView>& element : popup.GetElements())
        if (element && element->ElementName() == elementName)
            return element;
    return nullptr;
}

SceneObject* PopupConfig::GetElementObject(const std::string& elementName, PopupView& popup) const {
    const Handle<PopupElementView> element = FindElement(elementName, popup);
    return element ? element->GetElementObject() : nullptr;
}

// The pointer leads to the live text of the element, so it must not be kept longer than the
// element's UiText.
const std::string* PopupConfig::GetText(const std::string& elementName, PopupView& popup) const {
    const Handle<PopupElementView> element = FindElement(elementName, popup);
    return element ? &element->GetText() : nullptr;
}

Handle<Animator> PopupConfig::GetAnimator(const std::string& elementName, PopupView& popup) const {
    const Handle<PopupElementView> element = FindElement(elementName, popup);
    return element ? element->GetAnimator() : nullptr;
}

void PopupConfig::ApplyToPopup(PopupView& popup) {
    // Every element is visited, so two elements sharing a name are both filled, whereas
    // FindElement stops at the first.
    for (const Handle<PopupElementView>& element : popup.GetElements())
        if (element)
            ApplyToElement(popup, *element);
    if (_onShow)
        _onShow(popup);
}

void PopupConfig::ApplyToElement(PopupView& popup, PopupElementView& e) {
    const std::string name = e.ElementName();
    // The close action is added before the element's own callback, so on a click the window is
    // told to close first and the callback runs after it.
    if (_clickToClose.contains(name)) {
        // The action holds a handle and tests it when clicked, so a click after the window has
        // gone does nothing.
        const Handle<PopupView> window = &popup;
        e.AddOnClick({&e, [window] {
                          if (window)
                              window->Close();
                      }});
    }
    if (_callbackByElementId.contains(name))
        e.AddOnClick(_callbackByElementId.at(name));
    if (_textInputEditEndCallbackByElementId.contains(name))
        e.TextInputEditEnd(_textInputEditEndCallbackByElementId.at(name));
    if (_textInputOnValidateInputCallbackByElementId.contains(name))
        e.AddValidateInput(_textInputOnValidateInputCallbackByElementId.at(name));
    // The checks are independent: an element may receive several settings, and whatever the config
    // does not name keeps its value from the template.
    if (_textByElementId.contains(name))
        e.SetText(_textByElementId.at(name));
    if (_inputTextByElementId.contains(name))
        e.SetInputText(_inputTextByElementId.at(name));
    if (_spriteByElementId.contains(name))
        e.SetSprite(_spriteByElementId.at(name));
    if (_spriteColorByElementId.contains(name))
        e.SetColor(_spriteColorByElementId.at(name));
    // Comes last, so a part that is hidden has already received its texts, sprite and callbacks.
    if (_visibilityByElementId.contains(name))
        e.SetVisible(_visibilityByElementId.at(name));
}
