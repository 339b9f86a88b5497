#include "match3/rules/ZMsgUtil.h"

#include "match3/rules/ZEraseMsg.h"
#include "match3/rules/board/ZEraseElement.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "tables/Table.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>

namespace {

constexpr std::string_view DEFAULT_REACTION = "default";

using MsgRow = Config::M3MsgConfig::Row;

// A row's text for a message, and how a piece of the row takes the message by that text alone: PASS without a text,
// IGNORE for "ignore", else DEAL; and whether the text is "default" or "true", as the router and the two rows that say
// which messages pass on ask.
struct MsgAnswer {
    std::optional<std::string> action;
    ZEraseMsgHandleType handling = ZEraseMsgHandleType::PASS;
    bool isDefault = false;
    bool isTrue = false;
};

MsgAnswer MakeAnswer(std::optional<std::string> action) {
    const ZEraseMsgHandleType handling = !action || action->empty()       ? ZEraseMsgHandleType::PASS
                                         : *action == ZMsgUtil::GP_IGNORE ? ZEraseMsgHandleType::IGNORE
                                                                          : ZEraseMsgHandleType::DEAL;
    const bool isDefault = action && *action == DEFAULT_REACTION;
    const bool isTrue = action && *action == ZMsgUtil::TRUE;
    return MsgAnswer{std::move(action), handling, isDefault, isTrue};
}

[[gnu::always_inline]] inline uint64_t Word8(const char* bytes) {
    uint64_t word = 0;
    __builtin_memcpy(&word, bytes, sizeof word);
    return word;
}

[[gnu::always_inline]] inline uint32_t Word4(const char* bytes) {
    uint32_t word = 0;
    __builtin_memcpy(&word, bytes, sizeof word);
    return word;
}

// Whether two texts of the same length hold the same bytes, compared a word at a time (the last word overlapping the
// one before), where the library's comparison is a call; message names are a few words long.
[[gnu::always_inline]] inline bool SameBytes(const char* a, const char* b, size_t size) {
    if (size >= sizeof(uint64_t)) {
        for (size_t at = 0; at + sizeof(uint64_t) < size; at += sizeof(uint64_t))
            if (Word8(a + at) != Word8(b + at))
                return false;
        return Word8(a + size - sizeof(uint64_t)) == Word8(b + size - sizeof(uint64_t));
    }
    if (size >= sizeof(uint32_t))
        return Word4(a) == Word4(b) && Word4(a + size - sizeof(uint32_t)) == Word4(b + size - sizeof(uint32_t));
    for (size_t at = 0; at < size; ++at)
        if (a[at] != b[at])
            return false;
    return true;
}

// The engine's own message names, as its builders, segments and the bot hand them over.
constexpr std::array<std::string_view, 25> engineMsgNames = {
    ZEraseDefine::MSG_THREE,
    ZEraseDefine::MSG_DOUBLE_TAP,
    ZEraseDefine::MSG_SWAP,
    ZEraseDefine::MSG_OBJECT_LEVEL_ERASE,
    ZEraseDefine::MSG_OTHER_LEVEL_NOTIFY,
    ZEraseDefine::MSG_LINE_ERASE,
    ZEraseDefine::MSG_BOMB_ERASE,
    ZEraseDefine::MSG_SAME_COLOR_ERASE,
    ZEraseDefine::MSG_SQUARE_ERASE,
    ZEraseDefine::MSG_NEIGHBOR_NOTIFY,
    ZEraseDefine::MSG_CREATE_JAM,
    ZEraseDefine::MSG_SPADE_TAP,
    ZEraseDefine::MSG_BOOMSET_TAP,
    ZEraseDefine::MSG_SPADE_ITEM_NORMAL,
    ZEraseDefine::MSG_BONUS_TIME,
    ZEraseDefine::MSG_TRIGGER,
    ZEraseDefine::MSG_ENERGY_BOMB,
    ZEraseDefine::MSG_SQUARE_LINE_H,
    ZEraseDefine::MSG_SQUARE_LINE_V,
    ZEraseDefine::MSG_SQUARE_BOMB,
    ZEraseDefine::MSG_MAGIC_TURN_LINE,
    ZEraseDefine::MSG_MAGIC_TURN_BOMB,
    ZEraseDefine::MSG_MAGIC_TURN_SQUARE,
    ZEraseDefine::MSG_ROCKET_ERASE,
    ZMsgUtil::GP_NOTIFY_NEIGHBOR,
};

// The message names that the table is asked, each numbered once, in the order they come; the routing's answers are
// kept by number. The rules' own names (the engine's constants, the match names and the two special rows) are
// numbered first and also kept by the address of their bytes, which never change: a name handed over as one of them
// is told by its address, any other by its length and three of its bytes, then compared with the name kept there.
class MsgNames {
public:
    MsgNames() {
        _slots.resize(initialSlots);
        for (const std::string_view name : engineMsgNames)
            Know(name);
        Know(ZMsgUtil::GP_NOTIFY_OTHER_LEVEL);
        for (int p = 0; p < static_cast<int>(PatternName::COUNT); ++p)
            Know(ZEraseDefine::MsgFromPattern(static_cast<PatternName>(p)));
    }

