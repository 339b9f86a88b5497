#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Text is UTF-8. Rules that count characters count UTF-16 units, as the tables and the server do.

// Invalid bytes count as one unit each.
size_t Utf16Length(std::string_view text);
// The first `units` UTF-16 units; a surrogate pair is never split.
std::string Utf16Prefix(std::string_view text, size_t units);

std::u32string ToCodePoints(std::string_view text);
std::string FromCodePoints(std::u32string_view codePoints);

// Simple case mappings of Latin, Greek and Cyrillic letters; other characters stay as they are.
char32_t ToUpper(char32_t c);
char32_t ToLower(char32_t c);
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

// A digit, a numeral or a numeric sign of any script that the game shows: ASCII, full-width and Arabic-Indic
// digits, superscripts, vulgar fractions, Roman and circled numerals.
bool IsNumeric(char32_t c);
bool IsWhiteSpace(char32_t c);
// Without white space at either end.
std::string_view Trim(std::string_view text);
