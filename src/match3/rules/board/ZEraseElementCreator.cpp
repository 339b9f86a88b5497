/*
 * Turns a page's creator lists into the names of new pieces, for the first fill, for refills at
 * generator cells and for gift boxes. The board asks by coordinate; the coordinate selects a
 * weighted list, which rolls a name and, in a separate call, a jelly to lay over it. Refills first
 * use up the names queued for their column. Refills and gift boxes share one jam-bag count, so the
 * order of clear, roll and count matters in both. Collection pieces come from a creator of their
 * own, which the board consults once pieces have dropped.
 */
#include "match3/rules/board/ZEraseElementCreator.h"

#include "core/logs/ZLogger.h"
#include "match3/rules/board/ZEraseRandom.h"
#include "match3/rules/level/ZEraseMapExtraData.h"

#include <algorithm>

CreatorNormal::CreatorNormal(const ZEraseMapData::CreatorData& data, const ZEraseMapExtraData* extraMapData)
    : _elements(data.elements.size(), ZElementName::NULL_),
      _weights(data.elements.size(), 0),
      _creatorType(data.creatorType) {
    // Names and weights stay parallel by index. A jelly entry keeps its slot with weight 0,
    // because its value is a percentage for RollJelly and not a share in the weighted roll.
    for (size_t i = 0; i < data.elements.size(); ++i) {
        const auto& entry = data.elements[i];
        const ZElementName name = ZEnumText::ParseName(entry.k);
        _elements[i] = name;
        if (name == ZElementName::JELLY_L2) {
            _jellyProbability[1] = entry.v;
            _hasJelly = true;
        } else if (name == ZElementName::JELLY_L1) {
            _jellyProbability[0] = entry.v;
            _hasJelly = true;
        } else {
            _weights[i] = entry.v;
            if (!extraMapData)
                continue;
            const auto& modify = extraMapData->defaultDropWeightModify();
            const auto found = modify.find(name);
            if (found == modify.end())
                continue;
            // Logged before the overwrite, so the line shows the page's weight and then its
            // replacement.
            ZLogger::Info("Modify drop {0} {1}->{2}", {ZEnumText::NameOf(name), entry.v, found->second});
            _weights[i] = found->second;
        }
    }
}

const std::vector<ZElementName>& CreatorNormal::elements() const {
    return _elements;
}

const std::vector<int32_t>& CreatorNormal::weights() const {
    return _weights;
}

const std::array<int32_t, 2>& CreatorNormal::jellyProbability() const {
    return _jellyProbability;
}

bool CreatorNormal::hasJelly() const {
    return _hasJelly;
}

CreatorType CreatorNormal::creatorType() const {
    return _creatorType;
}

ZElementName CreatorNormal::RollName() {
    return ZEraseRandom::RandomElementByWeight(_elements, _weights);
}

ZElementName CreatorNormal::RollJelly() {
    if (!_hasJelly)
        return ZElementName::NULL_;
    // The test for above 0 matters because the draw can be 0, which would let a chance of 0
    // succeed. The second level is drawn only after the first fails: with chances 30 and 50, level
    // 1 comes up 31 times in 101, and level 2 in 70/101 * 51/101, about 35 percent.
    if (_jellyProbability[0] > 0 && _jellyProbability[0] >= ZEraseRandom::Range(0, 100))
        return ZElementName::JELLY_L1;
    if (_jellyProbability[1] > 0 && _jellyProbability[1] >= ZEraseRandom::Range(0, 100))
        return ZElementName::JELLY_L2;
    return ZElementName::NULL_;
}

// Zeroes weights but keeps the names, so the indexes still match. The old weights are not kept, so
// this lasts for the creator's life.
void CreatorNormal::ClearElementWeight(const std::vector<ZElementName>& names) {
    for (size_t i = 0; i < _elements.size(); ++i)
        if (std::find(names.begin(), names.end(), _elements[i]) != names.end())
            _weights[i] = 0;
}

CreatorCollection::CreatorCollection(const ZEraseMapData::CollectionTarget& data)
    : _min(data.min), _total(data.total), _isEnable(data.isTarget) {
    for (const std::string& text : data.elements)
        _elements.push_back(ZEnumText::ParseName(text));
}

int32_t CreatorCollection::min() const {
    return _min;
}

int32_t CreatorCollection::total() const {
    return _total;
}

int32_t CreatorCollection::droped() const {
    return _droped;
}

bool CreatorCollection::isEnable() const {
    return _isEnable;
}

// The count includes the collection pieces the board started with, which the map adds at setup.
// With a total of 5 and 5 counted, this turns false.
bool CreatorCollection::needDrop() const {
    return _isEnable && _droped < _total;
}

void CreatorCollection::AddDrops(int32_t count) {
    _droped += count;
}

bool CreatorCollection::hasJelly() const {
    return false;
}

CreatorType CreatorCollection::creatorType() const {
    return CreatorType::Default;
}

ZElementName CreatorCollection::RollName() {
    return ZEraseRandom::RandomElement(_elements);
}

ZElementName CreatorCollection::RollJelly() {
    return ZElementName::NULL_;
}

void CreatorCollection::ClearElementWeight(const std::vector<ZElementName>& names) {
    (void)names;
}

