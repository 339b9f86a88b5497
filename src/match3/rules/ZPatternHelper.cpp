/*
 * Builds the messages that matches, swaps, taps and special pieces send to the board, with their
 * cells, start delay, block length and group id. The builders all end in NewMsg, which remakes a
 * message from the calling thread's spares or allocates one; a released message returns to the
 * spares through the shared pointer's deleter. PatternMsgs turns found matches into messages,
 * while the erase builders take their cells from ZMapPickeUtil and stagger the delays by distance
 * or list position, using the shared timings. Group ids come from one session counter, which Reset
 * puts back to zero. Several builders also fill output arguments, such as line ends or ray times.
 */
#include "match3/rules/ZPatternHelper.h"

#include "match3/rules/ZEraseMsg.h"
#include "match3/rules/ZMapPickeUtil.h"
#include "match3/rules/ZPatternUtil.h"
#include "match3/rules/board/ZEraseMapBase.h"
#include "match3/rules/timeline/ZSegmentConfig.h"
#include "platform/base/Service.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <span>

namespace {

// The last message group id handed out in this session.
struct MessageGroupIds {
    // Raised before it is handed out, so the first id is 1 and 0 remains the value of messages
    // made without a group.
    uint32_t G_id = 0;
};

const ZSegmentConfig& Seg() {
    return ZEraseConfig::segConfig();
}

// Messages are made by the thousand in a turn (each trial swap of the bot fires a few, a line one for every cell it
// crosses) and let go together with the responses that hold them. A message let go goes back to its thread's spares,
// with the room of its name and its cells, and so does the block of its shared count, so that making the next one
// takes no allocation. Under the address sanitizer nothing is kept, so that a message used after its release is seen.
#if defined(__SANITIZE_ADDRESS__)
#define ZMSG_KEEPS_NO_SPARES 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZMSG_KEEPS_NO_SPARES 1
#endif
#endif
#ifdef ZMSG_KEEPS_NO_SPARES
// With a limit of zero both Keep and the count allocator refuse at their first comparison, so
// messages and count blocks go straight back to the heap.
constexpr size_t spareLimit = 0;
#else
// Bounds a thread's kept messages over all name sorts together, and its kept count blocks
// separately.
constexpr size_t spareLimit = 4096;
#endif

// Cleared when the thread's spares are gone; being trivially destructible it can still be read after that, by a message
// let go later in the thread's end.
thread_local bool sparesOpen = true;

// The messages let go, sorted by their names' length and end letters, so that a message made again mostly finds one
// that had its name already (most are made under a handful of names, and a name copied over another is a call into the
// string's assignment), and its cells as many.
constexpr size_t nameSorts = 16;

// Mixes length, first and last byte, then masks to 0..15, which works as a remainder because
// nameSorts is a power of two. For "abc": 3 * 5 + 97 * 3 + 99 = 405, and 405 & 15 = 5. A collision
// only costs a name copy, since NewMsg compares the whole name afterwards.
size_t NameSort(std::string_view name) {
    // An empty name has no first or last byte to read, so it gets a fixed sort.
    if (name.empty())
        return 0;
    // The step through unsigned char keeps bytes above 127 from turning into huge sizes by sign
    // extension.
    const auto byte = [&](size_t at) { return static_cast<size_t>(static_cast<unsigned char>(name[at])); };
    return (name.size() * 5 + byte(0) * 3 + byte(name.size() - 1)) & (nameSorts - 1);
}

// Pointers kept over room of their own: a push and a pop are a store and a load, where a vector's own push, pop and
// emptiness go through the library's small templates, which the game's code calls rather than inlines.
template <class T>
struct Stack {
    // Its size is the room available, not the number of items: slots from held onwards hold stale
    // pointers that must not be read or freed.
    std::vector<T*> room;
    size_t held = 0;

    bool Empty() const { return held == 0; }
    // Needs a stack that is not empty, as held would wrap below zero; callers test Empty or a
    // count first.
    T* Pop() { return room[--held]; }
    void Push(T* item) {
        // Grows by half plus 16, so the room goes 0, 16, 40, 76 and a push seldom has to allocate.
        if (held == room.size())
            room.resize(held + held / 2 + 16);
        room[held++] = item;
    }
};

// One thread's released messages and count blocks. The stacks own what they hold as raw pointers,
// so whatever is popped must be given a new owner at once.
struct Spares {
    std::array<Stack<ZEraseMsg>, nameSorts> messages;
    // Equals the sum of held over all the name sorts. Take relies on this to know that its search
    // will end, so each push and pop must adjust it.
    size_t messageCount = 0;
    // Blocks of one size, that of the one shared count type made below.
    Stack<void> counts;
    // Zero until the first block is kept, then the size of all blocks in counts. Mixing sizes
    // would hand out a block too small for its use.
    size_t countSize = 0;

    ~Spares() {
        // Comes before the freeing, so that a message released from here on is deleted directly
        // instead of being pushed onto stacks that are going away.
        sparesOpen = false;
        // Walks to held and not to the end of room, because the slots beyond it still name
        // messages that were handed out again.
        for (const Stack<ZEraseMsg>& sort : messages)
            for (size_t at = 0; at < sort.held; ++at)
                delete sort.room[at];
        for (size_t at = 0; at < counts.held; ++at)
            ::operator delete(counts.room[at]);
    }

    // A message let go under that name's sort, or else under any; none when none is kept.
    ZEraseMsg* Take(std::string_view name) {
        if (messageCount == 0)
            return nullptr;
        Stack<ZEraseMsg>* sort = &messages[NameSort(name)];
        // Tries the name's own sort first, then the sorts from 0 upwards. A count above zero means
        // that one of them holds a message, so the index stays inside the array.
        for (size_t other = 0; sort->Empty(); ++other)
            sort = &messages[other];
        --messageCount;
        return sort->Pop();
    }

