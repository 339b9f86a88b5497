/*
 * Gives windows, components and mediators their shared behaviour: clips with a completion
 * callback, clicks that are recorded, sounds sent over the bus, and records of opening and
 * closing. A record starts from TrackProperties, gains the fields of its event and leaves through
 * TAUtil. Each base looks up its event component on first use and keeps a handle to it. The open
 * time taken in OnCreated is what OnViewDestroyed later measures from.
 */
#include "ui/views/ZViewBase.h"

#include "analytics/TAUtil.h"
#include "core/scene/GameObjectUtils.h"
#include "events/Framework.h"
#include "platform/animation/Animation.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/base/TypeName.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Transition.h"
#include "platform/widgets/Widget.h"

// Without the clip the callback runs before this function returns, so a caller must have its own
// state ready before the call.
float PlayObjectClip(Component& owner, const std::string& name, Action callback) {
    const Handle<Animation> animation = owner.GetObject()->GetComponent<Animation>();
    if (!animation || !animation->FindClip(name)) {
        callback();
        return 0;
    }
    // Playing a clip replaces whichever one was playing, so no other clip goes on.
    animation->Stop();
    animation->Play(name);
    const float length = animation->Length(name);
    // The end is a delay of the clip's length, not an event from the Animation: a clip of 1.5
    // seconds gives a delay of 1.5, and nothing here cancels it when another clip takes over.
    ComponentExt::Delay(owner, length, {&owner, [callback] { callback(); }});
    return length;
}

// ZViewBase

void ZViewBase::OnCreated() {
    View::OnCreated();
    openTime = static_cast<float>(Time::Real());
    TAUtil::Track("open_view", TrackProperties());
}

void ZViewBase::OnViewDestroyed() {
    View::OnViewDestroyed();
    Json properties = TrackProperties();
    // The cast drops the fraction: opened at 10.0 and destroyed at 14.9 is recorded as 4.
    properties["duration"] = static_cast<int32_t>(static_cast<float>(Time::Real()) - openTime);
    TAUtil::Track("close_view", properties);
}

Json ZViewBase::TrackProperties() const {
    Json properties = Json::object();
    // typeid of the object itself gives the derived class, so the record names the actual window
    // and not ZViewBase.
    properties["view"] = ShortTypeName(typeid(*this));
    properties["name"] = GetObject() ? GetObject()->name : std::string();
    return properties;
}

ZGameEventComponent& ZViewBase::GetEventComp() {
    if (!_eventComp)
        _eventComp = ZGameEventComponent::Create(GetObject());
    return *_eventComp;
}

void ZViewBase::InitTrack(const std::string& param) {
    Json properties = TrackProperties();
    properties["param"] = param;
    TAUtil::Track("init_view", properties);
}

float ZViewBase::PlayAnimation(const std::string& name, Action callback) {
    return PlayObjectClip(*this, name, std::move(callback));
}

float ZViewBase::PlayAnimation(Transition* anim, Action callback) {
    if (!anim) {
        callback();
        return 0;
    }
    anim->Play(std::move(callback));
    return anim->Duration();
}

void ZViewBase::TrackClick(Widget* button, const CallSite& where) {
    Json properties = TrackProperties();
    properties["ui_name"] = button->Name();
    properties["ui_type"] = ShortTypeName(typeid(*button));
    TAUtil::Track("ui_click", properties, "", where);
}

void ZViewBase::SetOnClick(Widget* button, Action cb, CallSite where) {
    if (!button) {
        Log::Warning("button is null.");
        return;
    }
    const Handle<Widget> target = button;
    // SetClick has to come first: it replaces the earlier handlers, so after AddClick it would
    // throw `cb` away. The handle lets the recorder skip a button that has gone.
    button->SetClick({this, [this, target, where] {
                          if (target)
                              TrackClick(target.Get(), where);
                      }});
    button->AddClick({this, [cb] { cb(); }});
}

void ZViewBase::AddOnClick(Widget* button, Action cb) {
    if (!button) {
        Log::Warning("button is null.");
        return;
    }
    // Testing for listeners keeps one record per click: of three handlers added in turn, only the
    // first call installs the recorder. Listeners attached in another way count too.
    if (!button->onClick.HasListeners()) {
        const Handle<Widget> target = button;
        button->SetClick({this, [this, target] {
                              if (target)
                                  TrackClick(target.Get(), {});
                          }});
    }
    button->AddClick({this, [cb] { cb(); }});
}

void ZViewBase::PlaySound(const std::string& name) {
    if (name.empty())
        return;
    GetEventComp().Send(GameEvents::PlaySound::Create(name, 1.0f, nullptr, false));
}

// ZComponentBase

ZGameEventComponent& ZComponentBase::GetEventComp() {
    if (!_eventComp)
        _eventComp = ZGameEventComponent::Create(GetObject());
    return *_eventComp;
}

float ZComponentBase::PlayAnimation(const std::string& name, Action callback) {
    return PlayObjectClip(*this, name, std::move(callback));
}

void ZComponentBase::PlaySound(const std::string& name) {}

// ZMediatorBase

ZGameEventComponent& ZMediatorBase::GetEventComp() {
    if (!_eventComp)
        _eventComp = ZGameEventComponent::Create(GetObject());
    return *_eventComp;
}
