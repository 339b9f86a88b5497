#pragma once

#include "match3/rules/ZEraseDefine.h"
#include "platform/base/Callback.h"
#include "platform/base/Ref.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "schema/tables/Game.h"
#include "schema/tables/Match3.h"

#include <cstdint>
#include <string>
#include <vector>

class Canvas;
class UiImage;
class UiText;
class ZEraseRuntimeData;

// A goal slot of the classic HUD and of the continue and end dialogs: the icon, the count and the reached mark.
struct M3Target {
    static void Describe(Description<M3Target>& type);

    Handle<SceneObject> root;
    Handle<UiImage> icon;
    Handle<UiText> num;
    // The count the HUD shows; the dialogs leave it alone.
    int32_t displayNum = 0;
    Handle<SceneObject> reach;
};

// The small steps that the classic-mode dialogs share: showing, texts, goal icons, buttons and config rows.
namespace M3DialogKit {

// Where the goal and piece pictures of the mode lie.
inline constexpr const char* elementsPath = "Match3/Texture/elements/";

// The canvas lays out in the pixels of the viewport of the camera that draws it, y up from the viewport's bottom left;
// this is where that corner lies in screen pixels from the screen's bottom left. The canvas is brought up to date with
// the viewport first, as its first drawing would.
Vec2 LaidOutCanvasOrigin(Canvas& canvas);

// Null-safe switches and labels.
void Show(const Handle<SceneObject>& object, bool visible);
void SetText(const Handle<UiText>& label, const std::string& text);
std::string Translate(const std::string& key);
std::string Translate(const std::string& key, int32_t value);

// Gives the icon the goal's picture from the goal table at the row's scale; a goal without a row or picture keeps
// the slot's own icon.
void ShowGoalIcon(const Handle<UiImage>& icon, ZLvTarget target);
void ShowSprite(const Handle<UiImage>& icon, const std::string& path);

// Fills the slots with the goals of the runtime as the continue and end dialogs show them: a reached mark, or the
// count so far against the need (coins in tens). Slots beyond the goals are hidden; goals beyond the slots are left
// out, as there is nowhere to show them.
void ShowGoalProgress(std::vector<M3Target>& slots, const ZEraseRuntimeData& runtime);

// Sets every text of a dialog in the game's look: centred, shrunk to its box, in a size that suits the box's height;
// texts on coloured ground (buttons and banners, which have light text) in the display face with an outline.
void StyleTexts(SceneObject& root);

// Gives texts that are read together, such as the labels of two buttons side by side, one size: that of the text
// that had to shrink most to fit its box. For texts already set.
void MatchTextSizes(const std::vector<Handle<UiText>>& labels);

// Places the shown ones of a row of slots side by side around the row's middle.
void CentreRow(const std::vector<SceneObject*>& slots);
// The same in rows of at most `columns` slots, each row centred, the rows centred about the middle.
void CentreGrid(const std::vector<SceneObject*>& slots, size_t columns);
// Stands the shown ones of a column, top first, in the room between the bottom of `above` and the top of `below`,
// with even gaps around them; all share one parent and are placed by their middles.
void SpreadColumn(const std::vector<SceneObject*>& items, SceneObject& above, SceneObject& below);

// Calls `action` when the canvas button at `path` below `root` is pressed; nothing when there is no such button.
void WireButton(SceneObject* root, std::string_view path, Action action);

// Row 1 of the game config, or null.
Ref<Config::GameConfig::Row> GameConfig();
int32_t EnterLife();
// The price of the next continue: the row of that number, else the one with the greatest id.
Ref<Config::M3TimesPriceConfig::Row> ContinuePrice(int32_t continueTimes);
bool HasExtraBooster(const std::vector<std::string>& boosters);

} // namespace M3DialogKit
