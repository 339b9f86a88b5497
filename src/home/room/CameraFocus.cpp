/*
 * Moves the camera part of the way toward a furniture group while zooming, then back to a stored
 * place and size of rest. FocusOn resets to rest, then MoveAndZoom works out the final size, fits
 * the target point inside the bounds for that size and starts both tweens. FocusOff tweens back,
 * while InitSet jumps there. The tween handles are shared so that InitSet can stop either
 * direction.
 */
#include "home/room/CameraFocus.h"

#include "core/scene/GameObjectUtils.h"
#include "home/room/ZFurnitureGroupView.h"
#include "platform/canvas/Canvas.h"
#include "platform/render/Camera.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <glm/geometric.hpp>

REGISTER_COMPONENT(CameraFocus);
REGISTER_COMPONENT(AimParam);

void CameraFocus::Describe(Description<CameraFocus>& type) {
    type.Field("duration", &CameraFocus::duration)
        .Field("miniSize", &CameraFocus::miniSize)
        .Field("_canvas", &CameraFocus::_canvas)
        .Field("targetGraphicSize", &CameraFocus::targetGraphicSize);
}

// Rest is taken from where the object stands at creation; without a camera the size of rest keeps
// its default.
void CameraFocus::OnCreated() {
    _camera = GetObject()->GetComponent<Camera>();
    const Vec3 position = GetObject()->localPosition;
    startPos = {position.x, position.y};
    if (_camera)
        originSize = _camera->orthographicSize;
    BehaviourExt::Delay(*this, enableDelay, {this, [this] { enable = true; }});
}

void CameraFocus::InitSet() {
    // Tweens are killed before the values are written, or a running one would move the camera away
    // from rest again.
    _doMoveOff.Kill();
    _doMoveOn.Kill();
    _doSizeOff.Kill();
    _doSizeOn.Kill();
    GetObject()->localPosition = Vec3(startPos, 0);
    if (_camera)
        _camera->orthographicSize = originSize;
}

void CameraFocus::SetRest(Vec2 position, float size) {
    startPos = position;
    originSize = size;
    InitSet();
}

void CameraFocus::SetBounds(Rect area) {
    bounds = area;
}

float CameraFocus::Aspect() const {
    const Rect view = _camera ? _camera->PixelViewport() : Rect{0, 0, 0, 0};
    return view.height > 0 ? view.width / view.height : 1;
}

Vec2 CameraFocus::KeepInside(Vec2 point, float size) const {
    if (bounds.width <= 0 || bounds.height <= 0)
        return point;
    // The orthographic size is half the view's height, so half its width is that times the aspect.
    // For bounds from 0 to 4000 across, size 800 and aspect 1.5, the half width is 1200, and x =
    // 3000 is pulled back to 2800.
    const Vec2 half(size * Aspect(), size);
    const auto clamp = [](float at, float half, float low, float extent) {
        // A view wider than the area stays on its middle.
        if (2 * half >= extent)
            return low + extent / 2;
        // std::clamp needs its low limit no greater than its high one, which the early return
        // above guarantees.
        return std::clamp(at, low + half, low + extent - half);
    };
    return {clamp(point.x, half.x, bounds.x, bounds.width), clamp(point.y, half.y, bounds.y, bounds.height)};
}

void CameraFocus::FocusOn(Handle<ZFurnitureGroupView> target) {
    if (!enable || !target || !target->cameraFocus)
        return;
    // Starting from rest keeps repeated focuses from adding up; the camera's position must be read
    // after this.
    InitSet();
    const Vec3 camera = GetObject()->localPosition;
    const Handle<SceneObject> image = target->FurnitureImage();
    // The picture's position is preferred, with the group object's own as the fallback.
    const Vec3 group = image ? image->Position() : target->GetObject()->Position();
    MoveAndZoom(*target, {camera.x, camera.y}, {group.x, group.y}, true);
}

