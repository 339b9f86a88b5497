/*
 * Backs the settings service with an ordered map in memory, whose values last no longer than the
 * store object.
 */
#include "core/SettingsStore.h"

std::unique_ptr<SettingsStore> SettingsStore::MakeDefault() {
    return std::make_unique<MemorySettingsStore>();
}

bool MemorySettingsStore::HasKey(std::string_view key) const {
    return values.contains(key);
}

int32_t MemorySettingsStore::GetInt(std::string_view key, int32_t fallback) const {
    const auto found = values.find(key);
    return found == values.end() ? fallback : found->second;
}

void MemorySettingsStore::SetInt(std::string_view key, int32_t value) {
    // Lookups compare the view directly with the stored keys; writing needs a std::string of its
    // own.
    values.insert_or_assign(std::string(key), value);
}

void MemorySettingsStore::DeleteKey(std::string_view key) {
    if (const auto found = values.find(key); found != values.end())
        values.erase(found);
}
