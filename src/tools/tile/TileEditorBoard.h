#pragma once

#include "platform/scene/SceneObject.h"

// The tile level editor's object "Dialogs/Tile_Editor_Map_Board": its camera, background, board with outline and grid,
// the layer root of the model and the window, on a camera layer of their own.
namespace TileEditorBoard {

inline constexpr const char* objectName = "Dialogs/Tile_Editor_Map_Board";
// The layout shown when the editor has no working copy.
inline constexpr const char* templateLayout = "Assets/Arts/LeveLayout/1.json";

Handle<SceneObject> Open();

} // namespace TileEditorBoard
