/*
 * Checks how the player's switches and language pass between the Settings store, ZGameSettings and
 * the event bus, and how PrefsExt keeps whole records as JSON in the same store. Init reads the
 * stored values, with a default where a key is absent, and a setter writes to the store and
 * announces the value. GetSavedLanguage is static and reads the store itself, falling back on what
 * NativeHelper tells of the device.
 */
#include "playerdata/ZGameSettings.h"

#include "core/ZEventManager.h"
#include "events/Settings.h"
#include "platform/base/Service.h"
#include "platform/content/DataFolder.h"
#include "platform/content/Settings.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/NativeHelper.h"
#include "playerdata/PrefsExt.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

struct CachedToken {
    std::string token;
    int64_t expires = 0;
};

// The JSON library finds this and from_json by argument-dependent lookup, so both have to stay in
// the namespace of CachedToken.
void to_json(Json& json, const CachedToken& cached) {
    json = {{"token", cached.token}, {"expires", cached.expires}};
}

void from_json(const Json& json, CachedToken& cached) {
    // at throws when the key is absent, so a record with other fields is refused and not read as a
    // half-empty token.
    json.at("token").get_to(cached.token);
    json.at("expires").get_to(cached.expires);
}

struct DeviceOfLanguage : NativeHelper {
    // Builds the facts anew at each call, so a test can change language between two questions.
    DeviceFacts Device() const override { return {"Phone", "14", language}; }
    void Share(std::string, std::string, Callback<void(bool)>) override {}
    void SendEmail(std::string, std::string, std::string, Callback<void(bool)>) override {}
    std::string language;
};

TEST(GameSettings, SwitchesAreOnUntilStoredAndAnyNonZeroReadsOn) {
    const Handle<ZGameSettings> settings = ZGameSettings::Instance();
    settings->Init();
    EXPECT_TRUE(settings->soundEnabled() && settings->musicEnabled() && settings->shakeEnabled() &&
                settings->notificationEnabled() && settings->highQualityEnabled());
    // Reading a default does not store it: after Init the key is still absent.
    EXPECT_FALSE(Service<Settings>().HasKey(ZGameSettings::KEY_SOUND));

    // Written straight to the store, which the settings notice only at their next Init.
    Service<Settings>().SetInt(ZGameSettings::KEY_MUSIC, 0);
    Service<Settings>().SetInt(ZGameSettings::KEY_SHAKE, 2);
    settings->Init();
    EXPECT_FALSE(settings->musicEnabled());
    EXPECT_TRUE(settings->shakeEnabled());

    settings->soundEnabled(false);
    // The fallback of 1 differs from the expected 0, so the result can only come from a stored
    // value.
    EXPECT_EQ(Service<Settings>().GetInt(ZGameSettings::KEY_SOUND, 1), 0);
}

// Every value is a property of the bus: a listener hears the current value as it subscribes, and again at each write,
// once however often the settings were set up.
TEST(GameSettings, EachValueIsAPropertyThatAnswersNewListenersAndEveryWrite) {
    const Handle<ZEventManager> events = SceneObject::Create("events")->AddComponent<ZEventManager>();
    Service<Settings>().SetInt(ZGameSettings::KEY_SHAKE, 0);
    const Handle<ZGameSettings> settings = ZGameSettings::Instance();
    settings->Init();
    settings->Init();
    std::vector<std::string> heard;
    const auto hear = [&](const std::string& name, bool enabled) {
        heard.push_back(name + (enabled ? " on" : " off"));
    };
    const ZEventManager::ListenerHandle listeners[] = {
        events->Listen<ZSettingEvents::SoundEnabled>(
            {Unowned, [&](ZSettingEvents::SoundEnabled* sound) { hear("sound", sound->enabled); }}),
        events->Listen<ZSettingEvents::MusicEnabled>(
            {Unowned, [&](ZSettingEvents::MusicEnabled* music) { hear("music", music->enabled); }}),
        events->Listen<ZSettingEvents::ShakeEnabled>(
            {Unowned, [&](ZSettingEvents::ShakeEnabled* shake) { hear("shake", shake->enabled); }}),
        events->Listen<ZSettingEvents::NotificationEnabled>(
            {Unowned, [&](ZSettingEvents::NotificationEnabled* alerts) { hear("notification", alerts->enabled); }}),
        events->Listen<ZSettingEvents::HighQualityEnabled>(
            {Unowned, [&](ZSettingEvents::HighQualityEnabled* quality) { hear("quality", quality->enabled); }}),
    };
    // The order is that of the Listen calls, as each one is answered before the next is made.
    // Shake is off because of the 0 stored before Init.
    EXPECT_THAT(heard, testing::ElementsAre("sound on", "music on", "shake off", "notification on", "quality on"));

    heard.clear();
    settings->shakeEnabled(true);
    settings->notificationEnabled(false);
    settings->highQualityEnabled(false);
    // Writing the value it already has is announced again; the setter does not filter equal
    // writes.
    settings->highQualityEnabled(false);
    EXPECT_THAT(heard, testing::ElementsAre("shake on", "notification off", "quality off", "quality off"));
}