    // Takes ownership only when it returns true; on false the caller still has to delete the
    // message.
    bool Keep(ZEraseMsg* msg) {
        if (messageCount >= spareLimit)
            return false;
        // Filed under the name the message carries at its release, so that the next request for
        // that name finds it with the text in place.
        messages[NameSort(msg->msg)].Push(msg);
        ++messageCount;
        return true;
    }
};

// The calling thread's spares, made on first use, or null once they are destroyed. The flag is
// tested before the thread_local is named, since touching it after its destruction would be
// undefined. A message released on another thread than its maker's joins the releasing thread's
// spares.
Spares* ThreadSpares() {
    if (!sparesOpen)
        return nullptr;
    thread_local Spares spares;
    return &spares;
}

// The deleter of the shared message, run when its last owner goes. A kept message is not
// destroyed, which is why its string and vector hold on to their capacity.
struct ReleaseMsg {
    void operator()(ZEraseMsg* msg) const noexcept {
        Spares* spares = ThreadSpares();
        if (!spares || !spares->Keep(msg))
            delete msg;
    }
};

// Allocates the shared pointer's count block. The library rebinds it to its own block type, so T
// here is that type and not the message, and the block is returned separately, after the last weak
// reference is gone too.
template <class T>
struct CountAllocator {
    // Plain operator new promises no more than the default alignment, so a stricter type could not
    // live in these blocks.
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    using value_type = T;

    CountAllocator() = default;
    // Needed for rebinding to the library's block type; there is no state to carry over.
    template <class U>
    CountAllocator(const CountAllocator<U>&) noexcept {}

