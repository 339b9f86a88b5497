#pragma once

#include "match3/rules/ZEraseDefine.h"
#include "match3/rules/board/ZCoordinate.h"
#include "platform/base/Json.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A level page that cannot be played, with the reason.
class ZBadPageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One page of a classic level: its layout, refill rules, goals and limits. The record is also the page's file form,
// a JSON object whose keys are the field names; the level editor writes it and the game reads it.
class ZEraseMapData {
public:
    static constexpr int32_t MAP_VERSION = 3;
    // Pages come from downloaded bundles; anything larger than this is not a page.
    static constexpr size_t MAX_PAGE_TEXT = 1 << 20;
    static constexpr int32_t MAX_SIDE = 32;

    struct LayerData {
        std::string layer;
        // width × height names; cell (x, y) at x + y × width, bottom row first.
        std::vector<std::string> elements;
        // Parameters with the same indexing; empty means none.
        std::vector<std::string> eleParams;

        std::vector<ZElementName> GetElements() const;
    };

    struct PrePlaceList {
        PrePlaceList() = default;
        explicit PrePlaceList(std::vector<std::string> elements);
        // The first drops first.
        std::vector<std::string> elements;

        std::vector<ZElementName> GetElements() const;
    };

    struct KeyValue {
        KeyValue() = default;
        KeyValue(std::string k, int32_t v);
        std::string k;
        // A weight; for JELLY_L1 and JELLY_L2 a chance in percent.
        int32_t v = 0;
    };

    struct CreatorData {
        std::vector<KeyValue> elements;
        CreatorType creatorType = CreatorType::Default;
    };

    struct GenPos {
        GenPos() = default;
        GenPos(int32_t x, int32_t y, int32_t creator);
        int32_t x = 0;
        int32_t y = 0;
        int32_t creator = 0;
    };

    struct Target {
        std::string name;
        int32_t count = 0;
    };

    struct CollectionTarget {
        bool isTarget = false;
        int32_t total = 0;
        int32_t min = 0;
        std::vector<std::string> elements;
        std::vector<ZCoordinate> genPos;
        // Where collection pieces leave the board; shared with the board built from the page.
        Ref<std::vector<ZCoordinate>> collectPos = MakeRef<std::vector<ZCoordinate>>();
    };

    struct CoordinatePair {
        ZCoordinate from;
        ZCoordinate to;
    };

    struct ItemBoosterConfig {
        int32_t normal = 0;
        int32_t special1 = 0;
        int32_t special2 = 0;
        std::vector<ZCoordinate> special1Cells;
        std::vector<ZCoordinate> special2Cells;
    };

    ZEraseMapData();

    // A record from page text, starting from the defaults; enumerations by member name or number. Text that is no
    // page, or fields of the wrong kind, fail with ZBadPageError.
    static Ref<ZEraseMapData> FromJson(std::string_view json);
    // Indented, enumerations by name.
    std::string ToJson() const;
    // A page as the game plays it: read, brought up to the current version and checked. A page that a board could
    // not be built from fails with ZBadPageError and the reason.
    static Ref<ZEraseMapData> LoadPage(std::string_view text);
    // Why a board cannot be built from this page; none when it can. Needs the element table in service.
    std::optional<std::string> FindFault() const;

    void VersionFix();
    bool IsJamLevel() const;
    bool IsCoinLevel() const;
    // Every cell the jam must still cover becomes the count of each jam goal.
    void FixJamTarget();
    const std::vector<std::string>* GetLayer(ZElementLayer layer) const;
    // The OBJECT name at co; NULL off the page.
    ZElementName GetElement(const ZCoordinate& co) const;
    std::vector<ZElementLayer> GetAllLayers() const;

    int32_t version = MAP_VERSION;
    int32_t width = ZEraseDefine::DEFAULT_MAP_W;
    int32_t height = ZEraseDefine::DEFAULT_MAP_H;
    ZMapMode mode = ZMapMode::TILE;
    int32_t limit = 25;
    bool manualCount = false;
    std::vector<LayerData> layers;
    std::vector<PrePlaceList> prePlacedElement;
    std::vector<CreatorData> creators;
    std::optional<CreatorData> magicBoxCreator;
    int32_t jamBagCountLimit = -1;
    std::vector<GenPos> genPositions;
    std::vector<Target> targets;
    CollectionTarget collectionTarget;
    std::vector<CoordinatePair> wormHole;
    ItemBoosterConfig itemBoosterConfig;
    ItemBoosterConfig cellWeightConfig{10, 1, 0, {}, {}};
    ItemBoosterConfig collectionWeightConfig{10, 1, 0, {}, {}};
    std::vector<ZCoordinate> introCells;

private:
    void Read(const Json& json);
    Json Write() const;
};
