#pragma once

#include "match3/rules/ZEraseDefine.h"
#include "platform/base/Ref.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class ZEraseElement;
class ZEraseFlow;
class ZEraseMap;
class ZEraseMsg;
class ZEraseMsgResponse;
class ZCoordinate;

// A piece's reaction to an effect message: it reads the piece, the message and the board and writes its verdict
// into the response, which the flow applies later.
using ZMsgAction = void (*)(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                            ZEraseMsgResponse& rsp);

// How pieces answer effect messages, read from the message table: a row per element family, a column per message.
class ZMsgUtil {
public:
    static constexpr std::string_view GP_NOTIFY_NEIGHBOR = "_notify_neighbor";
    static constexpr std::string_view GP_NOTIFY_OTHER_LEVEL = "_notify_other_level";
    static constexpr std::string_view GP_IGNORE = "ignore";
    static constexpr std::string_view TRUE = "true";

    // The table cell for the piece's family and the message; none when either is missing.
    static std::optional<std::string> GetMsgAction(const ZEraseElement& e, std::string_view msg);
    // PASS when the cell is empty or the piece lets its own match's messages pass; IGNORE for "ignore"; else DEAL.
    static ZEraseMsgHandleType MsgHandleType(const ZEraseElement& e, std::string_view msg);

    // Runs the handler that the table names for the piece and the message, once per message group; returns rsp.
    // A family without a row, an empty cell, "ignore" and a repeated group change nothing. A reaction without a
    // handler is logged.
    static ZEraseMsgResponse& SendMsg(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                                      ZEraseMsgResponse& rsp);
    // Whether the message also reaches the other layers of its cell, and the four side neighbours of its pieces.
    static bool ShouldNotifyOtherLv(std::string_view msg);
    static bool ShouldNotifyNeighbor(std::string_view msg);

    // The handler of a family's "default" reaction, and of a named action; null when there is none.
    static ZMsgAction GetDefaultAction(ZElementGroup group);
    static ZMsgAction GetSpecialAction(std::string_view action);

    // Handlers chosen by the piece's family
    static void Empty(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void Normal(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void Sand(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void Spread_Sand(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                            ZEraseMsgResponse& rsp);
    static void Line_H(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void Line_V(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void Bomb(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void Color_Erase(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                            ZEraseMsgResponse& rsp);
    static void Square_Erase(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                             ZEraseMsgResponse& rsp);
    static void Balloon(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void Coin(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void BreadMachine(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                             ZEraseMsgResponse& rsp);
    static void Cirrus(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void Jelly(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void Tire(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void Hanoi(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void Stone(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void Statue(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void Ice(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void Bulb(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void Wood(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void Diamond(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void CollectionGen(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                              ZEraseMsgResponse& rsp);
    static void Dish(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void EnergyBomb(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void RainBowCake(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                            ZEraseMsgResponse& rsp);
    static void GiftBox(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void JamBag(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void Bubble(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void BubbleMachine(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                              ZEraseMsgResponse& rsp);
    static void JewelryBox(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);

    // Named actions of the message table
    static void Ignore(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void GenBomb(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void GenLineH(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void GenLineV(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void GenColorErase(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                              ZEraseMsgResponse& rsp);
    static void GenSquareErase(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                               ZEraseMsgResponse& rsp);
    static void GenBombWithoutScore(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                                    ZEraseMsgResponse& rsp);
    static void GenJam(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void TurnSpecial(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                            ZEraseMsgResponse& rsp);
    static void SquareLineH(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                            ZEraseMsgResponse& rsp);
    static void SquareLineV(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                            ZEraseMsgResponse& rsp);
    static void SquareBomb(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZEraseMsgResponse& rsp);
    static void MagicTurnLineErase(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                                   ZEraseMsgResponse& rsp);
    static void MagicTurnBombErase(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                                   ZEraseMsgResponse& rsp);
    static void MagicTurnSquareErase(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                                     ZEraseMsgResponse& rsp);
    static void RainBowCakeWithoutColor(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow,
                                        ZEraseMsgResponse& rsp);

    // The birth of a special piece from a match: the piece at the match's centre becomes the special.
    static void GenByPattern(const Ref<ZEraseElement>& e, const ZEraseMsg& msg, ZEraseFlow& flow, ZElementName name,
                             ZEraseMsgResponse& rsp, bool genScore);
    // Throws for a name that is none of the five specials.
    static void GenScore(ZElementName name, ZEraseMsgResponse& rsp);
    // A bubble is made only while its cell still holds a piece.
    static bool CanGenerateBubble(const ZEraseMap& map, const ZCoordinate& co);
};

// The routing table's answers for the pieces of one cell at once, as ZEraseCell::MsgTarget asks them: the message's
// name is told once for them all. This way carries no script slot, so a caller takes it only while no script has
// filled one, and asks ZMsgUtil::MsgHandleType of each piece otherwise.
namespace ZMsgRouting {
struct Taker {
    // The place of the first piece that does not let the message pass, or the count when every piece does.
    size_t at = 0;
    ZEraseMsgHandleType handling = ZEraseMsgHandleType::PASS;
};
// What ZMsgUtil::MsgHandleType answers of the pieces in order, up to the first that is not PASS.
[[gnu::visibility("hidden")]] Taker FirstTaker(const ZEraseElement* const* pieces, size_t count, std::string_view msg);
} // namespace ZMsgRouting
