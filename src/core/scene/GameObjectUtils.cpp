/*
 * Gathers helpers for scene objects and components: subtree searches, delayed and repeating calls,
 * clip playback with a callback, and two small components. The searches hand Visit a lambda whose
 * result says whether to go on. Later calls run as timers or routines of the owning component, and
 * the repeating ones are also recorded in a shared list so that they can be cancelled by owner and
 * action. BehaviourExt checks the object and clip itself before it passes playback on to
 * ComponentExt.
 */
#include "core/scene/GameObjectUtils.h"

#include "platform/animation/Animation.h"
#include "platform/base/Service.h"
#include "platform/scene/Description.h"

#include <algorithm>
#include <cctype>

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Both names are lowered, so "btn" matches "Btn_Close". With firstOnly the visitor returns false
// once something is found, which asks Visit to stop; otherwise matches are collected in visiting
// order.
std::vector<Handle<SceneObject>> StartingWith(SceneObject& source, const std::string& name, bool firstOnly) {
    const std::string wanted = Lower(name);
    std::vector<Handle<SceneObject>> found;
    source.Visit(Search::IncludeInactive, [&](SceneObject& object) {
        if (Lower(object.name).starts_with(wanted))
            found.emplace_back(&object);
        return !(firstOnly && !found.empty());
    });
    return found;
}

// Owner and action identify a call for cancelling. The timer is shared with the first callback,
// which replaces its content when the delay gives way to the repeat.
struct RepeatingCall {
    Lifetime owner;
    Action action;
    std::shared_ptr<TimerHandle> timer;
};

struct RepeatingCalls {
    std::vector<RepeatingCall> calls;
};

} // namespace

namespace GameObjectUtils {

// The match is exact and case-sensitive, unlike the prefix searches below. A null source or an
// empty name gives an empty handle.
Handle<SceneObject> FindNamedNode(SceneObject* source, const std::string& name) {
    if (!source || name.empty())
        return nullptr;
    Handle<SceneObject> found;
    source->Visit(Search::IncludeInactive, [&](SceneObject& object) {
        if (object.name == name)
            found = &object;
        return !found;
    });
    return found;
}

Handle<SceneObject> FindStartsWithNamedNode(SceneObject* source, const std::string& name) {
    // Each name starts with the empty string, so an empty prefix is turned away instead of
    // matching the first object visited.
    if (!source || name.empty())
        return nullptr;
    const auto found = StartingWith(*source, name, true);
    return found.empty() ? nullptr : found.front();
}

// nullopt means that the request had no source or no name; an empty vector means that nothing
// matched.
std::optional<std::vector<Handle<SceneObject>>> FindStartsWithNamedNodes(SceneObject* source, const std::string& name) {
    if (!source || name.empty())
        return std::nullopt;
    return StartingWith(*source, name, false);
}

void ApplyLayerToAllChildren(SceneObject& gameObject, int layer) {
    gameObject.Visit(Search::IncludeInactive, [&](SceneObject& object) {
        object.layer = layer;
        return true;
    });
}

void SafeSetActive(SceneObject& gameObject, bool setActive) {
    if (gameObject.IsActiveSelf() != setActive)
        gameObject.SetActive(setActive);
}

} // namespace GameObjectUtils

namespace GameObjectExtensions {

void Destroy(SceneObject& gameObject) {
    gameObject.Destroy();
}

} // namespace GameObjectExtensions

