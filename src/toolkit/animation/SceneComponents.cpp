/*
 * Gives scene objects small behaviours: reporting animator states, emitting and steering objects
 * and particles, turning or locking rotation, fitting a camera's viewport and photographing an
 * object into a sprite. Designed fields and handlers are bound by name in the Describe methods,
 * and the components then act from callbacks such as OnCreated, OnEnabled, OnStarted and OnFrame.
 * They share no state with one another; what they need comes from their own scene object, their
 * designed fields or a service. The photo booth depends on order: it sets up, takes the photo and
 * then cleans up.
 */
#include "toolkit/animation/SceneComponents.h"

#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"
#include "platform/base/Random.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

// The bytes are taken as unsigned, so names outside ASCII hash the same whether or not the
// platform's char is signed. The product wraps modulo 2^32, and the result can be negative after
// the cast.
int32_t AnimatorStateInfo::StringToHash(const std::string& name) {
    // FNV-1a: stable across runs and builds, as a state's hash written in data must be.
    uint32_t hash = 2166136261u;
    for (const unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    return static_cast<int32_t>(hash);
}

bool AnimatorStateInfo::IsName(const std::string& stateName) const {
    return name == stateName;
}

void BasicAnimationState::Describe(Description<BasicAnimationState>& type) {
    type.Field("_stateName", &BasicAnimationState::_stateName);
}

bool BasicAnimationState::IsPlaying() const {
    return isPlaying;
}

// Callers that ask before the state is entered share one promise, and after it resolves the next
// call makes a new one. OnAnimatorState reports only the hash of `_stateName`, so ask with
// StringToHash of that name; a promise for another hash isn't resolved by it.
Promise<void> BasicAnimationState::GetEnterPromise(int32_t shortNameHash) {
    const auto found = enterPromises.find(shortNameHash);
    if (found != enterPromises.end())
        return found->second;
    return enterPromises.emplace(shortNameHash, Promise<void>()).first->second;
}

// Waits for the next exit, even when the state isn't playing at the moment of the call.
Promise<void> BasicAnimationState::GetExitPromise(int32_t shortNameHash) {
    const auto found = exitPromises.find(shortNameHash);
    if (found != exitPromises.end())
        return found->second;
    return exitPromises.emplace(shortNameHash, Promise<void>()).first->second;
}

// The flag is set before the signal, so listeners that ask IsPlaying() already see the new state.
// The promise resolves last, after the signal's listeners have run.
void BasicAnimationState::OnStateEnter(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
    isPlaying = true;
    EnterSignal.Dispatch(animator, stateInfo, layerIndex);
    if (const auto found = enterPromises.find(stateInfo.shortNameHash); found != enterPromises.end()) {
        // The promise is copied out and its entry erased before it resolves. A continuation that
        // calls GetEnterPromise again then gets a fresh promise for the next entry instead of the
        // resolved one.
        const Promise<void> promise = found->second;
        enterPromises.erase(found);
        promise.Resolve();
    }
}

// Mirrors OnStateEnter: flag first, then both signals, then the promise. A promise that is no
// longer pending is left alone, so it isn't resolved twice.
void BasicAnimationState::OnStateExit(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex) {
    isPlaying = false;
    ExitedObsoleted.Dispatch();
    ExitSignal.Dispatch(animator, stateInfo, layerIndex);
    if (const auto found = exitPromises.find(stateInfo.shortNameHash);
        found != exitPromises.end() && found->second.IsPending()) {
        const Promise<void> promise = found->second;
        exitPromises.erase(found);
        promise.Resolve();
    }
}

// Without an Animator on the same object nothing is connected, and no state is reported from it.
void BasicAnimationState::OnCreated() {
    if (const Handle<Animator> animator = GetObject()->GetComponent<Animator>())
        animator->stateEntered.AddListener({this, &BasicAnimationState::OnAnimatorState});
}

// LoadedPromise resolves on the first enabling only; switching the object off and on later must
// not resolve it again.
void BasicAnimationState::OnEnabled() {
    if (loaded)
        return;
    loaded = true;
    LoadedPromise.Resolve();
}

// Turns the animator's single "entered" signal into enter and exit. Any other state's name ends
// this one if it was playing, and is ignored if it wasn't.
void BasicAnimationState::OnAnimatorState(std::string state) {
    Animator* animator = GetObject()->GetComponent<Animator>().Get();
    if (isPlaying && state != _stateName)
        OnStateExit(animator, {_stateName, AnimatorStateInfo::StringToHash(_stateName)}, 0);
    else if (state == _stateName) {
        // Entering the same state again counts as a restart: listeners get an exit and then an
        // enter, so the two stay paired.
        if (isPlaying)
            OnStateExit(animator, {_stateName, AnimatorStateInfo::StringToHash(_stateName)}, 0);
        OnStateEnter(animator, {_stateName, AnimatorStateInfo::StringToHash(_stateName)}, 0);
    }
}

// Calls back once per frame with the elapsed share, starting at 0, and then once with the end
// value and true. With a duration of 2 s, a frame at 0.5 s reports 0.25. The share in the loop
// stays below 1, so the closing call is what brings the animation to its end. A duration of 0 or
// less makes only the closing call.
Routine KTAnimationUtils::AnimateValue(float duration, std::function<void(float, bool)> callback) {
    float elapsed = 0;
    while (elapsed < duration) {
        callback(elapsed / duration, false);
        co_await NextFrame{};
        elapsed += Time::Delta();
    }
    callback(END_ANIMATION_VALUE, true);
}

// The info is compared with the names one by one, so the first match in the list wins; nullopt
// means that none of them fits.
std::optional<std::string> AnimatorStateInfoUtils::FindStateName(const AnimatorStateInfo& stateInfo,
                                                                 const std::vector<std::string>& possibleNames) {
    for (const std::string& name : possibleNames)
        if (stateInfo.IsName(name))
            return name;
    return std::nullopt;
}

void AnimatorRandomOffset::Describe(Description<AnimatorRandomOffset>& type) {
    type.Field("_animator", &AnimatorRandomOffset::_animator).Field("_stateName", &AnimatorRandomOffset::_stateName);
}

// Keeps copies of one animation from moving in step. With a clip of 2 s, a draw of 0.25 starts it
// at 0.5 s.
void AnimatorRandomOffset::PlayFromRandomOffset() {
    if (!_animator || !_animator->HasState(_stateName))
        return;
    _animator->Play(_stateName);
    // Play must come first, since the time is set on the clip that it started. Without an
    // Animation component the state still plays, but from its beginning.
    if (const Handle<Animation> clips = _animator->GetObject()->GetComponent<Animation>()) {
        for (const AnimatorState& state : _animator->states)
            if (state.name == _stateName)
                clips->SetTime(Random::Range(0.f, 1.f) * clips->Length(state.clip));
    }
}

void AnimatorRandomOffset::OnStarted() {
    PlayFromRandomOffset();
}

// Each enabling draws a new offset, so an object switched off and on again doesn't resume where it
// stood.
void AnimatorRandomOffset::OnEnabled() {
    PlayFromRandomOffset();
}

void DisableObjectCallback::Describe(Description<DisableObjectCallback>& type) {
    type.Handler("DisableGameObject", &DisableObjectCallback::DisableGameObject);
}

// Bound as a handler in Describe, so that designed data can call it by name, for instance at the
// end of an animation.
void DisableObjectCallback::DisableGameObject() {
    GetObject()->SetActive(false);
}

void PooledObjectEmitter::Describe(Description<PooledObjectEmitter>& type) {
    type.Field("_maxTotalEmittedObjects", &PooledObjectEmitter::_maxTotalEmittedObjects)
        .Field("_minEmissionGroupSize", &PooledObjectEmitter::_minEmissionGroupSize)
        .Field("_maxEmissionGroupSize", &PooledObjectEmitter::_maxEmissionGroupSize)
        .Field("_minGroupSpacing", &PooledObjectEmitter::_minGroupSpacing)
        .Field("_maxGroupSpacing", &PooledObjectEmitter::_maxGroupSpacing)
        .Field("_prefabToEmit", &PooledObjectEmitter::_prefabToEmit)
        .Field("_emissionSpeed", &PooledObjectEmitter::_emissionSpeed)
        .Field("_minEmissionDelay", &PooledObjectEmitter::_minEmissionDelay)
        .Field("_maxEmissionDelay", &PooledObjectEmitter::_maxEmissionDelay)
        .Field("_heightCurve", &PooledObjectEmitter::_heightCurve)
        .Field("_heightCurveDistance", &PooledObjectEmitter::_heightCurveDistance)
        .Field("_maxDistance", &PooledObjectEmitter::_maxDistance)
        .Field("_emissionWidth", &PooledObjectEmitter::_emissionWidth)
        .Field("_emissionHeight", &PooledObjectEmitter::_emissionHeight);
}

const std::vector<PooledObjectEmitter::EmittedObject>& PooledObjectEmitter::Emitted() const {
    return emitted;
}

void PooledObjectEmitter::OnFrame() {
    // The limit is tested once per group, not per object: with a limit of 10 and 9 objects out, a
    // group of 3 still starts and makes 12. The next delay is drawn when a group starts.
    if (static_cast<int32_t>(emitted.size()) < _maxTotalEmittedObjects && Time::Now() > nextEmissionTime) {
        nextEmissionTime = Time::Now() + Random::Range(_minEmissionDelay, _maxEmissionDelay);
        EmitGroup();
    }
    MoveObjects();
}

// One point is drawn in the emitter's width and height rectangle, centred on it and turned with
// it, and the whole group is scattered round that point.
void PooledObjectEmitter::EmitGroup() {
    const int32_t size = _minEmissionGroupSize == _maxEmissionGroupSize
                             ? _minEmissionGroupSize
                             : Random::Range(_minEmissionGroupSize, _maxEmissionGroupSize);
    SceneObject& self = *CachedTransform();
    const Vec3 groupPoint = self.LocalToWorld({Random::Range(-_emissionWidth / 2, _emissionWidth / 2),
                                               Random::Range(-_emissionHeight / 2, _emissionHeight / 2), 0});
    for (int32_t i = 0; i < size; ++i) {
        Vec3 direction{Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f)};
        // A zero vector can't be normalized, as that would divide by zero; such an object stays on
        // the group's point.
        direction = glm::length(direction) > 0 ? glm::normalize(direction) : Vec3{0};
        const Vec3 offset = direction * Random::Range(_minGroupSpacing, _maxGroupSpacing);
        const Handle<SceneObject> object = Service<TemplatePools>().Take(_prefabToEmit, &self);
        object->SetPosition(groupPoint + offset);
        object->SetRotation(self.Rotation());
        // The start point is kept because both the travelled distance and the height are measured
        // from it. The random seed shifts each object along the height curve, so that a group
        // doesn't bob in unison.
        emitted.push_back({groupPoint + offset, object, Random::Range(0.f, 1.f)});
    }
}

