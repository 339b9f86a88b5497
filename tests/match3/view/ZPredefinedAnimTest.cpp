// The effect families of the classic board on a shown board: swaps, erase sounds, flights, pushes and shuffles, and
// the headless factory that gives nothing.

#include "match3/view/ZPredefinedAnim.h"

#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "events/Match3.h"
#include "match3/rules/ZEraseMsg.h"
#include "match3/rules/ZPatternHelper.h"
#include "match3/rules/ZStableUtil.h"
#include "match3/rules/board/ZEraseElement.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/board/ZEraseRandom.h"
#include "match3/rules/flow/ZEraseFlow.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "match3/rules/timeline/ZSegmentConfig.h"
#include "match3/session/IEraseHud.h"
#include "match3/session/ZEraseMapController.h"
#include "match3/view/ZAnimationPlayer.h"
#include "match3/view/ZEraseDropDriver.h"
#include "match3/view/ZEraseElementView.h"
#include "match3/view/ZEraseMapBoard.h"
#include "platform/base/Time.h"
#include "platform/render/Drawable.h"
#include "platform/scene/SceneObject.h"
#include "support/Frames.h"
#include "support/Match3Boards.h"
#include "ui/components/ZUICamera.h"

#include <gmock/gmock.h>

#include <cmath>
#include <set>
#include <unordered_map>

namespace {

// The configuration counts time in ticks, while animations report seconds.
float Secs(uint32_t ticks) {
    return static_cast<float>(ticks) * ZSegmentConfig::SecPerSeg();
}

// The piece knows its cell but is not put on a map, so At does not find it and the board stays as
// it was.
Ref<ZEraseElement> Loose(ZElementName name, ZCoordinate co) {
    auto piece = MakeRef<ZEraseElement>(name, ZCellShape::CENTER, ZElementLayer::NULL_);
    piece->SetCoordinate(co);
    return piece;
}

class ZPredefinedAnimTest : public testing::Test {
protected:
    void SetUp() override {
        UseShippedElementRows();
        UseShippedRuleRows();
        UseShippedLevelRows();
        camera = SceneObject::Create("UICamera");
        camera->AddComponent<ZUICamera>();
        // The bus stands before any controller, so the sounds of the opening are caught as well;
        // tests that count sounds clear the list first.
        bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
        bus->Listen<GameEvents::PlaySound>(
            {Unowned, [this](GameEvents::PlaySound* event) { sounds.push_back(event->audioName); }});
    }
    void TearDown() override {
        // The controller goes first, while the camera and the event bus still exist. It is null
        // when a test ends before Show has built it.
        if (controller)
            controller->Release();
        RunFrames(2);
        camera->DestroyImmediately();
        bus->GetObject()->DestroyImmediately();
    }

    // The page on screen, refilled from its top row, until it waits for the player.
    void Show(const Ref<ZEraseMapData>& page) {
        // The page is changed in place, and all of it must be set before the runtime is built from
        // it.
        page->mode = ZMapMode::MOVE;
        page->limit = 30;
        // A goal far out of reach, so that a test does not win the level by accident.
        page->targets = {{"NORMAL_A", 1000}};
        page->creators.push_back(Creator({{"NORMAL_A", 10}, {"NORMAL_B", 10}, {"NORMAL_C", 10}, {"NORMAL_D", 10}}));
        // Each column gets its own source of new pieces in its top cell.
        for (int32_t x = 0; x < page->width; ++x)
            page->genPositions.push_back({x, page->height - 1, 0});
        // Seeded before the controller exists, so the opening and the refills draw the same
        // numbers on each run.
        ZEraseRandom::Reseed(3);
        const auto runtime = MakeRef<ZEraseRuntimeData>(1, std::vector<Ref<ZEraseMapData>>{page},
                                                        std::vector<std::string>{}, nullptr, ZGameMode::NORMAL);
        controller = MakeRef<ZEraseMapController>(runtime, nullptr, false);
        controller->Start();
        // Waits ten seconds at most. Matches the page holds from the start are played out here, so
        // a test may find other pieces than those it wrote down.
        for (int frame = 0; frame < 600 && !controller->isWaitingForInput(); ++frame)
            Frame();
        ASSERT_TRUE(controller->isWaitingForInput());
    }
    // Fixed steps run before the frame update, and the time left over is kept in steps for the
    // next call.
    void Frame() {
        for (steps += 1.0f / 60; steps >= Time::fixedStep; steps -= Time::fixedStep)
            controller->FixedUpdate();
        controller->Update(1.0f / 60);
        RunFrames(1);
    }
    ZPredefinedAnim& Anim() const { return *controller->eraseMapBoard()->prefinedAnim(); }
    // Gives null when the layer has nothing there; ViewAt does not check for that and needs a
    // piece in the cell.
    Ref<ZEraseElement> At(int32_t x, int32_t y, ZElementLayer layer = ZElementLayer::OBJECT) const {
        return controller->eraseMap()->GetElement({x, y}, layer, ZCellShape::CENTER);
    }
    Handle<ZEraseElementView> ViewAt(int32_t x, int32_t y) const { return At(x, y)->view.As<ZEraseElementView>(); }
    // Effect objects of that name showing on the page.
    int Showing(const std::string& fxName) const {
        int count = 0;
        const Handle<SceneObject>& root = controller->eraseMapBoard()->currentMapGrid()->effectRoot();
        // Looks at direct children only. An effect that has gone back to its pool is switched off
        // and must not count.
        for (int i = 0; i < root->ChildCount(); ++i)
            if (const Handle<SceneObject> child = root->Child(i);
                child && child->IsActiveSelf() && child->name == fxName)
                ++count;
        return count;
    }

