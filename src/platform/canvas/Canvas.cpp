/*
 * Lays out, draws and hit-tests a tree of UI objects, and turns pointers and typed text into calls
 * on their handlers. SetScreenSize scales the canvas so that its world units are screen pixels,
 * y-up; drawing flips them to the painter's y-down. Paint and Raycast both run Layout first.
 * TakePointer leads to PointerDown, which records the pointer under its id for PointerMove until
 * PointerUp erases it. Text goes to the input field on the selected object.
 */
#include "platform/canvas/Canvas.h"

#include "platform/base/Service.h"
#include "platform/input/TapTargets.h"

#include "platform/canvas/Graphics.h"
#include "platform/canvas/Layout.h"
#include "platform/canvas/Selectables.h"
#include "platform/render/Hosting.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/StagePanel.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

// Follows the width at matchWidthOrHeight 0 and the height at 1. A screen twice as wide as the
// design and equally high gives logs 1 and 0, so a match of 0.5 yields 2^0.5, about 1.41.
float CanvasScaler::ScaleFor(Vec2 screenSize) const {
    // A blend in log space keeps 4:3 and 21:9 screens equally far from the design.
    const float byWidth = std::log2(screenSize.x / referenceResolution.x);
    const float byHeight = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(byWidth + (byHeight - byWidth) * matchWidthOrHeight);
}

void Canvas::OnCreated() {
    Service<Input>().AddReceiver(this, *this);
    Service<Input>().keyPressed.AddListener({this, [this](Key key) {
                                                 if (key == Key::Backspace)
                                                     Backspace();
                                             }});
    Service<TapTargets>().AddSource({this, &Canvas::Controls});
    RectTransform& rect = RectOf(*GetObject());
    // SetScreenSize needs these at 0, so that sizeDelta is the full size and position 0 the lower
    // left corner.
    rect.anchorMin = rect.anchorMax = rect.pivot = Vec2{0};
    SetScreenSize(screen);
}

float Canvas::ScaleFor(Vec2 pixels) const {
    if (!scaledAsStage)
        return scaler.ScaleFor(pixels);
    const Stage* stage = ExistingStage();
    const Vec2 design = stage ? stage->DesignSize() : scaler.referenceResolution;
    // The smaller ratio keeps the whole design on screen: 2000 x 1000 pixels for a 1000 x 1000
    // design give min(2, 1) = 1.
    return std::min(pixels.x / design.x, pixels.y / design.y);
}

// The rect is divided by the scale that localScale multiplies back, so its world size equals the
// pixel size: 1000 pixels at scale 2 make a rect of 500 units.
void Canvas::SetScreenSize(Vec2 pixels) {
    screen = pixels;
    scale = ScaleFor(pixels);
    RectTransform& rect = RectOf(*GetObject());
    rect.sizeDelta = pixels / scale;
    rect.anchoredPosition = Vec2{0};
    GetObject()->localScale = Vec3(scale, scale, 1);
}

namespace {

// Goes from parent to child, so that a parent is placed, fitted and has arranged its children
// before they are visited. A canvas's own rect is left out, because SetScreenSize sets it.
void LayOut(SceneObject& object) {
    if (const Handle<RectTransform> rect = object.GetComponent<RectTransform>(); rect && !object.GetComponent<Canvas>())
        rect->Place();
    if (const Handle<SizeFitter> fitter = object.GetComponent<SizeFitter>())
        fitter->Fit();
    if (const Handle<LayoutGroup> group = object.GetComponent<LayoutGroup>())
        group->Arrange();
    for (const Handle<SceneObject>& child : object.Children())
        if (child && child->IsActiveSelf())
            LayOut(*child);
}

// From an object's own y-up rectangle to the painter's y-down screen.
Mat4 TargetMatrix(const SceneObject& object, const Rect& rect, float screenHeight) {
    // The product applies from right to left: topDown puts the painter's origin at the rect's top
    // left corner, WorldMatrix moves it into the world, and flip turns y into screenHeight - y. An
    // unmoved rect with its top at 100 on a screen 100 high starts at 0.
    const Mat4 flip = glm::scale(glm::translate(Mat4(1), Vec3(0, screenHeight, 0)), Vec3(1, -1, 1));
    const Mat4 topDown = glm::scale(glm::translate(Mat4(1), Vec3(rect.x, rect.Max().y, 0)), Vec3(1, -1, 1));
    return flip * object.WorldMatrix() * topDown;
}

// A rotated object gets the upright box around its corners. The inverted start values let the
// first corner set both bounds.
Rect ScreenBounds(const RectTransform& rect, float screenHeight) {
    Vec2 low{1e30f}, high{-1e30f};
    for (const Vec3& corner : rect.WorldCorners()) {
        low = glm::min(low, Vec2(corner.x, screenHeight - corner.y));
        high = glm::max(high, Vec2(corner.x, screenHeight - corner.y));
    }
    return Rect::FromCorners(low, high);
}

// A group's alpha reaches its object and all below it but not its siblings, as alpha is passed by
// value: 0.5 inside 0.5 draws at 0.25. Inactive objects return before PushClip, which keeps pushes
// and pops in balance.
void DrawTree(SceneObject& object, Painter& painter, float alpha, float screenHeight) {
    if (!object.IsActiveInHierarchy())
        return;
    if (const Handle<CanvasGroup> group = object.GetComponent<CanvasGroup>())
        alpha *= group->alpha;
    const Handle<RectMask> mask = object.GetComponent<RectMask>();
    if (mask)
        painter.PushClip(ScreenBounds(RectOf(object), screenHeight));
    for (const Handle<Graphic>& graphic : object.GetComponents<Graphic>()) {
        if (!graphic->IsEnabled())
            continue;
        const Rect rect = RectOf(object).LocalRect();
        painter.SetTransform(TargetMatrix(object, rect, screenHeight));
        graphic->Paint(painter, rect.Size(), alpha);
    }
    // Particles, rigs and sprites inside the canvas take their place in its order, over their object's graphics.
    if (object.GetComponent<HostedDrawing>() && !object.GetComponent<Canvas>()) {
        painter.SetTransform(glm::scale(glm::translate(Mat4(1), Vec3(0, screenHeight, 0)), Vec3(1, -1, 1)));
        painter.DrawScene(object, Mat4(1));
    }
    for (const Handle<SceneObject>& child : object.Children())
        if (child)
            DrawTree(*child, painter, alpha, screenHeight);
    if (mask)
        painter.PopClip();
}

} // namespace