void PooledObjectEmitter::MoveObjects() {
    SceneObject& self = *CachedTransform();
    // Forward is the emitter's z axis, turned with it.
    const Vec3 forward = glm::normalize(Vec3(self.WorldMatrix() * Vec4(0, 0, 1, 0)));
    for (auto entry = emitted.begin(); entry != emitted.end();) {
        // The object may have been destroyed by something else since the last frame; its entry is
        // dropped before its position is read. erase() returns the next entry, so the loop doesn't
        // advance here.
        if (!entry->Transform) {
            entry = emitted.erase(entry);
            continue;
        }
        const Vec3 position = entry->Transform->Position();
        // Distance is measured over x and z only, so the height curve doesn't bring an object to
        // its limit sooner.
        const float distance =
            glm::distance(Vec2(entry->OriginPosition.x, entry->OriginPosition.z), Vec2(position.x, position.z));
        if (distance > _maxDistance) {
            // The object came from the pool and goes back to it. Its entry must go too, or this
            // emitter would keep moving an object that may already be in use elsewhere.
            Service<TemplatePools>().Return(*entry->Transform);
            entry = emitted.erase(entry);
            continue;
        }
        const float step = _emissionSpeed * Time::Delta();
        // A curve distance of 0 would divide by zero below, so 1 stands in for it.
        const float cycle = _heightCurveDistance != 0 ? _heightCurveDistance : 1;
        // The height is worked out afresh from the start height, not added up, so it can't drift.
        // With a cycle of 4, a distance of 3 and a seed of 0.5, the curve is read at 3.5 / 4 =
        // 0.875. Beyond one cycle the argument passes 1, and the curve's own rule for that range
        // applies.
        const float height =
            entry->OriginPosition.y + _heightCurve.Evaluate((distance + std::fmod(entry->RandomSeed, cycle)) / cycle);
        // Only x and z follow the forward axis. An emitter pitched up or down therefore moves its
        // objects more slowly over the ground, while y still comes from the curve alone.
        entry->Transform->SetPosition({position.x + forward.x * step, height, position.z + forward.z * step});
        ++entry;
    }
}

