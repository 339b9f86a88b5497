/*
 * Holds the device's preferences in memory, writes changes through to the settings store and tells
 * the event bus about them. Init loads the fields, settles the language with the localization
 * manager and then registers one property per value. From then on a setter updates the field and
 * the store, and Announce asks the property to send, which reads the field again. Without
 * properties, Announce sends the value itself, and without a bus it does nothing.
 */
#include "playerdata/ZGameSettings.h"

#include "analytics/ZPlatformUtils.h"
#include "core/ZEventManager.h"
#include "core/ZGameEventComponent.h"
#include "events/Settings.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "ui/localization/ZLocalizationManager.h"

namespace {

constexpr int switchedOn = 1;

// The default applies only to a key that was never stored; a stored 0 stays off, and any other
// number reads as on.
bool ReadSwitch(std::string_view key) {
    return ZGameSettings::Int2Bool(Service<Settings>().GetInt(key, switchedOn));
}

} // namespace

void ZGameSettings::Init() {
    _soundEnabled = ReadSwitch(KEY_SOUND);
    _musicEnabled = ReadSwitch(KEY_MUSIC);
    _shakeEnabled = ReadSwitch(KEY_SHAKE);
    _notificationEnabled = ReadSwitch(KEY_NOTIFICSATION);
    _highQualityEnabled = ReadSwitch(KEY_HIGH_QUALITY);
    // A device language found here is not stored, so until the player chooses one, each start
    // follows the device again.
    _currLanguage = GetSavedLanguage();
    if (ZLocalizationManager::IsInited()) {
        const Handle<ZLocalizationManager> localization = ZLocalizationManager::Instance();
        // Set, then read back: the manager may settle on another language than the one asked for,
        // and the field must match the texts in use.
        localization->CurrentLang(_currLanguage);
        _currLanguage = localization->CurrentLang();
    }
    // Comes last, so that a property asked for its value as soon as it is defined already finds
    // the loaded one.
    DefineProperties();
}

void ZGameSettings::DefineProperties() {
    // Without a bus the list stays as it is; if it is still empty, later changes go out as plain
    // events.
    if (!ZEventManager::Instance())
        return;
    const Handle<ZGameEventComponent> events = ZGameEventComponent::Create(GetObject());
    // A second start-up in the same process defines them again, never twice.
    for (const ZGameEventComponent::ListenerHandle& property : _properties)
        events->RemoveListener(property);
    // The old handles must be removed before this assignment, which overwrites them. Each callback
    // captures this object rather than a value, so it answers with the field as it is at the time
    // of the call.
    _properties = {
        events->DefineProperty<ZSettingEvents::SoundEnabled>(
            {this, [this] { return ZSettingEvents::SoundEnabled::Create(_soundEnabled); }}),
        events->DefineProperty<ZSettingEvents::MusicEnabled>(
            {this, [this] { return ZSettingEvents::MusicEnabled::Create(_musicEnabled); }}),
        events->DefineProperty<ZSettingEvents::ShakeEnabled>(
            {this, [this] { return ZSettingEvents::ShakeEnabled::Create(_shakeEnabled); }}),
        events->DefineProperty<ZSettingEvents::NotificationEnabled>(
            {this, [this] { return ZSettingEvents::NotificationEnabled::Create(_notificationEnabled); }}),
        events->DefineProperty<ZSettingEvents::CurrentLanguage>(
            {this, [this] { return ZSettingEvents::CurrentLanguage::Create(_currLanguage); }}),
        events->DefineProperty<ZSettingEvents::HighQualityEnabled>(
            {this, [this] { return ZSettingEvents::HighQualityEnabled::Create(_highQualityEnabled); }}),
    };
}

bool ZGameSettings::soundEnabled() const {
    return _soundEnabled;
}

// Store must come before Announce: a defined property takes its answer from the field, so the
// other order would send the old value. The other switches keep the same order.
void ZGameSettings::soundEnabled(bool value) {
    Store(KEY_SOUND, _soundEnabled, value);
    Announce<ZSettingEvents::SoundEnabled>(value);
}

bool ZGameSettings::musicEnabled() const {
    return _musicEnabled;
}

void ZGameSettings::musicEnabled(bool value) {
    Store(KEY_MUSIC, _musicEnabled, value);
    Announce<ZSettingEvents::MusicEnabled>(value);
}

bool ZGameSettings::shakeEnabled() const {
    return _shakeEnabled;
}

void ZGameSettings::shakeEnabled(bool value) {
    Store(KEY_SHAKE, _shakeEnabled, value);
    Announce<ZSettingEvents::ShakeEnabled>(value);
}

bool ZGameSettings::notificationEnabled() const {
    return _notificationEnabled;
}

void ZGameSettings::notificationEnabled(bool value) {
    Store(KEY_NOTIFICSATION, _notificationEnabled, value);
    Announce<ZSettingEvents::NotificationEnabled>(value);
}

bool ZGameSettings::highQualityEnabled() const {
    return _highQualityEnabled;
}

void ZGameSettings::highQualityEnabled(bool value) {
    Store(KEY_HIGH_QUALITY, _highQualityEnabled, value);
    Announce<ZSettingEvents::HighQualityEnabled>(value);
}

std::string ZGameSettings::currentLanguage() const {
    return _currLanguage;
}

void ZGameSettings::currentLanguage(std::string value) {
    // The texts switch first; a language without texts falls back, and the fallback is what is kept.
    if (ZLocalizationManager::IsInited()) {
        const Handle<ZLocalizationManager> localization = ZLocalizationManager::Instance();
        localization->CurrentLang(value);
        value = localization->CurrentLang();
    }
    // The field is set before the announcement for the same reason as in the switches, and the
    // store receives the settled language, not the requested one.
    _currLanguage = std::move(value);
    Service<Settings>().SetString(KEY_LANGUAGE, _currLanguage);
    Announce<ZSettingEvents::CurrentLanguage>(_currLanguage);
}

// Static and free of side effects on the fields, so it can be asked before Init has run.
std::string ZGameSettings::GetSavedLanguage() {
    Settings& settings = Service<Settings>();
    if (!settings.HasKey(KEY_LANGUAGE))
        return ZPlatformUtils::Instance()->GetSystemLanguage();
    std::string language = settings.GetString(KEY_LANGUAGE);
    Log::Info("Restore saved system language: " + language);
    return language;
}

int ZGameSettings::Bool2Int(bool b) {
    return b ? 1 : 0;
}

bool ZGameSettings::Int2Bool(int i) {
    return i != 0;
}

// The template is defined in this source file, so only code here can instantiate it. Event selects
// the property to trigger; value is used only while no property is defined.
template <class Event, class Value>
void ZGameSettings::Announce(const Value& value) {
    const Handle<ZEventManager> manager = ZEventManager::Instance();
    if (!manager)
        return;
    // Once Init has defined the properties, their owner sends the new value; before, it goes out as it is.
    if (_properties.empty())
        manager->Send(Event::Create(value));
    else
        manager->Send(ZGameListenEvent<Event>::Create({}));
}

// The field is passed by reference, so key and field must belong together: a mismatched pair would
// save one switch under another's name.
void ZGameSettings::Store(std::string_view key, bool& field, bool value) {
    field = value;
    Service<Settings>().SetInt(key, Bool2Int(value));
}
