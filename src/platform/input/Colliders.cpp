/*
 * Finds the world box under a screen point and turns raw pointer events into handler calls on that
 * box. A press that some handler takes is stored by pointer id, and later moves and the end go to
 * that stored box, wherever the pointer is by then. Hovering is tracked apart from presses, as one
 * current box whose change yields an exit and then an enter.
 */
#include "platform/input/Colliders.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

#include <optional>

namespace {

// An empty box is skipped, so Hover can pass a missing old or new box. Without a button the filter
// is off, and enter and exit reach handlers whatever buttons they take.
void Tell(const Handle<BoxCollider2D>& box, const std::function<void(PointerHandler&)>& message,
          std::optional<MouseButton> button = std::nullopt) {
    if (!box)
        return;
    for (const Handle<PointerHandler>& handler : box->GetObject()->GetComponents<PointerHandler>())
        if (handler && (!button || handler->TakesButton(*button)))
            Log::Guard([&] { message(*handler); });
}

bool AnyTakes(const Handle<BoxCollider2D>& box, MouseButton button) {
    for (const Handle<PointerHandler>& handler : box->GetObject()->GetComponents<PointerHandler>())
        if (handler && handler->TakesButton(button))
            return true;
    return false;
}

} // namespace

Rect BoxCollider2D::WorldBox() const {
    const Vec3 center = GetObject()->LocalToWorld(Vec3(offset, 0));
    // A mirrored object has a negative scale; the absolute value keeps the extent positive. Scale
    // -2 with size 3 gives 6.
    const Vec2 extent = glm::abs(Vec2(GetObject()->WorldScale())) * size;
    return {center.x - extent.x / 2, center.y - extent.y / 2, extent.x, extent.y};
}

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    if (!WorldBox().Contains(world))
        return false;
    if (alphaHitTestMinimumThreshold <= 0)
        return true;
    const Handle<SpriteRenderer> sprite = GetObject()->GetComponent<SpriteRenderer>();
    // Without a sprite there are no pixels to ask, so the whole box counts.
    return !sprite || sprite->IsOpaqueAt(world, alphaHitTestMinimumThreshold);
}

Handle<BoxCollider2D> BoxCollider2D::OverlapPoint(Vec2 world, uint32_t layerMask) {
    Handle<BoxCollider2D> best;
    float bestZ = 0;
    for (const Handle<BoxCollider2D>& box : FindComponents<BoxCollider2D>()) {
        if (!box->IsEnabled() || !((layerMask >> box->GetObject()->layer) & 1u) || !box->OverlapPoint(world))
            continue;
        const float z = box->GetObject()->Position().z;
        // On equal z the later box replaces the earlier one, hence <= and not <.
        if (!best || z <= bestZ) {
            best = box;
            bestZ = z;
        }
    }
    return best;
}

WorldPointer::WorldPointer() {
    Service<Input>().AddReceiver(this, *this);
}

Handle<BoxCollider2D> WorldPointer::HitTest(Vec2 screen) {
    std::vector<Handle<Camera>> cameras = Camera::ScreenCameras();
    for (auto camera = cameras.rbegin(); camera != cameras.rend(); ++camera) {
        const Rect viewport = (*camera)->PixelViewport();
        const Vec2 size = (*camera)->TargetSize();
        // The viewport counts y from the top, pointers from the bottom: on a target 720 high, y
        // 700 becomes 20.
        if (!viewport.Contains({screen.x, size.y - screen.y}))
            continue;
        if (auto box = BoxCollider2D::OverlapPoint(Vec2((*camera)->ScreenToWorld(screen)), (*camera)->cullingMask))
            return box;
    }
    return nullptr;
}

bool WorldPointer::TakePointer(const Pointer& pointer) {
    const Handle<BoxCollider2D> box = HitTest(pointer.position);
    if (!box || !AnyTakes(box, pointer.button))
        return false;
    presses.push_back({pointer.id, box});
    Tell(box, [&](PointerHandler& handler) { handler.OnPointerDown(pointer); }, pointer.button);
    return true;
}

void WorldPointer::FollowPointer(const Pointer& pointer) {
    const auto press = std::find_if(presses.begin(), presses.end(), [&](const Press& p) { return p.id == pointer.id; });
    if (press == presses.end())
        return;
    const Handle<BoxCollider2D> box = press->box;
    if (pointer.phase == PointerPhase::Moved) {
        Tell(box, [&](PointerHandler& handler) { handler.OnPointerDrag(pointer); }, pointer.button);
        return;
    }
    // The handle was copied out above because erasing invalidates the iterator. The press is gone
    // before handlers hear of the end.
    presses.erase(press);
    Tell(box, [&](PointerHandler& handler) { handler.OnPointerUp(pointer); }, pointer.button);
    // A canceled pointer gets its up but no click. The box is tested first because an empty handle
    // would match a hit test that finds nothing.
    if (pointer.phase == PointerPhase::Ended && box && HitTest(pointer.position) == box.Get())
        Tell(box, [&](PointerHandler& handler) { handler.OnPointerClick(pointer); }, pointer.button);
}

void WorldPointer::Hover(std::optional<Vec2> position) {
    const Handle<BoxCollider2D> now = position ? HitTest(*position) : nullptr;
    if (now.Get() == hovered.Get())
        return;
    // The new box is stored before the handlers run, so they are called with the hover state
    // already up to date.
    const Handle<BoxCollider2D> left = std::exchange(hovered, now);
    Tell(left, [](PointerHandler& handler) { handler.OnPointerExit(); });
    Tell(now, [](PointerHandler& handler) { handler.OnPointerEnter(); });
}
