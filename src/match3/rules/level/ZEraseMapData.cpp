/*
 * Turns the JSON text of a level page into a ZEraseMapData record, checks that a board can be
 * built from it, and writes it back as JSON. FromJson parses the text and Read lays the members it
 * finds over the record's defaults, through small typed readers that throw ZBadPageError on a
 * wrong kind of value. LoadPage then runs FindFault, which judges the fields against each other
 * and returns a reason instead of throwing, and after it VersionFix, which relies on a layout that
 * passed. Write is the counterpart of Read and uses the same keys, so a change to one needs the
 * same change in the other.
 */
#include "match3/rules/level/ZEraseMapData.h"

#include "schema/tables/Match3.h"
#include "tables/Table.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <unordered_set>

namespace {

// Page text is outside input: every value is checked for its kind before it is taken.
[[noreturn]] void Refuse(const std::string& reason) {
    // As this never returns, a reader such as ReadInt can end in a call to it without a return
    // statement.
    throw ZBadPageError(reason);
}

// Whole numbers written as floats are accepted: 3.0 reads as 3. A fraction such as 2.5 falls
// through to the last line and is refused as out of range.
int32_t ReadInt(const Json& value, std::string_view key) {
    if (value.is_number_integer()) {
        const auto number = value.get<int64_t>();
        // An unsigned value beyond the int64_t range wraps when it is taken as one:
        // 18446744073709551615 would become -1 and pass the test below. The unsigned value is
        // therefore compared before the signed one is trusted.
        if (value.is_number_unsigned() && value.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX))
            Refuse(fmt::format("'{}' is out of range", key));
        if (number >= INT32_MIN && number <= INT32_MAX)
            return static_cast<int32_t>(number);
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        // Both bounds are exact as doubles, so a number that passes fits the cast. Casting one
        // outside the range would be undefined behaviour.
        if (std::isfinite(number) && number == std::trunc(number) && number >= INT32_MIN && number <= INT32_MAX)
            return static_cast<int32_t>(number);
    } else {
        Refuse(fmt::format("'{}' is not a number", key));
    }
    Refuse(fmt::format("'{}' is out of range", key));
}

// Numbers are not converted: a 0 or 1 in place of false or true is refused.
bool ReadBool(const Json& value, std::string_view key) {
    if (!value.is_boolean())
        Refuse(fmt::format("'{}' is not true or false", key));
    return value.get<bool>();
}

std::string ReadString(const Json& value, std::string_view key) {
    if (!value.is_string())
        Refuse(fmt::format("'{}' is not a text", key));
    return value.get<std::string>();
}

// Its callers pass members of the page's document, which outlives the call.
const Json& Expect(const Json& value, Json::value_t type, std::string_view key) {
    if (value.type() != type)
        Refuse(fmt::format("'{}' is not {}", key, type == Json::value_t::array ? "a list" : "an object"));
    return value; // NOLINT(bugprone-return-const-ref-from-parameter)
}

