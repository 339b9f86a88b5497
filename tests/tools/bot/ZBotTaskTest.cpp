#include "tools/bot/ZBotTask.h"

#include "core/ZEventManager.h"
#include "events/Match3.h"
#include "match3/rules/ZEraseMsg.h"
#include "match3/rules/ZMsgUtil.h"
#include "match3/rules/ZPatternUtil.h"
#include "match3/rules/board/ZBoardCensus.h"
#include "match3/rules/board/ZBoardRevision.h"
#include "match3/rules/board/ZEraseCell.h"
#include "match3/rules/board/ZEraseElement.h"
#include "match3/rules/board/ZEraseRandom.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "platform/scene/SceneObject.h"
#include "platform/script/ScriptEnvironment.h"
#include "schema/tables/Match3.h"
#include "support/Match3Boards.h"
#include "tools/bot/ZBotAI.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>

namespace {

using ZMatch3::ZBotTask;

// Every distinct page that a level row names.
std::vector<std::string> ShippedLevelFiles() {
    std::vector<std::string> files;
    std::set<std::string> seen;
    for (const auto& row : Config::Table<Config::M3LevelConfig>::Rows()) {
        std::vector<std::string> names = row->TutorialLevelFile;
        names.push_back(row->LevelFile);
        for (const std::string& name : names)
            if (!name.empty() && seen.insert(name).second)
                files.push_back(name);
    }
    return files;
}

// The colour by which the piece at (x, y) could join a pattern, read afresh from the board: 0 without a cell, in a
// frozen cell, for a piece of another family than the plain one and for a matching or falling piece.
int32_t FreshColour(const ZEraseMap& board, int32_t x, int32_t y) {
    const Ref<ZEraseCell>& cell = board.GetCell(x, y);
    if (!cell || cell->isFrozen())
        return 0;
    const Ref<ZEraseElement>& piece = cell->Get(ZElementLayer::OBJECT, ZCellShape::CENTER);
    if (!piece || piece->group() != ZElementGroup::NORMAL || piece->GetCommonValue(CommonIntKey::MATCHING) != 0 ||
        piece->GetCommonValue(CommonIntKey::FALLING) != 0)
        return 0;
    return std::max(piece->color(), 0);
}

// Whether a cell's states are those that its centre pieces give: frozen or hiding its object by any of them; letting
// pieces fall, swap and shuffle by all of those in the moving layers; taking a jam by its top piece; blocking
// explosions by the first piece from the top that decides it.
bool StatesAsItsPiecesGive(const ZEraseCell& cell) {
    constexpr int objectLayer = static_cast<int>(ZElementLayer::OBJECT);
    bool frozen = false;
    bool hides = false;
    bool drops = true;
    bool swaps = true;
    bool shuffles = true;
    bool blocks = false;
    bool decided = false;
    const ZEraseElement* top = nullptr;
    for (int layer = 0; layer < CELL_LAYER_COUNT; ++layer) {
        const Ref<ZEraseElement>& piece = cell.Get(static_cast<ZElementLayer>(layer), ZCellShape::CENTER);
        if (!piece)
            continue;
        frozen = frozen || piece->forzen();
        hides = hides || piece->hide_object();
        if (layer > objectLayer)
            continue;
        drops = drops && piece->canDrop();
        swaps = swaps && piece->canSwap();
        shuffles = shuffles && piece->canShuffle();
        if (layer == 0)
            continue;
        if (!top)
            top = piece.get();
        if (!decided && (piece->exploreBlock() == 2 || piece->exploreBlock() == 0)) {
            decided = true;
            blocks = piece->exploreBlock() == 2;
        }
    }
    const bool takesJam = !top || top->group() == ZElementGroup::NORMAL || top->group() == ZElementGroup::BUBBLE ||
                          ZEraseDefine::IsSpecialElement(top->group());
    return cell.isFrozen() == frozen && cell.hideObject() == hides && cell.canDrop() == drops &&
           cell.canSwap() == swaps && cell.canShuffle() == shuffles && cell.canGenJam() == takesJam &&
           cell.exploreBlock() == blocks;
}

// The names of the message table's columns, the swap's message that has none, and a name that no table knows.
const std::vector<std::string>& AskedMsgNames() {
    static const std::vector<std::string> names = {"three",
                                                   "cross_style",
                                                   "l_style",
                                                   "t_style",
                                                   "four_one_line_v",
                                                   "four_one_line_h",
                                                   "five_one_line",
                                                   "square",
                                                   "other_level_notify",
                                                   "object_level_erase",
                                                   "neighbor_notify",
                                                   "trigger",
                                                   "line_erase",
                                                   "bomb_erase",
                                                   "same_color_erase",
                                                   "square_erase",
                                                   "rocket_erase",
                                                   "spade_item_normal",
                                                   "double_tap",
                                                   "create_jam",
                                                   "spade_tap",
                                                   "bonus_time",
                                                   "boomset_tap",
                                                   "energy_bomb",
                                                   "square_line_h",
                                                   "square_line_v",
                                                   "square_bomb",
                                                   "magic_turn_line",
                                                   "magic_turn_bomb",
                                                   "magic_turn_square",
                                                   "swap",
                                                   "no_such_message"};
    return names;
}

// A row's text for a message, read from the row itself and remembered by row and name for these tests alone (the rows
// are held, so that no other row takes the address of one remembered).
std::optional<std::string> FreshText(std::string_view rowId, const std::string& msg) {
    using Row = Config::M3MsgConfig::Row;
    static std::map<std::pair<const Row*, std::string>, std::pair<Ref<Row>, std::optional<std::string>>> read;
    const auto row = Config::Table<Config::M3MsgConfig>::FindBy_Id(std::string(rowId));
    if (!row)
        return std::nullopt;
    const auto key = std::make_pair(row.get(), msg);
    if (const auto found = read.find(key); found != read.end())
        return found->second.second;
    return read.emplace(key, std::make_pair(row, row->GetStringByName(msg))).first->second.second;
}

// The piece of the cell that takes the message, worked out from the rows' texts: the first layer whose text is
// neither missing nor empty, unless its piece lets its match's messages pass, decides ("ignore": nobody); without
// one, the placeholder takes it when its own text says so.
Ref<ZEraseElement> FreshTarget(const ZEraseCell& cell, const std::string& msg) {
    const auto takes = [&](const ZEraseElement& piece) -> std::optional<bool> {
        const std::optional<std::string> text = FreshText(piece.GetGroupString(), msg);
        if (!text || text->empty() || piece.GetCommonValue(CommonIntKey::PASS_MSG) != 0)
            return std::nullopt;
        return *text != "ignore";
    };
    for (int layer = 0; layer < CELL_LAYER_COUNT; ++layer)
        if (const Ref<ZEraseElement>& piece = cell.Get(static_cast<ZElementLayer>(layer), ZCellShape::CENTER))
            if (const std::optional<bool> decided = takes(*piece))
                return *decided ? piece : nullptr;
    for (int layer = 0; layer < CELL_LAYER_COUNT; ++layer)
        if (!cell.Get(static_cast<ZElementLayer>(layer), ZCellShape::WEST)) {
            const Ref<ZEraseElement> placeholder = cell.GetOrEmpty(static_cast<ZElementLayer>(layer), ZCellShape::WEST);
            return takes(*placeholder).value_or(false) ? placeholder : nullptr;
        }
    return nullptr;
}

// A bot game that looks at the board every time it has settled.
class WatchedGame : public ZBotTask {
public:
    using ZBotTask::ZBotTask;

