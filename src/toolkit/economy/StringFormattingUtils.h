#pragma once

#include "toolkit/economy/KTResource.h"

#include <fmt/format.h>

#include <cstdint>
#include <string>

// The currency texts of the board economy: plain, comma-grouped, thousands with a "K", and typed with a word.
class StringFormattingUtils {
public:
    static constexpr int64_t MAX_COMMA_DISPLAY = 9999;
    static constexpr const char* ADDITION_CURRENCY_FORMAT = "+{0}";
    static constexpr const char* THOUSANDS_CURRENCY_FORMAT = "#,##0,K";
    static constexpr const char* COMMA_CURRENCY_FORMAT = "###,###,###,0";
    static constexpr const char* COMMA_TYPE_FORMAT = "{0} {1}";
    static constexpr const char* COINS = "COINS";
    static constexpr const char* ENERGY = "ROLLS";
    static constexpr const char* PREMIUM = "GEMS";

    // The short form above maxCommaDisplay, the comma form up to it.
    static std::string GetCommaShortFormatCash(int64_t cash, int64_t maxCommaDisplay = MAX_COMMA_DISPLAY);
    // Plain below 1000, thousands rounded half away from zero with a "K" from there on.
    static std::string GetShortFormatCash(int64_t cash);
    // Digits grouped by threes with the current culture's separator.
    static std::string GetCommaCurrency(int32_t currency);
    static std::string GetCommaCurrency(int64_t currency);
    static std::string GetTypedCommaCurrency(int32_t currency, PurchaseItemType type);
    static std::string GetTypedCommaCurrency(int64_t currency, PurchaseItemType type);
    static std::string GetTypeCurrency(PurchaseItemType type);

    template <class T>
    static std::string GetAdditionCurrencyText(const T& currency) {
        return "+" + fmt::format("{}", currency);
    }
};