// A key that is absent and a key that holds null both give a null pointer, so in either case the
// caller keeps its default. The pointer leads into the parsed document and is valid only as long
// as that is.
const Json* Member(const Json& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

// Calls read for the items in list order. An absent or null list means no calls, while a value of
// another kind is refused, so callers need no check of their own.
template <class F>
void ForEach(const Json& object, std::string_view key, F read) {
    if (const Json* list = Member(object, key))
        for (const Json& item : Expect(*list, Json::value_t::array, key))
            read(item);
}

std::vector<std::string> ReadStrings(const Json& object, std::string_view key) {
    std::vector<std::string> texts;
    ForEach(object, key, [&](const Json& item) { texts.push_back(ReadString(item, key)); });
    return texts;
}

// A layer's parameters: none when the key is absent or null, and a null entry for a cell without one. Older pages
// wrote the list always, with "" for such a cell; they read the same.
std::vector<std::string> ReadParams(const Json& layer) {
    std::vector<std::string> params;
    // A null item still adds an empty string, so entry i stays with cell i: ["3", null, "7"] reads
    // as "3", "", "7". Skipping the null would shift every later parameter by one cell.
    ForEach(layer, "eleParams", [&](const Json& item) {
        params.push_back(item.is_null() ? std::string() : ReadString(item, "eleParams"));
    });
    return params;
}

// The parameters are left out of a layer without any, and stand as null at a cell without one.
Json WriteLayer(const ZEraseMapData::LayerData& layer) {
    Json json{{"layer", layer.layer}, {"elements", layer.elements}};
    // A single filled parameter causes the whole list to be written, because the position is what
    // ties a parameter to its cell: "", "5" becomes [null, "5"]. A list of empty strings is
    // dropped and reads back as an empty list, which FindFault accepts as no parameters.
    if (std::ranges::any_of(layer.eleParams, [](const std::string& param) { return !param.empty(); })) {
        Json& params = json["eleParams"] = Json::array();
        for (const std::string& param : layer.eleParams)
            params.push_back(param.empty() ? Json() : Json(param));
    }
    return json;
}

// An axis that is left out keeps the value a new ZCoordinate has. Nothing here compares the cell
// with the board, since the size may not be known yet; FindFault does that for generators and
// wormholes.
ZCoordinate ReadCoordinate(const Json& value, std::string_view key) {
    Expect(value, Json::value_t::object, key);
    ZCoordinate co;
    if (const Json* x = Member(value, "x"))
        co.x = ReadInt(*x, "x");
    if (const Json* y = Member(value, "y"))
        co.y = ReadInt(*y, "y");
    return co;
}

std::vector<ZCoordinate> ReadCoordinates(const Json& object, std::string_view key) {
    std::vector<ZCoordinate> cells;
    ForEach(object, key, [&](const Json& item) { cells.push_back(ReadCoordinate(item, key)); });
    return cells;
}

// An enumeration by member name or by number; a name that is no member reads as the first member.
template <NamedEnum E>
E ReadEnum(const Json& value, std::string_view key) {
    // Names and numbers are treated differently: an unknown name falls back to 0, while an unknown
    // number is refused.
    const EnumTable& table = EnumTableOf<E>();
    if (value.is_string()) {
        const std::optional<int> number = table.ValueOf(value.get<std::string>());
        return static_cast<E>(number.value_or(0));
    }
    // The number counts as a member only if the table gives it a name that leads back to a value.
    // Without this test the cast would produce an enumeration value that no code expects.
    const int32_t number = ReadInt(value, key);
    if (!table.ValueOf(table.NameOf(number)))
        Refuse(fmt::format("'{}' has no member {}", key, number));
    return static_cast<E>(number);
}

template <NamedEnum E>
std::string PageEnumName(E value) {
    return EnumTableOf<E>().NameOf(static_cast<int>(value));
}

ZEraseMapData::CreatorData ReadCreator(const Json& value) {
    Expect(value, Json::value_t::object, "creators");
    ZEraseMapData::CreatorData creator;
    // Entries are taken in page order with no check of the name or the weight; an entry without
    // "k" keeps an empty name and one without "v" the weight 0. CreatorFault judges them later.
    ForEach(value, "elements", [&](const Json& item) {
        Expect(item, Json::value_t::object, "elements");
        ZEraseMapData::KeyValue entry;
        if (const Json* k = Member(item, "k"))
            entry.k = ReadString(*k, "k");
        if (const Json* v = Member(item, "v"))
            entry.v = ReadInt(*v, "v");
        creator.elements.push_back(entry);
    });
    if (const Json* type = Member(value, "creatorType"))
        creator.creatorType = ReadEnum<CreatorType>(*type, "creatorType");
    return creator;
}

// The caller passes the current settings by value and gets them back with the page's members laid
// over them. With cell weights of 10, 1 and 0, a page that holds only "normal": 5 gives 5, 1 and
// 0.
ZEraseMapData::ItemBoosterConfig ReadWeights(const Json& value, std::string_view key,
                                             ZEraseMapData::ItemBoosterConfig weights) {
    Expect(value, Json::value_t::object, key);
    if (const Json* normal = Member(value, "normal"))
        weights.normal = ReadInt(*normal, "normal");
    if (const Json* special1 = Member(value, "special1"))
        weights.special1 = ReadInt(*special1, "special1");
    if (const Json* special2 = Member(value, "special2"))
        weights.special2 = ReadInt(*special2, "special2");
    // The key is tested first because ReadCoordinates returns an empty list for an absent one,
    // which would wipe the cells passed in. A list that is present but empty does clear them.
    if (Member(value, "special1Cells"))
        weights.special1Cells = ReadCoordinates(value, "special1Cells");
    if (Member(value, "special2Cells"))
        weights.special2Cells = ReadCoordinates(value, "special2Cells");
    return weights;
}

Json WriteCoordinate(const ZCoordinate& co) {
    // The JSON library makes an object from a brace list when each item is a pair that starts with
    // a string; otherwise it makes an array. Keep that shape when adding a member.
    return Json{{"x", co.x}, {"y", co.y}};
}

Json WriteCoordinates(const std::vector<ZCoordinate>& cells) {
    Json list = Json::array();
    for (const ZCoordinate& co : cells)
        list.push_back(WriteCoordinate(co));
    return list;
}

Json WriteCreator(const ZEraseMapData::CreatorData& creator) {
    Json entries = Json::array();
    for (const auto& entry : creator.elements)
        entries.push_back(Json{{"k", entry.k}, {"v", entry.v}});
    return Json{{"elements", entries}, {"creatorType", PageEnumName(creator.creatorType)}};
}

Json WriteWeights(const ZEraseMapData::ItemBoosterConfig& weights) {
    return Json{{"normal", weights.normal},
                {"special1", weights.special1},
                {"special2", weights.special2},
                {"special1Cells", WriteCoordinates(weights.special1Cells)},
                {"special2Cells", WriteCoordinates(weights.special2Cells)}};
}

// Gives one name for each text in the same order, so an index into the page's list also fits the
// result.
std::vector<ZElementName> ParseNames(const std::vector<std::string>& texts) {
    std::vector<ZElementName> names;
    names.reserve(texts.size());
    for (const std::string& text : texts)
        names.push_back(ZEnumText::ParseName(text));
    return names;
}

bool HasRow(ZElementName name) {
    return static_cast<bool>(Config::Table<Config::M3ElementConfig>::FindBy_Id(name));
}

bool IsGiftBox(ZElementName name) {
    return name == ZElementName::GIFT_BOX1 || name == ZElementName::GIFT_BOX2 || name == ZElementName::GIFT_BOX3;
}

// Weights are summed as 32-bit numbers when drawn.
constexpr int32_t MAX_WEIGHT = 1000000;
// One hundred entries at the highest weight come to exactly this total and pass; one more point of
// weight is refused. That stays far below the 32-bit limit of about 2.1 billion.
constexpr int64_t MAX_WEIGHT_TOTAL = 100000000;

std::optional<std::string> CreatorFault(const ZEraseMapData::CreatorData& creator, const std::string& which) {
    if (creator.elements.empty())
        return which + " has no entries";
    // The sum is kept in 64 bits so that it cannot overflow before it is compared with the limit.
    // Each weight is checked before it is added, so a negative one cannot hide an excess
    // elsewhere.
    int64_t total = 0;
    for (const auto& entry : creator.elements) {
        const ZElementName name = ZEnumText::ParseName(entry.k);
        if (!ZEraseDefine::IsFixedElement(name))
            return fmt::format("{} names '{}', which is no piece", which, entry.k);
        if (!HasRow(name))
            return fmt::format("{} names {}, which has no element row", which, entry.k);
        if (entry.v < 0 || entry.v > MAX_WEIGHT)
            return fmt::format("{} gives {} the weight {}", which, entry.k, entry.v);
        total += entry.v;
    }
    if (total > MAX_WEIGHT_TOTAL)
        return fmt::format("{} weighs {} in all", which, total);
    return std::nullopt;
}

// Unlike a creator's entries, these weights may be negative, down to -1000000. They are bounded
// one by one and their sum is not tested.
std::optional<std::string> WeightsFault(const ZEraseMapData::ItemBoosterConfig& weights, const std::string& which) {
    for (int32_t weight : {weights.normal, weights.special1, weights.special2})
        if (weight < -MAX_WEIGHT || weight > MAX_WEIGHT)
            return fmt::format("{} gives a cell the weight {}", which, weight);
    return std::nullopt;
}

} // namespace

