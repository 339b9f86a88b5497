/*
 * Formats numbers by specifiers such as "N2" or "#,##0.0" and fills placeholders such as
 * "{0,8:F1}" in composite strings. Fixed, grouped, percent and custom forms turn the number into
 * Digits, a sign with two decimal strings, round that by hand and lay it out with the culture's
 * signs and separators. The general and exponent forms of a double rework text printed by the
 * libraries instead. Integers keep their digits as text where they can and go through the double
 * overload for the rest. Composite formatting hands each argument to FormatValue, which picks the
 * overload for the type it holds.
 */
#include "platform/base/TextFormat.h"

#include "platform/base/Unicode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <optional>
#include <vector>

namespace {

// A number as decimal digits: what every specifier starts from.
struct Digits {
    // Kept apart from the digits, as a number that rounds to zero still has it set; Signed decides
    // whether it shows.
    bool negative = false;
    std::string whole = "0";
    std::string fraction;

    // Asked after rounding, this is also true for a number such as 0.001 cut to two places.
    bool IsZero() const {
        return std::ranges::all_of(whole, [](char c) { return c == '0'; }) &&
               std::ranges::all_of(fraction, [](char c) { return c == '0'; });
    }
};

// Extra exact digits printed before rounding by hand, so that a half rounds away from zero.
constexpr int guardDigits = 25;
constexpr int largestPrecision = 99;

Digits FromInteger(bool negative, uint64_t magnitude) {
    return {negative, std::to_string(magnitude), {}};
}

// Rounds the fraction to `places` digits, halves away from zero.
void RoundTo(Digits& digits, int places) {
    // Too few digits means nothing to round: zeros fill up the places, so the fraction is exactly
    // `places` long on return.
    if (static_cast<int>(digits.fraction.size()) <= places) {
        digits.fraction.resize(static_cast<size_t>(places), '0');
        return;
    }
    // The first dropped digit alone decides, as the digits carry no sign: 5 or more moves the
    // magnitude up, whatever follows.
    const bool up = digits.fraction[static_cast<size_t>(places)] >= '5';
    digits.fraction.resize(static_cast<size_t>(places));
    if (!up)
        return;
    // Both parts are joined so that a carry can run across the point. For 9.996 at two places the
    // 6 rounds up, "999" turns to "000", a 1 goes in front, and "1000" is split into "10" and
    // "00".
    std::string all = digits.whole + digits.fraction;
    int at = static_cast<int>(all.size()) - 1;
    for (; at >= 0 && all[static_cast<size_t>(at)] == '9'; --at)
        all[static_cast<size_t>(at)] = '0';
    if (at < 0)
        all.insert(all.begin(), '1');
    else
        ++all[static_cast<size_t>(at)];
    // Split by counting from the right, since the carry may have made the whole part one digit
    // longer.
    digits.whole = all.substr(0, all.size() - static_cast<size_t>(places));
    digits.fraction = all.substr(all.size() - static_cast<size_t>(places));
}

Digits FromDouble(double number, int places) {
    if (!std::isfinite(number))
        throw FormatError("A number that is not finite has no digits");
    Digits digits;
    digits.negative = std::signbit(number);
    // The extra digits show on which side of a half the stored number lies. At two places 0.125 is
    // an exact half and gives 0.13, while 2.675 is stored as 2.67499... and gives 2.67. The sign
    // is taken off here because signbit has already recorded it.
    const std::string exact = fmt::format("{:.{}f}", std::fabs(number), places + guardDigits);
    const size_t point = exact.find('.');
    digits.whole = exact.substr(0, point);
    digits.fraction = point == std::string::npos ? "" : exact.substr(point + 1);
    RoundTo(digits, places);
    return digits;
}

std::string Grouped(const std::string& whole, const Culture& culture) {
    std::string grouped;
    const size_t count = whole.size();
    for (size_t i = 0; i < count; ++i) {
        // A separator goes in where the digits still to come are a multiple of three: "1234567"
        // gets one before the 2 and one before the 5. The first digit never has one before it.
        if (i > 0 && (count - i) % 3 == 0)
            grouped += culture.groupSeparator;
        grouped += whole[i];
    }
    return grouped;
}

// Drops the sign of a number whose digits are all zero, so -0.001 at two places reads "0.00".
std::string Signed(const Digits& digits, std::string body, const Culture& culture) {
    return digits.negative && !digits.IsZero() ? culture.negativeSign + body : body;
}

std::string Fixed(const Digits& digits, bool grouped, const Culture& culture) {
    std::string body = grouped ? Grouped(digits.whole, culture) : digits.whole;
    if (!digits.fraction.empty())
        body += culture.decimalSeparator + digits.fraction;
    return Signed(digits, body, culture);
}

// "1.234560e+03" from the library, as "1.234560E+003" or, for the general form, "1.23456E+03".
std::string Scientific(std::string printed, char letter, size_t exponentDigits, const Culture& culture) {
    const size_t e = printed.find('e');
    std::string mantissa = printed.substr(0, e);
    std::string exponent = printed.substr(e + 1);
    // The character after the e is taken to be the exponent's sign, which both printing libraries
    // write even when it is a plus.
    const char sign = exponent.front();
    exponent.erase(0, 1);
    // Strips leading zeros but leaves one digit, then pads to the length asked for: "03" becomes
    // "3" and then "003", and "00" becomes "0" and then "000".
    exponent.erase(0, std::min(exponent.find_first_not_of('0'), exponent.size() - 1));
    if (exponent.size() < exponentDigits)
        exponent.insert(0, exponentDigits - exponent.size(), '0');
    // The sign comes off the mantissa so that the culture's own can take its place; the exponent
    // keeps a plain plus or minus.
    const bool negative = mantissa.front() == '-';
    if (negative)
        mantissa.erase(0, 1);
    if (const size_t point = mantissa.find('.'); point != std::string::npos)
        mantissa.replace(point, 1, culture.decimalSeparator);
    return (negative ? culture.negativeSign : "") + mantissa + letter + sign + exponent;
}

std::string PlainDecimal(std::string printed, const Culture& culture) {
    if (const size_t point = printed.find('.'); point != std::string::npos)
        printed.replace(point, 1, culture.decimalSeparator);
    if (printed.front() == '-')
        printed.replace(0, 1, culture.negativeSign);
    return printed;
}

// The shortest text that reads back as the same number, switching to an exponent for very large or small ones.
template <class Float>
std::string Shortest(Float number, const Culture& culture) {
    // NaN and the infinities must leave here, as the text printed for them below would have no
    // exponent to read.
    if (std::isnan(number))
        return "NaN";
    if (std::isinf(number))
        return number > 0 ? "Infinity" : culture.negativeSign + "Infinity";
    // Negative zero keeps its sign in this form, unlike in the fixed and custom ones.
    if (number == 0)
        return std::signbit(number) ? culture.negativeSign + "0" : "0";
    // The shortest exponent form of a double takes at most 24 characters, so the buffer has room
    // to spare.
    std::array<char, 64> buffer{};
    const auto written =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), number, std::chars_format::scientific);
    const std::string scientific(buffer.data(), written.ptr);
    // The exponent form is printed first just to learn the exponent. For 1e15 it is 15, over the
    // limit, so the same text goes on to Scientific and comes out as "1E+15".
    const int exponent = std::stoi(scientific.substr(scientific.find('e') + 1));
    constexpr int largestPlainExponent = 14;
    constexpr int smallestPlainExponent = -5;
    if (exponent > largestPlainExponent || exponent < smallestPlainExponent)
        return Scientific(scientific, 'E', 2, culture);
    return PlainDecimal(fmt::format("{}", number), culture);
}

