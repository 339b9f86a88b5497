/*
 * Converts dates to day numbers and back, writes them by a pattern and reads them from text. The
 * day arithmetic starts the year in March, which puts the leap day last, and works in eras of 400
 * years or 146097 days. FormatCivil takes the pattern in runs of one repeated character. ParseDate
 * passes one DateReader through the clock and zone readers, each going on where the last stopped,
 * and checks the ranges at the end.
 */
#include "platform/base/Calendar.h"

#include "platform/base/TextFormat.h"

#include <array>
#include <cctype>
#include <fmt/format.h>
#include <stdexcept>
#include <vector>

namespace {

constexpr std::array monthNames = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
constexpr std::array dayNames = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr int64_t ticksPerMillisecond = 10'000;
constexpr int hoursPerHalfDay = 12;

// Widens but never cuts: 7 at width 2 gives "07", 2021 at width 3 stays "2021".
std::string Padded(int value, size_t width) {
    std::string text = std::to_string(value);
    if (text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

} // namespace

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        throw std::out_of_range(fmt::format("Month {} does not exist", month));
    return month == 2 && IsLeapYear(year) ? 29 : days[static_cast<size_t>(month - 1)];
}

// The usual era-based conversion, shifted so that 0001-01-01 is day 0.
int64_t DaysFromCivil(int year, int month, int day) {
    // January and February belong to the year that began the March before.
    const int64_t y = static_cast<int64_t>(year) - (month <= 2 ? 1 : 0);
    // Division rounds toward zero, so negative years are shifted to round down: year -1 gives era
    // -1 and year 399 of that era.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    // Months count from March as 0, and (153 * m + 2) / 5 is the number of days before month m: 31
    // for April, 61 for May.
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    constexpr int64_t daysFromMarchYear0To0001 = 306;
    // For 0001-01-01, y and era are 0 and dayOfEra is 306, which gives day 0.
    return era * 146097 + dayOfEra - daysFromMarchYear0To0001;
}

CivilTime CivilTime::FromDays(int64_t days) {
    const int64_t z = days + 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t dayOfEra = z - era * 146097;
    // Takes out the leap days before dividing. Day 1460 is the 29 February that ends the fourth
    // year: 1459 / 365 gives year 3, where 1460 / 365 would give 4.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Reverses the month formula: day 30 gives 152 / 153 = 0, March, and day 31 gives 157 / 153 =
    // 1, April.
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    CivilTime time;
    time.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    time.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    time.year = static_cast<int>(yearOfEra + era * 400 + (time.month <= 2 ? 1 : 0));
    return time;
}

bool CivilTime::IsValid() const {
    // The month is tested before DaysInMonth, which throws for one outside 1 to 12.
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
           hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 && millisecond >= 0 &&
           millisecond < 1000;
}

int64_t CivilTime::Days() const {
    return DaysFromCivil(year, month, day);
}

int CivilTime::DayOfYear() const {
    return static_cast<int>(Days() - DaysFromCivil(year, 1, 1)) + 1;
}

int CivilTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>((Days() + 1) % 7);
}

