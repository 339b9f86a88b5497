#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

// The small whole-number values that outlive a run of the game, by key. A service: kept in memory unless the
// application provides one that is backed by the device's settings file.
class SettingsStore {
public:
    static std::unique_ptr<SettingsStore> MakeDefault();
    virtual ~SettingsStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int32_t GetInt(std::string_view key, int32_t fallback = 0) const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
};

// Keeps the values for the length of the process.
class MemorySettingsStore : public SettingsStore {
public:
    bool HasKey(std::string_view key) const override;
    int32_t GetInt(std::string_view key, int32_t fallback = 0) const override;
    void SetInt(std::string_view key, int32_t value) override;
    void DeleteKey(std::string_view key) override;

private:
    std::map<std::string, int32_t, std::less<>> values;
};
