#include "app/inject/MediatorExtensions.h"

// Registers first, then starts the delayed work as a routine.
void DelayedMediator::OnRegister() {
    Mediator::OnRegister();
    StartRoutine(OnDelayedRegister());
}
