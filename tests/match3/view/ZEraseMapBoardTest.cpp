// The classic board on screen as the bot plays shipped levels: whenever the board rests, every piece of every layer
// has its own view, at its cell, at full size, and no other view is left standing on the page.

#include "match3/view/ZEraseMapBoard.h"

#include "match3/rules/board/ZEraseCell.h"
#include "match3/rules/board/ZEraseElement.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/board/ZEraseRandom.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "match3/session/ZEraseMapController.h"
#include "match3/view/ZAnimationPlayer.h"
#include "match3/view/ZEraseElementView.h"
#include "platform/base/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "schema/tables/Match3.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Match3Boards.h"
#include "tools/bot/ZBotAI.h"
#include "ui/components/ZUICamera.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <set>

namespace {

using ZMatch3::ZBotAI;

// Every layer a piece can be on, also those a page gains during play (ice that an iceberg spreads).
const std::vector<ZElementLayer> allLayers = {ZElementLayer::CIRRUS, ZElementLayer::WOOD,   ZElementLayer::ICE,
                                              ZElementLayer::JELLY,  ZElementLayer::BUBBLE, ZElementLayer::OBJECT,
                                              ZElementLayer::SAND};

constexpr int movesPerGame = 6;
// Thirty seconds at 60 frames a second, 1800 frames, bound the time a move may take to settle.
constexpr int framesPerMove = 60 * 30;
constexpr float frameTime = 1.0f / 60;

// Runs a session on screen and hands its frames and fixed steps to it, as the session logic does in the game.
class ShownSession {
public:
    // Builds a session of one page and starts it at once, so the first Frame call already has a
    // running controller.
    explicit ShownSession(const Ref<ZEraseMapData>& page) {
        runtime = MakeRef<ZEraseRuntimeData>(1, std::vector<Ref<ZEraseMapData>>{page}, std::vector<std::string>{},
                                             nullptr, ZGameMode::NORMAL);
        controller = MakeRef<ZEraseMapController>(runtime, nullptr, false);
        controller->Start();
    }
    // Released explicitly, since the next level's session is built in the same process right after
    // this one.
    ~ShownSession() { controller->Release(); }

    // Fixed steps come first, then the frame update, then the scene's own frame. The remainder
    // stays in steps, so over many frames the fixed steps keep pace with the 1/60 s frames,
    // although a single frame may run none or several.
    void Frame() {
        for (steps += frameTime; steps >= Time::fixedStep; steps -= Time::fixedStep)
            controller->FixedUpdate();
        controller->Update(frameTime);
        RunFrames(1);
    }

    // Waiting for the player, with nothing left to play on screen.
    bool Rests() const {
        // The board is read without a check, so it must exist; the test asserts that before its
        // first frame.
        if (!controller->isWaitingForInput() || controller->eraseMapBoard()->animPlayer()->isRunning())
            return false;
        const ZEraseMap& map = *controller->eraseMap();
        for (int32_t x = 0; x < map.width(); ++x)
            for (int32_t y = 0; y < map.height(); ++y)
                for (const ZElementLayer layer : allLayers)
                    if (const auto piece = map.GetElement({x, y}, layer, ZCellShape::CENTER)) {
                        // A piece with moves left is still falling on screen, even if the rules
                        // have already put it in its final cell.
                        if (piece->dropInfo()->hasMove())
                            return false;
                        // A missing view does not hold up the rest; Disagreements reports it
                        // afterwards.
                        const auto view = piece->view.As<ZEraseElementView>();
                        if (view && Tweens::IsTweening(view->GetObject()))
                            return false;
                    }
        return true;
    }