    Handle<SceneObject> camera;
    Handle<ZEventManager> bus;
    Ref<ZEraseMapController> controller;
    std::vector<std::string> sounds;
    float steps = 0;
};

TEST(ZPredefinedAnimHeadless, GivesNothingAndReportsNoTime) {
    UseShippedElementRows();
    // No controller and no board view are built; a map and a flow are enough to ask for the
    // effects.
    const auto map = MakeRef<ZEraseMap>(PageFromRows({"A B C", "LINE_H B A"}), nullptr, true);
    ZEraseFlow flow(map);
    ZPredefinedAnim bot(nullptr, true);
    const Ref<ZEraseElement> line = map->GetElement({0, 0}, ZElementLayer::OBJECT, ZCellShape::CENTER);
    const Ref<ZEraseElement> plain = map->GetElement({1, 0}, ZElementLayer::OBJECT, ZCellShape::CENTER);
    ASSERT_TRUE(line && plain);
    // Single animations come back as null and groups of them as an empty list, so callers of a
    // headless factory must accept both.
    EXPECT_FALSE(bot.Swap(plain, true, true));
    EXPECT_FALSE(bot.NormalErase(plain, 0, true, 3));
    EXPECT_FALSE(bot.Shuffle(plain));
    EXPECT_FALSE(bot.FlyPlane(line, "fx_cross_extra", {2, 1}, flow));
    EXPECT_THAT(bot.LineHErase(line, {-30, 0}, {32, 0}, -1, true, true, "fx_dj_daodan_boom"), testing::IsEmpty());
    EXPECT_THAT(bot.BomnErase(plain), testing::IsEmpty());
    EXPECT_THAT(bot.CombieTurn(plain, 0), testing::IsEmpty());
    EXPECT_THAT(bot.MagicErase(line, line, {{1, 1}}, {0}, {5}, 30), testing::IsEmpty());
    // Starts at 5, so the 0 afterwards proves that the call writes its out value even when it
    // makes nothing. The ticks and the later seconds are set up the same way.
    float seconds = 5;
    EXPECT_FALSE(bot.EnergySpade(flow, {1, 1}, seconds));
    EXPECT_EQ(seconds, 0);
    uint32_t ticks = 5;
    EXPECT_FALSE(bot.CollectionGen(line, {2, 1}, ZElementName::COLLECTION1, ticks));
    EXPECT_EQ(ticks, 0u);
    ticks = 5;
    EXPECT_FALSE(bot.GiftBox(line, {2, 1}, ZElementName::NORMAL_A, ticks));
    EXPECT_EQ(ticks, 0u);
    const std::vector<Ref<ZEraseElement>> targets{plain};
    seconds = 5;
    EXPECT_FALSE(bot.BubbleMachineErase(line, *map, &targets, seconds));
    EXPECT_EQ(seconds, 0);
}

TEST(ZPredefinedAnimFlights, LengthsFollowTheDistanceWithinTheirBounds) {
    struct Case {
        float cells;
        uint32_t collection;
        uint32_t bubble;
    };
    // Eight ticks a cell for collections, six for bubbles, each clamped.
    const std::vector<Case> cases = {{1, 40, 40}, {7, 56, 42}, {9.5f, 76, 57}, {20, 80, 70}};
    for (const Case& c : cases) {
        // A cell is 128 units. At 7 cells neither bound applies, 7 × 8 = 56 and 7 × 6 = 42; at 1
        // cell both are raised to 40; at 20 cells 160 is cut to 80 and 120 to 70.
        EXPECT_EQ(ZPredefinedAnim::CollectionFlyTicks(c.cells * 128), c.collection) << c.cells;
        EXPECT_EQ(ZPredefinedAnim::BubbleFlyTicks(c.cells * 128), c.bubble) << c.cells;
    }
}

TEST_F(ZPredefinedAnimTest, ASwapSlidesBothPiecesAndCarriesTheOtherOneOver) {
    Show(PageFromRows({"A B C D", "C D A B", "A B C D"}));
    const Ref<ZEraseElement> moved = At(0, 0);
    const Ref<ZEraseElement> other = At(1, 0);
    // The map swaps first, so each piece already has its new cell when its slide is made, and the
    // slide has to end where coordinate() points.
    ASSERT_TRUE(controller->eraseMap()->SwapElement({0, 0}, {1, 0}));
    const Ref<IEraseAnim> first = Anim().Swap(moved, true, true);
    const Ref<IEraseAnim> second = Anim().Swap(other, false, true);
    ASSERT_TRUE(first && second);
    EXPECT_FLOAT_EQ(first->animTime(), Secs(ZEraseConfig::segConfig().SWAP_SEG));
    // Collects the layers of everything drawn under a view, so a single part left on the wrong
    // layer would show.
    const auto layers = [&](const Ref<ZEraseElement>& piece) {
        std::set<SortingLayer> found;
        for (const auto& renderer :
             piece->view.As<ZEraseElementView>()->GetObject()->GetComponentsInChildren<Drawable>())
            found.insert(renderer->sortingLayer);
        return found;
    };
    // Taken before Play, since the slide lifts this piece to another layer and has to put it back.
    const std::set<SortingLayer> before = layers(other);
    sounds.clear();
    first->Play();
    second->Play();
    // Frames for half the slide at 60 a second. The sizes are read there, when the moved piece has
    // shrunk to about 0.8 and the other has grown to about 1.2.
    const int half = static_cast<int>(std::lround(first->animTime() / 2 * 60));
    for (int frame = 0; frame < half; ++frame)
        Frame();
    EXPECT_NEAR(moved->view.As<ZEraseElementView>()->GetObject()->localScale.x, 0.8f, 0.05f);
    EXPECT_NEAR(other->view.As<ZEraseElementView>()->GetObject()->localScale.x, 1.2f, 0.05f);
    EXPECT_THAT(layers(other), testing::ElementsAre(SortingLayer::Effect));
    // Four frames beyond the end leave room for rounding before the resting state is read.
    for (int frame = 0; frame < half + 4; ++frame)
        Frame();
    EXPECT_EQ(layers(other), before);
    for (const Ref<ZEraseElement>& piece : {moved, other}) {
        const SceneObject& object = *piece->view.As<ZEraseElementView>()->GetObject();
        EXPECT_EQ(Vec2(object.localPosition), ZEraseMapBoard::Coordinate2Pos(piece->coordinate()));
        EXPECT_EQ(object.localScale, Vec3(1));
    }
    // Each slide plays the sound itself, so a pair is heard twice.
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "m_exchange"), 2);
}

