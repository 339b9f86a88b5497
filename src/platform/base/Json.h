#pragma once

#include <nlohmann/json_fwd.hpp>

// Objects keep their members in order. Sources that look inside a value include <nlohmann/json.hpp>.
using Json = nlohmann::ordered_json;
