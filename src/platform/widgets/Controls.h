#pragma once

#include "platform/widgets/Container.h"
#include "platform/widgets/Visuals.h"

#include <string>

// A component with a title and an icon: the children named "title" and "icon", where it has them.
class Label : public Container {
public:
    explicit Label(WidgetKind kind = WidgetKind::Label) : Container(kind) {}

    std::string Title() const;
    void SetTitle(std::string value);
    // Also reads the title and the icon that the package gives this instance.
    void Setup(const Json& description) override;
    std::string Icon() const;
    void SetIcon(std::string value);

    void SetProperty(std::string_view property, const Json& value) override;
    Json GetProperty(std::string_view property) const override;
};

// How a button answers a click: it acts, or it toggles its selected state, or it is one of a set of radio buttons.
enum class ButtonMode { Common, Check, Radio };

// A pressable label. While pressed it sinks and darkens; a disabled one is grey and takes no input.
class Button : public Label {
public:
    Button() : Label(WidgetKind::Button) {}

    bool IsPressed() const { return pressed; }
    bool IsSelected() const { return selected; }
    // Raises onChanged when the state changes.
    void SetSelected(bool value);
    bool IsEnabled() const { return enabled; }
    void SetEnabled(bool value);
    ButtonMode mode = ButtonMode::Common;
    // For radio buttons: a controller whose page follows the selected button.
    Handle<Controller> relatedController;
    int relatedPage = -1;

    Signal<Button&> onChanged;

    void Setup(const Json& description) override;
    void Draw(Painter& painter, float parentAlpha) override;
    Widget* HitTest(Vec2 localPoint) override;
    void OnPointer(const StagePointer& event) override;

private:
    bool pressed = false;
    bool selected = false;
    bool enabled = true;
};

// A bar that shows a value between a minimum and a maximum: its child "bar" is cut to the share, and its child
// "title", if any, shows the percentage.
class ProgressBar : public Container {
public:
    explicit ProgressBar(WidgetKind kind = WidgetKind::ProgressBar) : Container(kind) {}

    float Value() const { return value; }
    void SetValue(float newValue);
    float Max() const { return maximum; }
    void SetMax(float newMax);
    float Min() const { return minimum; }

    void ConstructFromDescription(const Json& description) override;
    void SetProperty(std::string_view property, const Json& value) override;
    Json GetProperty(std::string_view property) const override;

protected:
    virtual void Refresh();
    float Share() const;

    float minimum = 0;
    float maximum = 100;
    float value = 0;
    float barLength = -1;
};

// A progress bar that the player drags by its child "grip", or anywhere along the bar.
class Slider : public ProgressBar {
public:
    Slider() : ProgressBar(WidgetKind::Slider) {}
    // Whole steps only, such as volume levels.
    bool wholeNumbers = false;
    Signal<Slider&> onChanged;

    Widget* HitTest(Vec2 localPoint) override;
    void OnPointer(const StagePointer& event) override;

protected:
    void Refresh() override;

private:
    void ValueAt(Vec2 stagePoint);
};

// An editable text. It takes typed text while focused; onChanged fires only when the text really differs.
class TextInput : public TextField {
public:
    TextInput() : TextField(WidgetKind::TextInput) {}

    std::string placeholder;
    // Characters at most; 0 for no limit.
    int maxLength = 0;
    bool password = false;
    Signal<TextInput&> onChanged;
    Signal<TextInput&> onSubmit;
    // Raised when the field loses the keyboard focus.
    Signal<TextInput&> onFocusOut;

    void SetText(std::string value) override;
    bool IsFocused() const;
    // For the stage: keys that edit the text.
    void Insert(std::string_view typed);
    void Backspace();

    void Setup(const Json& description) override;
    void Draw(Painter& painter, float parentAlpha) override;
    void OnPointer(const StagePointer& event) override;
};
