#pragma once

class Binder;
class IServerCommunicator;
template <class T>
class Ref;

// The game server client's part of the game context.
namespace ServerBindings {

// Binds the mediator, answer checks, connectivity, session and their signals as singletons. Signals that are bound
// already (the context may bind them to commands first) are kept.
void Bind(Binder& binder);
// The communicator the game builds: the selected server's command path, with the in-process server beside it.
Ref<IServerCommunicator> CreateServerCommunicator(Binder& injectionBinder);
// Makes the communicator for the selected server and hands it to the mediator as the main channel.
void SetupServerCommunicator(Binder& binder);

} // namespace ServerBindings
