#pragma once

#include "core/ZSingleton.h"
#include "platform/base/Callback.h"
#include "platform/base/Routine.h"

#include <map>
#include <string>
#include <vector>

class ParticleSystem;
class SceneObject;

// The root of one effect instance: it knows how long its particle systems run and reports when it is done.
class ZFxObject : public Component {
public:
    void Init(const std::string& name, Handle<SceneObject> root);
    void Play(bool loop);
    // Ends a looping effect at once, as a finished one ends by itself.
    void StopAndDisable();

    const std::string& Name() const;
    bool IsDie() const;
    float Duration() const;

protected:
    void OnDestroyed() override;

private:
    void CollectSystems();
    void Die();

    bool isDie = false;
    float duration = 0;
    std::vector<Handle<ParticleSystem>> comps;
    bool collected = false;
    std::string fxName;
    Handle<SceneObject> root;
};

// Plays particle effects by template name and pools them: a finished effect waits, inactive, under the manager and is
// handed out again for the next request of its name.
class ZFXManager : public ZSingleton<ZFXManager> {
public:
    using FxReady = Callback<void(Handle<ZFxObject>)>;

    // `callback` receives the effect before it plays.
    void PlayAsync(const std::string& fxName, bool loop, Handle<SceneObject> parent, FxReady callback);
    // A hook for scripts; PlayAsync does the work.
    void Play(const std::string& fxName, bool loop, Handle<SceneObject> parent, FxReady callback);
    void RecycleFx(Handle<ZFxObject> fx);
    void DestroyFX(const ZFxObject* fx);

    size_t LiveCount(const std::string& name) const;
    size_t PooledCount(const std::string& name) const;

protected:
    void OnFrame() override;

private:
    // A template load that completes in the next frame; nothing when there is no such template.
    struct FxLoad : Operation {
        bool IsDone() const override;
        int64_t readyFrame = 0;
    };

    Routine PlayFxASync(std::string fxName, bool loop, Handle<SceneObject> parent, FxReady callback);
    Ref<FxLoad> LoadFx(const std::string& name);

    std::map<std::string, std::vector<Handle<ZFxObject>>> fxLive;
    std::map<std::string, std::vector<Handle<ZFxObject>>> fxDie;
};
