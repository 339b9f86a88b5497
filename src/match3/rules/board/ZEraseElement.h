#pragma once

#include "match3/rules/ZEraseDefine.h"
#include "match3/rules/board/ZCoordinate.h"
#include "platform/base/Ref.h"
#include "schema/tables/Match3.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class ZEraseMsg;

// The queue of visual moves that the board's drop steps leave for the view to play back.
class ZDropInfo {
public:
    // One cell-to-cell move. For GENERATE, state 1 marks a piece from a special creator; the two halves of a move
    // across air cells carry 1 (leaving) and 2 (arriving).
    class Move {
    public:
        ZEraseDropType dropType = ZEraseDropType::NORMAL;
        ZCoordinate from;
        ZCoordinate to;
        int32_t state = 0;
        // The view has started playing this move.
        bool triggered = false;
    };

    void AddDrop(const ZCoordinate& from, const ZCoordinate& to, int32_t state, ZEraseDropType dropType);
    // The queue, the first move first.
    const std::vector<Move>& moves() const;
    bool hasMove() const;
    // The first queued move is a piece appearing at a generator.
    bool isGen() const;
    // The first queued move, not removed, or none; it stands until the queue changes.
    Move* currentMove();
    void finishCurrentMove();
    void Clear();

    Vec2 position() const;
    void SetPosition(Vec2 value);

    float fallingSpeed = 0;

private:
    // The moves are held by value, and the queue keeps its room when it empties: a bot's flow queues and clears a move
    // for nearly every piece at every beat of a fall, and the view plays a handful at a time.
    std::vector<Move> _moves;
    Vec2 _position{};
};

// One piece on the board: a colour, a special, an obstacle or a goal piece, possibly covering several cells. Nearly
// all of its properties come from its element row.
class ZEraseElement {
public:
    static constexpr int MSG_BUFFER_COUNT = 10;

    // A piece whose name has no element row cannot be made; the page check refuses such pages first.
    ZEraseElement(ZElementName name, ZCellShape shape, ZElementLayer layer);

    // Sets the anchor (the bottom-left covered cell) and lists every covered cell, column by column.
    void SetCoordinate(const ZCoordinate& co);
    const std::vector<ZCoordinate>& GetCoordinates() const;
    bool IsMain(const ZCoordinate& co) const;

    int32_t GetCommonValue(CommonIntKey key) const;
    void SetCommonValue(CommonIntKey key, int32_t value);

    const std::string& GetGroupString() const;
    // Becomes another element in place: id, position, state values and queued moves stay; the view is let go.
    void ReplaceElement(ZElementName newNm);
    // False when a message of this non-zero group was handled already; the last ten groups are remembered.
    bool HandleMsg(const ZEraseMsg& msg);
    bool HandleMsgGroup(uint32_t groupId);
    bool IsFestivalCurrency() const;

    int32_t id() const;
    ZElementName name() const;
    const std::string& param() const;
    void SetParam(const std::string& value);
    int32_t energy() const;
    void SetEnergy(int32_t value);
    bool isInCell() const;
    void SetInCell(bool value);
    const ZCoordinate& coordinate() const;
    ZCellShape shape() const;
    const Ref<ZDropInfo>& dropInfo() const;
    const Ref<Config::M3ElementConfig::Row>& data() const;

    ZElementGroup group() const;
    ZElementLayer layer() const;
    int32_t level() const;
    int32_t color() const;
    int32_t width() const;
    int32_t height() const;
    const std::string& resource() const;
    const std::string& prefab() const;
    const std::string& groundLayer() const;
    bool canSwap() const;
    bool canDrop() const;
    bool canShuffle() const;
    bool canErase() const;
    bool forzen() const;
    bool hide_object() const;
    int32_t exploreBlock() const;
    bool pass_same_level_msg() const;
    bool pass_neighbor_msg() const;
    bool SpreadBlock() const;

    // The view showing the piece, if any; the view sets itself here.
    Handle<Object> view;

    // Elements compared and hashed by id, for sets of pieces.
    struct EqualityComparer {
        bool operator()(const Ref<ZEraseElement>& a, const Ref<ZEraseElement>& b) const;
        size_t operator()(const Ref<ZEraseElement>& e) const;
    };

private:
    int32_t _id;
    ZElementName _elementName;
    Ref<Config::M3ElementConfig::Row> _data;
    ZElementLayer _layer;
    ZCellShape _shape;
    ZCoordinate _coordinate;
    std::vector<ZCoordinate> _coordinates;
    int32_t _energy = 0;
    std::array<uint32_t, MSG_BUFFER_COUNT> _msgGroupIdBuffer{};
    std::array<int32_t, COMMON_INT_KEY_COUNT> _commonInValues{};
    Ref<ZDropInfo> _dropInfo;
    bool _isInCell = false;
    std::string _param;
};

using ZEraseElementRef = Ref<ZEraseElement>;