// The names are parsed again on each call and returned in a new list, so a caller that looks up
// many cells should keep the result.
std::vector<ZElementName> ZEraseMapData::LayerData::GetElements() const {
    return ParseNames(elements);
}

// Inside the parentheses the name means the parameter, which hides the field, so the argument is
// moved into the field. In a constructor body the same name would still mean the parameter.
ZEraseMapData::PrePlaceList::PrePlaceList(std::vector<std::string> elements) : elements(std::move(elements)) {}

std::vector<ZElementName> ZEraseMapData::PrePlaceList::GetElements() const {
    return ParseNames(elements);
}

ZEraseMapData::KeyValue::KeyValue(std::string k, int32_t v) : k(std::move(k)), v(v) {}

ZEraseMapData::GenPos::GenPos(int32_t x, int32_t y, int32_t creator) : x(x), y(y), creator(creator) {}

ZEraseMapData::ZEraseMapData() = default;

Ref<ZEraseMapData> ZEraseMapData::FromJson(std::string_view json) {
    // The length is tested before parsing, so an oversized text costs no parsing work. A page of
    // exactly MAX_PAGE_TEXT bytes, 1048576, still passes.
    if (json.size() > MAX_PAGE_TEXT)
        Refuse(fmt::format("the page is {} bytes long", json.size()));
    // With exceptions switched off, broken syntax comes back as a discarded value, which the next
    // test turns into a refusal.
    const Json parsed = Json::parse(json, nullptr, false);
    if (parsed.is_discarded())
        Refuse("the page is not JSON");
    if (!parsed.is_object())
        Refuse("the page is not a JSON object");
    auto page = MakeRef<ZEraseMapData>();
    // Errors raised by the JSON library while reading become ZBadPageError, so callers have one
    // type to catch. A ZBadPageError from the readers passes through unchanged. Either way the
    // half-filled record is dropped and never reaches the caller.
    try {
        page->Read(parsed);
    } catch (const nlohmann::json::exception& error) {
        Refuse(error.what());
    }
    return page;
}

