/*
 * Hands single messages to the element handlers and reads what they leave: the response's lists,
 * the piece's own values and, for landing cells and planes, state on the flow. A test builds a
 * board as text, finds a piece with At, makes a message with Msg and calls a handler with the
 * piece, message, flow and a response. Handlers are called straight or fetched through the routing
 * lookups by group or name. Erasures are only listed in the response, so a piece can still be
 * found on the board after its handler has run.
 */
#include "match3/rules/ZEraseMsg.h"
#include "match3/rules/ZMsgUtil.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/board/ZEraseRandom.h"
#include "match3/rules/flow/ZEraseFlow.h"
#include "match3/rules/timeline/ZSegmentConfig.h"
#include "schema/tables/Match3.h"
#include "support/LogCapture.h"
#include "support/Match3Boards.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>

namespace {

using testing::ElementsAre;

class Handlers : public testing::Test {
protected:
    void SetUp() override {
        UseShippedElementRows();
        ZEraseRandom::Reseed(9);
        std::vector<Ref<Config::M3ScoreConfig::Row>> scores;
        // Each of these four keys is worth 10, so a total of 10 further down means that one score
        // was counted once.
        for (const char* key : {"normal", "genMagic", "genBomb", "eraseStripe"}) {
            auto row = MakeRef<Config::M3ScoreConfig::Row>();
            row->Id = key;
            row->Score = 10;
            scores.push_back(row);
        }
        UseRows<Config::M3ScoreConfig>(scores);
    }

    // The flow is built on this very map, so a change made to the map's cells is seen by handlers
    // that are given only the flow.
    struct Setup {
        Ref<ZEraseMap> map;
        Ref<ZEraseFlow> flow;
    };

    // Without a layer name the page has its objects only; otherwise layerRows are laid out like
    // rows, with '.' where the layer has nothing.
    static Setup Board(const std::vector<std::string>& rows, const std::string& layer = "",
                       const std::vector<std::string>& layerRows = {}) {
        auto page = PageFromRows(rows);
        if (!layer.empty())
            AddLayer(*page, layer, layerRows);
        Setup s;
        // Gift boxes draw their gifts from the page's gift creator.
        page->magicBoxCreator = Creator({{"BALLOON", 1}});
        s.map = MakeRef<ZEraseMap>(page, nullptr, true);
        s.flow = MakeRef<ZEraseFlow>(s.map);
        return s;
    }

    static Ref<ZEraseElement> At(const Setup& s, ZCoordinate co, ZElementLayer layer = ZElementLayer::OBJECT) {
        return s.map->GetElement(co, layer, ZCellShape::CENTER);
    }

    static ZEraseMsg Msg(const std::string& name, ZCoordinate center = {}, int32_t color = 0) {
        ZEraseMsg msg;
        msg.msg = name;
        msg.center = center;
        msg.color = color;
        return msg;
    }