namespace MonoExtentions {

void Invoke(Component& component, Action action, float time) {
    component.Delay(time, [action] { action(); });
}

void InvokeMethodRepeating(Component& component, Action action, float delay, float repeatTime) {
    // At first this holds the delay's timer, and the callback overwrites it with the repeating
    // one, so Stop reaches whichever is current. With a delay of 2 and a repeatTime of 5, the
    // action runs at about 2, 7 and 12 seconds.
    auto timer = std::make_shared<TimerHandle>();
    const Handle<Component> owner = &component;
    *timer = component.Delay(delay, [owner, action, repeatTime, timer] {
        // The action may destroy the component, so the owner is tested after the call and before
        // the repeat is set up.
        action();
        if (owner)
            *timer = owner->Repeat(repeatTime, [action] { action(); });
    });
    Service<RepeatingCalls>().calls.push_back({component.GetLifetime(), std::move(action), timer});
}

void CancelMethodRepeating(Component& component, const Action& action) {
    std::erase_if(Service<RepeatingCalls>().calls, [&](const RepeatingCall& call) {
        // Entries whose owner has died are swept out here too, whichever component is asking.
        if (!call.owner.IsAlive())
            return true;
        // Owner and action must both match, so the same action on another component keeps running.
        if (call.owner != component.GetLifetime() || !(call.action == action))
            return false;
        call.timer->Stop();
        return true;
    });
}

// MoveNext runs before the first wait, so the first step does not cost a frame. The shared pointer
// is taken by value to keep the instruction alive in the coroutine frame across the waits.
Routine Stepping(std::shared_ptr<PDYieldInstruction<>> instruction) {
    while (instruction->MoveNext())
        co_await NextFrame();
}

RoutineHandle StartPlimsaCoroutine(Component& component, Routine routine) {
    return component.StartRoutine(Stepping(std::make_shared<PlimsaCoroutine<>>(std::move(routine))));
}

// Reads the whole position, replaces one axis and writes it back, so the other two keep their
// values. The Y and Z versions work alike.
void SetPositionX(SceneObject& transform, float x) {
    Vec3 position = transform.Position();
    position.x = x;
    transform.SetPosition(position);
}

void SetPositionY(SceneObject& transform, float y) {
    Vec3 position = transform.Position();
    position.y = y;
    transform.SetPosition(position);
}

void SetPositionZ(SceneObject& transform, float z) {
    Vec3 position = transform.Position();
    position.z = z;
    transform.SetPosition(position);
}

} // namespace MonoExtentions

namespace ComponentExt {

void Delay(Component& owner, float time, Action callback) {
    if (!callback)
        return;
    owner.StartRoutine(time == 0 ? DoDelay0(std::move(callback)) : DoDelay(time, std::move(callback)));
}

// The action is taken by value because the coroutine outlives the call that started it; a
// reference could dangle after the wait.
Routine DoDelay(float time, Action callback) {
    co_await Seconds(time);
    callback();
}

Routine DoDelay0(Action callback) {
    co_await NextFrame();
    callback();
}

// The failures differ: a missing or dying owner or object returns false without a callback, while
// a missing clip calls back first. True means that the clip was started, even if the owner is
// inactive and no callback will follow.
bool PlayObjectAnimation(Component* owner, SceneObject* go, const std::string& name, Action callback) {
    if (!go || !owner || !owner->IsAlive() || go->IsDestroyPending())
        return false;
    const Handle<Animation> animation = go->GetComponent<Animation>();
    if (!animation || !animation->FindClip(name)) {
        if (callback)
            callback();
        return false;
    }
    animation->Play(name);
    if (owner->GetObject()->IsActiveInHierarchy())
        owner->StartRoutine(DoDelay(animation->Length(name), std::move(callback)));
    return true;
}

} // namespace ComponentExt

namespace BehaviourExt {

void Delay(Component& owner, float seconds, Action callback) {
    ComponentExt::Delay(owner, seconds, std::move(callback));
}

// The object and clip are checked before the owner, so a missing object calls back at once here,
// where ComponentExt returns silently. Without a live owner the clip still plays and the result is
// true, but there is nothing to run the wait on and the callback is not called.
bool PlayObjectAnimation(Component* owner, SceneObject* object, const std::string& clipName, Action callback) {
    const Handle<Animation> animation =
        object && !object->IsDestroyPending() ? object->GetComponent<Animation>() : Handle<Animation>();
    if (!animation || !animation->FindClip(clipName)) {
        if (callback)
            callback();
        return false;
    }
    if (owner && owner->IsAlive())
        return ComponentExt::PlayObjectAnimation(owner, object, clipName, std::move(callback));
    animation->Play(clipName);
    return true;
}

} // namespace BehaviourExt

void SelectableUnit::Describe(Description<SelectableUnit>& type) {
    type.Field("onClick", &SelectableUnit::onClick);
}

void SelectableUnit::OnPointerClick(PointerData& eventData) {
    // Either handler may be unset; the template's one counts as set once it has a component.
    if (onClick.component)
        onClick();
    if (clickCallback)
        clickCallback();
}

REGISTER_COMPONENT(SelectableUnit);

namespace {

struct CrashReportingHolder {
    Handle<SceneObject> _firstInstance;
};

} // namespace

// Whichever object reaches OnStarted first claims the holder. A later copy returns before
// KeepAcrossScenes, so it never asks to outlive its scene.
void CrashReportingSingletonManager::OnStarted() {
    CrashReportingHolder& holder = Service<CrashReportingHolder>();
    if (holder._firstInstance) {
        GetObject()->Destroy();
        return;
    }
    holder._firstInstance = GetObject();
    GetObject()->KeepAcrossScenes();
}

REGISTER_COMPONENT(CrashReportingSingletonManager);
