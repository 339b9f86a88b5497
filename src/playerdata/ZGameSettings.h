#pragma once

#include "core/ZGameEventComponent.h"
#include "core/ZSingleton.h"

#include <string>
#include <string_view>
#include <vector>

// The player's device-local preferences: sound effects, music, vibration, local notifications, high quality and the
// language. They live in the settings store, not in the save document, so they belong to the device and survive a
// change of account. A component singleton; the start-up sequence calls Init.
class ZGameSettings : public ZSingleton<ZGameSettings> {
public:
    static constexpr std::string_view KEY_SOUND = "settings.sound";
    static constexpr std::string_view KEY_MUSIC = "settings.music";
    static constexpr std::string_view KEY_SHAKE = "settings.shake";
    static constexpr std::string_view KEY_NOTIFICSATION = "settings.notification";
    static constexpr std::string_view KEY_HIGH_QUALITY = "settings.highQuality";
    static constexpr std::string_view KEY_LANGUAGE = "settings.lang";

    // Reads the stored values, every switch on when never stored, and applies the stored language; writes nothing.
    // Then defines each value as a property on the bus, which answers every listener with the current value.
    void Init();

    // Writing a switch stores it as 1 or 0 and announces it every time, also when unchanged.
    bool soundEnabled() const;
    void soundEnabled(bool value);
    bool musicEnabled() const;
    void musicEnabled(bool value);
    bool shakeEnabled() const;
    void shakeEnabled(bool value);
    bool notificationEnabled() const;
    void notificationEnabled(bool value);
    bool highQualityEnabled() const;
    void highQualityEnabled(bool value);
    std::string currentLanguage() const;
    void currentLanguage(std::string value);

    // The stored language, or the device's.
    static std::string GetSavedLanguage();
    static int Bool2Int(bool b);
    static bool Int2Bool(int i);

private:
    void DefineProperties();
    void Store(std::string_view key, bool& field, bool value);
    // Tells the bus, when there is one, that a value changed.
    template <class Event, class Value>
    void Announce(const Value& value);

    bool _soundEnabled = false;
    bool _musicEnabled = false;
    bool _shakeEnabled = false;
    bool _notificationEnabled = false;
    bool _highQualityEnabled = false;
    std::string _currLanguage;
    std::vector<ZGameEventComponent::ListenerHandle> _properties;
};