ZEraseElementCreator::ZEraseElementCreator(const ZEraseMapData& mapData, const ZEraseMapExtraData* extraData)
    : _collectionCreator(mapData.collectionTarget),
      _collectionGenPositions(mapData.collectionTarget.genPos),
      _isGenPosition(mapData.width, mapData.height, 0),
      _jamBagCountLimit(mapData.jamBagCountLimit) {
    // Only creator 0 gets the extra data, so replacement weights leave the other creators as the
    // page set them.
    for (size_t i = 0; i < mapData.creators.size(); ++i)
        _creators.push_back(MakeRef<CreatorNormal>(mapData.creators[i], i == 0 ? extraData : nullptr));
    if (mapData.magicBoxCreator)
        _magicBoxCreator = MakeRef<CreatorNormal>(*mapData.magicBoxCreator, nullptr);
    for (const auto& gen : mapData.genPositions) {
        // If a position is listed twice, emplace keeps the first creator.
        _genPositions.emplace(ZCoordinate(gen.x, gen.y), gen.creator);
        _isGenPosition.Set(gen.x, gen.y, 1);
    }
    // Every column gets a queue, empty where the page lists none, so a cell's x indexes this list
    // directly.
    for (int32_t c = 0; c < mapData.width; ++c) {
        std::deque<ZElementName> column;
        if (static_cast<size_t>(c) < mapData.prePlacedElement.size())
            for (ZElementName name : mapData.prePlacedElement[static_cast<size_t>(c)].GetElements())
                column.push_back(name);
        _prePlacedElements.push_back(std::move(column));
    }
}

const std::unordered_map<ZCoordinate, int32_t>& ZEraseElementCreator::genPositions() const {
    return _genPositions;
}

const std::vector<Ref<CreatorNormal>>& ZEraseElementCreator::creators() const {
    return _creators;
}

CreatorCollection& ZEraseElementCreator::collectionCreator() {
    return _collectionCreator;
}

bool ZEraseElementCreator::IsGenPosition(const ZCoordinate& co) const {
    if (_isGenPosition.IsInMap(co.x, co.y))
        return _isGenPosition.At(co.x, co.y) != 0;
    // Generators outside the grid can be found only in the map.
    return _genPositions.contains(co);
}

bool ZEraseElementCreator::IsCollectionGenPosition(const ZCoordinate& co) const {
    return std::find(_collectionGenPositions.begin(), _collectionGenPositions.end(), co) !=
           _collectionGenPositions.end();
}

CreatorNormal& ZEraseElementCreator::CreatorAt(const ZCoordinate& co) {
    const auto found = _genPositions.find(co);
    // A cell without an entry uses creator 0. An index outside the list makes at() throw.
    const size_t index = found == _genPositions.end() ? 0 : static_cast<size_t>(found->second);
    return *_creators.at(index);
}

// Leaves the column queues and the jam-bag limit alone, so a jam bag rolled here is not counted.
ZElementName ZEraseElementCreator::InitElement(const ZCoordinate& co) {
    CreatorNormal* creator = &CreatorAt(co);
    if (creator->creatorType() == CreatorType::Special)
        creator = _creators.at(0).get();
    return creator->RollName();
}

ZElementName ZEraseElementCreator::DropElement(const ZCoordinate& co, CreatorItem*& creator) {
    creator = nullptr;
    if (co.x >= 0 && static_cast<size_t>(co.x) < _prePlacedElements.size()) {
        auto& column = _prePlacedElements[static_cast<size_t>(co.x)];
        if (!column.empty()) {
            const ZElementName name = column.front();
            // The name is taken off the queue even if it is not a fixed element; the refill is
            // then rolled as usual.
            column.pop_front();
            if (ZEraseDefine::IsFixedElement(name))
                return name;
        }
    }
    // Must come before the roll. With a limit of 1, the first jam bag rolled lowers it to 0, and
    // the next call clears the weights before drawing. A negative limit is neither cleared nor
    // counted down.
    if (_jamBagCountLimit == 0)
        ClearJamBagWeights();
    CreatorNormal& drawer = CreatorAt(co);
    const ZElementName name = drawer.RollName();
    CheckJamBag(name);
    // Points into this object's creators, so the caller must not own it. The map reads its type to
    // mark pieces from a special creator.
    creator = &drawer;
    return name;
}

ZElementName ZEraseElementCreator::RollJelly(const ZCoordinate& co) {
    return CreatorAt(co).RollJelly();
}

ZElementName ZEraseElementCreator::GiftBoxDrop() {
    if (_jamBagCountLimit == 0)
        ClearJamBagWeights();
    // Needs a page with a gift-box creator, as the constructor sets it only then. The clearing
    // above does not touch this creator's weights, but its jam bags still lower the limit that
    // refills share.
    const ZElementName name = _magicBoxCreator->RollName();
    CheckJamBag(name);
    return name;
}

bool ZEraseElementCreator::HasJelly() const {
    // The gift-box creator is not asked. The map uses the answer to add a jelly layer when the
    // page has none.
    return std::any_of(_creators.begin(), _creators.end(), [](const auto& creator) { return creator->hasJelly(); });
}

void ZEraseElementCreator::ClearJamBagWeights() {
    for (const auto& creator : _creators)
        creator->ClearElementWeight(_elementNames);
}

void ZEraseElementCreator::CheckJamBag(ZElementName name) {
    // A used-up limit stays at 0, where the next refill clears the jam-bag weights: a gift box may still release a jam
    // bag then, and counting it below 0 would read as no limit at all.
    if (_jamBagCountLimit > 0 && std::find(_elementNames.begin(), _elementNames.end(), name) != _elementNames.end())
        --_jamBagCountLimit;
}

int32_t ZEraseElementCreator::jamBagCountLimit() const {
    return _jamBagCountLimit;
}
