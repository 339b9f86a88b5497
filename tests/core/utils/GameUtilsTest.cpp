/*
 * Exercises the static helpers for scene hierarchies, texts, number and enum parsing, hashing,
 * compression and templates. Most checks pass a value in and compare the result, with inputs
 * picked at the edges of each rule. The hierarchy tests build real scene objects and run a frame
 * where removal is deferred. Parsing helpers differ in how they treat bad input: some skip it,
 * some put 0 in its place and log, and some throw, so the expected outcome is part of each
 * helper's contract.
 */
#include "core/utils/GameUtils.h"
#include "core/logs/ZLogManager.h"
#include "core/time/ServerTimeTranslator.h"
#include "core/utils/CommonData.h"
#include "core/utils/CommonUtils.h"
#include "platform/base/Culture.h"
#include "platform/base/Deflate.h"
#include "platform/scene/Templates.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <sstream>

using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Top follows Middle, so its number is 4, and parsing the text "4" has to give Top.
NAMED_ENUM(Layer, Bottom, Middle = 3, Top);

struct Marker : Component {};

// parent: first(deep X), second, X(marked); a node and the child of an earlier sibling.
struct Tree {
    // The initialisers run in this order and each uses a handle above it, so a parent must stay
    // ahead of its children. The order also sets the order of siblings.
    Handle<SceneObject> parent = SceneObject::Create("parent");
    Handle<SceneObject> first = SceneObject::Create("first", parent);
    Handle<SceneObject> deep = SceneObject::Create("X", first);
    Handle<SceneObject> second = SceneObject::Create("second", parent);
    Handle<SceneObject> third = SceneObject::Create("X", parent);
};

TEST(GameUtils, SearchesAndOrdersTheHierarchy) {
    Tree tree;
    // Direct children are compared before the search goes deeper, so the third child wins over the
    // X below the first one.
    EXPECT_EQ(GameUtils::FindChildRecursive(*tree.parent, "X"), tree.third);
    // Taken out at once, without a frame, so that the next search can no longer find it.
    tree.third->DestroyImmediately();
    EXPECT_EQ(GameUtils::FindChildRecursive(*tree.parent, "X"), tree.deep);

    tree.parent->AddComponent<Marker>();
    // The object the search starts from does not count, even though it carries the component.
    EXPECT_FALSE(GameUtils::FindChildTypeRecursive<Marker>(*tree.parent));
    const Handle<Marker> deepMarker = tree.deep->AddComponent<Marker>();
    const Handle<Marker> secondMarker = tree.second->AddComponent<Marker>();
    // Unlike the search by name, this one goes down each branch first: the marker below the first
    // child comes before the one on the second child.
    EXPECT_EQ(GameUtils::FindChildTypeRecursive<Marker>(*tree.parent), deepMarker);
    std::vector<Handle<Marker>> all;
    EXPECT_EQ(GameUtils::FindChildTypeRecursive<Marker>(*tree.parent, all).size(), 2u);
    EXPECT_EQ(GameUtils::FindChildRecursiveNameAndType<Marker>(*tree.parent, "second"), secondMarker);
    // Looking upwards does include the starting object, so its own marker is found before the
    // parent's.
    EXPECT_EQ(GameUtils::FindParentType<Marker>(*tree.deep), deepMarker);
    EXPECT_EQ(GameUtils::GetComponent<Marker>(*secondMarker), secondMarker);
    EXPECT_THROW(GameUtils::GetComponent<Marker>(Object()), std::logic_error);

    // Negative means earlier in the hierarchy. An ancestor comes before its descendants; otherwise
    // the branches below the common parent decide, so the deep node precedes the second child
    // because the first child does.
    EXPECT_EQ(GameUtils::CompareHierarchy(*tree.first, *tree.deep), -1);
    EXPECT_EQ(GameUtils::CompareHierarchy(*tree.deep, *tree.first), 1);
    EXPECT_EQ(GameUtils::CompareHierarchy(*tree.second, *tree.first), 1);
    EXPECT_EQ(GameUtils::CompareHierarchy(*tree.deep, *tree.second), -1);
    EXPECT_EQ(GameUtils::CompareHierarchy(*tree.deep, *tree.deep), 0);

    GameUtils::RemoveAllChildren(*tree.parent);
    // Removal is deferred: the two remaining children are still counted until a frame has run.
    EXPECT_EQ(tree.parent->ChildCount(), 2);
    RunFrames(1);
    EXPECT_EQ(tree.parent->ChildCount(), 0);
}

