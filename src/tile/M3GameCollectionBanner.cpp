/*
 * Runs the bar that collects tapped tiles, clears three of a kind and decides when the level is
 * lost. A tile enters through Add and lands in OnItemDropFinished, which either hides a triple and
 * has RemoveColletionItems take it out later, or lets JudgeFail look for a loss. The collected
 * list and the lists per kind describe the same tiles and must change together; a tile's index in
 * the collected list is its seat. The flying list holds tiles travelling either way, and
 * BackSuccess ends the trip back to the board. Init must supply seats first, since without them
 * the bar counts as full and Add refuses.
 */
#include "tile/M3GameCollectionBanner.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/ZGameEventComponent.h"
#include "core/utils/CommonUtils.h"
#include "events/Framework.h"
#include "events/Story.h"
#include "events/Tile.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Profile.h"
#include "schema/records/UserData.h"
#include "tile/M3Const.h"
#include "tile/M3GameManager.h"
#include "tile/M3ItemView.h"
#include "ui/framework/TutorialGate.h"

#include <algorithm>

namespace {

// Level 2 teaches the revive: its first fail waits for the tutorial before the fail window opens.
constexpr int TUTORIAL_FAIL_LEVEL = 2;
constexpr int TUTORIAL_FAIL_STEP = 2010;
constexpr const char* TUTORIAL_FAIL_INTRO = "intro_level_2_fail";
// Matched against the info of a StepFinished trigger; only then does the held-back fail go out.
constexpr const char* TUTORIAL_FAIL_DONE = "intro_level_2_fail_2";
constexpr float FLASH_SECONDS = 0.5f;

// What DeclareFail needs to know about the player. With every flag false, the fail is announced at
// once, without a tutorial.
struct FailTutorial {
    bool playerOnLevel2 = false;
    bool failedLevel2Before = false;
    bool stepPassed = false;
};

FailTutorial ReadFailTutorial() {
    FailTutorial state;
    // With no user document loaded the defaults stand, so the fail takes the ordinary path.
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    if (!user || !user->GetData())
        return state;
    const Ref<Data::UserData>& data = user->GetData();
    state.playerOnLevel2 = data->userBase && data->userBase->level == TUTORIAL_FAIL_LEVEL;
    state.failedLevel2Before = data->userInfo && data->userInfo->Level2Fail;
    state.stepPassed = user->IsFTEPassed(TUTORIAL_FAIL_STEP);
    return state;
}

} // namespace

M3GameCollectionBanner::M3GameCollectionBanner(Handle<M3GameManager> board) : board(std::move(board)) {
    Clear();
}

// Only stores the seats and moves no tile; ResetSeats is the one to use when tiles are already in
// the bar.
void M3GameCollectionBanner::Init(std::vector<Vec3> seats, float totalHideTime) {
    m_CollectionBannerSeat = std::move(seats);
    m_TotalHideTime = totalHideTime;
}

// Creates an empty list for a kind not seen before, so kinds outside the range filled by Clear
// work too.
std::vector<Ref<M3Item>>& M3GameCollectionBanner::KindList(int kind) {
    return m_GroupWithSameTypeDict[kind];
}

// Takes out the first match and keeps the order of the rest, which the seats depend on. An absent
// tile is no error.
void M3GameCollectionBanner::RemoveFrom(std::vector<Ref<M3Item>>& list, const Ref<M3Item>& item) {
    const auto found = std::find(list.begin(), list.end(), item);
    if (found != list.end())
        list.erase(found);
}

// Tiles still flying in and triples still hiding count as well, because they stay in the collected
// list until they are removed.
bool M3GameCollectionBanner::IsFull() const {
    return static_cast<int>(m_CollectedItemList.size()) >= M3Const::BANNER_SEAT_COUNT ||
           m_CollectedItemList.size() >= m_CollectionBannerSeat.size();
}

