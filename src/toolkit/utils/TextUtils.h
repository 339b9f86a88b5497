#pragma once

#include <regex>
#include <string>
#include <string_view>

// Text in a right-to-left script shown by a renderer that lays out left to right.
class RTLHelper {
public:
    static constexpr int FIRST_RTL_CHARACTER_NUMBER = 1488;
    static constexpr int LAST_RTL_CHARACTER_NUMBER = 1791;

    // The Hebrew letters and the Arabic block.
    static bool IsRTLChar(char32_t character);
    // Reversed when the text starts with a right-to-left character, otherwise unchanged.
    static std::string ReverseIfRTL(const std::string& input);
};

class StringExtensions {
public:
    // The characters in reverse order. A character outside the basic plane stays whole: its two UTF-16 halves
    // reversed would be no text at all.
    static std::string Reverse(const std::string& input);
};

// Which characters one input character may be: an expression over a one-character text. The default one knows the
// Unicode meaning of "\d" and "\s"; others are matched on the character's UTF-8 text.
class CharacterPattern {
public:
    explicit CharacterPattern(std::string pattern);

    const std::string& Pattern() const { return pattern; }
    bool Matches(char32_t character) const;

private:
    std::string pattern;
    bool isDefault = false;
    std::regex expression;
};

// The per-character check of text entry: the character itself when allowed, the character 0 (dropped) otherwise.
class TextInputUtils {
public:
    static constexpr const char* ALPHA_NUMERIC_AND_SPACE_PATTERN = "^([a-zA-Z\\d\\s])$";

    static const CharacterPattern& DefaultInputRegexp();
    static char32_t IsValidCharacter(const std::string& input, int charIndex, char32_t charToValidate);
    static char32_t IsValidCharacter(char32_t charToValidate, const CharacterPattern& characterRegexp);
};
