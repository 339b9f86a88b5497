/*
 * Runs the turns of one board, from a player's command to the next wait for input or the end of
 * the level. Commands such as Swap, Tap and Spade first ask the map whether they apply, then clear
 * the waiting flag and queue segments or messages on the timeline, which Tick advances.
 * DealOnePattern turns a message into a response, and PlayRsp applies a response to the map, the
 * goals and the animations. When a chain has settled, ChainOver either lets it go on, waits for
 * input or ends the game. Animations, player and listener may each be null; the rules then run
 * without them.
 */
#include "match3/rules/flow/ZEraseFlow.h"

#include "core/ZEventManager.h"
#include "core/utils/GameUtils.h"
#include "events/Match3.h"
#include "match3/rules/ZMapPickeUtil.h"
#include "match3/rules/ZMsgUtil.h"
#include "match3/rules/ZPatternHelper.h"
#include "match3/rules/ZPatternUtil.h"
#include "match3/rules/ZStableUtil.h"
#include "match3/rules/ZSwapOverUtil.h"
#include "match3/rules/timeline/ZSegmentConfig.h"
#include "match3/view/ZAnimationPlayer.h"
#include "match3/view/ZEraseElementView.h"
#include "match3/view/ZEraseMapBoard.h"
#include "match3/view/ZPredefinedAnim.h"
#include "platform/base/StableSort.h"
#include "platform/base/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "tables/Table.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace {

// A generated piece that comes from a special creator.
constexpr int32_t SPECIAL_DROP = 1;
// Level 188 and 236 send the first collection piece of their first page to a fixed cell.
constexpr int32_t COLLECTION_LEVEL_A = 188;
constexpr int32_t COLLECTION_LEVEL_B = 236;
// Seconds between two boosters put on the board.
constexpr float BOOSTER_PLACING_GAP = 0.2f;

template <class Event, class... Args>
void Announce(Args&&... args) {
    // Without a manager the event is not even created.
    if (const Handle<ZEventManager> manager = ZEventManager::Instance())
        manager->Send(Event::Create(std::forward<Args>(args)...));
}

int32_t BoosterPrice(const std::string& id) {
    // An id without a table row costs 0, so in the descending price sort it comes after the
    // boosters that have a positive price.
    const auto row = Config::Table<Config::BoosterConfig>::FindBy_Id(id);
    return row ? row->BuyPrice : 0;
}

int32_t EnergyOpenLevel() {
    // A missing row gives 0, which lets the score count from level 0 on in PlayRsp.
    const auto row = Config::Table<Config::GameConfig>::FindBy_Id(1);
    return row ? row->M3EnergyOpenLevel : 0;
}

// The name of the message that a piece of the object layer sends its cell's other layers as it goes, made once.
const std::string& ObjectLevelErase() {
    static const std::string name(ZEraseDefine::MSG_OBJECT_LEVEL_ERASE);
    return name;
}

// The sides of a cell.
constexpr size_t SIDES = 4;

// Adds the cell at (dx, dy) from co unless the list has it. Compared and made in place: this runs for each side of
// each cell that a neighbour-passing message reaches.
void AddOnce(std::vector<ZCoordinate>& cells, const ZCoordinate& co, int32_t dx, int32_t dy) {
    ZCoordinate side = co;
    side.x += dx;
    side.y += dy;
    // Positions off the board are added too; DealOnePattern skips a position without a cell when
    // the message arrives there.
    for (size_t i = 0; i < cells.size(); ++i)
        if (cells[i].x == side.x && cells[i].y == side.y)
            return;
    cells.push_back(side);
}

// The list of the one cell to which a piece gone from the object layer sends its notice, kept from notice to notice:
// the message copies its cells from a list, and a list made for each of them took an allocation and its release.
const std::vector<ZCoordinate>& NoticeCell(const ZCoordinate& co) {
    // The next call on the same thread overwrites the entry, so a caller must be done with the
    // returned list before asking again.
    thread_local std::vector<ZCoordinate> cell(1);
    cell[0] = co;
    return cell;
}

// Puts the piece into every cell it covers, its anchor at co.
void Place(ZEraseMap& map, const Ref<ZEraseElement>& piece, const ZCoordinate& co) {
    // The anchor comes first because the covered cells are worked out from it. The elements are
    // then set without touching the anchor, which would otherwise move along to the last covered
    // cell.
    piece->SetCoordinate(co);
    for (const ZCoordinate& covered : piece->GetCoordinates())
        map.SetElement(covered, piece, false);
}

} // namespace