// Returns false, with nothing changed, when the tile is refused. Otherwise the tile is booked into
// its seat before it starts to fly, so further taps already see it.
bool M3GameCollectionBanner::Add(Ref<M3Item> item, Action callback) {
    // Taps faster than a triple clears could ask for a seat past the last; such a tile stays on the board untouched.
    if (IsFull())
        return false;
    const TutorialGate& tutorial = Service<TutorialGate>();
    if (tutorial.IsIntroRunning() && !tutorial.IsCoordValid(item->ID))
        return false;
    const int kind = item->Type();
    const int count = static_cast<int>(m_CollectedItemList.size());
    // The new tile goes right after the last one of its kind, or to the end if there is none. With
    // kinds 12, 12, 15 in the bar, another 12 gets seat 2 and the 15 shifts to seat 3.
    int seat = count;
    if (count > 0 && m_CollectedItemList.back()->Type() != kind) {
        for (int index = count - 1; index >= 0; --index)
            if (m_CollectedItemList[index]->Type() == kind) {
                seat = index + 1;
                break;
            }
    }
    // IsFull left at least one seat free, so every index after this insertion has a seat and the
    // at() calls below cannot throw.
    m_CollectedItemList.insert(m_CollectedItemList.begin() + seat, item);
    for (int index = 0; index < static_cast<int>(m_CollectedItemList.size()); ++index)
        if (index != seat)
            m_CollectedItemList[index]->MoveTo(m_CollectionBannerSeat.at(index));
    m_FlyingItemList.push_back(item);
    KindList(kind).push_back(item);
    item->Drop(m_CollectionBannerSeat.at(seat), {this, &M3GameCollectionBanner::OnItemDropFinished}, callback);
    if (board)
        board->Events().Send(GameEvents::IsCoordValidInFTE::Create(item->ID, {Unowned, [](bool) {}}));
    return true;
}

// Counts only tiles at rest: a third tile of the kind that is still in the air triggers the
// clearing when it lands itself.
void M3GameCollectionBanner::OnItemDropFinished(Ref<M3Item> item) {
    m_LastDropItem = item;
    RemoveFrom(m_FlyingItemList, item);
    std::vector<Ref<M3Item>> same;
    for (const Ref<M3Item>& tile : m_CollectedItemList)
        if (tile->Type() == item->Type() && tile->State() == M3ItemState::InBanner)
            same.push_back(tile);
    if (static_cast<int>(same.size()) >= M3Const::M3_MATCH_COUNT) {
        if (board)
            board->Events().Send(GameEvents::PlaySound::Create("bubble_collect_en", 1.0f, {}, false));
        // The list is in seat order, so the leftmost three go; with four of a kind at rest, the
        // fourth stays in the bar.
        same.resize(M3Const::M3_MATCH_COUNT);
        for (const Ref<M3Item>& tile : same)
            tile->TweenHide();
        // On the clock that ignores the time scale; a failure while the triple goes is logged and play goes on.
        CommonUtils::DelayedCall(m_TotalHideTime, {this, [this, same] { RemoveColletionItems(same); }}, true);
        // No judging yet: the triple still holds its seats, and RemoveColletionItems judges once
        // they are free.
        return;
    }
    JudgeFail();
}

// The level is lost when at least seven tiles are in the bar, all at rest, and no kind has three.
// Kinds 10, 10, 11, 11, 12, 12, 13 lose; one tile still flying postpones the verdict to a later
// call.
void M3GameCollectionBanner::JudgeFail() {
    if (static_cast<int>(m_CollectedItemList.size()) < M3Const::M3_BANNER_CACHE_ITEM_COUNT)
        return;
    for (const Ref<M3Item>& tile : m_CollectedItemList)
        if (tile->State() != M3ItemState::InBanner)
            return;
    // A triple that is still hiding remains in the lists per kind, so it holds back the fail until
    // it is removed.
    if (SameTypeGroupCount(M3Const::M3_MATCH_COUNT) > 0)
        return;
    DeclareFail();
}

// Greys the tiles and reports the fail, except on the first fail of level 2. That one leaves the
// tiles ungreyed and, unless the tutorial step is already passed, reports the fail only after the
// tutorial finishes.
void M3GameCollectionBanner::DeclareFail() {
    const FailTutorial tutorial = ReadFailTutorial();
    const bool firstLevel2Fail = tutorial.playerOnLevel2 && !tutorial.failedLevel2Before;
    if (!firstLevel2Fail)
        for (const Ref<M3Item>& tile : m_CollectedItemList)
            tile->ForceGray();
    if (!board)
        return;
    if (!firstLevel2Fail || tutorial.stepPassed) {
        board->Events().Send<GameEvents::Tile::OnEventGameFail>();
        return;
    }
    board->Events().Send(GameEvents::FteTriggerNextOne::Create(TUTORIAL_FAIL_INTRO));
    // The listener ends itself; it knows itself only weakly, or it would keep itself alive when the level is left
    // before the step ends.
    auto self = std::make_shared<std::weak_ptr<ZEventListener>>();
    *self = board->Events().Listen<GameEvents::IntroTrigger>(
        {board.Get(), [board = board, self](GameEvents::IntroTrigger* trigger) {
             // Other intro triggers pass through here too; the listener stays registered until the
             // awaited step finishes.
             if (!trigger || trigger->trigger != GameEvents::IntroTrigger::Trigger::StepFinished ||
                 trigger->info != TUTORIAL_FAIL_DONE)
                 return;
             // Held to the end of this call, which runs inside the listener.
             const ZGameEventComponent::ListenerHandle listener = self->lock();
             if (listener)
                 board->Events().RemoveListener(listener);
             board->Events().Send<GameEvents::Tile::OnEventGameFail>();
         }});
}

