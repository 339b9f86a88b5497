#pragma once

#include "platform/base/Signal.h"
#include "platform/inject/Binder.h"
#include "platform/inject/Command.h"
#include "platform/inject/Mediation.h"
#include "platform/scene/SceneObject.h"

#include <any>
#include <memory>
#include <typeindex>
#include <vector>

class ContextView;

// Binds the commands that a signal starts.
class CommandBinding {
public:
    template <class C>
        requires std::is_base_of_v<Command, C>
    CommandBinding& To() {
        entry->makers.push_back([] { return std::static_pointer_cast<Command>(std::make_shared<C>()); });
        return *this;
    }
    // Runs the commands one after the other instead of all at once.
    CommandBinding& InSequence() {
        entry->inSequence = true;
        return *this;
    }

private:
    friend class Context;

    struct Entry {
        std::vector<CommandRun::Maker> makers;
        bool inSequence = false;
    };

    explicit CommandBinding(std::shared_ptr<Entry> entry) : entry(std::move(entry)) {}

    std::shared_ptr<Entry> entry;
};

// One part of the game wired together: an injection binder, the commands that its signals start, and the mediators
// that its views get. The first context made while there is no other whose view still stands is the first context;
// later ones share its table of shared bindings, and keep it after it has gone.
//
// Subclasses fill the steps that Start runs:
//
//     void GameContext::MapBindings() {
//         Injection().Bind<PopupModel>().ToSingleton();
//         BindCommands<StartSignal>().To<LoginCommand>().To<HomeCommand>().InSequence();
//         BindMediator<ShopView, ShopMediator>();
//     }
class Context : public Object {
public:
    explicit Context(ContextView* view = nullptr);
    ~Context() override;

    // Adds the core parts, maps the bindings, runs the step after them, mediates the views that are there already,
    // and launches.
    virtual void Start();

    Binder& Injection() { return binder; }

    // Makes the signal a singleton of the context, unless it is bound already, and starts the commands whenever it is
    // dispatched. Binding the signal again replaces its commands.
    template <class S>
    CommandBinding BindCommands() {
        if (!binder.IsBound<S>())
            binder.Bind<S>().ToSingleton();
        const auto key = std::type_index(typeid(S));
        for (auto& [bound, entry] : commands)
            if (bound == key)
                return CommandBinding(entry = std::make_shared<CommandBinding::Entry>());
        auto entry = std::make_shared<CommandBinding::Entry>();
        commands.emplace_back(key, entry);
        Listen(*binder.Get<S>(), key);
        return CommandBinding(std::move(entry));
    }
    template <class S>
    void UnbindCommands() {
        std::erase_if(commands, [](const auto& bound) { return bound.first == std::type_index(typeid(S)); });
    }

    // Views of class V get an M on their object when they start.
    template <class V, class M>
        requires std::is_base_of_v<View, V> && std::is_base_of_v<Mediator, M>
    void BindMediator() {
        std::erase_if(mediations, [](const auto& bound) { return bound.view == std::type_index(typeid(V)); });
        mediations.push_back(
            {typeid(V), [](SceneObject& object) -> Handle<Mediator> { return object.AddComponent<M>(); }});
    }
    bool HasMediatorFor(const View& view) const;
    // Gives the view its mediator: made on the view's object, injected, finished and registered. False when this
    // context has no binding for the view's class or the view has a mediator already.
    bool Mediate(View& view);

    bool IsFirst() const;
    Handle<ContextView> GetView() const { return view; }

    // The living contexts, the newest first.
    static std::vector<Handle<Context>> All();

protected:
    virtual void AddCoreParts() {}
    virtual void MapBindings() {}
    virtual void AfterBindings() {}
    virtual void Launch() {}

private:
    struct Mediation {
        std::type_index view;
        std::function<Handle<Mediator>(SceneObject&)> make;
    };

    static std::shared_ptr<Binder::SharedTable> Join(Context& context, ContextView* view);

    template <class... Args>
    void Listen(Signal<Args...>& signal, std::type_index key) {
        signal.AddListener({this, [this, key](Args... values) { StartCommands(key, {std::any(values)...}); }});
    }
    void StartCommands(std::type_index signal, std::vector<std::any> values);

    Handle<ContextView> view;
    Binder binder;
    std::vector<std::pair<std::type_index, std::shared_ptr<CommandBinding::Entry>>> commands;
    std::vector<Mediation> mediations;
    std::vector<std::shared_ptr<CommandRun>> runs;
};

// The component that owns a context and marks the part of the scene that it wires.
class ContextView : public Component {
public:
    // Replaces the context that the view had.
    template <class C, class... Args>
        requires std::is_base_of_v<Context, C>
    C& MakeContext(Args&&... args) {
        context.reset();
        auto made = std::make_unique<C>(this, std::forward<Args>(args)...);
        C& result = *made;
        context = std::move(made);
        return result;
    }
    Handle<Context> GetContext() const { return context.get(); }

protected:
    void OnDestroyed() override { context.reset(); }

private:
    std::unique_ptr<Context> context;
};