    [[gnu::always_inline]] uint32_t NumberOf(std::string_view msg) {
        const Known& known = _byAddress[AddressSlot(msg)];
        if (known.data == msg.data() && known.size == msg.size() && known.data)
            return known.number;
        // A message's cells are mostly asked one after the other.
        if (_last.size == msg.size() && _last.data && SameBytes(_last.data, msg.data(), msg.size()))
            return _last.number;
        return NumberByBytes(msg);
    }

private:
    // A name's bytes, its length and its number; no bytes for a free place.
    struct Known {
        const char* data = nullptr;
        size_t size = 0;
        uint32_t number = 0;
    };

    static constexpr size_t initialSlots = 128;
    static constexpr size_t addressSlots = 128;

    // Where a name's address is kept: by the address of its bytes.
    [[gnu::always_inline]] static size_t AddressSlot(std::string_view name) {
        const auto address = reinterpret_cast<uintptr_t>(name.data());
        return ((address >> 3) ^ (address >> 10)) & (addressSlots - 1);
    }

    static size_t Hash(std::string_view msg) {
        const size_t size = msg.size();
        if (size == 0)
            return 0;
        const auto byte = [&](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(msg[at])); };
        const uint32_t hash = (static_cast<uint32_t>(size) * 0x9E3779B1U) ^ (byte(0) * 0x85EBCA77U) ^
                              (byte(size - 1) * 0xC2B2AE3DU) ^ (byte(size / 2) * 0x27D4EB2FU);
        return hash ^ (hash >> 15);
    }

    [[gnu::noinline]] uint32_t NumberByBytes(std::string_view msg) {
        const size_t mask = _slots.size() - 1;
        for (size_t at = Hash(msg) & mask;; at = (at + 1) & mask) {
            const Known& slot = _slots[at];
            if (!slot.data)
                return Add(msg, at);
            if (slot.size == msg.size() && SameBytes(slot.data, msg.data(), msg.size())) {
                _last = slot;
                return slot.number;
            }
        }
    }

    // Numbers the name, and keeps its address when no other name holds that place.
    void Know(std::string_view name) {
        const uint32_t number = NumberOf(name);
        Known& known = _byAddress[AddressSlot(name)];
        if (!known.data)
            known = {name.data(), name.size(), number};
    }

    [[gnu::noinline]] uint32_t Add(std::string_view msg, size_t at) {
        const auto number = static_cast<uint32_t>(_names.size());
        const std::string& name = _names.emplace_back(msg);
        _slots[at] = {name.data(), name.size(), number};
        // At most half full, so that a look ends soon at a free place.
        if (2 * _names.size() > _slots.size())
            Grow();
        return number;
    }

    void Grow() {
        std::vector<Known> slots(2 * _slots.size());
        const size_t mask = slots.size() - 1;
        for (const Known& name : _slots) {
            if (!name.data)
                continue;
            size_t at = Hash({name.data, name.size}) & mask;
            while (slots[at].data)
                at = (at + 1) & mask;
            slots[at] = name;
        }
        _slots = std::move(slots);
    }