struct Standard {
    char letter;
    // Unset is not the same as 0: "F" means two places and "F0" means none.
    std::optional<int> precision;
};

// A specifier is standard when it is one letter and at most two digits.
std::optional<Standard> ParseStandard(std::string_view specifier) {
    // What is turned away here is read as a custom pattern, so "N2" is standard while "0.00" and
    // "D123" are custom. A lone letter counts as standard even if no case handles it, and is then
    // refused as unknown.
    if (specifier.empty() || specifier.size() > 3 || !std::isalpha(static_cast<unsigned char>(specifier[0])))
        return std::nullopt;
    const std::string_view rest = specifier.substr(1);
    if (!std::ranges::all_of(rest, [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return std::nullopt;
    Standard standard{specifier[0], std::nullopt};
    if (!rest.empty())
        standard.precision = std::stoi(std::string(rest));
    return standard;
}

[[noreturn]] void Unknown(std::string_view specifier) {
    throw FormatError(fmt::format("Unknown number format \"{}\"", specifier));
}

// One section of a custom pattern, split at the decimal point.
struct Pattern {
    // Tokens stand in the order written; the point itself is not among them.
    std::vector<std::string> whole; // a placeholder is "0" or "#", anything else is literal text
    std::vector<std::string> fraction;
    bool hasPoint = false;
    bool grouped = false;
    // "0,," gives 2, which divides by a million.
    int scale = 0; // thousands divided away by commas just before the point
    bool percent = false;

    static bool IsPlaceholder(const std::string& token) { return token == "0" || token == "#"; }

    // Counts the placeholders from the first "0" on, including any "#" after it: "#,##0" asks for
    // at least one digit and "0##" for three. Without a "0" the count is 0.
    int MinWhole() const {
        const auto first = std::ranges::find(whole, "0");
        return static_cast<int>(std::count_if(first, whole.end(), IsPlaceholder));
    }
    int MaxFraction() const { return static_cast<int>(std::ranges::count_if(fraction, IsPlaceholder)); }
    // The place of the last "0" sets the least number of digits: "0.0#0#" writes at least three
    // and at most four.
    int MinFraction() const {
        int count = 0;
        int last = 0;
        for (const std::string& token : fraction)
            if (IsPlaceholder(token)) {
                ++count;
                if (token == "0")
                    last = count;
            }
        return last;
    }
};

// Splits a section into tokens on either side of the point. What a comma means is known only from
// what follows it, so commas are held in pendingCommas until then. Another placeholder makes them
// grouping, as in "#,##0"; the point or the end makes them scaling, as in "0,.0". Commas before
// the first placeholder have no effect.
Pattern ParsePattern(std::string_view section) {
    Pattern pattern;
    std::vector<std::string>* tokens = &pattern.whole;
    bool placeholderSeen = false;
    int pendingCommas = 0;
    for (size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (c == '0' || c == '#') {
            if (pendingCommas > 0 && tokens == &pattern.whole && placeholderSeen)
                pattern.grouped = true;
            pendingCommas = 0;
            placeholderSeen = true;
            tokens->emplace_back(1, c);
        } else if (c == ',' && tokens == &pattern.whole) {
            ++pendingCommas;
        } else if (c == '.' && tokens == &pattern.whole) {
            pattern.scale += pendingCommas;
            pendingCommas = 0;
            pattern.hasPoint = true;
            tokens = &pattern.fraction;
        } else if (c == '\'' || c == '"') {
            const size_t end = section.find(c, i + 1);
            if (end == std::string_view::npos)
                throw FormatError(fmt::format("Unclosed quote in number format \"{}\"", section));
            tokens->emplace_back(section.substr(i + 1, end - i - 1));
            // Leaves `i` on the closing quote, which the loop then steps over.
            i = end;
        } else if (c == '\\') {
            if (++i == section.size())
                throw FormatError(fmt::format("Number format \"{}\" ends in an escape", section));
            tokens->emplace_back(1, section[i]);
        } else {
            // The sign sets the scaling and also stays a token, so it is printed where it stands
            // in the pattern.
            if (c == '%')
                pattern.percent = true;
            tokens->emplace_back(1, c);
        }
    }
    // Without a point, commas still pending at the end scale; with one, they were counted when it
    // was met.
    if (tokens == &pattern.whole)
        pattern.scale += pendingCommas;
    return pattern;
}

// Splits at semicolons that are neither quoted nor escaped. An unclosed quote is let through and
// throws when ParsePattern reads that section.
std::vector<std::string_view> Sections(std::string_view specifier) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < specifier.size(); ++i) {
        const char c = specifier[i];
        if (quote) {
            quote = c == quote ? 0 : quote;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            ++i;
        } else if (c == ';') {
            sections.push_back(specifier.substr(start, i - start));
            start = i + 1;
        }
    }
    // Pushed even when empty, so there is at least one section and "0;;" has three.
    sections.push_back(specifier.substr(start));
    return sections;
}

// Writes the digits through a pattern; `exact` gives the digits for a number of fraction places.
template <class MakeDigits>
std::string ApplyPattern(const Pattern& pattern, bool withSign, const MakeDigits& exact, const Culture& culture) {
    const int extraPlaces = 3 * pattern.scale;
    const int percentPlaces = pattern.percent ? 2 : 0;
    // Asks for far more places than the pattern shows, because rounding has to wait until the
    // point has moved: 0.125 with "0%" becomes 12.5 and then "13%".
    Digits digits = exact(pattern.MaxFraction() + extraPlaces + guardDigits);
    // Move the point for percent and for thousands scaling, then round to the pattern.
    std::string all = digits.whole + digits.fraction;
    // Scaling only moves the point, so no digit is lost to arithmetic. For 1234567 with "0,.0" it
    // goes from 7 to 4, which leaves "1234" and "567..." and writes "1234.6".
    const int point = static_cast<int>(digits.whole.size()) + percentPlaces - extraPlaces;
    // When the point moves past the first digit, zeros in front keep one whole digit: 5 with
    // "0,.000" has its point at -2, gets three zeros and becomes "0" and "005...".
    if (point <= 0)
        all.insert(0, static_cast<size_t>(1 - point), '0');
    const size_t wholeLength = static_cast<size_t>(std::max(point, 1));
    digits.whole = all.substr(0, wholeLength);
    digits.fraction = all.substr(wholeLength);
    RoundTo(digits, pattern.MaxFraction());
    // All leading zeros go, even the last, and the pattern's own minimum puts back what it asks
    // for: 0.5 gives ".5" with "#.0" and "00.5" with "00.0".
    digits.whole.erase(0, std::min(digits.whole.find_first_not_of('0'), digits.whole.size()));
    const int minWhole = pattern.MinWhole();
    if (static_cast<int>(digits.whole.size()) < minWhole)
        digits.whole.insert(0, static_cast<size_t>(minWhole) - digits.whole.size(), '0');
    // Trailing zeros go only down to the last "0" of the pattern: with "0.0##", 1.5 stays "1.5"
    // and 1 becomes "1.0".
    const int minFraction = pattern.MinFraction();
    while (static_cast<int>(digits.fraction.size()) > minFraction && digits.fraction.back() == '0')
        digits.fraction.pop_back();

    std::string text;
    if (withSign && digits.negative && !digits.IsZero())
        text += culture.negativeSign;

    // The whole part: the leftmost placeholder takes every digit that is left over.
    const std::string wholeDigits = pattern.grouped ? Grouped(digits.whole, culture) : digits.whole;
    const auto firstPlaceholder = std::ranges::find_if(pattern.whole, Pattern::IsPlaceholder);
    // With grouping, the first placeholder takes the whole number at once and the others write
    // nothing. A whole part without placeholders writes just its literal text and no digits.
    if (pattern.grouped || firstPlaceholder == pattern.whole.end()) {
        bool written = false;
        for (const std::string& token : pattern.whole) {
            if (!Pattern::IsPlaceholder(token))
                text += token;
            else if (!written)
                text += wholeDigits, written = true;
        }
    } else {
        // Works from the right, one digit to a placeholder, so that literals fall between the
        // right digits: 5551234 with "000-0000" gives "555-1234", and 15551234 gives "1555-1234".
        // The parts are collected backwards and turned round at the end.
        std::vector<std::string> parts;
        size_t left = wholeDigits.size();
        for (auto token = pattern.whole.rbegin(); token != pattern.whole.rend(); ++token) {
            if (!Pattern::IsPlaceholder(*token)) {
                // Literals are written even where no digits are left for the placeholders around
                // them.
                parts.push_back(*token);
            } else if (&*token == &*firstPlaceholder) {
                parts.push_back(wholeDigits.substr(0, left));
                left = 0;
            } else if (left > 0) {
                parts.emplace_back(1, wholeDigits[--left]);
            }
        }
        for (auto part = parts.rbegin(); part != parts.rend(); ++part)
            text += *part;
    }

    // The separator depends on the digits left, not on the pattern, so 3 with "0.##" gives "3".
    if (!digits.fraction.empty())
        text += culture.decimalSeparator;
    size_t next = 0;
    // Placeholders take the fraction digits in order, and those past the last digit write nothing.
    for (const std::string& token : pattern.fraction) {
        if (!Pattern::IsPlaceholder(token))
            text += token;
        else if (next < digits.fraction.size())
            text += digits.fraction[next++];
    }
    return text;
}

template <class MakeDigits>
std::string Custom(std::string_view specifier, bool negative, bool zero, const MakeDigits& exact,
                   const Culture& culture) {
    // The sections are for positive, negative and zero numbers, in that order. With one section,
    // it serves them all.
    const std::vector<std::string_view> sections = Sections(specifier);
    if (sections.size() > 3)
        Unknown(specifier);
    // `zero` describes the number before rounding, so 0.001 uses the first section even if it is
    // written as 0.
    if (zero && sections.size() == 3)
        return ApplyPattern(ParsePattern(sections[2]), false, exact, culture);
    // A negative section writes no sign of its own: -5 gives "(5)" with "0;(0)" but "-5" with "0".
    // An empty one falls back to the first section, which does add the sign.
    if (negative && sections.size() >= 2 && !sections[1].empty())
        return ApplyPattern(ParsePattern(sections[1]), false, exact, culture);
    return ApplyPattern(ParsePattern(sections[0]), true, exact, culture);
}

std::string Hexadecimal(uint64_t bits, char letter, int precision) {
    std::string text = letter == 'X' ? fmt::format("{:X}", bits) : fmt::format("{:x}", bits);
    if (static_cast<int>(text.size()) < precision)
        text.insert(0, static_cast<size_t>(precision) - text.size(), '0');
    return text;
}

// Takes the number twice: `magnitude` for the decimal forms and `bits` for hexadecimal, where -1
// is written as sixteen F digits.
std::string FormatInteger(bool negative, uint64_t magnitude, uint64_t bits, std::string_view specifier,
                          const Culture& culture) {
    const Digits digits = FromInteger(negative, magnitude);
    // An integer's fraction is all zeros, so patterns and fixed forms keep every whole digit, even
    // of numbers too large for a double to hold exactly.
    const auto exact = [&](int places) {
        Digits padded = digits;
        padded.fraction.assign(static_cast<size_t>(places), '0');
        return padded;
    };
    if (specifier.empty())
        return Fixed(digits, false, culture);
    const std::optional<Standard> standard = ParseStandard(specifier);
    if (!standard)
        return Custom(specifier, negative, magnitude == 0, exact, culture);
    // -1 stands for no precision given, which keeps 0 free as a real value.
    const int precision = std::min(standard->precision.value_or(-1), largestPrecision);
    switch (standard->letter) {
    case 'D':
    case 'd': {
        std::string body = digits.whole;
        // The padding counts digits and not the sign, so -5 with "D3" gives "-005".
        if (static_cast<int>(body.size()) < precision)
            body.insert(0, static_cast<size_t>(precision) - body.size(), '0');
        return Signed(digits, body, culture);
    }
    case 'X':
    case 'x': return Hexadecimal(bits, standard->letter, precision);
    case 'F':
    case 'f': return Fixed(exact(precision < 0 ? 2 : precision), false, culture);
    case 'N':
    case 'n': return Fixed(exact(precision < 0 ? 2 : precision), true, culture);
    case 'G':
    case 'g':
    case 'R':
    case 'r':
        // Without a precision, or with 0, the general form is simply all the digits. With one, the
        // break leads to the double overload below.
        if (precision <= 0)
            return Fixed(digits, false, culture);
        break;
    default: break;
    }
    // Exponent, percent and general forms with a precision end up here, as do unknown letters,
    // which the double overload refuses. Integers beyond 53 bits are rounded by the conversion.
    const double value = negative ? -static_cast<double>(magnitude) : static_cast<double>(magnitude);
    return FormatNumber(value, specifier, culture);
}

} // namespace