TEST_F(ZPredefinedAnimTest, ErasedPiecesSoundTheirComboOnlyWhenTheyAreNormal) {
    Show(PageFromRows({"A B C D A", "C D A B C", "A B C D A", "C D A B C"}));
    struct Case {
        ZElementName name;
        bool pattern;
        int32_t combo;
        std::vector<std::string> heard;
    };
    // The combo number is held between 1 and 7: 0 sounds as 1, and 12 as 7. The bulb and the
    // collection have their own sounds instead, and a normal piece erased outside a pattern makes
    // none.
    const std::vector<Case> cases = {
        {ZElementName::NORMAL_A, true, 0, {"m_combo_1"}},
        {ZElementName::NORMAL_B, true, 3, {"m_combo_3"}},
        {ZElementName::NORMAL_C, true, 12, {"m_combo_7"}},
        {ZElementName::BULB_1, true, 2, {"m_bulb_disappear"}},
        {ZElementName::COLLECTION1, false, 1, {"m_drop_collect"}},
        {ZElementName::NORMAL_A, false, 5, {}},
    };
    for (const Case& c : cases) {
        sounds.clear();
        // No frame runs and the returned animation is not played, so the sound has to be sent
        // during the call itself.
        Anim().NormalErase(Loose(c.name, {0, 0}), 0, c.pattern, c.combo);
        EXPECT_EQ(sounds, c.heard) << ZEnumText::NameOf(c.name) << " combo " << c.combo;
    }
}

