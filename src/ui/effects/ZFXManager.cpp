/*
 * Runs pooled particle effects through a cycle between two lists per name. A request takes an
 * instance from fxDie or creates one from its template, puts it in fxLive and plays it. When the
 * instance ends, it only marks itself and switches off; the manager's OnFrame sees the mark and
 * moves it back to fxDie. A destroyed instance removes itself from both lists.
 */
#include "ui/effects/ZFXManager.h"

#include "core/scene/GameObjectUtils.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"

#include <algorithm>

// Effect instances

void ZFxObject::Init(const std::string& name, Handle<SceneObject> root) {
    CollectSystems();
    duration = 0;
    // The longest system decides: one with delay 0.5 and duration 2 beside one with delay 0 and
    // duration 1 gives 2.5.
    for (const Handle<ParticleSystem>& system : comps)
        duration = std::max(duration, system->startDelay + system->duration);
    fxName = name;
    this->root = root;
}

void ZFxObject::CollectSystems() {
    comps = GetObject()->GetComponentsInChildren<ParticleSystem>(Search::IncludeInactive);
    collected = true;
}

void ZFxObject::Play(bool loop) {
    GetObject()->SetActive(true);
    if (!collected)
        CollectSystems();
    for (const Handle<ParticleSystem>& system : comps) {
        system->loop = loop;
        system->Play(false);
    }
    isDie = false;
    // A looping effect gets no timer and lasts until StopAndDisable.
    if (!loop)
        ComponentExt::Delay(*this, duration, {this, [this] { Die(); }});
}

void ZFxObject::StopAndDisable() {
    Die();
}

// Leaves the manager's lists alone; the instance still counts as live until the next OnFrame
// collects it.
void ZFxObject::Die() {
    isDie = true;
    GetObject()->SetActive(false);
    if (root)
        GetObject()->SetParent(root.Get());
}

void ZFxObject::OnDestroyed() {
    if (const Handle<ZFXManager> manager = Service<SingletonSlot<ZFXManager>>().instance)
        manager->DestroyFX(this);
}

// Manager

bool ZFXManager::FxLoad::IsDone() const {
    return Time::FrameCount() >= readyFrame;
}

void ZFXManager::PlayAsync(const std::string& fxName, bool loop, Handle<SceneObject> parent, FxReady callback) {
    StartRoutine(PlayFxASync(fxName, loop, parent, std::move(callback)));
}

void ZFXManager::Play(const std::string& fxName, bool loop, Handle<SceneObject> parent, FxReady callback) {}

Ref<ZFXManager::FxLoad> ZFXManager::LoadFx(const std::string& name) {
    if (!Service<TemplateLibrary>().Has(name)) {
        Log::Error("can't load fx named " + name);
        return nullptr;
    }
    auto load = MakeRef<FxLoad>();
    // Keeps IsDone false for the current frame, so a new instance is created in a later one.
    load->readyFrame = Time::FrameCount() + 1;
    return load;
}

// The name is taken by value because the routine can outlive the caller's string while it waits.
Routine ZFXManager::PlayFxASync(std::string fxName, bool loop, Handle<SceneObject> parent, FxReady callback) {
    Ref<FxLoad> load;
    Handle<ZFxObject> fx;
    std::vector<Handle<ZFxObject>>& pooled = fxDie[fxName];
    if (pooled.empty()) {
        load = LoadFx(fxName);
        // Without a template the request ends here, and the callback is not called.
        if (!load)
            co_return;
    } else {
        fx = pooled.front();
        pooled.erase(pooled.begin());
        if (!fx)
            co_return;
    }
    while (!fx) {
        if (load->IsDone()) {
            const Handle<SceneObject> instance = Service<TemplateLibrary>().Instantiate(fxName, GetObject());
            fx = instance->GetComponent<ZFxObject>();
            if (!fx)
                fx = instance->AddComponent<ZFxObject>();
            fx->Init(fxName, GetObject());
            break;
        }
        co_await NextFrame{};
    }
    // Nothing from here to Play waits for a frame, so OnFrame cannot find a reused instance while
    // isDie is still set from its last run.
    fxLive[fxName].push_back(fx);
    if (parent) {
        fx->GetObject()->SetParent(parent.Get());
        fx->GetObject()->localPosition = Vec3(0);
        fx->GetObject()->localScale = Vec3(1);
    }
    if (callback)
        callback(fx);
    fx->Play(loop);
}

// The caller must already have taken the effect out of fxLive, as OnFrame does, or it would stand
// in both lists.
void ZFXManager::RecycleFx(Handle<ZFxObject> fx) {
    fxDie[fx->Name()].push_back(fx);
}

void ZFXManager::DestroyFX(const ZFxObject* fx) {
    // Walks each list from the back, so an erase moves only entries already visited.
    for (auto* lists : {&fxLive, &fxDie})
        for (auto& [name, list] : *lists)
            for (auto entry = list.size(); entry-- > 0;)
                if (list[entry].Get() == fx)
                    list.erase(list.begin() + static_cast<std::ptrdiff_t>(entry));
}

void ZFXManager::OnFrame() {
    for (auto& [name, list] : fxLive) {
        for (auto entry = list.size(); entry-- > 0;) {
            // A copy, because the erase below removes the list's own handle before RecycleFx needs
            // it.
            const Handle<ZFxObject> fx = list[entry];
            if (fx && !fx->IsDie())
                continue;
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(entry));
            if (fx)
                RecycleFx(fx);
        }
    }
}

REGISTER_COMPONENT(ZFxObject);

size_t ZFXManager::LiveCount(const std::string& name) const {
    const auto found = fxLive.find(name);
    return found == fxLive.end() ? 0 : found->second.size();
}

size_t ZFXManager::PooledCount(const std::string& name) const {
    const auto found = fxDie.find(name);
    return found == fxDie.end() ? 0 : found->second.size();
}

const std::string& ZFxObject::Name() const {
    return fxName;
}

bool ZFxObject::IsDie() const {
    return isDie;
}

float ZFxObject::Duration() const {
    return duration;
}
