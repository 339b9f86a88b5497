#include "playerdata/ZUserIAPData.h"

#include "core/time/ServerTimeTranslator.h"
#include "playerdata/ZUserData.h"
#include "support/PlayerDataWorld.h"

#include <gmock/gmock.h>

namespace {

class PurchaseRecord : public testing::Test {
protected:
    PurchaseRecord() {
        userData.DataChangedEvent.AddListener(
            {Unowned, [this](Ref<Config::BaseData> section) { announced.push_back(section->_order()); }});
    }

    PlayerDataWorld world;
    ZUserData& userData = *world.userData;
    ZUserIAPData& iap = *userData.iapData;
    Data::UserIAPData& record = *userData.GetData()->iapData;
    std::vector<int> announced;
};

TEST_F(PurchaseRecord, RecordsTheFirstAndEveryLaterPayment) {
    userData.GetData()->userBase->level = 12;
    const int64_t now = ServerTimeTranslator::Instance().ServerUnixTimestampSecond();
    iap.BuyProduct(7);
    EXPECT_EQ(record.firstPayTimestamp, now);
    EXPECT_EQ(record.lastPayTimestamp, now);
    EXPECT_EQ(record.firstPayLevel, 12);
    EXPECT_FLOAT_EQ(record.totalPayAmount, 4.99f);
    ASSERT_EQ(iap.products().size(), 1u);
    EXPECT_EQ(iap.GetProductBuyCount(7), 1);
    EXPECT_EQ(iap.GetProductActiveTime(7), 0);
    EXPECT_TRUE(iap.IsPaidUser());

    userData.GetData()->userBase->level = 20;
    iap.BuyProduct(7);
    EXPECT_EQ(iap.GetProductBuyCount(7), 2);
    EXPECT_EQ(record.firstPayLevel, 12);
    EXPECT_FLOAT_EQ(record.totalPayAmount, 9.98f);
    EXPECT_THAT(announced, testing::ElementsAre(5, 5));
}

TEST_F(PurchaseRecord, AFreeProductIsNotTheFirstPayment) {
    iap.BuyProduct(9);
    userData.GetData()->userBase->level = 30;
    iap.BuyProduct(7);
    EXPECT_EQ(record.firstPayLevel, 30);
}

TEST_F(PurchaseRecord, RegisteredProductsKeepTheirTimeAndDoNotMakeAPayer) {
    iap.InitProduct(9, 0);
    iap.InitProduct(9, 500);
    EXPECT_EQ(iap.GetProductActiveTime(9), 0);
    EXPECT_FALSE(iap.IsPaidUser());
    iap.BuyProduct(9);
    EXPECT_EQ(iap.GetProductBuyCount(9), 1);
    EXPECT_EQ(iap.products().size(), 1u);
    EXPECT_THAT(announced, testing::ElementsAre(5, 5));
}

TEST_F(PurchaseRecord, TriggersFireOnceAndOnlyForRegisteredProducts) {
    iap.TriggerProduct(9);
    EXPECT_TRUE(iap.products().empty());
    iap.InitProduct(9, 0);
    iap.TriggerProduct(9);
    iap.TriggerProduct(9);
    EXPECT_TRUE(iap.IsProductTriggered(9));
    EXPECT_FALSE(iap.IsProductTriggered(7));
    EXPECT_THAT(announced, testing::ElementsAre(5, 5));
}

} // namespace
