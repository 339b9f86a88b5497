/*
 * Converts between raw bytes and readable hexadecimal, so that tests can write wire data and print
 * it in failures.
 */
#include "support/WireBytes.h"

#include <fmt/format.h>

std::string Bytes(std::string_view hex) {
    std::string bytes;
    std::string pair;
    for (const char c : hex) {
        // Spaces are skipped wherever they stand, so "0801" and "08 01" give the same two bytes.
        if (c == ' ')
            continue;
        pair += c;
        if (pair.size() == 2) {
            bytes.push_back(static_cast<char>(std::stoi(pair, nullptr, 16)));
            pair.clear();
        }
    }
    return bytes;
}

std::string Hex(std::string_view bytes) {
    std::string hex;
    // Read as unsigned, the byte 0xFF prints as FF and not as a negative number.
    for (const unsigned char byte : bytes)
        hex += fmt::format("{}{:02X}", hex.empty() ? "" : " ", byte);
    return hex;
}
