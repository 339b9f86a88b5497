#pragma once

#include <string>
#include <string_view>

// Bytes written as hexadecimal pairs, spaces allowed: "08 01 10 02".
std::string Bytes(std::string_view hex);
std::string Hex(std::string_view bytes);