// A member that is absent or null leaves its field alone, and a list that is present replaces the
// old one as a whole. Fields are not compared with each other here, because keys are taken one at
// a time.
void ZEraseMapData::Read(const Json& json) {
    if (const Json* value = Member(json, "version"))
        version = ReadInt(*value, "version");
    if (const Json* value = Member(json, "width"))
        width = ReadInt(*value, "width");
    if (const Json* value = Member(json, "height"))
        height = ReadInt(*value, "height");
    if (const Json* value = Member(json, "mode"))
        mode = ReadEnum<ZMapMode>(*value, "mode");
    if (const Json* value = Member(json, "limit"))
        limit = ReadInt(*value, "limit");
    if (const Json* value = Member(json, "manualCount"))
        manualCount = ReadBool(*value, "manualCount");
    if (Member(json, "layers")) {
        layers.clear();
        ForEach(json, "layers", [&](const Json& item) {
            Expect(item, Json::value_t::object, "layers");
            LayerData layer;
            if (const Json* name = Member(item, "layer"))
                layer.layer = ReadString(*name, "layer");
            layer.elements = ReadStrings(item, "elements");
            layer.eleParams = ReadParams(item);
            layers.push_back(std::move(layer));
        });
    }
    if (Member(json, "prePlacedElement")) {
        prePlacedElement.clear();
        ForEach(json, "prePlacedElement", [&](const Json& item) {
            Expect(item, Json::value_t::object, "prePlacedElement");
            prePlacedElement.emplace_back(ReadStrings(item, "elements"));
        });
    }
    if (Member(json, "creators")) {
        creators.clear();
        ForEach(json, "creators", [&](const Json& item) { creators.push_back(ReadCreator(item)); });
    }
    // The field stays unset when the key is absent or null, which FindFault tells apart from a
    // creator that is present but has no entries.
    if (const Json* value = Member(json, "magicBoxCreator"))
        magicBoxCreator = ReadCreator(*value);
    if (const Json* value = Member(json, "jamBagCountLimit"))
        jamBagCountLimit = ReadInt(*value, "jamBagCountLimit");
    if (Member(json, "genPositions")) {
        genPositions.clear();
        ForEach(json, "genPositions", [&](const Json& item) {
            Expect(item, Json::value_t::object, "genPositions");
            GenPos gen;
            if (const Json* x = Member(item, "x"))
                gen.x = ReadInt(*x, "x");
            if (const Json* y = Member(item, "y"))
                gen.y = ReadInt(*y, "y");
            if (const Json* creator = Member(item, "creator"))
                gen.creator = ReadInt(*creator, "creator");
            genPositions.push_back(gen);
        });
    }
    if (Member(json, "targets")) {
        targets.clear();
        ForEach(json, "targets", [&](const Json& item) {
            Expect(item, Json::value_t::object, "targets");
            Target target;
            if (const Json* name = Member(item, "name"))
                target.name = ReadString(*name, "name");
            if (const Json* count = Member(item, "count"))
                target.count = ReadInt(*count, "count");
            targets.push_back(target);
        });
    }
    if (const Json* value = Member(json, "collectionTarget")) {
        Expect(*value, Json::value_t::object, "collectionTarget");
        if (const Json* isTarget = Member(*value, "isTarget"))
            collectionTarget.isTarget = ReadBool(*isTarget, "isTarget");
        if (const Json* total = Member(*value, "total"))
            collectionTarget.total = ReadInt(*total, "total");
        if (const Json* min = Member(*value, "min"))
            collectionTarget.min = ReadInt(*min, "min");
        // These three lists are replaced even when their key is absent, which leaves them empty.
        // collectPos is filled through its Ref, so the shared list remains the same object.
        collectionTarget.elements = ReadStrings(*value, "elements");
        collectionTarget.genPos = ReadCoordinates(*value, "genPos");
        *collectionTarget.collectPos = ReadCoordinates(*value, "collectPos");
    }
    if (Member(json, "wormHole")) {
        wormHole.clear();
        ForEach(json, "wormHole", [&](const Json& item) {
            Expect(item, Json::value_t::object, "wormHole");
            CoordinatePair pair;
            if (const Json* from = Member(item, "from"))
                pair.from = ReadCoordinate(*from, "from");
            if (const Json* to = Member(item, "to"))
                pair.to = ReadCoordinate(*to, "to");
            wormHole.push_back(pair);
        });
    }
    if (const Json* value = Member(json, "itemBoosterConfig"))
        itemBoosterConfig = ReadWeights(*value, "itemBoosterConfig", itemBoosterConfig);
    if (const Json* value = Member(json, "cellWeightConfig"))
        cellWeightConfig = ReadWeights(*value, "cellWeightConfig", cellWeightConfig);
    if (const Json* value = Member(json, "collectionWeightConfig"))
        collectionWeightConfig = ReadWeights(*value, "collectionWeightConfig", collectionWeightConfig);
    if (Member(json, "introCells"))
        introCells = ReadCoordinates(json, "introCells");
}

