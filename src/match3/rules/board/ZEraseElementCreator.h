#pragma once

#include "match3/rules/ZEraseDefine.h"
#include "match3/rules/board/ZCoordinate.h"
#include "match3/rules/level/ZEraseMapData.h"

#include <array>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

class ZEraseMapExtraData;

// Draws the names of new pieces.
class CreatorItem {
public:
    virtual ~CreatorItem() = default;
    virtual bool hasJelly() const = 0;
    virtual CreatorType creatorType() const = 0;
    virtual ZElementName RollName() = 0;
    virtual ZElementName RollJelly() = 0;
    virtual void ClearElementWeight(const std::vector<ZElementName>& names) = 0;
};

// A weighted list of pieces, with a chance of jelly on top of each plain colour.
class CreatorNormal : public CreatorItem {
public:
    // The level protect's weights, when given, replace those of the colours it names.
    CreatorNormal(const ZEraseMapData::CreatorData& data, const ZEraseMapExtraData* extraMapData);

    const std::vector<ZElementName>& elements() const;
    const std::vector<int32_t>& weights() const;
    const std::array<int32_t, 2>& jellyProbability() const;
    bool hasJelly() const override;
    CreatorType creatorType() const override;
    ZElementName RollName() override;
    // A draw from 0 to 100 inclusive: a chance of p percent succeeds p + 1 times in 101.
    ZElementName RollJelly() override;
    void ClearElementWeight(const std::vector<ZElementName>& names) override;

private:
    std::vector<ZElementName> _elements;
    std::vector<int32_t> _weights;
    std::array<int32_t, 2> _jellyProbability{};
    bool _hasJelly = false;
    CreatorType _creatorType = CreatorType::Default;
};

// Collection pieces: at least `min` on the board, at most `total` in all.
class CreatorCollection : public CreatorItem {
public:
    explicit CreatorCollection(const ZEraseMapData::CollectionTarget& data);

    int32_t min() const;
    int32_t total() const;
    int32_t droped() const;
    bool isEnable() const;
    bool needDrop() const;
    void AddDrops(int32_t count);
    bool hasJelly() const override;
    CreatorType creatorType() const override;
    ZElementName RollName() override;
    ZElementName RollJelly() override;
    void ClearElementWeight(const std::vector<ZElementName>& names) override;

private:
    int32_t _min;
    int32_t _total;
    int32_t _droped = 0;
    bool _isEnable;
    std::vector<ZElementName> _elements;
};

// The refills of one page board: which creator each generator cell uses, the queued first pieces of each column, the
// page's jam-bag limit, the gift-box creator and the collection creator.
class ZEraseElementCreator {
public:
    ZEraseElementCreator(const ZEraseMapData& mapData, const ZEraseMapExtraData* extraData);

    const std::unordered_map<ZCoordinate, int32_t>& genPositions() const;
    const std::vector<Ref<CreatorNormal>>& creators() const;
    CreatorCollection& collectionCreator();
    bool IsGenPosition(const ZCoordinate& co) const;
    bool IsCollectionGenPosition(const ZCoordinate& co) const;

    // A piece for the first fill of a random cell; a special creator is passed over for creator 0.
    ZElementName InitElement(const ZCoordinate& co);
    // The next refill at a generator cell and the creator that drew it; none for a pre-placed piece.
    ZElementName DropElement(const ZCoordinate& co, CreatorItem*& creator);
    ZElementName RollJelly(const ZCoordinate& co);
    // A piece released by a gift box; gift boxes are not held to the jam-bag limit.
    ZElementName GiftBoxDrop();
    bool HasJelly() const;
    void ClearJamBagWeights();
    void CheckJamBag(ZElementName name);
    int32_t jamBagCountLimit() const;

private:
    CreatorNormal& CreatorAt(const ZCoordinate& co);

    std::vector<Ref<CreatorNormal>> _creators;
    Ref<CreatorNormal> _magicBoxCreator;
    CreatorCollection _collectionCreator;
    std::unordered_map<ZCoordinate, int32_t> _genPositions;
    std::vector<ZCoordinate> _collectionGenPositions;
    // The generating positions as a grid over the board, which the drop asks about for every cell of every step.
    ZMapUtil<uint8_t> _isGenPosition;
    std::vector<std::deque<ZElementName>> _prePlacedElements;
    int32_t _jamBagCountLimit;
    std::vector<ZElementName> _elementNames = {ZElementName::JAM_BAG1, ZElementName::JAM_BAG2, ZElementName::JAM_BAG3};
};