    void WaitForInput() override {
        ZEraseMap& board = map();
        // The pattern searches keep the board's colours from look to look, reading again only the cells changed.
        const ZMapUtil<int32_t> kept = ZPatternUtil::LinkColours(board);
        for (int32_t x = 0; x < board.width(); ++x)
            for (int32_t y = 0; y < board.height(); ++y) {
                if (const auto piece = board.GetElement({x, y}, ZElementLayer::OBJECT, ZCellShape::CENTER);
                    piece && piece->GetCommonValue(CommonIntKey::FALLING) != 0)
                    falling.push_back(piece->coordinate().ToString());
                if (kept.Get(x, y) != FreshColour(board, x, y))
                    staleColours.push_back(ZCoordinate(x, y).ToString());
                // The drop step visits only the positions that the census counts as lacking a piece somewhere.
                if (const Ref<ZEraseCell>& cell = board.GetCell(x, y);
                    cell && !cell->GetTopElement(ZElementLayer::OBJECT) && ZBoardCensus::NextEmptyColumn(x, y) != x)
                    uncountedEmpty.push_back(ZCoordinate(x, y).ToString());
                // Two cells whose pieces change places take each other's states where both were worked out afresh.
                if (const Ref<ZEraseCell>& cell = board.GetCell(x, y); cell && !StatesAsItsPiecesGive(*cell))
                    staleStates.push_back(ZCoordinate(x, y).ToString());
                // A falling stack moves into the cell below in one step, its pieces anchored there.
                if (const Ref<ZEraseCell>& cell = board.GetCell(x, y))
                    for (int layer = 0; layer < CELL_LAYER_COUNT; ++layer)
                        if (const Ref<ZEraseElement>& piece =
                                cell->Get(static_cast<ZElementLayer>(layer), ZCellShape::CENTER);
                            piece && piece->width() <= 1 && piece->height() <= 1 &&
                            (!piece->isInCell() || piece->GetCoordinates() != std::vector<ZCoordinate>{{x, y}}))
                            misplaced.push_back(ZCoordinate(x, y).ToString());
                // A bot's flow clears the moves queued for the view at once, so the fall of its beats does not look
                // for them.
                if (const Ref<ZEraseCell>& cell = board.GetCell(x, y))
                    for (int layer = 0; layer < CELL_LAYER_COUNT; ++layer)
                        if (const Ref<ZEraseElement>& piece =
                                cell->Get(static_cast<ZElementLayer>(layer), ZCellShape::CENTER);
                            piece && piece->dropInfo()->hasMove())
                            queuedMoves.push_back(ZCoordinate(x, y).ToString());
            }
        if (!ZPatternUtil::FindErasePatterns(board, nullptr).empty())
            ++standingMatches;
        // The routing keeps the table's answers by family and message number: each cell's target for every message
        // name, handed over as the engine's constant or as a copy, is the one that the rows' texts give.
        for (const std::string& msg : AskedMsgNames()) {
            const std::string copy = msg;
            for (int32_t x = 0; x < board.width(); ++x)
                for (int32_t y = 0; y < board.height(); ++y)
                    if (const Ref<ZEraseCell>& cell = board.GetCell(x, y)) {
                        const Ref<ZEraseElement> fresh = FreshTarget(*cell, msg);
                        if (cell->MsgTarget(copy, ZCellShape::CENTER) != fresh ||
                            (msg == "double_tap" &&
                             cell->MsgTarget(ZEraseDefine::MSG_DOUBLE_TAP, ZCellShape::CENTER) != fresh))
                            staleTargets.push_back(msg + " at " + ZCoordinate(x, y).ToString());
                        for (int layer = 0; layer < CELL_LAYER_COUNT; ++layer)
                            if (const auto& piece = cell->Get(static_cast<ZElementLayer>(layer), ZCellShape::CENTER);
                                piece &&
                                ZMsgUtil::GetMsgAction(*piece, copy) != FreshText(piece->GetGroupString(), msg))
                                staleTargets.push_back(msg + " text at " + ZCoordinate(x, y).ToString());
                    }
            if (ZMsgUtil::ShouldNotifyNeighbor(copy) != (FreshText("_notify_neighbor", msg) == "true") ||
                ZMsgUtil::ShouldNotifyOtherLv(copy) != (FreshText("_notify_other_level", msg) == "true"))
                staleTargets.push_back(msg + " notices");
        }
        ZBotTask::WaitForInput();
    }

