#pragma once

#include "core/views/SmallViews.h"
#include "platform/base/Geometry.h"
#include "platform/base/Promise.h"
#include "platform/base/Routine.h"
#include "platform/base/Signal.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "toolkit/animation/ValueCurve.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class Animator;
class Camera;
class ParticleSystem;
template <class T>
class Description;

// What an animator state behaviour learns of its state.
struct AnimatorStateInfo {
    std::string name;
    int32_t shortNameHash = 0;

    static int32_t StringToHash(const std::string& name);
    bool IsName(const std::string& stateName) const;
};

// Turns the entry into and exit from one state of the animator beside it into signals and promises.
class BasicAnimationState : public Component {
public:
    static void Describe(Description<BasicAnimationState>& type);

    // The state this behaviour belongs to.
    std::string _stateName;

    bool IsPlaying() const;
    Signal<Animator*, const AnimatorStateInfo&, int> EnterSignal;
    Signal<Animator*, const AnimatorStateInfo&, int> ExitSignal;
    Signal<> ExitedObsoleted;
    Promise<void> LoadedPromise;

    // The pending promise of the state's next entry or exit, made when there is none.
    Promise<void> GetEnterPromise(int32_t shortNameHash);
    Promise<void> GetExitPromise(int32_t shortNameHash);

    void OnStateEnter(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex);
    void OnStateExit(Animator* animator, const AnimatorStateInfo& stateInfo, int layerIndex);

protected:
    void OnEnabled() override;
    void OnCreated() override;

private:
    void OnAnimatorState(std::string state);

    bool isPlaying = false;
    bool loaded = false;
    std::map<int32_t, Promise<void>> enterPromises;
    std::map<int32_t, Promise<void>> exitPromises;
};

class KTAnimationUtils {
public:
    static constexpr float END_ANIMATION_VALUE = 1.0f;
    // A routine that reports progress from 0 each frame, then (1, true) once the duration has passed.
    static Routine AnimateValue(float duration, std::function<void(float, bool)> callback);
};

class AnimatorStateInfoUtils {
public:
    static std::optional<std::string> FindStateName(const AnimatorStateInfo& stateInfo,
                                                    const std::vector<std::string>& possibleNames);
};

// Plays a state from a random point of its clip, so that copies of one object do not move in step.
class AnimatorRandomOffset : public Component {
public:
    static void Describe(Description<AnimatorRandomOffset>& type);

    Handle<Animator> _animator;
    std::string _stateName;
    void PlayFromRandomOffset();

protected:
    void OnStarted() override;
    void OnEnabled() override;
};

// A target for animation events: switches its object off.
class DisableObjectCallback : public Component {
public:
    static void Describe(Description<DisableObjectCallback>& type);

    void DisableGameObject();
};

// Sends groups of pooled objects drifting forward along a height curve, and takes them back past a distance.
class PooledObjectEmitter : public CachedTransformComponent {
public:
    static void Describe(Description<PooledObjectEmitter>& type);

    int32_t _maxTotalEmittedObjects = 20;
    int32_t _minEmissionGroupSize = 3;
    int32_t _maxEmissionGroupSize = 3;
    float _minGroupSpacing = 0.1f;
    float _maxGroupSpacing = 0.4f;
    // The emitted object's template.
    std::string _prefabToEmit;
    float _emissionSpeed = 1;
    float _minEmissionDelay = 1;
    float _maxEmissionDelay = 5;
    ValueCurve _heightCurve;
    float _heightCurveDistance = 1;
    float _maxDistance = 10;
    float _emissionWidth = 10;
    float _emissionHeight = 10;

    struct EmittedObject {
        Vec3 OriginPosition{0};
        Handle<SceneObject> Transform;
        float RandomSeed = 0;
    };
    const std::vector<EmittedObject>& Emitted() const;

protected:
    void OnFrame() override;

private:
    void EmitGroup();
    void MoveObjects();

    float nextEmissionTime = 0;
    std::vector<EmittedObject> emitted;
};

// Pulls the particles of the system beside it toward a target, and can end them there.
class TargetingParticleSystem : public Component {
public:
    static void Describe(Description<TargetingParticleSystem>& type);

    Vec3 _targetPosition{0};
    float _targetingFactor = 0;
    bool _destroyAtTarget = false;
    float _targetDistanceThreshold = 0;

    Vec3 TargetPosition() const;
    void SetTargetPosition(Vec3 position);

protected:
    void OnFrame() override;
};

// Turns its object toward the main camera at each fixed step.
class BillboardBehaviour : public Component {
protected:
    void OnFixedStep() override;
};

class RotateObject : public CachedTransformComponent {
public:
    static void Describe(Description<RotateObject>& type);

    Vec3 _anglesPerSecond{0};

protected:
    void OnFrame() override;
};

// Holds the chosen axes of its object's rotation at what they were when it was made.
class RotationLock : public Component {
public:
    static void Describe(Description<RotationLock>& type);

    bool _lockX = false;
    bool _lockY = false;
    bool _lockZ = false;

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    Vec3 lockedRotation{0};
};

// Letterboxes the camera beside it to an aspect ratio: bars at the sides or above and below.
class CameraAspectRatioChanger : public Component {
public:
    static void Describe(Description<CameraAspectRatioChanger>& type);

    float _startRatio = 0;
    void ChangeAspectRatio(float newRatio);

protected:
    void OnStarted() override;
};

class ISpritePhotoBooth {
public:
    virtual ~ISpritePhotoBooth() = default;
    virtual Ref<Sprite> CreateAvatar(SceneObject& photographedTransform) = 0;
};

// The photo's pixel format. The renderer's targets hold eight bits a channel, which the photo is read back in.
enum class PhotoTextureFormat { RGBAFloat, RGBA32 };

// Photographs an object with its own camera into a picture of a fixed size.
class SpritePhotoBooth : public Component, public ISpritePhotoBooth {
public:
    static void Describe(Description<SpritePhotoBooth>& type);

    float DefaultExtent = 1;
    float ExtentAddition = 0.3f;
    PhotoTextureFormat TextureFormat = PhotoTextureFormat::RGBAFloat;
    // Depth bits of the render target; the renderer's 2D targets keep no depth, so only a depth of 0 differs.
    int32_t _avatarBitDepth = 24;
    int32_t _avatarWidth = 400;
    int32_t _avatarHeight = 400;
    int32_t _horizontalMargin = 10;
    int32_t _verticalMargin = 0;
    Handle<Camera> _avatarCamera;
    Handle<SceneObject> _photographedObjectPivot;

    Ref<Sprite> CreateAvatar(SceneObject& photographedTransform) override;

protected:
    void OnCreated() override;

private:
    void SetUp(SceneObject& photographed);
    Ref<Sprite> TakePhoto();
    void CleanUp();

    Ref<Texture> renderTarget;
};
