#pragma once

#include "platform/base/Log.h"

#include <cstdio>

namespace Log {

// Writes the entry to `out` as one labelled line, as the first handler writes it to stderr. An observer that copies the
// log elsewhere writes through it, so that every copy reads alike.
void WriteLine(std::FILE* out, const Entry& entry);

} // namespace Log