ZEraseFlow::ZEraseFlow(Ref<ZEraseRuntimeData> runtime, Ref<ZPredefinedAnim> anim, Handle<ZAnimationPlayer> player,
                       IEraseFlowListener* listener)
    : _eraseRuntime(std::move(runtime)),
      _prefinedAnim(std::move(anim)),
      _animPlayer(std::move(player)),
      _listener(listener) {}

ZEraseFlow::ZEraseFlow(Ref<ZEraseMap> map)
    : ZEraseFlow(MakeRef<ZEraseRuntimeData>(0, std::vector<Ref<ZEraseMapData>>{map->mapData()},
                                            std::vector<std::string>{}, nullptr, ZGameMode::NORMAL),
                 nullptr, nullptr, nullptr) {
    // Only the page data was read from the map for the delegated constructor, so the pointer can
    // still be moved here. The flow gets level 0, one page, and no views or listener, and its
    // timeline is not started until Start is called.
    _eraseMap = std::move(map);
}

ZEraseFlow::~ZEraseFlow() = default;

void ZEraseFlow::Start(Ref<ZEraseMap> eraseMap, bool hasBonusMode) {
    _eraseMap = std::move(eraseMap);
    _autoEraseRound = 0;
    // In the other modes collectionGen keeps the value it had.
    if (_eraseRuntime->gameMode() == ZGameMode::NORMAL) {
        // Pages count from 0, so this holds on the first page of a level with two or more pages.
        const bool firstOfSeveral = _eraseRuntime->totalPage() >= 2 && _eraseRuntime->currentPage() == 0;
        const int32_t level = _eraseRuntime->levelId();
        if (firstOfSeveral && level == COLLECTION_LEVEL_A)
            collectionGen = ZCoordinate(2, 1);
        else if (firstOfSeveral && level == COLLECTION_LEVEL_B)
            collectionGen = ZCoordinate(2, 0);
        else
            collectionGen = ZCoordinate::invalid;
    }
    // The timeline is started before the first segment goes in. That segment is a drop, so a new
    // board begins by filling and settling rather than by waiting for the player.
    _timelineExecutor.StartTimeline();
    _timelineExecutor.InsertDropSegment(*this);
}

bool ZEraseFlow::ReplaceBoosterItems(bool isPreBooster, const std::vector<std::string>& items, bool boosterBeside) {
    if (items.empty() || !_eraseMap)
        return false;
    // Sorted as a copy, so the caller's list keeps its order.
    std::vector<std::string> boosters = items;
    // The dearest boosters come first because the map may offer fewer cells than asked for, and
    // then the names at the end of the list are left out. Equal prices keep the order in which
    // they were given.
    if (isPreBooster)
        StableSort(boosters,
                   [](const std::string& a, const std::string& b) { return BoosterPrice(a) > BoosterPrice(b); });
    std::vector<ZElementName> names;
    for (const std::string& booster : boosters)
        for (const ZElementName name : ZEraseDefine::BoosterToElements(booster))
            names.push_back(name);
    if (names.empty())
        return false;
    // Mixing the names gives up the price order, so which element gets which cell is then left to
    // the draw.
    if (boosterBeside)
        GameUtils::ArrayShuffle(names);
    const std::optional<std::vector<ZCoordinate>> cells =
        _eraseMap->FindItemReplace(static_cast<int32_t>(names.size()), boosterBeside);
    if (!cells || cells->empty())
        return false;
    // Each booster is put down a moment after the one before, with its own placing effect.
    ZEraseMsgResponse::ModifyElement placing;
    // The raw pointer in the lambda stays valid because the flow owns the animations and PlayRsp
    // uses the lambda before this method returns.
    if (ZPredefinedAnim* anim = _prefinedAnim.get())
        placing = {anim, [anim](const Ref<ZEraseElement>& oldElement, const Ref<ZEraseElement>& newElement,
                                float delay) { return anim->ModifyBooster(oldElement, newElement, delay); }};
    ZEraseMsgResponse rsp;
    // Three boosters get the delays 0, 0.2 and 0.4 seconds. The loop ends with the shorter of the
    // two lists.
    for (size_t i = 0; i < cells->size() && i < names.size(); ++i) {
        const Ref<ZEraseElement> piece =
            _eraseMap->GetElementOrEmpty((*cells)[i], ZElementLayer::OBJECT, ZCellShape::CENTER);
        rsp.Modify(piece, names[i], BOOSTER_PLACING_GAP * static_cast<float>(i), placing);
    }
    // Applied at once and not through the timeline, so the boosters are on the board when this
    // returns.
    PlayRsp(rsp);
    return true;
}

