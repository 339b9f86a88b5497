/*
 * Shows the options of registered containers in an ImGui window and writes edits straight back to
 * their owners. The panel builds itself anew each time the debug panels ask for it, reading every
 * shown value through the option's getter and keeping no copy of its own. Opening passes through
 * Show, which may first ask for a code; the state then moves from asking to open inside Build.
 * Containers fill their option lists through Add and can also be driven without the panel, by
 * member name.
 */
#include "platform/render/OptionsPanel.h"

#include "platform/base/FrameLoop.h"
#include "platform/base/Service.h"
#include "platform/input/Input.h"
#include "platform/render/DebugPanels.h"

#include <algorithm>
#include <cstdio>
#include <imgui.h>
#include <map>

namespace {

constexpr Key openingKey = Key::F12;

} // namespace

// The first match wins when two options share a member name. The pointer leads into the option
// vector, so a later Add may invalidate it.
const Option* OptionContainer::Find(const std::string& member) const {
    const auto found = std::ranges::find_if(options, [&](const Option& option) { return option.member == member; });
    return found == options.end() ? nullptr : &*found;
}

// Also false when the member exists but is not a button.
bool OptionContainer::Press(const std::string& member) const {
    const Option* option = Find(member);
    if (!option || option->kind != Option::Kind::Button)
        return false;
    // Runs a copy, so the action outlives its option should pressing it change the container.
    Action press = option->press;
    press();
    return true;
}

// The caller completes the returned option with its callbacks, range or choices. It must do so
// before the next Add, which may move the vector's elements.
Option& OptionContainer::Add(Option::Kind kind, std::string category, std::string member, std::string displayName) {
    Option option;
    option.kind = kind;
    option.category = std::move(category);
    option.member = std::move(member);
    option.displayName = std::move(displayName);
    options.push_back(std::move(option));
    return options.back();
}

OptionsPanel::OptionsPanel() {
    Service<DebugPanels>().build.AddListener({this, &OptionsPanel::Build});
}

// Null and already listed containers are ignored, so adding twice does not show the options twice.
void OptionsPanel::AddContainer(Ref<OptionContainer> container) {
    if (container && std::ranges::find(containers, container) == containers.end())
        containers.push_back(std::move(container));
}

void OptionsPanel::RemoveContainer(const OptionContainer* container) {
    std::erase_if(containers, [container](const Ref<OptionContainer>& held) { return held.get() == container; });
}

// With an entry code set, this only brings up the question; Build opens the panel once the code
// matches. A panel that is already open stays open without asking again.
void OptionsPanel::Show() {
    if (!entryCode.empty() && !open) {
        askingCode = true;
        return;
    }
    open = true;
}

void OptionsPanel::Hide() {
    open = false;
    askingCode = false;
}

void OptionsPanel::Build() {
    if (gestureEnabled && Service<Input>().WasKeyPressed(openingKey))
        open ? Hide() : Show();
    DebugPanels& panels = Service<DebugPanels>();
    if (askingCode) {
        ImGui::Begin("Options##code", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
        // ImGui edits a plain character array, so the text is copied in each time; one byte stays
        // free for the closing zero.
        char buffer[64] = {};
        typedCode.copy(buffer, sizeof buffer - 1);
        if (ImGui::InputText("##code", buffer, sizeof buffer, ImGuiInputTextFlags_Password))
            typedCode = buffer;
        if (ImGui::Button("OK") && typedCode == entryCode) {
            askingCode = false;
            open = true;
        }
        ImGui::End();
    }
    // Tested after the code window, so a code just accepted opens the panel in the same pass.
    if (!open)
        return;
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos({20, 20}, ImGuiCond_Appearing);
    ImGui::SetNextWindowSize({screen.x * 0.5f, screen.y - 40}, ImGuiCond_Appearing);
    bool keepOpen = true;
    ImGui::Begin("Options", &keepOpen);
    // Categories keep the order in which the containers first name them.
    std::vector<std::string> order;
    // The map sorts by name, so it serves only for lookup and `order` holds the sequence.
    // Categories met as "World", "Audio", "World" are shown as World, then Audio.
    std::map<std::string, std::vector<const Option*>> byCategory;
    for (const Ref<OptionContainer>& container : containers)
        for (const Option& option : container->Options()) {
            if (!byCategory.contains(option.category))
                order.push_back(option.category);
            byCategory[option.category].push_back(&option);
        }
    int index = 0;
    for (const std::string& category : order) {
        panels.UseGlyphs(category);
        if (!ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen))
            continue;
        for (const Option* option : byCategory[category])
            DrawOption(*option, index++);
    }
    // ImGui wants an End for every Begin, so closing by the window's button is acted on only
    // afterwards.
    ImGui::End();
    if (!keepOpen)
        Hide();
}

void OptionsPanel::DrawOption(const Option& option, int index) {
    Service<DebugPanels>().UseGlyphs(option.Shown());
    // ImGui shows only what stands before "##" but identifies the widget by the whole label. Two
    // options shown as "Speed" thus stay apart as "Speed##0" and "Speed##1".
    const std::string label = option.Shown() + "##" + std::to_string(index);
    switch (option.kind) {
    case Option::Kind::Switch: {
        bool value = option.getSwitch();
        const bool changed = ImGui::Checkbox(label.c_str(), &value);
        Service<DebugPanels>().NoteItem(option.Shown());
        if (changed)
            option.setSwitch(value);
        break;
    }
    case Option::Kind::Number: {
        double value = option.getNumber();
        const double step = option.step;
        if (ImGui::InputDouble(label.c_str(), &value, step, step * 10, "%.0f")) {
            // Clamped before the owner sees it: with a range of 0 to 5, a typed 9 is set as 5.
            // Without a range the value passes as typed.
            if (option.range)
                value = std::clamp(value, option.range->first, option.range->second);
            option.setNumber(value);
        }
        break;
    }
    case Option::Kind::Text: {
        std::string value = option.getText();
        char buffer[512] = {};
        value.copy(buffer, sizeof buffer - 1);
        // The setter runs only on Enter, so the owner does not receive half-typed text.
        if (ImGui::InputText(label.c_str(), buffer, sizeof buffer, ImGuiInputTextFlags_EnterReturnsTrue))
            option.setText(buffer);
        break;
    }
    case Option::Kind::Choice: {
        int value = option.getChoice();
        // An index outside the list, such as -1 for no choice, shows as empty text instead of
        // reading past the choices.
        const std::string shown =
            value >= 0 && value < int(option.choices.size()) ? option.choices[size_t(value)] : std::string();
        if (ImGui::BeginCombo(label.c_str(), shown.c_str())) {
            for (int choice = 0; choice < int(option.choices.size()); ++choice)
                if (ImGui::Selectable(option.choices[size_t(choice)].c_str(), choice == value))
                    option.setChoice(choice);
            ImGui::EndCombo();
        }
        break;
    }
    case Option::Kind::ReadOnly: {
        const std::string value = option.getText();
        Service<DebugPanels>().UseGlyphs(value);
        // The value goes in as an argument, not as the format, so a percent sign in it is shown as
        // it is.
        ImGui::LabelText(label.c_str(), "%s", value.c_str());
        break;
    }
    case Option::Kind::Button:
        if (DebugPanels::Button(label)) {
            Action press = option.press;
            press();
        }
        break;
    }
}
