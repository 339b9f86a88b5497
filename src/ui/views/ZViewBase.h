#pragma once

#include "core/ZGameEventComponent.h"
#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/inject/Mediation.h"

#include <string>

class Transition;
class Widget;

// The base of every window, view singleton and logic view: a bus handle, named clips and transitions with completion
// callbacks, toolkit click handlers that are recorded before they run, sounds, and open and close records.
class ZViewBase : public View {
public:
    // The object's event component, fetched or added on first use.
    ZGameEventComponent& GetEventComp();

    // Records that the view was initialised with a parameter, such as a story step or a furniture group.
    void InitTrack(const std::string& param);

    // Animation
    // Plays a clip of the object's Animation with the others stopped; `callback` runs after the clip's length, while
    // this view lives. Without such a clip the callback runs at once and 0 is returned.
    float PlayAnimation(const std::string& name, Action callback);
    // Plays a toolkit transition; `callback` runs when it completes. Without one the callback runs at once.
    float PlayAnimation(Transition* anim, Action callback);

    // Clicks
    // Makes `cb` the button's only handler, after a "ui_click" record that names the call site.
    void SetOnClick(Widget* button, Action cb, CallSite where = {});
    // Adds a handler; the button gets its one recording listener first when it has none.
    void AddOnClick(Widget* button, Action cb);

    // Asks for a sound by audio name; an empty name asks for nothing.
    void PlaySound(const std::string& name);

protected:
    void OnCreated() override;
    void OnViewDestroyed() override;

    // The view's class and object names, which every record carries.
    Json TrackProperties() const;

    float openTime = 0;

private:
    void TrackClick(Widget* button, const CallSite& where);

    Handle<ZGameEventComponent> _eventComp;
};

// The base of game components that are not views: a bus handle and named clips.
class ZComponentBase : public Component {
public:
    ZGameEventComponent& GetEventComp();
    float PlayAnimation(const std::string& name, Action callback);
    // Plays nothing: components leave sounds to the views and the bus.
    void PlaySound(const std::string& name);

private:
    Handle<ZGameEventComponent> _eventComp;
};

// The base of the game's mediators: a bus handle on the mediator's object.
class ZMediatorBase : public Mediator {
public:
    ZGameEventComponent& GetEventComp();

private:
    Handle<ZGameEventComponent> _eventComp;
};

// Plays a clip of an object's Animation with every other clip stopped, and calls back after its length through
// `owner`'s timers. Shared by the bases above.
float PlayObjectClip(Component& owner, const std::string& name, Action callback);
