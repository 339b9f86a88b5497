#pragma once

#include "match3/rules/ZEraseDefine.h"
#include "match3/rules/board/ZCoordinate.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

class ZEraseElement;

// One effect on its way over the board: which cells it reaches, after how many ticks, and for how long it holds them.
// Messages of one effect wave share a group id, so that each piece feels the wave once.
class ZEraseMsg {
public:
    uint32_t group_id = 0;
    PatternName name = PatternName::NONE;
    std::string msg;
    std::vector<ZCoordinate> elements;
    ZCoordinate center;
    ZCellShape shape = ZCellShape::CENTER;
    uint32_t segDelay = 0;
    uint32_t segCount = 0;
    bool hasJam = false;
    int32_t color = 0;
};

// What delivering messages or resolving a swap asks of the board, gathered for the flow to apply in one place.
class ZEraseMsgResponse {
public:
    NESTED_NAMED_ENUM(SwapType, INVAILD = 0, REVERSIBLE = 1, IRREVERSIBLE = 2);

    std::vector<Ref<ZEraseMsg>> patterns;
    // Pieces the flow created or replaced while applying the response.
    std::vector<Ref<ZEraseElement>> newElements;
    int32_t score = 0;
    int32_t levelScore = 0;
    int32_t genSpecial = 0;
    SwapType swapType = SwapType::INVAILD;
    bool isSpecialSwap = false;
};