void ZEraseFlow::Tick() {
    _timelineExecutor.Tick();
}

// Finds the piece in the cell that would take this message. The tap commands use it as their test:
// with no map, no cell or no taker they get null and return false before changing anything.
Ref<ZEraseElement> ZEraseFlow::HandlerOf(const ZCoordinate& co, std::string_view msg) const {
    if (!_eraseMap)
        return nullptr;
    const Ref<ZEraseCell>& cell = _eraseMap->GetCell(co);
    return cell ? cell->MsgTarget(msg, ZCellShape::CENTER) : nullptr;
}

bool ZEraseFlow::Swap(const ZCoordinate& cf, const ZCoordinate& ct) {
    // Only side neighbours trade places.
    if (!_eraseMap || !cf.IsConnect(ct) || !_eraseMap->CanSwap(cf, ct))
        return false;
    // WaitForInput returns at once while this flag is set. Each accepted command must clear it, or
    // the end of its chain would not be announced to the listener.
    _isWaitingForInput = false;
    _timelineExecutor.InsertSwapSegment(*this, cf, ct);
    return true;
}

bool ZEraseFlow::Tap(const ZCoordinate& co) {
    const Ref<ZEraseElement> piece = HandlerOf(co, ZEraseDefine::MSG_DOUBLE_TAP);
    if (!piece)
        return false;
    _isWaitingForInput = false;
    _timelineExecutor.InsertDoubleTapSegment(*this, piece);
    return true;
}

bool ZEraseFlow::Spade(const ZCoordinate& co) {
    const Ref<ZEraseElement> piece = HandlerOf(co, ZEraseDefine::MSG_SPADE_TAP);
    if (!piece)
        return false;
    _isWaitingForInput = false;
    // Counted in timeline segments, and turned into seconds for the animation. The messages below
    // carry the same delay, so the hit and the hammer's landing stay together.
    const uint32_t delay = ZEraseConfig::segConfig().Hammer_Animation_Seg;
    // The rules wait for the hammer, shown or not.
    _timelineExecutor.InsertAnimSegment(
        *this,
        {_prefinedAnim ? _prefinedAnim->Hammer(co, static_cast<float>(delay) * ZSegmentConfig::SecPerSeg()) : nullptr});
    InsertMsgsToTimeline({ZPatternHelper::SpadeTapPattern(co, delay)});
    const Ref<ZEraseCell>& cell = _eraseMap->GetCell(co);
    // Jam is spread only when the level asks for it, and only to a cell that has none yet and can
    // take it. This is decided at the tap, before the delay has passed.
    if (_eraseRuntime->goal().HasTarget(ZLvTarget::JAM) && cell && !cell->hasJam() && cell->canGenJam())
        InsertMsgsToTimeline({ZPatternHelper::CreateJamPattern({co}, co, delay)});
    return true;
}

bool ZEraseFlow::BoomSet(const ZCoordinate& co) {
    if (!HandlerOf(co, ZEraseDefine::MSG_BOOMSET_TAP))
        return false;
    _isWaitingForInput = false;
    InsertMsgsToTimeline({ZPatternHelper::BoomSetTapPattern(co)});
    return true;
}

bool ZEraseFlow::LineEraseH(const ZCoordinate& co) {
    return LineErase(co, true);
}

bool ZEraseFlow::LineEraseV(const ZCoordinate& co) {
    return LineErase(co, false);
}

