/*
 * Reverses text that begins with a right-to-left character and checks typed characters one at a
 * time against a pattern. Reversal decodes the text to code points and encodes it again, so
 * multi-byte characters survive. Text entry uses one shared default pattern answered by direct
 * range tests, while other patterns run through std::regex.
 */
#include "toolkit/utils/TextUtils.h"

#include "platform/base/Unicode.h"

#include <algorithm>
#include <iterator>

namespace {

// The first UTF-16 unit of a character: the character itself in the basic plane, a high surrogate beyond it.
char32_t FirstUnit(char32_t character) {
    // High surrogates start at 0xD800, above the right-to-left range, so a character beyond the
    // basic plane never falls in it: U+1F600 gives 0xD83D.
    return character < 0x10000 ? character : 0xD800 + ((character - 0x10000) >> 10);
}

// A decimal digit of any script, as "\\d" means in Unicode: each script's digits are ten in a row.
bool IsDecimalDigit(char32_t c) {
    static constexpr char32_t zeros[] = {0x30,   0x660,  0x6F0,  0x7C0,  0x966,  0x9E6,  0xA66,  0xAE6,  0xB66,  0xBE6,
                                         0xC66,  0xCE6,  0xD66,  0xDE6,  0xE50,  0xED0,  0xF20,  0x1040, 0x1090, 0x17E0,
                                         0x1810, 0x1946, 0x19D0, 0x1A80, 0x1A90, 0x1B50, 0x1BB0, 0x1C40, 0x1C50, 0xA620,
                                         0xA8D0, 0xA900, 0xA9D0, 0xA9F0, 0xAA50, 0xABF0, 0xFF10};
    return std::any_of(std::begin(zeros), std::end(zeros), [c](char32_t zero) { return c >= zero && c < zero + 10; });
}

bool IsAsciiLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

bool RTLHelper::IsRTLChar(char32_t character) {
    const char32_t unit = FirstUnit(character);
    return unit >= static_cast<char32_t>(FIRST_RTL_CHARACTER_NUMBER) &&
           unit <= static_cast<char32_t>(LAST_RTL_CHARACTER_NUMBER);
}

std::string RTLHelper::ReverseIfRTL(const std::string& input) {
    if (input.empty())
        return input;
    const std::u32string characters = ToCodePoints(input);
    // The first character alone decides, so Hebrew text after a leading space or digit comes back
    // unchanged.
    if (characters.empty() || !IsRTLChar(characters.front()))
        return input;
    return StringExtensions::Reverse(input);
}

std::string StringExtensions::Reverse(const std::string& input) {
    std::u32string characters = ToCodePoints(input);
    std::reverse(characters.begin(), characters.end());
    return FromCodePoints(characters);
}

// The tests read this->pattern because the parameter has been moved from. The members' declaration
// order matters: expression needs isDefault, which needs pattern. A malformed custom pattern makes
// std::regex throw.
CharacterPattern::CharacterPattern(std::string pattern)
    : pattern(std::move(pattern)),
      isDefault(this->pattern == TextInputUtils::ALPHA_NUMERIC_AND_SPACE_PATTERN),
      expression(isDefault ? std::regex() : std::regex(this->pattern)) {}

bool CharacterPattern::Matches(char32_t character) const {
    if (isDefault)
        return IsAsciiLetter(character) || IsDecimalDigit(character) || IsWhiteSpace(character);
    // The whole UTF-8 text must match, byte by byte: "." accepts "a" but not the two bytes of
    // U+00E9.
    return std::regex_match(FromCodePoints(std::u32string(1, character)), expression);
}

const CharacterPattern& TextInputUtils::DefaultInputRegexp() {
    static const CharacterPattern pattern(ALPHA_NUMERIC_AND_SPACE_PATTERN);
    return pattern;
}

char32_t TextInputUtils::IsValidCharacter(const std::string& input, int charIndex, char32_t charToValidate) {
    (void)input;
    (void)charIndex;
    // The text and the position play no part in the answer.
    return IsValidCharacter(charToValidate, DefaultInputRegexp());
}

char32_t TextInputUtils::IsValidCharacter(char32_t charToValidate, const CharacterPattern& characterRegexp) {
    return characterRegexp.Matches(charToValidate) ? charToValidate : U'\0';
}
