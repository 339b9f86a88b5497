/*
 * Checks the lists the editor's menus start from: their entries by position, their default values,
 * and that two calls share nothing. The positions matter because callers pick entries by index.
 */
#include "tools/match3/ZEditorUIBuilder.h"

#include <gtest/gtest.h>

namespace {

using namespace ZMatch3Editor;

// Only the weights, in list order and as the text the editor's fields hold.
std::vector<std::string> Weights(const std::vector<DropCfgItem>& cfg) {
    std::vector<std::string> weights;
    for (const DropCfgItem& item : cfg)
        weights.push_back(item.weight);
    return weights;
}

TEST(EditorPalettes, EveryCallMakesAListOfItsOwn) {
    GuiList<ZLvTarget> first = ZEditorUIBuilder::BuildNormalTarget();
    const GuiList<ZLvTarget> second = ZEditorUIBuilder::BuildNormalTarget();
    // The edits touch a selection and a value, the two things a designer changes; the second list
    // must still show "10" and its own default selection at index 1.
    first.GetItem(2).selected = true;
    first.GetItem(0).value = "3";
    EXPECT_FALSE(second.IsSelected(2));
    EXPECT_EQ(second.GetValue(0), "10");
    EXPECT_TRUE(second.IsSelected(1));
}

// One known entry per palette is enough to notice a group that is given another group's list, or
// an entry inserted before it.
TEST(EditorPalettes, EachObjectGroupHasItsPalette) {
    const GuiList<Editor_Element_Group> groups = ZEditorUIBuilder::BuildObjectMenu();
    ASSERT_EQ(groups.count(), 14);
    EXPECT_EQ(groups.names[9], "彩虹蛋糕");
    EXPECT_EQ(ZEditorUIBuilder::BuildGroupMenu(Editor_Element_Group::Cell).GetId(3), ZElementName::RANDOM);
    EXPECT_EQ(ZEditorUIBuilder::BuildGroupMenu(Editor_Element_Group::Other).GetId(6), ZElementName::ICEBERG);
    EXPECT_EQ(ZEditorUIBuilder::BuildGroupMenu(Editor_Element_Group::RainBowCake).count(), 6);
    EXPECT_EQ(ZEditorUIBuilder::BuildIceMenu().GetId(2), ZElementName::EMPTY);
}

TEST(EditorPalettes, DropConfigurationsStartWithTheirDefaultWeights) {
    const std::vector<std::string> normal = Weights(ZEditorUIBuilder::BuildDropCfg());
    const std::vector<std::string> special = Weights(ZEditorUIBuilder::BuildSpecialDropCfg());
    const std::vector<std::string> magic = Weights(ZEditorUIBuilder::BuildMagicBoxDropCfg());
    ASSERT_EQ(normal.size(), 29u);
    ASSERT_EQ(magic.size(), 21u);
    for (size_t i = 0; i < normal.size(); ++i) {
        // Six normal kinds and three special ones begin with weight 1. The index is printed, since
        // the weights alone would not tell which entry is off.
        EXPECT_EQ(normal[i], i < 6 ? "1" : "0") << i;
        EXPECT_EQ(special[i], i < 3 ? "1" : "0") << i;
    }
    for (size_t i = 0; i < magic.size(); ++i)
        EXPECT_EQ(magic[i], i < 4 ? "10" : "0") << i;
    // Index 3 is the last of the four entries that start at 10.
    EXPECT_EQ(ZEditorUIBuilder::BuildMagicBoxDropCfg()[3].type, ZElementName::SQUARE_ERASE);
}

} // namespace