std::string FormatCivil(const CivilTime& time, std::string_view pattern, int subTicks) {
    std::string text;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        // The number of equal characters from here on, which selects the form. Quotes and escapes
        // replace it with the length they use up, since the loop advances by it.
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            ++run;
        switch (c) {
        // For 2005, "y" gives "5", "yy" gives "05" and "yyyy" gives "2005".
        case 'y': text += run <= 2 ? Padded(time.year % 100, run) : Padded(time.year, run); break;
        case 'M':
            // Three letters give "Mar", more give "March".
            text += run <= 2 ? Padded(time.month, run)
                             : std::string(monthNames.at(static_cast<size_t>(time.month - 1)))
                                   .substr(0, run == 3 ? 3 : std::string::npos);
            break;
        case 'd':
            text += run <= 2 ? Padded(time.day, run)
                             : std::string(dayNames.at(static_cast<size_t>(time.DayOfWeek())))
                                   .substr(0, run == 3 ? 3 : std::string::npos);
            break;
        // More than two letters write no more than two do.
        case 'H': text += Padded(time.hour, std::min<size_t>(run, 2)); break;
        case 'h':
            // Hours 0 and 12 are both written as 12, and 15 as 3.
            text += Padded(time.hour % hoursPerHalfDay == 0 ? hoursPerHalfDay : time.hour % hoursPerHalfDay,
                           std::min<size_t>(run, 2));
            break;
        case 'm': text += Padded(time.minute, std::min<size_t>(run, 2)); break;
        case 's': text += Padded(time.second, std::min<size_t>(run, 2)); break;
        case 'f':
        case 'F': {
            if (run > 7)
                throw FormatError(fmt::format("Too many fraction digits in the date format \"{}\"", pattern));
            // Cuts and does not round: 45 ms with 6 subTicks is 450006, padded to "0450006", of
            // which "fff" writes "045".
            std::string digits =
                Padded(static_cast<int>(time.millisecond * ticksPerMillisecond + subTicks), 7).substr(0, run);
            // 'F' drops trailing zeros, so 500 ms gives "5", and a zero fraction gives no digits
            // at all.
            if (c == 'F')
                while (!digits.empty() && digits.back() == '0')
                    digits.pop_back();
            text += digits;
            break;
        }
        case 't': text += std::string(time.hour < hoursPerHalfDay ? "AM" : "PM").substr(0, run == 1 ? 1 : 2); break;
        case '\'':
        case '"': {
            // A literal ends at the next mark of the same kind; a backslash inside it is plain
            // text.
            const size_t end = pattern.find(c, i + 1);
            if (end == std::string_view::npos)
                throw FormatError(fmt::format("Unclosed quote in the date format \"{}\"", pattern));
            text += pattern.substr(i + 1, end - i - 1);
            run = end - i + 1;
            break;
        }
        case '\\':
            if (i + 1 == pattern.size())
                throw FormatError(fmt::format("The date format \"{}\" ends in an escape", pattern));
            text += pattern[i + 1];
            // An escape uses exactly two characters, even when several backslashes follow each
            // other.
            run = 2;
            break;
        default: text.append(run, c);
        }
        i += run;
    }
    return text;
}

namespace {

// Splits a date text into numbers and the few words and signs that matter.
struct DateReader {
    std::string_view text;
    size_t at = 0;

    void SkipSpaces() {
        // The cast is needed because std::isspace is undefined for a negative char.
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
    }
    bool AtEnd() {
        SkipSpaces();
        return at == text.size();
    }
    // Reads at most nine digits, so the int cannot overflow; further digits stay unread. The digit
    // count lets callers tell "0021" from "21".
    std::optional<int> Number(size_t* digits = nullptr) {
        const size_t start = at;
        int value = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && at - start < 9)
            value = value * 10 + (text[at++] - '0');
        if (digits)
            *digits = at - start;
        return at == start ? std::nullopt : std::optional(value);
    }
    bool Take(char c) {
        if (at < text.size() && text[at] == c)
            return ++at, true;
        return false;
    }
};

// False for a clock that breaks off. Ranges are left to IsValid, apart from the hour before an AM
// or PM marker.
bool ReadClock(DateReader& reader, ParsedDate& parsed) {
    const std::optional<int> hour = reader.Number();
    if (!hour || !reader.Take(':'))
        return false;
    const std::optional<int> minute = reader.Number();
    if (!minute)
        return false;
    parsed.time.hour = *hour;
    parsed.time.minute = *minute;
    if (reader.Take(':')) {
        const std::optional<int> second = reader.Number();
        if (!second)
            return false;
        parsed.time.second = *second;
        if (reader.Take('.') || reader.Take(',')) {
            size_t digits = 0;
            const size_t start = reader.at;
            reader.Number(&digits);
            if (digits == 0)
                return false;
            // The fraction is filled or cut to seven digits, one per tick: ".5" becomes "5000000",
            // which is 500 ms.
            std::string fraction(reader.text.substr(start, std::min<size_t>(digits, 7)));
            fraction.resize(7, '0');
            const int ticks = std::stoi(fraction);
            parsed.time.millisecond = ticks / static_cast<int>(ticksPerMillisecond);
            parsed.ticksInSecond = ticks;
        }
    }
    reader.SkipSpaces();
    const std::string_view rest = reader.text.substr(reader.at);
    for (const char* marker : {"AM", "am", "PM", "pm"}) {
        if (rest.starts_with(marker)) {
            const bool pm = marker[0] == 'P' || marker[0] == 'p';
            if (parsed.time.hour < 1 || parsed.time.hour > hoursPerHalfDay)
                return false;
            // 12 AM becomes 0, 12 PM stays 12 and 9 PM becomes 21.
            parsed.time.hour = parsed.time.hour % hoursPerHalfDay + (pm ? hoursPerHalfDay : 0);
            reader.at += 2;
            break;
        }
    }
    return true;
}