void TargetingParticleSystem::Describe(Description<TargetingParticleSystem>& type) {
    type.Field("_targetPosition", &TargetingParticleSystem::_targetPosition)
        .Field("_targetingFactor", &TargetingParticleSystem::_targetingFactor)
        .Field("_destroyAtTarget", &TargetingParticleSystem::_destroyAtTarget)
        .Field("_targetDistanceThreshold", &TargetingParticleSystem::_targetDistanceThreshold);
}

Vec3 TargetingParticleSystem::TargetPosition() const {
    return _targetPosition;
}

void TargetingParticleSystem::SetTargetPosition(Vec3 position) {
    _targetPosition = position;
}

// Works in x and y; the target's z is ignored.
void TargetingParticleSystem::OnFrame() {
    const Handle<ParticleSystem> system = GetObject()->GetComponent<ParticleSystem>();
    if (!system)
        return;
    const Vec2 target(_targetPosition);
    // The step per frame uses the fixed step, not the frame's real length, so the pull on the
    // particles grows with the frame rate.
    const float reach = _targetingFactor * Time::fixedStep;
    for (size_t i = 0; i < system->LiveParticleCount(); ++i) {
        Vec2 position = system->ParticlePosition(i);
        const Vec2 toTarget = target - position;
        const float distance = glm::length(toTarget);
        // A particle within reach lands exactly on the target instead of overshooting and swinging
        // about it. With a reach of 3, one that is 10 away moves to 7 away, and one that is 2 away
        // arrives. The test for 0 also keeps the division from failing when the reach is negative.
        position = distance <= reach || distance == 0 ? target : position + toTarget / distance * reach;
        system->SetParticlePosition(i, position);
        if (_destroyAtTarget && glm::distance(position, target) <= _targetDistanceThreshold)
            system->EndParticle(i);
    }
}