TEST(CommonUtils, PlacesShowsAndTagsObjects) {
    const Handle<SceneObject> parent = SceneObject::Create("parent");
    parent->localPosition = {5, 5, 0};
    const Handle<SceneObject> child = SceneObject::Create("child");
    child->localScale = {2, 2, 2};
    // The child must end at local position 0 and scale 1, whatever it had before. The parent
    // stands away from the origin so that a kept world position would show.
    CommonUtils::AddChild(parent, child);
    EXPECT_EQ(child->Parent(), parent);
    EXPECT_EQ(child->localPosition, Vec3(0));
    EXPECT_EQ(child->localScale, Vec3(1));
    // A missing parent is accepted, as is a missing object in SetVisible below.
    CommonUtils::AddChild(nullptr, child);

    child->tag = "DoScale";
    const Handle<SceneObject> hidden = SceneObject::Create("hidden", child);
    hidden->tag = "DoScale";
    CommonUtils::SetVisible(hidden, false);
    CommonUtils::SetVisible(nullptr, false);
    // Both objects carry the tag, but the hidden one is left out.
    EXPECT_EQ(CommonUtils::FindDoScaleChildren(*parent), std::vector<Handle<SceneObject>>{child});
    GameUtils::SetLayerRecursive(*parent, 5);
    // The layer also reaches objects that are not visible.
    EXPECT_EQ(hidden->layer, 5);
}

TEST(GameUtils, WritesNumbersAndRichTexts) {
    // German writes a dot between groups and a comma before decimals. The F formats write no
    // groups, the N formats do.
    Culture::SetCurrent(Culture::ForLanguage("de"));
    EXPECT_EQ(GameUtils::ToLocalizedString(1234567, "F0"), "1234567");
    EXPECT_EQ(GameUtils::ToLocalizedString(int64_t{1234567}, "N0"), "1.234.567");
    EXPECT_EQ(GameUtils::ToLocalizedString(4.99f, "F2"), "4,99");
    EXPECT_EQ(GameUtils::AddX(5), "x 5");
    EXPECT_EQ(GameUtils::ColorText("Hi", Color::FromBytes(255, 0, 0)), "<color=#FF0000>Hi</color>");
    EXPECT_EQ(GameUtils::ColorSize("Hi", 30), "<size=30>Hi</size>");

    // Texts cut off at any point, as when they are typed out letter by letter. A tag broken at the
    // end is dropped and an open colour is closed: "x<color=#FF0000>y<" loses its last character
    // and gains "</color>". Complete or plain texts stay as they are.
    const std::pair<const char*, const char*> rich[] = {
        {"ab<col", "ab"},
        {"<color=#FF0000>ab", "<color=#FF0000>ab</color>"},
        {"<color=#FF0000>ab</co", "<color=#FF0000>ab</color>"},
        {"<color=#FF0000>ab</color>cd", "<color=#FF0000>ab</color>cd"},
        {"x<color=#FF0000>y<", "x<color=#FF0000>y</color>"},
        {"plain", "plain"},
    };
    for (const auto& [input, expected] : rich)
        EXPECT_EQ(GameUtils::CheckRichTextComplete(input), expected) << input;

    // Missing, blank and "_null" count as null once spaces are trimmed. Case matters, and a plain
    // "null" is an ordinary value.
    for (const auto& [text, isNull] : std::vector<std::pair<std::optional<std::string>, bool>>{
             {std::nullopt, true}, {"  _null ", true}, {"   ", true}, {"null", false}, {"_NULL", false}, {"a", false}})
        EXPECT_EQ(GameUtils::IsConfigStringNull(text), isNull) << text.value_or("(none)");
    EXPECT_EQ(GameUtils::CarveEndNum("room12"), "room");
    EXPECT_EQ(GameUtils::CarveEndNum("12"), "");
    // The last character is an Arabic digit, so digits outside ASCII are cut as well.
    EXPECT_EQ(GameUtils::CarveEndNum("level٣"), "level");
    EXPECT_EQ(GameUtils::CountChar("a,b,,c", U','), 3);
    EXPECT_EQ(GameUtils::ToPrettyString(OrderedMap<std::string, int>{{"a", 1}, {"b", 2}}), "{ a=1  b=2 }");
    EXPECT_EQ(GameUtils::ToPrettyString(std::map<int, int>{}), "{}");
    EXPECT_THAT(GameUtils::StackTrace(), testing::HasSubstr("FileName: "));
    // The first letter takes two bytes in UTF-8, so changing only the first byte would not do.
    EXPECT_EQ(CommonUtils::FirstCharToUpper("élan"), "Élan");
    EXPECT_THROW(CommonUtils::FirstCharToUpper(""), std::out_of_range);
    // The last two digits are the opacity, which is full for these colours.
    EXPECT_EQ(CommonUtils::ToHexColor(ColorOfLog::orange), "ffa500ff");
    EXPECT_EQ(CommonUtils::ToHexColor(ColorOfLog::black), "000000ff");

    const CommonData data("Title", "Body", {"OK", 1, nullptr}, nullptr, true);
    EXPECT_EQ(data.title(), "Title");
    EXPECT_TRUE(data.showClose());
    EXPECT_FALSE(data.btn2);
}

