#pragma once

// When the debug option containers join and leave the options panel: the start-up's container on a tester's
// device, the scenes' containers while their scenes are loaded, and the after-load container for the runtime's life.
// Other devices get a panel without its opening gesture, so nothing of it can be reached there.
namespace TesterOptions {

// At start-up, before the tester or the launch chooses a start; the panel opens when the tester must choose.
void AtStartup(bool waitForTester);
// When loading starts: the start-up container leaves, the scenes' containers join.
void AtLoadStart();
// At the end of the runtime's loading: the after-load container joins, and after a login a tester's device gets the
// cheat panel.
void AtLoadingFinished(bool loggedIn);
void AtRuntimeDestroyed();

} // namespace TesterOptions
