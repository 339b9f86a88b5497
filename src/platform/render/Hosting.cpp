/*
 * Tells by walking up the parents whether a drawable is hosted, and draws a hosted subtree at
 * once: collect, drop what a nested UI system draws itself, sort, draw.
 */
#include "platform/render/Hosting.h"

#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"

bool IsHosted(const Drawable& drawable) {
    for (const SceneObject* object = drawable.GetObject(); object; object = object->Parent().Get())
        if (object->GetComponent<HostedDrawing>())
            return true;
    return false;
}

void DrawHosted(SceneObject& root, const DrawContext& context, const Mat4& placement) {
    if (!root.IsActiveInHierarchy())
        return;
    std::vector<Handle<Drawable>> drawables;
    // The drawable itself does not count, so a nested UI system is still drawn as a whole. The
    // walk stops at `root`, so the UI system that hosts the subtree from above does not hide it.
    const auto insideUi = [&](const Drawable& drawable) {
        for (const SceneObject* object = drawable.GetObject(); object; object = object->Parent().Get()) {
            for (const Handle<Drawable>& other : object->GetComponents<Drawable>())
                if (other.Get() != &drawable && other->DrawsItsSubtree() && other->IsEnabled())
                    return true;
            if (object == &root)
                break;
        }
        return false;
    };
    for (const Handle<Drawable>& drawable : root.GetComponentsInChildren<Drawable>())
        if (drawable->IsEnabled() && !insideUi(*drawable))
            drawables.push_back(drawable);
    SortForDrawing(drawables);
    const DrawContext placed{context.renderer, context.camera, context.worldToPixels * placement, context.viewport};
    // Handles are tested at their turn, since an earlier Draw may have ended a later drawable.
    for (const Handle<Drawable>& drawable : drawables)
        if (drawable)
            Log::Guard([&] { drawable->Draw(placed); });
}