// Turns towards the first screen camera. Without a camera, or with the camera exactly at the
// object's position, there is no direction to face and the rotation stays as it was.
void BillboardBehaviour::OnFixedStep() {
    const std::vector<Handle<Camera>> cameras = Camera::ScreenCameras();
    if (cameras.empty())
        return;
    const Vec3 toCamera = cameras.front()->GetObject()->Position() - GetObject()->Position();
    if (glm::length(toCamera) == 0)
        return;
    const Vec3 direction = glm::normalize(toCamera);
    // Yaw about y, then pitch about x, so that the object's forward axis points at the camera.
    const float yaw = glm::degrees(std::atan2(direction.x, direction.z));
    // A camera above gives a negative pitch: a direction with y = 0.5 gives -30 degrees. The clamp
    // keeps rounding in normalize from pushing y just past 1, where asin gives NaN.
    const float pitch = glm::degrees(-std::asin(std::clamp(direction.y, -1.f, 1.f)));
    GetObject()->SetRotation({pitch, yaw, 0});
}

void RotateObject::Describe(Description<RotateObject>& type) {
    type.Field("_anglesPerSecond", &RotateObject::_anglesPerSecond);
}

// Scaled by the frame time, so the speed is the same at any frame rate.
void RotateObject::OnFrame() {
    CachedTransform()->localRotation += _anglesPerSecond * Time::Delta();
}

void RotationLock::Describe(Description<RotationLock>& type) {
    type.Field("_lockX", &RotationLock::_lockX)
        .Field("_lockY", &RotationLock::_lockY)
        .Field("_lockZ", &RotationLock::_lockZ);
}

// The locked angles are those at creation. OnFrame writes them back for the chosen axes only, so
// the other axes stay free to turn.
void RotationLock::OnCreated() {
    lockedRotation = GetObject()->localRotation;
}

void RotationLock::OnFrame() {
    Vec3& rotation = GetObject()->localRotation;
    if (_lockX)
        rotation.x = lockedRotation.x;
    if (_lockY)
        rotation.y = lockedRotation.y;
    if (_lockZ)
        rotation.z = lockedRotation.z;
}

void CameraAspectRatioChanger::Describe(Description<CameraAspectRatioChanger>& type) {
    type.Field("_startRatio", &CameraAspectRatioChanger::_startRatio);
}

// Fits a centred viewport of the wanted width-to-height ratio into the target, leaving bars at the
// sides or at the top and bottom. A ratio of 0 means no restriction and gives the full target.
void CameraAspectRatioChanger::ChangeAspectRatio(float newRatio) {
    const Handle<Camera> camera = GetObject()->GetComponent<Camera>();
    if (!camera)
        return;
    const Vec2 screen = Vec2(camera->TargetSize());
    const float s = screen.y > 0 ? screen.x / screen.y : 1;
    // Above 1 the target is wider than wanted, so the width shrinks; below 1 the height does. A
    // 2:1 target with a wanted ratio of 1 gives r = 2, so the viewport starts at x = 0.25 and is
    // 0.5 wide. A 1:1 target with a wanted ratio of 2 gives r = 0.5, so it starts at y = 0.25 and
    // is 0.5 high.
    const float r = newRatio == 0 ? 1 : s / newRatio;
    if (r >= 1)
        camera->viewport = {(1 - 1 / r) / 2, 0, 1 / r, 1};
    else
        camera->viewport = {0, (1 - r) / 2, 1, r};
}

