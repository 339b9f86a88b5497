/*
 * Turns matched patterns, board cells and pieces into ZEraseMsg messages through static functions.
 * A ZErasePattern, such as ZPatternUtil finds, goes in beside a read-only board; a single message
 * comes back as a Ref and a wave as a ZEraseMsgList. Some functions instead work on a list or
 * response that the caller passes in, and several waves also take non-const references for cells
 * and times. The class declares no fields, so a call that needs the board is given it.
 */
#pragma once

#include "match3/rules/ZEraseDefine.h"
#include "match3/rules/board/ZCoordinate.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

// Declarations are enough here because the header needs neither the size nor a member of these
// types; code that reads their members must include the full definitions.
class ZEraseElement;
class ZEraseMap;
class ZEraseMapBase;
class ZEraseMsg;
class ZEraseMsgResponse;
class ZErasePattern;

using ZEraseMsgList = std::vector<Ref<ZEraseMsg>>;

// The factory of effect messages: matches, swaps, taps, specials, their combinations and the jam that goes with them.
// It decides when each cell of a wave is hit and for how long it stays blocked, and hands out the group ids.
class ZPatternHelper {
public:
    // No board is passed, so callers working on different boards cannot ask for ids of their own.
    static uint32_t GetUniqueId();
    static void Reset();

    // Matches
    static ZEraseMsgList PatternMsgs(const ZEraseMapBase& map, const std::vector<Ref<ZErasePattern>>* patterns);
    // A pattern from ZPatternUtil::MatchPattern lists its anchor first, then the template's cells,
    // then any extensions. An upright FIVE_ONE_LINE anchored at (2, 3) starts with (2, 3), (2, 4),
    // (2, 5), (2, 6), (2, 7). Its center is chosen separately and need not be the first cell;
    // FindEasyPattern fills in the name and elements but sets no center.
    static void DelayErasePattern(const ZErasePattern& pt, ZEraseMsgList& msgs);
    static void CombieErasePattern(const ZErasePattern& pt, ZEraseMsgList& msgs);
    static void AddMatchJamPattern(const ZEraseMapBase& map, const ZErasePattern& pt, ZEraseMsgList& msgs);

    // Single messages
    static Ref<ZEraseMsg> CreateEraseMsg(const std::string& msg, const std::vector<ZCoordinate>& elements,
                                         uint32_t segDelay, uint32_t segCount);
    static Ref<ZEraseMsg> SameLevelPattern(const ZCoordinate& co, uint32_t msgGroupId);
    // The pattern search treats a colour of 0 or less as no colour, which the signed type here can
    // carry.
    static Ref<ZEraseMsg> NeighborPattern(const std::vector<ZCoordinate>& cos, uint32_t msgGroupId, int32_t color);
    static Ref<ZEraseMsg> SwapPattern(const ZEraseMapBase& map, const ZEraseElement& from, const ZEraseElement& to);
    static Ref<ZEraseMsg> SwapPattern(const ZEraseElement& ef, const ZEraseElement& et);
    static Ref<ZEraseMsg> DoubleTapPattern(const ZCoordinate& c);
    // The delay is unsigned, so a negative result from a caller's subtraction wraps: -1 arrives as
    // 4294967295.
    static Ref<ZEraseMsg> CreateJamPattern(const std::vector<ZCoordinate>& cos, const ZCoordinate& center,
                                           uint32_t delay);
    static Ref<ZEraseMsg> SpadeTapPattern(const ZCoordinate& c, uint32_t delay);
    static Ref<ZEraseMsg> BoomSetTapPattern(const ZCoordinate& c);
    static Ref<ZEraseMsg> SpadeItemNormalPattern(const ZCoordinate& c, uint32_t delay);
    static Ref<ZEraseMsg> NotifyOtherLevel(const std::vector<ZCoordinate>& cos, const ZCoordinate& center,
                                           uint32_t delay);
    static Ref<ZEraseMsg> BonusTime(const std::vector<ZCoordinate>& cos);
    // The cells come by pointer, so unlike a reference the type also admits null.
    static Ref<ZEraseMsg> SquareCombPattern(const std::vector<ZCoordinate>* cos, const ZCoordinate& center,
                                            const std::string& msg, uint32_t delay);
    static Ref<ZEraseMsg> EraseBombColor(const std::vector<ZCoordinate>& list, const ZCoordinate& center);
    static Ref<ZEraseMsg> EraseSquareSquare_SingleCell(const ZEraseMapBase& map, const ZCoordinate& e, uint32_t delay);
    // Takes one charge from the energy bomb that the destroyed piece feeds; null when none does.
    static Ref<ZEraseMsg> EnergyBomb(const ZEraseMapBase& map, const ZEraseElement& e);
    static Ref<ZEraseMsg> GenIce(const ZEraseMapBase& map, const std::vector<ZCoordinate>& cos);

