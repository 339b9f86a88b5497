#pragma once

#include <nlohmann/json_fwd.hpp>

// A 32-bit float as the double that stands for it in JSON: a whole number as it is, any other value as its decimal
// form, rounded to the fewest significant digits that read back as the same float. So a price of 0.99 in a float column
// leaves as 0.99 rather than as the 0.9900000095367432 that widening gives.
double DecimalDouble(float value);

// Turns values into JSON as the library does, but for 32-bit floats, which take their decimal form (above).
template <typename T, typename SFINAE = void>
struct JsonSerializer : nlohmann::adl_serializer<T, SFINAE> {};

template <typename SFINAE>
struct JsonSerializer<float, SFINAE> : nlohmann::adl_serializer<float, SFINAE> {
    template <typename BasicJson>
    static void to_json(BasicJson& json, float value) {
        json = DecimalDouble(value);
    }
};

// Objects keep their members in order. Sources that look inside a value include <nlohmann/json.hpp>.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t,
                                  double, std::allocator, JsonSerializer>;
