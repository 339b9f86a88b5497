/*
 * Scrolls a set of layers sideways at different speeds to give depth, and handles an on-screen
 * joystick. ZParallax listens to a TouchController: moves shift the layers through Move, and the
 * end of a touch yields a velocity that OnFrame lets coast and then, at rest, eases back into the
 * normal range. One reference layer's x stands for the position of the whole set and is what the
 * limits are checked against. Move also starts and stops triggers as their boxes enter and leave
 * the camera's view. ZJoyStick is independent of this and reports its knob's offset as an axis.
 */
#include "ui/gestures/ZParallax.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/canvas/RectTransform.h"
#include "platform/input/Colliders.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "ui/gestures/TouchController.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float stillVelocitySquared = 1e-10f;
constexpr float halfDamping = 0.5f;

} // namespace

// Triggers

void ZParallaxTrigger::OnStarted() {
    co = GetObject()->GetComponent<BoxCollider2D>();
}

// Play and Stop act only on a change of state, since TestTriggers calls one of them for each
// trigger on every move.
void ZParallaxTrigger::Play() {
    if (_played)
        return;
    _played = true;
    Log::Error("effect play");
}

void ZParallaxTrigger::Stop() {
    if (!_played)
        return;
    _played = false;
    Log::Error("effect stop");
}

// Parallax

void ParallaxLayer::Describe(Description<ParallaxLayer>& type) {
    type.Field("tran", &ParallaxLayer::tran)
        .Field("triggers", &ParallaxLayer::triggers)
        .Field("moveSpeed", &ParallaxLayer::moveSpeed);
}

void ParallaxRange::Describe(Description<ParallaxRange>& type) {
    type.Field("reff", &ParallaxRange::reff)
        .Field("maxX", &ParallaxRange::maxX)
        .Field("minX", &ParallaxRange::minX)
        .Field("normalMaxX", &ParallaxRange::normalMaxX)
        .Field("normalMinX", &ParallaxRange::normalMinX);
}

void ZParallax::Describe(Description<ZParallax>& type) {
    type.Field("touch", &ZParallax::touch)
        .Field("cam", &ZParallax::cam)
        .Field("layers", &ZParallax::layers)
        .Field("range", &ZParallax::range)
        .Field("speed", &ZParallax::speed)
        .Field("damping", &ZParallax::damping)
        .Field("momentum", &ZParallax::momentum)
        .Field("dpi", &ZParallax::dpi);
}

void ZParallax::OnCreated() {
    // A screen that reports no density keeps the tuned speed instead of an endless one.
    const float density = Service<Input>().Density();
    // Scales finger movement by the square of the density ratio. With a dpi of 200 on a screen of
    // 400 the factor is 0.25, so a denser screen, which reports more pixels for the same stroke,
    // does not scroll faster.
    factor = density > 0 ? (dpi / density) * (dpi / density) : 1.0f;
    // The limits need the speed of the layer that serves as reference, so it is copied from there;
    // if several layers share that object, the last one counts.
    for (const ParallaxLayer& layer : layers)
        if (layer.tran && layer.tran == range.reff)
            range.moveSpeed = layer.moveSpeed;
    // The view is measured once here. Without a camera planes stays empty and Move tests no
    // triggers.
    if (cam)
        planes = ViewRect();
}

void ZParallax::OnStarted() {
    RegisterTouch();
}

void ZParallax::OnDestroyed() {
    UnregisterTouch();
}

void ZParallax::OnDisabled() {
    // A touch that ends while this is disabled is ignored, so drag would otherwise stay true and
    // keep OnFrame from coasting or easing back.
    drag = false;
    beginMouse = Vec2(0);
    endMouse = Vec2(0);
}

void ZParallax::RegisterTouch() {
    // The flag keeps a second call from adding the listeners twice.
    if (!touch || registed)
        return;
    touch->OnSingleTouchMoved.AddListener({this, &ZParallax::OnTouchMoved});
    touch->OnSingleTouchBegan.AddListener({this, &ZParallax::OnTouchBegan});
    touch->OnSingleTouchEnd.AddListener({this, &ZParallax::OnTouchEnded});
    registed = true;
}

