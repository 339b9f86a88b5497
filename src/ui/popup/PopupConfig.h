#pragma once

#include "platform/base/Color.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Ref.h"
#include "platform/canvas/PointerHandlers.h"
#include "platform/canvas/Selectables.h"
#include "platform/inject/Mediation.h"

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

class Animator;
class PopupView;
class SceneObject;
struct Sprite;
class SpriteRenderer;
class UiButton;
class UiText;
template <class T>
class Description;

// Checks a character typed into an input field: given the text, the position and the character, the character to
// insert, or 0 to refuse it.
using ValidateInput = UiInputField::CharacterValidator;

// Names a part of a canvas popup so that a PopupConfig can fill it. Without a name of its own, the object's name is
// used.
class PopupElementView : public View, public PointerClickHandler {
public:
    static void Describe(Description<PopupElementView>& type);

    std::string ElementName() const;

    // Takes the object's text, input field, sprite, button and animator once.
    void CacheComponentsIfNeeded();
    SceneObject* GetElementObject() const;
    const std::string& GetText();
    Handle<Animator> GetAnimator();
    void SetText(const std::string& text);
    void SetInputText(const std::string& text);
    void SetSprite(Ref<Sprite> sprite);
    void SetColor(Color color);
    // Click actions run in the order added, on every click.
    void AddOnClick(Action onClick);
    void OnPointerClick(PointerData& pointer) override;
    // The edited text is not passed on.
    void TextInputEditEnd(Action onEditEnd);
    // The input field runs it on every character typed into it.
    void AddValidateInput(ValidateInput onValidateInput);
    void SetInteractable(bool isInteractable);
    void SetVisible(bool value);

private:
    std::string _elementName;
    Handle<UiText> _text;
    Handle<Animator> _animator;
    Handle<UiInputField> _inputText;
    std::deque<Action> _onClickCallbackQueue;
    Handle<SpriteRenderer> _spriteRend;
    Handle<UiButton> _button;
    bool _isCached = false;
};

// Texts, sprites, colours, clicks, input callbacks and visibility for the named elements of a canvas popup, applied
// to a window in one pass. Applying twice adds the clicks and input callbacks twice.
class PopupConfig {
public:
    void SetText(const std::string& elementName, const std::string& text);
    void SetInputText(const std::string& elementName, const std::string& text);
    void SetSprite(const std::string& elementName, Ref<Sprite> sprite);
    void SetColor(const std::string& elementName, Color color);
    void SetOnClick(const std::string& elementName, Action onClick);
    void SetOnTextInputEditEnd(const std::string& elementName, Action onEditEnd);
    void SetVisible(const std::string& elementName, bool value);
    void AddValidateInput(const std::string& elementName, ValidateInput validateInput);
    void SetClickToClose(const std::string& elementName);

    // Of the first element with that name; null when there is none.
    SceneObject* GetElementObject(const std::string& elementName, PopupView& popup) const;
    const std::string* GetText(const std::string& elementName, PopupView& popup) const;
    Handle<Animator> GetAnimator(const std::string& elementName, PopupView& popup) const;

    void ApplyToPopup(PopupView& popup);
    void ApplyToElement(PopupView& popup, PopupElementView& e);

private:
    Handle<PopupElementView> FindElement(const std::string& elementName, PopupView& popup) const;

    OrderedMap<std::string, Ref<Sprite>> _spriteByElementId;
    OrderedMap<std::string, Color> _spriteColorByElementId;
    OrderedMap<std::string, std::string> _textByElementId;
    OrderedMap<std::string, std::string> _inputTextByElementId;
    OrderedMap<std::string, Action> _callbackByElementId;
    OrderedMap<std::string, bool> _visibilityByElementId;
    OrderedMap<std::string, Action> _textInputEditEndCallbackByElementId;
    OrderedMap<std::string, ValidateInput> _textInputOnValidateInputCallbackByElementId;
    std::set<std::string> _clickToClose;
    std::function<void(PopupView&)> _onShow;
};
