#pragma once

#include "core/ZSingleton.h"

class M3GameManager;
class SceneObject;

// Creates and destroys the tile board object of a level.
class ZTileManager : public ZSingleton<ZTileManager> {
public:
    // Builds the board from its template; nothing when the template cannot be created (the error is logged).
    Handle<M3GameManager> LoadMapBoard();
    void UnLoadMapBoard();

    Handle<SceneObject> board;
};