void ZParallax::UnregisterTouch() {
    if (!registed)
        return;
    registed = false;
    // The touch controller may be gone before this object, and then there is nothing to detach
    // from.
    if (!touch)
        return;
    touch->OnSingleTouchMoved.RemoveListener({this, &ZParallax::OnTouchMoved});
    touch->OnSingleTouchBegan.RemoveListener({this, &ZParallax::OnTouchBegan});
    touch->OnSingleTouchEnd.RemoveListener({this, &ZParallax::OnTouchEnded});
}

void ZParallax::OnTouchBegan(Vec2 vec) {
    if (!IsActiveAndEnabled())
        return;
    beginMouse = vec;
    beginTime = Time::Now();
}

void ZParallax::OnTouchMoved(Vec2 vec, float xdir, float ydir) {
    if (!IsActiveAndEnabled())
        return;
    drag = true;
    // Vertical movement is dropped; the layers only scroll along x.
    Move(Vec3(factor * xdir, 0, 0));
}

void ZParallax::OnTouchEnded(Vec2 vec) {
    if (!IsActiveAndEnabled())
        return;
    drag = false;
    endMouse = vec;
    endTime = Time::Now();
    // CalculateMove reads endTime, so that has to be set first.
    V = CalculateMove(beginMouse, endMouse);
    // Starts the clock by which Clamp eases the layers back.
    lerpTime = Time::Now();
}

// Gives the average speed of the touch along x: from world x 2 to 5 in 0.25 s is 12 units a
// second. It is zero when no layer can move.
Vec2 ZParallax::CalculateMove(Vec2 begin, Vec2 end) {
    const auto layer =
        std::ranges::find_if(layers, [](const ParallaxLayer& each) { return each.moveSpeed != 0 && each.tran; });
    if (layer == layers.end())
        return Vec2(0);
    const float duration = endTime - beginTime;
    // A touch that began and ended within one frame has no speed to keep.
    if (duration <= 0)
        return Vec2(0);
    const std::vector<Handle<SceneObject>> children = layer->tran->Children();
    const SceneObject& reference = children.empty() ? *layer->tran : *children.front();
    const Vec3 from = GetWorldPos(reference, begin);
    const Vec3 to = GetWorldPos(reference, end);
    return Vec2((to.x - from.x) / duration, 0);
}

// Puts a screen position on the reference object's depth. Without a camera x and y stay in pixels.
Vec3 ZParallax::GetWorldPos(const SceneObject& refGo, Vec2 mousePos) const {
    if (!cam)
        return Vec3(mousePos, refGo.Position().z);
    Vec3 world = cam->ScreenToWorld(mousePos);
    world.z = refGo.Position().z;
    return world;
}

float ZParallax::ReferenceX() const {
    return range.reff ? range.reff->localPosition.x : 0.0f;
}

// Shifts the layers by one common amount, each scaled by its own speed, after cutting that amount
// so that the reference stops at the hard limits. With k = 2, the reference at 9 and maxX at 10, a
// move of 3 would reach 15; it is cut to (10 - 9) / 2 = 0.5 and the reference lands on 10. Cutting
// the common amount keeps the layers in proportion.
void ZParallax::Move(Vec3 move) {
    const float k = range.moveSpeed * speed;
    const float r = ReferenceX();
    if (k != 0) {
        if (r + move.x * k >= range.maxX) {
            // Ends any coasting, which would otherwise go on pushing against the limit.
            V = Vec2(0);
            move.x = (range.maxX - r) / k;
        }
        if (r + move.x * k <= range.minX) {
            V = Vec2(0);
            move.x = (range.minX - r) / k;
        }
    }
    for (const ParallaxLayer& layer : layers) {
        if (!layer.tran)
            continue;
        layer.tran->localPosition += move * layer.moveSpeed * speed;
        if (planes && !layer.triggers.empty())
            TestTriggers(layer, *planes);
    }
}

