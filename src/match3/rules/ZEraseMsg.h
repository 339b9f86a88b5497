#pragma once

#include "match3/rules/ZEraseDefine.h"
#include "match3/rules/board/ZCoordinate.h"
#include "match3/rules/timeline/ZTimelineSegmentBase.h"
#include "platform/base/Callback.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

class IEraseAnim;
class ZEraseElement;
class ZEraseMap;

// One effect on its way over the board: which cells it reaches, after how many ticks, and for how long it holds them.
// Messages of one effect wave share a group id, so that each piece feels the wave once.
class ZEraseMsg {
public:
    // 0: the message belongs to no wave and is accepted every time.
    uint32_t group_id = 0;
    // The match that produced the message; NONE for everything that is not a match.
    PatternName name = PatternName::NONE;
    // The column of the message table.
    std::string msg;
    // The cells reached, in delivery order.
    std::vector<ZCoordinate> elements;
    // Where a special piece made by the match appears.
    ZCoordinate center;
    ZCellShape shape = ZCellShape::CENTER;
    uint32_t segDelay = 0;
    uint32_t segCount = 0;
    // The areas the effect erases also spread jam.
    bool hasJam = false;
    // 1 to 6, or 0: a destroyed piece's colour on neighbour notices, the colour a rainbow cake loses.
    int32_t color = 0;
};

// What delivering messages or resolving a swap asks of the board, gathered for the flow to apply in one place:
// handlers never change the board themselves. Every builder returns the response, so calls chain.
class ZEraseMsgResponse : public IEraseReusableItem {
public:
    NESTED_NAMED_ENUM(SwapType, INVAILD = 0, REVERSIBLE = 1, IRREVERSIBLE = 2);

    // False drops the generation when the response is applied.
    using CanGenerate = Callback<bool(const ZEraseMap& eraseMap, const ZCoordinate& co)>;
    // The appearance of a created piece; when absent the plain appearance plays.
    using GenElement = Callback<std::vector<Ref<IEraseAnim>>(const Ref<ZEraseElement>& e, float delay)>;
    // The change of a replaced piece; when absent the plain change plays.
    using ModifyElement = Callback<std::vector<Ref<IEraseAnim>>(const Ref<ZEraseElement>& oldElement,
                                                                const Ref<ZEraseElement>& newElement, float delay)>;
    using ElementAction = Callback<void(const Ref<ZEraseElement>& e)>;

    class ModifyData {
    public:
        Ref<ZEraseElement> element;
        ZElementName toName = ZElementName::EMPTY;
        float animDelay = 0;
        ModifyElement onModify;
        ElementAction callback;
    };

    class GenData {
    public:
        ZCoordinate co;
        ZElementName name = ZElementName::EMPTY;
        float animDelay = 0;
        CanGenerate canGenerate;
        GenElement generateAnim;
        ElementAction callback;
    };

    class BlockCellData {
    public:
        ZCoordinate co;
        int32_t segCount = 0;
    };

    ZEraseMsgResponse() = default;
    void Reuse() override;

    // A null animation, or a null entry, is left out.
    ZEraseMsgResponse& Animate(const Ref<IEraseAnim>& anim);
    ZEraseMsgResponse& Animate(const std::vector<Ref<IEraseAnim>>& anims);
    // A piece is listed once, however often it is added.
    ZEraseMsgResponse& Erase(const Ref<ZEraseElement>& e);
    // The first request for a cell and a name wins, with its delay and callbacks.
    ZEraseMsgResponse& Gen(const ZCoordinate& co, ZElementName name, float delay, CanGenerate canGenerate = {},
                           GenElement onGenerate = {}, ElementAction callback = {});
    // The first request for a piece and a name wins.
    ZEraseMsgResponse& Modify(const Ref<ZEraseElement>& e, ZElementName n, float delay, ModifyElement onModify = {},
                              ElementAction callback = {});
    bool ContainModifyData(const Ref<ZEraseElement>& e, ZElementName n) const;
    // A null message, or a null entry, is left out.
    ZEraseMsgResponse& Pattern(const Ref<ZEraseMsg>& msg);
    ZEraseMsgResponse& Pattern(const std::vector<Ref<ZEraseMsg>>& msgs);
    ZEraseMsgResponse& SwapBack();
    ZEraseMsgResponse& SwapReversible();
    ZEraseMsgResponse& SwapIrreversible();
    ZEraseMsgResponse& SpecialSwap();
    // The points of the score row named by the key, to both scores; an unknown key adds nothing.
    ZEraseMsgResponse& AddScore(std::string_view m3ScoreKey);
    ZEraseMsgResponse& GenSpecial();
    // A cell may be listed several times.
    ZEraseMsgResponse& BlockCell(const ZCoordinate& co, int32_t segCount);
    // A goal item collected without a piece of that name leaving the board.
    ZEraseMsgResponse& Target(ZElementName name);
    // The cells that creations and replacements will change, each once: generated cells first.
    std::vector<ZCoordinate> GetUnstableCoodinats() const;

    const std::vector<Ref<IEraseAnim>>& anims() const;
    const std::vector<Ref<ZEraseMsg>>& patterns() const;
    // In the order the pieces were first added.
    const std::vector<Ref<ZEraseElement>>& erases() const;
    const std::vector<ModifyData>& modifes() const;
    const std::vector<GenData>& gens() const;
    const std::vector<BlockCellData>& blockCells() const;
    const std::vector<ZElementName>& targets() const;
    int32_t score() const;
    int32_t levelScore() const;
    int32_t genSpecial() const;
    SwapType swapType() const;
    bool isSpecialSwap() const;

private:
    std::vector<Ref<IEraseAnim>> _anims;
    std::vector<Ref<ZEraseMsg>> _patterns;
    std::vector<Ref<ZEraseElement>> _erases;
    std::unordered_set<const ZEraseElement*> _erased;
    std::vector<ModifyData> _modifes;
    std::vector<GenData> _gens;
    std::vector<BlockCellData> _blockCells;
    std::vector<ZElementName> _targets;
    int32_t _score = 0;
    int32_t _levelScore = 0;
    int32_t _genSpecial = 0;
    SwapType _swapType = SwapType::INVAILD;
    bool _isSpecialSwap = false;
};