    // Never moved, as the places point at their bytes.
    std::deque<std::string> _names;
    std::vector<Known> _slots;
    std::array<Known, addressSlots> _byAddress{};
    // The name last told by its bytes.
    Known _last;
};

// A row's answers by message number, each read from the row when the row is first asked that message. The answers
// never move once made.
struct RowAnswers {
    Ref<MsgRow> row;
    std::deque<MsgAnswer> kept;
    std::vector<const MsgAnswer*> byNumber;
};

// A row of the message table as last found under one key, with where it stood in the table's rows and its answers.
// The keys are unique, so while the rows in service hold that very row at that place, a look-up by the key would give
// it again: the check is a comparison, where the look-up hashes the key. A table put into service afresh, its rows
// reordered or a key without a row send the look-up again.
struct KeptRow {
    Ref<MsgRow> row;
    size_t place = 0;
    RowAnswers* answers = nullptr;
};

// What the rows of the message table answered, by row and message. A row answers from a snapshot of its columns, so
// an answer stays right for as long as the same row is in service; a row that replaces it is asked afresh. The rows
// are kept, so that no other row can take the address of one that was let go. The rows of the element families,
// wanted for nearly every message that reaches a cell, and the two rows that say which messages pass on, are kept by
// family and by name.
struct MsgActionCache {
    MsgNames names;
    std::unordered_map<const MsgRow*, RowAnswers> byRow;
    std::array<KeptRow, static_cast<size_t>(ZElementGroup::COUNT)> byGroup;
    KeptRow neighbour;
    KeptRow otherLevel;

    RowAnswers* AnswersOf(const Ref<MsgRow>& row) {
        if (!row)
            return nullptr;
        RowAnswers& answers = byRow[row.get()];
        if (!answers.row)
            answers.row = row;
        return &answers;
    }

    // The key is worked out only when the row is looked up again.
    template <class Key>
    RowAnswers* AnswersOf(KeptRow& kept, Key key) {
        return AnswersOf(kept, key, Config::Table<Config::M3MsgConfig>::Rows());
    }

    // The same, for a caller that holds the rows in service.
    template <class Key>
    [[gnu::always_inline]] RowAnswers* AnswersOf(KeptRow& kept, Key key, const std::vector<Ref<MsgRow>>& rows) {
        if (kept.row && kept.place < rows.size() && rows[kept.place].get() == kept.row.get())
            return kept.answers;
        return FindAgain(kept, std::string(key()), rows);
    }

    [[gnu::noinline]] RowAnswers* FindAgain(KeptRow& kept, const std::string& key,
                                            const std::vector<Ref<MsgRow>>& rows) {
        kept.row = Config::Table<Config::M3MsgConfig>::FindBy_Id(key);
        kept.place = static_cast<size_t>(std::find(rows.begin(), rows.end(), kept.row) - rows.begin());
        kept.answers = AnswersOf(kept.row);
        return kept.answers;
    }
};

[[gnu::noinline]] const MsgAnswer* ReadAnswer(RowAnswers& answers, std::string_view msg, uint32_t number) {
    if (number >= answers.byNumber.size())
        answers.byNumber.resize(number + 1, nullptr);
    const MsgAnswer* answer = &answers.kept.emplace_back(MakeAnswer(answers.row->GetStringByName(msg)));
    answers.byNumber[number] = answer;
    return answer;
}

// The row's answer to the message of that number; none without a row.
[[gnu::always_inline]] inline const MsgAnswer* CachedAnswer(RowAnswers* answers, std::string_view msg,
                                                            uint32_t number) {
    if (!answers)
        return nullptr;
    if (number < answers->byNumber.size())
        if (const MsgAnswer* answer = answers->byNumber[number])
            return answer;
    return ReadAnswer(*answers, msg, number);
}

[[gnu::always_inline]] inline RowAnswers* AnswersOf(MsgActionCache& cache, const ZEraseElement& e,
                                                    const std::vector<Ref<MsgRow>>& rows) {
    const auto group = static_cast<size_t>(e.group());
    if (group >= cache.byGroup.size())
        return cache.AnswersOf(Config::Table<Config::M3MsgConfig>::FindBy_Id(e.GetGroupString()));
    return cache.AnswersOf(cache.byGroup[group], [&] { return e.GetGroupString(); }, rows);
}