TEST_F(ZPredefinedAnimTest, ABubbleMachineWrapsItsCellsAndSkipsTargetsThatAreGone) {
    Show(PageFromRows({"A B C D A", "C D A B C", "A B C D A", "C D A B C"}));
    // A machine of one cell sent off to more targets than it covers, one of which has no piece any more.
    const Ref<ZEraseElement> machine = Loose(ZElementName::BUBBLE_MACHINE, {0, 0});
    const std::vector<Ref<ZEraseElement>> targets{At(1, 1), nullptr, At(2, 2), At(3, 3), At(4, 2)};
    // A negative start shows that the call sets the value. From (0, 0) to (1, 1) is about 1.41
    // cells, or 8.5 ticks at six a cell, which is raised to 40.
    float delay = -1;
    EXPECT_NO_THROW(Anim().BubbleMachineErase(machine, *controller->eraseMap(), &targets, delay));
    // The first target's distance times the flight of a bubble, raised to the lower bound.
    EXPECT_FLOAT_EQ(delay, Secs(40));
    Frame();
    // Five targets less the null one give four flights; the machine's single cell does not limit
    // them.
    EXPECT_EQ(Showing("fx_fly_target"), 4);
}

// A collected piece leaves its cell at its own size and reaches the goal at the goal icon's size (a piece's size on
// screen when no HUD shows the goal).
TEST_F(ZPredefinedAnimTest, ACollectedPieceFliesFromItsOwnSizeToTheGoalsSize) {
    Show(PageFromRows({"A B C D A", "C D A B C", "A B C D A", "C D A B C"}));
    // A goal icon half a piece high.
    struct HalfSizeGoals : IEraseHud {
        void Init(ZEraseMapController&) override {}
        void SetVisible(bool) override {}
        void UpdateNewLevel() override {}
        void AppearWithTargetDisplay(Action) override {}
        void FinishBooster(const std::string&, bool) override {}
        Rect BoardScreenArea() const override { return {}; }
        void UpdateEnergy() override {}
        void EnergyPrepare() override {}
        void EnergyEnd() override {}
        Vec3 GetEnergyPosition() const override { return {}; }
        float energyPrepareTime() const override { return 0; }
        Vec3 GetLimitLabelPosition(bool) const override { return {}; }
        void PlayTargetCollect(ZLvTarget) override {}
        void PlayCollectAnim(SceneObject&) override {}
        int32_t GetTargetIndex(ZLvTarget) const override { return 0; }
        bool IsTargetDisplayFinished(ZLvTarget) const override { return false; }
        void IncreaseTargetDisplay(ZLvTarget) override {}
        // The same place for every target, so the flight's length does not depend on which colour
        // stands at (1, 1).
        Vec3 GetTargetPosition(ZLvTarget) const override { return {0, 900, 0}; }
        // Half of a 128 unit piece, which is where the 0.5 in the expected scale comes from.
        Vec2 GetTargetSize(ZLvTarget) const override { return {64, 64}; }
    };
    // Static, because its address goes to Init and the controller is released only in TearDown,
    // after the test's locals are gone.
    static HalfSizeGoals hud;
    Anim().Init(&hud, controller->eraseRuntime());
    // The effect sits under the scaled board content, so its local scale has to divide by
    // contentScale to come out at half a piece on screen.
    const float scale = 0.5f / controller->eraseMapBoard()->contentScale();
    const Ref<IEraseAnim> flight = Anim().FlyToTarget(At(1, 1), false);
    ASSERT_TRUE(flight);
    flight->Play();
    const Handle<SceneObject>& root = controller->eraseMapBoard()->currentMapGrid()->effectRoot();
    Handle<SceneObject> fx;
    // The effect object may take a few frames to appear after Play, so up to three are allowed.
    for (int frame = 0; frame < 3 && !fx; ++frame) {
        Frame();
        for (int i = 0; i < root->ChildCount() && !fx; ++i)
            if (const Handle<SceneObject> child = root->Child(i);
                child->IsActiveSelf() && child->name == "fx_fly_target")
                fx = child;
    }
    ASSERT_TRUE(fx);
    EXPECT_NEAR(fx->localScale.x, 1, 0.1f);
    // Halfway through, the flight has done three quarters of its change of size: it slows into the goal.
    const float flyTime = ZPredefinedAnim::FlyTime(glm::distance(
        controller->eraseMapBoard()->Coordinate2WordPos({1, 1}), hud.GetTargetPosition(ZLvTarget::NORMAL_A)));
    const int halfway = static_cast<int>(std::lround(flyTime / 2 * 60));
    float midway = 1;
    // The last frame before the effect goes back to its pool.
    float last = fx->localScale.x;
    // Ninety frames outlast the longest flight of one second. Each size is read before the frame
    // runs, since the frame that ends the flight switches the object off.
    for (int frame = 0; frame < 90 && fx->IsActiveSelf(); ++frame) {
        if (frame == halfway)
            midway = fx->localScale.x;
        last = fx->localScale.x;
        Frame();
    }
    EXPECT_NEAR(last, scale, 0.05f);
    // The division below needs a clear change of size; with a scale near 1 it would only magnify
    // noise.
    ASSERT_GT(std::abs(scale - 1), 0.2f);
    // With a quadratic slowing, the share done at half time is 1 - 0.5² = 0.75.
    EXPECT_NEAR((midway - 1) / (scale - 1), 0.75f, 0.08f);
}

