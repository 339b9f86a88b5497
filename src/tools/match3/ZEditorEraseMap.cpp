/*
 * Holds the editable state of a level and converts it to and from a level record. InitMap gives
 * each grid position its own extra info, and has to run before Load, which checks the record
 * against the grid's size. Save and Load both work in two halves: generators and collection cells,
 * then element layers. The base's _width and _height bound the grid, while _realWidth and
 * _realHeight bound what is saved and loaded.
 */
#include "tools/match3/ZEditorEraseMap.h"

#include "match3/rules/level/ZEraseMapData.h"
#include "platform/scene/SceneObject.h"

#include <stdexcept>

namespace ZMatch3Editor {

namespace {

// Saving walks the enum's values from first to last, both included, so the order of the
// enumerators decides which layers are written. Loading takes any layer name that FindLayer knows.
constexpr ZElementLayer firstSavedLayer = ZElementLayer::CIRRUS;
constexpr ZElementLayer lastSavedLayer = ZElementLayer::SAND;

// The record's lists run along x first: with a width of 9, (2, 3) is at 2 + 3 * 9 = 29. Saving and
// loading both have to pass _realWidth, not the grid's width.
size_t IndexOf(int32_t x, int32_t y, int32_t width) {
    return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width);
}

ZElementName ParseNameStrictly(const std::string& text) {
    const std::optional<ZElementName> name = ZEnumText::FindName(text);
    if (!name)
        throw std::invalid_argument("unknown element name \"" + text + "\"");
    return *name;
}

bool HasAnyInLayer(const ZEraseCell& cell, ZElementLayer layer) {
    for (int shape = 0; shape < CELL_SHAPE_COUNT; ++shape)
        if (cell.Get(layer, static_cast<ZCellShape>(shape)))
            return true;
    return false;
}

} // namespace

ZEditorEraseMap::ZEditorCellExtraInfo::ZEditorCellExtraInfo() {
    dropIndex = -1;
    Clean();
}

void ZEditorEraseMap::ZEditorCellExtraInfo::Clean() {
    dropIndex = -1;
    type = CreatorType::Default;
    collectionDrop = false;
    collectPoint = false;
}

void ZEditorEraseMap::InitMap(int32_t w, int32_t h) {
    ZEraseMapBase::InitMap(w, h);
    _realWidth = w;
    _realHeight = h;
    _extraInfos = ZMapUtil<Ref<ZEditorCellExtraInfo>>(w, h, nullptr);
    // Each position needs an object of its own; with a shared one, an edit at one position would
    // show at all of them.
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y)
            _extraInfos.Set(x, y, MakeRef<ZEditorCellExtraInfo>());
}

// Changes only the saved box. Cells and extras outside it stay in memory, so they are left out of
// a save but return when the level grows again.
void ZEditorEraseMap::SetRealSize(int32_t w, int32_t h) {
    _realWidth = w;
    _realHeight = h;
}

int32_t ZEditorEraseMap::realWidth() const {
    return _realWidth;
}

int32_t ZEditorEraseMap::realHeight() const {
    return _realHeight;
}

// Unlike GetExtraInfo this needs no cell, so a generator can be set on a hole; SaveGen passes over
// it as long as the cell is missing.
void ZEditorEraseMap::SetDrop(const ZCoordinate& co, int32_t index, CreatorType type) {
    if (const Ref<ZEditorCellExtraInfo> info = _extraInfos.Get(co.x, co.y)) {
        info->dropIndex = index;
        info->type = type;
    }
}

void ZEditorEraseMap::SetCollectionDrop(const ZCoordinate& co, bool value) {
    if (const Ref<ZEditorCellExtraInfo> info = _extraInfos.Get(co.x, co.y))
        info->collectionDrop = value;
}

void ZEditorEraseMap::SetCollectPoint(const ZCoordinate& co, bool value) {
    if (const Ref<ZEditorCellExtraInfo> info = _extraInfos.Get(co.x, co.y))
        info->collectPoint = value;
}

Ref<ZEditorEraseMap::ZEditorCellExtraInfo> ZEditorEraseMap::GetExtraInfo(const ZCoordinate& co) const {
    if (!GetCell(co))
        return nullptr;
    return _extraInfos.Get(co.x, co.y);
}

