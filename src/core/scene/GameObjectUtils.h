#pragma once

#include "core/logs/ZLogger.h"
#include "core/toolkit/PDYieldInstruction.h"
#include "platform/base/TypeName.h"
#include "platform/canvas/PointerHandlers.h"
#include "platform/scene/Component.h"
#include "platform/scene/Field.h"
#include "platform/scene/SceneObject.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Searches over an object's subtree: the object, then its descendants depth first, inactive ones too.
namespace GameObjectUtils {

Handle<SceneObject> FindNamedNode(SceneObject* source, const std::string& name);
// Compares lower-cased names.
Handle<SceneObject> FindStartsWithNamedNode(SceneObject* source, const std::string& name);
std::optional<std::vector<Handle<SceneObject>>> FindStartsWithNamedNodes(SceneObject* source, const std::string& name);
void ApplyLayerToAllChildren(SceneObject& gameObject, int layer);
// Changes the flag only when it differs, so no notifications run otherwise.
void SafeSetActive(SceneObject& gameObject, bool setActive);

template <class T>
void ApplyActionOnAllChildren(SceneObject* target, const std::function<void(T&)>& applyAction) {
    if (!target || !applyAction)
        return;
    for (const Handle<T>& component : target->GetComponentsInChildren<T>(Search::IncludeInactive))
        applyAction(*component);
}

} // namespace GameObjectUtils

namespace GameObjectExtensions {

// At the end of the frame.
void Destroy(SceneObject& gameObject);

} // namespace GameObjectExtensions

namespace MonoExtentions {

void Invoke(Component& component, Action action, float time);
void InvokeMethodRepeating(Component& component, Action action, float delay, float repeatTime);
// Ends the pending and repeating calls of that action on the component.
void CancelMethodRepeating(Component& component, const Action& action);

// Steps the routine as a toolkit instruction, once a frame, as a routine of the component.
RoutineHandle StartPlimsaCoroutine(Component& component, Routine routine);
template <class T>
RoutineHandle StartPlimsaCoroutine(Component& component, Routine routine,
                                   std::shared_ptr<PlimsaCoroutine<T>>& coroutine);

void SetPositionX(SceneObject& transform, float x);
void SetPositionY(SceneObject& transform, float y);
void SetPositionZ(SceneObject& transform, float z);

// Warns through the toolkit's logger when there is none.
template <class T>
Handle<T> GetSafeComponent(const SceneObject& obj) {
    const Handle<T> found = obj.GetComponent<T>();
    if (!found)
        Logger::CustomFormat("Expected to find component of type {0} but found none", LogLevel::Warn,
                             {TypeName(typeid(T))});
    return found;
}

// Without the element at `index`, or without the last one when `index` is outside. Throws for an empty array.
template <class T>
std::vector<T> RemoveObjectAtIndex(const std::vector<T>& array, int index) {
    if (array.empty())
        throw std::overflow_error("the array is empty");
    const size_t dropped =
        index >= 0 && static_cast<size_t>(index) < array.size() ? static_cast<size_t>(index) : array.size() - 1;
    std::vector<T> shorter;
    for (size_t at = 0; at < array.size(); ++at)
        if (at != dropped)
            shorter.push_back(array[at]);
    return shorter;
}

Routine Stepping(std::shared_ptr<PDYieldInstruction<>> instruction);

template <class T>
RoutineHandle StartPlimsaCoroutine(Component& component, Routine routine,
                                   std::shared_ptr<PlimsaCoroutine<T>>& coroutine) {
    coroutine = std::make_shared<PlimsaCoroutine<T>>(std::move(routine));
    return component.StartRoutine(Stepping(coroutine));
}

} // namespace MonoExtentions

// The game's usual way to call back later: a routine of the owner, which ends with the owner's object.
namespace ComponentExt {

// Exactly 0 waits one frame; anything else that many seconds of game time. Never called back when the owner's object
// is destroyed or deactivated first, or was inactive to begin with.
void Delay(Component& owner, float time, Action callback);
Routine DoDelay(float time, Action callback);
Routine DoDelay0(Action callback);
// Plays the object's clip and calls back once it has run; at once, returning false, when there is no such clip.
bool PlayObjectAnimation(Component* owner, SceneObject* go, const std::string& name, Action callback);

} // namespace ComponentExt

// The same delayed and clip-following callbacks as the home and its windows call them.
namespace BehaviourExt {

// Once after that many seconds of game time (the next frame for 0), as a routine of the owner; nothing once the
// owner's object is gone.
void Delay(Component& owner, float seconds, Action callback);
// Plays the object's clip and, while the owner is active, calls back once it has run; calls back at once, returning
// false, when the object is missing or has no such clip.
bool PlayObjectAnimation(Component* owner, SceneObject* object, const std::string& clipName, Action callback);

} // namespace BehaviourExt

// Something to tap: calls the handler set in its template, then the callback set by code.
class SelectableUnit : public Component, public PointerClickHandler {
public:
    static void Describe(Description<SelectableUnit>& type);

    void OnPointerClick(PointerData& eventData) override;

    NamedHandler onClick;
    Action clickCallback;
};

// Keeps the first crash-reporting object across scenes; later copies destroy themselves.
class CrashReportingSingletonManager : public Component {
protected:
    void OnStarted() override;
};
