/*
 * Calls static helpers for sequences, lists, dictionaries, texts and objects on small literal
 * values and compares the results. The first test reads from sequences, the second removes
 * elements from a list, and the third covers value conversion, Base64, colour parsing and the
 * null-or-empty checks. There is no fixture, but the steps on the list in the second test build on
 * one another, so their order matters.
 */
#include "core/extensions/CollectionExtensions.h"
#include "core/extensions/ObjectExtensions.h"

#include <algorithm>
#include <gmock/gmock.h>

using testing::ElementsAre;

TEST(CollectionExtensionsTest, SequencesAnswerTheirQuestions) {
    // With no positive element, a search that started from 0 would return 0 instead of -3.
    const std::vector<int> negative = {-7, -3, -9};
    EXPECT_EQ(CollectionExtensions::GetMaxValue(negative), -3);
    EXPECT_THROW(CollectionExtensions::GetMaxValue(std::vector<int>{}), OperationCanceledError);
    EXPECT_FLOAT_EQ(CollectionExtensions::GetAverage(std::vector<float>{1, 2}), 1.5f);
    try {
        CollectionExtensions::GetAverage(std::vector<float>{});
        FAIL();
    } catch (const OperationCanceledError& error) {
        EXPECT_THAT(error.what(), testing::StartsWith("No elements in "));
    }
    const std::vector<std::string> texts = {"a", std::string("b")};
    EXPECT_EQ(CollectionExtensions::GetIndexOf(texts, std::string("b")), 1);
    EXPECT_EQ(CollectionExtensions::GetIndexOf(texts, std::string("c")), -1);
    EXPECT_THROW(CollectionExtensions::GetElementAt(texts, 2), std::out_of_range);

    const std::vector<int> three = {1, 2, 3};
    // A count of 0 gives an empty result, a count above the size gives the whole sequence, and a
    // negative count throws.
    EXPECT_TRUE(CollectionExtensions::TakeLast(&three, 0)->empty());
    EXPECT_THAT(*CollectionExtensions::TakeLast(&three, 5), ElementsAre(1, 2, 3));
    EXPECT_THAT(*CollectionExtensions::TakeLast(&three, 2), ElementsAre(2, 3));
    EXPECT_THROW(CollectionExtensions::TakeLast(&three, -1), std::out_of_range);

    std::vector<int> shuffled = CollectionExtensions::RandomShuffle(std::vector<int>{4, 5, 6, 7, 8});
    // The shuffled order is random, so sorting first makes the result comparable. This proves that
    // no element was lost or doubled, not that the order changed.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_THAT(shuffled, ElementsAre(4, 5, 6, 7, 8));
}

TEST(ListExtensionsTest, OutOfRangeGivesTheDefaultAndChangesNothing) {
    std::vector<int> list = {1, 2, 3};
    EXPECT_EQ(ListExtensions::PopAt(list, -1), 0);
    EXPECT_EQ(ListExtensions::PopAt(list, 3), 0);
    EXPECT_THAT(list, ElementsAre(1, 2, 3));
    // The two pops leave {2}, so GetRandom further down has a single candidate and a fixed answer.
    EXPECT_EQ(ListExtensions::PopFirst(list), 1);
    EXPECT_EQ(ListExtensions::PopLast(list), 3);
    std::vector<int> empty;
    EXPECT_EQ(ListExtensions::PopLast(empty), 0);
    EXPECT_EQ(ListExtensions::GetRandom(list), 2);
}

TEST(ObjectExtensionsTest, TextsColoursAndMissingValues) {
    // 2.75 has an exact binary form, so widening it keeps strict equality. any_cast throws on
    // another type, so the reads also prove which type is stored.
    OrderedMap<std::string, std::any> values = {{"f", 2.75f}, {"i", 3}};
    DictionaryExtentions::FloatsToDoubles(values);
    EXPECT_EQ(std::any_cast<double>(values.at("f")), 2.75);
    EXPECT_EQ(std::any_cast<int>(values.at("i")), 3);

    EXPECT_EQ(StringExtentions::DecodeFrom64(StringExtentions::EncodeTo64("héllo")), "héllo");
    EXPECT_EQ(StringExtentions::EncodeTo64("ab"), "YWI=");
    EXPECT_THROW(StringExtentions::DecodeFrom64("@@"), std::invalid_argument);

    const std::optional<Color> orange = StringExtentions::ToRgbColor("#ff8000");
    ASSERT_TRUE(orange);
    EXPECT_FLOAT_EQ(orange->r, 1);
    // Hex 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(orange->g, 0.502f, 0.001f);
    EXPECT_FLOAT_EQ(orange->a, 1);
    EXPECT_TRUE(StringExtentions::ToRgbColor("x0080ff and more")) << "the marker and the tail are not read";
    // Signs and spaces are among these because common number parsers accept them: "-1" is a valid
    // number but not a pair of hex digits.
    for (const char* notHex : {"#ff", "#-1-1-1", "#ff-1ff", "#+1ff00", "#gg0000", "#ff 0ff"})
        EXPECT_FALSE(StringExtentions::ToRgbColor(notHex)) << notHex;

    EXPECT_TRUE(ObjectExtensions::IsNullOrEmpty(std::string()));
    EXPECT_FALSE(ObjectExtensions::IsNullOrEmpty(5));
    EXPECT_TRUE(ObjectExtensions::IsNullOrEmpty(std::shared_ptr<int>()));
    EXPECT_EQ(ObjectExtensions::ToJsonString(std::shared_ptr<int>()), "");
    EXPECT_EQ(ObjectExtensions::ToJsonString(std::vector<int>{1, 2}), "[1,2]");
    EXPECT_THROW(ObjectExtensions::CheckNullOrEmptyWithException(std::string(), "name"), ArgumentNullError);
}