bool ZEraseFlow::LineErase(const ZCoordinate& co, bool horizontal) {
    const Ref<ZEraseElement> piece = HandlerOf(co, ZEraseDefine::MSG_LINE_ERASE);
    if (!piece)
        return false;
    const ZEraseMap& map = *_eraseMap;
    // Looked up before anything is erased, so it describes the line as the player sees it.
    const bool hasJam = horizontal ? ZMapPickeUtil::SameLineHHasJam(map, co) : ZMapPickeUtil::SameLineVHasJam(map, co);
    _isWaitingForInput = false;
    ZCoordinate first;
    ZCoordinate second;
    ZEraseMsgResponse rsp;
    // The pattern call comes before the animation because first and second are passed to it and
    // then read by the animation below.
    rsp.Pattern(horizontal ? ZPatternHelper::EraseH(map, co, first, second, hasJam, false, true)
                           : ZPatternHelper::EraseV(map, co, first, second, hasJam, false, true));
    // The rockets leave the tapped piece, which stays on screen until its own line message takes it.
    if (_prefinedAnim) {
        constexpr int32_t NO_COLOUR = -1;
        rsp.Animate(horizontal
                        ? _prefinedAnim->LineHErase(piece, first, second, NO_COLOUR, false, true, "fx_dj_daodan_boom")
                        : _prefinedAnim->LineVErase(piece, first, second, NO_COLOUR, false, true, "fx_dj_daodan_boom"));
    }
    PlayRsp(rsp);
    // PlayRsp applies scores, pieces and animations but does not queue the patterns of a response.
    // Without this call the rockets would fly and the line would stay.
    InsertMsgsToTimeline(rsp.patterns());
    return true;
}

bool ZEraseFlow::Shuffle() {
    // The map is already shuffled when this test passes; what follows shows the new places and
    // reopens the wait for input.
    if (!_eraseMap || !_eraseMap->CheckAndShuffle(true))
        return false;
    ZStableUtil::ShuffleAniamtion(*this);
    _isWaitingForInput = false;
    return true;
}

std::optional<std::vector<Ref<ZEraseElement>>> ZEraseFlow::DropOneSeg() {
    // The caller gets no value both when dropping is off and when nothing moved, so a returned
    // list always holds at least one piece.
    if (!_dropEnable || !_eraseMap)
        return std::nullopt;
    std::vector<Ref<ZEraseElement>> moved = _eraseMap->DropOneSeg();
    if (moved.empty())
        return std::nullopt;
    // A bot does not wait for the visual drop; with views, the drop-in of generated pieces is theirs to show.
    for (const Ref<ZEraseElement>& piece : moved) {
        if (_isAi)
            piece->dropInfo()->Clear();
        else if (_prefinedAnim && piece->dropInfo()->isGen()) {
            // The current move may be null; the piece is then shown as an ordinary drop.
            const ZDropInfo::Move* move = piece->dropInfo()->currentMove();
            _prefinedAnim->DropGen(piece, move && move->state == SPECIAL_DROP);
        }
    }
    return moved;
}

std::vector<Ref<ZEraseMsg>> ZEraseFlow::AutoMatchPattern() {
    // Null in place of a piece list, whereas SwapPatternMsgs names the two pieces it is about.
    const std::vector<Ref<ZErasePattern>> patterns = ZPatternUtil::FindErasePatterns(*_eraseMap, nullptr);
    std::vector<Ref<ZEraseMsg>> msgs = ZPatternHelper::PatternMsgs(*_eraseMap, &patterns);
    // One pass over the board counts as one round and one combo step, however many patterns it
    // found. A pass without a match leaves both counters alone.
    if (!msgs.empty()) {
        ++_autoEraseRound;
        Combo();
    }
    return msgs;
}

int32_t ZEraseFlow::Combo() {
    const float now = Time::Now();
    // Each call restarts the interval, so a combo can go on for as long as the gaps stay short.
    // Three calls in quick succession after a long pause give 1, 2 and 3; a gap of exactly
    // ComboMaxInterval still continues the count.
    if (now - _lastComboTimestamp > ComboMaxInterval)
        _comboEraseRound = 1;
    else
        ++_comboEraseRound;
    _lastComboTimestamp = now;
    return _comboEraseRound;
}

void ZEraseFlow::DoMove() {
    _eraseRuntime->DoMove();
}

void ZEraseFlow::ChainOver() {
    // An energy item that went off, or a shuffle of a board without a move, carries the chain on.
    if (ZStableUtil::StablizeChainOver(*this, _dropEnable))
        return;
    if (_eraseRuntime->goal().IsCoinGoal())
        ChainOverTimeMode(nullptr);
    else
        ChainOverMoveMode(nullptr);
}

