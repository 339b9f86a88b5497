/*
 * Holds the root objects and drives their components through the frame. Components arrive by
 * Enlist, wait in unstarted until RunStarts gives them OnStarted, and then take the frame steps
 * from RunStep in the order they were enlisted. Deferred destructions and dead objects are
 * collected during the frame and dealt with in RunDestructions, which also drops the components
 * that no longer run. The free search functions go through VisitActive and so see active objects
 * only.
 */
#include "platform/scene/World.h"

#include "platform/base/Application.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Log.h"

World::World() {
    const auto addComponentStep = [this](FramePhase phase, void (Component::*step)()) {
        FrameLoop::AddStep(phase, {this, [this, step] { RunStep(step); }});
    };
    addComponentStep(FramePhase::FixedStep, &Component::OnFixedStep);
    FrameLoop::AddStep(FramePhase::Start, {this, &World::RunStarts});
    addComponentStep(FramePhase::Update, &Component::OnFrame);
    // What this frame's updates and routines made is started before it is first drawn.
    FrameLoop::AddStep(FramePhase::LateUpdate, {this, &World::RunStarts});
    addComponentStep(FramePhase::LateUpdate, &Component::OnLateFrame);
    FrameLoop::AddStep(FramePhase::Destruction, {this, &World::RunDestructions});

    Application& application = Service<Application>();
    application.pauseChanged.AddListener(
        {this, [this](bool paused) { Broadcast([paused](Component& component) { component.OnAppPause(paused); }); }});
    application.focusChanged.AddListener(
        {this, [this](bool focus) { Broadcast([focus](Component& component) { component.OnAppFocus(focus); }); }});
    application.quitting.AddListener({this, [this] { Broadcast(&Component::OnAppQuit); }});

    BeforeServiceReset([this] { DestroyEverything(); });
}

std::vector<Handle<SceneObject>> World::Roots() const {
    std::vector<Handle<SceneObject>> list;
    list.reserve(roots.size());
    for (const auto& root : roots)
        list.emplace_back(root.get());
    return list;
}

void World::VisitActive(const std::function<bool(SceneObject&)>& visitor) const {
    for (const auto& root : roots)
        if (root->IsActiveSelf() && !root->Visit(Search::ActiveOnly, visitor))
            return;
}

void World::ClearScene() {
    // Walks a copy of the list, since destroying a root changes roots; a handle is empty if an
    // earlier destruction took that object along.
    for (const auto& root : Roots())
        if (root && !root->keptAcrossScenes)
            root->DestroyImmediately();
}

void World::Enlist(Component& component) {
    // A component is listed once, however often it is enlisted, but it is queued for starting each
    // time until it has started.
    if (!std::exchange(component.listed, true))
        enlisted.emplace_back(&component);
    if (!component.started)
        unstarted.emplace_back(&component);
}

void World::AtFrameEnd(Action destruction) {
    destructions.push_back(std::move(destruction));
}

void World::FreeAtFrameEnd(std::unique_ptr<Object> dead) {
    graveyard.push_back(std::move(dead));
}

void World::RunStarts() {
    // By index: a start step may create components, which start in the same pass.
    for (size_t i = 0; i < unstarted.size(); ++i) {
        Component* component = unstarted[i];
        if (component && component->running && !std::exchange(component->started, true))
            Log::Guard([component] { component->OnStarted(); });
    }
    unstarted.clear();
}

void World::RunStep(void (Component::*step)()) {
    // The count is taken before the loop: a component enlisted by a step waits for the next run.
    // Access is by index because enlisted may grow and move meanwhile.
    const size_t count = enlisted.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = enlisted[i];
        if (component && component->running && component->started)
            Log::Guard([&] { (component->*step)(); });
    }
}

void World::Broadcast(const std::function<void(Component&)>& message) const {
    // FindComponents gathers the list first, so a message may change the tree; a component
    // destroyed by an earlier message is skipped.
    for (const auto& component : FindComponents<Component>())
        if (component && component->created)
            Log::Guard([&] { message(*component); });
}

void World::RunDestructions() {
    while (!destructions.empty() || !graveyard.empty()) {
        // Each round takes the queue away before running it, as a destruction may queue more; the
        // loop ends when both queues stay empty.
        for (const Action& destruction : std::exchange(destructions, {}))
            destruction();
        std::exchange(graveyard, {});
    }
    std::erase_if(enlisted, [](const Handle<Component>& component) {
        // The single = assigns: a component that stopped running loses its listed mark as it
        // leaves, so a later Enlist adds it again at the end.
        return !component || !(component->listed = component->running);
    });
}

void World::DestroyEverything() {
    // Newest first: managers are made before their users. A last step may make new objects, so look again after each.
    while (!roots.empty())
        roots.back()->DestroyImmediately();
    RunDestructions();
}

Handle<SceneObject> FindObject(std::string_view path) {
    const size_t slash = path.find('/');
    // "panel/label" gives "panel" to match and "label" to find below it. An object of the right
    // name without an active match does not end the search.
    const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    Handle<SceneObject> found;
    Service<World>().VisitActive([&](SceneObject& object) {
        if (object.name == path.substr(0, slash))
            if (const auto match = object.Find(rest); match && match->IsActiveInHierarchy())
                found = match;
        return !found;
    });
    return found;
}

Handle<SceneObject> FindObjectWithTag(std::string_view tag) {
    Handle<SceneObject> found;
    Service<World>().VisitActive([&](SceneObject& object) {
        if (object.tag == tag)
            found = &object;
        return !found;
    });
    return found;
}
