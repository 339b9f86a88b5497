#pragma once

#include "match3/rules/ZEraseDefine.h"
#include "tools/editor/GuiList.h"

#include <vector>

namespace ZMatch3Editor {

// The layers of the match-3 editor's tool panel; the window uses Object to Other.
NAMED_ENUM(Editor_Layer, Object = 0, Sand = 1, Cirrus = 2, Jelly = 3, Ice = 4, Wood = 5, Bubble = 6, WormHole = 7,
           Weight = 8, Other = 9, TILE_1 = 10, TILE_2 = 11, TILE_3 = 12, TILE_4 = 13, TILE_5 = 14, TILE_6 = 15,
           TILE_7 = 16, TILE_8 = 17, TILE_9 = 18, TILE_10 = 19);
// The families of OBJECT-layer pieces, each with a palette of its own.
NAMED_ENUM(Editor_Element_Group, Cell = 0, Normal = 1, Booster = 2, EnergyBomb = 3, Collection = 4, Stone = 5,
           Statue = 6, Bulb = 7, Hanoi = 8, RainBowCake = 9, GiftBox = 10, JamBag = 11, JewelryBox = 12, Other = 13);

// Builds the match-3 editor's palettes, default drop weights and goal lists. Every call makes a fresh list, so each
// window keeps its own choices.
class ZEditorUIBuilder {
public:
    static GuiList<Editor_Element_Group> BuildObjectMenu();
    // The palette behind one family of the object menu.
    static GuiList<ZElementName> BuildGroupMenu(Editor_Element_Group group);

    static GuiList<ZElementName> BuildObjectCellMenu();
    static GuiList<ZElementName> BuildObjectNormalMenu();
    static GuiList<ZElementName> BuildObjectBoosterMenu();
    static GuiList<ZElementName> BuildObjectEnergyBombMenu();
    static GuiList<ZElementName> BuildObjectCollectionMenu();
    static GuiList<ZElementName> BuildObjectStoneMenu();
    static GuiList<ZElementName> BuildObjectStatueMenu();
    static GuiList<ZElementName> BuildObjectBulbMenu();
    static GuiList<ZElementName> BuildObjectHanoiMenu();
    // The cake's colours, ticked together into its colour mask.
    static GuiList<ZElementName> BuildObjectRainbowCakeMenu();
    static GuiList<ZElementName> BuildObjectGiftBoxMenu();
    static GuiList<ZElementName> BuildObjectJamBagMenu();
    static GuiList<ZElementName> BuildObjectJewelryBoxMenu();
    static GuiList<ZElementName> BuildObjectOtherMenu();

    // The layer palettes end with "删除" (EMPTY), which takes the layer's piece off the cell.
    static GuiList<ZElementName> BuildCirrusMenu();
    static GuiList<ZElementName> BuildIceMenu();
    static GuiList<ZElementName> BuildBubbleMenu();

    static std::vector<DropCfgItem> BuildDropCfg();
    static std::vector<DropCfgItem> BuildSpecialDropCfg();
    static std::vector<DropCfgItem> BuildMagicBoxDropCfg();

    // The colour goals start with 10 blue and 10 yellow pieces ticked.
    static GuiList<ZLvTarget> BuildNormalTarget();
    static GuiList<ZLvTarget> BuildSpecialTarget();
};

} // namespace ZMatch3Editor