void ZEraseFlow::ChainOverMoveMode(ZEraseMsgResponse* rsp) {
    // Targets come first: the move that reaches them wins even when it was the last.
    if (_eraseRuntime->goal().IsTargetFinished())
        BonusModeChain(rsp);
    else if (_eraseRuntime->IsLevelEnded() || !_eraseMap->HasPossibleMove())
        EndGame(EraseEndType::FAILED);
    else
        WaitForInput();
}

void ZEraseFlow::ChainOverTimeMode(ZEraseMsgResponse* rsp) {
    // With a coin goal there is no losing end: the same two conditions that fail a move level lead
    // to success here.
    if (_eraseRuntime->IsLevelEnded() || !_eraseMap->HasPossibleMove())
        BonusModeChain(rsp);
    else
        WaitForInput();
}

void ZEraseFlow::BonusModeChain(ZEraseMsgResponse* rsp) {
    EndGame(EraseEndType::SUCCESS);
}

void ZEraseFlow::WaitForInput() {
    // Repeated calls while already waiting do nothing, so the event and the listener hear of each
    // wait once.
    if (_isWaitingForInput)
        return;
    Announce<GameEvents::GameMatchWaitForInput>();
    // Set before the listener is told. A listener that makes its move inside the callback clears
    // the flag again, and setting it afterwards would undo that.
    _isWaitingForInput = true;
    if (_listener)
        _listener->WaitForInput();
    // Reset after the callback, so the listener can still read how many automatic rounds the
    // finished chain had.
    _autoEraseRound = 0;
}

void ZEraseFlow::EndGame(EraseEndType type) {
    // Stopped before the listener hears of the end. If the listener starts the next page from its
    // callback, a later stop would halt that new timeline.
    _timelineExecutor.StopTimeline();
    if (_listener)
        _listener->EraseEnd(type);
}

void ZEraseFlow::DecreaseTime(float dt) {
    // Time also runs while pieces are still moving. If it runs out in the middle of a chain, the
    // test below does not end the game; ChainOver does so once the board has settled.
    _eraseRuntime->DecreaseTime(dt);
    // An ended flow has stopped its timeline and reports its end once, until it is started again.
    if (!_timelineExecutor.started() || !_isWaitingForInput || !_eraseRuntime->IsLevelEnded())
        return;
    if (_eraseRuntime->goal().IsCoinGoal())
        BonusModeChain(nullptr);
    else
        EndGame(EraseEndType::FAILED);
}

bool ZEraseFlow::IsBonusTimeReachMax() const {
    return false;
}

bool ZEraseFlow::EnterBonusMode() {
    return false;
}

void ZEraseFlow::DisableDrop() {
    // Start does not turn dropping on again. The flag also goes to the check at the end of a
    // chain.
    _dropEnable = false;
}

// Sends one message to each of its cells and gathers the follow-up messages in the response. They
// are not delivered here: the caller has to queue the patterns of rsp. Cells that are missing or
// have no taker for the message are passed over, and they notify no neighbours.
void ZEraseFlow::DealOnePattern(const ZEraseMsg& msg, ZEraseMsgResponse& rsp) {
    const bool notifyNeighbor = ZMsgUtil::ShouldNotifyNeighbor(msg.msg);
    const bool notifyOtherLv = ZMsgUtil::ShouldNotifyOtherLv(msg.msg);
    std::vector<ZCoordinate> neighbors;
    int32_t color = 0;
    for (const ZCoordinate& co : msg.elements) {
        const Ref<ZEraseCell>& cell = _eraseMap->GetCell(co);
        if (!cell)
            continue;
        const Ref<ZEraseElement> target = cell->MsgTarget(msg.msg, msg.shape);
        if (!target)
            continue;
        ZMsgUtil::SendMsg(target, msg, *this, rsp);
        // The follow-up keeps the group id of its message, as the neighbour pattern below does.
        if (notifyOtherLv && target->pass_same_level_msg())
            rsp.Pattern(ZPatternHelper::SameLevelPattern(co, msg.group_id));
        if (notifyNeighbor && target->pass_neighbor_msg()) {
            // The neighbour pattern carries a single colour, that of the last piece in the message
            // that passes it on.
            color = target->color();
            // Room for the worst case, so the list grows at most once: three cells need up to 4 *
            // 3 = 12 entries.
            if (neighbors.empty())
                neighbors.reserve(SIDES * msg.elements.size());
            // Shared sides are entered once. The cells (0,0) and (1,1) have eight sides, but (0,1)
            // and (1,0) belong to both, so six remain and a piece between two erased ones is
            // notified a single time.
            AddOnce(neighbors, co, 0, 1);
            AddOnce(neighbors, co, 0, -1);
            AddOnce(neighbors, co, -1, 0);
            AddOnce(neighbors, co, 1, 0);
        }
    }
    if (!neighbors.empty())
        rsp.Pattern(ZPatternHelper::NeighborPattern(neighbors, msg.group_id, color));
}

