#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Json.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

// What a driver reports of the running game: the top dialog, the popup, the level, the room, the player's coins,
// gems and energy, the errors logged so far and the controls that a tap reaches now. A service. Features provide
// the fields they know; until one does, a field keeps its empty value.
class StateReport {
public:
    StateReport();

    // A later provider of a field replaces an earlier one while it lives.
    void Provide(const std::string& field, Callback<Json()> provider);
    // Every field, in a fixed order.
    Json Collect() const;

private:
    struct Field {
        std::string name;
        Json empty;
        std::vector<Callback<Json()>> providers;
    };

    std::vector<Field> fields;
};