bool ZEditorEraseMap::Save(ZEraseMapData& mapData) const {
    SaveGen(mapData);
    SaveLayers(mapData);
    return true;
}

bool ZEditorEraseMap::Load(const ZEraseMapData& mapData) {
    // The grid is fixed: a larger level could not be drawn or edited, and a smaller side than one is no level.
    if (mapData.width < 1 || mapData.height < 1 || mapData.width > _width || mapData.height > _height)
        throw std::invalid_argument("a level of " + std::to_string(mapData.width) + " x " +
                                    std::to_string(mapData.height) + " does not fit the editor's grid of " +
                                    std::to_string(_width) + " x " + std::to_string(_height));
    // Set before the two loaders, since LoadLayers takes its cell count and indexes from these
    // fields. A record refused by the size check above leaves the map as it was.
    _realWidth = mapData.width;
    _realHeight = mapData.height;
    LoadGen(mapData);
    LoadLayers(mapData);
    return true;
}

void ZEditorEraseMap::SaveGen(ZEraseMapData& mapData) const {
    for (int32_t x = 0; x < _realWidth; ++x)
        for (int32_t y = 0; y < _realHeight; ++y) {
            const Ref<ZEditorCellExtraInfo> info = GetExtraInfo({x, y});
            if (!info)
                continue;
            if (info->dropIndex != -1)
                mapData.genPositions.emplace_back(x, y, info->dropIndex);
            if (info->collectionDrop)
                mapData.collectionTarget.genPos.emplace_back(x, y);
            if (info->collectPoint)
                mapData.collectionTarget.collectPos->emplace_back(x, y);
        }
}

void ZEditorEraseMap::SaveLayers(ZEraseMapData& mapData) const {
    const size_t count = static_cast<size_t>(_realWidth) * static_cast<size_t>(_realHeight);
    for (int value = LayerIndex(firstSavedLayer); value <= LayerIndex(lastSavedLayer); ++value) {
        const ZElementLayer layer = LayerAt(value);
        ZEraseMapData::LayerData data;
        data.layer = ZEnumText::NameOf(layer);
        data.elements.assign(count, std::string());
        std::vector<std::string> params(count);
        bool used = false;
        bool anyParam = false;
        for (int32_t x = 0; x < _realWidth; ++x)
            for (int32_t y = 0; y < _realHeight; ++y) {
                const size_t at = IndexOf(x, y, _realWidth);
                const Ref<ZEraseCell>& cell = GetCell(x, y);
                if (!cell) {
                    // A hole is written as NULL_, a cell without a centre piece as EMPTY; on the
                    // OBJECT layer, loading uses the difference to remove cells. Holes alone do
                    // not make a layer used.
                    data.elements[at] = ZEnumText::NameOf(ZElementName::NULL_);
                    continue;
                }
                const Ref<ZEraseElement>& element = cell->Get(layer, ZCellShape::CENTER);
                data.elements[at] = ZEnumText::NameOf(element ? element->name() : ZElementName::EMPTY);
                if (element && !element->param().empty()) {
                    params[at] = element->param();
                    anyParam = true;
                }
                used = used || HasAnyInLayer(*cell, layer);
            }
        if (!used)
            continue;
        // The list has one entry for each cell, blank where a piece has no parameter, so it shares
        // its index with elements. It is left empty if no piece has one, which LoadLayers reads as
        // no parameters.
        if (anyParam)
            data.eleParams = std::move(params);
        mapData.layers.push_back(std::move(data));
    }
}