std::string FormatNumber(int64_t number, std::string_view specifier, const Culture& culture) {
    // Negated as unsigned, because the lowest int64_t has no positive counterpart: it gives
    // 9223372036854775808 here, where a signed negation would overflow.
    const uint64_t magnitude = number < 0 ? 0 - static_cast<uint64_t>(number) : static_cast<uint64_t>(number);
    return FormatInteger(number < 0, magnitude, static_cast<uint64_t>(number), specifier, culture);
}

std::string FormatNumber(uint64_t number, std::string_view specifier, const Culture& culture) {
    return FormatInteger(false, number, number, specifier, culture);
}

std::string FormatNumber(double number, std::string_view specifier, const Culture& culture) {
    const auto exact = [number](int places) { return FromDouble(number, places); };
    if (specifier.empty())
        return Shortest(number, culture);
    const std::optional<Standard> standard = ParseStandard(specifier);
    if (!standard) {
        // Infinities and NaN have no digits to lay out, so they are written by name whatever the
        // pattern.
        if (!std::isfinite(number))
            return Shortest(number, culture);
        return Custom(specifier, number < 0, number == 0, exact, culture);
    }
    const int precision = std::min(standard->precision.value_or(-1), largestPrecision);
    const char letter = standard->letter;
    // X and D are left out so that they reach the default case: they are for integers and throw
    // for any double, finite or not.
    if (!std::isfinite(number) && letter != 'X' && letter != 'x' && letter != 'D' && letter != 'd')
        return Shortest(number, culture);
    switch (letter) {
    case 'F':
    case 'f': return Fixed(exact(precision < 0 ? 2 : precision), false, culture);
    case 'N':
    case 'n': return Fixed(exact(precision < 0 ? 2 : precision), true, culture);
    case 'P':
    case 'p':
        // Scaled before the digits are taken, so the places count in the percent figure: 0.5 gives
        // 50.00 and then the culture's symbol.
        return Fixed(FromDouble(number * 100, precision < 0 ? 2 : precision), true, culture) + culture.percentSymbol;
    case 'E':
    case 'e': {
        const std::string printed = fmt::format("{:.{}e}", number, precision < 0 ? 6 : precision);
        // The specifier's own letter is passed on, so "e" writes a small e and "E" a capital.
        return Scientific(printed, letter, 3, culture);
    }
    case 'G':
    case 'g':
    case 'R':
    case 'r': {
        if (precision <= 0)
            return Shortest(number, culture);
        // Here the precision counts significant digits, and the library chooses between plain and
        // exponent form: 1234.5 with "G2" prints as "1.2e+03" and becomes "1.2E+03".
        const std::string printed = fmt::format("{:.{}g}", number, precision);
        if (printed.find('e') != std::string::npos)
            return Scientific(printed, letter == 'g' ? 'e' : 'E', 2, culture);
        return PlainDecimal(printed, culture);
    }
    default: Unknown(specifier);
    }
}

