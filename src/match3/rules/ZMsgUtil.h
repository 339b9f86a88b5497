#pragma once

#include "match3/rules/ZEraseDefine.h"

#include <optional>
#include <string>
#include <string_view>

class ZEraseElement;

// How pieces answer effect messages, read from the message table: a row per element family, a column per message.
class ZMsgUtil {
public:
    // The table cell for the piece's family and the message; none when either is missing.
    static std::optional<std::string> GetMsgAction(const ZEraseElement& e, std::string_view msg);
    // PASS when the cell is empty or the piece lets its own match's messages pass; IGNORE for "ignore"; else DEAL.
    static ZEraseMsgHandleType MsgHandleType(const ZEraseElement& e, std::string_view msg);
};
