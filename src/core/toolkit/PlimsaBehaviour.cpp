/*
 * Turns the platform's component callbacks into the four Plimsa hooks and steps a component's own
 * routines after its per-frame hook. One such component is also kept as a shared host, which
 * passes scene, pause, quit and frame events on as signals. HelperState holds that host behind
 * handles, and HelperGameObject makes it on first use. Code that is not a component reaches it
 * through CoroutineExtensions::Start.
 */
#include "core/toolkit/PlimsaBehaviour.h"

#include "platform/base/Service.h"
#include "platform/scene/Scenes.h"

std::shared_ptr<PlimsaCoroutine<>> PlimsaBehaviour::StartPlimsaCoroutine(Routine coroutine) {
    return _yielder.StartCoroutine(std::move(coroutine));
}

void PlimsaBehaviour::PlimsaUpdate() {}
void PlimsaBehaviour::PlimsaAwake() {}
void PlimsaBehaviour::PlimsaStart() {}
void PlimsaBehaviour::PlimsaDestroy() {}

void PlimsaBehaviour::OnCreated() {
    PlimsaAwake();
}

void PlimsaBehaviour::OnStarted() {
    PlimsaStart();
}

void PlimsaBehaviour::OnFrame() {
    PlimsaUpdate();
    // Done here and not in PlimsaUpdate, so an override need not call its base for routines to
    // advance.
    _yielder.ProcessCoroutines();
}

void PlimsaBehaviour::OnDestroyed() {
    PlimsaDestroy();
}

void PDMonoHelperConcrete::PlimsaUpdate() {
    OnUpdateFrame.Dispatch();
}

void PDMonoHelperConcrete::PlimsaAwake() {
    PlimsaBehaviour::PlimsaAwake();
    Service<Scenes>().loaded.AddListener({this, &PDMonoHelperConcrete::OnSceneLoaded});
}

void PDMonoHelperConcrete::PlimsaDestroy() {
    Destroyed.Dispatch();
}

void PDMonoHelperConcrete::OnSceneLoaded() {
    if (levelLoadedRaised)
        return;
    // Set before the dispatch, so a listener that loads another scene cannot raise the signal a
    // second time.
    levelLoadedRaised = true;
    Service<Scenes>().loaded.RemoveListener({this, &PDMonoHelperConcrete::OnSceneLoaded});
    LevelWasLoaded.Dispatch();
}

void PDMonoHelperConcrete::OnAppPause(bool paused) {
    ApplicationPause.Dispatch(paused);
}

void PDMonoHelperConcrete::OnAppQuit() {
    ApplicationQuit.Dispatch();
}

namespace {

struct HelperState {
    Handle<SceneObject> _coroutineHelperGameObject;
    Handle<PDMonoHelperConcrete> _helperGameObject;
};

HelperState& State() {
    return Service<HelperState>();
}

} // namespace

namespace PDMonoHelper {

PDMonoHelperConcrete& HelperGameObject() {
    HelperState& state = State();
    // A host waiting to be destroyed counts as gone, or callers would start routines on an object
    // about to vanish.
    if (!state._coroutineHelperGameObject || state._coroutineHelperGameObject->IsDestroyPending() ||
        !state._helperGameObject)
        SetupMonoHelper();
    return *state._helperGameObject;
}

void SetupMonoHelper() {
    HelperState& state = State();
    state._coroutineHelperGameObject = SceneObject::Create("Plimsa Mono Helper");
    state._coroutineHelperGameObject->KeepAcrossScenes();
    state._helperGameObject = state._coroutineHelperGameObject->AddComponent<PDMonoHelperConcrete>();
}

void Setup(SceneObject* helperGameObject) {
    if (!helperGameObject) {
        SetupMonoHelper();
        return;
    }
    HelperState& state = State();
    state._coroutineHelperGameObject = helperGameObject;
    // Reuses a component already on the object, so calling Setup again with it adds no second
    // host.
    state._helperGameObject = helperGameObject->GetOrAddComponent<PDMonoHelperConcrete>();
}

} // namespace PDMonoHelper

namespace CoroutineExtensions {

void Start(Routine ienum) {
    PDMonoHelper::HelperGameObject().StartRoutine(std::move(ienum));
}

} // namespace CoroutineExtensions

void PlimsaBehavior::Invoke(Action action, float time) {
    Delay(time, [action] { action(); });
}
