/*
 * Rewrites a text label every frame with one cell's coordinates, adding " #" while the cell holds
 * blocks: cell (3,4) reads "3,4" or "3,4 #".
 */
#include "tools/debug/DebugView.h"

#include "match3/rules/board/ZEraseCell.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/session/ZEraseManager.h"
#include "match3/session/ZEraseMapController.h"
#include "platform/render/Text.h"
#include "platform/scene/Description.h"

#include <fmt/format.h>

void DebugView::Describe(Description<DebugView>& description) {
    description.Field("label", &DebugView::label);
}

void DebugView::OnFrame() {
    if (!label)
        return;
    bool blocked = false;
    // A missing manager, controller, map or cell leaves `blocked` false, so the label still shows
    // plain coordinates.
    const Handle<ZEraseManager> manager = ZEraseManager::Instance();
    if (const Ref<ZEraseMapController> controller = manager ? manager->eraseController() : nullptr)
        if (const Ref<ZEraseMap>& map = controller->eraseMap())
            if (const Ref<ZEraseCell>& cell = map->GetCell(coordinate))
                blocked = cell->BlockCount() > 0;
    label->text = fmt::format("{},{}{}", coordinate.x, coordinate.y, blocked ? " #" : "");
}

REGISTER_COMPONENT(DebugView);