std::string ZEraseMapData::ToJson() const {
    // The texts in the record must be valid UTF-8, or the library throws while writing. Texts read
    // by FromJson meet this, since the parser checks them.
    return Write().dump(4);
}

// Fields are written even when they hold their defaults, so a saved page does not change its
// meaning if a default does. The exception is a layer's parameter list, which WriteLayer may leave
// out.
Json ZEraseMapData::Write() const {
    Json json = Json::object();
    json["version"] = version;
    json["width"] = width;
    json["height"] = height;
    json["mode"] = PageEnumName(mode);
    json["limit"] = limit;
    json["manualCount"] = manualCount;
    Json layerList = Json::array();
    for (const LayerData& layer : layers)
        layerList.push_back(WriteLayer(layer));
    json["layers"] = layerList;
    Json preplaced = Json::array();
    for (const PrePlaceList& list : prePlacedElement)
        preplaced.push_back(Json{{"elements", list.elements}});
    json["prePlacedElement"] = preplaced;
    Json creatorList = Json::array();
    for (const CreatorData& creator : creators)
        creatorList.push_back(WriteCreator(creator));
    json["creators"] = creatorList;
    // An unset creator is written as null, which Read treats like an absent key, so it stays unset
    // after a round trip.
    json["magicBoxCreator"] = magicBoxCreator ? WriteCreator(*magicBoxCreator) : Json();
    json["jamBagCountLimit"] = jamBagCountLimit;
    Json gens = Json::array();
    for (const GenPos& gen : genPositions)
        gens.push_back(Json{{"x", gen.x}, {"y", gen.y}, {"creator", gen.creator}});
    json["genPositions"] = gens;
    Json targetList = Json::array();
    for (const Target& target : targets)
        targetList.push_back(Json{{"name", target.name}, {"count", target.count}});
    json["targets"] = targetList;
    json["collectionTarget"] = Json{{"isTarget", collectionTarget.isTarget},
                                    {"total", collectionTarget.total},
                                    {"min", collectionTarget.min},
                                    {"elements", collectionTarget.elements},
                                    {"genPos", WriteCoordinates(collectionTarget.genPos)},
                                    {"collectPos", WriteCoordinates(*collectionTarget.collectPos)}};
    Json holes = Json::array();
    for (const CoordinatePair& pair : wormHole)
        holes.push_back(Json{{"from", WriteCoordinate(pair.from)}, {"to", WriteCoordinate(pair.to)}});
    json["wormHole"] = holes;
    json["itemBoosterConfig"] = WriteWeights(itemBoosterConfig);
    json["cellWeightConfig"] = WriteWeights(cellWeightConfig);
    json["collectionWeightConfig"] = WriteWeights(collectionWeightConfig);
    json["introCells"] = WriteCoordinates(introCells);
    return json;
}