bool ReadZone(DateReader& reader, ParsedDate& parsed) {
    reader.SkipSpaces();
    if (reader.Take('Z') || reader.Take('z')) {
        parsed.zoneOffsetSeconds = 0;
        return true;
    }
    const bool plus = reader.Take('+');
    // No zone is no error: the offset stays empty, and the caller refuses whatever text is left.
    if (!plus && !reader.Take('-'))
        return true;
    size_t digits = 0;
    std::optional<int> hours = reader.Number(&digits);
    if (!hours)
        return false;
    int minutes = 0;
    // Four digits hold hours and minutes together: "+0530" reads as 530, which splits into 5 and
    // 30.
    if (digits == 4) {
        minutes = *hours % 100;
        hours = *hours / 100;
    } else if (reader.Take(':')) {
        const std::optional<int> read = reader.Number();
        if (!read)
            return false;
        minutes = *read;
    }
    if (*hours > 14 || minutes > 59)
        return false;
    // Seconds ahead of UTC, so "-05:30" gives -19800.
    parsed.zoneOffsetSeconds = (plus ? 1 : -1) * (*hours * 3600 + minutes * 60);
    return true;
}

} // namespace

std::optional<ParsedDate> ParseDate(std::string_view text) {
    DateReader reader{text};
    ParsedDate parsed;
    reader.SkipSpaces();
    size_t firstDigits = 0;
    const std::optional<int> first = reader.Number(&firstDigits);
    if (!first)
        return std::nullopt;
    const char separator = reader.at < text.size() ? text[reader.at] : 0;
    if (separator != '-' && separator != '/' && separator != '.')
        return std::nullopt;
    ++reader.at;
    const std::optional<int> second = reader.Number();
    // Both separators must be the same, so "2021-03/07" is refused.
    if (!second || !reader.Take(separator))
        return std::nullopt;
    size_t thirdDigits = 0;
    const std::optional<int> third = reader.Number(&thirdDigits);
    if (!third)
        return std::nullopt;
    // The year is known by its four digits, not by its value. A date without a four-digit part at
    // either end, such as "3/7/21", is refused.
    if (firstDigits == 4) {
        parsed.time.year = *first;
        parsed.time.month = *second;
        parsed.time.day = *third;
    } else if (thirdDigits == 4) {
        // Month first, as the invariant rules write it.
        parsed.time.month = *first;
        parsed.time.day = *second;
        parsed.time.year = *third;
    } else {
        return std::nullopt;
    }
    if (reader.Take('T') || (reader.at < text.size() && std::isspace(static_cast<unsigned char>(text[reader.at])))) {
        reader.SkipSpaces();
        // Only a digit starts a clock, so a zone may follow the date directly. AtEnd comes first
        // to keep the index inside the text.
        if (!reader.AtEnd() && std::isdigit(static_cast<unsigned char>(text[reader.at])) && !ReadClock(reader, parsed))
            return std::nullopt;
    }
    // The zone must be read before AtEnd can tell whether anything is left over. IsValid then
    // refuses dates such as 30 February.
    if (!ReadZone(reader, parsed) || !reader.AtEnd() || !parsed.time.IsValid())
        return std::nullopt;
    return parsed;
}