void ZEditorEraseMap::LoadGen(const ZEraseMapData& mapData) {
    // The index is checked before it looks up the type: with 3 creators, 0 to 2 pass and 3 throws.
    // SaveGen writes only the index, so the type has to come from the creator list.
    for (const ZEraseMapData::GenPos& gen : mapData.genPositions) {
        if (gen.creator < 0 || static_cast<size_t>(gen.creator) >= mapData.creators.size())
            throw std::out_of_range("generator at (" + std::to_string(gen.x) + ", " + std::to_string(gen.y) +
                                    ") names creator " + std::to_string(gen.creator) + " of " +
                                    std::to_string(mapData.creators.size()));
        SetDrop({gen.x, gen.y}, gen.creator, mapData.creators[static_cast<size_t>(gen.creator)].creatorType);
    }
    // Flags are only switched on here, so those already set on the map survive a load; InitMap
    // replaces the extras with fresh ones.
    for (const ZCoordinate& co : mapData.collectionTarget.genPos)
        SetCollectionDrop(co, true);
    if (mapData.collectionTarget.collectPos)
        for (const ZCoordinate& co : *mapData.collectionTarget.collectPos)
            SetCollectPoint(co, true);
}

void ZEditorEraseMap::LoadLayers(const ZEraseMapData& mapData) {
    const size_t count = static_cast<size_t>(_realWidth) * static_cast<size_t>(_realHeight);
    for (const ZEraseMapData::LayerData& data : mapData.layers) {
        const std::optional<ZElementLayer> parsed = ZEnumText::FindLayer(data.layer);
        if (!parsed)
            throw std::invalid_argument("unknown layer \"" + data.layer + "\"");
        const ZElementLayer layer = *parsed;
        // The loop below reads one name for each cell, so a 9 x 9 level needs 81; further names
        // are ignored.
        if (data.elements.size() < count)
            throw std::invalid_argument("layer " + data.layer + " holds " + std::to_string(data.elements.size()) +
                                        " names for " + std::to_string(count) + " cells");
        const bool hasParams = !data.eleParams.empty();
        for (int32_t x = 0; x < _realWidth; ++x)
            for (int32_t y = 0; y < _realHeight; ++y) {
                const size_t at = IndexOf(x, y, _realWidth);
                // Parsed before any skip, so an unknown name fails the load even where no piece
                // would be placed.
                const ZElementName name = ParseNameStrictly(data.elements[at]);
                const ZCoordinate co{x, y};
                Ref<ZEraseElement> element;
                // This layer shapes the board, as NULL_ takes the cell away. A position whose
                // centre is already filled is passed over, which keeps a piece covering several
                // cells from being made again at each of them.
                if (layer == ZElementLayer::OBJECT) {
                    if (name == ZElementName::NULL_) {
                        RemoveCell(co);
                        continue;
                    }
                    if (!GetCell(co) || GetElement(co, ZElementLayer::OBJECT, ZCellShape::CENTER))
                        continue;
                    element = MakeRef<ZEraseElement>(name, ZCellShape::CENTER, ZElementLayer::NULL_);
                } else {
                    // Other layers skip names that IsFixedElement rejects, without an error. They
                    // need an existing cell, so a layer listed after OBJECT puts nothing on the
                    // holes.
                    if (!ZEraseDefine::IsFixedElement(name) || !GetCell(co) ||
                        GetElement(co, layer, ZCellShape::CENTER))
                        continue;
                    element = MakeRef<ZEraseElement>(name, ZCellShape::CENTER, layer);
                }
                if (hasParams && at < data.eleParams.size() && !data.eleParams[at].empty())
                    element->SetParam(data.eleParams[at]);
                // The coordinate is set before the covered positions are asked for, and the same
                // piece is then placed at each of them. The loop goes column by column with y
                // rising, so the first position reached becomes the piece's coordinate.
                element->SetCoordinate(co);
                for (const ZCoordinate& covered : element->GetCoordinates())
                    SetElement(covered, element, false);
            }
    }
}

// Walks the whole grid, so pieces outside the current level size follow the switch too. Pieces
// without a view, such as those just loaded, are passed over.
void ZEditorEraseMap::ChangeElementActive(ZElementLayer layer, bool show) {
    for (int32_t x = 0; x < _width; ++x)
        for (int32_t y = 0; y < _height; ++y) {
            const Ref<ZEraseCell>& cell = GetCell(x, y);
            if (!cell)
                continue;
            const Ref<ZEraseElement> element = cell->GetOrEmpty(layer, ZCellShape::CENTER);
            if (!element)
                continue;
            if (const Handle<Component> view = element->view.As<Component>())
                view->GetObject()->SetActive(show);
        }
}

} // namespace ZMatch3Editor