void CameraFocus::MoveAndZoom(const ZFurnitureGroupView& target, Vec2 from, Vec2 toward, bool keep) {
    const float distance = glm::distance(from, toward);
    // Covers a fifth of the way, and the zero check avoids dividing by zero when the camera is
    // already there. From (0, 0) toward (1000, 0) the step is (200, 0), before the group's offset
    // and the bounds.
    const Vec2 step = distance > 0 ? (toward - from) / distance * (approachFraction * distance) : Vec2(0);
    // Scales the size of rest, not the current one, so zooms don't compound: 800 at a scale of 0.5
    // gives 400.
    const float zoom = originSize * target.cameraScale;
    const Vec2 point = KeepInside(from + step + target.offset, zoom);
    const TweenHandle move = Tweens::Move(*GetObject(), Vec3(point, 0), duration, TweenSpace::Local);
    TweenHandle size;
    if (_camera) {
        Camera* camera = _camera.Get();
        size = Tweens::To<float>({camera, [camera] { return camera->orthographicSize; }},
                                 {camera, [camera](float value) { camera->orthographicSize = value; }}, zoom, duration)
                   .SetTarget(camera);
    }
    // Only kept handles can be stopped by InitSet; the tuning calls pass false and leave the
    // stored ones untouched.
    if (keep) {
        _doMoveOn = move;
        _doSizeOn = size;
    }
}

void CameraFocus::FocusOff() {
    _doMoveOff = Tweens::Move(*GetObject(), Vec3(startPos, 0), duration, TweenSpace::Local);
    if (_camera) {
        Camera* camera = _camera.Get();
        _doSizeOff = Tweens::To<float>({camera, [camera] { return camera->orthographicSize; }},
                                       {camera, [camera](float value) { camera->orthographicSize = value; }},
                                       originSize, duration)
                         .SetTarget(camera);
    }
}

void CameraFocus::FocusOnTest(Handle<ZFurnitureGroupView> target, float size) {
    if (!target)
        target = lastView;
    if (!target)
        return;
    // Overwrites the view's own scale, so later focuses on it use this value too.
    target->cameraScale = size;
    const Handle<SceneObject> image = target->FurnitureImage();
    const Vec3 position = image ? image->Position() : target->GetObject()->Position();
    FocusOnTest(target, Vec2(position.x, position.y));
}

void CameraFocus::FocusOnTest2(Handle<ZFurnitureGroupView> target, float size) {
    if (!target)
        target = lastView;
    if (!target)
        return;
    target->cameraScale = size;
    // Aims at the group object itself, where the size overload of FocusOnTest prefers the picture.
    const Vec3 position = target->GetObject()->Position();
    FocusOnTest(target, Vec2(position.x, position.y));
}

void CameraFocus::FocusOnTest(Handle<ZFurnitureGroupView> target, Vec2 targetPos) {
    if (!target || !target->cameraFocus)
        return;
    // Remembered so that the tuning calls can be repeated without a target. Unlike FocusOn, this
    // neither waits for the delay nor returns to rest first, so repeats creep closer.
    lastView = target;
    const Vec3 camera = GetObject()->localPosition;
    MoveAndZoom(*target, {camera.x, camera.y}, targetPos, false);
}

float CameraFocus::CalculateOrthographicSize(float width, float height) const {
    const Vec2 screen = _camera ? Vec2(_camera->TargetSize()) : Vec2(1280, 720);
    const Rect view = _camera ? _camera->PixelViewport() : Rect{0, 0, screen.x, screen.y};
    const float aspect = view.height > 0 ? view.width / view.height : 1;
    if (screen.y / screen.x > width / height)
        return width * 0.5f / aspect;
    return height * 0.5f;
}

void AimParam::Describe(Description<AimParam>& type) {
    type.Field("viewDistance", &AimParam::viewDistance)
        .Field("viewTime", &AimParam::viewTime)
        .Field("objDistance", &AimParam::objDistance)
        .Field("objTime", &AimParam::objTime);
}

bool CameraFocus::IsEnabled() const {
    return enable;
}

auto CameraFocus::StartPos() const -> Vec2 {
    return startPos;
}

float CameraFocus::OriginSize() const {
    return originSize;
}
