#pragma once

#include "platform/base/Signal.h"

// What happens to the program as a whole. A service; the window, or the driver in its place, reports to it.
class Application {
public:
    // No frames run while paused, and the pause does not count as game time.
    void SetPaused(bool value);
    bool IsPaused() const;
    void SetFocused(bool value);
    bool IsFocused() const;

    // Asks the main loop to end after this frame; it then dispatches `quitting`.
    void Quit(int status = 0);
    bool IsQuitRequested() const;
    int ExitStatus() const;

    Signal<bool> pauseChanged;
    Signal<bool> focusChanged;
    Signal<> quitting;
    Signal<> lowMemory;

    // Frames per second; the main loop sleeps away the rest of each frame.
    int frameRateCap = 60;

private:
    bool paused = false;
    bool focused = true;
    bool quitRequested = false;
    int exitStatus = 0;
};
