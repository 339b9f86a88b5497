#pragma once

class ZEraseFlow;
class ZEraseMap;
class ZEraseMsgResponse;

// The board rules that run at fixed points of a turn rather than in answer to a message: after a move, after each
// drop step and at the end of a chain. Each reports whether it did anything.
class ZStableUtil {
public:
    // After a swap that stood and after a double tap.
    static bool StablizeMoveDone(ZEraseMsgResponse& rsp, ZEraseFlow& flow);
    static bool CheckSpreadSand(ZEraseMsgResponse& rsp, ZEraseFlow& flow);
    static bool CheckIceBergs(ZEraseMsgResponse& rsp, ZEraseFlow& flow);
    static bool CheckJewelryBoxs(ZEraseMsgResponse& rsp, ZEraseFlow& flow);
    // Fills rsp with what leaves the board after a drop step; the caller plays it when this answers true.
    static bool StablizeDropDone(ZEraseMsgResponse& rsp, ZEraseFlow& bundle);
    // StablizeDropDone's look at every cell of the board.
    static bool StablizeDropDoneOnBoard(ZEraseMsgResponse& rsp, ZEraseFlow& bundle, const ZEraseMap& map);
    // True when the chain goes on because something was scheduled.
    static bool StablizeChainOver(ZEraseFlow& bundle, bool checkShuffle);
    static bool IsEnergyFull(ZEraseFlow& bundle);
    static bool TriggerEnergyItem(ZEraseFlow& bundle);
    static void ShuffleAniamtion(ZEraseFlow& bundle);
};