    T* allocate(size_t n) {
        Spares* spares = ThreadSpares();
        // A spare fits only a request for a single object of exactly the kept size; other requests
        // go to the heap.
        if (n == 1 && spares && spares->countSize == sizeof(T) && !spares->counts.Empty())
            return static_cast<T*>(spares->counts.Pop());
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    void deallocate(T* block, size_t n) noexcept {
        Spares* spares = ThreadSpares();
        // The first block kept settles the size. Later blocks of another size, arrays and blocks
        // beyond the limit are freed instead.
        if (n == 1 && spares && spares->counts.held < spareLimit &&
            (spares->countSize == 0 || spares->countSize == sizeof(T))) {
            spares->countSize = sizeof(T);
            spares->counts.Push(block);
            return;
        }
        ::operator delete(block);
    }
    template <class U>
    bool operator==(const CountAllocator<U>&) const noexcept {
        // The allocator has no state and its blocks come from the global operator new, so one
        // instance may release what another allocated, even on another thread.
        return true;
    }
};

// A field added to the message must be put back to its default where a message let go is made again.
static_assert(sizeof(ZEraseMsg) == 96, "every field of a message let go is reset in NewMsg");

// Makes a message from a spare or from new and puts each field in a known state. Name and cells
// are copied, so the caller's views need to last only for the call. Left out, segCount and group
// are 0; centre, colour, pattern name and jam flag stay at their defaults until the builder sets
// them.
Ref<ZEraseMsg> NewMsg(std::string_view name, std::span<const ZCoordinate> elements, uint32_t segDelay,
                      uint32_t segCount = 0, uint32_t group = 0) {
    Spares* spares = ThreadSpares();
    ZEraseMsg* msg = spares ? spares->Take(name) : nullptr;
    if (msg) {
        // The fields set below are not cleared, and the name and the cells keep their room.
        msg->name = PatternName::NONE;
        msg->center = ZCoordinate{};
        msg->hasJam = false;
        msg->color = 0;
    } else {
        msg = new ZEraseMsg();
    }
    // The message gets its owner before the string and vector work that may throw. If the count
    // block itself cannot be allocated, the shared pointer's constructor calls the deleter on the
    // message, so it does not leak.
    Ref<ZEraseMsg> ref(std::shared_ptr<ZEraseMsg>(msg, ReleaseMsg{}, CountAllocator<ZEraseMsg>{}));
    // A message let go mostly comes back under the name it had, which then stays as it is.
    if (msg->msg.size() != name.size() ||
        (!name.empty() && std::memcmp(msg->msg.data(), name.data(), name.size()) != 0))
        msg->msg.assign(name);
    // The cells copied one by one: the library's copy is a call, through two more, for a cell or a few.
    const size_t count = elements.size();
    // Shrinking a vector leaves its capacity alone, so a message that once held many cells can
    // take as many again without allocating.
    if (msg->elements.size() != count)
        msg->elements.resize(count);
    ZCoordinate* cells = msg->elements.data();
    for (size_t at = 0; at < count; ++at)
        cells[at] = elements[at];
    msg->shape = ZCellShape::CENTER;
    msg->segDelay = segDelay;
    msg->segCount = segCount;
    msg->group_id = group;
    return ref;
}

// Lets callers write the cells in braces, which do not convert to a span by themselves here. The
// list's array lives until the end of the calling expression, long enough for the copy.
Ref<ZEraseMsg> NewMsg(std::string_view name, std::initializer_list<ZCoordinate> elements, uint32_t segDelay,
                      uint32_t segCount = 0, uint32_t group = 0) {
    return NewMsg(name, std::span<const ZCoordinate>(elements.begin(), elements.size()), segDelay, segCount, group);
}

// A place without a cell counts as having no jam.
bool CellHasJam(const ZEraseMapBase& map, const ZCoordinate& co) {
    const Ref<ZEraseCell>& cell = map.GetCell(co);
    return cell && cell->hasJam();
}

// The number of the square ring around c on which co lies: from (3,3) to (5,4) it is max(2, 1) =
// 2. Diagonal neighbours are on ring 1, like the side ones.
uint32_t Ring(const ZCoordinate& c, const ZCoordinate& co) {
    return static_cast<uint32_t>(std::max(std::abs(c.x - co.x), std::abs(c.y - co.y)));
}

// Steps along rows and columns: from (3,3) to (5,4) it is 2 + 1 = 3, so equal values form a
// diamond.
uint32_t Manhattan(const ZCoordinate& c, const ZCoordinate& co) {
    return static_cast<uint32_t>(std::abs(c.x - co.x) + std::abs(c.y - co.y));
}

} // namespace

// Messages sharing an id count as one effect: ZMsgUtil::SendMsg runs a piece's handler once per
// group.
uint32_t ZPatternHelper::GetUniqueId() {
    return ++Service<MessageGroupIds>().G_id;
}

// Ids handed out earlier come up again after this, so groups from before the call must no longer
// be compared with new ones.
void ZPatternHelper::Reset() {
    Service<MessageGroupIds>().G_id = 0;
}

// A null list gives no messages. The order is that of the patterns, with a match's jam message
// directly after its erase messages.
ZEraseMsgList ZPatternHelper::PatternMsgs(const ZEraseMapBase& map, const std::vector<Ref<ZErasePattern>>* patterns) {
    ZEraseMsgList msgs;
    if (!patterns)
        return msgs;
    // A row of three sends a message to each of its cells, any other pattern one for all of them.
    size_t count = 0;
    for (const Ref<ZErasePattern>& pt : *patterns)
        count += pt->name == PatternName::THREE ? pt->elements.size() : 1;
    // Counts the erase messages alone: a row of three cells and one other pattern reserve 3 + 1 =
    // 4. A jam message comes on top and may make the list grow.
    msgs.reserve(count);
    for (const Ref<ZErasePattern>& pt : *patterns) {
        if (pt->name == PatternName::THREE)
            DelayErasePattern(*pt, msgs);
        else
            CombieErasePattern(*pt, msgs);
        AddMatchJamPattern(map, *pt, msgs);
    }
    return msgs;
}

// The cells start one after another in the pattern's order, at delays 0, 2 and 4 for three cells.
// The shared group keeps them one match although each cell has its own message.
void ZPatternHelper::DelayErasePattern(const ZErasePattern& pt, ZEraseMsgList& msgs) {
    const uint32_t group = GetUniqueId();
    for (size_t i = 0; i < pt.elements.size(); ++i) {
        auto msg = NewMsg(ZEraseDefine::MsgFromPattern(pt.name), {pt.elements[i]}, static_cast<uint32_t>(2 * i),
                          Seg().Normal_Element_Erase_Seg, group);
        msg->name = pt.name;
        msg->center = pt.center;
        msgs.push_back(std::move(msg));
    }
}

// The whole match goes into one message without delay, since its cells act together around the
// centre.
void ZPatternHelper::CombieErasePattern(const ZErasePattern& pt, ZEraseMsgList& msgs) {
    auto msg = NewMsg(ZEraseDefine::MsgFromPattern(pt.name), pt.elements, 0, Seg().Combie_Special_Seg, GetUniqueId());
    msg->name = pt.name;
    msg->center = pt.center;
    msgs.push_back(std::move(msg));
}

// Adds at most one jam message for a match. The first cell found with jam decides, and the cells
// after it are not looked at.
void ZPatternHelper::AddMatchJamPattern(const ZEraseMapBase& map, const ZErasePattern& pt, ZEraseMsgList& msgs) {
    if (pt.name == PatternName::NONE)
        return;
    for (const ZCoordinate& co : pt.elements) {
        const Ref<ZEraseCell>& cell = map.GetCell(co);
        if (!cell || !cell->hasJam())
            continue;
        // Asks which piece of the jammed cell would take this match's message. The jam spreads
        // only if that is a piece of the NORMAL group; with no taker or another group nothing is
        // added.
        const Ref<ZEraseElement> target = cell->MsgTarget(ZEraseDefine::MsgFromPattern(pt.name), ZCellShape::CENTER);
        if (target && target->group() == ZElementGroup::NORMAL) {
            std::vector<ZCoordinate> cells;
            // Members without a cell on the board are left out of the jam message.
            for (const ZCoordinate& member : pt.elements)
                if (map.GetCell(member))
                    cells.push_back(member);
            msgs.push_back(CreateJamPattern(cells, pt.center, 0));
        }
        // Leaves after the first jammed cell even when it added nothing, so a later jammed cell
        // cannot bring the message back.
        return;
    }
}

Ref<ZEraseMsg> ZPatternHelper::CreateEraseMsg(const std::string& msg, const std::vector<ZCoordinate>& elements,
                                              uint32_t segDelay, uint32_t segCount) {
    return NewMsg(msg, elements, segDelay, segCount);
}

// Keeps the group the caller passes in, so the notice can count as part of the effect that caused
// it rather than as a new one.
Ref<ZEraseMsg> ZPatternHelper::SameLevelPattern(const ZCoordinate& co, uint32_t msgGroupId) {
    auto msg = NewMsg(ZEraseDefine::MSG_OTHER_LEVEL_NOTIFY, {co}, 0, 0, msgGroupId);
    msg->center = co;
    return msg;
}

// Carries the colour along with the caller's group, so that receivers can tell which colour was
// erased beside them; the centre stays at its default.
Ref<ZEraseMsg> ZPatternHelper::NeighborPattern(const std::vector<ZCoordinate>& cos, uint32_t msgGroupId,
                                               int32_t color) {
    auto msg = NewMsg(ZEraseDefine::MSG_NEIGHBOR_NOTIFY, cos, 0, 0, msgGroupId);
    msg->color = color;
    return msg;
}

// Addresses a single cell: that of from when it is special, otherwise that of to, even if neither
// is special. When both are special, from wins. Jam in either cell marks the message.
Ref<ZEraseMsg> ZPatternHelper::SwapPattern(const ZEraseMapBase& map, const ZEraseElement& from,
                                           const ZEraseElement& to) {
    const ZCoordinate at = ZEraseDefine::IsSpecialElement(from.group()) ? from.coordinate() : to.coordinate();
    auto msg = NewMsg(ZEraseDefine::MSG_SWAP, {at}, 0);
    msg->hasJam = CellHasJam(map, from.coordinate()) || CellHasJam(map, to.coordinate());
    return msg;
}

// Unlike the overload with the map, this one addresses both cells, first piece first, and leaves
// the jam flag false.
Ref<ZEraseMsg> ZPatternHelper::SwapPattern(const ZEraseElement& ef, const ZEraseElement& et) {
    auto msg = NewMsg(ZEraseDefine::MSG_SWAP, {ef.coordinate(), et.coordinate()}, 0);
    msg->center = ef.coordinate();
    return msg;
}

Ref<ZEraseMsg> ZPatternHelper::DoubleTapPattern(const ZCoordinate& c) {
    auto msg = NewMsg(ZEraseDefine::MSG_DOUBLE_TAP, {c}, 0);
    msg->center = c;
    return msg;
}

// Gives the jam message no group and no block length; the cells share one delay.
Ref<ZEraseMsg> ZPatternHelper::CreateJamPattern(const std::vector<ZCoordinate>& cos, const ZCoordinate& center,
                                                uint32_t delay) {
    auto msg = NewMsg(ZEraseDefine::MSG_CREATE_JAM, cos, delay);
    msg->center = center;
    return msg;
}

Ref<ZEraseMsg> ZPatternHelper::SpadeTapPattern(const ZCoordinate& c, uint32_t delay) {
    auto msg = NewMsg(ZEraseDefine::MSG_SPADE_TAP, {c}, delay);
    msg->center = c;
    return msg;
}

Ref<ZEraseMsg> ZPatternHelper::BoomSetTapPattern(const ZCoordinate& c) {
    auto msg = NewMsg(ZEraseDefine::MSG_BOOMSET_TAP, {c}, 0);
    msg->center = c;
    return msg;
}

Ref<ZEraseMsg> ZPatternHelper::SpadeItemNormalPattern(const ZCoordinate& c, uint32_t delay) {
    return NewMsg(ZEraseDefine::MSG_SPADE_ITEM_NORMAL, {c}, delay);
}

Ref<ZEraseMsg> ZPatternHelper::NotifyOtherLevel(const std::vector<ZCoordinate>& cos, const ZCoordinate& center,
                                                uint32_t delay) {
    // The delay is not kept: the other layers hear at once.
    auto msg = NewMsg(ZEraseDefine::MSG_OTHER_LEVEL_NOTIFY, cos, 0);
    msg->center = center;
    return msg;
}

Ref<ZEraseMsg> ZPatternHelper::BonusTime(const std::vector<ZCoordinate>& cos) {
    return NewMsg(ZEraseDefine::MSG_BONUS_TIME, cos, 0);
}

// Without a list the centre alone is addressed.
Ref<ZEraseMsg> ZPatternHelper::SquareCombPattern(const std::vector<ZCoordinate>* cos, const ZCoordinate& center,
                                                 const std::string& msg, uint32_t delay) {
    auto message = NewMsg(msg, cos ? *cos : std::vector<ZCoordinate>{center}, delay);
    message->center = center;
    return message;
}

Ref<ZEraseMsg> ZPatternHelper::EraseBombColor(const std::vector<ZCoordinate>& list, const ZCoordinate& center) {
    auto msg = NewMsg(ZEraseDefine::MSG_BOMB_ERASE, list, 0);
    msg->center = center;
    return msg;
}

Ref<ZEraseMsg> ZPatternHelper::EraseSquareSquare_SingleCell(const ZEraseMapBase& map, const ZCoordinate& e,
                                                            uint32_t delay) {
    auto msg = NewMsg(ZEraseDefine::MSG_ROCKET_ERASE, {e}, delay);
    msg->center = e;
    return msg;
}

// Changes the board's state as well as making a message: the chosen piece loses one energy here,
// before the message is sent. A trial call therefore costs energy too. Null means no piece was
// found and nothing changed.
Ref<ZEraseMsg> ZPatternHelper::EnergyBomb(const ZEraseMapBase& map, const ZEraseElement& e) {
    const Ref<ZEraseElement> bomb = ZMapPickeUtil::EneryBobm(map, e);
    if (!bomb)
        return nullptr;
    bomb->SetEnergy(bomb->energy() - 1);
    return NewMsg(ZEraseDefine::MSG_ENERGY_BOMB, {bomb->coordinate()}, 0);
}

Ref<ZEraseMsg> ZPatternHelper::GenIce(const ZEraseMapBase& map, const std::vector<ZCoordinate>& cos) {
    return NewMsg("", cos, 0);
}

// Null when the row offers no cells for jam, so callers must test the result before sending it.
Ref<ZEraseMsg> ZPatternHelper::CreateJamH(const ZEraseMapBase& map, const ZCoordinate& co, float delay) {
    const std::vector<ZCoordinate> cells = ZMapPickeUtil::JamH(map, co);
    if (cells.empty())
        return nullptr;
    // A negative delay is raised to zero first, because converting a negative float to an unsigned
    // number is undefined. Fractions are dropped: 2.7 becomes 2.
    return CreateJamPattern(cells, co, static_cast<uint32_t>(std::max(delay, 0.0f)));
}

Ref<ZEraseMsg> ZPatternHelper::CreateJamV(const ZEraseMapBase& map, const ZCoordinate& co, float delay) {
    const std::vector<ZCoordinate> cells = ZMapPickeUtil::JamV(map, co);
    if (cells.empty())
        return nullptr;
    return CreateJamPattern(cells, co, static_cast<uint32_t>(std::max(delay, 0.0f)));
}

// The caller's hasJam is enough by itself; the centre cell is looked up only when it is false.
// Null means no jam at the source or an empty area.
Ref<ZEraseMsg> ZPatternHelper::CreateJamArea(const ZEraseMapBase& map, const ZCoordinate& center, uint32_t delay,
                                             const std::vector<ZCoordinate>& area, bool hasJam,
                                             const std::vector<ZCoordinate>* src) {
    if (!hasJam && !CellHasJam(map, center))
        return nullptr;
    if (area.empty())
        return nullptr;
    return CreateJamPattern(area, center, delay);
}

// Needs a centre cell that exists, can take jam and already has it, and at least one target. Here
// no flag from the caller can replace the jam in the cell.
Ref<ZEraseMsg> ZPatternHelper::CreateJamBombColor(const std::vector<ZCoordinate>& list, const ZEraseMapBase& map,
                                                  const ZCoordinate& co) {
    const Ref<ZEraseCell>& cell = map.GetCell(co);
    if (!cell || !cell->canGenJam() || !cell->hasJam() || list.empty())
        return nullptr;
    return CreateJamPattern(list, co, 0);
}

// Null entries are skipped; an empty list gives false.
bool ZPatternHelper::HasJamsInElements(const ZEraseMapBase& map, const std::vector<Ref<ZEraseElement>>& elements) {
    return std::any_of(elements.begin(), elements.end(),
                       [&](const Ref<ZEraseElement>& e) { return e && CellHasJam(map, e->coordinate()); });
}

// Adds the messages of one arm of a line, walking outwards from co, and returns the arm's last
// entry for the effect's end. The result is invalid when the arm is empty or ends in an invalid
// entry, and the callers then choose an end outside the board.
ZCoordinate ZPatternHelper::FillInLineMsgByDirection(const ZEraseMapBase& map, const ZCoordinate& co, ZDirection dir,
                                                     uint32_t msgGroup, bool hasJam, ZEraseMsgList& eraseMsgs,
                                                     bool isBooster) {
    // The timings are read once for the whole line, and room is made for a message to each of its cells.
    const ZSegmentConfig& seg = Seg();
    uint32_t delay = seg.LINE_ERASE_WAIT_SEG;
    // Whether jam travels with the line at the current cell. It starts true if the caller brings
    // jam or the starting cell has some.
    bool carrying = hasJam || CellHasJam(map, co);
    const std::vector<ZCoordinate> line = ZMapPickeUtil::SameLineWithDirection(map, co, dir);
    eraseMsgs.reserve(eraseMsgs.size() + line.size());
    for (const ZCoordinate& cellCo : line) {
        if (cellCo != ZCoordinate::invalid) {
            // The erase waits JAM_GEN_PRE_SEG longer than the jam message for the same cell, which
            // uses the bare delay, so the two are spaced by that much.
            eraseMsgs.push_back(NewMsg(ZEraseDefine::MSG_LINE_ERASE, {cellCo}, seg.JAM_GEN_PRE_SEG + delay,
                                       seg.LINE_ERASE_MIN_BLOCK_SEG, msgGroup));
            const Ref<ZEraseCell>& cell = map.GetCell(cellCo);
            if (carrying) {
                // An ordinary line loses its jam at a cell that cannot take any, while a booster
                // carries it across. Take three cells without jam of which the middle one cannot
                // take it: an ordinary line jams the first only, a booster the first and the
                // third.
                carrying = isBooster;
                if (cell && cell->canGenJam()) {
                    // A cell that already has jam needs no message, yet it still passes the jam
                    // on.
                    if (!cell->hasJam())
                        eraseMsgs.push_back(
                            NewMsg(ZEraseDefine::MSG_CREATE_JAM, {cellCo}, delay, seg.LINE_ERASE_MIN_BLOCK_SEG));
                    carrying = true;
                }
            } else {
                // A line without jam picks it up from a jammed cell on its way, which affects the
                // cells after that one.
                carrying = cell && cell->hasJam() && cell->canGenJam();
            }
        }
        // Also advances over invalid entries, so a cell's delay follows its distance along the
        // line and not the number of messages made.
        delay += seg.LINE_ERASE_GAP_SEG;
    }
    return line.empty() ? ZCoordinate::invalid : line.back();
}

// The centre's messages come first, then the left arm, then the right, with the erase messages in
// one group. left and right receive the end points of the line for its effect.
ZEraseMsgList ZPatternHelper::EraseH(const ZEraseMapBase& map, const ZCoordinate& co, ZCoordinate& left,
                                     ZCoordinate& right, bool hasJam, bool ignoreCenter, bool isBooster) {
    ZEraseMsgList msgs;
    // Room for the centre's two messages and one to each cell of the line and past its ends, made at once, where each
    // direction would make more.
    const int32_t length = map.width();
    // A width below zero is taken as zero, since the cast would turn it into an enormous
    // reservation.
    msgs.reserve(static_cast<size_t>(length > 0 ? length : 0) + 4);
    const uint32_t group = GetUniqueId();
    if (!ignoreCenter)
        msgs.push_back(NewMsg(ZEraseDefine::MSG_LINE_ERASE, {co}, 0, Seg().LINE_ERASE_MIN_BLOCK_SEG, group));
    // Depends on the caller's flag alone. Jam lying in the centre cell is noticed by
    // FillInLineMsgByDirection, which starts its arm with it.
    if (hasJam)
        msgs.push_back(NewMsg(ZEraseDefine::MSG_CREATE_JAM, {co}, 0));
    const int32_t out = Seg().LINE_ERASE_EFFECT_OUT;
    left = FillInLineMsgByDirection(map, co, ZDirection::LEFT, group, hasJam, msgs, isBooster);
    // An invalid end lets the effect run out of the board by the same distance on both sides. With
    // a width of 9 and out = 3, left becomes -3 and right 9 + 3 - 1 = 11, each three columns
    // beyond the outer ones, 0 and 8.
    if (left == ZCoordinate::invalid)
        left = {-out, co.y};
    right = FillInLineMsgByDirection(map, co, ZDirection::RIGHT, group, hasJam, msgs, isBooster);
    if (right == ZCoordinate::invalid)
        right = {map.width() + out - 1, co.y};
    return msgs;
}

// The vertical counterpart of EraseH: the arm towards TOP is made first, then the one towards
// BOTTOM.
ZEraseMsgList ZPatternHelper::EraseV(const ZEraseMapBase& map, const ZCoordinate& co, ZCoordinate& up,
                                     ZCoordinate& down, bool hasJam, bool ignoreCenter, bool isBooster) {
    ZEraseMsgList msgs;
    // Room for the centre's two messages and one to each cell of the line and past its ends, made at once, where each
    // direction would make more.
    const int32_t length = map.height();
    msgs.reserve(static_cast<size_t>(length > 0 ? length : 0) + 4);
    const uint32_t group = GetUniqueId();
    if (!ignoreCenter)
        msgs.push_back(NewMsg(ZEraseDefine::MSG_LINE_ERASE, {co}, 0, Seg().LINE_ERASE_MIN_BLOCK_SEG, group));
    if (hasJam)
        msgs.push_back(NewMsg(ZEraseDefine::MSG_CREATE_JAM, {co}, 0));
    const int32_t out = Seg().LINE_ERASE_EFFECT_OUT;
    up = FillInLineMsgByDirection(map, co, ZDirection::TOP, group, hasJam, msgs, isBooster);
    // The top lies at the larger y, so an open upper end is placed above the last row and an open
    // lower end below row 0.
    if (up == ZCoordinate::invalid)
        up = {co.x, map.height() + out - 1};
    down = FillInLineMsgByDirection(map, co, ZDirection::BOTTOM, group, hasJam, msgs, isBooster);
    if (down == ZCoordinate::invalid)
        down = {co.x, -out};
    return msgs;
}

// The blast spreads ring by ring from co. No cells means no messages and no group id used up.
ZEraseMsgList ZPatternHelper::EraseBomb(const ZEraseMapBase& map, const ZCoordinate& co, bool hasJam,
                                        bool ignoreCenter) {
    ZEraseMsgList msgs;
    const std::vector<ZCoordinate> cells = ZMapPickeUtil::Bomb(map, co, ignoreCenter);
    if (cells.empty())
        return msgs;
    const uint32_t group = GetUniqueId();
    // Jam from the caller or in the centre cell jams the whole blast area.
    const bool jam = hasJam || CellHasJam(map, co);
    if (jam)
        msgs.push_back(NewMsg(ZEraseDefine::MSG_CREATE_JAM, {co}, 0, Seg().BOMB_ERASE_MIN_BLOCK_SEG));
    for (const ZCoordinate& c : cells) {
        const uint32_t ring = Ring(co, c);
        // With a gap of 3 and a JAM_GEN_PRE_SEG of 2, a cell on ring 2 would get its jam at 6 and
        // its erase at 2 + 6 = 8.
        msgs.push_back(NewMsg(ZEraseDefine::MSG_BOMB_ERASE, {c},
                              Seg().JAM_GEN_PRE_SEG + Seg().BOMB_ERASE_GAP_SEG * ring, Seg().BOMB_ERASE_MIN_BLOCK_SEG,
                              group));
        if (jam)
            msgs.push_back(NewMsg(ZEraseDefine::MSG_CREATE_JAM, {c}, Seg().BOMB_ERASE_GAP_SEG * ring));
    }
    return msgs;
}

// Picks the targets and times a ray to each. targets, delays and flyTimes run in parallel by
// index, and the old contents are replaced. False means no targets, with the times empty and
// rayFinishTime 0.
bool ZPatternHelper::EraseColorBase(const ZEraseMapBase& map, const ZEraseElement& e, const ZEraseElement& target,
                                    std::vector<ZCoordinate>& targets, std::vector<uint32_t>& delays,
                                    std::vector<uint32_t>& flyTimes, uint32_t& rayFinishTime) {
    // A target without a colour of its own, below 1, makes the board's choice in MaxColor count
    // instead.
    targets = target.color() < 1 ? ZMapPickeUtil::MaxColor(map) : ZMapPickeUtil::SameColor(map, target.color());
    delays.clear();
    flyTimes.clear();
    rayFinishTime = 0;
    if (targets.empty())
        return false;
    const Vec2 from = e.coordinate().ToMapPosition();
    uint32_t latest = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        const Vec2 to = targets[i].ToMapPosition();
        const double distance = std::hypot(static_cast<double>(to.x - from.x), static_cast<double>(to.y - from.y));
        // Flight time is distance over speed with the fraction dropped, capped so that far cells
        // do not hold up the effect.
        const auto fly = std::min(Seg().MAGIC_ERASE_RAY_MAX_SEG,
                                  static_cast<uint32_t>(distance / static_cast<double>(Seg().MAGIC_ERASE_RAY_SPEED)));
        // Rays leave one after another: with an interval of 5 the first three start at 60, 65 and
        // 70.
        const auto start = static_cast<uint32_t>(60 + i * Seg().MAGIC_ERASE_RAY_INTERVAL);
        delays.push_back(start);
        flyTimes.push_back(fly);
        // The last ray to start need not be the last to land: one starting at 60 and flying 20
        // lands at 80, after one starting at 65 and flying 5. Hence the maximum over them all.
        latest = std::max(latest, start + fly);
    }
    rayFinishTime = latest + Seg().MAGIC_ERASE_FINISH_DELAY_SEG;
    return true;
}

