#pragma once

#include <string>

// The version of the program, such as "1.2.0".
std::string GameVersion();
