/*
 * Exercises the tile editor's model: placing and removing tiles, marking tiles that a higher layer
 * covers, refusing layers that do not exist, and turning the layers into layout data and back. The
 * fixture gives each test three empty layers, which the tests address from 0. Tiles behave as 100
 * wide, so offsets of 50 give half overlaps.
 */
#include "tools/tile/M3EditorManager.h"

#include "platform/scene/SceneObject.h"
#include "support/LogCapture.h"
#include "tile/M3LevelLayout.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::vector<std::pair<int, int>> Positions(const M3EditorManager& model, int layer) {
    std::vector<std::pair<int, int>> positions;
    for (const auto& item : model.Layer(layer)->Items)
        positions.emplace_back(item->pos.x, item->pos.y);
    return positions;
}

class EditorModel : public testing::Test {
protected:
    EditorModel() {
        model = SceneObject::Create("Editor")->AddComponent<M3EditorManager>();
        model->MaxLayerCount(3);
    }

    // The layer and the tile must exist: the layer pointer is used unchecked, while a wrong index
    // throws from at().
    bool Covered(int layer, int index) const { return model->Layer(layer)->Items.at(size_t(index))->Overlap(); }

    Handle<M3EditorManager> model;
};

TEST_F(EditorModel, PlacingReplacesOnlyTilesOfItsLayerThatShareACoverPoint) {
    model->AddItem(0, {0, 0}, 1);
    model->AddItem(0, {100, 0}, 1);
    model->AddItem(1, {50, 0}, 1);
    // Another layer is never touched.
    EXPECT_THAT(Positions(*model, 0), ElementsAre(std::pair{0, 0}, std::pair{100, 0}));
    // Touching tiles share no cover point.
    model->AddItem(1, {150, 0}, 1);
    EXPECT_THAT(Positions(*model, 1), ElementsAre(std::pair{50, 0}, std::pair{150, 0}));
    // Half a tile over two tiles replaces both.
    model->AddItem(0, {50, 0}, 2);
    EXPECT_THAT(Positions(*model, 0), ElementsAre(std::pair{50, 0}));
    // The same position changes only the group.
    model->AddItem(0, {50, 0}, 4);
    EXPECT_EQ(model->Layer(0)->Items.size(), 1u);
    EXPECT_EQ(model->Layer(0)->Items[0]->groupId, 4);
    EXPECT_EQ(model->AllItemNum(), 3);
}

TEST_F(EditorModel, OnlyHigherLayersCoverAndRemovingTheCoverUncoversAtOnce) {
    model->AddItem(0, {0, 0}, 1);
    model->AddItem(0, {100, 0}, 1);
    model->AddItem(1, {200, 0}, 1);
    EXPECT_FALSE(Covered(0, 0));
    // The tile at (50, -50) overlaps the ones at 0 and 100 by half a tile, but lies 150 away from
    // the one at 200 on layer 1, which must therefore stay free.
    model->AddItem(2, {50, -50}, 1);
    EXPECT_TRUE(Covered(0, 0));
    EXPECT_TRUE(Covered(0, 1));
    EXPECT_FALSE(Covered(1, 0));
    EXPECT_FALSE(Covered(2, 0));
    // Hiding a layer changes no cover mark.
    model->ChangeLayerActive(2, false);
    EXPECT_TRUE(Covered(0, 0));
    // Layer() gives read access only, while RemoveItem wants a layer it can change, hence the
    // cast.
    M3EditorLayer* top = const_cast<M3EditorLayer*>(model->Layer(2));
    model->RemoveItem(top, top->Items[0].get());
    EXPECT_FALSE(Covered(0, 0));
}

TEST_F(EditorModel, PlacingOnAMissingLayerSaysSoAndChangesNothing) {
    LogCapture log;
    // Layers are indexed from 0 but reported from 1: index 3 becomes 4, with 3 layers present.
    // Clear drops the layers themselves, so index 0 then fails as layer 1 of 0.
    model->AddItem(3, {0, 0}, 1);
    model->Clear();
    model->AddItem(0, {0, 0}, 1);
    EXPECT_EQ(model->AllItemNum(), 0);
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_THAT(log.errors[0], HasSubstr("层级对应不上操作层4,总共层3"));
    EXPECT_THAT(log.errors[1], HasSubstr("层级对应不上操作层1,总共层0"));
    EXPECT_EQ(model->GetLayerItemNum(7), 0);
}

TEST_F(EditorModel, WrittenLayoutClosesUpEmptyLayersAndReadsBackInTheGamesReader) {
    model->AddItem(0, {-500, 400}, 1);
    model->AddItem(0, {-400, 400}, 1);
    model->AddItem(2, {0, 0}, 0);
    // With false the empty middle layer is left out, so the tile of layer 2 comes back on layer 1;
    // with true the empty layer stays and three are written.
    const std::string text = model->GetLevelLayout(false).ToJson().dump();
    EXPECT_EQ(text,
              R"({"p":[0,0,0],"lockNum":0,"levelConfigId":0,"l":[{"p":[0,0,0],"t":[[-500,400,0,1],[-400,400,0,1]]},)"
              R"({"p":[0,0,0],"t":[[0,0,0,0]]}]})");
    EXPECT_EQ(model->GetLevelLayout(true).l.size(), 3u);
    const Ref<M3LevelLayout> read = M3LevelLayout::Parse(text, "written");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->TileCount(), 3);
    model->initMap(*read, 2);
    EXPECT_EQ(model->LayerCount(), 2);
    EXPECT_THAT(Positions(*model, 1), ElementsAre(std::pair{0, 0}));
}

TEST_F(EditorModel, EntriesReadTheirGroupFromTheFourthNumberOnly) {
    const Ref<M3LevelLayout> layout =
        M3LevelLayout::Parse(R"({"p":[0,0,0],"l":[{"p":[0,0,0],"t":[[0,0],[100,0,3],[200,0,7,2]]}]})", "entries");
    ASSERT_TRUE(layout);
    model->initMap(*layout, 1);
    const auto& items = model->Layer(0)->Items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0]->groupId, 0);
    EXPECT_EQ(items[1]->groupId, 0);
    EXPECT_EQ(items[2]->groupId, 2);
    // The third number, 7 in the input, is not kept: it is written back as 0.
    EXPECT_EQ(model->GetLevelLayout(false).l[0].t[2], (std::vector<int>{200, 0, 0, 2}));
    // Raising the count appends empty layers; lowering it keeps them.
    model->MaxLayerCount(4);
    model->MaxLayerCount(2);
    EXPECT_EQ(model->LayerCount(), 4);
    // idx counts from 1, so the layer at index 3 has 4.
    EXPECT_EQ(model->Layer(3)->idx, 4);
}

} // namespace
