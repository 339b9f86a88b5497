/*
 * Instantiates the board template, hands back the game manager found inside it, and destroys the
 * object on leaving.
 */
#include "tile/ZTileManager.h"

#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "tile/M3Const.h"
#include "tile/M3GameManager.h"
#include "ui/framework/UiTemplates.h"

Handle<M3GameManager> ZTileManager::LoadMapBoard() {
    board = UiTemplates::Instantiate(M3Const::BOARD_TEMPLATE_PATH);
    if (!board) {
        Log::Error("Load map Tile_Game_Map_Board failed!");
        return nullptr;
    }
    // Inactive children are searched too, so a template saved with them switched off still yields
    // its manager.
    return board->GetComponentInChildren<M3GameManager>(Search::IncludeInactive);
}

void ZTileManager::UnLoadMapBoard() {
    if (board)
        board->Destroy();
    board = nullptr;
}
