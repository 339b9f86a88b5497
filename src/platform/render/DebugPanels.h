#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Signal.h"
#include "platform/input/Input.h"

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

    int PointerPriority() const override { return priority; }
    bool TakePointer(const Pointer& pointer) override;
    void FollowPointer(const Pointer& pointer) override;
    void Hover(std::optional<Vec2> position) override;

private:
    void ReadKeys();
    void Draw(Renderer& renderer);

    ImGuiContext* context = nullptr;
    Ref<Texture> fontAtlas;
    bool pressed = false;
};