    std::vector<std::string> falling;
    std::vector<std::string> staleColours;
    std::vector<std::string> uncountedEmpty;
    std::vector<std::string> staleStates;
    std::vector<std::string> misplaced;
    std::vector<std::string> queuedMoves;
    std::vector<std::string> staleTargets;
    int standingMatches = 0;
};

// A search's patterns written out: name, cells and centre of each, in order.
std::string PatternsText(const std::vector<Ref<ZErasePattern>>& patterns) {
    std::string text;
    for (const Ref<ZErasePattern>& pattern : patterns) {
        text += std::to_string(static_cast<int>(pattern->name)) + ":";
        for (const ZCoordinate& co : pattern->elements)
            text += co.ToString();
        text += "@" + pattern->center.ToString() + " ";
    }
    return text;
}

// The patterns that the rules find through the given pieces, or on the whole board, worked out through the board's own
// looks at every cell: each group flooded and each template tried on it, with the search marks on the pieces.
std::vector<Ref<ZErasePattern>> FreshPatterns(const ZEraseMap& board, const std::vector<Ref<ZEraseElement>>* pieces) {
    std::vector<Ref<ZErasePattern>> found;
    for (const auto& group : ZPatternUtil::FindLinkedElements(board, pieces)) {
        ZPatternUtil::IncreateTurn();
        for (const ZPatternUtil::PatternSet& p : ZPatternUtil::patterns()) {
            if (group.size() < p.template_.size() + 1)
                continue;
            for (const Ref<ZEraseElement>& member : group)
                if (Ref<ZErasePattern> pattern = ZPatternUtil::MatchPattern(board, member, p))
                    found.push_back(std::move(pattern));
        }
    }
    return found;
}

// A bot game that, every time it waits for a move, makes every swap the board allows and compares the pattern searches'
// answers, the bot's look through the two cells (made on the exchanged board and, before the exchange, with the cells
// read exchanged) and the look at the whole board, with the rules' own. Each pair of searches starts from the same
// draw, so that the centres they choose can be compared; the game then goes on from a draw of its own.
class SearchedGame : public ZBotTask {
public:
    using ZBotTask::ZBotTask;

