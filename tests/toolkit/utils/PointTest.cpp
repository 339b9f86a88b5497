/*
 * Pins the edge cases of small helpers: integer points, grid directions, range checks, text
 * reversal, input filtering and the store link. Nearly all are plain calls whose result depends on
 * their arguments alone. The store link is the exception: it reads shared settings, which its test
 * changes and then puts back.
 */
#include "toolkit/utils/Point.h"
#include "toolkit/utils/StoreUrlUtility.h"
#include "toolkit/utils/TextUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(Point, ArithmeticWrapsDividesSafelyAndRoundsFloatsDown) {
    // Division by zero gives 0, separately for each coordinate: 7 / 2 is cut to 3 while -7 / 0
    // becomes 0.
    EXPECT_EQ(Point(7, -7) / Point(2, 0), Point(3, 0));
    EXPECT_EQ(Point(7, 7) / 0, Point(0, 0));
    // Rounds towards minus infinity: -1.5 becomes -2 and 1.5 becomes 1. A cast to int would give
    // -1 for the first.
    EXPECT_EQ(Point(-3, 3) * 0.5f, Point(-2, 1));
    // Signed overflow is undefined in C++, so the operator has to wrap deliberately; a plain int
    // addition could not promise this result.
    EXPECT_EQ(Point(INT32_MAX, 0) + Point(1, 0), Point(INT32_MIN, 0));
    EXPECT_EQ(Point(2, 3) * Point(4, 5), Point(8, 15));
    EXPECT_TRUE(Point(1, 2) == Point(1, 2));
    EXPECT_FALSE(Point(1, 2) == Point(2, 1));
    // The hash ignores the order of the coordinates, so unequal points can share one and equality
    // must still be checked.
    EXPECT_EQ(Point(1, 2).GetHashCode(), Point(2, 1).GetHashCode());
    EXPECT_EQ(Point(3, -2).ToString(), "x:3,y:-2");
    EXPECT_EQ(Point::GetDirectionPointFromType(DirectionType::Down), Point(0, -1));
    EXPECT_EQ(Point::GetDirectionPointFromType(static_cast<DirectionType>(9)), Point(0, 0));
}

TEST(Point, DirectionsTurnClockwiseInTheHorizontalPlane) {
    const struct {
        DirectionType direction;
        DirectionType next;
        Vec3 world;
        // Up is +z in the world. The perpendicular is the reverse of the next direction's world
        // vector: Left is followed by Up, so its perpendicular is (0, 0, -1).
        Vec3 perpendicular;
    } table[] = {{DirectionType::Left, DirectionType::Up, {-1, 0, 0}, {0, 0, -1}},
                 {DirectionType::Up, DirectionType::Right, {0, 0, 1}, {-1, 0, 0}},
                 {DirectionType::Right, DirectionType::Down, {1, 0, 0}, {0, 0, 1}},
                 {DirectionType::Down, DirectionType::Left, {0, 0, -1}, {1, 0, 0}}};
    for (const auto& row : table) {
        EXPECT_EQ(DirectionTypeUtils::LoopNextDirection(row.direction), row.next);
        EXPECT_EQ(DirectionTypeUtils::GetWorldDirection(row.direction), row.world);
        EXPECT_EQ(DirectionTypeUtils::GetPerpendicularDirection(row.direction), row.perpendicular);
    }
    // A value outside the enumeration restarts the loop at Left.
    EXPECT_EQ(DirectionTypeUtils::LoopNextDirection(static_cast<DirectionType>(255)), DirectionType::Left);
    EXPECT_FLOAT_EQ((Line{{0, 0, 0}, {3, 4, 0}}).Length(), 5);
}

TEST(MathUtils, RangesExcludeTheirTopButTheFloatFormAcceptsTheBottomApproximately) {
    // The arguments are value, bottom and top. The float form takes a value at the bottom even
    // when the range is empty, while the integer form is strictly bottom <= value < top.
    EXPECT_TRUE(MathUtils::InBetween(5.0f, 5.0f, 5.0f));
    EXPECT_FALSE(MathUtils::InBetween(5, 5, 5));
    EXPECT_TRUE(MathUtils::InBetween(5, 5, 6));
    EXPECT_FALSE(MathUtils::InBetween(6.0f, 5.0f, 6.0f));
    EXPECT_TRUE(MathUtils::InBetween(5.5f, 5.0f, 6.0f));
}

TEST(TextUtils, ReversesRightToLeftTextAndFiltersInputCharacters) {
    EXPECT_EQ(RTLHelper::ReverseIfRTL("hello"), "hello");
    EXPECT_EQ(RTLHelper::ReverseIfRTL(""), "");
    EXPECT_EQ(RTLHelper::ReverseIfRTL("שלום"), "םולש");
    EXPECT_TRUE(RTLHelper::IsRTLChar(U'\u05D0'));
    // U+06FF is the last character counted as right-to-left here and U+0700 is already outside.
    EXPECT_TRUE(RTLHelper::IsRTLChar(U'\u06FF'));
    EXPECT_FALSE(RTLHelper::IsRTLChar(U'\u0700'));
    // A character beyond the basic plane stays whole.
    EXPECT_EQ(StringExtensions::Reverse("a\U0001F600b"), "b\U0001F600a");

    // A refused character comes back as the null character. The default filter takes decimal
    // digits of other scripts, such as U+0663, but not the fraction, which is numeric without
    // being a digit.
    EXPECT_EQ(TextInputUtils::IsValidCharacter("", 0, U'é'), U'\0');
    EXPECT_EQ(TextInputUtils::IsValidCharacter("", 0, U'7'), U'7');
    EXPECT_EQ(TextInputUtils::IsValidCharacter("", 0, U' '), U' ');
    EXPECT_EQ(TextInputUtils::IsValidCharacter("", 0, U'\u0663'), U'\u0663');
    EXPECT_EQ(TextInputUtils::IsValidCharacter("", 0, U'½'), U'\0');
    EXPECT_EQ(TextInputUtils::IsValidCharacter(U'b', CharacterPattern("^[a-c]$")), U'b');
    EXPECT_EQ(TextInputUtils::IsValidCharacter(U'd', CharacterPattern("^[a-c]$")), U'\0');
}

TEST(StoreUrlUtility, PointsAtTheAndroidStorePageOutsideApplesPlatformByItsSettings) {
    EXPECT_EQ(StoreUrlUtility().GetPlatformStoreUrl(),
              "https://play.google.com/store/apps/details?id=com.dovecroft.game");
    // Settings returns the shared object itself, so a copy is kept and written back at the end;
    // otherwise the example host would reach later users of the link.
    const StoreUrlSettings shipped = StoreUrlUtility::Settings();
    StoreUrlUtility::Settings().packName = "org.example.garden";
    StoreUrlUtility::Settings().googlePlayHost = "store.example.org";
    EXPECT_EQ(StoreUrlUtility().GetPlatformStoreUrl(),
              "https://store.example.org/store/apps/details?id=org.example.garden");
    StoreUrlUtility::Settings() = shipped;
}

} // namespace
