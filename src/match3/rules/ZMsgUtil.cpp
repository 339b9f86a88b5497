#include "match3/rules/ZMsgUtil.h"

#include "match3/rules/board/ZEraseElement.h"
#include "tables/Table.h"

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
    if (*action == "ignore")
        return ZEraseMsgHandleType::IGNORE;
    return ZEraseMsgHandleType::DEAL;
}