// Removes the tiles from both records before reseating and judging, so that both see only what is
// left. From ten tiles seven remain, which can be a loss; from nine, six remain, which cannot.
void M3GameCollectionBanner::RemoveColletionItems(std::vector<Ref<M3Item>> list) {
    for (const Ref<M3Item>& tile : list) {
        RemoveFrom(m_CollectedItemList, tile);
        if (m_GroupWithSameTypeDict.contains(tile->Type()))
            RemoveFrom(m_GroupWithSameTypeDict.at(tile->Type()), tile);
    }
    SendToSeats();
    if (board)
        board->Events().Send<GameEvents::Tile::OnGoalCountChange>();
    // Seven tiles may have landed while the triple cleared; their landings could not judge the fail.
    JudgeFail();
}

// Needs at least as many seats as tiles, as at() throws std::out_of_range otherwise.
void M3GameCollectionBanner::SendToSeats() {
    for (size_t index = 0; index < m_CollectedItemList.size(); ++index)
        m_CollectedItemList[index]->MoveTo(m_CollectionBannerSeat.at(index));
}

bool M3GameCollectionBanner::IsExistItem() const {
    return !m_CollectedItemList.empty();
}

bool M3GameCollectionBanner::IsExistFlyingItem() const {
    return !m_FlyingItemList.empty();
}

int M3GameCollectionBanner::M3ItemCount() const {
    return static_cast<int>(m_CollectedItemList.size());
}

// Leaves out tiles in any other state, although they occupy seats; M3ItemCount includes them.
std::vector<Ref<M3Item>> M3GameCollectionBanner::InBannerM3Items() const {
    std::vector<Ref<M3Item>> resting;
    for (const Ref<M3Item>& tile : m_CollectedItemList)
        if (tile->State() == M3ItemState::InBanner)
            resting.push_back(tile);
    return resting;
}

bool M3GameCollectionBanner::Contains(const Ref<M3Item>& item) const {
    return std::find(m_CollectedItemList.begin(), m_CollectedItemList.end(), item) != m_CollectedItemList.end();
}

OrderedMap<int, std::vector<Ref<M3Item>>> M3GameCollectionBanner::GroupByType() const {
    OrderedMap<int, std::vector<Ref<M3Item>>> groups;
    for (const Ref<M3Item>& tile : m_CollectedItemList)
        groups[tile->Type()].push_back(tile);
    return groups;
}

std::set<int> M3GameCollectionBanner::TypesHashSet() const {
    std::set<int> kinds;
    for (const Ref<M3Item>& tile : m_CollectedItemList)
        kinds.insert(tile->Type());
    return kinds;
}

// Counts kinds, not triples: six tiles of one kind with a target of 3 give 1.
int M3GameCollectionBanner::SameTypeGroupCount(int targetCount) const {
    int groups = 0;
    for (const auto& [kind, tiles] : m_GroupWithSameTypeDict)
        if (static_cast<int>(tiles.size()) >= targetCount)
            ++groups;
    return groups;
}

const std::vector<Ref<M3Item>>& M3GameCollectionBanner::CollectedItems() const {
    return m_CollectedItemList;
}

// The new list must have a seat for each tile now in the bar.
void M3GameCollectionBanner::ResetSeats(std::vector<Vec3> seats) {
    m_CollectionBannerSeat = std::move(seats);
    SendToSeats();
}

const std::vector<Vec3>& M3GameCollectionBanner::Seats() const {
    return m_CollectionBannerSeat;
}

void M3GameCollectionBanner::Refresh() {
    for (const Ref<M3Item>& tile : m_CollectedItemList)
        tile->RefreshView();
}

void M3GameCollectionBanner::HideExist() {
    for (const Ref<M3Item>& tile : m_CollectedItemList)
        if (tile->m_ItemView)
            tile->m_ItemView->GetObject()->SetActive(false);
}

// Keeps world positions, so the tiles do not jump when their parent changes.
void M3GameCollectionBanner::OnShuffleStart(SceneObject* tempRoot) {
    for (const Ref<M3Item>& tile : m_CollectedItemList)
        if (tile->m_ItemView && tempRoot)
            tile->m_ItemView->GetObject()->SetParent(tempRoot, Keep::World);
}

// Puts each tile back under the view of its own layer; a tile whose layer or layer view is gone
// keeps its present parent.
void M3GameCollectionBanner::OnShuffleFinished() {
    for (const Ref<M3Item>& tile : m_CollectedItemList) {
        const std::shared_ptr<M3Layer> layer = tile->m_OwnerLayer.lock();
        if (tile->m_ItemView && layer && layer->m_LayerView)
            tile->m_ItemView->GetObject()->SetParent(layer->m_LayerView->GetObject(), Keep::World);
    }
}