void ZParallax::TestTriggers(const ParallaxLayer& layer, const Rect& view) {
    for (const Handle<ZParallaxTrigger>& trigger : layer.triggers) {
        if (!trigger)
            continue;
        const Handle<BoxCollider2D> box = trigger->Collider();
        // A trigger without a collider counts as out of view and is stopped.
        if (box && !box->WorldBox().Intersection(view).IsEmpty())
            trigger->Play();
        else
            trigger->Stop();
    }
}

// Needs a camera; the caller checks for it. The min and max order the corners even if the camera
// maps the screen's origin to the larger coordinate.
Rect ZParallax::ViewRect() const {
    const IntVec2 size = cam->TargetSize();
    const Vec3 low = cam->ScreenToWorld(Vec2(0));
    const Vec3 high = cam->ScreenToWorld(Vec2(size));
    return Rect::FromCorners(glm::min(Vec2(low), Vec2(high)), glm::max(Vec2(low), Vec2(high)));
}

void ZParallax::OnFrame() {
    if (drag)
        return;
    const bool flick = endTime - beginTime < FLICK_SECONDS;
    // Only a short touch coasts. With a damping of 1 a velocity of 2.6 falls to 1.6, then 0.6,
    // which is still above the threshold of 0.5 and moves once more, then to 0.
    if (momentum && flick && std::abs(V.x) > damping * halfDamping) {
        const float delta = Time::Delta();
        // Move multiplies by speed, so dividing here cancels it and a layer with moveSpeed 1
        // travels at V itself.
        Move(Vec3(V.x * delta / speed, V.y * delta / speed, 0));
        const float slowed = std::abs(V.x) - damping;
        // Takes the damping off the size of the velocity and restores its sign, so that it cannot
        // overshoot zero and turn back.
        V.x = slowed <= 0 ? 0 : std::copysign(slowed, V.x);
        // Kept current while coasting, so the ease back is timed from the moment the layers come
        // to rest.
        lerpTime = Time::Now();
    } else {
        V = Vec2(0);
    }
    if (glm::dot(V, V) < stillVelocitySquared) {
        if (ReferenceX() >= range.normalMaxX)
            Clamp(range.normalMaxX);
        if (ReferenceX() <= range.normalMinX)
            Clamp(range.normalMinX);
    }
}

// Moves the layers part of the way towards the reference position x. The part grows from 0 to 1
// over the second after lerpTime and applies to the distance still left: with the reference at 12,
// x at 10 and t at 0.5 it moves by -1 to 11, and a layer of half its speed moves by -0.5.
void ZParallax::Clamp(float x) {
    // Guards the division by the reference speed below.
    if (range.moveSpeed == 0)
        return;
    const float r = ReferenceX();
    const float t = std::clamp(Time::Now() - lerpTime, 0.0f, 1.0f);
    for (const ParallaxLayer& layer : layers)
        if (layer.tran)
            layer.tran->localPosition.x += (x - r) * (layer.moveSpeed / range.moveSpeed) * t;
}

void ZParallax::CenterTo(Handle<SceneObject> center) {
    const ParallaxLayer* layer = GetLayerByTransform(center);
    if (!layer || !cam)
        return;
    // An orthographic camera looks along z, so the screen's middle always meets the plane through the centre.
    const IntVec2 size = cam->TargetSize();
    Vec3 hit = cam->ScreenToWorld(Vec2(size) * 0.5f);
    hit.z = center->Position().z;
    const float step = layer->moveSpeed * speed;
    if (step == 0)
        return;
    // The distance to the screen's middle, divided by what Move will multiply by. If the centre
    // lies 6 to the right and step is 2, c is -3 and the layer shifts by -6.
    float c = (GetObject()->WorldToLocal(hit) - GetObject()->WorldToLocal(center->Position())).x / step;
    const float k = range.moveSpeed * speed;
    const float r = ReferenceX();
    if (k != 0) {
        // Cut to the normal range, tighter than Move's own check when those limits lie inside the
        // hard ones, so that OnFrame does not ease the view away again.
        if (r + c * k >= range.normalMaxX)
            c = (range.normalMaxX - r) / k;
        if (r + c * k <= range.normalMinX)
            c = (range.normalMinX - r) / k;
    }
    Move(Vec3(c, 0, 0));
}

