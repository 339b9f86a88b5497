/*
 * Pins down the text helpers by tables of input and expected output: number formats by specifier
 * and language, composite formats, dates, Unicode lengths and case, enum names, and compression.
 * Bad input has two outcomes here: formatting and inflating throw their own error types, while
 * parsing a date or an enum returns an empty optional.
 */
#include "platform/base/TextFormat.h"
#include "platform/base/Calendar.h"
#include "platform/base/Deflate.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Unicode.h"

#include <gmock/gmock.h>

namespace {

NAMED_ENUM(Piece, Stone, Ice = 4, Honey);

// One double carries both kinds of input; integral chooses whether it is formatted as int64_t or
// as double.
struct NumberCase {
    double number;
    bool integral;
    const char* specifier;
    const char* language;
    const char* expected;
};

TEST(TextFormat, WritesNumbersByEachSpecifierInEachLanguage) {
    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. 1.005 gives 1.00 because the
    // nearest double lies just below it, and -0.001 loses its minus sign once it has rounded to
    // zero.
    const NumberCase cases[] = {
        {1234567, true, "F0", "de", "1234567"},
        {1234567, true, "N0", "en", "1,234,567"},
        {1234567, true, "N0", "de", "1.234.567"},
        {1234567, true, "N0", "ru", "1\u00a0234\u00a0567"},
        {1234567, true, "#,##0", "en", "1,234,567"},
        {-5, true, "D2", "en", "-05"},
        {7, true, "00", "en", "07"},
        {123, true, "00", "en", "123"},
        {7, true, "0", "en", "7"},
        {0, true, "#", "en", ""},
        {255, true, "X4", "en", "00FF"},
        {3, true, "F2", "fr", "3,00"},
        {2.5, false, "F0", "en", "3"},
        {-2.5, false, "F0", "en", "-3"},
        {0.125, false, "F2", "en", "0.13"},
        {1.005, false, "F2", "en", "1.00"},
        {19.99, false, "F2", "de", "19,99"},
        {-0.001, false, "F2", "en", "0.00"},
        {1234.5, false, "N1", "en", "1,234.5"},
        {1234.5678, false, "E", "en", "1.234568E+003"},
        {0.00012, false, "e2", "en", "1.20e-004"},
        {0.5, false, "#.##", "en", ".5"},
        {2.5, false, "0.0#", "de", "2,5"},
        {59.6, false, "00", "en", "60"},
        {0.256, false, "0%", "en", "26%"},
        {-3, false, "0;(0)", "en", "(3)"},
        {0, false, "0;(0);zero", "en", "zero"},
        {0.1, false, "", "en", "0.1"},
        {1e20, false, "", "en", "1E+20"},
        {1.5, false, "", "de", "1,5"},
    };
    for (const NumberCase& c : cases) {
        const Culture culture = Culture::ForLanguage(c.language);
        const std::string written = c.integral ? FormatNumber(static_cast<int64_t>(c.number), c.specifier, culture)
                                               : FormatNumber(c.number, c.specifier, culture);
        EXPECT_EQ(written, c.expected) << c.number << " with \"" << c.specifier << "\" in " << c.language;
    }
    // The float overload works from the float's own shortest digits; widened to double first, it
    // would show 0.10000000149011612.
    EXPECT_EQ(FormatNumber(0.1f, ""), "0.1");
}

TEST(TextFormat, FillsCompositeFormatsAndFailsDetectably) {
    EXPECT_EQ(FormatInvariant("{0:00}h{1:00}m", 1, 5), "01h05m");
    EXPECT_EQ(FormatInvariant("{{{0}}} {1} {0}", "a", true), "{a} True a");
    // Doubled braces stand for one literal brace, so "{{{0}}}" is a brace, the argument and a
    // brace. A bool is written as True.
    EXPECT_EQ(FormatInvariant("[{0,4}|{0,-4}]", 7), "[   7|7   ]");
    // The part after the comma is a width: positive aligns right, negative aligns left.
    EXPECT_EQ(FormatInvariant("{0:D2}:{1:D2}", 3, 9), "03:09");
    // FormatText follows the current culture, unlike FormatInvariant. The language is kept in
    // lower case, so "DE" reads back as "de".
    Culture::SetCurrent(Culture::ForLanguage("DE"));
    EXPECT_EQ(FormatText("{0:F2}", 1.5f), "1,50");
    EXPECT_EQ(Culture::Current().language, "de");

    // In turn: an unclosed brace, an unopened one, an index that is no number, an index past the
    // single argument, an unknown specifier, and D, which does not take the fraction 1.5.
    for (const char* broken : {"{0", "0}", "{x}", "{1}", "{0:Q}", "{0:D2}"})
        EXPECT_THROW(FormatInvariant(broken, 1.5), FormatError) << broken;
}

TEST(Calendar, ConvertsFormatsAndParsesDates) {
    EXPECT_EQ(DaysFromCivil(1, 1, 1), 0);
    // Days count from 1 January of year 1, which is day 0.
    EXPECT_EQ(DaysFromCivil(1970, 1, 1), 719162);
    const CivilTime leap = CivilTime::FromDays(DaysFromCivil(2024, 2, 29));
    EXPECT_EQ(leap.year, 2024);
    EXPECT_EQ(leap.month, 2);
    EXPECT_EQ(leap.day, 29);
    // Weekdays count from Sunday as 0, so 4 is Thursday. The day of the year counts from 1: 31
    // days of January plus 29 make 60.
    EXPECT_EQ(leap.DayOfWeek(), 4);
    EXPECT_EQ(leap.DayOfYear(), 60);
    EXPECT_EQ(DaysInMonth(2023, 2), 28);
    // A century year is a leap year only when 400 divides it: 1900 is not one, 2000 is.
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);