    void WaitForInput() override {
        ZEraseMap& board = map();
        const int32_t draw = ZEraseRandom::Range(1, 1 << 30);
        const auto same = [&](const std::string& what, const auto& search, const auto& fresh) {
            ZEraseRandom::Reseed(draw);
            const std::string found = PatternsText(search());
            ZEraseRandom::Reseed(draw);
            const std::string expected = PatternsText(fresh());
            if (found != expected)
                differences.push_back(what + ": " + found + "against " + expected);
            patterns += !expected.empty();
        };
        const ZMapUtil<int32_t> colours = ZPatternUtil::LinkColours(board);
        for (int32_t x = 0; x < board.width(); ++x)
            for (int32_t y = 0; y < board.height(); ++y)
                for (const ZCoordinate n : {ZCoordinate(x + 1, y), ZCoordinate(x, y + 1)}) {
                    const ZCoordinate co(x, y);
                    if (!board.CanSwap(co, n) || !board.GetElement(n, ZElementLayer::OBJECT, ZCellShape::CENTER))
                        continue;
                    ZEraseRandom::Reseed(draw);
                    const std::optional<std::vector<Ref<ZErasePattern>>> readExchanged =
                        ZPatternUtil::FindErasePatternsThroughExchange(board, co, n, colours);
                    if (!board.SwapElement(co, n))
                        continue;
                    const std::vector<Ref<ZEraseElement>> pieces = {
                        board.GetElement(n, ZElementLayer::OBJECT, ZCellShape::CENTER),
                        board.GetElement(co, ZElementLayer::OBJECT, ZCellShape::CENTER)};
                    const std::string trial = co.ToString() + n.ToString();
                    if (readExchanged) {
                        same(
                            trial + " read exchanged", [&] { return *readExchanged; },
                            [&] { return FreshPatterns(board, &pieces); });
                        ++readExchangedTrials;
                    }
                    same(
                        trial, [&] { return ZPatternUtil::FindErasePatternsThrough(board, &pieces, co, n, colours); },
                        [&] { return FreshPatterns(board, &pieces); });
                    same(
                        trial + " whole board", [&] { return ZPatternUtil::FindErasePatterns(board, nullptr); },
                        [&] { return FreshPatterns(board, nullptr); });
                    board.SwapElement(co, n);
                }
        ZEraseRandom::Reseed(draw);
        ZBotTask::WaitForInput();
    }

    std::vector<std::string> differences;
    int patterns = 0;
    int readExchangedTrials = 0;
};

// The messages that match segments carry on the shipped pages: matches, their notices to the other layers and the sides
// of their cells, a piece's notice as it leaves the object layer, and the special pieces' blasts.
constexpr std::array<std::string_view, 8> segmentMessages = {ZEraseDefine::MSG_THREE,
                                                             ZEraseDefine::MSG_OTHER_LEVEL_NOTIFY,
                                                             ZEraseDefine::MSG_NEIGHBOR_NOTIFY,
                                                             ZEraseDefine::MSG_OBJECT_LEVEL_ERASE,
                                                             ZEraseDefine::MSG_LINE_ERASE,
                                                             ZEraseDefine::MSG_BOMB_ERASE,
                                                             ZEraseDefine::MSG_SAME_COLOR_ERASE,
                                                             ZEraseDefine::MSG_SQUARE_ERASE};

// A bot game that, every time a match segment has started, asks every cell which piece takes each of those messages,
// and compares the answers of the cells that the board has not named changed since the start before with those it
// gave then. A segment whose message no piece of its cells took at set-up is not delivered at its start while none
// of its cells has been named: every answer that could differ must come with the name.
class NamedGame : public ZBotTask {
public:
    using ZBotTask::ZBotTask;

    void LookAtAnswers() {
        const ZEraseMap& board = map();
        const uint64_t named = ZBoardRevision::positionsNamed;
        const bool kept =
            !answers.empty() && named - namedAt <= ZBoardRevision::keptPositions && layoutAt == ZBoardRevision::layout;
        std::vector<const ZEraseElement*> now;
        for (int32_t y = 0; y < board.height(); ++y)
            for (int32_t x = 0; x < board.width(); ++x) {
                const Ref<ZEraseCell>& cell = board.GetCell(x, y);
                for (const std::string_view msg : segmentMessages)
                    now.push_back(cell ? cell->MsgTarget(msg, ZCellShape::CENTER).get() : nullptr);
            }
        if (kept)
            for (int32_t y = 0; y < board.height(); ++y)
                for (int32_t x = 0; x < board.width(); ++x) {
                    bool wasNamed = false;
                    for (uint64_t i = namedAt; i < named && !wasNamed; ++i) {
                        const auto& at = ZBoardRevision::positionsChanged[i % ZBoardRevision::keptPositions];
                        wasNamed = at.x == x && at.y == y;
                    }
                    ++comparedCells;
                    const size_t first = static_cast<size_t>(x + y * board.width()) * segmentMessages.size();
                    for (size_t m = 0; m < segmentMessages.size() && !wasNamed; ++m)
                        if (now[first + m] != answers[first + m])
                            unnamedChanges.push_back(ZCoordinate(x, y).ToString() + " " +
                                                     std::string(segmentMessages[m]));
                }
        answers = std::move(now);
        namedAt = named;
        layoutAt = ZBoardRevision::layout;
    }