    static bool Erased(const ZEraseMsgResponse& rsp, const Ref<ZEraseElement>& e) {
        return std::find(rsp.erases().begin(), rsp.erases().end(), e) != rsp.erases().end();
    }
};

struct BlockerCase {
    const char* name;
    const char* layer;
    // NULL when the piece is erased, else the name it becomes.
    ZElementName becomes;
    // Ticks the hit cell is held for, or negative when no cell may be blocked.
    int32_t blockTicks;
};

TEST_F(Handlers, BlockersLoseOneLevelPerHitAndGoAtTheirFirst) {
    const ZSegmentConfig& seg = ZEraseConfig::segConfig();
    // Expected ticks are read from the configuration rather than written out, so the table follows
    // a change of the timings.
    const auto normal = static_cast<int32_t>(seg.Normal_Element_Erase_Seg);
    const auto common = static_cast<int32_t>(seg.Common_Element_Erase_Seg);
    // Each row is one hit. WOOD_3 becomes WOOD_2 and blocks nothing; WOOD_1 is erased and its cell
    // is held for the common erase time. SAND_L1 and BUBBLE are erased without holding their cell.
    const std::vector<BlockerCase> cases = {
        {"HANOI_L3", "OBJECT", ZElementName::HANOI_L2, -1},
        {"HANOI_L1", "OBJECT", ZElementName::NULL_, normal},
        {"WOOD_3", "WOOD", ZElementName::WOOD_2, -1},
        {"WOOD_1", "WOOD", ZElementName::NULL_, common},
        {"STONE_L2", "OBJECT", ZElementName::STONE_L1, -1},
        {"STONE_L1", "OBJECT", ZElementName::NULL_, common},
        {"JELLY_L2", "JELLY", ZElementName::JELLY_L1, -1},
        {"JELLY_L1", "JELLY", ZElementName::NULL_, normal},
        {"CIRRUS_L3", "CIRRUS", ZElementName::CIRRUS_L2, -1},
        {"ICE_2", "ICE", ZElementName::ICE_1, -1},
        {"ICE_1", "ICE", ZElementName::NULL_, common},
        {"STATUE_3", "OBJECT", ZElementName::STATUE_2, -1},
        {"BULB_1", "OBJECT", ZElementName::NULL_, common},
        {"JEWELRY_BOX2", "OBJECT", ZElementName::JEWELRY_BOX1, -1},
        {"JEWELRY_BOX1", "OBJECT", ZElementName::NULL_, common},
        {"SAND_L3", "SAND", ZElementName::SAND_L2, -1},
        {"SAND_L1", "SAND", ZElementName::NULL_, -1},
        {"TIRE", "OBJECT", ZElementName::NULL_, normal},
        {"BALLOON", "OBJECT", ZElementName::NULL_, common},
        {"DIAMOND", "OBJECT", ZElementName::NULL_, static_cast<int32_t>(seg.DIAMOND_ERASE_MIN_BLOCK_SEG)},
        {"GIFT_BOX3", "OBJECT", ZElementName::GIFT_BOX2, -1},
        {"JAM_BAG2", "OBJECT", ZElementName::JAM_BAG1, -1},
        {"BUBBLE", "BUBBLE", ZElementName::NULL_, -1},
    };
    for (const BlockerCase& c : cases) {
        const std::string layer = c.layer;
        // An object piece takes the third place in the row itself; a piece of another layer shares
        // the cell with a third A. Either way it is found at (2, 0).
        const Setup s = layer == "OBJECT" ? Board({std::string("A A ") + c.name})
                                          : Board({"A A A"}, layer, {std::string(". . ") + c.name});
        const auto piece = At(s, {2, 0}, ZEnumText::ParseLayer(layer));
        ASSERT_TRUE(piece) << c.name;
        ZEraseMsgResponse rsp;
        const ZMsgAction handler = ZMsgUtil::GetDefaultAction(piece->group());
        ASSERT_TRUE(handler) << c.name;
        handler(piece, Msg("line_erase"), *s.flow, rsp);
        if (c.becomes == ZElementName::NULL_) {
            EXPECT_TRUE(Erased(rsp, piece)) << c.name;
            EXPECT_TRUE(rsp.modifes().empty()) << c.name;
        } else {
            EXPECT_FALSE(Erased(rsp, piece)) << c.name;
            ASSERT_EQ(rsp.modifes().size(), 1u) << c.name;
            EXPECT_EQ(rsp.modifes()[0].toName, c.becomes) << c.name;
        }
        if (c.blockTicks < 0) {
            EXPECT_TRUE(rsp.blockCells().empty()) << c.name;
        } else {
            ASSERT_EQ(rsp.blockCells().size(), 1u) << c.name;
            EXPECT_EQ(rsp.blockCells()[0].segCount, c.blockTicks) << c.name;
        }
    }
}

TEST_F(Handlers, AFiveMakesOneColourSpecialAtItsCentre) {
    const Setup s = Board({"A A A A A"});
    ZEraseMsgResponse rsp;
    // The centre is the last cell, not the middle one. All five pieces go through the handler, yet
    // the special, its count and its score come once: 10, not 50.
    const ZEraseMsg five = Msg("five_one_line", {4, 0});
    for (int x = 0; x < 5; ++x)
        ZMsgUtil::GenColorErase(At(s, {x, 0}), five, *s.flow, rsp);
    EXPECT_EQ(rsp.erases().size(), 5u);
    ASSERT_EQ(rsp.gens().size(), 1u);
    EXPECT_EQ(rsp.gens()[0].co, ZCoordinate(4, 0));
    EXPECT_EQ(rsp.gens()[0].name, ZElementName::COLOR_ERASE);
    EXPECT_EQ(rsp.genSpecial(), 1);
    EXPECT_EQ(rsp.score(), 10);
    EXPECT_THROW(ZMsgUtil::GenScore(ZElementName::NORMAL_A, rsp), std::invalid_argument);
}

TEST_F(Handlers, RainbowCakesLoseTheirColoursOneByOne) {
    const Setup s = Board({"A RAINBOW_CAKE"});
    const auto cake = At(s, {1, 0});
    // The colours are a bit set in which colour n is 1 << n and 1 stands for none: 1 + 2 + 16
    // holds colours 1 and 4. Message colour 4 takes 16 away and leaves 3; colour 1 then leaves
    // only the none bit, and the cake goes.
    cake->SetParam(std::to_string(1 + 2 + 16));
    ZEraseMsgResponse green;
    ZMsgUtil::RainBowCake(cake, Msg("neighbor_notify", {}, 4), *s.flow, green);
    EXPECT_EQ(cake->GetCommonValue(CommonIntKey::COLOR), 1 + 2);
    EXPECT_THAT(green.targets(), ElementsAre(ZElementName::TOWEL));
    EXPECT_FALSE(Erased(green, cake));
    ZEraseMsgResponse blue;
    ZMsgUtil::RainBowCake(cake, Msg("neighbor_notify", {}, 1), *s.flow, blue);
    EXPECT_TRUE(Erased(blue, cake));
    ZEraseMsgResponse again;
    // No colour is left in the set by now, so a further message finds nothing to take and yields
    // no target.
    ZMsgUtil::RainBowCake(cake, Msg("neighbor_notify", {}, 3), *s.flow, again);
    EXPECT_TRUE(again.targets().empty());

    // Colourless effects take yellow before red.
    const Setup t = Board({"A RAINBOW_CAKE"});
    At(t, {1, 0})->SetParam(std::to_string(1 + 4 + 32));
    ZEraseMsgResponse colourless;
    ZMsgUtil::RainBowCakeWithoutColor(At(t, {1, 0}), Msg("line_erase"), *t.flow, colourless);
    EXPECT_EQ(At(t, {1, 0})->GetCommonValue(CommonIntKey::COLOR), 1 + 32);
}

TEST_F(Handlers, ARainbowCakeWithABadSetHasNoColoursAndStaysQuiet) {
    // Each param is tried for three rounds, so a bad set must not start to yield after the first
    // hit either.
    for (const char* param : {"", "cake", "-3"}) {
        const Setup s = Board({"A RAINBOW_CAKE"});
        const auto cake = At(s, {1, 0});
        cake->SetParam(param);
        for (int round = 0; round < 3; ++round) {
            ZEraseMsgResponse rsp;
            ZMsgUtil::RainBowCakeWithoutColor(cake, Msg("line_erase"), *s.flow, rsp);
            EXPECT_TRUE(rsp.targets().empty()) << param;
            EXPECT_TRUE(rsp.erases().empty()) << param;
        }
    }
    // A set without the None bit is still emptied once and then holds.
    const Setup s = Board({"A RAINBOW_CAKE"});
    const auto cake = At(s, {1, 0});
    // Only colour 1 is held. The first round takes it for one towel and the other three find
    // nothing.
    cake->SetParam("2");
    int towels = 0;
    for (int round = 0; round < 4; ++round) {
        ZEraseMsgResponse rsp;
        ZMsgUtil::RainBowCakeWithoutColor(cake, Msg("line_erase"), *s.flow, rsp);
        towels += static_cast<int>(rsp.targets().size());
    }
    EXPECT_EQ(towels, 1);
}

TEST_F(Handlers, DishesAndBreadMachinesYieldGoalItems) {
    const Setup s = Board({"A . . A", "A DISH . BREAD_MACHINE"});
    const auto dish = At(s, {1, 0});
    ASSERT_TRUE(dish);
    // Two levels mean two hits: the first yields a plant and leaves the dish, the second erases
    // it.
    dish->SetCommonValue(CommonIntKey::LEVEL, 2);
    ZEraseMsgResponse first;
    ZMsgUtil::Dish(dish, Msg("neighbor_notify"), *s.flow, first);
    EXPECT_THAT(first.targets(), ElementsAre(ZElementName::PLANT));
    EXPECT_FALSE(Erased(first, dish));
    ZEraseMsgResponse last;
    ZMsgUtil::Dish(dish, Msg("neighbor_notify"), *s.flow, last);
    EXPECT_TRUE(Erased(last, dish));
    ZEraseMsgResponse bread;
    ZMsgUtil::BreadMachine(At(s, {3, 0}), Msg("line_erase"), *s.flow, bread);
    EXPECT_THAT(bread.targets(), ElementsAre(ZElementName::BREAD));
    EXPECT_TRUE(bread.erases().empty());
}

TEST_F(Handlers, EnergyBombsChargeThenFireBothLines) {
    const Setup s = Board({"A A A", "A ENERGYBOMB_A A", "A A A"}, "CIRRUS", {". . .", ". CIRRUS_L1 .", ". . ."});
    const auto bomb = At(s, {1, 1});
    bomb->SetEnergy(2);
    ZEraseMsgResponse charging;
    ZMsgUtil::EnergyBomb(bomb, Msg("energy_bomb"), *s.flow, charging);
    EXPECT_TRUE(charging.erases().empty());
    EXPECT_TRUE(charging.patterns().empty());
    // At 2 the message neither erased nor sent anything; at 0 the bomb fires and takes the cirrus
    // in its cell along.
    bomb->SetEnergy(0);
    ZEraseMsgResponse fire;
    ZMsgUtil::EnergyBomb(bomb, Msg("energy_bomb"), *s.flow, fire);
    EXPECT_TRUE(Erased(fire, bomb));
    EXPECT_TRUE(Erased(fire, At(s, {1, 1}, ZElementLayer::CIRRUS)));
    // Cells of all line messages are gathered before counting, so it does not matter how the lines
    // are split into messages; a centre hit by both lines would make six.
    std::vector<ZCoordinate> hit;
    for (const auto& m : fire.patterns())
        if (m->msg == "line_erase")
            hit.insert(hit.end(), m->elements.begin(), m->elements.end());
    EXPECT_EQ(hit.size(), 5u) << "the centre once, two cells of its row and two of its column";
}

TEST_F(Handlers, GiftBoxesWithoutAFreeCellBecomeTheirGift) {
    // Stone fills every other cell, so the gift has nowhere to land and the box itself is replaced
    // instead of erased.
    const Setup s = Board({"S S", "S GIFT_BOX1"});
    const auto box = At(s, {1, 0});
    ZEraseMsgResponse rsp;
    ZMsgUtil::GiftBox(box, Msg("line_erase"), *s.flow, rsp);
    ASSERT_EQ(rsp.modifes().size(), 1u);
    EXPECT_EQ(rsp.modifes()[0].element, box);
    EXPECT_TRUE(rsp.erases().empty());
}

TEST_F(Handlers, AForcedLandingCellServesOnce) {
    const Setup s = Board({"A A A", "A A A", "COLLECTION1_GEN1 A A"});
    // A cell set on the flow decides where the item lands. The handler sets it back to invalid, so
    // it cannot steer a second collection.
    s.flow->collectionGen = {2, 2};
    ZEraseMsgResponse rsp;
    ZMsgUtil::CollectionGen(At(s, {0, 0}), Msg("line_erase"), *s.flow, rsp);
    ASSERT_EQ(rsp.modifes().size(), 1u);
    EXPECT_EQ(rsp.modifes()[0].element, At(s, {2, 2}));
    EXPECT_EQ(rsp.modifes()[0].toName, ZElementName::COLLECTION1);
    EXPECT_EQ(s.flow->collectionGen, ZCoordinate::invalid);
}

TEST_F(Handlers, MagicTurnsFavourHorizontalLinesTwoToOne) {
    const Setup s = Board({"A B"});
    int horizontal = 0;
    for (int i = 0; i < 300; ++i) {
        ZEraseMsgResponse rsp;
        ZMsgUtil::MagicTurnLineErase(At(s, {0, 0}), Msg("magic_turn_line"), *s.flow, rsp);
        horizontal += rsp.modifes().at(0).toName == ZElementName::LINE_H ? 1 : 0;
    }
    // Two in three of 300 draws is 200, and the band leaves 30 either way. An even split would
    // come to about 150 and fall below it.
    EXPECT_GT(horizontal, 170);
    EXPECT_LT(horizontal, 230);
}

TEST_F(Handlers, SquareSpecialsOfOneTickKeepTheirPlanesApart) {
    const Setup s = Board({"A B C D A B", "B SQUARE_ERASE D A SQUARE_ERASE C", "C D A B C D", "D A B C D A"});
    ZEraseMsgResponse first;
    ZMsgUtil::Square_Erase(At(s, {1, 2}), Msg("line_erase"), *s.flow, first);
    // The flow gathers the cells that planes have claimed. The copy is taken before the second
    // special runs, as that call may change the list.
    const std::vector<ZCoordinate> firstArea = s.flow->spadeTarget;
    EXPECT_EQ(firstArea.size(), 5u);
    ZEraseMsgResponse second;
    ZMsgUtil::Square_Erase(At(s, {4, 2}), Msg("line_erase"), *s.flow, second);
    for (const auto& m : second.patterns())
        if (m->msg == "rocket_erase")
            for (const ZCoordinate& co : m->elements)
                EXPECT_EQ(std::find(firstArea.begin(), firstArea.end(), co), firstArea.end());
    EXPECT_TRUE(Erased(first, At(s, {1, 2})));
}

// While a wave holds every other cell, a square special's plane has nowhere to land: its own cross still goes, and the
// board is in no fault state. The one cell the wave lets go is where the plane lands.
TEST_F(Handlers, ASquareSpecialWithEveryOtherCellHeldSendsNoPlaneAndLogsNoError) {
    const Setup s = Board({"A B C D A", "B C SQUARE_ERASE A B", "C D A B C"});
    const ZCoordinate square{2, 1};
    // Holds every cell more than one step from the square: 10 of the 15 cells, so only its own
    // cross of five stays free.
    for (int32_t x = 0; x < s.map->width(); ++x)
        for (int32_t y = 0; y < s.map->height(); ++y)
            if (std::abs(x - square.x) + std::abs(y - square.y) > 1)
                s.map->GetCell(x, y)->SetBlockCount(1);
    const auto sent = [](const ZEraseMsgResponse& rsp, const std::string& name) {
        std::vector<ZCoordinate> cells;
        for (const auto& m : rsp.patterns())
            if (m->msg == name)
                cells.insert(cells.end(), m->elements.begin(), m->elements.end());
        return cells;
    };
    {
        // The inner block ends this capture before the second one starts, so each call's log lines
        // are checked on their own.
        LogCapture log;
        ZEraseMsgResponse rsp;
        ZMsgUtil::Square_Erase(At(s, square), Msg("line_erase"), *s.flow, rsp);
        EXPECT_THAT(log.errors, testing::IsEmpty());
        EXPECT_THAT(log.lines, testing::Contains(testing::HasSubstr("square_erase")));
        EXPECT_TRUE(Erased(rsp, At(s, square)));
        EXPECT_EQ(sent(rsp, "square_erase").size(), 5u);
        EXPECT_THAT(sent(rsp, "rocket_erase"), testing::IsEmpty());
    }
    // Targets from the first call are dropped so that they cannot bar the plane's new choice.
    s.flow->spadeTarget.clear();
    s.map->GetCell(4, 2)->SetBlockCount(0);
    LogCapture log;
    ZEraseMsgResponse rsp;
    ZMsgUtil::Square_Erase(At(s, square), Msg("line_erase"), *s.flow, rsp);
    EXPECT_THAT(log.lines, testing::IsEmpty());
    // (4, 2) is the one cell let go, and it alone is named, while (3, 2) and (4, 1) beside it are
    // still held.
    EXPECT_THAT(sent(rsp, "rocket_erase"), ElementsAre(ZCoordinate(4, 2)));
}

TEST_F(Handlers, AJamBagSpreadsJamAlongItsRowAndColumn) {
    const Setup s = Board({"A B C", "B JAM_BAG1 A", "C A B"});
    ZEraseMsgResponse rsp;
    ZMsgUtil::JamBag(At(s, {1, 1}), Msg("neighbor_notify"), *s.flow, rsp);
    EXPECT_TRUE(Erased(rsp, At(s, {1, 1})));
    size_t jam = 0, lines = 0;
    for (const auto& m : rsp.patterns()) {
        jam += m->msg == "create_jam" ? 1 : 0;
        lines += m->msg == "line_erase" ? 1 : 0;
    }
    // Messages are counted here, not cells: five line messages, matching the bag's cell and the
    // four beside it, and at least as many for jam.
    EXPECT_EQ(lines, 5u);
    EXPECT_GE(jam, 5u);
}

TEST_F(Handlers, RoutingNamesEveryFamilyAndAction) {
    EXPECT_TRUE(ZMsgUtil::GetDefaultAction(ZElementGroup::JEWELRY_BOX));
    // Not every group or name has an action: a lookup that finds none gives an empty one, which
    // must be tested before it is called.
    EXPECT_FALSE(ZMsgUtil::GetDefaultAction(ZElementGroup::ICEBERG));
    EXPECT_TRUE(ZMsgUtil::GetSpecialAction("rainBowCakeWithoutColor"));
    EXPECT_FALSE(ZMsgUtil::GetSpecialAction("default"));
}

} // namespace