// Forgets the tiles and a waiting revive callback without calling it. The seats and the hide time
// from Init remain.
void M3GameCollectionBanner::Clear() {
    m_CollectedItemList.clear();
    m_FlyingItemList.clear();
    m_GroupWithSameTypeDict.clear();
    for (int kind = 0; kind < M3Const::M3_ITEM_TYPE_MAX; ++kind)
        m_GroupWithSameTypeDict[kind];
    m_ReviveBackItemList.clear();
    m_ReviveCallback = {};
    m_LastDropItem = nullptr;
}

std::vector<Ref<M3Item>> M3GameCollectionBanner::Back(int count) {
    const std::vector<Ref<M3Item>> resting = InBannerM3Items();
    if (resting.empty())
        return {};
    // Picks the last tiles at rest: with 7 resting and a count of 3, indexes 4 to 6 go. A count
    // above the number resting sends them all.
    const size_t first = static_cast<size_t>(std::max(0, static_cast<int>(resting.size()) - count));
    std::vector<Ref<M3Item>> sent(resting.begin() + static_cast<std::ptrdiff_t>(first), resting.end());
    for (const Ref<M3Item>& tile : sent)
        BackM3Item(tile);
    return sent;
}

// Ends the tile's place in the bar at once, while it stays in the flying list until BackSuccess.
void M3GameCollectionBanner::BackM3Item(Ref<M3Item> item) {
    item->BackToBirthPosition();
    m_FlyingItemList.push_back(item);
    RemoveFrom(m_CollectedItemList, item);
    if (m_GroupWithSameTypeDict.contains(item->Type()))
        RemoveFrom(m_GroupWithSameTypeDict.at(item->Type()), item);
}

void M3GameCollectionBanner::BackLast() {
    if (!m_LastDropItem)
        return;
    // Relies on the order of the M3ItemState values: any state after InBanner means the tile can
    // no longer be taken back.
    if (m_LastDropItem->State() > M3ItemState::InBanner || !Contains(m_LastDropItem)) {
        Log::Info("Last Item Hided");
        return;
    }
    BackM3Item(m_LastDropItem);
    m_LastDropItem = nullptr;
    // The last tile dropped may have sat in the middle, next to its kind, so the others close the
    // gap.
    SendToSeats();
}

void M3GameCollectionBanner::ReviveBack(int step, Action callback) {
    const std::vector<Ref<M3Item>> sent = Back(step);
    for (const Ref<M3Item>& tile : sent)
        tile->SetSpeed(M3Const::REVIVE_SPEED, M3Const::REVIVE_SPEED);
    if (sent.empty()) {
        // Nothing rests in the bar any more: the back step is over, and whoever waits for it goes on.
        callback();
        return;
    }
    m_ReviveCallback = std::move(callback);
    m_ReviveBackItemList = sent;
}

// Tiles sent by BackLast are not in the revive list and stop at the check below. For a revive of
// three tiles, the third arrival runs the callback.
void M3GameCollectionBanner::BackSuccess(Ref<M3Item> item) {
    RemoveFrom(m_FlyingItemList, item);
    GenFlash4Item(item);
    item->SetSpeed(M3Const::ITEM_DROP_SPEED, M3Const::ITEM_ALIGN_SPEED);
    const auto found = std::find(m_ReviveBackItemList.begin(), m_ReviveBackItemList.end(), item);
    if (found == m_ReviveBackItemList.end())
        return;
    m_ReviveBackItemList.erase(found);
    if (m_ReviveBackItemList.empty()) {
        // The field is emptied before the call, so a callback that starts another revive can store
        // its own without losing it.
        const Action callback = std::exchange(m_ReviveCallback, Action{});
        callback();
    }
}

// Shows a short-lived copy at the tile's place; with 5 layers its z is -6.
void M3GameCollectionBanner::GenFlash4Item(Ref<M3Item> item) {
    if (!board || !item->m_ItemView)
        return;
    SceneObject* ghost = board->GenAppearItem();
    if (!ghost)
        return;
    const Vec3 at = item->m_ItemView->GetObject()->Position();
    ghost->SetPosition({at.x, at.y, -static_cast<float>(board->LayerCount()) - 1});
    board->ShowGhostIcon(*ghost, item);
    // The handle lets the delayed step notice that the copy is already gone.
    const Handle<SceneObject> flash = ghost;
    board->StartRoutine(CommonUtils::DelayWork(FLASH_SECONDS, {board.Get(), [flash] {
                                                                   if (flash)
                                                                       flash->Destroy();
                                                               }}));
}
