/*
 * Builds a JSON snapshot for a driver by asking callbacks that features register under a field
 * name. The constructor sets the known fields, their order and their empty values; a name it does
 * not know is appended after them.
 */
#include "app/StateReport.h"

#include <nlohmann/json.hpp>

StateReport::StateReport() {
    for (const char* name : {"screen", "popup"})
        fields.push_back({name, Json(""), {}});
    for (const char* name : {"level", "room", "coins", "gems", "energy", "errors"})
        fields.push_back({name, Json(0), {}});
    fields.push_back({"controls", Json::array(), {}});
}

void StateReport::Provide(const std::string& field, Callback<Json()> provider) {
    for (Field& known : fields)
        if (known.name == field) {
            known.providers.push_back(std::move(provider));
            return;
        }
    fields.push_back({field, Json(), {std::move(provider)}});
}

Json StateReport::Collect() const {
    Json state = Json::object();
    for (const Field& field : fields) {
        Json value = field.empty;
        // Newest first: the first callback that is still set answers, so when a later one goes,
        // the one before it takes over again.
        for (auto provider = field.providers.rbegin(); provider != field.providers.rend(); ++provider)
            if (*provider) {
                value = (*provider)();
                break;
            }
        state[field.name] = std::move(value);
    }
    return state;
}