TEST_F(ZPredefinedAnimTest, ABlastPushesOnlyUncoveredPlainPiecesAndWeakensWithDistance) {
    const Ref<ZEraseMapData> page = PageFromRows({"A B C D A B C", "C D A B C D A", "A B C D A B C", "C D A B C D A",
                                                  "A B C D A B C", "C D A B C D A", "A LINE_H C D A B C"});
    // Text rows run from the top, so this jelly covers (2, 0), two cells to the right of the
    // blast; the line piece stands at (1, 0).
    AddLayer(*page, "JELLY",
             {". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . .", ". . . . . . .",
              ". . JELLY_L1 . . . ."});
    Show(page);
    const ZSegmentConfig& seg = ZEraseConfig::segConfig();
    // The blast sits in the corner, so distance grows to the right and upwards: (0, 1) is one cell
    // away and (3, 3) about 4.24.
    Anim().BombAreaPush({0, 0}, seg.PUSH_BOMB_AREA, static_cast<float>(seg.PUSH_BOMB_FORCE), seg.PUSH_BOMB_SPEED, 0);
    // Indexing adds a missing cell as 0, so a piece without a view or a body counts as not pushed.
    std::unordered_map<ZCoordinate, float> farthest;
    // A pushed piece springs back, so the largest offset over 1.5 s is kept instead of the last
    // one.
    for (int frame = 0; frame < 90; ++frame) {
        Frame();
        for (int x = 0; x < 7; ++x)
            for (int y = 0; y < 7; ++y)
                if (const Handle<ZEraseElementView> view = ViewAt(x, y); view && view->body())
                    farthest[ZCoordinate(x, y)] =
                        std::max(farthest[ZCoordinate(x, y)], glm::length(view->body()->offset()));
    }
    // The centre gets no force, nor a cell at the full range; a special and a piece under jelly are never pushed.
    EXPECT_EQ(farthest[ZCoordinate(0, 0)], 0);
    EXPECT_EQ(farthest[ZCoordinate(5, 0)], 0);
    EXPECT_EQ(farthest[ZCoordinate(1, 0)], 0) << "the line piece";
    EXPECT_EQ(farthest[ZCoordinate(2, 0)], 0) << "the piece under jelly";
    EXPECT_GT(farthest[ZCoordinate(0, 1)], farthest[ZCoordinate(3, 3)]);
    EXPECT_GT(farthest[ZCoordinate(3, 3)], 0);
}

