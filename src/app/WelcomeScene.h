#pragma once

#include "platform/input/Colliders.h"
#include "platform/scene/Component.h"

class SpriteRenderer;
class TextRenderer;

// The scene that the game opens with until start-up takes over: the name on a cream ground, and a button that
// answers a press.
namespace WelcomeScene {

inline constexpr const char* name = "Welcome";
void Build();

} // namespace WelcomeScene

// A rounded button that dips while pressed and counts its taps on its label; the back key starts the count over.
class WelcomeButton : public Component, public PointerHandler {
public:
    void OnFrame() override;
    void OnPointerDown(const Pointer& pointer) override;
    void OnPointerUp(const Pointer& pointer) override;
    void OnPointerClick(const Pointer& pointer) override;

    Handle<SpriteRenderer> face;
    Handle<TextRenderer> label;

private:
    int taps = 0;
};
