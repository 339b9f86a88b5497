/*
 * Checks PellamUtil's general helpers together with the random source, the splines and Bezier
 * functions, and the typed comparers. Most tests call a helper directly and compare its result
 * with a literal that can be worked out by hand, often at the edge of what the helper accepts. The
 * routine and tween tests start work on a scene object or rect, advance it with RunSeconds and
 * look at the state between those runs. The field copying test uses two small described types that
 * overlap only in part.
 */
#include "core/utils/PellamUtil.h"
#include "core/utils/Comparers.h"
#include "core/utils/MathConst.h"
#include "core/utils/SimpleSpline.h"
#include "core/utils/ZRandom.h"
#include "platform/canvas/RectTransform.h"
#include "platform/scene/SceneObject.h"
#include "support/Frames.h"

#include <gmock/gmock.h>
#include <limits>

namespace {

NAMED_ENUM(Mood, Calm, Cross = 3);

struct Tagged {
    int key;
    char tag;
    bool operator==(const Tagged&) const = default;
};

// Has no behaviour of its own; it gives the routines a component to run on.
struct Host : Component {};

Routine Wait(float seconds) {
    co_await Seconds(seconds);
}

TEST(PellamUtil, MergeSortsWithTheRightHalfFirstAmongEquals) {
    // The two items with key 3 differ only in their tag, which the comparison ignores, so the tags
    // reveal the order among equals.
    std::vector<Tagged> items = {{3, 'a'}, {1, 'x'}, {3, 'b'}};
    // An end of -1 reaches to the last item, so the whole vector is sorted.
    PellamUtil::MergeSort(items, 0, -1, [](const Tagged& l, const Tagged& r) { return l.key < r.key; });
    EXPECT_EQ(items, (std::vector<Tagged>{{1, 'x'}, {3, 'b'}, {3, 'a'}}));
    std::vector<int> tail = {9, 8, 5, 1, 3};
    // Sorting starts at index 2: 9 and 8 stay in front although they are larger, and only 5, 1, 3
    // become 1, 3, 5.
    PellamUtil::MergeSort(tail, 2);
    EXPECT_EQ(tail, (std::vector<int>{9, 8, 1, 3, 5}));
}

TEST(PellamUtil, CopiesReadsAndWritesValues) {
    // Empty input gives no result rather than an empty copy, so a caller has to test the result
    // before using it.
    EXPECT_FALSE(PellamUtil::DeepCopyArray(std::vector<int>{}));
    const auto shared = std::make_shared<Tagged>(Tagged{1, 'a'});
    const auto copies = PellamUtil::DeepCopyArray(std::vector{shared});
    ASSERT_TRUE(copies);
    // The vector copy clones what its pointers refer to: a new object with equal contents.
    EXPECT_NE(copies->front(), shared);
    EXPECT_EQ(*copies->front(), *shared);
    const std::map<int, std::shared_ptr<Tagged>> map = {{1, shared}};
    // The map copy goes less deep: its entry still points to the very same object.
    EXPECT_EQ(PellamUtil::DeepCopyGenericType(map)->at(1), shared);
    EXPECT_FALSE(PellamUtil::DeepCopyGenericType(std::map<int, int>{}));

    const DateTime time = PellamUtil::ToDateTime("2021-3-7 9:05:00");
    EXPECT_EQ(time, DateTime(2021, 3, 7, 9, 5, 0));
    // Writing drops leading zeros, so 9:05:00 becomes 9:5:0. Parsing takes both forms, which lets
    // the round trip below succeed.
    EXPECT_EQ(PellamUtil::ToStr(time), "2021-3-7 9:5:0");
    EXPECT_EQ(PellamUtil::ToDateTime(PellamUtil::ToStr(time)), time);
    // One text lacks the time, one has a letter for the month, and one names a day that February
    // does not have. All three must fail with the same message, ending in the rejected text.
    for (const char* bad : {"2021-3-7", "2021-x-7 9:05:00", "2021-2-30 0:0:0"}) {
        try {
            PellamUtil::ToDateTime(bad);
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& error) {
            EXPECT_EQ(error.what(), std::string("ToDateTime Error: ") + bad);
        }
    }
    EXPECT_EQ(PellamUtil::Capitalized("hELLO"), "Hello");
    EXPECT_EQ(PellamUtil::Capitalized("a"), "A");
    EXPECT_EQ(PellamUtil::Capitalized(""), "");
    EXPECT_EQ(PellamUtil::ToEnum<Mood>("Cross"), Mood::Cross);
    // Names must match in case as well.
    EXPECT_THROW(PellamUtil::ToEnum<Mood>("cross"), std::invalid_argument);
}

TEST(PellamUtil, CompletesRoutinesTogether) {
    const Handle<Host> host = SceneObject::Create("host")->AddComponent<Host>();
    int all = 0;
    int any = 0;
    std::vector<Routine> pair;
    pair.push_back(Wait(0.2f));
    pair.push_back(Wait(0.5f));
    PellamUtil::OnAllComplete(host.Get(), std::move(pair), {Unowned, [&] { ++all; }});
    // The first vector was moved away, so this call needs routines of its own.
    std::vector<Routine> another;
    another.push_back(Wait(0.2f));
    another.push_back(Wait(0.5f));
    PellamUtil::OnAnyComplete(host.Get(), std::move(another), {Unowned, [&] { ++any; }});
    RunSeconds(0.3);
    EXPECT_EQ(all, 0);
    // The callback runs for each routine that finishes, not just for the first: once after 0.2 s,
    // and again after 0.5 s, when the count reaches 2.
    EXPECT_EQ(any, 1);
    RunSeconds(0.3);
    EXPECT_EQ(all, 1);
    EXPECT_EQ(any, 2);

    int done = 0;
    RoutineSubscription cancelled = PellamUtil::OnComplete(host.Get(), Wait(0.2f), {Unowned, [&] { ++done; }});
    // Disposed before any frame has run; the 0.5 s that follow outlast the 0.2 s wait, so a
    // callback still attached would show.
    cancelled.Dispose();
    RunSeconds(0.5);
    EXPECT_EQ(done, 0);
}

TEST(ZRandom, DrawsWithinItsBoundsAndRefusesImpossibleOnes) {
    for (int i = 0; i < 200; ++i) {
        const int value = ZRandom::NextRandom(3, 6);
        EXPECT_GE(value, 3);
        // The lower bound can be drawn and the upper cannot, so the results are 3, 4 or 5.
        EXPECT_LT(value, 6);
        const double unit = ZRandom::NextDouble();
        EXPECT_GE(unit, 0);
        EXPECT_LT(unit, 1);
        EXPECT_LT(ZRandom::NextRandom(), MathConst::MaxInt);
    }
    // A bound of zero leaves nothing below it to draw, yet it gives 0 instead of throwing.
    // Negative or reversed bounds do throw.
    EXPECT_EQ(ZRandom::NextRandom(0), 0);
    EXPECT_THROW(ZRandom::NextRandom(-1), std::invalid_argument);
    EXPECT_THROW(ZRandom::NextRandom(5, 4), std::invalid_argument);
    // This is pi rounded to a float and then widened, so it differs from the double value in the
    // seventh decimal place.
    EXPECT_EQ(MathConst::PI1, 3.1415927410125732);
}

TEST(SimpleSpline, PassesThroughItsPointsWithCatmullRomTangents) {
    SimpleSpline open;
    open.AddPoint({0, 0, 0});
    open.AddPoint({2, 0, 0});
    EXPECT_EQ(open.Interpolate(0.5f), Vec3(1, 0, 0));
    EXPECT_EQ(open.Interpolate(0.f), Vec3(0, 0, 0));
    EXPECT_EQ(open.Interpolate(1.f), Vec3(2, 0, 0));

    SimpleSpline closed;
    // Without automatic calculation the tangents are missing until RecalcTangents is called, so
    // interpolating before that throws.
    closed.SetAutoCalculate(false);
    // The last point repeats the first, which is what closes the spline.
    for (const Vec3 point : {Vec3(0, 0, 0), Vec3(1, 0, 0), Vec3(1, 1, 0), Vec3(0, 0, 0)})
        closed.AddPoint(point);
    EXPECT_THROW(closed.Interpolate(0.5f), std::out_of_range);
    closed.RecalcTangents();
    // The last tangent is the first one, which wraps around: half of point 1 minus point 2.
    const Vec3 lastSegment = closed.Interpolate(2, 0.5f);
    // The segment runs from (1, 1) to (0, 0) with tangents (-0.5, 0) and (0, -0.5). Halfway, a
    // Hermite curve is the mean of the ends plus an eighth of the first tangent minus an eighth of
    // the second: x = 0.5 - 0.0625 and y = 0.5 + 0.0625.
    EXPECT_FLOAT_EQ(lastSegment.x, 0.4375f);
    EXPECT_FLOAT_EQ(lastSegment.y, 0.5625f);
    EXPECT_EQ(closed.Interpolate(1.f), Vec3(0, 0, 0));
    EXPECT_THROW(closed.UpdatePoint(4, {}), std::out_of_range);
    EXPECT_THROW(SimpleSpline().Interpolate(0.5f), std::out_of_range);

    const std::vector<Vec3> quarters = BezierUtils::GetBeizerList({0, 0, 0}, {1, 1, 0}, {2, 0, 0}, 4);
    ASSERT_EQ(quarters.size(), 4u);
    // The list leaves out the start point, so its entries stand for t = 0.25, 0.5, 0.75 and 1. At
    // t = 0.5 the weights 1/4, 1/2, 1/4 give x = 0.5 + 0.5 and y = 0.5.
    EXPECT_EQ(quarters[1], Vec3(1, 0.5f, 0));
    EXPECT_EQ(quarters[3], Vec3(2, 0, 0));
    // At t = 0 and t = 1 the two middle points have no weight, so empty ones will do.
    EXPECT_EQ(BezierUtils::CalculateCubicBezierPoint3(0, {1, 2, 3}, {}, {}, {4, 5, 6}), Vec3(1, 2, 3));
    EXPECT_EQ(BezierUtils::CalculateCubicBezierPoint3(1, {1, 2, 3}, {}, {}, {4, 5, 6}), Vec3(4, 5, 6));
}

TEST(Comparers, CompareTypedAndUntyped) {
    using namespace DevCore;
    const IntComparer& ints = IntComparer::Instance();
    EXPECT_EQ(ints.Compare(std::any(), std::any()), 0);
    EXPECT_EQ(ints.Compare(std::any(), std::any(5)), -1);
    EXPECT_EQ(ints.Compare(std::any(5), std::any()), 1);
    EXPECT_EQ(ints.Compare(std::any(4), std::any(5)), -1);
    // The held type must be exactly int; an int64_t with the same value is refused, not converted.
    EXPECT_THROW(ints.Equals(std::any(5), std::any(int64_t{5})), std::invalid_argument);
    EXPECT_EQ(ints.GetHashCode(std::any()), 0);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Compare places NaN below even negative infinity and level with itself, which keeps sorting
    // consistent, while Equals follows the usual rule that NaN equals nothing.
    EXPECT_EQ(DoubleComparer::Instance().Compare(nan, -std::numeric_limits<double>::infinity()), -1);
    EXPECT_EQ(DoubleComparer::Instance().Compare(nan, nan), 0);
    EXPECT_FALSE(DoubleComparer::Instance().Equals(nan, nan));
    EXPECT_TRUE(
        DateTimeComparer::Instance().Equals(DateTime(2021, 3, 7).WithKind(DateTimeKind::Utc), DateTime(2021, 3, 7)));
    EXPECT_FALSE(StringComparer::Instance().Equals(std::optional<std::string>("a"), std::optional<std::string>("A")));
    // By character code "B" would come before "a", so this order is not the plain one. Below, a
    // missing string sorts before an empty one.
    EXPECT_EQ(StringComparer::Instance().Compare(std::optional<std::string>("a"), std::optional<std::string>("B")), -1);
    EXPECT_EQ(StringComparer::Instance().Compare(std::optional<std::string>(), std::optional<std::string>("")), -1);
    // Both 32-bit halves are 1 and cancel out, as they do under exclusive or; the low half alone
    // would give 1.
    EXPECT_EQ(LongComparer::Hash(int64_t{1} << 32 | 1), 0);
    EXPECT_EQ(UintComparer::Hash(0xFFFFFFFF), -1);
    const auto low = std::make_shared<IPEndPoint>(IPEndPoint{{1, 0, 0, 9}, 80});
    const auto high = std::make_shared<IPEndPoint>(IPEndPoint{{2, 0, 0, 1}, 80});
    EXPECT_EQ(IPEndPointComparer::Instance().Compare(high, low), -1);
}

} // namespace