// Applies a response in a fixed order: scores, blocked cells, erased pieces, generated pieces,
// modified pieces, and at last the animations. Erasing has to precede generating. A new piece
// often takes the slot of an erased one, and if it were placed first, the old piece would no
// longer be found on the map and would not count for the goal. Returns the generated and modified
// pieces that were put on the map.
std::vector<Ref<ZEraseElement>> ZEraseFlow::PlayRsp(ZEraseMsgResponse& rsp) {
    ZEraseRuntimeData& runtime = *_eraseRuntime;
    ZEraseGoal& goal = runtime.goal();
    ZEraseMap& map = *_eraseMap;
    runtime.IncreaseLevelScore(rsp.levelScore());
    runtime.IncreaseSpecial(rsp.genSpecial(), false);
    // The editor counts this score at any level; the level score above is counted regardless.
    if (_isEditor || runtime.levelId() >= EnergyOpenLevel())
        runtime.IncreaseScore(rsp.score());
    for (const ZEraseMsgResponse::BlockCellData& block : rsp.blockCells())
        _timelineExecutor.InsertCellBlockSegmeng(*this, block.co, block.segCount, 0);

    for (const Ref<ZEraseElement>& piece : rsp.erases()) {
        // This test also makes a piece that is listed twice count once: the second time it is no
        // longer on the map.
        const ZCoordinate co = piece->coordinate();
        // Pieces already removed or replaced are left alone.
        if (map.GetElement(co, piece->layer(), piece->shape()) != piece)
            continue;
        if (piece->group() == ZElementGroup::NORMAL) {
            runtime.NormalErase();
            // Worked out while the piece is still on the map. A null message means there is
            // nothing to charge.
            if (const Ref<ZEraseMsg> charge = ZPatternHelper::EnergyBomb(map, *piece))
                _timelineExecutor.InsertMatchSegment(*this, charge);
            IncreaseFestivalCurrency(piece);
        }
        if (piece->layer() == ZElementLayer::OBJECT)
            _timelineExecutor.InsertMatchSegment(
                *this, ZPatternHelper::CreateEraseMsg(ObjectLevelErase(), NoticeCell(co), 0, 0));
        map.RemoveElement(co, piece->layer(), piece->shape());
        goal.CollectElement(piece->name());
    }
    // These names count for the goal without a piece leaving the map.
    for (const ZElementName name : rsp.targets())
        goal.CollectElement(name);

    std::vector<Ref<ZEraseElement>> created;
    std::vector<Ref<IEraseAnim>> anims;
    for (const ZEraseMsgResponse::GenData& gen : rsp.gens()) {
        // Asked now and not when the response was made, so it sees the erased slots and the pieces
        // generated before this one.
        if (gen.canGenerate && !gen.canGenerate(map, gen.co))
            continue;
        // Made with NULL_ as its layer, after which the code reads the layer back from the piece;
        // the slot is found by that layer.
        auto piece = MakeRef<ZEraseElement>(gen.name, ZCellShape::CENTER, ZElementLayer::NULL_);
        const Ref<ZEraseElement> there = map.GetElement(gen.co, piece->layer(), ZCellShape::CENTER);
        // A piece of the same name already there is kept, with no goal count, callback or
        // animation.
        if (there && there->name() == gen.name)
            continue;
        Place(map, piece, gen.co);
        goal.GenerateElement(gen.name);
        // Runs after placing and before the animation is made, so the callback finds the piece on
        // the board and its changes are in effect when the piece is shown.
        if (gen.callback)
            gen.callback(piece);
        // A piece generated over another of its layer takes that one's place on screen as well.
        std::vector<Ref<IEraseAnim>> made = gen.generateAnim ? gen.generateAnim(piece, gen.animDelay)
                                            : there && _prefinedAnim
                                                ? _prefinedAnim->SimpleModify(there, piece, gen.animDelay)
                                            : _prefinedAnim ? _prefinedAnim->SimpleGen(piece, gen.animDelay)
                                                            : std::vector<Ref<IEraseAnim>>{};
        // An animation of its own that plays nothing and made no view would leave the piece unseen on the board.
        if (gen.generateAnim && _prefinedAnim && !piece->view &&
            std::ranges::none_of(made, [](const Ref<IEraseAnim>& a) { return a != nullptr; })) {
            const std::vector<Ref<IEraseAnim>> shown = _prefinedAnim->SimpleGen(piece, gen.animDelay);
            made.insert(made.end(), shown.begin(), shown.end());
        }
        anims.insert(anims.end(), made.begin(), made.end());
        created.push_back(piece);
    }
    for (const ZEraseMsgResponse::ModifyData& modify : rsp.modifes()) {
        const Ref<ZEraseElement>& piece = modify.element;
        // Turning a piece into what it already is does nothing at all, not even call the callback.
        if (!piece || modify.toName == piece->name())
            continue;
        const ZCoordinate co = piece->coordinate();
        // Takes whatever now holds the slot, which need not be the piece named in the response if
        // an earlier entry replaced it.
        Ref<ZEraseElement> old = map.RemoveElement(co, piece->layer(), piece->shape());
        // The piece may have stood for an empty slot, as those fetched by ReplaceBoosterItems can.
        // Nothing was removed then, and the animations get the object slot's content as the old
        // piece.
        if (!old)
            old = map.GetElementOrEmpty(co, ZElementLayer::OBJECT, ZCellShape::CENTER);
        // A modified piece does not pass through the erase loop, so the currency it carried is
        // counted here.
        IncreaseFestivalCurrency(old);
        // The shape is carried over, so the replacement takes the slot the old piece had.
        auto replacement = MakeRef<ZEraseElement>(modify.toName, piece->shape(), ZElementLayer::NULL_);
        Place(map, replacement, co);
        if (modify.onModify)
            for (const Ref<IEraseAnim>& anim : modify.onModify(old, replacement, modify.animDelay))
                anims.push_back(anim);
        else if (_prefinedAnim)
            for (const Ref<IEraseAnim>& anim : _prefinedAnim->SimpleModify(old, replacement, modify.animDelay))
                anims.push_back(anim);
        // Comes after the animations are made, unlike the callback of a generated piece, which
        // runs before them.
        if (modify.callback)
            modify.callback(replacement);
        created.push_back(replacement);
    }
    // Joins the new animations to those the response already had, so that the player gets them as
    // one batch.
    rsp.Animate(anims);
    if (!rsp.anims().empty())
        AddAnims(rsp.anims());
    return created;
}