// Until a language is stored, the device's language is taken as one of the game's own codes.
TEST(GameSettings, WithNothingStoredTheDevicesLanguageIsTakenAsTheGamesCode) {
    auto& device = ProvideService<NativeHelper>(std::make_unique<DeviceOfLanguage>());
    // A language may come with or without a region. Japanese and Korean become the codes JP and
    // KR, and a language outside the game's own, like the empty text, falls back to EN.
    const std::pair<const char*, const char*> cases[] = {{"ja_JP", "JP"}, {"ko", "KR"}, {"fr_FR", "FR"}, {"de", "DE"},
                                                         {"zh_CN", "EN"}, {"ru", "EN"}, {"", "EN"}};
    for (const auto& [language, code] : cases) {
        device.language = language;
        EXPECT_EQ(ZGameSettings::GetSavedLanguage(), code) << language;
    }
    // The device's language is only used, not stored, so a later change on the device is still
    // followed.
    EXPECT_FALSE(Service<Settings>().HasKey(ZGameSettings::KEY_LANGUAGE));
}

TEST(GameSettings, TheLanguageIsRestoredFromTheStore) {
    EXPECT_FALSE(ZGameSettings::GetSavedLanguage().empty());
    ZGameSettings::Instance()->currentLanguage("FR");
    // Starts after the setter, so the only line captured is the one from reading the language
    // back.
    const LogCapture log;
    EXPECT_EQ(ZGameSettings::GetSavedLanguage(), "FR");
    EXPECT_THAT(log.lines, testing::ElementsAre(testing::HasSubstr("Restore saved system language: FR")));
}

TEST(PrefsExt, KeepsRecordsAsJsonInTheOwnerOnlyStoreAndNeverLogsThem) {
    const TempFolder folder;
    // Puts the service on the temporary folder, which is where the settings file is looked for
    // below.
    DataFolder::OpenAsService(folder.Path());
    const CachedToken cached{"secret-access-token", 99};
    // A null record gives an empty text and leaves no key behind.
    EXPECT_EQ(PrefsExt::SetObjectViaJsonUtility<CachedToken>("CachedAccessToken", nullptr, true), "");
    EXPECT_FALSE(Service<Settings>().HasKey("CachedAccessToken"));

    const std::string text = PrefsExt::SetObjectViaJsonUtility("CachedAccessToken", &cached, true);
    // token stands ahead of expires as in to_json, not sorted by name, so Json has to keep the
    // order of insertion.
    EXPECT_EQ(text, R"({"token":"secret-access-token","expires":99})");
    const auto file = folder.Path() / Settings::fileName;
    // The file is expected on disk as soon as the call returns, with no separate save.
    ASSERT_TRUE(std::filesystem::exists(file));
    // Only the bits of group and others are masked; what the owner may do is not tested.
    const auto others = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
    EXPECT_EQ(std::filesystem::status(file).permissions() & others, std::filesystem::perms::none);
    EXPECT_EQ(PrefsExt::GetObjectViaJsonUtility<CachedToken>("CachedAccessToken")->token, "secret-access-token");

    const LogCapture log;
    // Two ways to fail: a text that is no JSON, and valid JSON without the expected fields. A
    // parser's message can quote the text it stopped at, so the log line has to end with the key
    // and must not carry the stored value.
    Service<Settings>().SetString("CachedAccessToken", "secret-access-token, not JSON");
    EXPECT_FALSE(PrefsExt::GetObjectViaJsonUtility<CachedToken>("CachedAccessToken"));
    Service<Settings>().SetString("CachedAccessToken", R"({"secret-access-token": 1})");
    EXPECT_FALSE(PrefsExt::GetObjectViaJsonUtility<CachedToken>("CachedAccessToken"));
    ASSERT_EQ(log.errors.size(), 2u);
    for (const std::string& line : log.errors) {
        EXPECT_THAT(line, testing::EndsWith(" :CachedAccessToken"));
        EXPECT_THAT(line, testing::Not(testing::HasSubstr("secret")));
    }
    EXPECT_FALSE(PrefsExt::GetObjectViaJsonUtility<CachedToken>("missing"));
}

} // namespace
