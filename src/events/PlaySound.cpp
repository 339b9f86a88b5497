/*
 * Turns a button sound into a play event by using its number as an audio row id; without such a
 * row the resource name is empty.
 */
#include "events/Framework.h"
#include "schema/tables/Client.h"
#include "tables/Table.h"

EventPtr<GameEvents::PlaySound> GameEvents::PlaySound::Create(ButtonSound soundType, float volum, Action callback,
                                                              bool loop) {
    const Ref<Config::AudioConfig::Row> row =
        Config::Table<Config::AudioConfig>::FindBy_Id(static_cast<int32_t>(soundType));
    return Create(row ? row->Resource : std::string(), volum, std::move(callback), loop);
}