void Canvas::Layout() {
    LayOut(*GetObject());
}

void Canvas::Draw(const DrawContext& context) {
    // Inside another UI, the canvas's own world space is the host's, and its screen stays the size it was given.
    if (IsHosted(*this)) {
        // Paint turns y into screen.y - y, and this second flip undoes it for the host: 10 on a
        // height of 100 becomes 90, then 10 again.
        const Mat4 flip = glm::scale(glm::translate(Mat4(1), Vec3(0, screen.y, 0)), Vec3(1, -1, 1));
        Painter painter(context, context.worldToPixels * flip);
        Paint(painter);
        return;
    }
    // A viewport under one pixel keeps the old size, since SetScreenSize divides by a scale that
    // could be 0.
    const Vec2 viewport{context.viewport.width, context.viewport.height};
    // A canvas scaled as the stage follows the stage's design size too, which a screen of its own may change.
    if (viewport.x >= 1 && viewport.y >= 1 && (viewport != screen || ScaleFor(viewport) != scale))
        SetScreenSize(viewport);
    Painter painter(context, glm::translate(Mat4(1), Vec3(context.viewport.x, context.viewport.y, 0)));
    Paint(painter);
}

void Canvas::Paint(Painter& painter) {
    Layout();
    DrawTree(*GetObject(), painter, 1, screen.y);
}

bool RectMask::IsRaycastValid(Vec2 screenPoint) const {
    return RectOf(*GetObject()).ContainsWorldPoint(screenPoint);
}

