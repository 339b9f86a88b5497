#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Signal.h"
#include "platform/input/Input.h"
#include "platform/input/TapTargets.h"

#include <set>
#include <string_view>
#include <vector>

struct ImGuiContext;
class Renderer;
class Texture;

// Dear ImGui, drawn through our renderer over everything else and fed from the one input path. Editors and debug
// panels listen to `build` and call ImGui there, once a frame. It takes a pointer only over one of its windows, so
// the game below stays playable.
class DebugPanels : public Object, public PointerReceiver {
public:
    static constexpr int priority = 1000000;

    DebugPanels();
    DebugPanels(const DebugPanels&) = delete;
    ~DebugPanels() override;

    Signal<> build;

    // Panels name the texts they draw beyond ASCII, such as Chinese labels; their glyphs join the font atlas, taken
    // from the system's CJK font, before the next frame.
    void UseGlyphs(std::string_view text);

    // A button that names its glyphs and can be tapped by its label (the part before "##") from outside.
    static bool Button(const std::string& label, float width = 0);
    // Names the item just drawn for taps from outside, at its centre.
    void NoteItem(std::string_view name);
    // Whether one of the panels' windows lies under a screen point (from the bottom-left).
    bool Covers(Vec2 screenPoint) const;

    int PointerPriority() const override { return priority; }
    bool TakePointer(const Pointer& pointer) override;
    // A right click on a panel stays on the panel.
    bool TakesButton(MouseButton) const override { return true; }
    void FollowPointer(const Pointer& pointer) override;
    void Hover(std::optional<Vec2> position) override;

private:
    void ReadKeys();
    void Draw(Renderer& renderer);
    void BuildFont();
    bool OverWindow(Vec2 screenTopDown) const;
    std::vector<TapTarget> ShownItems() const;

    ImGuiContext* context = nullptr;
    Ref<Texture> fontAtlas;
    bool pressed = false;
    std::set<char32_t> glyphs;
    std::vector<unsigned short> glyphRanges;
    bool fontDirty = false;
    // Items named this frame, and those of the frame on screen, in ImGui's top-down pixels.
    std::vector<std::pair<std::string, Vec2>> noting;
    std::vector<std::pair<std::string, Vec2>> shown;
};
