#pragma once

#include <string>
#include <string_view>

// What swapping two pieces means, by the families of the two pieces, as the swap table says.
class ZSwapOverUtil {
public:
    // A swap that stands only when it makes a match.
    static constexpr std::string_view DEFAULT_ACTION = "Default";

    // The action for the first piece's family and the second's; the default when the table names none.
    static std::string GetActionName(const std::string& f, const std::string& t);
};