    // Jam
    static Ref<ZEraseMsg> CreateJamH(const ZEraseMapBase& map, const ZCoordinate& co, float delay);
    // The delay is a float here but a uint32_t in CreateJamArea. Whole numbers above 16777216 may
    // be rounded on the way in: 16777217 becomes 16777216.
    static Ref<ZEraseMsg> CreateJamV(const ZEraseMapBase& map, const ZCoordinate& co, float delay);
    static Ref<ZEraseMsg> CreateJamArea(const ZEraseMapBase& map, const ZCoordinate& center, uint32_t delay,
                                        const std::vector<ZCoordinate>& area, bool hasJam,
                                        const std::vector<ZCoordinate>* src);
    // The list comes before the map here, the reverse of CreateJamArea's order.
    static Ref<ZEraseMsg> CreateJamBombColor(const std::vector<ZCoordinate>& list, const ZEraseMapBase& map,
                                             const ZCoordinate& co);
    static bool HasJamsInElements(const ZEraseMapBase& map, const std::vector<Ref<ZEraseElement>>& elements);

    // Effect waves
    static ZEraseMsgList EraseH(const ZEraseMapBase& map, const ZCoordinate& co, ZCoordinate& left, ZCoordinate& right,
                                bool hasJam, bool ignoreCenter, bool isBooster);
    // Give up and down separate variables, since one variable passed for both can hold only one
    // end. The three flags are neighbouring bools, so swapped arguments still compile.
    static ZEraseMsgList EraseV(const ZEraseMapBase& map, const ZCoordinate& co, ZCoordinate& up, ZCoordinate& down,
                                bool hasJam, bool ignoreCenter, bool isBooster);
    // The caller supplies the group id, which lets runs in opposite directions share one group.
    static ZCoordinate FillInLineMsgByDirection(const ZEraseMapBase& map, const ZCoordinate& co, ZDirection dir,
                                                uint32_t msgGroup, bool hasJam, ZEraseMsgList& eraseMsgs,
                                                bool isBooster);
    static ZEraseMsgList EraseBomb(const ZEraseMapBase& map, const ZCoordinate& co, bool hasJam, bool ignoreCenter);
    // The delays and flyTimes have the same type, so exchanging them compiles without complaint.
    static bool EraseColorBase(const ZEraseMapBase& map, const ZEraseElement& e, const ZEraseElement& target,
                               std::vector<ZCoordinate>& targets, std::vector<uint32_t>& delays,
                               std::vector<uint32_t>& flyTimes, uint32_t& rayFinishTime);
    static ZEraseMsgList EraseColor(const ZEraseMapBase& map, const ZEraseElement& e, const ZEraseElement& target,
                                    bool hasJam, std::vector<ZCoordinate>& targets, std::vector<uint32_t>& delays,
                                    std::vector<uint32_t>& flyTimes, uint32_t& rayFinishTime);
    static ZEraseMsgList MagicTurnSpecial(const std::string& turnMsg, const ZEraseMapBase& map, const ZEraseElement& e,
                                          const ZEraseElement& target, bool hasJam, std::vector<ZCoordinate>& targets,
                                          std::vector<uint32_t>& delays, std::vector<uint32_t>& flyTimes,
                                          uint32_t& rayFinishTime, uint32_t& triggerFinishTime);
    // The cell list is a non-const reference; pass a copy if the caller must keep its own list
    // unchanged.
    static ZEraseMsgList EraseSquare(const ZEraseMapBase& map, const ZEraseElement& e, std::vector<ZCoordinate>& cos,
                                     uint32_t baseDelay, const ZEraseElement* from);
    static ZEraseMsgList EraseSquareSquare(const ZEraseMapBase& map, const ZEraseElement& e,
                                           std::vector<ZCoordinate>& cos, uint32_t delay);
    static ZEraseMsgList EraseSuperBomb(const ZEraseMapBase& map, const ZCoordinate& co, bool hasJam);
    // With no map parameter, the cells to work on have to come from the caller's list.
    static ZEraseMsgList EraseFullScreen(const std::vector<ZCoordinate>& cos, const ZCoordinate& co);
    static ZEraseMsgList CreateJamFullScreen(const std::vector<ZCoordinate>& cos, const ZCoordinate& co, bool hasJam);
    static ZEraseMsgList EraseThreeLine(const ZEraseMapBase& map, const ZCoordinate& co,
                                        std::vector<ZCoordinate>& coodinates);
    static ZEraseMsgList CreateJamThreeLine(const ZEraseMapBase& map, const ZCoordinate& co);
    // Nothing is returned, so the outcome reaches the caller through rsp.
    static void EraseLineColor(const std::vector<ZCoordinate>& list, const ZCoordinate& center, ZEraseMsgResponse& rsp);
};
