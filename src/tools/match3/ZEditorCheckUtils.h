#pragma once

#include "tools/editor/GuiList.h"

#include <vector>

namespace ZMatch3Editor {

class ZEditorEraseMapController;

// The consistency checks that the match-3 editor runs before it saves or plays a level; each is true when the level
// passes.
class ZEditorCheckUtils {
public:
    // Gift boxes on the board need a gift-box drop with some weight.
    static bool CheckGiftBox(const ZEditorEraseMapController& mapController, const std::vector<DropCfgItem>& dropCfg);
    // Every special generator drops one to three kinds of special pieces.
    static bool CheckSpecialCreator(const ZEditorEraseMapController& mapControll,
                                    const std::vector<CreatorPoint>& creatorPointList);
    // No ice maker stands on sand or jam.
    static bool CheckIceberg(const ZEditorEraseMapController& _mapController);
    // A jam goal needs jam or a jam bag on the board.
    static bool CheckJam(const ZEditorEraseMapController& mapController, const GuiList<ZLvTarget>& specialTarget);
};

} // namespace ZMatch3Editor
