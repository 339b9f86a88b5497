#include "match3/rules/ZMsgUtil.h"

#include "match3/rules/ZEraseMsg.h"
#include "match3/rules/board/ZEraseElement.h"
#include "platform/base/Log.h"
#include "tables/Table.h"

namespace {

constexpr std::string_view DEFAULT_REACTION = "default";

bool SpecialRowSays(std::string_view row, std::string_view msg) {
    const auto found = Config::Table<Config::M3MsgConfig>::FindBy_Id(std::string(row));
    if (!found)
        return false;
    const std::optional<std::string> cell = found->GetStringByName(msg);
    return cell && *cell == ZMsgUtil::TRUE;
}

} // namespace

std::optional<std::string> ZMsgUtil::GetMsgAction(const ZEraseElement& e, std::string_view msg) {
    const auto row = Config::Table<Config::M3MsgConfig>::FindBy_Id(e.GetGroupString());
    if (!row)
        return std::nullopt;
    return row->GetStringByName(msg);
}

ZEraseMsgHandleType ZMsgUtil::MsgHandleType(const ZEraseElement& e, std::string_view msg) {
    const std::optional<std::string> action = GetMsgAction(e, msg);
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
    const std::optional<std::string> cell = GetMsgAction(*e, msg.msg);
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