RowAnswers* AnswersOf(MsgActionCache& cache, const ZEraseElement& e) {
    return AnswersOf(cache, e, Config::Table<Config::M3MsgConfig>::Rows());
}

const MsgAnswer* CachedAnswer(const ZEraseElement& e, std::string_view msg) {
    MsgActionCache& cache = Service<MsgActionCache>();
    return CachedAnswer(AnswersOf(cache, e), msg, cache.names.NumberOf(msg));
}

const std::optional<std::string>& CachedMsgAction(const ZEraseElement& e, std::string_view msg) {
    static const std::optional<std::string> none;
    const MsgAnswer* answer = CachedAnswer(e, msg);
    return answer ? answer->action : none;
}

// How the piece takes the message by the row's answer and its own mark for its match's messages.
[[gnu::always_inline]] inline ZEraseMsgHandleType HandlingOf(const MsgAnswer* answer, const ZEraseElement& e) {
    if (!answer || answer->handling == ZEraseMsgHandleType::PASS || e.GetCommonValue(CommonIntKey::PASS_MSG) != 0)
        return ZEraseMsgHandleType::PASS;
    return answer->handling;
}

bool SpecialRowSays(KeptRow MsgActionCache::* kept, std::string_view row, std::string_view msg) {
    MsgActionCache& cache = Service<MsgActionCache>();
    const MsgAnswer* answer =
        CachedAnswer(cache.AnswersOf(cache.*kept, [row] { return row; }), msg, cache.names.NumberOf(msg));
    return answer && answer->isTrue;
}

} // namespace

ZMsgRouting::Taker ZMsgRouting::FirstTaker(const ZEraseElement* const* pieces, size_t count, std::string_view msg) {
    MsgActionCache& cache = Service<MsgActionCache>();
    const uint32_t number = cache.names.NumberOf(msg);
    const std::vector<Ref<MsgRow>>& rows = Config::Table<Config::M3MsgConfig>::Rows();
    for (size_t at = 0; at < count; ++at) {
        const ZEraseElement& piece = *pieces[at];
        const ZEraseMsgHandleType handling =
            HandlingOf(CachedAnswer(AnswersOf(cache, piece, rows), msg, number), piece);
        if (handling != ZEraseMsgHandleType::PASS)
            return {at, handling};
    }
    return {count, ZEraseMsgHandleType::PASS};
}

std::optional<std::string> ZMsgUtil::GetMsgAction(const ZEraseElement& e, std::string_view msg) {
    return CachedMsgAction(e, msg);
}

ZEraseMsgHandleType ZMsgUtil::MsgHandleType(const ZEraseElement& e, std::string_view msg) {
    // Asked for every layer of a cell that a message reaches: the row's text is told once, when first read.
    return HandlingOf(CachedAnswer(e, msg), e);
}

ZEraseMsgResponse& ZMsgUtil::SendMsg(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                                     ZEraseMsgResponse& rsp) {
    if (!e)
        return rsp;
    const MsgAnswer* answer = CachedAnswer(*e, msg.msg);
    // No text, an empty one and "ignore" end here.
    if (!answer || answer->handling != ZEraseMsgHandleType::DEAL)
        return rsp;
    const std::string& cell = *answer->action;
    const ZMsgAction action = answer->isDefault ? GetDefaultAction(e->group()) : GetSpecialAction(cell);
    // The piece remembers the wave even when no handler answers it.
    if (!e->HandleMsg(msg))
        return rsp;
    if (!action) {
        Log::Error("No msg action: " + cell + ", group: " + ZEnumText::NameOf(e->group()));
        return rsp;
    }
    action(e, msg, flow, rsp);
    return rsp;
}

bool ZMsgUtil::ShouldNotifyOtherLv(std::string_view msg) {
    return SpecialRowSays(&MsgActionCache::otherLevel, GP_NOTIFY_OTHER_LEVEL, msg);
}

bool ZMsgUtil::ShouldNotifyNeighbor(std::string_view msg) {
    return SpecialRowSays(&MsgActionCache::neighbour, GP_NOTIFY_NEIGHBOR, msg);
}
