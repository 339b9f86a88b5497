#pragma once

class Binder;
class IConfigurationManager;

// The game server client's part of the game context.
namespace ServerBindings {

// Binds the mediator, answer checks, connectivity, session and their signals as singletons. Signals that are bound
// already (the context may bind them to commands first) are kept.
void Bind(Binder& binder);
// Makes the communicator for the selected server and hands it to the mediator as the main channel.
void SetupServerCommunicator(Binder& binder);

} // namespace ServerBindings
