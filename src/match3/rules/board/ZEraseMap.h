#pragma once

#include "match3/rules/board/ZEraseElementCreator.h"
#include "match3/rules/board/ZEraseMapBase.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class ZEraseMapData;
class ZEraseMapExtraData;

NAMED_ENUM(ZCellDropState, UNKNOW = 0, BLOCK = 1, FREE = 2);
// Where the piece that feeds a cell comes from.
NAMED_ENUM(ZEraseTopType, REAL = 0, TRANS = 1, AIR = 2);

// The board of one level page: built from the page and the play's extra data, it owns the refill creator, the
// per-cell drop states and weights, the wormholes and collect points, and answers the drop, swap, hint and shuffle
// questions of the turn flow.
class ZEraseMap : public ZEraseMapBase {
public:
    // The page must have passed its check (ZEraseMapData::FindFault).
    ZEraseMap(const Ref<ZEraseMapData>& mapData, const Ref<ZEraseMapExtraData>& extraData, bool isFinalPage);

    const Ref<ZEraseMapData>& mapData() const;
    ZEraseElementCreator& creator();
    const std::vector<ZElementLayer>& mapLayers() const;
    const Ref<std::vector<ZCoordinate>>& collectPoints() const;
    const std::unordered_map<ZCoordinate, ZCoordinate>& wormHoleConnect() const;
    bool hasWormHole() const;
    bool hasFestivalActivity() const;
    bool isFinalPage() const;
    int32_t dropTurn() const;

    // Placing pieces
    // Nothing when the name is NULL or the slot is taken.
    void CreateFixedElement(const ZCoordinate& co, ZElementName e, const std::string& param, ZElementLayer layer,
                            ZCellShape shape);
    // A random first-fill piece that does not make a ready match with the pieces already placed, if it can.
    void CreateRandomElement(const ZCoordinate& co);
    // A colour refilled on the final page of a festival may carry the festival's currency.
    void SetElementParam(ZEraseElement& element);
    std::string GetFestivalCurrencyPrefabName() const;

    int32_t CountElementOfGroup(ZElementGroup group, ZElementLayer layer) const;
    int32_t CountElementOfName(ZElementName name, ZElementLayer layer) const;
    int32_t GetAutoSelectWeight(int32_t x, int32_t y) const;
    int32_t GetCollectionGenWeight(int32_t x, int32_t y) const;
    int32_t itemGenWeight(int32_t x, int32_t y) const;

    // Dropping and refilling, one step at a time
    // One step; the pieces it created or moved, each once, in the order it did.
    std::vector<Ref<ZEraseElement>> DropOneSeg();
    void UpdateDropState();
    ZCellDropState GetDropState(const ZCoordinate& co) const;
    ZCoordinate GetTopCoordinate(const ZCoordinate& co, ZEraseTopType& type) const;
    std::vector<Ref<ZEraseElement>> DropOneTurn(bool& isDropFinished);
    void DoOneDrop(const Ref<ZEraseElement>& e, const ZCoordinate& from, const ZCoordinate& to, ZEraseDropType dropType,
                   bool isSpecialDrop);
    void CheckCollection(const std::vector<Ref<ZEraseElement>>& dropList);
    bool GetHoleEnd(const ZCoordinate& coordinate, ZCoordinate& co) const;

    // Moves, hints and shuffles
    bool CanSwap(const ZCoordinate& cf, const ZCoordinate& ct) const;
    bool SwapElement(const ZCoordinate& cf, const ZCoordinate& ct);
    bool HasPossibleMove();
    // The cells to highlight for one move, empty when there is none.
    std::vector<ZCoordinate> GetHintMove();
    bool CheckAndShuffle(bool force);
    // Cells for placed boosters, colour pieces first, paired when asked; may hold fewer than count.
    std::optional<std::vector<ZCoordinate>> FindItemReplace(int32_t count, bool boosterBeside);
    void DebugMap() const;
    void DebugState() const;

    int32_t continueDropTimes = 0;

    static constexpr int MAX_MATCH_REROLLS = 20;
    static constexpr int MAX_SHUFFLE_ROUNDS = 51;
    static constexpr int MAX_SHUFFLE_EXCHANGES = 30;

private:
    using Stack = std::array<Ref<ZEraseElement>, CELL_LAYER_COUNT - 1>;

    void CreateOneLayer(ZElementLayer layer, const std::vector<ZElementName>& elements,
                        const std::vector<std::string>& eleParams);
    void CreateObjectLayer(const std::vector<ZElementName>& elements, const std::vector<std::string>& eleParams);
    void InitAdditionalInfo(const ZEraseMapData& mapData);
    Ref<ZEraseElement> NewElement(ZElementName name, ZCellShape shape, ZElementLayer layer) const;

    // What the drop states are decided from, per position; true when it differs from what they were last decided from.
    // Wormholes and air cells are fixed when the board is built.
    enum class DropLayout : uint8_t { HOLE, HOLDS, LETS_FALL, GENERATES };
    bool RefreshDropLayout();
    bool IsOccupied(const ZEraseCell& cell) const;
    // Every centre element of layers 0 to 6 moves from one cell to another: a cover rides with its piece.
    void MoveStack(const ZCoordinate& from, const ZCoordinate& to, ZEraseDropType dropType,
                   std::vector<Ref<ZEraseElement>>& order);
    void Generate(const ZCoordinate& co, std::vector<Ref<ZEraseElement>>& order);
    void SlideDiagonally(int32_t y, std::vector<ZCoordinate>& candidates, std::vector<Ref<ZEraseElement>>& order);

    Stack TakeStack(const ZEraseCell& cell);
    void PutStack(const ZCoordinate& co, const Stack& stack);
    bool IsSpecialSwapPair(const ZCoordinate& a, const ZCoordinate& b) const;

    Ref<ZEraseMapData> _mapData;
    ZEraseElementCreator _creator;
    ZMapUtil<ZCellDropState> _mapDropState;
    std::vector<DropLayout> _dropLayout;
    int32_t _dropTurn = 0;
    ZMapUtil<int32_t> _itemGenWeight;
    ZMapUtil<int32_t> _autoSelectWeight;
    ZMapUtil<int32_t> _collectionGenWeight;
    std::vector<ZElementLayer> _mapLayers;
    Ref<std::vector<ZCoordinate>> _collectPoints;
    std::unordered_map<ZCoordinate, ZCoordinate> _wormHoleConnect;
    bool _hasWormHole = false;
    bool _isFinalPage = false;
    Ref<ZEraseMapExtraData> _extraData;
    // The order in which the last drop step created or moved its pieces, for the collection check.
    std::vector<Ref<ZEraseElement>> _lastDropOrder;
    // The board revision at which a drop step last found nothing to do, or 0.
    uint64_t _settledAt = 0;
    // The layout revision at which the drop layout was last worked out, or 0.
    uint64_t _layoutAt = 0;
};