void ZEraseFlow::InsertMsgsToTimeline(const std::vector<Ref<ZEraseMsg>>& msgs) {
    // Pattern builders may give null for no message, so callers can pass their results on
    // unchecked. The order of the list is kept.
    for (const Ref<ZEraseMsg>& msg : msgs)
        if (msg)
            _timelineExecutor.InsertMatchSegment(*this, msg);
}

void ZEraseFlow::IncreaseFestivalCurrency(const Ref<ZEraseElement>& element) {
    if (!element || !element->IsFestivalCurrency())
        return;
    // The count goes up whether or not anything can be shown.
    _eraseRuntime->increaseFestivalCurrency();
    // Once the page is won the counter is told directly; before, the piece flies there on screen.
    if (_eraseRuntime->goal().IsTargetFinished())
        Announce<GameEvents::EraseSyncFestivalCurrency>(element);
    else if (_prefinedAnim)
        if (const Ref<IEraseAnim> flight = _prefinedAnim->FlyToCurrency(element))
            AddAnims({flight});
}

std::vector<Ref<ZEraseMsg>> ZEraseFlow::SwapPatternMsgs(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to) {
    const std::vector<Ref<ZEraseElement>> pieces = {from, to};
    // The search is given just the two swapped pieces. Unlike AutoMatchPattern this leaves the
    // round and combo counters as they are.
    const std::vector<Ref<ZErasePattern>> patterns = ZPatternUtil::FindErasePatterns(*_eraseMap, &pieces);
    return ZPatternHelper::PatternMsgs(*_eraseMap, &patterns);
}