    const CivilTime time{2021, 3, 7, 21, 5, 9, 45};
    EXPECT_EQ(FormatCivil(time, "yyyy-MM-dd HH:mm:ss"), "2021-03-07 21:05:09");
    // Single letters do not pad and fff pads to three digits, so 45 milliseconds become 045.
    // Quoted text is copied as it stands.
    EXPECT_EQ(FormatCivil(time, "M/d/yy h:m tt 'at' fff"), "3/7/21 9:5 PM at 045");
    EXPECT_EQ(FormatCivil(time, "ddd, d MMM yyyy"), "Sun, 7 Mar 2021");

    const std::optional<ParsedDate> plain = ParseDate("2021-3-7 9:05:00");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->time, (CivilTime{2021, 3, 7, 9, 5, 0, 0}));
    EXPECT_FALSE(plain->zoneOffsetSeconds);
    const std::optional<ParsedDate> zoned = ParseDate("2021-03-07T09:05:00.25+08:00");
    ASSERT_TRUE(zoned);
    EXPECT_EQ(zoned->zoneOffsetSeconds, 8 * 3600);
    // The digits after the point are a fraction of a second, so .25 means 250 milliseconds, not
    // 25.
    EXPECT_EQ(zoned->time.millisecond, 250);
    // With slashes and the year last, the month comes first; PM turns 9 into 21.
    EXPECT_EQ(ParseDate("3/7/2021 9:05:00 PM")->time.hour, 21);
    EXPECT_EQ(ParseDate("2021/03/07")->time.day, 7);
    for (const char* bad : {"", "2021", "2021-02-30", "2021-3-7 25:00", "2021-3-7 x", "tomorrow"})
        EXPECT_FALSE(ParseDate(bad)) << bad;
}

TEST(Unicode, CountsUtf16UnitsAndMapsCase) {
    EXPECT_EQ(Utf16Length("abc"), 3u);
    EXPECT_EQ(Utf16Length("дом"), 3u);
    // The emoji takes two UTF-16 units, so the length is 1 + 2.
    EXPECT_EQ(Utf16Length("a\U0001F600"), 3u);
    // A limit of 2 units would cut the emoji's pair in half, so the prefix stops before it.
    EXPECT_EQ(Utf16Prefix("a\U0001F600b", 2), "a");
    EXPECT_EQ(Utf16Prefix("a\U0001F600b", 3), "a\U0001F600");
    EXPECT_EQ(ToUpper("élan дом"), "ÉLAN ДОМ");
    EXPECT_EQ(ToLower("ÉLAN ДОМ"), "élan дом");
    EXPECT_EQ(Trim("\u3000 x y\t\n"), "x y");
    EXPECT_TRUE(IsNumeric(U'٣'));
    EXPECT_FALSE(IsNumeric(U'x'));
}

TEST(NamedEnum, ReadsNamesInEitherCaseAndNumbers) {
    EXPECT_EQ(ParseEnumText<Piece>("Ice"), Piece::Ice);
    EXPECT_FALSE(ParseEnumText<Piece>("ice"));
    EXPECT_EQ(ParseEnumText<Piece>("hONEY", true), Piece::Honey);
    EXPECT_EQ(ParseEnumText<Piece>(" 4 "), Piece::Ice);
    // A number without a name is accepted and cast as it is; only text that is not wholly a number
    // or a name is refused.
    EXPECT_EQ(ParseEnumText<Piece>("9"), static_cast<Piece>(9));
    EXPECT_FALSE(ParseEnumText<Piece>("4x"));
}

TEST(Deflate, RoundTripsAndRefusesBadOrOversizedStreams) {
    const std::vector<uint8_t> data(100'000, 'a');
    std::vector<uint8_t> packed = Deflate::Compress(data);
    EXPECT_LT(packed.size(), data.size() / 10);
    // A byte after the end of the stream is ignored, as the next check shows.
    packed.push_back(0);
    EXPECT_EQ(Deflate::Inflate(packed), data);
    // The limit concerns the unpacked size: 100,000 bytes do not fit into 50,000, so it throws and
    // does not return a shortened result.
    EXPECT_THROW(Deflate::Inflate(packed, 50'000), CompressionError);
    const std::vector<uint8_t> garbage = {0xff, 0xff, 0xff};
    EXPECT_THROW(Deflate::Inflate(garbage), CompressionError);
    // A stream cut off before its end is an error too, not a partial result.
    EXPECT_THROW(Deflate::Inflate(std::span(packed).first(10)), CompressionError);
}

} // namespace
