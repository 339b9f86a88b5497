#include "platform/base/Json.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

namespace {

// A float leaves in its shortest decimal form and reads back as the same float.
TEST(Json, AFloatIsWrittenAsItsShortestDecimalAndReadsBackTheSame) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.99f, "0.99"},
        {4.99f, "4.99"},
        {19.99f, "19.99"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {3.0f, "3.0"},
        {0.0f, "0.0"},
        {16777216.0f, "16777216.0"},
        {33554448.0f, "33554448.0"},
        {1.0e-45f, "1e-45"},
        // A whole number keeps its exact value; the nearest double of this one's shortest form, 7.038531e-26, rounds
        // to the neighbouring float, so it takes a digit more.
        {std::numeric_limits<float>::max(), "3.4028234663852886e+38"},
        {std::bit_cast<float>(uint32_t{0x15AE43FD}), "7.0385307e-26"},
    };
    for (const Case& given : cases) {
        const Json number = given.value;
        EXPECT_TRUE(number.is_number_float()) << given.text;
        EXPECT_EQ(number.dump(), given.text);
        EXPECT_EQ(std::bit_cast<uint32_t>(Json::parse(number.dump()).get<float>()),
                  std::bit_cast<uint32_t>(given.value))
            << given.text;
    }
    EXPECT_EQ(Json(std::numeric_limits<float>::infinity()).dump(), "null");
}

TEST(Json, FloatsInsideObjectsAndListsTakeTheSameFormWhileDoublesAndWholeNumbersStayAsTheyAre) {
    Json record = {{"price", 0.99f}, {"prices", std::vector<float>{4.99f, 19.99f}}};
    record["by_id"] = std::map<std::string, float>{{"7", 0.99f}};
    record["double"] = 0.9900000095367432;
    record["tenth"] = 0.1;
    record["count"] = 3;
    record["big"] = int64_t{9007199254740993};
    EXPECT_EQ(record.dump(), R"({"price":0.99,"prices":[4.99,19.99],"by_id":{"7":0.99},"double":0.9900000095367432,)"
                             R"("tenth":0.1,"count":3,"big":9007199254740993})");
    EXPECT_EQ(record["price"], 0.99f);
}

} // namespace
