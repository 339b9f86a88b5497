/*
 * Supplies the editor's fixed choice lists: piece menus, generator weights and level targets, each
 * pairing a display label with an enum value. Picking a piece takes two steps: BuildObjectMenu
 * offers the groups, and BuildGroupMenu turns the chosen group into its list of pieces. The weight
 * lists for normal and special generators come from one shared table, while the magic box has its
 * own. No state is kept, so each call builds a new list.
 */
#include "tools/match3/ZEditorUIBuilder.h"

#include <utility>

namespace ZMatch3Editor {

namespace {

using N = ZElementName;
using Entries = std::initializer_list<std::pair<const char*, N>>;

// Adds the entries in the order given, which makes the order in the braces below the order of the
// menu.
GuiList<N> Palette(Entries entries) {
    GuiList<N> list;
    for (const auto& [label, id] : entries)
        list.Add(label, id);
    return list;
}

// One row serves both generator kinds, so a piece added to the table appears in both lists. The
// weights are text because they are handed to DropCfgItem in that form.
struct DropDefault {
    const char* label;
    N piece;
    const char* normal;
    const char* special;
};

// The refill pieces with their default weights for a normal and for a special generator.
constexpr DropDefault dropDefaults[] = {
    {"蓝色", N::NORMAL_A, "1", "1"},
    {"黄色", N::NORMAL_B, "1", "1"},
    {"白色", N::NORMAL_C, "1", "1"},
    {"绿色", N::NORMAL_D, "1", "0"},
    {"红色", N::NORMAL_E, "1", "0"},
    {"紫色", N::NORMAL_F, "1", "0"},
    {"蓝炸弹", N::ENERGYBOMB_A, "0", "0"},
    {"黄炸弹", N::ENERGYBOMB_B, "0", "0"},
    {"白炸弹", N::ENERGYBOMB_C, "0", "0"},
    {"绿炸弹", N::ENERGYBOMB_D, "0", "0"},
    {"红炸弹", N::ENERGYBOMB_E, "0", "0"},
    {"紫炸弹", N::ENERGYBOMB_F, "0", "0"},
    {"横消", N::LINE_H, "0", "0"},
    {"竖消", N::LINE_V, "0", "0"},
    {"炸弹", N::BOMB, "0", "0"},
    {"同色消", N::COLOR_ERASE, "0", "0"},
    {"田字消", N::SQUARE_ERASE, "0", "0"},
    {"金币", N::COIN, "0", "0"},
    {"冰块", N::ICE_1, "0", "0"},
    {"石头1", N::STONE_L1, "0", "0"},
    {"石头2", N::STONE_L2, "0", "0"},
    {"汉诺塔1", N::HANOI_L1, "0", "0"},
    {"汉诺塔2", N::HANOI_L2, "0", "0"},
    {"汉诺塔3", N::HANOI_L3, "0", "0"},
    {"果冻1(概率)", N::JELLY_L1, "0", "0"},
    {"果冻2(概率)", N::JELLY_L2, "0", "0"},
    {"地毯包1", N::JAM_BAG1, "0", "0"},
    {"地毯包2", N::JAM_BAG2, "0", "0"},
    {"地毯包3", N::JAM_BAG3, "0", "0"},
};

} // namespace

// Each group listed here has a case in BuildGroupMenu. A new group needs an entry in both places,
// or it will be missing from the menu or open an empty list.
GuiList<Editor_Element_Group> ZEditorUIBuilder::BuildObjectMenu() {
    using G = Editor_Element_Group;
    GuiList<G> list;
    const std::pair<const char*, G> groups[] = {
        {"格子", G::Cell},         {"普通元素", G::Normal},      {"合成元素", G::Booster}, {"能量炸弹", G::EnergyBomb},
        {"收集品", G::Collection}, {"石头", G::Stone},           {"钻石", G::Statue},      {"灯泡", G::Bulb},
        {"汉诺塔", G::Hanoi},      {"彩虹蛋糕", G::RainBowCake}, {"道具礼盒", G::GiftBox}, {"地毯包", G::JamBag},
        {"珠宝盒", G::JewelryBox}, {"其他", G::Other},
    };
    for (const auto& [label, id] : groups)
        list.Add(label, id);
    return list;
}

GuiList<ZElementName> ZEditorUIBuilder::BuildGroupMenu(Editor_Element_Group group) {
    using G = Editor_Element_Group;
    // There is no default case, so a value without a case falls through to the empty list at the
    // end.
    switch (group) {
    case G::Cell: return BuildObjectCellMenu();
    case G::Normal: return BuildObjectNormalMenu();
    case G::Booster: return BuildObjectBoosterMenu();
    case G::EnergyBomb: return BuildObjectEnergyBombMenu();
    case G::Collection: return BuildObjectCollectionMenu();
    case G::Stone: return BuildObjectStoneMenu();
    case G::Statue: return BuildObjectStatueMenu();
    case G::Bulb: return BuildObjectBulbMenu();
    case G::Hanoi: return BuildObjectHanoiMenu();
    case G::RainBowCake: return BuildObjectRainbowCakeMenu();
    case G::GiftBox: return BuildObjectGiftBoxMenu();
    case G::JamBag: return BuildObjectJamBagMenu();
    case G::JewelryBox: return BuildObjectJewelryBoxMenu();
    case G::Other: return BuildObjectOtherMenu();
    }
    return {};
}

// These entries act on the cell itself. In ZEditorEraseMapController::SetElement, NULL_ removes
// the cell and AIR empties it before being placed, while EMPTY and RANDOM are placed like other
// pieces.
GuiList<ZElementName> ZEditorUIBuilder::BuildObjectCellMenu() {
    return Palette({{"挖空", N::NULL_}, {"穿透", N::AIR}, {"没元素", N::EMPTY}, {"随机", N::RANDOM}});
}

// The letters A to F follow the same colour order as the energy bombs and the normal targets.
GuiList<ZElementName> ZEditorUIBuilder::BuildObjectNormalMenu() {
    return Palette({{"蓝色A", N::NORMAL_A},
                    {"黄色B", N::NORMAL_B},
                    {"白色C", N::NORMAL_C},
                    {"绿色D", N::NORMAL_D},
                    {"红色E", N::NORMAL_E},
                    {"紫色F", N::NORMAL_F}});
}

// The same five pieces open the magic box's weight list, though its last two are in the other
// order.
GuiList<ZElementName> ZEditorUIBuilder::BuildObjectBoosterMenu() {
    return Palette({{"横消", N::LINE_H},
                    {"纵消", N::LINE_V},
                    {"炸弹", N::BOMB},
                    {"同色消", N::COLOR_ERASE},
                    {"田字消", N::SQUARE_ERASE}});
}

GuiList<ZElementName> ZEditorUIBuilder::BuildObjectEnergyBombMenu() {
    return Palette({{"蓝色炸弹", N::ENERGYBOMB_A},
                    {"黄色炸弹", N::ENERGYBOMB_B},
                    {"白色炸弹", N::ENERGYBOMB_C},
                    {"绿色炸弹", N::ENERGYBOMB_D},
                    {"红色炸弹", N::ENERGYBOMB_E},
                    {"紫色炸弹", N::ENERGYBOMB_F}});
}

// Lists the three collection pieces first, then two GEN variants for each of them, grouped by
// number.
GuiList<ZElementName> ZEditorUIBuilder::BuildObjectCollectionMenu() {
    return Palette({{"收集品1", N::COLLECTION1},
                    {"收集品2", N::COLLECTION2},
                    {"收集品3", N::COLLECTION3},
                    {"生成1-1", N::COLLECTION1_GEN1},
                    {"生成1-2", N::COLLECTION1_GEN2},
                    {"生成2-1", N::COLLECTION2_GEN1},
                    {"生成2-2", N::COLLECTION2_GEN2},
                    {"生成3-1", N::COLLECTION3_GEN1},
                    {"生成3-2", N::COLLECTION3_GEN2}});
}

GuiList<ZElementName> ZEditorUIBuilder::BuildObjectStoneMenu() {
    return Palette({{"石头1", N::STONE_L1}, {"石头2", N::STONE_L2}});
}

GuiList<ZElementName> ZEditorUIBuilder::BuildObjectStatueMenu() {
    return Palette({{"钻石1", N::STATUE_1}, {"钻石2", N::STATUE_2}, {"钻石3", N::STATUE_3}});
}

GuiList<ZElementName> ZEditorUIBuilder::BuildObjectBulbMenu() {
    return Palette({{"灯泡1", N::BULB_1}, {"灯泡2", N::BULB_2}});
}

GuiList<ZElementName> ZEditorUIBuilder::BuildObjectHanoiMenu() {
    return Palette({{"汉诺塔1", N::HANOI_L1}, {"汉诺塔2", N::HANOI_L2}, {"汉诺塔3", N::HANOI_L3}});
}

// The entries are colours, not cakes: they carry the same ids as BuildObjectNormalMenu. The id
// alone therefore cannot tell a cake colour from a normal piece, and the caller has to keep the
// chosen group. On the board a cake holds its colours as a bit mask in its parameter, which
// CountTargetInMap reads.
GuiList<ZElementName> ZEditorUIBuilder::BuildObjectRainbowCakeMenu() {
    return Palette({{"蓝色", N::NORMAL_A},
                    {"黄色", N::NORMAL_B},
                    {"白色", N::NORMAL_C},
                    {"绿色", N::NORMAL_D},
                    {"红色", N::NORMAL_E},
                    {"紫色", N::NORMAL_F}});
}

GuiList<ZElementName> ZEditorUIBuilder::BuildObjectGiftBoxMenu() {
    return Palette({{"礼盒1", N::GIFT_BOX1}, {"礼盒2", N::GIFT_BOX2}, {"礼盒3", N::GIFT_BOX3}});
}

GuiList<ZElementName> ZEditorUIBuilder::BuildObjectJamBagMenu() {
    return Palette({{"地毯包1", N::JAM_BAG1}, {"地毯包2", N::JAM_BAG2}, {"地毯包3", N::JAM_BAG3}});
}

GuiList<ZElementName> ZEditorUIBuilder::BuildObjectJewelryBoxMenu() {
    return Palette({{"珠宝盒1", N::JEWELRY_BOX1}, {"珠宝盒2", N::JEWELRY_BOX2}});
}

// Collects the pieces that have no group of their own. DISH is the one here that CountTargetInMap
// weighs by level when the target is PLANT.
GuiList<ZElementName> ZEditorUIBuilder::BuildObjectOtherMenu() {
    return Palette({{"勺子", N::DIAMOND},
                    {"轮胎", N::TIRE},
                    {"气球", N::BALLOON},
                    {"金币", N::COIN},
                    {"面包机", N::BREAD_MACHINE},
                    {"蛋糕盘", N::DISH},
                    {"制冰机", N::ICEBERG},
                    {"泡泡机", N::BUBBLE_MACHINE}});
}

// EMPTY is the delete entry here and in the ice and bubble menus. Since all three share that id,
// the caller must know which menu it came from to clear the right layer.
GuiList<ZElementName> ZEditorUIBuilder::BuildCirrusMenu() {
    return Palette({{"藤蔓1", N::CIRRUS_L1}, {"藤蔓2", N::CIRRUS_L2}, {"藤蔓3", N::CIRRUS_L3}, {"删除", N::EMPTY}});
}

// Labels belong to each list and can differ for one piece: ICE_1 has another label in the
// generator table. Compare pieces by id, not by label.
GuiList<ZElementName> ZEditorUIBuilder::BuildIceMenu() {
    return Palette({{"蜂蜜1层", N::ICE_1}, {"蜂蜜2层", N::ICE_2}, {"删除", N::EMPTY}});
}

GuiList<ZElementName> ZEditorUIBuilder::BuildBubbleMenu() {
    return Palette({{"泡泡", N::BUBBLE}, {"删除", N::EMPTY}});
}

// Takes the normal column, where the six plain colours have weight 1 and everything else starts at
// 0.
std::vector<DropCfgItem> ZEditorUIBuilder::BuildDropCfg() {
    std::vector<DropCfgItem> list;
    for (const DropDefault& entry : dropDefaults)
        list.emplace_back(entry.label, entry.piece, entry.normal);
    return list;
}

// Takes the special column, where only NORMAL_A, NORMAL_B and NORMAL_C have weight 1. Rows and
// order match BuildDropCfg, because both walk the same table.
std::vector<DropCfgItem> ZEditorUIBuilder::BuildSpecialDropCfg() {
    std::vector<DropCfgItem> list;
    for (const DropDefault& entry : dropDefaults)
        list.emplace_back(entry.label, entry.piece, entry.special);
    return list;
}

// Has a table of its own because its choice of pieces differs: it includes the WOOD pieces and
// ICE_2 but no plain colours, coins, jellies or jam bags. The two line pieces, BOMB and
// SQUARE_ERASE start at 10 and the rest at 0.
std::vector<DropCfgItem> ZEditorUIBuilder::BuildMagicBoxDropCfg() {
    const std::tuple<const char*, N, const char*> entries[] = {
        {"横消", N::LINE_H, "10"},         {"竖消", N::LINE_V, "10"},        {"炸弹", N::BOMB, "10"},
        {"田字消", N::SQUARE_ERASE, "10"}, {"同色消", N::COLOR_ERASE, "0"},  {"蓝炸弹", N::ENERGYBOMB_A, "0"},
        {"黄炸弹", N::ENERGYBOMB_B, "0"},  {"白炸弹", N::ENERGYBOMB_C, "0"}, {"绿炸弹", N::ENERGYBOMB_D, "0"},
        {"红炸弹", N::ENERGYBOMB_E, "0"},  {"紫炸弹", N::ENERGYBOMB_F, "0"}, {"蜂蜜1", N::ICE_1, "0"},
        {"蜂蜜2", N::ICE_2, "0"},          {"木板1", N::WOOD_1, "0"},        {"木板2", N::WOOD_2, "0"},
        {"木板3", N::WOOD_3, "0"},         {"石头1", N::STONE_L1, "0"},      {"石头2", N::STONE_L2, "0"},
        {"汉诺塔1", N::HANOI_L1, "0"},     {"汉诺塔2", N::HANOI_L2, "0"},    {"汉诺塔3", N::HANOI_L3, "0"},
    };
    std::vector<DropCfgItem> list;
    for (const auto& [label, piece, weight] : entries)
        list.emplace_back(label, piece, weight);
    return list;
}

GuiList<ZLvTarget> ZEditorUIBuilder::BuildNormalTarget() {
    GuiList<ZLvTarget> list;
    // Only the first two colours pass the extra arguments, true and "10"; the other four rely on
    // the defaults of Add.
    list.Add("蓝色", ZLvTarget::NORMAL_A, true, "10");
    list.Add("黄色", ZLvTarget::NORMAL_B, true, "10");
    list.Add("白色", ZLvTarget::NORMAL_C);
    list.Add("绿色", ZLvTarget::NORMAL_D);
    list.Add("红色", ZLvTarget::NORMAL_E);
    list.Add("紫色", ZLvTarget::NORMAL_F);
    return list;
}

GuiList<ZLvTarget> ZEditorUIBuilder::BuildSpecialTarget() {
    using T = ZLvTarget;
    // No entry passes extra arguments, so all of them start with the defaults of Add. PLANT and
    // TOWEL are the targets for which CountTargetInMap can count more than one per piece.
    GuiList<T> list;
    const std::pair<const char*, T> entries[] = {
        {"沙地", T::SAND},    {"扩散沙地", T::SPREAD_SAND},
        {"勺子", T::DIAMOND}, {"地毯", T::JAM},
        {"气球", T::BALLOON}, {"金币", T::COIN},
        {"轮胎", T::TIRE},    {"灯泡", T::BULB},
        {"盆栽", T::PLANT},   {"毛巾", T::TOWEL},
        {"钻石", T::STATUE},  {"珠宝盒", T::JEWELRY_BOX},
    };
    for (const auto& [label, id] : entries)
        list.Add(label, id);
    return list;
}

} // namespace ZMatch3Editor