    // What differs between the pieces and their views.
    std::vector<std::string> Disagreements() const {
        // Works in two passes: from the pieces to their views, then from the views under the
        // element root back to the pieces. The first pass notes each view it meets, so the second
        // finds those that no piece owns.
        std::vector<std::string> found;
        const ZEraseMap& map = *controller->eraseMap();
        std::set<const ZEraseElementView*> expected;
        for (int32_t x = 0; x < map.width(); ++x)
            for (int32_t y = 0; y < map.height(); ++y)
                for (const ZElementLayer layer : allLayers) {
                    const auto piece = map.GetElement({x, y}, layer, ZCellShape::CENTER);
                    // A piece over several cells is drawn once, from its anchor cell.
                    if (!piece || piece->coordinate() != ZCoordinate(x, y))
                        continue;
                    const std::string where = fmt::format("{} at {},{}", ZEnumText::NameOf(piece->name()), x, y);
                    const auto view = piece->view.As<ZEraseElementView>();
                    if (!view) {
                        found.push_back(where + " has no view");
                        continue;
                    }
                    // Noted before the checks, so a view with a wrong place or size is reported
                    // for that and not again as a stray.
                    expected.insert(view.Get());
                    const Vec2 centre = ZEraseMapBoard::Coordinate2Pos({x, y});
                    const SceneObject& object = *view->GetObject();
                    // The link has to hold both ways: the piece names its view, and the view names
                    // the same piece.
                    if (view->element() != piece)
                        found.push_back(where + " is drawn by the view of another piece");
                    if (!object.IsActiveInHierarchy())
                        found.push_back(where + " is hidden");
                    if (glm::distance(Vec2(object.localPosition), centre) > 0.5f)
                        found.push_back(
                            fmt::format("{} is drawn at {},{}", where, object.localPosition.x, object.localPosition.y));
                    if (glm::distance(object.localScale, Vec3(1)) > 0.001f)
                        found.push_back(where + " is not at full size");
                }
        const auto& root = controller->eraseMapBoard()->currentMapGrid()->elementRoot();
        // Views left over from erased or replaced pieces turn up here, as no piece on the board
        // points to them any longer.
        for (const auto& view : root->GetComponentsInChildren<ZEraseElementView>())
            if (!expected.contains(view.Get()))
                found.push_back(fmt::format("a view of {} stands at {},{} without its piece",
                                            view->element() ? ZEnumText::NameOf(view->element()->name()) : "nothing",
                                            view->GetObject()->localPosition.x, view->GetObject()->localPosition.y));
        return found;
    }

    Ref<ZEraseRuntimeData> runtime;
    Ref<ZEraseMapController> controller;
    float steps = 0;
};

class ZEraseMapBoardTest : public testing::Test {
protected:
    void SetUp() override {
        UseShippedElementRows();
        UseShippedRuleRows();
        UseShippedLevelRows();
        // The board is shown through the interface's camera.
        camera = SceneObject::Create("UICamera");
        camera->AddComponent<ZUICamera>();
    }
    // Removed at once, so a later test does not start with a second interface camera.
    void TearDown() override { camera->DestroyImmediately(); }

    Handle<SceneObject> camera;
};

TEST_F(ZEraseMapBoardTest, ViewsAgreeWithTheBoardWheneverItRestsOverBotGames) {
    // A set, because several level rows may name the same file; each file is played once.
    std::set<std::string> files;
    for (const auto& row : Config::Table<Config::M3LevelConfig>::Rows())
        if (!row->LevelFile.empty())
            files.insert(row->LevelFile);
    // An empty table would let the loop below pass without playing anything.
    ASSERT_FALSE(files.empty());
    LogCapture log;
    int restsInAll = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        // Reseeded for each file, so the random draws of a level do not depend on the levels
        // played before it.
        ZEraseRandom::Reseed(7);
        ShownSession session(LoadShippedPage(file));
        ASSERT_TRUE(session.controller->eraseMapBoard()) << "the board template is missing";
        ZBotAI bot(true);
        int rests = 0;
        for (int move = 0; move < movesPerGame && session.controller->state() != ZEraseMapController::State::ENDED;
             ++move) {
            // The count rises even on the comparison that fails, so a time-out leaves 1801, and a
            // rest must come in fewer than 1800 frames to pass.
            int frame = 0;
            while (!session.Rests() && session.controller->state() != ZEraseMapController::State::ENDED &&
                   frame++ < framesPerMove)
                session.Frame();
            // A level that ended while settling is left before the time-out check and is not
            // counted as a rest.
            if (session.controller->state() == ZEraseMapController::State::ENDED)
                break;
            ASSERT_LT(frame, framesPerMove) << "the board never came to rest";
            ++rests;
            EXPECT_THAT(session.Disagreements(), testing::IsEmpty()) << "after move " << move;
            // The bot reads the flow afresh before each choice, because the last move changed the
            // board.
            bot.Init(*session.controller->eraseFlow());
            const auto chosen = bot.GetMove();
            // Having no move to offer ends this game early without failing the test.
            if (!chosen)
                break;
            // A tap is sent as a double tap on one cell; any other move becomes a drag from the
            // first cell in the direction of the second.
            if (chosen->type == ZMatch3::AIMoveType::TAP)
                session.controller->DoubleTapElement(chosen->coFrom);
            else
                session.controller->DragElement(
                    chosen->coFrom,
                    ZEraseDefine::MakeDirection(chosen->coFrom.ToMapPosition(), chosen->coTo.ToMapPosition()));
        }
        restsInAll += rests;
    }
    // More rests than files means that at least one level came to rest again after a move, so the
    // run checked more than opening boards.
    EXPECT_GT(restsInAll, static_cast<int>(files.size()));
    EXPECT_THAT(log.errors, testing::IsEmpty());
}

} // namespace
