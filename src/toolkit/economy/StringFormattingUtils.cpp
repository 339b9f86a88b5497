/*
 * Turns currency amounts into display text. Grouped does the digit work for both the comma form
 * and the "K" form, and the typed forms append a word to the comma form. The comma form follows
 * the current culture, while the "K" form does not.
 */
#include "toolkit/economy/StringFormattingUtils.h"

#include "platform/base/Culture.h"

namespace {

constexpr int64_t thousand = 1000;

// The digits of a magnitude with the separator between every group of three, counted from the right.
std::string Grouped(uint64_t magnitude, const std::string& separator) {
    const std::string digits = std::to_string(magnitude);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // For "1234567" the separator goes in before index 1, with six digits left, and before
        // index 4, with three left: 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += separator;
        text += digits[i];
    }
    return text;
}

uint64_t Magnitude(int64_t value) {
    // Negated as unsigned, because the lowest int64_t has no positive counterpart.
    return value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
}

} // namespace

std::string StringFormattingUtils::GetCommaShortFormatCash(int64_t cash, int64_t maxCommaDisplay) {
    // With the default limit, 9999 gives the grouped form and 10000 gives "10K".
    return cash > maxCommaDisplay ? GetShortFormatCash(cash) : GetCommaCurrency(cash);
}

std::string StringFormattingUtils::GetShortFormatCash(int64_t cash) {
    // Negative amounts also end here, ungrouped: -5000 stays "-5000".
    if (cash < thousand)
        return std::to_string(cash);
    // Only reached from 1000 up, so halves round up; the comma is fixed, whatever the culture.
    const uint64_t thousands = (static_cast<uint64_t>(cash) + thousand / 2) / thousand;
    // 1499 gives "1K", 1500 gives "2K" and 1234567 gives "1,235K".
    return Grouped(thousands, ",") + "K";
}

std::string StringFormattingUtils::GetCommaCurrency(int32_t currency) {
    return GetCommaCurrency(static_cast<int64_t>(currency));
}

std::string StringFormattingUtils::GetCommaCurrency(int64_t currency) {
    const Culture& culture = Culture::Current();
    const std::string digits = Grouped(Magnitude(currency), culture.groupSeparator);
    return currency < 0 ? culture.negativeSign + digits : digits;
}

std::string StringFormattingUtils::GetTypedCommaCurrency(int32_t currency, PurchaseItemType type) {
    return GetCommaCurrency(currency) + " " + GetTypeCurrency(type);
}

std::string StringFormattingUtils::GetTypedCommaCurrency(int64_t currency, PurchaseItemType type) {
    return GetCommaCurrency(currency) + " " + GetTypeCurrency(type);
}

std::string StringFormattingUtils::GetTypeCurrency(PurchaseItemType type) {
    switch (type) {
    case PurchaseItemType::Keys: return COINS;
    case PurchaseItemType::Energy: return ENERGY;
    case PurchaseItemType::Premium: return PREMIUM;
    default: return "THINGS";
    }
}