void ZEraseFlow::DoSwap(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to,
                        const std::vector<Ref<ZEraseMsg>>& patterns, ZEraseMsgResponse& rsp) {
    ZSwapOverUtil::DoSwap(from, to, patterns, *this, rsp);
}

Ref<ZEraseMsg> ZEraseFlow::DoubleTapPattern(const ZCoordinate& co) {
    return ZPatternHelper::DoubleTapPattern(co);
}

void ZEraseFlow::StablizeMoveDone(ZEraseMsgResponse& rsp) {
    ZStableUtil::StablizeMoveDone(rsp, *this);
}

bool ZEraseFlow::StablizeDropDone(ZEraseMsgResponse& rsp) {
    return ZStableUtil::StablizeDropDone(rsp, *this);
}

void ZEraseFlow::AddAnims(const std::vector<Ref<IEraseAnim>>& anims) {
    // Without a player the animations are dropped and the rules carry on.
    if (_animPlayer)
        _animPlayer->AddAnim(anims);
}

void ZEraseFlow::PlaySwapAnim(const Ref<ZEraseElement>& element, bool isFrom, bool needFx, bool horizontal,
                              bool checkEnd) {
    if (!element || !_prefinedAnim)
        return;
    // The effect needs no further handling here, while the swap movement comes back as an
    // animation, possibly null, that has to be handed to the player.
    if (needFx)
        _prefinedAnim->SwapEffect(element, horizontal);
    if (const Ref<IEraseAnim> swap = _prefinedAnim->Swap(element, isFrom, checkEnd))
        AddAnims({swap});
}

void ZEraseFlow::PlaySpecialSwapAnim(const ZCoordinate& cf, const ZCoordinate& ct) {
    if (!_prefinedAnim)
        return;
    if (const Ref<IEraseAnim> mark = _prefinedAnim->SpecialSwapEffect(cf, ct))
        AddAnims({mark});
}

const Ref<ZEraseRuntimeData>& ZEraseFlow::runtime() const {
    return _eraseRuntime;
}

const ZEraseRuntimeData* ZEraseFlow::runtimeData() const {
    // A borrowed pointer: the flow keeps its share of the data.
    return _eraseRuntime.get();
}

std::optional<std::vector<ZCoordinate>> ZEraseFlow::TakeIntroCells() {
    return _eraseRuntime->GetAndFinishIntroCell();
}

const Ref<ZEraseMap>& ZEraseFlow::map() const {
    // Null until Start, unless the flow was built from a map.
    return _eraseMap;
}

ZTimelineExecutor& ZEraseFlow::timeline() {
    return _timelineExecutor;
}

const Ref<ZPredefinedAnim>& ZEraseFlow::prefinedAnim() const {
    return _prefinedAnim;
}

const Handle<ZAnimationPlayer>& ZEraseFlow::animPlayer() const {
    return _animPlayer;
}

bool ZEraseFlow::isWaitingForInput() const {
    return _isWaitingForInput;
}

int32_t ZEraseFlow::autoEraseRound() const {
    return _autoEraseRound;
}

int32_t ZEraseFlow::comboEraseRound() const {
    return _comboEraseRound;
}

bool ZEraseFlow::operatableWhileSegmentsNotEmpty() const {
    return _operationBlockCount == 0;
}

bool ZEraseFlow::isInBonusMode() const {
    return false;
}

uint32_t ZEraseFlow::operationBlockCount() const {
    return _operationBlockCount;
}

void ZEraseFlow::SetOperationBlockCount(uint32_t value) {
    // Replaces the count and does not add to it. Two overlapping blocks must therefore take it
    // from 0 to 1 to 2 and back, and input opens again only at 0. The value is unsigned, so a
    // caller must not subtract from 0: that would wrap to 4294967295 and keep input closed.
    _operationBlockCount = value;
}

bool ZEraseFlow::isEditor() const {
    return _isEditor;
}

void ZEraseFlow::SetEditor(bool value) {
    // With this set, PlayRsp counts the score below the energy level as well.
    _isEditor = value;
}

bool ZEraseFlow::isAi() const {
    return _isAi;
}

void ZEraseFlow::SetAi(bool value) {
    // With this set, DropOneSeg clears the drop info of moved pieces and shows no drop-in for
    // generated ones.
    _isAi = value;
}
