/*
 * Checks the arithmetic, comparison and classification of a resource made of four amounts, the
 * texts written for currency, and the storage of economy settings. The constructor takes the
 * amounts as cash, keys, premium and energy, which is the order to read the literals in. The tests
 * share no objects, but the current culture is global, and the formatting test has to put it back.
 */
#include "toolkit/economy/KTResource.h"
#include "platform/base/Culture.h"
#include "toolkit/economy/EconomyData.h"
#include "toolkit/economy/StringFormattingUtils.h"

#include <gtest/gtest.h>

namespace {

TEST(KTResource, ComparesAndAffordsOnlyWhenEveryAmountAgrees) {
    EXPECT_TRUE(KTResource::Zero().IsZero());
    EXPECT_TRUE(KTResource::IsNullOrZero(std::nullopt));
    EXPECT_FALSE(KTResource(0, 0, 0, 1).IsZero());

    const KTResource amount(5, 5, 5, 5);
    EXPECT_TRUE(amount.CanAfford(amount));
    // Premium is short by one, and that alone makes the whole price unaffordable.
    EXPECT_FALSE(amount.CanAfford({5, 5, 6, 5}));
    // One equal amount spoils both comparisons: they are no ordering.
    EXPECT_FALSE(amount < KTResource(6, 6, 5, 6));
    EXPECT_FALSE(amount > KTResource(6, 6, 5, 6));
    EXPECT_TRUE(amount < KTResource(6, 6, 6, 6));
    EXPECT_TRUE(amount == amount.Clone());
    EXPECT_FALSE(amount == KTResource(5, 5, 5, 4));
}

TEST(KTResource, ArithmeticWorksAmountByAmount) {
    // Dividing by a zero amount gives 0 for that amount instead of trapping, and the rest is
    // whole-number division: 10 / 3 is 3.
    EXPECT_EQ(KTResource(10, 10, 10, 10) / KTResource(2, 0, 5, 3), KTResource(5, 0, 2, 3));
    // Fractions are cut toward zero: 1.5 becomes 1 and, in the next line, -1.5 becomes -1, where
    // rounding down would give -2.
    EXPECT_EQ(KTResource(0, 0, 0, 3) * 0.5f, KTResource(0, 0, 0, 1));
    EXPECT_EQ(KTResource(0, 0, 0, -3) * 0.5f, KTResource(0, 0, 0, -1));
    // Scaling goes through single precision.
    EXPECT_EQ((KTResource(16777217, 0, 0, 0) * 1.0f).Cash, 16777216);
    EXPECT_EQ(KTResource(1, 2, 3, 4) * 3, KTResource(3, 6, 9, 12));
    EXPECT_EQ(-KTResource(1, 2, 3, 4) + KTResource(1, 2, 3, 4), KTResource::Zero());
    // Overflow wraps around to the smallest value; it is neither clamped nor reported.
    EXPECT_EQ(KTResource(0, 0, INT32_MAX, 0) + KTResource(0, 0, 1, 0), KTResource(0, 0, INT32_MIN, 0));

    const KTResource shown(100, 2, 5, 0);
    EXPECT_EQ(shown.ToString(), "Cash: 100 Keys: 2 Premium: 5 Energy: 0");
    // The unique string puts energy before premium, unlike ToString and the constructor.
    EXPECT_EQ(shown.GenerateUniqueString(), "100:2:0:5");
}

TEST(KTResource, PrizesAreClassifiedEnergyFirstAndNeverByCash) {
    // A prize of cash alone falls back to Keys with an amount of 0, so the cash is not visible in
    // either result.
    EXPECT_EQ(KTResourceUtils::GetPurchaseItemType({100, 0, 0, 0}), PurchaseItemType::Keys);
    EXPECT_EQ(KTResourceUtils::GetPurchaseItemAmount({100, 0, 0, 0}), 0);
    // Keys and energy are both set, and energy wins in type and in amount.
    EXPECT_EQ(KTResourceUtils::GetPurchaseItemType({0, 10, 0, 5}), PurchaseItemType::Energy);
    EXPECT_EQ(KTResourceUtils::GetPurchaseItemAmount({0, 10, 0, 5}), 5);
    EXPECT_EQ(KTResourceUtils::GetPurchaseItemType({0, 0, 7, 0}), PurchaseItemType::Premium);
}

TEST(StringFormattingUtils, WritesTheCurrencyForms) {
    // Thousands are rounded, not cut: 1499 gives 1K and 1500 gives 2K. There is no larger unit, so
    // 999500 becomes 1,000K. Negative cash is written plainly, with neither comma nor K.
    const struct {
        int64_t cash;
        const char* text;
    } shortForms[] = {{999, "999"},       {1000, "1K"},        {1499, "1K"},    {1500, "2K"},
                      {999500, "1,000K"}, {1234567, "1,235K"}, {-5000, "-5000"}};
    for (const auto& form : shortForms)
        EXPECT_EQ(StringFormattingUtils::GetShortFormatCash(form.cash), form.text) << form.cash;

    EXPECT_EQ(StringFormattingUtils::GetCommaShortFormatCash(9999), "9,999");
    // Comma form ends at 9999 by default and the short form takes over at 10000; the optional
    // second argument raises that limit.
    EXPECT_EQ(StringFormattingUtils::GetCommaShortFormatCash(10000), "10K");
    EXPECT_EQ(StringFormattingUtils::GetCommaShortFormatCash(10000, 99999), "10,000");
    EXPECT_EQ(StringFormattingUtils::GetCommaCurrency(int64_t{1234567890123}), "1,234,567,890,123");
    EXPECT_EQ(StringFormattingUtils::GetCommaCurrency(0), "0");
    EXPECT_EQ(StringFormattingUtils::GetCommaCurrency(-1234), "-1,234");
    EXPECT_EQ(StringFormattingUtils::GetTypedCommaCurrency(1500, PurchaseItemType::Keys), "1,500 COINS");
    EXPECT_EQ(StringFormattingUtils::GetTypedCommaCurrency(1500, PurchaseItemType::Cash), "1,500 THINGS");
    EXPECT_EQ(StringFormattingUtils::GetAdditionCurrencyText(25), "+25");

    // The comma form follows the language; the thousands form keeps its comma.
    Culture german = Culture::ForLanguage("de");
    Culture::SetCurrent(german);
    EXPECT_EQ(StringFormattingUtils::GetCommaCurrency(1500), "1" + german.groupSeparator + "500");
    EXPECT_EQ(StringFormattingUtils::GetShortFormatCash(1234567), "1,235K");
    // The culture is global, so leaving German in place would change the commas other tests
    // expect.
    Culture::SetCurrent(Culture::Invariant());
}

TEST(EconomyData, StartsAtZeroAndKeepsWhatIsSet) {
    EconomyData data;
    EXPECT_TRUE(data.BaseStep().IsZero());
    EXPECT_EQ(data.MaxPlayerEnergy(), 0);
    // The same object seen through its interface: values set on one side must be readable on the
    // other.
    IEconomyData& tuning = data;
    tuning.SetKeysIncomeByLandingOnGoTile(12);
    EXPECT_EQ(tuning.KeysIncomeByLandingOnGoTile(), 12);
    data.SetStartingJailFine({50, 0, 0, 0});
    EXPECT_EQ(tuning.StartingJailFine().Cash, 50);
}

} // namespace