TEST(CommonUtils, TellsEmailAddressesInLinearTime) {
    // The pairs mark the limits: spaces around the address are trimmed but not allowed inside, the
    // name may not begin or end with a dot, "bc.de" is long enough where "b.com" is not, and the
    // ending can be too short or too long.
    const std::pair<const char*, bool> cases[] = {
        {"someone@example.com", true},
        {" a.b-c@mail.example.org ", true},
        {"a@bc.de", true},
        {"a_b@ex-ample.co", true},
        {"a@b.com", false},
        {".a@example.com", false},
        {"a.@example.com", false},
        {"a@example", false},
        {"a@example.c", false},
        {"a@example.toolongtld", false},
        {"a@@example.com", false},
        {"a@exa mple.com", false},
        {"", false},
        {"a@-ex.com", false},
        {"a@example.com.", false},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(CommonUtils::IsEmail(std::string(text)), valid) << text;
    EXPECT_FALSE(CommonUtils::IsEmail(std::nullopt));
    // A long text without "@" made the pattern try every split of the name.
    EXPECT_FALSE(CommonUtils::IsEmail(std::string(50'000, 'a') + "!"));
}

TEST(GameUtils, ParsesIdsHostsAndEnumerations) {
    // Holds a value beforehand to show that the list is emptied before it is filled.
    std::vector<int> ids = {9};
    // Empty and non-numeric parts are skipped, while spaces around a number and a leading plus are
    // accepted.
    GameUtils::SplitStringToIds(ids, "1,,x, 2 ,+3", ',');
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
    GameUtils::SplitStringToIds(ids, "", ',');
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(GameUtils::JoinIdsToString({1, 2, 3}, ';'), "1;2;3");
    EXPECT_EQ(GameUtils::JoinIdsToString({}, ';'), "");
    std::vector<std::vector<int>> groups;
    // The comma separates both the numbers and the groups, so the brackets have to decide which is
    // meant. The empty pair adds no group.
    GameUtils::SplitStringToIdArrays(groups, "(1,2),(3, 4),()", ',', '(', ')');
    EXPECT_EQ(groups, (std::vector<std::vector<int>>{{1, 2}, {3, 4}}));

    // With more than two parts the last one is the value, so "2:5:3" gives 3 for key 2. The entry
    // with key -1 and the one without a value are left out.
    EXPECT_EQ(CommonUtils::RewardStringToData("1:100|2:5:3|-1:9|4", '|', ':'), (std::map<int, int>{{1, 100}, {2, 3}}));
    EXPECT_THROW(CommonUtils::RewardStringToData("1:x", '|', ':'), std::invalid_argument);
    ZLogManager::Init(LogLevel::Error);
    LogCapture log;
    // A bad entry becomes 0 and keeps its place, unlike in SplitStringToIds, where it disappears.
    EXPECT_EQ(CommonUtils::StringToIntList("1,a,3"), (std::vector<int>{1, 0, 3}));
    EXPECT_EQ(CommonUtils::StringToInt("99999999999"), 0);
    EXPECT_EQ(CommonUtils::StringToInt(std::nullopt), 0);
    // The failures go to the game's log under the helper that met them.
    EXPECT_THAT(log.errors, ElementsAre(HasSubstr("[StringToInt]"), HasSubstr("[StringToInt]")));
    EXPECT_THAT(log.errors[1], HasSubstr("too large or too small"));
    // Emptied between checks so that each one sees only the messages of its own call.
    log.errors.clear();
    EXPECT_TRUE(CommonUtils::StringToIntList(std::nullopt).empty());
    EXPECT_THAT(log.errors, Contains(AllOf(HasSubstr("[StringToIntList]"), HasSubstr("Value cannot be null."))));
    log.errors.clear();
    // The braces must come out unchanged: the message is text, not a format to be filled in.
    CommonUtils::LogError("level {0} lost");
    EXPECT_THAT(log.errors, ElementsAre(AllOf(HasSubstr("[LogError]"), HasSubstr("level {0} lost"))));

    std::string address;
    int port = 0;
    GameUtils::ParseHost("localhost:8080", address, port);
    EXPECT_EQ(address, "localhost");
    EXPECT_EQ(port, 8080);
    // A missing port and a port that is not a number both throw; no default is assumed.
    EXPECT_THROW(GameUtils::ParseHost("localhost", address, port), std::invalid_argument);
    EXPECT_THROW(GameUtils::ParseHost("localhost:http", address, port), std::invalid_argument);

    EXPECT_EQ(GameUtils::ParseEnum<Layer>("Middle"), Layer::Middle);
    EXPECT_THROW(GameUtils::ParseEnum<Layer>("middle"), std::invalid_argument);
    EXPECT_EQ(GameUtils::ParseEnum<Layer>("middle", true), Layer::Middle);
    EXPECT_EQ(GameUtils::ParseEnum<Layer>("4"), Layer::Top);

    std::map<int, int> first = {{1, 1}};
    const std::map<int, int> second = {{1, 9}, {2, 2}};
    // Existing keys keep their value: 1 stays 1 instead of becoming 9, and only key 2 is added.
    CommonUtils::Merge(&first, &second);
    EXPECT_EQ(first, (std::map<int, int>{{1, 1}, {2, 2}}));
    std::unordered_set<int> set;
    EXPECT_EQ(GameUtils::AddRange(set, std::vector{1, 2, 2}).size(), 2u);
}

TEST(GameUtils, FindsBadWordsHashesAndCompresses) {
    // Case is ignored and lookalike digits match letters, 0 for o here and 1 for l below.
    EXPECT_EQ(GameUtils::KMPSearch("Bob", "b0b"), std::vector<int>{0});
    // Matches may overlap, so the search goes on inside a hit.
    EXPECT_EQ(GameUtils::KMPSearch("aaa", "aa"), (std::vector<int>{0, 1}));
    EXPECT_EQ(GameUtils::KMPSearch("oh I11egal", "ill"), std::vector<int>{3});
    // Positions count characters, not bytes. The second word starts at 4, whereas in UTF-8 bytes
    // it would be 7.
    EXPECT_EQ(GameUtils::KMPSearch("дом дом", "дом"), (std::vector<int>{0, 4}));
    EXPECT_TRUE(GameUtils::KMPSearch("abc", "").empty());
    EXPECT_TRUE(GameUtils::KMPSearch("ab", "abc").empty());

    EXPECT_EQ(GameUtils::HashString(""), 5381u);
    EXPECT_EQ(GameUtils::HashString("abc"), 193415941u);
    EXPECT_EQ(GameUtils::GroupByString("abc", 1), 0);
    // The groups agree with the remainder of the hash above: 193415941 is odd, which gives 1 of 2,
    // and leaves 1 when divided by 4.
    EXPECT_EQ(GameUtils::GroupByString("abc", 2), 1);
    EXPECT_EQ(GameUtils::GroupByString("abc", 4), 1);

    const std::vector<uint8_t> data = {1, 2, 3, 3, 3, 3, 3, 3, 3, 3};
    const std::vector<uint8_t> packed = GameUtils::CompressToArray(data);
    // The packed data ends in a zero byte, and unpacking has to cope with it.
    EXPECT_EQ(packed.back(), 0);
    EXPECT_EQ(GameUtils::DecompressToArray(packed), data);
    EXPECT_EQ(GameUtils::DecompressToArray(GameUtils::CompressToArray({})), std::vector<uint8_t>{});
    EXPECT_THROW(GameUtils::DecompressToArray({0xff, 0xfe}), CompressionError);

    // 3000 is no multiple of 1024: after two full blocks 952 bytes are left, and the last write
    // must not repeat older bytes from the buffer.
    std::istringstream source(std::string(3000, 'z'));
    std::ostringstream destination;
    GameUtils::CopyToDst(source, destination, 1024);
    EXPECT_EQ(destination.str(), std::string(3000, 'z'));
}

TEST(GameUtils, ReplacesChildrenWithATemplate) {
    Service<TemplateLibrary>().Add("Badge", Json::parse(R"({"name": "badge"})"));
    const Handle<SceneObject> holder = SceneObject::Create("holder");
    SceneObject::Create("old", holder);
    const Handle<SceneObject> badge = GameUtils::ReplaceChildByPrefab(*holder, "Badge");
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->Parent(), holder);
    // An unknown template gives an empty handle, yet the children are removed all the same, which
    // is why the count below is 0 after a frame.
    EXPECT_FALSE(GameUtils::ReplaceChildByPrefab(*holder, "Missing"));
    RunFrames(1);
    EXPECT_EQ(holder->ChildCount(), 0);
}

} // namespace