Ref<ZEraseMapData> ZEraseMapData::LoadPage(std::string_view text) {
    Ref<ZEraseMapData> page = FromJson(text);
    // The jam count is taken from the layout, which must be whole first.
    if (std::optional<std::string> fault = page->FindFault())
        Refuse(*fault);
    page->VersionFix();
    return page;
}

// Returns the first fault met and changes nothing. The order matters: the board size is settled
// first because the cell count comes from it, and the lengths of a layer's lists are tested before
// its cells are indexed.
std::optional<std::string> ZEraseMapData::FindFault() const {
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE)
        return fmt::format("the board is {} × {} cells", width, height);
    // Both sides are known to lie between 1 and 32 here, so the casts cannot turn a negative
    // number into a huge one and the product is at most 1024.
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    const auto inside = [&](const ZCoordinate& co) { return co.IsInBox(width, height); };

    bool hasObject = false;
    bool needsCreator = false;
    // Gathered from the layers, the pre-placed lists and the creators, since a gift box can come
    // from any of them. The test of the gift-box creator must therefore stay after all three
    // loops.
    bool hasGiftBox = false;
    for (const LayerData& layer : layers) {
        const std::optional<ZElementLayer> parsed = ZEnumText::FindLayer(layer.layer);
        if (!parsed || LayerIndex(*parsed) >= CELL_LAYER_COUNT)
            return fmt::format("the layer '{}' is no board layer", layer.layer);
        // A longer list is accepted, and entries past the board are not looked at: a 9 × 9 board
        // needs 81 names, so 80 are refused and 90 pass.
        if (layer.elements.size() < cells)
            return fmt::format("the layer {} lists {} of {} cells", layer.layer, layer.elements.size(), cells);
        if (!layer.eleParams.empty() && layer.eleParams.size() < cells)
            return fmt::format("the layer {} has {} of {} parameters", layer.layer, layer.eleParams.size(), cells);
        hasObject = hasObject || *parsed == ZElementLayer::OBJECT;
        for (size_t i = 0; i < cells; ++i) {
            const ZElementName name = ZEnumText::ParseName(layer.elements[i]);
            // The name matters for the creators in the OBJECT layer alone; in another layer it
            // asks for none.
            if (name == ZElementName::RANDOM && *parsed == ZElementLayer::OBJECT)
                needsCreator = true;
            if (ZEraseDefine::IsFixedElement(name) && !HasRow(name))
                return fmt::format("the layer {} places {}, which has no element row", layer.layer, layer.elements[i]);
            hasGiftBox = hasGiftBox || IsGiftBox(name);
        }
    }
    if (!hasObject)
        return std::string("the page has no OBJECT layer");
    // A page of tiles keeps no goals of its own.
    if (mode != ZMapMode::TILE)
        for (const Target& target : targets)
            if (ZEnumText::ParseTarget(target.name) == ZLvTarget::Null)
                return fmt::format("the goal '{}' is no goal", target.name);

    // The level editor writes all its generator slots; an empty one only matters when something draws from it: a
    // generator that names it, or the random cells, which draw from the first.
    std::unordered_set<int32_t> drawnFrom;
    // Numbers go in before their range is checked. A wrong one does no harm here, because the set
    // is only asked about creators that exist, and the generator loop below refuses it.
    for (const GenPos& gen : genPositions)
        drawnFrom.insert(gen.creator);
    if (needsCreator)
        drawnFrom.insert(0);
    // With creators 1 and 2 empty and a generator that names 2, creator 1 is skipped and creator 2
    // is refused. A creator that has entries is checked even if nothing draws from it.
    for (size_t i = 0; i < creators.size(); ++i) {
        if (creators[i].elements.empty() && !drawnFrom.contains(static_cast<int32_t>(i)))
            continue;
        if (std::optional<std::string> fault = CreatorFault(creators[i], fmt::format("creator {}", i)))
            return fault;
    }
    std::unordered_set<ZCoordinate> gens;
    for (const GenPos& gen : genPositions) {
        const ZCoordinate co(gen.x, gen.y);
        if (!inside(co))
            return fmt::format("the generator {} lies outside the board", co.ToString());
        // The sign is tested before the cast, which would otherwise turn -1 into a very large
        // index.
        if (gen.creator < 0 || static_cast<size_t>(gen.creator) >= creators.size())
            return fmt::format("the generator {} names creator {} of {}", co.ToString(), gen.creator, creators.size());
        if (!gens.insert(co).second)
            return fmt::format("the generator {} is listed twice", co.ToString());
    }
    // The loop over the creators has nothing to visit when the list is empty, so this case needs
    // its own test.
    if (needsCreator && creators.empty())
        return std::string("random cells need a creator");
    for (const PrePlaceList& list : prePlacedElement)
        for (const std::string& text : list.elements) {
            const ZElementName name = ZEnumText::ParseName(text);
            if (ZEraseDefine::IsFixedElement(name) && !HasRow(name))
                return fmt::format("the pre-placed {} has no element row", text);
            hasGiftBox = hasGiftBox || IsGiftBox(name);
        }
    for (const CreatorData& creator : creators)
        for (const KeyValue& entry : creator.elements)
            hasGiftBox = hasGiftBox || IsGiftBox(ZEnumText::ParseName(entry.k));
    // A gift-box creator without entries is accepted as long as no gift box can appear. The second
    // branch is reached with a gift box only when the creator is missing altogether.
    if (magicBoxCreator && (hasGiftBox || !magicBoxCreator->elements.empty())) {
        if (std::optional<std::string> fault = CreatorFault(*magicBoxCreator, "the gift-box creator"))
            return fault;
    } else if (hasGiftBox) {
        return std::string("gift boxes need a gift-box creator");
    }

    if (collectionTarget.isTarget) {
        if (collectionTarget.elements.empty())
            return std::string("collection pieces are asked for but none is named");
        for (const std::string& text : collectionTarget.elements) {
            const ZElementName name = ZEnumText::ParseName(text);
            // Stricter than the test for board cells: there a name that is not a fixed element
            // passes, while here it is refused, because a collection piece has to be one.
            if (!ZEraseDefine::IsFixedElement(name) || !HasRow(name))
                return fmt::format("the collection piece '{}' has no element row", text);
        }
    }

    // The pairs hold pointers, so no settings are copied. The names decay to plain character
    // pointers, which gives the three pairs one type, as the list needs.
    for (const auto& [weights, which] :
         {std::pair{&itemBoosterConfig, "itemBoosterConfig"}, std::pair{&cellWeightConfig, "cellWeightConfig"},
          std::pair{&collectionWeightConfig, "collectionWeightConfig"}})
        if (std::optional<std::string> fault = WeightsFault(*weights, which))
            return fault;

    // Entries and exits are kept apart, so wormholes may form a chain: A to B and B to C pass,
    // while A to B and A to C are refused for sharing an entry.
    std::unordered_set<ZCoordinate> entries;
    std::unordered_set<ZCoordinate> exits;
    for (const CoordinatePair& pair : wormHole) {
        if (!inside(pair.from) || !inside(pair.to))
            return fmt::format("the wormhole {} to {} leaves the board", pair.from.ToString(), pair.to.ToString());
        if (!entries.insert(pair.from).second || !exits.insert(pair.to).second)
            return fmt::format("the wormhole {} to {} shares an end with another", pair.from.ToString(),
                               pair.to.ToString());
    }
    return std::nullopt;
}

