/*
 * Ties the life of a mediator to that of its view. A starting view seeks a context before its own
 * start hook runs, and destroying either one leads to the same removal.
 */
#include "platform/inject/Mediation.h"

#include "platform/base/Log.h"
#include "platform/inject/Context.h"
#include "platform/scene/SceneObject.h"

void View::OnStarted() {
    if (!mediator) {
        // The nearest context view above the object speaks for it, if its context binds this class.
        for (SceneObject* object = GetObject(); object && !mediator; object = object->Parent()) {
            const Handle<ContextView> owner = object->GetComponent<ContextView>();
            if (const Handle<Context> context = owner ? owner->GetContext() : nullptr;
                context && context->HasMediatorFor(*this))
                context->Mediate(*this);
        }
        for (const Handle<Context>& context : Context::All())
            if (!mediator && context)
                context->Mediate(*this);
    }
    OnViewStarted();
}

void View::OnDestroyed() {
    if (Mediator* own = mediator.Get())
        own->Remove();
    OnViewDestroyed();
}

void Mediator::OnDestroyed() {
    Remove();
}

void Mediator::Remove() {
    // DestroyComponent may lead back here through OnDestroyed, and the view may call as well.
    // Setting the flag first keeps OnRemove to a single run.
    if (std::exchange(removed, true))
        return;
    Log::Guard([this] { OnRemove(); });
    if (IsAlive())
        DestroyComponent();
}