TEST_F(ZPredefinedAnimTest, EveryPieceOfAShuffleLandsAtTheSameMoment) {
    Show(PageFromRows({"A B C D A", "C D A B C", "A B C D A"}));
    const ZSegmentConfig& seg = ZEraseConfig::segConfig();
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 3; ++y) {
            // Nothing is played; only the reported times are compared. Delay and length may differ
            // from piece to piece, but their sum has to be the same.
            const Ref<IEraseAnim> swirl = Anim().Shuffle(At(x, y));
            ASSERT_TRUE(swirl);
            EXPECT_NEAR(swirl->delayTime() + swirl->animTime(),
                        Secs(seg.Shuff_Animation_Seg + seg.Shuff_Animation_Waite_Seg), 1e-4);
        }
}

// A generated piece shows after its delay even when the animation it brings plays nothing and makes no view, as the
// iceberg's shedding does for the jelly it spreads.
TEST_F(ZPredefinedAnimTest, AGeneratedPieceIsSeenWhenItsOwnAnimationPlaysNothing) {
    Show(PageFromRows({"A A B A", "B . . B", "C ICEBERG . C", "A B C A"}));
    ZEraseFlow& flow = *controller->eraseFlow();
    ZEraseMsgResponse quiet;
    // The list holds one null animation, so the new piece gets nothing to play that could bring
    // its view out.
    quiet.Gen({0, 0}, ZElementName::JELLY_L1, 0.3f, {},
              ZEraseMsgResponse::GenElement(
                  Unowned, [](const Ref<ZEraseElement>&, float) { return std::vector<Ref<IEraseAnim>>{nullptr}; }));
    // The piece is on the map as soon as the response is played; only its showing waits for the
    // 0.3 s.
    flow.PlayRsp(quiet);
    const Ref<ZEraseElement> made = At(0, 0, ZElementLayer::JELLY);
    ASSERT_TRUE(made);

    ZEraseMsgResponse far;
    // This response reports an erase at (3, 0), and the iceberg check that reads it must return
    // true and put a jelly on the map.
    far.Pattern(ZPatternHelper::CreateEraseMsg("line_erase", {{3, 0}}, 0, 0));
    ASSERT_TRUE(ZStableUtil::CheckIceBergs(far, flow));
    EXPECT_THAT(sounds, testing::Contains("m_ice_make"));
    std::vector<Ref<ZEraseElement>> jellies;
    // The first jelly is left out of the search, so the count of 1 is the iceberg's alone; it
    // joins the list afterwards to pass the same view check.
    for (int32_t x = 0; x < 4; ++x)
        for (int32_t y = 0; y < 4; ++y)
            if (const Ref<ZEraseElement> jelly = At(x, y, ZElementLayer::JELLY); jelly && jelly != made)
                jellies.push_back(jelly);
    ASSERT_EQ(jellies.size(), 1u) << "the iceberg spreads one jelly";
    jellies.push_back(made);
    // One second, well past the 0.3 s delay of the first jelly.
    for (int frame = 0; frame < 60; ++frame)
        Frame();
    for (const Ref<ZEraseElement>& jelly : jellies) {
        const Handle<ZEraseElementView> view = jelly->view.As<ZEraseElementView>();
        ASSERT_TRUE(view) << jelly->coordinate().x << "," << jelly->coordinate().y;
        EXPECT_TRUE(view->GetObject()->IsActiveInHierarchy());
    }
}

TEST_F(ZPredefinedAnimTest, ACoinTakenOnceTheLevelIsWonIsHandedToTheSuccessCountInsteadOfTheGoal) {
    Show(PageFromRows({"A B C D A", "C D A B C", "A B C D A", "C D A B C"}));
    std::vector<Ref<ZEraseElement>> explored;
    bus->Listen<GameEvents::EraseCoinExplore>(
        {Unowned, [&explored](GameEvents::EraseCoinExplore* event) { explored.push_back(event->element); }});
    const Ref<ZEraseElement> coin = Loose(ZElementName::COIN, {1, 1});
    // The case in play comes first, so the list is still empty when it is checked and holds the
    // coin just once at the end.
    for (const bool won : {false, true}) {
        const Ref<IEraseAnim> anim = Anim().CoinErase(coin, won);
        ASSERT_TRUE(anim);
        anim->Play();
        Frame();
        if (!won)
            EXPECT_TRUE(explored.empty()) << "in play a coin flies to its goal";
    }
    // The event carries the very element that was erased, and it is sent only once.
    EXPECT_THAT(explored, testing::ElementsAre(coin));
    Frame();
    EXPECT_EQ(Showing("fx_erase_A"), 1) << "and it leaves its cell as a coin does";
}

