#pragma once

#include "platform/base/Ref.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ZEraseElement;
class ZEraseFlow;
class ZEraseMsg;
class ZEraseMsgResponse;

// What swapping two pieces means, by the families of the two pieces, as the swap table says.
class ZSwapOverUtil {
public:
    // A swap that stands only when it makes a match.
    static constexpr std::string_view DEFAULT_ACTION = "Default";

    using Patterns = std::vector<Ref<ZEraseMsg>>;
    using ZSwapAction = void (*)(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                                 ZEraseFlow& bundle, ZEraseMsgResponse& rsp);

    // The planes of a square combination: how many fly, what each delivers and after how many ticks.
    class SquareCombErase {
    public:
        int32_t flyCount = 0;
        std::string msg;
        uint32_t delay = 0;
    };

    // The action for the first piece's family and the second's; the default when the table names none.
    static std::string GetActionName(const std::string& f, const std::string& t);
    // The action of a table name, or null.
    static ZSwapAction FindAction(std::string_view name);
    // from is the piece the player moved, to the one it was swapped with, both in their new cells.
    static ZEraseMsgResponse& DoSwap(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to,
                                     const Patterns& patterns, ZEraseFlow& bundle, ZEraseMsgResponse& rsp);

    static void Default(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                        ZEraseFlow& bundle, ZEraseMsgResponse& rsp);
    static void LineH(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                      ZEraseFlow& bundle, ZEraseMsgResponse& rsp);
    static void LineV(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                      ZEraseFlow& bundle, ZEraseMsgResponse& rsp);
    static void Bomb(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                     ZEraseFlow& bundle, ZEraseMsgResponse& rsp);
    static void SquareBase(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                           ZEraseFlow& bundle, ZEraseMsgResponse& rsp);
    static void EraseColor(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                           ZEraseFlow& bundle, ZEraseMsgResponse& rsp);
    static void LineCross(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                          ZEraseFlow& bundle, ZEraseMsgResponse& rsp);
    static void LineBomb(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                         ZEraseFlow& bundle, ZEraseMsgResponse& rsp);
    static void LineColor(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                          ZEraseFlow& bundle, ZEraseMsgResponse& rsp);
    static void BombColor(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                          ZEraseFlow& bundle, ZEraseMsgResponse& rsp);
    static void SquareColor_Simulation(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to,
                                       const Patterns& patterns, ZEraseFlow& bundle, ZEraseMsgResponse& rsp);
    static void SuperBomb(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                          ZEraseFlow& bundle, ZEraseMsgResponse& rsp);
    static void FullScreen(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                           ZEraseFlow& bundle, ZEraseMsgResponse& rsp);
    static void SquareLineH(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                            ZEraseFlow& bundle, ZEraseMsgResponse& rsp);
    static void SquareLineV(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                            ZEraseFlow& bundle, ZEraseMsgResponse& rsp);
    static void SquareBomb(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                           ZEraseFlow& bundle, ZEraseMsgResponse& rsp);
    static void SuperSquare(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                            ZEraseFlow& bundle, ZEraseMsgResponse& rsp);
    static void SquareCombo(const Ref<ZEraseElement>& from, const Ref<ZEraseElement>& to, const Patterns& patterns,
                            ZEraseFlow& bundle, ZEraseMsgResponse& rsp, const SquareCombErase& comb);
};
