#pragma once

#include "platform/base/Signal.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/PointerHandlers.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A control that the player presses. It tints its target graphic while pressed and greys it while not interactable.
class Selectable : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
public:
    static void Describe(Description<Selectable>& type);
    bool interactable = true;
    Handle<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.84f, 0.84f, 0.84f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.7f};

    bool IsPressed() const { return pressed; }
    // Interactable here and in every canvas group above.
    bool IsInteractable() const;
    // A drag elsewhere took the pointer.
    void CancelPress();

    void OnPointerDown(PointerData& pointer) override;
    void OnPointerUp(PointerData& pointer) override;
    void OnPointerClick(PointerData& pointer) override;

protected:
    void OnStarted() override;
    void OnFrame() override;
    virtual void Pressed(PointerData& pointer) {}
    virtual void Clicked(PointerData& pointer) {}

private:
    bool pressed = false;
};

class UiButton : public Selectable {
public:
    static void Describe(Description<UiButton>& type);
    Signal<> onClick;

protected:
    void Clicked(PointerData& pointer) override;
};

class UiToggle : public Selectable {
public:
    static void Describe(Description<UiToggle>& type);
    // Shown while on.
    Handle<SceneObject> checkmark;
    bool IsOn() const { return on; }
    // Raises onValueChanged only when the state changes.
    void SetIsOn(bool value);
    Signal<bool> onValueChanged;

protected:
    void Clicked(PointerData& pointer) override;

private:
    bool on = false;
};

// A value the player drags along a bar. The fill and the handle follow it.
class UiSlider : public Selectable, public DragHandler {
public:
    static void Describe(Description<UiSlider>& type);
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Signal<float> onValueChanged;

    float Value() const { return value; }
    void SetValue(float newValue);

    void OnBeginDrag(PointerData& pointer) override {}
    void OnDrag(PointerData& pointer) override;
    void OnEndDrag(PointerData& pointer) override {}

protected:
    void Pressed(PointerData& pointer) override;

private:
    void ValueAt(Vec2 screenPoint);
    void Refresh();
    float value = 0;
};

// An editable text. A click focuses it; typing goes to the focused field. onValueChanged fires only when the text
// really differs.
class UiInputField : public Selectable {
public:
    // Checks a typed character: given the text, the position it goes to and the character, the character to insert,
    // or 0 to refuse it.
    using CharacterValidator = std::function<char32_t(const std::string& text, int position, char32_t typed)>;

    static void Describe(Description<UiInputField>& type);
    Handle<UiText> textComponent;
    Handle<UiText> placeholder;
    // Characters at most; 0 for no limit.
    int characterLimit = 0;
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;
    // Each typed character passes them in turn, each seeing what the one before let through.
    std::vector<CharacterValidator> validators;

    const std::string& Text() const { return text; }
    void SetText(std::string value);
    bool IsFocused() const;
    void Insert(std::string_view typed);
    void Backspace();

private:
    void Show();
    std::string text;
};

// A choice among texts. A click opens the options below it; choosing one closes them.
class UiDropdown : public Selectable {
public:
    static void Describe(Description<UiDropdown>& type);
    std::vector<std::string> options;
    Handle<UiText> captionText;
    UiTextStyle optionStyle;
    Color optionColor = Color::White();
    Signal<int> onValueChanged;

    int Value() const { return value; }
    void SetValue(int index);
    bool IsOpen() const { return list.Get() != nullptr; }
    void Close();

protected:
    void Clicked(PointerData& pointer) override;

private:
    void Open();
    int value = 0;
    Handle<SceneObject> list;
};
