#pragma once

struct LaunchOptions;

// Sets the game up and loads its first scene. The window, or the driver's screen in memory, must be open.
void StartGame(const LaunchOptions& options);