const ParallaxLayer* ZParallax::GetLayerByTransform(Handle<SceneObject> tran) const {
    // Climbs from the object through its parents, so anything inside a layer finds it and the
    // nearest enclosing layer wins. A null handle gives null.
    for (Handle<SceneObject> current = tran; current; current = current->Parent())
        for (const ParallaxLayer& layer : layers)
            if (layer.tran == current)
                return &layer;
    return nullptr;
}

// Joystick

void ZJoyStick::Describe(Description<ZJoyStick>& type) {
    type.Field("JoyStickRadius", &ZJoyStick::JoyStickRadius);
}

void ZJoyStick::OnStarted() {
    selfTransform = GetObject()->GetComponent<RectTransform>();
    if (selfTransform) {
        selfTransform->Place();
        originPosition = selfTransform->anchoredPosition;
    }
    // The rest position is kept twice, as anchored and as local position, because the pointer is
    // converted to local space while the knob is placed by its anchor.
    restLocal = GetObject()->localPosition;
}

Vec2 ZJoyStick::TouchedAxis() const {
    return touchedAxis / JoyStickRadius;
}

Vec2 ZJoyStick::GetJoyStickAxis(PointerData& eventData) {
    if (!selfTransform)
        return Vec2(0);
    // Canvas space is the screen's, so the pointer lands on the knob's plane at its own depth.
    const SceneObject* parent = GetObject()->Parent().Get();
    const Vec3 world(eventData.position, GetObject()->Position().z);
    const Vec3 local = parent ? parent->WorldToLocal(world) : world;
    // The pointer's offset from rest is carried over to the anchor. With rest at (100, 50) and the
    // pointer at (130, 90) the offset is (30, 40), of length 50; a radius of 25 cuts it to (15,
    // 20), which TouchedAxis reports as (0.6, 0.8).
    selfTransform->anchoredPosition = originPosition + Vec2(local - restLocal);
    Vec2 offset = selfTransform->anchoredPosition - originPosition;
    const float length = glm::length(offset);
    // The second test avoids dividing by a zero length when the radius is 0.
    if (length >= JoyStickRadius && length > 0) {
        offset = offset / length * JoyStickRadius;
        selfTransform->anchoredPosition = originPosition + offset;
    }
    return offset;
}

void ZJoyStick::OnBeginDrag(PointerData& pointer) {
    touchedAxis = GetJoyStickAxis(pointer);
    OnJoyStickTouchBegin.Dispatch(TouchedAxis());
}

void ZJoyStick::OnDrag(PointerData& pointer) {
    touchedAxis = GetJoyStickAxis(pointer);
    OnJoyStickTouchMove.Dispatch(TouchedAxis());
}

void ZJoyStick::OnEndDrag(PointerData& pointer) {
    // Sent before the reset, so listeners get the axis of the last drag event and not zero.
    OnJoyStickTouchEnd.Dispatch(TouchedAxis());
    if (selfTransform)
        selfTransform->anchoredPosition = originPosition;
    touchedAxis = Vec2(0);
}

REGISTER_COMPONENT(ZParallaxTrigger);
REGISTER_COMPONENT(ZParallax);
REGISTER_COMPONENT(ZJoyStick);

bool ZParallaxTrigger::IsPlayed() const {
    return _played;
}

auto ZParallaxTrigger::Collider() const -> Handle<BoxCollider2D> {
    return co;
}

// True from the first move of a touch, not from its beginning, so a plain tap does not count as a
// drag.
bool ZParallax::IsDragging() const {
    return drag;
}

// Set when a touch ends, lowered by OnFrame while coasting, and zero once at rest or stopped by a
// limit.
auto ZParallax::Velocity() const -> Vec2 {
    return V;
}

float ZParallax::Factor() const {
    return factor;
}