// Jam appears on each target as its ray lands, but the erase messages, including that of the piece
// itself, share rayFinishTime, so the colour goes in one stroke.
ZEraseMsgList ZPatternHelper::EraseColor(const ZEraseMapBase& map, const ZEraseElement& e, const ZEraseElement& target,
                                         bool hasJam, std::vector<ZCoordinate>& targets, std::vector<uint32_t>& delays,
                                         std::vector<uint32_t>& flyTimes, uint32_t& rayFinishTime) {
    ZEraseMsgList msgs;
    if (!EraseColorBase(map, e, target, targets, delays, flyTimes, rayFinishTime))
        return msgs;
    const uint32_t group = GetUniqueId();
    msgs.push_back(NewMsg(ZEraseDefine::MSG_SAME_COLOR_ERASE, {e.coordinate()}, rayFinishTime,
                          Seg().MAGIC_ERASE_MIN_BLOCK_SEG, group));
    const bool jam = hasJam || CellHasJam(map, e.coordinate());
    if (jam)
        msgs.push_back(NewMsg(ZEraseDefine::MSG_CREATE_JAM, {e.coordinate()}, Seg().MAGIC_ERASE_RAY_DELAY));
    for (size_t i = 0; i < targets.size(); ++i) {
        msgs.push_back(NewMsg(ZEraseDefine::MSG_SAME_COLOR_ERASE, {targets[i]}, rayFinishTime,
                              Seg().MAGIC_ERASE_MIN_BLOCK_SEG, group));
        if (jam)
            msgs.push_back(NewMsg(ZEraseDefine::MSG_CREATE_JAM, {targets[i]}, delays[i] + flyTimes[i]));
    }
    return msgs;
}

