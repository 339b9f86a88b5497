#include "store/IapStoreExtend.h"

#include "schema/tables/Store.h"

#include <gtest/gtest.h>

namespace {

// The crossed-out price is the price with the row's extra share, rounded up to a tenth of a dollar.
TEST(IapStoreExtend, ThePriceBeforeTheSaleIsRoundedUpToATenth) {
    const struct {
        float price;
        int32_t extraPercent;
        const char* shown;
    } cases[] = {
        {4.99f, 100, "$10.00"}, {1.99f, 100, "$4.00"}, {2.0f, 50, "$3.00"},
        {4.99f, 25, "$6.30"},   {0.99f, 0, "$1.00"},   {1.99f, -20, "$2.00"},
    };
    for (const auto& c : cases) {
        Config::IapStoreConfig::Row row;
        row.PurchaseDollar = c.price;
        row.ExtraPercent = c.extraPercent;
        EXPECT_EQ(IapStoreExtend::GetPriceBeforeSale(row), c.shown) << c.price << " +" << c.extraPercent << "%";
    }
}

} // namespace
