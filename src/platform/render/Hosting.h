#pragma once

#include "platform/render/Drawable.h"

// Marks a subtree that a UI system draws inside its own tree: particles, rigs and plain sprites shown in a window.
// Cameras leave the drawables below it out, and the UI system draws them with DrawHosted where the hosting element
// comes in its own order, so that a panel drawn later covers them and one drawn earlier lies beneath.
class HostedDrawing : public Component {};

// Whether the drawable lies in a subtree marked with HostedDrawing.
bool IsHosted(const Drawable& drawable);

// Draws every enabled drawable below `root`, the root included, in their own sorting order, now. What lies inside a
// UI system that draws its own subtree is left to it. `placement` maps the
// subtree's world space into the world space of `context`, so that a UI element can put it into its rectangle.
void DrawHosted(SceneObject& root, const DrawContext& context, const Mat4& placement = Mat4(1));
