/*
 * Gives a retained command a scene object for its routines: Retain creates it, the routine calls
 * go through its helper component, and Release destroys it.
 */
#include "app/inject/HostedCommand.h"

#include "platform/base/TypeName.h"
#include "platform/scene/SceneObject.h"

void HostedCommand::Retain() {
    Command::Retain();
    const Handle<SceneObject> host = SceneObject::Create(ShortTypeName(typeid(*this)));
    _hostedCommandHelper = host->AddComponent<HostedCommandHelper>();
}

void HostedCommand::Release() {
    const Handle<HostedCommandHelper> host = _hostedCommandHelper;
    // Cleared before the base release, so Host() is already empty while that runs; the local
    // handle still leads to the object to destroy.
    _hostedCommandHelper = nullptr;
    Command::Release();
    if (host)
        host->GetObject()->Destroy();
}

RoutineHandle HostedCommand::StartRoutine(Routine routine) {
    return _hostedCommandHelper->StartRoutine(std::move(routine));
}

void HostedCommand::StopRoutine(const RoutineHandle& routine) {
    // Stopping, like starting, asks for the host first.
    _hostedCommandHelper->GetObject();
    routine.Stop();
}

void HostedCommand::StopAllRoutines() {
    _hostedCommandHelper->StopAllRoutines();
}

auto HostedCommand::Host() const -> Handle<HostedCommandHelper> {
    return _hostedCommandHelper;
}
