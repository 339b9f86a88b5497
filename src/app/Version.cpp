/*
 * Holds the program's version as one fixed string.
 */
#include "app/Version.h"

std::string GameVersion() {
    return "1.0.0";
}