// Returns the graphics under a point with the topmost first, so callers take front() as the hit.
// The point is y-up and is compared with world corners directly.
std::vector<Handle<Graphic>> Canvas::Raycast(Vec2 screenPoint) {
    Layout();
    std::vector<Handle<Graphic>> hits;
    for (const Handle<Graphic>& graphic : GetObject()->GetComponentsInChildren<Graphic>()) {
        if (!graphic->IsActiveAndEnabled() || !graphic->raycastTarget)
            continue;
        SceneObject* object = graphic->GetObject();
        if (!RectOf(*object).ContainsWorldPoint(screenPoint))
            continue;
        if (const auto* image = dynamic_cast<const UiImage*>(graphic.Get()))
            if (!image->IsOpaqueAt(Vec3(screenPoint, 0)))
                continue;
        bool valid = true;
        // Any ancestor up to and including the canvas can veto the hit, through a filter or
        // through a group that lets raycasts pass.
        for (SceneObject* at = object; at && valid; at = at->Parent().Get()) {
            for (const Handle<RaycastFilter>& filter : at->GetComponents<RaycastFilter>())
                valid = valid && filter->IsRaycastValid(screenPoint);
            if (const Handle<CanvasGroup> group = at->GetComponent<CanvasGroup>())
                valid = valid && group->blocksRaycasts;
            if (at == GetObject())
                break;
        }
        if (valid)
            hits.push_back(graphic);
    }
    // Later in hierarchy order draws on top.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

// Finds the nearest T on the object or its ancestors, the canvas included but nothing above it. A
// null start gives null.
template <class T>
T* Canvas::FindUp(SceneObject* from) const {
    for (SceneObject* at = from; at; at = at->Parent().Get()) {
        if (const Handle<T> found = at->GetComponent<T>())
            return found.Get();
        if (at == GetObject())
            break;
    }
    return nullptr;
}

std::vector<TapTarget> Canvas::Controls() {
    std::vector<TapTarget> targets;
    if (!IsActiveAndEnabled())
        return targets;
    Layout();
    const auto canvasCorners = RectOf(*GetObject()).WorldCorners();
    const std::vector<Handle<PointerClickHandler>> clickables =
        GetObject()->GetComponentsInChildren<PointerClickHandler>();
    // Handlers of one object stand together in the list, so remembering the last object listed is
    // enough to drop repeats.
    const SceneObject* listed = nullptr;
    for (auto at = clickables.rbegin(); at != clickables.rend(); ++at) {
        const Component& control = dynamic_cast<const Component&>(**at);
        SceneObject& object = *control.GetObject();
        // An object that takes clicks in more than one way is one control.
        if (&object == listed || !control.IsActiveAndEnabled())
            continue;
        const auto corners = RectOf(object).WorldCorners();
        const Vec2 middle((corners[0] + corners[2]) * 0.5f);
        if (const auto* selectable = dynamic_cast<const Selectable*>(&control)) {
            if (!selectable->IsInteractable())
                continue;
        } else {
            // Anything else that takes clicks counts where a tap at its middle reaches it; a layer over the whole
            // canvas that catches stray taps, such as a guide's shade, aims at nothing.
            const bool spansCanvas = glm::all(glm::lessThan(glm::abs(corners[0] - canvasCorners[0]), Vec3(1))) &&
                                     glm::all(glm::lessThan(glm::abs(corners[2] - canvasCorners[2]), Vec3(1)));
            if (spansCanvas || PressedAt(middle) != &object)
                continue;
        }
        if (!CoveredByStage(middle)) {
            targets.push_back({object.name, middle});
            listed = &object;
        }
    }
    return targets;
}

// Must choose as PointerDown does, or Controls would list wrong targets: a PointerDownHandler
// anywhere up the chain wins over a PointerClickHandler, even a nearer one.
SceneObject* Canvas::PressedAt(Vec2 screenPoint) {
    const std::vector<Handle<Graphic>> hits = Raycast(screenPoint);
    if (hits.empty())
        return nullptr;
    SceneObject* hit = hits.front()->GetObject();
    if (PointerDownHandler* handler = FindUp<PointerDownHandler>(hit))
        return dynamic_cast<Component&>(*handler).GetObject();
    if (PointerClickHandler* clickable = FindUp<PointerClickHandler>(hit))
        return dynamic_cast<Component&>(*clickable).GetObject();
    return nullptr;
}

// With overStage set, the canvas starts one above the stage's priority, and CoveredByStage gives
// up the points where a stage widget draws over it.
int Canvas::PointerPriority() const {
    return (overStage ? Stage::pointerPriority + 1 : pointerPriority) + sortingOrder;
}

bool Canvas::CoveredByStage(Vec2 screenPoint) const {
    Stage* stage = overStage ? ExistingStage() : nullptr;
    const Widget* hit = stage ? stage->HitTest(stage->ScreenToStage(screenPoint)) : nullptr;
    return hit && StagePanel::DrawsOver(*hit, sortingLayer, sortingOrder);
}

bool Canvas::TakePointer(const Pointer& pointer) {
    // Tested first, so that a tap meant for the stage neither starts a press nor clears the
    // selection.
    if (CoveredByStage(pointer.position))
        return false;
    return PointerDown(pointer.id, pointer.position);
}

void Canvas::FollowPointer(const Pointer& pointer) {
    if (pointer.phase == PointerPhase::Ended || pointer.phase == PointerPhase::Canceled)
        PointerUp(pointer.id, pointer.position);
    else if (pointer.phase != PointerPhase::Stationary)
        PointerMove(pointer.id, pointer.position);
}

void Canvas::OnFrame() {
    if (const std::string& typed = Service<Input>().TypedText(); !typed.empty())
        TypeText(typed);
}

// Text input starts or stops only when the selection moves onto or off a field, and runs on from
// one field to another. The old selection must be checked before it is overwritten.
void Canvas::SetSelected(SceneObject* object) {
    const auto isField = [](SceneObject* at) { return at && at->GetComponent<UiInputField>(); };
    const bool wasField = isField(selected.Get());
    selected = object;
    if (isField(object) && !wasField)
        Service<Input>().StartTextInput();
    else if (!isField(object) && wasField)
        Service<Input>().StopTextInput();
}

// A miss clears the selection and leaves the press to others. A hit on a graphic without handlers
// still returns true, with pressed left null, so it shields what lies beneath.
bool Canvas::PointerDown(int id, Vec2 screenPoint) {
    const std::vector<Handle<Graphic>> hits = Raycast(screenPoint);
    if (hits.empty()) {
        SetSelected(nullptr);
        return false;
    }
    SceneObject* hit = hits.front()->GetObject();
    PointerData& pointer = pointers[id] = PointerData{id, screenPoint, screenPoint, {}, hit, nullptr};
    if (PointerDownHandler* handler = FindUp<PointerDownHandler>(hit)) {
        pointer.pressed = dynamic_cast<Component&>(*handler).GetObject();
        handler->OnPointerDown(pointer);
    } else if (PointerClickHandler* clickable = FindUp<PointerClickHandler>(hit)) {
        pointer.pressed = dynamic_cast<Component&>(*clickable).GetObject();
    }
    return true;
}

bool Canvas::PointerMove(int id, Vec2 screenPoint) {
    const auto found = pointers.find(id);
    if (found == pointers.end())
        return !Raycast(screenPoint).empty();
    PointerData& pointer = found->second;
    pointer.delta = screenPoint - pointer.position;
    pointer.position = screenPoint;
    // The distance is taken straight from the press position, so jitter around one spot does not
    // add up to a drag. Until a DragHandler is found, later moves try again.
    if (!pointer.dragging && glm::length(screenPoint - pointer.pressPosition) > dragThreshold) {
        // Without a pressed object the search starts at the graphic under the press position, so a
        // plain graphic can still drag its ancestor.
        SceneObject* start = pointer.pressed ? pointer.pressed.Get() : nullptr;
        if (!start) {
            const auto hits = Raycast(pointer.pressPosition);
            start = hits.empty() ? nullptr : hits.front()->GetObject();
        }
        if (DragHandler* handler = FindUp<DragHandler>(start)) {
            pointer.dragging = dynamic_cast<Component&>(*handler).GetObject();
            // A drag taken by something other than the pressed object cancels the press.
            if (pointer.pressed && pointer.pressed.Get() != pointer.dragging.Get()) {
                if (const Handle<Selectable> pressed = pointer.pressed->GetComponent<Selectable>())
                    pressed->CancelPress();
                pointer.pressed = nullptr;
            }
            // Every drag handler on the object takes part, as a scroll view and a snapping helper beside it do.
            for (const Handle<DragHandler>& each : pointer.dragging->GetComponents<DragHandler>())
                each->OnBeginDrag(pointer);
        }
    }
    if (pointer.dragging)
        for (const Handle<DragHandler>& handler : pointer.dragging->GetComponents<DragHandler>())
            handler->OnDrag(pointer);
    return true;
}

bool Canvas::PointerUp(int id, Vec2 screenPoint) {
    const auto found = pointers.find(id);
    if (found == pointers.end())
        return !Raycast(screenPoint).empty();
    // The record is copied and erased first, so a handler below may start a new press under the
    // same id without touching this one.
    PointerData pointer = found->second;
    pointers.erase(found);
    pointer.position = screenPoint;
    if (pointer.dragging) {
        for (const Handle<DragHandler>& handler : pointer.dragging->GetComponents<DragHandler>())
            handler->OnEndDrag(pointer);
        // A drag by the pressed object itself ends without OnPointerUp or a click; PointerMove has
        // already dropped the press where another object took the drag.
        if (pointer.pressed.Get() == pointer.dragging.Get())
            pointer.pressed = nullptr;
    }
    SceneObject* pressed = pointer.pressed.Get();
    if (!pressed)
        return true;
    if (const Handle<PointerUpHandler> up = pressed->GetComponent<PointerUpHandler>())
        up->OnPointerUp(pointer);
    // The raycast runs after OnPointerUp and so sees what that changed. A click needs the topmost
    // graphic at the release point to count as inside the pressed object.
    const auto hits = Raycast(screenPoint);
    const bool over = !hits.empty() && hits.front()->GetObject()->IsInside(pressed);
    if (over && pointer.pressed)
        if (const Handle<PointerClickHandler> click = pressed->GetComponent<PointerClickHandler>()) {
            SetSelected(pressed);
            click->OnPointerClick(pointer);
        }
    return true;
}

// Without a selected input field the text is dropped.
void Canvas::TypeText(std::string_view text) {
    if (SceneObject* focused = selected.Get())
        if (const Handle<UiInputField> field = focused->GetComponent<UiInputField>())
            field->Insert(text);
}

void Canvas::Backspace() {
    if (SceneObject* focused = selected.Get())
        if (const Handle<UiInputField> field = focused->GetComponent<UiInputField>())
            field->Backspace();
}
