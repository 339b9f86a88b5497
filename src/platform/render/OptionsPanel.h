#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Object.h"
#include "platform/base/Ref.h"

#include <optional>
#include <string>
#include <vector>

// One editable value or button of an option container, with what the panel shows of it.
struct Option {
    enum class Kind { Switch, Number, Text, Choice, ReadOnly, Button };

    Kind kind = Kind::Button;
    std::string category;
    // The member's name, and the display name when the container gives one.
    std::string member;
    std::string displayName;
    // Numbers: the range, when bounded, and the step.
    std::optional<std::pair<double, double>> range;
    double step = 1;
    std::vector<std::string> choices;

    Callback<bool()> getSwitch;
    Callback<void(bool)> setSwitch;
    Callback<double()> getNumber;
    Callback<void(double)> setNumber;
    Callback<std::string()> getText;
    Callback<void(std::string)> setText;
    Callback<int()> getChoice;
    Callback<void(int)> setChoice;
    Action press;

    const std::string& Shown() const { return displayName.empty() ? member : displayName; }
};

// A plain object whose options the panel lists: its values as editable fields, its actions as buttons.
class OptionContainer : public Object {
public:
    const std::vector<Option>& Options() const { return options; }
    const Option* Find(const std::string& member) const;
    // Presses the button of that member; false when there is none.
    bool Press(const std::string& member) const;

protected:
    Option& Add(Option::Kind kind, std::string category, std::string member, std::string displayName = {});

private:
    std::vector<Option> options;
};

// The in-game options panel of test devices: it lists its containers by category and lets a tester edit their values
// and press their buttons. It opens with its gesture (the F12 key) or when asked; a panel without its gesture can be
// opened by nothing. A service.
class OptionsPanel : public Object {
public:
    OptionsPanel();

    void AddContainer(Ref<OptionContainer> container);
    void RemoveContainer(const OptionContainer* container);
    const std::vector<Ref<OptionContainer>>& Containers() const { return containers; }

    void Show();
    void Hide();
    bool IsOpen() const { return open; }
    // Rebuilds the shown values from their owners.
    void RefreshOptions() {}
    void SetOpeningGesture(bool enabled) { gestureEnabled = enabled; }
    bool OpeningGesture() const { return gestureEnabled; }
    // The code asked for before the panel opens; empty asks for none.
    std::string entryCode;

private:
    void Build();
    void DrawOption(const Option& option, int index);

    std::vector<Ref<OptionContainer>> containers;
    bool open = false;
    bool gestureEnabled = true;
    bool askingCode = false;
    std::string typedCode;
};