// Turns each target as its ray lands and triggers the targets one by one once the rays are
// finished. With no targets the list is empty and triggerFinishTime is 0.
ZEraseMsgList ZPatternHelper::MagicTurnSpecial(const std::string& turnMsg, const ZEraseMapBase& map,
                                               const ZEraseElement& e, const ZEraseElement& target, bool hasJam,
                                               std::vector<ZCoordinate>& targets, std::vector<uint32_t>& delays,
                                               std::vector<uint32_t>& flyTimes, uint32_t& rayFinishTime,
                                               uint32_t& triggerFinishTime) {
    ZEraseMsgList msgs;
    triggerFinishTime = 0;
    if (!EraseColorBase(map, e, target, targets, delays, flyTimes, rayFinishTime))
        return msgs;
    const bool jam = hasJam || CellHasJam(map, e.coordinate());
    if (jam)
        msgs.push_back(NewMsg(ZEraseDefine::MSG_CREATE_JAM, {e.coordinate()}, Seg().MAGIC_ERASE_RAY_DELAY));
    for (size_t i = 0; i < targets.size(); ++i) {
        const uint32_t landing = delays[i] + flyTimes[i];
        msgs.push_back(NewMsg(turnMsg, {targets[i]}, landing));
        // Triggers are 3 apart: with rayFinishTime 100 and three targets they fall at 100, 103 and
        // 106, and triggerFinishTime becomes 109. Starting from rayFinishTime puts them after the
        // last landing, so a target has been turned before it is triggered.
        msgs.push_back(NewMsg(ZEraseDefine::MSG_TRIGGER, {targets[i]}, rayFinishTime + 3 * static_cast<uint32_t>(i)));
        if (jam)
            msgs.push_back(NewMsg(ZEraseDefine::MSG_CREATE_JAM, {targets[i]}, landing));
    }
    triggerFinishTime = rayFinishTime + 3 * static_cast<uint32_t>(targets.size());
    return msgs;
}

