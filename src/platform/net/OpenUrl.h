#pragma once

#include <string_view>

// Hands an http, https or mailto address to the desktop's browser or mail program. The address is passed as one
// argument, never through a shell, and anything else is refused. False when it was refused or nothing could start.
bool OpenUrl(std::string_view url);

// Whether OpenUrl would accept the address.
bool IsOpenableUrl(std::string_view url);
