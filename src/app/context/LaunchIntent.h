#pragma once

// What the launch options asked the game to open once it is up. A service.
struct LaunchIntent {
    // Each arrival home opens the pre-game of the player's classic level.
    bool classicStart = false;
    // A tester's device opens the classic level editor once loaded, on the game's own logics.
    bool classicEditorStart = false;
};