    std::vector<std::string> unnamedChanges;
    int comparedCells = 0;

private:
    std::vector<const ZEraseElement*> answers;
    uint64_t namedAt = 0;
    uint64_t layoutAt = 0;
};

class ZBotTaskTest : public testing::Test {
protected:
    void SetUp() override {
        UseShippedElementRows();
        UseShippedRuleRows();
        UseShippedLevelRows();
    }
};

// What one game came to: its end, the plain pieces it erased, its length and the pieces left on the board.
struct GameRecord {
    std::string page;
    int32_t seed = 0;
    bool success = false;
    int32_t erased = 0;
    int64_t ticks = 0;
    int32_t moves = 0;
    uint64_t board = 0;

    bool operator==(const GameRecord&) const = default;
};

void PrintTo(const GameRecord& r, std::ostream* os) {
    *os << "{\"" << r.page << "\", " << r.seed << ", " << (r.success ? "true" : "false") << ", " << r.erased << ", "
        << r.ticks << ", " << r.moves << ", 0x" << std::hex << r.board << std::dec << "u}";
}

// A short fingerprint of the final board (FNV-1a over its rows).
uint64_t BoardPrint(const ZEraseMap& map) {
    uint64_t hash = 14695981039346656037u;
    for (const std::string& row : BoardRows(map))
        for (const char c : row + '/') {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211u;
        }
    return hash;
}

GameRecord Play(const std::string& name, const Ref<ZEraseMapData>& page, int32_t seed) {
    ZEraseRandom::Reseed(seed);
    ZBotTask game(page, {}, seed % 2 == 0);
    game.Run();
    return {name, seed, game.isSuccess(), game.normalCount(), game.ticks(), game.movesMade(), BoardPrint(game.map())};
}

// The same seed plays the same game: these outcomes are pinned so that work on the engine's speed cannot change a rule.
TEST_F(ZBotTaskTest, SameSeedsPlayTheSameGames) {
    const std::vector<GameRecord> expected = {
        {"plain", 1, false, 249, 2941, 25, 0x526e56457480f274u},
        {"plain", 2, false, 434, 3515, 25, 0x7d982ce86e794e1fu},
        {"plain", 3, false, 496, 3905, 25, 0x46d23a14d29597cdu},
        {"levels/m3/level_1", 1, true, 23, 157, 3, 0xa31efe69eea4b7cfu},
        {"levels/m3/level_1", 2, true, 11, 139, 3, 0x5e0ee36a14b6a6c4u},
        {"levels/m3/level_12", 1, true, 76, 783, 6, 0xaa79ce7d51b2e881u},
        {"levels/m3/level_12", 2, true, 44, 585, 6, 0x10b433711ce14c79u},
        {"levels/m3/level_25", 1, true, 88, 975, 10, 0xb22fab317bddc483u},
        {"levels/m3/level_25", 2, true, 90, 907, 7, 0xd860fba655ca8ba8u},
        {"levels/m3/level_29", 1, true, 219, 1683, 10, 0x741ef9a3253607b9u},
        {"levels/m3/level_29", 2, true, 146, 1103, 5, 0xe8f94879c51b66cau},
    };
    std::vector<GameRecord> played;
    for (int32_t seed = 1; seed <= 3; ++seed)
        played.push_back(Play("plain", PlainBotPage(), seed));
    for (const char* file : {"levels/m3/level_1", "levels/m3/level_12", "levels/m3/level_25", "levels/m3/level_29"})
        for (int32_t seed = 1; seed <= 2; ++seed)
            played.push_back(Play(file, LoadShippedPage(file), seed));
    EXPECT_THAT(played, testing::ElementsAreArray(expected));
}

// A bot game that, the first time it waits for a move, lists the moves once more between two script chunks.
class ListedGame : public ZBotTask {
public:
    ListedGame(const Ref<ZEraseMapData>& page, script::Environment& env) : ZBotTask(page, {}, false), env(env) {}

    void WaitForInput() override {
        if (!listed) {
            listed = true;
            ZMatch3::ZBotAI bot(false);
            bot.Init(flow());
            env.DoString("before = asked", "=before");
            bot.AllPossibleMoves();
            env.DoString("listing = asked - before", "=after");
        }
        ZBotTask::WaitForInput();
    }

    script::Environment& env;
    bool listed = false;
};

// The bot tells most of its trial swaps apart without asking the board whether the two cells can swap; while a script
// has patched a method, it asks for every pair, and a patch that changes nothing plays the same game.
TEST_F(ZBotTaskTest, APatchedBoardIsAskedForEveryPairAndPlaysTheSameGame) {
    const GameRecord unpatched = Play("plain", PlainBotPage(), 1);
    script::Environment env;
    env.DoString(R"(
        asked = 0
        local canSwap = game.original('ZEraseMap', 'CanSwap')
        game.hook('ZEraseMap', 'CanSwap', function(self, from, to)
            asked = asked + 1
            return canSwap(self, from, to)
        end)
    )",
                 "=test");
    EXPECT_EQ(Play("plain", PlainBotPage(), 1), unpatched);
    ZEraseRandom::Reseed(1);
    ListedGame game(PlainBotPage(), env);
    game.Run();
    ASSERT_TRUE(game.listed);
    // Each of the 81 cells of the plain 9x9 board is tried with its right and its upper neighbour.
    env.DoString("assert(listing == 81 * 2, 'CanSwap was asked ' .. listing .. ' times')", "=test");
}

