#include "match3/rules/ZSwapOverUtil.h"

#include "schema/tables/Match3.h"
#include "tables/Table.h"

std::string ZSwapOverUtil::GetActionName(const std::string& f, const std::string& t) {
    const auto row = Config::Table<Config::M3SwapConfig>::FindBy_Id(f);
    if (!row)
        return std::string(DEFAULT_ACTION);
    const std::optional<std::string> action = row->GetStringByName(t);
    if (!action || action->empty())
        return std::string(DEFAULT_ACTION);
    return *action;
}
