#include "match3/rules/ZMsgUtil.h"

#include "match3/rules/ZEraseMsg.h"
#include "match3/rules/board/ZEraseElement.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "tables/Table.h"

#include <deque>
#include <functional>
#include <string>
#include <unordered_map>

namespace {

constexpr std::string_view DEFAULT_REACTION = "default";

// What the rows of the message table answered, by row and message. A row answers from a snapshot of its columns, so
// an answer stays right for as long as the same row is in service; a row that replaces it is asked afresh. The rows
// are kept, so that no other row can take the address of one that was let go. A row is asked a handful of the
// messages, so its answers are looked through in the order they came, which costs less than hashing the message;
// they never move once made, as callers keep them.
struct MsgActionCache {
    using Row = Config::M3MsgConfig::Row;
    struct Answer {
        std::string msg;
        std::optional<std::string> action;
    };
    struct RowAnswers {
        Ref<Row> row;
        std::deque<Answer> byMsg;
    };
    std::unordered_map<const Row*, RowAnswers> byRow;
};

// The row's text for the message; nothing without a row.
const std::optional<std::string>& CachedMsgAction(const Ref<Config::M3MsgConfig::Row>& row, std::string_view msg) {
    static const std::optional<std::string> none;
    if (!row)
        return none;
    MsgActionCache::RowAnswers& answers = Service<MsgActionCache>().byRow[row.get()];
    if (!answers.row)
        answers.row = row;
    for (const MsgActionCache::Answer& answer : answers.byMsg)
        if (answer.msg == msg)
            return answer.action;
    return answers.byMsg.emplace_back(MsgActionCache::Answer{std::string(msg), row->GetStringByName(msg)}).action;
}

const std::optional<std::string>& CachedMsgAction(const ZEraseElement& e, std::string_view msg) {
    return CachedMsgAction(Config::Table<Config::M3MsgConfig>::FindBy_Id(e.GetGroupString()), msg);
}

bool SpecialRowSays(std::string_view row, std::string_view msg) {
    const std::optional<std::string>& cell =
        CachedMsgAction(Config::Table<Config::M3MsgConfig>::FindBy_Id(std::string(row)), msg);
    return cell && *cell == ZMsgUtil::TRUE;
}

} // namespace

std::optional<std::string> ZMsgUtil::GetMsgAction(const ZEraseElement& e, std::string_view msg) {
    return CachedMsgAction(e, msg);
}

ZEraseMsgHandleType ZMsgUtil::MsgHandleType(const ZEraseElement& e, std::string_view msg) {
    const std::optional<std::string>& action = CachedMsgAction(e, msg);
    if (!action || action->empty() || e.GetCommonValue(CommonIntKey::PASS_MSG) != 0)
        return ZEraseMsgHandleType::PASS;
    if (*action == GP_IGNORE)
        return ZEraseMsgHandleType::IGNORE;
    return ZEraseMsgHandleType::DEAL;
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
    return SpecialRowSays(GP_NOTIFY_OTHER_LEVEL, msg);
}

bool ZMsgUtil::ShouldNotifyNeighbor(std::string_view msg) {
    return SpecialRowSays(GP_NOTIFY_NEIGHBOR, msg);
}
