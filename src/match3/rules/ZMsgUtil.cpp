#include "match3/rules/ZMsgUtil.h"

#include "match3/rules/ZEraseMsg.h"
#include "match3/rules/board/ZEraseElement.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "tables/Table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>

namespace {

constexpr std::string_view DEFAULT_REACTION = "default";

using MsgRow = Config::M3MsgConfig::Row;

// A row's text for a message, and how a piece of the row takes the message by that text alone: PASS without a text,
// IGNORE for "ignore", else DEAL.
struct MsgAnswer {
    std::string msg;
    std::optional<std::string> action;
    ZEraseMsgHandleType handling = ZEraseMsgHandleType::PASS;
};

MsgAnswer MakeAnswer(std::string_view msg, std::optional<std::string> action) {
    const ZEraseMsgHandleType handling = !action || action->empty()       ? ZEraseMsgHandleType::PASS
                                         : *action == ZMsgUtil::GP_IGNORE ? ZEraseMsgHandleType::IGNORE
                                                                          : ZEraseMsgHandleType::DEAL;
    return MsgAnswer{std::string(msg), std::move(action), handling};
}

// A row's answers, in the order they were asked, and the one it gave last: a row is mostly asked the same message
// several times in a row, as when the bot and the look for a move left ask every cell for a double tap.
struct RowAnswers {
    Ref<MsgRow> row;
    std::deque<MsgAnswer> byMsg;
    const MsgAnswer* last = nullptr;
};

bool Answers(const MsgAnswer& answer, std::string_view msg) {
    return answer.msg.size() == msg.size() &&
           (msg.empty() || std::memcmp(answer.msg.data(), msg.data(), msg.size()) == 0);
}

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
// are kept, so that no other row can take the address of one that was let go. A row is asked a handful of the
// messages, so its answers are looked through in the order they came, which costs less than hashing the message;
// they never move once made, as callers keep them. The rows of the element families, wanted for nearly every message
// that reaches a cell, and the two rows that say which messages pass on, are kept by family and by name.
struct MsgActionCache {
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
        const std::vector<Ref<MsgRow>>& rows = Config::Table<Config::M3MsgConfig>::Rows();
        if (kept.row && kept.place < rows.size() && rows[kept.place].get() == kept.row.get())
            return kept.answers;
        kept.row = Config::Table<Config::M3MsgConfig>::FindBy_Id(std::string(key()));
        kept.place = static_cast<size_t>(std::find(rows.begin(), rows.end(), kept.row) - rows.begin());
        kept.answers = AnswersOf(kept.row);
        return kept.answers;
    }
};

// The row's answer to the message; none without a row.
const MsgAnswer* CachedAnswer(RowAnswers* answers, std::string_view msg) {
    if (!answers)
        return nullptr;
    if (answers->last && Answers(*answers->last, msg))
        return answers->last;
    // Most answers differ from the message in length, which is told without a call, and the rest are told apart by
    // their bytes.
    for (const MsgAnswer& answer : answers->byMsg)
        if (Answers(answer, msg)) {
            answers->last = &answer;
            return answers->last;
        }
    answers->last = &answers->byMsg.emplace_back(MakeAnswer(msg, answers->row->GetStringByName(msg)));
    return answers->last;
}

// The row's text for the message; nothing without a row.
const std::optional<std::string>& CachedMsgAction(RowAnswers* answers, std::string_view msg) {
    static const std::optional<std::string> none;
    const MsgAnswer* answer = CachedAnswer(answers, msg);
    return answer ? answer->action : none;
}

const MsgAnswer* CachedAnswer(const ZEraseElement& e, std::string_view msg) {
    MsgActionCache& cache = Service<MsgActionCache>();
    const auto group = static_cast<size_t>(e.group());
    if (group >= cache.byGroup.size())
        return CachedAnswer(cache.AnswersOf(Config::Table<Config::M3MsgConfig>::FindBy_Id(e.GetGroupString())), msg);
    return CachedAnswer(cache.AnswersOf(cache.byGroup[group], [&] { return e.GetGroupString(); }), msg);
}

const std::optional<std::string>& CachedMsgAction(const ZEraseElement& e, std::string_view msg) {
    static const std::optional<std::string> none;
    const MsgAnswer* answer = CachedAnswer(e, msg);
    return answer ? answer->action : none;
}

bool SpecialRowSays(KeptRow MsgActionCache::* kept, std::string_view row, std::string_view msg) {
    MsgActionCache& cache = Service<MsgActionCache>();
    const std::optional<std::string>& cell = CachedMsgAction(cache.AnswersOf(cache.*kept, [row] { return row; }), msg);
    return cell && *cell == ZMsgUtil::TRUE;
}

} // namespace

std::optional<std::string> ZMsgUtil::GetMsgAction(const ZEraseElement& e, std::string_view msg) {
    return CachedMsgAction(e, msg);
}

ZEraseMsgHandleType ZMsgUtil::MsgHandleType(const ZEraseElement& e, std::string_view msg) {
    // Asked for every layer of a cell that a message reaches: the row's text is told once, when first read.
    const MsgAnswer* answer = CachedAnswer(e, msg);
    if (!answer || answer->handling == ZEraseMsgHandleType::PASS || e.GetCommonValue(CommonIntKey::PASS_MSG) != 0)
        return ZEraseMsgHandleType::PASS;
    return answer->handling;
}

ZEraseMsgResponse& ZMsgUtil::SendMsg(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                                     ZEraseMsgResponse& rsp) {
    if (!e)
        return rsp;
    const std::optional<std::string>& cell = CachedMsgAction(*e, msg.msg);
    if (!cell || cell->empty() || *cell == GP_IGNORE)
        return rsp;
    const ZMsgAction action = *cell == DEFAULT_REACTION ? GetDefaultAction(e->group()) : GetSpecialAction(*cell);
    // The piece remembers the wave even when no handler answers it.
    if (!e->HandleMsg(msg))
        return rsp;
    if (!action) {
        Log::Error("No msg action: " + *cell + ", group: " + ZEnumText::NameOf(e->group()));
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