void CameraAspectRatioChanger::OnStarted() {
    ChangeAspectRatio(_startRatio);
}

void SpritePhotoBooth::Describe(Description<SpritePhotoBooth>& type) {
    type.Field("DefaultExtent", &SpritePhotoBooth::DefaultExtent)
        .Field("ExtentAddition", &SpritePhotoBooth::ExtentAddition)
        .Field("TextureFormat", &SpritePhotoBooth::TextureFormat)
        .Field("_avatarBitDepth", &SpritePhotoBooth::_avatarBitDepth)
        .Field("_avatarWidth", &SpritePhotoBooth::_avatarWidth)
        .Field("_avatarHeight", &SpritePhotoBooth::_avatarHeight)
        .Field("_horizontalMargin", &SpritePhotoBooth::_horizontalMargin)
        .Field("_verticalMargin", &SpritePhotoBooth::_verticalMargin)
        .Field("_avatarCamera", &SpritePhotoBooth::_avatarCamera)
        .Field("_photographedObjectPivot", &SpritePhotoBooth::_photographedObjectPivot);
}

// The booth's camera is on only while a photo is taken, so it doesn't draw in ordinary frames.
void SpritePhotoBooth::OnCreated() {
    if (_avatarCamera)
        _avatarCamera->SetEnabled(false);
}

// The photographed object keeps the rotation and position that SetUp gave it; a caller that needs
// the old ones must save them first. Without a camera the result is null.
Ref<Sprite> SpritePhotoBooth::CreateAvatar(SceneObject& photographedTransform) {
    SetUp(photographedTransform);
    Ref<Sprite> sprite = TakePhoto();
    CleanUp();
    return sprite;
}

void SpritePhotoBooth::SetUp(SceneObject& photographed) {
    if (!_photographedObjectPivot || !_avatarCamera)
        return;
    photographed.SetRotation(_photographedObjectPivot->Rotation());
    // The scene has no meshes, so every object is framed by the default half-size around its own position.
    const float halfSize = DefaultExtent;
    const Vec3 centre{0};
    photographed.SetPosition(photographed.Position() + _photographedObjectPivot->Position() - centre);
    _avatarCamera->orthographicSize = halfSize + ExtentAddition;
}

Ref<Sprite> SpritePhotoBooth::TakePhoto() {
    if (!_avatarCamera)
        return {};
    _avatarCamera->SetEnabled(true);
    // The shot is larger than the avatar by a margin on both sides, which is cut off again below.
    // A width of 100 with a margin of 10 renders 120 pixels, and column 0 of the avatar comes from
    // column 10 of the shot.
    const int width = _avatarWidth + 2 * _horizontalMargin;
    const int height = _avatarHeight + 2 * _verticalMargin;
    if (!renderTarget)
        renderTarget = Texture::CreateTarget(width, height);
    _avatarCamera->targetTexture = renderTarget;
    _avatarCamera->Render();
    // Render must come before the read-back, which copies the pixels out of the target. The sprite
    // gets a texture of its own, so it outlives the target that CleanUp releases.
    const Image shot = renderTarget->ReadBack();
    Image cropped(_avatarWidth, _avatarHeight);
    for (int y = 0; y < _avatarHeight; ++y)
        for (int x = 0; x < _avatarWidth; ++x)
            cropped.SetPixel(x, y, shot.Pixel(x + _horizontalMargin, y + _verticalMargin));
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = MakeRef<Texture>(std::move(cropped));
    sprite->rect = {0, 0, static_cast<float>(_avatarWidth), static_cast<float>(_avatarHeight)};
    sprite->pivot = {0, -1};
    return Ref<Sprite>(sprite);
}

// Takes the target off the camera before letting go of it. The next photo then creates a new one,
// which also picks up any change in the avatar's size or margins.
void SpritePhotoBooth::CleanUp() {
    if (_avatarCamera) {
        _avatarCamera->targetTexture = nullptr;
        _avatarCamera->SetEnabled(false);
    }
    renderTarget = nullptr;
}

// Designed objects and animator states carry these by name.
REGISTER_COMPONENT(BasicAnimationState);
REGISTER_COMPONENT(AnimatorRandomOffset);
REGISTER_COMPONENT(DisableObjectCallback);
REGISTER_COMPONENT(PooledObjectEmitter);
REGISTER_COMPONENT(TargetingParticleSystem);
REGISTER_COMPONENT(BillboardBehaviour);
REGISTER_COMPONENT(RotateObject);
REGISTER_COMPONENT(RotationLock);
REGISTER_COMPONENT(CameraAspectRatioChanger);
REGISTER_COMPONENT(SpritePhotoBooth);