void ZEraseMapData::VersionFix() {
    // Pages of version 1 or 2 go on to be updated, and a second call then does nothing. A page
    // without a version has the default of 3, so its jam counts stay as written.
    if (version > 2)
        return;
    version = MAP_VERSION;
    if (IsJamLevel())
        FixJamTarget();
}

// Goal names are compared after parsing, as FixJamTarget does, so both agree on which goals are
// jam goals.
bool ZEraseMapData::IsJamLevel() const {
    for (const Target& target : targets)
        if (ZEnumText::ParseTarget(target.name) == ZLvTarget::JAM)
            return true;
    return false;
}

bool ZEraseMapData::IsCoinLevel() const {
    for (const Target& target : targets)
        if (ZEnumText::ParseTarget(target.name) == ZLvTarget::COIN)
            return true;
    return false;
}

// Counts the cells for which HasCell holds and whose SAND entry is not JAM. If 76 of 81 cells pass
// HasCell and 10 of those already have jam, the count is 66. Without an OBJECT layer the count is
// 0, and that is still written to the jam goals.
void ZEraseMapData::FixJamTarget() {
    const std::vector<std::string>* objects = GetLayer(ZElementLayer::OBJECT);
    const std::vector<std::string>* sand = GetLayer(ZElementLayer::SAND);
    int32_t count = 0;
    if (objects && width > 0 && height > 0) {
        // This method can be called without FindFault, so the loop is held to the shorter of the
        // list and the board.
        const size_t cells = std::min(objects->size(), static_cast<size_t>(width) * static_cast<size_t>(height));
        for (size_t i = 0; i < cells; ++i) {
            if (!ZEraseDefine::HasCell(ZEnumText::ParseName((*objects)[i])))
                continue;
            // A missing SAND layer, or one that ends before this cell, means no jam here yet, so
            // the cell is counted.
            if (sand && i < sand->size() && ZEnumText::ParseName((*sand)[i]) == ZElementName::JAM)
                continue;
            ++count;
        }
    }
    for (Target& target : targets)
        if (ZEnumText::ParseTarget(target.name) == ZLvTarget::JAM)
            target.count = count;
}

