/*
 * Takes a component through creation, enabling, disabling and destruction. SetEnabled() and
 * RunLastSteps() set a flag and call Refresh(), which compares the flags with what has already run
 * and calls the steps still due. DestroyComponent() queues DestroyComponentImmediately() for the
 * end of the frame, so both end the same way.
 */
#include "platform/scene/Component.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

void Component::SetEnabled(bool value) {
    enabled = value;
    if (object)
        Refresh();
}

bool Component::IsActiveAndEnabled() const {
    return enabled && IsAlive() && object->IsActiveInHierarchy();
}

void Component::DestroyComponent() {
    Service<World>().AtFrameEnd({this, &Component::DestroyComponentImmediately});
}

void Component::DestroyComponentImmediately() {
    if (dying)
        return;
    RunLastSteps();
    MarkDead();
    object->Release(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsAlive() || !object->IsActiveInHierarchy()) {
        Log::Warning("A routine was not started because its object is inactive: " + object->name);
        return {};
    }
    hasRoutines = true;
    return Scheduler::Start(this, std::move(routine));
}

void Component::StopAllRoutines() {
    if (std::exchange(hasRoutines, false))
        Scheduler::StopRoutines(this);
}

void Component::Refresh() {
    if (!object->IsActiveInHierarchy()) {
        StopAllRoutines();
    } else if (!created && !dying && !object->beingBuilt) {
        // Set before the call, so that a Refresh() from inside OnCreated does not run it twice.
        created = true;
        Log::Guard([this] { OnCreated(); });
    }

    const bool shouldRun = created && !dying && IsActiveAndEnabled();
    if (running == shouldRun)
        return;
    running = shouldRun;
    if (running)
        Service<World>().Enlist(*this);
    Log::Guard([this] { running ? OnEnabled() : OnDisabled(); });
}

void Component::RunLastSteps() {
    if (std::exchange(dying, true))
        return;
    // With `dying` set, this can no longer create or enable; a running component gets OnDisabled
    // here, ahead of OnDestroyed.
    Refresh();
    if (created)
        Log::Guard([this] { OnDestroyed(); });
}
