/*
 * Wires views, signals and injected objects together and keeps track of the living contexts.
 * Construction joins the list and picks the table of shared bindings; Start then maps bindings,
 * mediates the views already present and launches. A dispatched signal reaches StartCommands,
 * which creates a run and keeps it while commands are retained.
 */
#include "platform/inject/Context.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/inject/Mediation.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

#include <algorithm>

namespace {

// The living contexts and the first of them.
struct Contexts {
    bool FirstStands() const {
        if (!first)
            return false;
        const Handle<ContextView> view = first->GetView();
        // A first context made without a view stands for as long as it lives; one made with a view
        // stands only while that view does.
        return !firstHadView || view;
    }

    std::vector<Handle<Context>> all;
    Handle<Context> first;
    bool firstHadView = false;
};

} // namespace

Context::Context(ContextView* view) : view(view), binder(Join(*this, view)) {}

Context::~Context() {
    // Whatever the commands and singletons do as they go must not reach back into this context.
    MarkDead();
    // Cleared by hand so that the commands go while the binder and the other members still exist.
    runs.clear();
    if (Contexts* contexts = ExistingService<Contexts>())
        std::erase_if(contexts->all, [](const Handle<Context>& context) { return !context; });
}

std::shared_ptr<Binder::SharedTable> Context::Join(Context& context, ContextView* view) {
    Contexts& contexts = Service<Contexts>();
    std::erase_if(contexts.all, [](const Handle<Context>& other) { return !other; });
    contexts.all.emplace_back(&context);
    // When the first context no longer stands, the new one takes its place with an empty table,
    // and contexts that joined earlier keep the old one.
    if (contexts.FirstStands())
        return contexts.first->binder.SharedBindings();
    contexts.first = &context;
    contexts.firstHadView = view != nullptr;
    return std::make_shared<Binder::SharedTable>();
}

void Context::Start() {
    AddCoreParts();
    MapBindings();
    AfterBindings();
    // Each handle is checked again because registering one mediator may destroy a later view.
    for (const Handle<View>& existing : FindComponents<View>())
        if (existing && !existing->GetMediator())
            Mediate(*existing);
    Launch();
}

bool Context::HasMediatorFor(const View& view) const {
    const std::type_index type = typeid(view);
    return std::any_of(mediations.begin(), mediations.end(),
                       [&](const Mediation& bound) { return bound.view == type; });
}

bool Context::Mediate(View& view) {
    // Matches the exact class of the view, so a subclass of a bound view needs a binding of its
    // own.
    const std::type_index type = typeid(view);
    const auto binding =
        std::find_if(mediations.begin(), mediations.end(), [&](const Mediation& bound) { return bound.view == type; });
    if (binding == mediations.end() || view.mediator || !view.GetObject())
        return false;
    const Handle<Mediator> mediator = binding->make(*view.GetObject());
    // The links are set before injection so that injected code can already use them, and so that
    // mediating the same view again from there returns false.
    view.mediator = mediator;
    mediator->view = &view;
    mediator->context = this;
    binder.InjectInto(*mediator);
    mediator->OnRegister();
    return true;
}

bool Context::IsFirst() const {
    const Contexts* contexts = ExistingService<Contexts>();
    return contexts && contexts->first.Get() == this;
}

std::vector<Handle<Context>> Context::All() {
    std::vector<Handle<Context>> living;
    // Inserting at the front reverses the order of creation: contexts made as A, B, C come back as
    // C, B, A.
    for (const Handle<Context>& context : Service<Contexts>().all)
        if (context)
            living.insert(living.begin(), context);
    return living;
}

void Context::StartCommands(std::type_index signal, std::vector<std::any> values) {
    const auto bound =
        std::find_if(commands.begin(), commands.end(), [&](const auto& entry) { return entry.first == signal; });
    // The signal's listener stays after its commands are unbound, so a dispatch can find nothing
    // here.
    if (bound == commands.end())
        return;
    // The run copies the makers, so rebinding the signal while it runs does not alter it.
    const auto run =
        std::make_shared<CommandRun>(*this, bound->second->makers, bound->second->inSequence, std::move(values));
    runs.push_back(run);
    run->Begin();
    // Sweeps out every finished run, including older ones whose retained commands have ended since
    // the last dispatch.
    std::erase_if(runs, [](const auto& kept) { return kept->IsOver(); });
}
