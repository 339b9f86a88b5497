#pragma once

#include "platform/inject/Command.h"
#include "platform/scene/Component.h"

// Hosts the routines of a retained command.
class HostedCommandHelper : public Component {};

// A command that owns a scene object for its routines while it is retained. Releasing destroys the object, which
// ends every routine still running on it.
class HostedCommand : public Command {
public:
    void Retain() override;
    void Release() override;

    // Throws MissingObjectError while the command is not retained.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

protected:
    Handle<HostedCommandHelper> Host() const;

private:
    Handle<HostedCommandHelper> _hostedCommandHelper;
};