// Returns the first layer with that name, or null if the page has none. The pointer leads into
// layers, so it must not be kept across a change to that list.
const std::vector<std::string>* ZEraseMapData::GetLayer(ZElementLayer layer) const {
    const std::string name = ZEnumText::NameOf(layer);
    for (const LayerData& data : layers)
        if (data.layer == name)
            return &data.elements;
    return nullptr;
}

ZElementName ZEraseMapData::GetElement(const ZCoordinate& co) const {
    const std::vector<std::string>* objects = GetLayer(ZElementLayer::OBJECT);
    // The bounds are tested before the casts below, which need coordinates that are not negative.
    if (!objects || !co.IsInBox(width, height))
        return ZElementName::NULL_;
    // On a board 9 cells wide, the cell (2, 3) is entry 2 + 3 × 9 = 29. The list may still be
    // shorter on a page that was not checked, hence the test that follows.
    const size_t index = static_cast<size_t>(co.x) + static_cast<size_t>(co.y) * static_cast<size_t>(width);
    return index < objects->size() ? ZEnumText::ParseName((*objects)[index]) : ZElementName::NULL_;
}

std::vector<ZElementLayer> ZEraseMapData::GetAllLayers() const {
    // Layers come in page order, and one that is listed twice appears twice.
    std::vector<ZElementLayer> all;
    for (const LayerData& layer : layers)
        all.push_back(ZEnumText::ParseLayer(layer.layer));
    return all;
}