// Overwrites cos with the area and sends one message to each of its cells, all at baseDelay.
ZEraseMsgList ZPatternHelper::EraseSquare(const ZEraseMapBase& map, const ZEraseElement& e,
                                          std::vector<ZCoordinate>& cos, uint32_t baseDelay,
                                          const ZEraseElement* from) {
    ZEraseMsgList msgs;
    cos = ZMapPickeUtil::SquareArea(map, e.coordinate(), false);
    for (const ZCoordinate& co : cos) {
        // Each cell gets a group of its own, unlike in a line or a bomb, so a piece reached
        // through several cells can react to each of them.
        auto msg = NewMsg(ZEraseDefine::MSG_SQUARE_ERASE, {co}, baseDelay, 0, GetUniqueId());
        msg->center = e.coordinate();
        msgs.push_back(std::move(msg));
    }
    return msgs;
}

// Works like EraseSquare on the larger combined area, again with a separate group for each cell.
ZEraseMsgList ZPatternHelper::EraseSquareSquare(const ZEraseMapBase& map, const ZEraseElement& e,
                                                std::vector<ZCoordinate>& cos, uint32_t delay) {
    ZEraseMsgList msgs;
    cos = ZMapPickeUtil::SquareSquareArea(map, e.coordinate());
    for (const ZCoordinate& co : cos) {
        auto msg = NewMsg(ZEraseDefine::MSG_SQUARE_ERASE, {co}, delay, 0, GetUniqueId());
        msg->center = e.coordinate();
        msgs.push_back(std::move(msg));
    }
    return msgs;
}

