#pragma once

#include "platform/inject/Context.h"
#include "platform/scene/SceneObject.h"
#include "ui/popup/PopupManager.h"

// A small game context for window tests: what the popup queue needs (its signals and model, the back and display
// managers, no main canvas) and the popup manager's mediator. A test's context binds its windows in `MapWindows`.
class PopupQueueContext : public Context {
public:
    using Context::Context;

protected:
    void MapBindings() final;
    // The mediators of the windows under test and anything else they need.
    virtual void MapWindows() = 0;
};

// Starts a context of type `C` on a new game root, with the popup manager below it, as the game's start-up does.
template <class C>
C& StartPopupQueue() {
    const Handle<SceneObject> root = SceneObject::Create("GameRoot");
    C& context = root->AddComponent<ContextView>()->MakeContext<C>();
    context.Start();
    SceneObject::Create("PopupManager", root.Get())->AddComponent<PopupManagerView>();
    return context;
}
