/*
 * Two raycast filters that decide, for one screen point, whether a canvas object takes the
 * pointer: true takes it, false lets it go by. Each maps the point into another space before
 * testing it, world space for the hole and stage space for the toolkit.
 */
#include "ui/components/ZMaskArea.h"

#include "platform/canvas/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/Visuals.h"

void ZMaskArea::Describe(Description<ZMaskArea>& type) {
    type.Field("maskArea", &ZMaskArea::maskArea);
}
REGISTER_COMPONENT(ZMaskArea);

bool ZMaskArea::IsRaycastValid(Vec2 screenPoint) const {
    if (!maskArea)
        return true;
    // The hole as the camera that draws it sees the point.
    const Handle<Camera> camera = Camera::ForLayer(maskArea->GetObject()->layer);
    // With no camera for that layer, the screen point itself serves as the world point.
    const Vec3 world = camera ? camera->ScreenToWorld(screenPoint) : Vec3(screenPoint, 0);
    return !maskArea->ContainsWorldPoint(Vec2(world));
}
REGISTER_COMPONENT(ToolkitCanvas);

bool ToolkitCanvas::IsRaycastValid(Vec2 screenPoint) const {
    Stage* stage = ExistingStage();
    const Widget* const target = stage ? stage->HitTest(stage->ScreenToStage(screenPoint)) : nullptr;
    if (!target)
        return true;
    // A widget that is no Graph, or a graph that hosts nothing, gives false here.
    const auto* const host = dynamic_cast<const Graph*>(target);
    return host && host->Hosted() && host->Hosted().Get() == GetObject();
}
