#pragma once

// Runs frames until the application is asked to quit, sleeping away what is left of each frame under the
// application's frame-rate cap. SIGTERM and closing the window are a quit. No frames run while paused.
// Dispatches Application::quitting before it returns the exit status.
namespace MainLoop {

int Run();

// Sets up the handling of SIGTERM and SIGINT as a quit; Run does this too.
void CatchTermination();
// True once SIGTERM or SIGINT has come; clears it.
bool TakeTermination();

} // namespace MainLoop