// Uses straight-line distance instead of EraseBomb's rings, so the blast grows as a circle. Jam
// depends on the caller's flag alone.
ZEraseMsgList ZPatternHelper::EraseSuperBomb(const ZEraseMapBase& map, const ZCoordinate& co, bool hasJam) {
    ZEraseMsgList msgs;
    const uint32_t group = GetUniqueId();
    for (const ZCoordinate& c : ZMapPickeUtil::SuperBomb(map, co)) {
        const double d = std::hypot(static_cast<double>(c.x - co.x), static_cast<double>(c.y - co.y));
        // Rounds to the nearest step: with a gap of 4, a diagonal neighbour at distance 1.41 waits
        // 5.66, rounded to 6.
        const auto gap = static_cast<uint32_t>(std::nearbyint(static_cast<double>(Seg().BOMB_ERASE_GAP_SEG) * d));
        const uint32_t delay = Seg().BOMB_ERASE_SUPER_BOMB_DELAY + Seg().JAM_GEN_PRE_SEG + gap;
        // Erase and jam share one delay here, without the lead that the jam has in EraseBomb.
        msgs.push_back(NewMsg(ZEraseDefine::MSG_LINE_ERASE, {c}, delay, 0, group));
        if (hasJam)
            msgs.push_back(NewMsg(ZEraseDefine::MSG_CREATE_JAM, {c}, delay));
    }
    return msgs;
}

