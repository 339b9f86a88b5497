#pragma once

#include "platform/canvas/PointerHandlers.h"
#include "platform/scene/Component.h"

class RectTransform;
template <class T>
class Description;

// A full-screen blocker with a hole: it takes every pointer except those inside `maskArea`.
class ZMaskArea : public Component, public RaycastFilter {
public:
    static void Describe(Description<ZMaskArea>& type);

    bool IsRaycastValid(Vec2 screenPoint) const override;

    Handle<RectTransform> maskArea;
};

// A canvas shown inside a toolkit window, which yields wherever a toolkit part lies above it, except the graph that
// hosts this very object: touches reach the canvas only where no widget lies or through its own host.
class ToolkitCanvas : public Component, public RaycastFilter {
public:
    bool IsRaycastValid(Vec2 screenPoint) const override;
};