// The board's appearance orders: the piece where an order starts grows at once, the farthest one only after the
// order's delays have spread to it.
TEST_F(ZPredefinedAnimTest, EachAppearanceOrderStartsAtItsCellAndReachesTheFarthestPieceLast) {
    Show(PageFromRows({"A B C D A", "C D A B C", "A B C D A", "C D A B C"}));
    // No idle hint wiggles a piece meanwhile.
    controller->hintTime = 1000;
    std::vector<Ref<ZEraseElement>> pieces;
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x)
            pieces.push_back(At(x, y));
    struct Case {
        const char* order;
        // The three orders share one signature, so the table can hold them as member pointers and
        // run the same check on each.
        void (ZEraseMapController::*appear)(const std::vector<Ref<ZEraseElement>>&);
        ZCoordinate first, last;
    };
    // Five by four: the centre is (2, 2); the quarters meet there too; the top-left cell is (0, 3).
    const Case cases[] = {
        {"Spread", &ZEraseMapController::Spread, {2, 2}, {0, 0}},
        {"Gather", &ZEraseMapController::Gather, {0, 0}, {2, 1}},
        {"ObliqueBelow", &ZEraseMapController::ObliqueBelow, {0, 3}, {4, 0}},
    };
    const auto scale = [this](ZCoordinate co) { return ViewAt(co.x, co.y)->GetObject()->localScale.x; };
    for (const Case& c : cases) {
        ((*controller).*c.appear)(pieces);
        // A tenth of a second in, the first piece has begun to grow. The farthest must be at
        // exactly 0, which also shows that an order shrinks pieces that stood at full size before
        // it.
        for (int frame = 0; frame < 6; ++frame)
            Frame();
        EXPECT_GT(scale(c.first), 0) << c.order;
        EXPECT_EQ(scale(c.last), 0) << c.order;
        // Two seconds more let the whole spread finish, so both ends must be back at full size.
        for (int frame = 0; frame < 120; ++frame)
            Frame();
        EXPECT_FLOAT_EQ(scale(c.first), 1) << c.order;
        EXPECT_FLOAT_EQ(scale(c.last), 1) << c.order;
    }
}

// The boosters the player puts on the board or fires show their own effects: each placed piece its placing, and the
// line booster its rockets from the tapped piece.
TEST_F(ZPredefinedAnimTest, PlacedAndFiredBoostersShowTheirEffects) {
    const Ref<ZEraseMapData> page = PageFromRows({"A B C D A", "C D A B C", "A B C D A", "C D A B C"});
    // Set before Show, because the runtime is built from the page there.
    page->itemBoosterConfig.normal = 10;
    Show(page);
    ZEraseFlow& flow = *controller->eraseFlow();
    // Sounds from the opening are not part of the counts below.
    sounds.clear();
    ASSERT_TRUE(flow.ReplaceBoosterItems(true, {"pre_double_bomb"}, false));
    // The second piece is put down a fifth of a second after the first.
    Frame();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "m_booster_put"), 1);
    // With the frame before, 16 frames or about 0.27 s have passed, beyond the gap of 0.2 s.
    for (int frame = 0; frame < 15; ++frame)
        Frame();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "m_booster_put"), 2);
    // Both placing effects must still be showing, the earlier one included.
    EXPECT_EQ(Showing("fx_shizi_baozha"), 2);

    ASSERT_TRUE(flow.LineEraseH({2, 1}));
    // Two frames are given for the rocket effect to appear, and it has to appear once for the
    // whole line.
    Frame();
    Frame();
    EXPECT_EQ(Showing("fx_dj_daodan_boom"), 1);
}

TEST_F(ZPredefinedAnimTest, AColourPieceWithoutTargetsGoesAtOnce) {
    Show(PageFromRows({"A B C D", "C COLOR_ERASE A B"}));
    const Ref<ZEraseElement> magic = At(1, 0);
    // The view must exist at first, or its absence at the end would prove nothing.
    ASSERT_TRUE(magic->view);
    // With no targets there is nothing to wait for: the list is empty, and the piece lets go of
    // its view during the call, without a frame.
    EXPECT_THAT(Anim().MagicErase(magic, magic, {}, {}, {}, 30), testing::IsEmpty());
    EXPECT_FALSE(magic->view);
}

} // namespace