// What the bot's strategies read of a listed move, one line a move: its kind and cells, the swap type of its answer and
// each message's name, match and cells, in order.
std::vector<std::string> Readings(const std::vector<ZMatch3::ZBotAI::AIMove>& moves) {
    std::vector<std::string> lines;
    for (const ZMatch3::ZBotAI::AIMove& move : moves) {
        std::string line =
            std::to_string(static_cast<int>(move.type)) + " " + move.coFrom.ToString() + " " + move.coTo.ToString();
        if (move.msgRsp) {
            line += " swap " + std::to_string(static_cast<int>(move.msgRsp->swapType())) + ":";
            for (const Ref<ZEraseMsg>& msg : move.msgRsp->patterns())
                for (const ZCoordinate& c : msg->elements)
                    line += " " + msg->msg + "/" + std::to_string(static_cast<int>(msg->name)) + c.ToString();
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

// A bot game that, each time it waits for a move, lists the moves as the bot does and again with a patch in place,
// under which every trial is answered by the swap table's own actions.
class ComparedGame : public ZBotTask {
public:
    ComparedGame(const Ref<ZEraseMapData>& page, script::Environment& env, bool successMode)
        : ZBotTask(page, {}, successMode), env(env) {}

    void WaitForInput() override {
        ZMatch3::ZBotAI bot(false);
        bot.Init(flow());
        EXPECT_FALSE(script::AnySlotFilled());
        // A tried square piece's plane keeps other planes off its landing cells until the next tick; the second
        // listing starts from the cells the first found.
        const std::vector<ZCoordinate> planeTargets = flow().spadeTarget;
        const std::vector<std::string> quick = Readings(bot.AllPossibleMoves());
        const bool moveLeft = map().HasPossibleMove();
        flow().spadeTarget = planeTargets;
        env.DoString(R"(
            local canSwap = game.original('ZEraseMap', 'CanSwap')
            game.hook('ZEraseMap', 'CanSwap', function(self, from, to) return canSwap(self, from, to) end)
        )",
                     "=patch");
        EXPECT_TRUE(script::AnySlotFilled());
        const std::vector<std::string> full = Readings(bot.AllPossibleMoves());
        // With a patch in place the look for a move left makes every swap and asks the swap table for every pair.
        if (map().HasPossibleMove() != moveLeft)
            ++movesLeftTold;
        env.DoString("game.unhook('ZEraseMap', 'CanSwap')", "=unpatch");
        if (mismatch.empty() && quick != full) {
            const auto [q, f] = std::mismatch(quick.begin(), quick.end(), full.begin(), full.end());
            mismatch =
                (q == quick.end() ? "(none)" : *q) + "\nagainst the swap table's\n" + (f == full.end() ? "(none)" : *f);
        }
        // The swaps and the taps that fire a special piece, counted by the messages of their kinds.
        for (const std::string& line : quick) {
            Fired& fired = line.starts_with("0 ") ? swaps : taps;
            if (line.find("line_erase") != std::string::npos)
                ++fired.lines;
            if (line.find("same_color_erase") != std::string::npos)
                ++fired.colourRays;
            if (line.find("bomb_erase") != std::string::npos)
                ++fired.blasts;
        }
        ZBotTask::WaitForInput();
    }

    struct Fired {
        int lines = 0;
        int colourRays = 0;
        int blasts = 0;
    };

    script::Environment& env;
    std::string mismatch;
    int movesLeftTold = 0;
    Fired swaps;
    Fired taps;
};

// The listing answers some trials without the swap table (those that fire a line piece, a bomb or a colour special, and
// those that the table leaves to their matches), with one message for each of their matches, and the taps of those
// pieces without the message table; what the strategies read of every move is what the tables' own answers give. The
// look for a move left, which tells swaps of plain pieces from their colours, tells the same.
TEST_F(ZBotTaskTest, ListedMovesReadAsTheSwapTableAnswersThem) {
    script::Environment env;
    ComparedGame::Fired swaps;
    ComparedGame::Fired taps;
    std::vector<std::pair<std::string, Ref<ZEraseMapData>>> pages;
    for (int32_t seed = 1; seed <= 2; ++seed)
        pages.emplace_back("plain", PlainBotPage());
    for (const std::string& file : ShippedLevelFiles())
        pages.emplace_back(file, LoadShippedPage(file));
    int32_t seed = 0;
    for (const auto& [name, page] : pages) {
        ZEraseRandom::Reseed(++seed);
        ComparedGame game(page, env, seed % 2 == 0);
        game.Run();
        EXPECT_EQ(game.mismatch, "") << name << " seed " << seed;
        EXPECT_EQ(game.movesLeftTold, 0) << name << " seed " << seed << ": the look for a move left told otherwise";
        for (auto [sum, fired] : {std::pair{&swaps, game.swaps}, std::pair{&taps, game.taps}}) {
            sum->lines += fired.lines;
            sum->colourRays += fired.colourRays;
            sum->blasts += fired.blasts;
        }
        if (HasFailure())
            return;
    }
    for (const ComparedGame::Fired& fired : {swaps, taps}) {
        EXPECT_GT(fired.lines, 0);
        EXPECT_GT(fired.colourRays, 0);
        EXPECT_GT(fired.blasts, 0);
    }
}

// The moves that the goal strategy keeps, one line a move: its kind and cells.
std::string Kept(const std::vector<ZMatch3::ZBotAI::AIMove>& moves) {
    std::string text;
    for (const ZMatch3::ZBotAI::AIMove& move : moves)
        text += std::to_string(static_cast<int>(move.type)) + move.coFrom.ToString() + move.coTo.ToString() + " ";
    return text;
}

// A bot game that, each time it waits for a move, lets the goal strategy weigh the listed moves, all together and two
// neighbours in the list at a time, as the bot does and again with a patch in place, under which every move's swap is
// applied and taken back and every cell's score asked afresh.
class TargetWeighedGame : public ZBotTask {
public:
    TargetWeighedGame(const Ref<ZEraseMapData>& page, script::Environment& env, bool successMode)
        : ZBotTask(page, {}, successMode), env(env) {}

    void WaitForInput() override {
        ZMatch3::ZBotAI bot(false);
        bot.Init(flow());
        const std::vector<ZMatch3::ZBotAI::AIMove> moves = bot.AllPossibleMoves();
        const auto weigh = [&] {
            std::vector<std::string> kept = {Kept(ZMatch3::ZAiTarget::FilterMoves(flow(), moves))};
            for (size_t i = 0; i + 1 < moves.size(); ++i)
                kept.push_back(Kept(ZMatch3::ZAiTarget::FilterMoves(flow(), {moves[i], moves[i + 1]})));
            return kept;
        };
        EXPECT_FALSE(script::AnySlotFilled());
        const std::vector<std::string> quick = weigh();
        env.DoString(R"(
            local canSwap = game.original('ZEraseMap', 'CanSwap')
            game.hook('ZEraseMap', 'CanSwap', function(self, from, to) return canSwap(self, from, to) end)
        )",
                     "=patch");
        EXPECT_TRUE(script::AnySlotFilled());
        const std::vector<std::string> full = weigh();
        env.DoString("game.unhook('ZEraseMap', 'CanSwap')", "=unpatch");
        if (mismatch.empty() && quick != full) {
            const auto [q, f] = std::mismatch(quick.begin(), quick.end(), full.begin(), full.end());
            mismatch = (q == quick.end() ? "(none)" : *q) + "\nagainst the swaps applied\n" +
                       (f == full.end() ? "(none)" : *f);
        }
        weighed += quick.size();
        ZBotTask::WaitForInput();
    }

    script::Environment& env;
    std::string mismatch;
    size_t weighed = 0;
};

// The goal strategy scores a swapped cell from its partner's score without the swap where every target lies in a layer
// that the swap exchanges, and keeps the scores of the cells that no move swaps; it keeps the moves that it keeps with
// every swap applied and every score asked afresh.
TEST_F(ZBotTaskTest, TheGoalStrategyKeepsTheMovesThatTheSwapsAppliedGive) {
    script::Environment env;
    std::vector<std::pair<std::string, Ref<ZEraseMapData>>> pages;
    for (int32_t seed = 1; seed <= 2; ++seed)
        pages.emplace_back("plain", PlainBotPage());
    for (const std::string& file : ShippedLevelFiles())
        pages.emplace_back(file, LoadShippedPage(file));
    int32_t seed = 0;
    size_t weighed = 0;
    for (const auto& [name, page] : pages) {
        ZEraseRandom::Reseed(++seed);
        TargetWeighedGame game(page, env, seed % 2 == 0);
        game.Run();
        EXPECT_EQ(game.mismatch, "") << name << " seed " << seed;
        weighed += game.weighed;
        if (HasFailure())
            return;
    }
    EXPECT_GT(weighed, 5000u);
}

// Pre-game boosters and a continue's bonus pieces are put on cells whose booster weight is above zero.
TEST_F(ZBotTaskTest, EveryShippedPageHasCellsForPlacedBoosters) {
    for (const std::string& file : ShippedLevelFiles()) {
        ZEraseRandom::Reseed(1);
        ZEraseMap map(LoadShippedPage(file), nullptr, true);
        const auto cells = map.FindItemReplace(3, false);
        ASSERT_TRUE(cells) << file;
        EXPECT_EQ(cells->size(), 3u) << file;
    }
}

TEST_F(ZBotTaskTest, WinsEveryShippedMoveLevelOnSomeSeed) {
    const std::vector<std::string> files = ShippedLevelFiles();
    ASSERT_GE(files.size(), 30u);
    for (const std::string& file : files) {
        const Ref<ZEraseMapData> page = LoadShippedPage(file);
        if (page->mode != ZMapMode::MOVE)
            continue;
        bool won = false;
        for (int32_t seed = 1; seed <= 12 && !won; ++seed) {
            ZEraseRandom::Reseed(seed);
            ZBotTask game(page, {}, false);
            game.Run();
            EXPECT_TRUE(game.isEnded()) << file << " seed " << seed;
            won = game.isSuccess();
        }
        EXPECT_TRUE(won) << file << " is never won by the bot";
    }
}

TEST_F(ZBotTaskTest, PlaysTimedPagesAgainstTheClock) {
    int timed = 0;
    for (const std::string& file : ShippedLevelFiles()) {
        const Ref<ZEraseMapData> page = LoadShippedPage(file);
        if (page->mode != ZMapMode::TIME)
            continue;
        ++timed;
        ZEraseRandom::Reseed(7);
        ZBotTask game(page, {}, false);
        game.Run();
        EXPECT_TRUE(game.isEnded()) << file << " never ends";
        EXPECT_LT(game.ticks(), ZBotTask::maxTicks) << file;
        EXPECT_GT(game.movesMade(), 0) << file;
        if (!game.isSuccess())
            EXPECT_LE(game.leftMoveOrTime(), 0.0f) << file << " is lost with time left";
    }
    EXPECT_GE(timed, 2) << "a timed page and a coin page";
}

// The pattern searches work on the board's colours as plain numbers and look pieces up only for the patterns they find;
// on every trial swap of every shipped page they find what the rules find, with the same centres.
TEST_F(ZBotTaskTest, ThePatternSearchesFindWhatTheRulesFindOnEveryTrial) {
    int patterns = 0;
    int readExchangedTrials = 0;
    for (const std::string& file : ShippedLevelFiles()) {
        ZEraseRandom::Reseed(3);
        SearchedGame game(LoadShippedPage(file), {}, false);
        game.Run();
        EXPECT_THAT(game.differences, testing::IsEmpty()) << file;
        patterns += game.patterns;
        readExchangedTrials += game.readExchangedTrials;
        if (HasFailure())
            return;
    }
    EXPECT_GT(patterns, 1000);
    EXPECT_GT(readExchangedTrials, 1000);
}

TEST_F(ZBotTaskTest, EveryCellWhoseTakersOfAMessageChangeIsNamedChanged) {
    const Handle<ZEventManager> bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
    int compared = 0;
    std::vector<std::pair<std::string, Ref<ZEraseMapData>>> pages = {{"plain", PlainBotPage()}};
    for (const std::string& file : ShippedLevelFiles())
        pages.emplace_back(file, LoadShippedPage(file));
    for (const auto& [name, page] : pages) {
        ZEraseRandom::Reseed(5);
        NamedGame game(page, {}, false);
        const ZEventManager::ListenerHandle looking =
            bus->Listen<GameEvents::GameMatchAnimDone>({Unowned, [&game]() { game.LookAtAnswers(); }});
        game.Run();
        bus->RemoveListener(looking);
        EXPECT_THAT(game.unnamedChanges, testing::IsEmpty()) << name;
        compared += game.comparedCells;
        if (HasFailure())
            return;
    }
    EXPECT_GT(compared, 100000);
}

TEST_F(ZBotTaskTest, EveryGameEndsAndEverySettledBoardIsStill) {
    const std::vector<std::string> files = ShippedLevelFiles();
    int games = 0;
    for (int32_t seed = 100; games < 192; ++seed) {
        for (const std::string& file : files) {
            const Ref<ZEraseMapData> page = LoadShippedPage(file);
            ZEraseRandom::Reseed(seed);
            WatchedGame game(page, {}, seed % 2 == 0);
            game.Run();
            ++games;
            EXPECT_TRUE(game.isEnded()) << file << " seed " << seed;
            EXPECT_THAT(game.falling, testing::IsEmpty()) << file << " seed " << seed;
            EXPECT_THAT(game.staleColours, testing::IsEmpty()) << file << " seed " << seed;
            EXPECT_THAT(game.uncountedEmpty, testing::IsEmpty()) << file << " seed " << seed;
            EXPECT_THAT(game.staleStates, testing::IsEmpty()) << file << " seed " << seed;
            EXPECT_THAT(game.misplaced, testing::IsEmpty()) << file << " seed " << seed;
            EXPECT_THAT(game.queuedMoves, testing::IsEmpty()) << file << " seed " << seed;
            EXPECT_THAT(game.staleTargets, testing::IsEmpty()) << file << " seed " << seed;
            EXPECT_EQ(game.standingMatches, 0) << file << " seed " << seed;
            if (HasFailure())
                return;
        }
    }
}

} // namespace
