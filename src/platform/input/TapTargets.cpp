/*
 * Lists named points on the screen that can be tapped, gathered from registered sources, with the
 * world's boxes as the built-in one. The list is built anew on each call, so it reflects the scene
 * at that moment.
 */
#include "platform/input/TapTargets.h"

#include "platform/base/Service.h"
#include "platform/input/Colliders.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace {

// The world's boxes that have a handler and are the topmost box at their own centre.
std::vector<TapTarget> WorldTargets() {
    std::vector<TapTarget> targets;
    for (const Handle<BoxCollider2D>& box : FindComponents<BoxCollider2D>()) {
        if (!box->IsEnabled() || !box->GetObject()->GetComponent<PointerHandler>())
            continue;
        const Handle<Camera> camera = Camera::ForLayer(box->GetObject()->layer);
        if (!camera)
            continue;
        const Vec2 point = camera->WorldToScreen(Vec3(box->WorldBox().Center(), 0));
        // The same hit test that real presses use decides here. A box covered at its centre is
        // left out, even if its edges are free.
        if (WorldPointer::HitTest(point) == box.Get())
            targets.push_back({box->GetObject()->name, point});
    }
    return targets;
}

} // namespace

TapTargets::TapTargets() {
    sources.emplace_back(Unowned, &WorldTargets);
}

void TapTargets::AddSource(Callback<std::vector<TapTarget>()> source) {
    sources.push_back(std::move(source));
}

std::vector<TapTarget> TapTargets::List() const {
    std::vector<TapTarget> all;
    // Later sources come first and the world last, so when names repeat, Find returns the target
    // from the newest source.
    for (auto source = sources.rbegin(); source != sources.rend(); ++source)
        if (*source)
            for (TapTarget& target : (*source)())
                all.push_back(std::move(target));
    return all;
}

std::optional<TapTarget> TapTargets::Find(const std::string& name) const {
    for (const TapTarget& target : List())
        if (target.name == name)
            return target;
    return std::nullopt;
}