std::string FormatNumber(float number, std::string_view specifier, const Culture& culture) {
    // These need the float itself: 0.1f reads "0.1", but widened to a double its shortest text
    // would be 0.10000000149011612. The other specifiers lose nothing by widening.
    if (specifier.empty() || specifier == "G" || specifier == "g" || specifier == "R" || specifier == "r")
        return Shortest(number, culture);
    return FormatNumber(static_cast<double>(number), specifier, culture);
}

std::string FormatValue::Format(std::string_view specifier, const Culture& culture) const {
    return std::visit(
        [&](const auto& held) -> std::string {
            using Held = std::decay_t<decltype(held)>;
            // Strings and booleans ignore the specifier, even one that would throw for a number.
            if constexpr (std::is_same_v<Held, std::string>)
                return held;
            else if constexpr (std::is_same_v<Held, bool>)
                return held ? "True" : "False";
            else
                return FormatNumber(held, specifier, culture);
        },
        value);
}

std::string FormatComposite(const Culture& culture, std::string_view composite,
                            std::initializer_list<FormatValue> args) {
    return FormatComposite(culture, composite, std::span<const FormatValue>(args.begin(), args.size()));
}

std::string FormatComposite(const Culture& culture, std::string_view composite, std::span<const FormatValue> args) {
    std::string text;
    // Throws every time, so the code after a call to it can rely on what was tested before.
    const auto fail = [composite](std::string_view why) {
        throw FormatError(fmt::format("{} in the format \"{}\"", why, composite));
    };
    for (size_t i = 0; i < composite.size(); ++i) {
        const char c = composite[i];
        if (c == '}') {
            // A doubled brace stands for one brace of text, and the second is skipped.
            if (i + 1 < composite.size() && composite[i + 1] == '}') {
                text += '}';
                ++i;
                continue;
            }
            fail("A closing brace without an opening one");
        }
        if (c != '{') {
            text += c;
            continue;
        }
        if (i + 1 < composite.size() && composite[i + 1] == '{') {
            text += '{';
            ++i;
            continue;
        }
        // The first closing brace ends the placeholder, so a specifier cannot contain one.
        const size_t end = composite.find('}', i);
        if (end == std::string_view::npos)
            fail("An opening brace without a closing one");
        const std::string_view item = composite.substr(i + 1, end - i - 1);
        const size_t colon = item.find(':');
        const std::string_view head = item.substr(0, colon);
        const std::string_view specifier = colon == std::string_view::npos ? "" : item.substr(colon + 1);
        // Looked for only before the colon, so the comma in "{0:#,##0}" belongs to the specifier,
        // while the one in "{0,8:F1}" starts the alignment.
        const size_t comma = head.find(',');
        const std::string_view index = head.substr(0, comma);
        // Nothing but digits is accepted, so a space before the number is an error.
        if (index.empty() ||
            !std::ranges::all_of(index, [](char d) { return std::isdigit(static_cast<unsigned char>(d)); }))
            fail("A placeholder without an argument number");
        const size_t number = std::stoul(std::string(index));
        if (number >= args.size())
            fail(fmt::format("Argument {} of {} is missing", number, args.size()));
        std::string value = (args.begin() + number)->Format(specifier, culture);
        if (comma != std::string_view::npos) {
            int width = 0;
            try {
                // stoi skips leading spaces and reads a sign, so "{0, -8}" works; text without a
                // number, or one too large, ends in the error below.
                width = std::stoi(std::string(head.substr(comma + 1)));
            } catch (const std::exception&) {
                fail("A bad alignment");
            }
            // Width is counted in UTF-16 units and not in the bytes of the string. A positive
            // width puts the spaces in front and a negative one behind: "ab" with 5 gets three
            // spaces before it. A longer value is not cut.
            const size_t length = Utf16Length(value);
            const size_t wanted = static_cast<size_t>(std::abs(width));
            if (length < wanted)
                value.insert(width > 0 ? 0 : value.size(), wanted - length, ' ');
        }
        text += value;
        i = end;
    }
    return text;
}