namespace {

// Two described classes that share some fields by name and type, and differ in others.
struct Crate {
    static void Describe(Description<Crate>& type) {
        type.Field("label", &Crate::label)
            .Field("count", &Crate::count)
            .Field("weight", &Crate::weight)
            .Field("holder", &Crate::holder);
    }
    std::string label;
    int count = 0;
    float weight = 0;
    Handle<SceneObject> holder;
};

struct Basket {
    static void Describe(Description<Basket>& type) {
        type.Field("label", &Basket::label)
            .Field("count", &Basket::count)
            .Field("weight", &Basket::weight)
            .Field("holder", &Basket::holder);
    }
    // Starts with a text of its own, so the test can see it being overwritten.
    std::string label = "basket";
    int count = 0;
    // The same name with another type is left alone.
    int weight = 9;
    Handle<SceneObject> holder;
};

} // namespace

TEST(PellamUtilTest, CopyFieldsSetsTheSharedFieldsAndKeepsHandlesOnTheirObjects) {
    const Handle<SceneObject> shelf = SceneObject::Create("shelf");
    const Crate crate{"apples", 12, 3.5f, shelf};
    Basket basket;
    PellamUtil::CopyFieldsAndProperties(crate, basket);
    EXPECT_EQ(basket.label, "apples");
    EXPECT_EQ(basket.count, 12);
    EXPECT_EQ(basket.weight, 9);
    EXPECT_EQ(basket.holder, shelf);
}

TEST(PellamUtilTest, SizeDeltaSettersChangeOneSideOnly) {
    const Handle<SceneObject> panel = SceneObject::Create("panel");
    RectTransform& rect = RectOf(*panel);
    rect.sizeDelta = {100, 50};
    PellamUtil::SizeDeltaX(rect, 80);
    EXPECT_EQ(rect.sizeDelta, Vec2(80, 50));
    PellamUtil::SizeDeltaY(rect, 20);
    EXPECT_EQ(rect.sizeDelta, Vec2(80, 20));

    // Both tweens work on the same sizeDelta at once, so each may write only its own side or it
    // would undo the other's progress.
    PellamUtil::DOSizeDeltaX(rect, 200, 1);
    PellamUtil::DOSizeDeltaY(rect, 60, 0.5f);
    RunSeconds(0.5);
    EXPECT_GT(rect.sizeDelta.x, 80);
    EXPECT_LT(rect.sizeDelta.x, 200);
    // Brings the total to 1.1 s, past the end of the longer tween.
    RunSeconds(0.6);
    EXPECT_EQ(rect.sizeDelta, Vec2(200, 60));
}