// A wave in the shape of a diamond spreads from co: with an interval of 2, a cell three columns
// and one row away starts 8 later than co. Nothing is looked up on the board, so the caller's list
// decides which cells are hit.
ZEraseMsgList ZPatternHelper::EraseFullScreen(const std::vector<ZCoordinate>& cos, const ZCoordinate& co) {
    ZEraseMsgList msgs;
    const uint32_t group = GetUniqueId();
    for (const ZCoordinate& c : cos)
        msgs.push_back(
            NewMsg(ZEraseDefine::MSG_LINE_ERASE, {c},
                   Seg().FULLSCREEN_DELAY + Seg().JAM_GEN_PRE_SEG + Seg().FULLSCREEN_ERASE_INTERVAL * Manhattan(co, c),
                   Seg().FULLSCREEN_ERASE_BLOCK, group));
    return msgs;
}

// Companion to EraseFullScreen: the same wave without JAM_GEN_PRE_SEG, so each cell's jam is that
// much ahead of its erase. The two delay formulas have to change together. Without jam no group id
// is used up.
ZEraseMsgList ZPatternHelper::CreateJamFullScreen(const std::vector<ZCoordinate>& cos, const ZCoordinate& co,
                                                  bool hasJam) {
    ZEraseMsgList msgs;
    if (!hasJam)
        return msgs;
    const uint32_t group = GetUniqueId();
    for (const ZCoordinate& c : cos)
        msgs.push_back(NewMsg(ZEraseDefine::MSG_CREATE_JAM, {c},
                              Seg().FULLSCREEN_DELAY + Seg().FULLSCREEN_ERASE_INTERVAL * Manhattan(co, c),
                              Seg().FULLSCREEN_ERASE_BLOCK, group));
    return msgs;
}

// Erases in two phases: the rows within one of the centre go first, the cells further up and down
// follow. coodinates receives the cells for the caller.
ZEraseMsgList ZPatternHelper::EraseThreeLine(const ZEraseMapBase& map, const ZCoordinate& co,
                                             std::vector<ZCoordinate>& coodinates) {
    ZEraseMsgList msgs;
    coodinates = ZMapPickeUtil::ThreeLine(map, co);
    const uint32_t group = GetUniqueId();
    for (const ZCoordinate& c : coodinates) {
        const auto dx = static_cast<uint32_t>(std::abs(c.x - co.x));
        const auto dy = static_cast<uint32_t>(std::abs(c.y - co.y));
        // The extra wait of the second phase. With a wait of 10, interval 5, gap 2 and lead 1, a
        // cell 4 columns and 1 row away starts at 1 + 10 + 0 + 8 = 19, one 1 column and 4 rows
        // away at 1 + 10 + 15 + 8 = 34.
        const uint32_t arms = dy >= 2 ? Seg().LINE_ERASE_THREE_WAIT_SEG + Seg().LINE_ERASE_THERR_INTERVAL : 0;
        msgs.push_back(NewMsg(ZEraseDefine::MSG_LINE_ERASE, {c},
                              Seg().JAM_GEN_PRE_SEG + Seg().LINE_ERASE_THREE_WAIT_SEG + arms +
                                  Seg().LINE_ERASE_GAP_SEG * std::max(dx, dy),
                              Seg().LINE_ERASE_MIN_BLOCK_SEG, group));
    }
    return msgs;
}

ZEraseMsgList ZPatternHelper::CreateJamThreeLine(const ZEraseMapBase& map, const ZCoordinate& co) {
    ZEraseMsgList msgs;
    const std::vector<ZCoordinate> cells = ZMapPickeUtil::JamThreeLine(map, co);
    if (cells.empty())
        return msgs;
    const uint32_t group = GetUniqueId();
    for (const ZCoordinate& c : cells) {
        const auto dx = static_cast<uint32_t>(std::abs(c.x - co.x));
        const auto dy = static_cast<uint32_t>(std::abs(c.y - co.y));
        // The same phases as in EraseThreeLine, written differently: the second wait is the first
        // plus that function's arms. With the figures given there, the two cells get jam at 18 and
        // 33, one lead of 1 before their erase, so keep both in step.
        const uint32_t wait = dy < 2 ? Seg().LINE_ERASE_THREE_WAIT_SEG
                                     : Seg().LINE_ERASE_THERR_INTERVAL + 2 * Seg().LINE_ERASE_THREE_WAIT_SEG;
        msgs.push_back(NewMsg(ZEraseDefine::MSG_CREATE_JAM, {c}, wait + Seg().LINE_ERASE_GAP_SEG * std::max(dx, dy),
                              Seg().LINE_ERASE_MIN_BLOCK_SEG, group));
    }
    return msgs;
}

// Splits the list into messages of up to three cells and adds them to the response directly: seven
// cells give messages of 3, 3 and 1, an empty list none.
void ZPatternHelper::EraseLineColor(const std::vector<ZCoordinate>& list, const ZCoordinate& center,
                                    ZEraseMsgResponse& rsp) {
    for (size_t i = 0; i < list.size(); i += 3) {
        // The last slice may be short, and the minimum keeps its end from passing the end of the
        // list.
        const auto end = list.begin() + static_cast<std::ptrdiff_t>(std::min(i + 3, list.size()));
        auto msg = NewMsg(ZEraseDefine::MSG_LINE_ERASE,
                          std::vector<ZCoordinate>(list.begin() + static_cast<std::ptrdiff_t>(i), end), 0);
        msg->center = center;
        rsp.Pattern(msg);
    }
}
