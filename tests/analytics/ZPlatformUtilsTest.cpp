/*
 * Checks the device bridge on desktop, Android and iOS by watching what it hands to the outside.
 * Desktop and iOS links go to an opener callback that stores the URL, while Android calls land in
 * a scripted Java class that logs method names and arguments. Services such as the Java bridge,
 * the settings and the native helper are shared through a registry, so a test has to provide its
 * own before it uses the bridge, and ResetServices() takes them away again.
 */
#include "analytics/ZPlatformUtils.h"

#include "platform/base/Clock.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "platform/render/Screen.h"
#include "platform/sdk/NativeHelper.h"
#include "support/Frames.h"
#include "support/ScriptedSdk.h"
#include "toolkit/utils/StoreUrlUtility.h"

#include <gmock/gmock.h>

#include <set>

namespace {

using testing::ElementsAre;

// Reports a phone whose language a test can change between calls, since Device() builds its answer
// from the field at the time it is asked. Sharing and mail do nothing here and leave their
// callbacks uncalled.
struct Language : NativeHelper {
    DeviceFacts Device() const override { return {"Phone", "14", language}; }
    void Share(std::string, std::string, Callback<void(bool)>) override {}
    void SendEmail(std::string, std::string, std::string, Callback<void(bool)>) override {}
    std::string language;
};

TEST(DeviceBridge, DesktopGetsTheEditorBridgeAndAPhoneTheAndroidOne) {
    EXPECT_NE(dynamic_cast<ZPlatformUtilsEditor*>(ZPlatformUtils::Instance()), nullptr);
    EXPECT_EQ(ZPlatformUtils::Instance(), ZPlatformUtils::Instance());
    // The desktop bridge has already been handed out by now, so this also shows that the choice is
    // made anew after a reset and does not last for the whole process.
    ResetServices();
    ProvideService<JavaBridge>(std::make_unique<ScriptedJavaBridge>());
    EXPECT_NE(dynamic_cast<ZPlatformUtilsAndroid*>(ZPlatformUtils::Instance()), nullptr);
}

TEST(DeviceBridge, GeneratedIdsHaveTheirLengthAndDifferWithinOneTick) {
    EXPECT_EQ(ZPlatformUtils::GenUUID(0), "");
    EXPECT_EQ(ZPlatformUtils::GenUUID(-3), "");
    // A set drops duplicates, so its size reaches 50 only if no two ids are equal. Ids drawn from
    // the clock alone would collapse into one entry here.
    std::set<std::string> ids;
    // The clock does not move between the calls.
    for (int i = 0; i < 50; ++i) {
        const std::string id = ZPlatformUtils::GenUUID(10);
        ASSERT_EQ(id.size(), 10u);
        for (const char c : id)
            ASSERT_TRUE(c >= 'a' && c <= 'z') << id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 50u);
}

TEST(DeviceBridge, EditorIdIsFourLettersKeptInTheSettings) {
    ZPlatformUtilsEditor bridge;
    const std::string id = bridge.GetUUID();
    EXPECT_EQ(id.size(), 4u);
    EXPECT_EQ(Service<Settings>().GetString("udid"), id);
    // This is a second bridge object, so the matching id must come from the stored "udid" and not
    // from a member of the first one.
    EXPECT_EQ(ZPlatformUtilsEditor().GetUUID(), id);
}

TEST(DeviceBridge, LanguagesMapByTextOrByTheDeviceLanguage) {
    auto& helper = ProvideService<NativeHelper>(std::make_unique<Language>());
    struct Case {
        std::string text;
        std::string device;
        std::string code;
    };
    // Text that is given wins over the device, as "de" on a "tr" device gives DE. Empty text falls
    // back to the device language, and an unlisted one such as "fr" ends as EN. Chinese differs by
    // source: the text "ZH" gives CH, but the device language "zh" gives CHS.
    const std::vector<Case> cases = {{"ZH", "en", "CH"}, {"zh-CN", "en", "EN"}, {"kr", "en", "KR"}, {"ko", "en", "KR"},
                                     {"", "ja", "JP"},   {"", "fr", "EN"},      {"", "zh", "CHS"},  {"de", "tr", "DE"}};
    for (const Case& c : cases) {
        helper.language = c.device;
        EXPECT_EQ(ZPlatformUtils::SystemLangToLanguageCode(c.text), c.code) << c.text << "/" << c.device;
    }
    // GetSystemLanguage() has a mapping of its own: "fr_FR" gives FR, and "zh" gives EN, although
    // the empty-text lookup above turns the same "zh" into CHS.
    helper.language = "fr_FR";
    EXPECT_EQ(ZPlatformUtilsEditor().GetSystemLanguage(), "FR");
    helper.language = "zh";
    EXPECT_EQ(ZPlatformUtilsEditor().GetSystemLanguage(), "EN");
}

TEST(DeviceBridge, MailLinkEscapesEveryPartAndTheAddressCannotAddRecipients) {
    // In the address '?', '=' and '&' become %3F, %3D and %26, so "cc" and "bcc" stay part of one
    // address instead of opening the query. The '@' is kept as it is. The '+' in the subject
    // becomes %2B, because some mail programs would read a bare one as a space.
    const std::string link = ZPlatformUtilsEditor::MailLink("Hello there+", "a&b=c", "help@example.com?cc=x@y.z&bcc=q");
    EXPECT_EQ(link, "mailto:help@example.com%3Fcc%3Dx@y.z%26bcc%3Dq?subject=Hello%20there%2B&body=a%26b%3Dc");
    ZPlatformUtilsEditor bridge;
    std::vector<std::string> opened;
    bridge.opener = [&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    };
    // A raw line break in the address could start a new mail header, so neither it nor a space may
    // reach the opener.
    bridge.SendEmail("Hi", "Body text", "help@example.com\r\nBcc: all@example.com");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].find('\n'), std::string::npos);
    EXPECT_EQ(opened[0].find(' '), std::string::npos);
}

TEST(DeviceBridge, RatingOpensTheStorePageOfWhatTheDesktopIsGivenAndTheAppStorePageOnApple) {
    std::vector<std::string> opened;
    const auto note = [&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    };
    ZPlatformUtilsEditor desktop;
    desktop.opener = note;
    // A full URL is opened unchanged. The bare package names in the next calls are built into a
    // store details link with the name as its id.
    desktop.RateApp("https://store.example/dovecroft");
    desktop.RateApp(StoreUrlUtility::Settings().packName);
    // Settings() hands out one shared object, so this copy is put back after the calls. Otherwise
    // the changed host would leak into later tests.
    const StoreUrlSettings shipped = StoreUrlUtility::Settings();
    StoreUrlUtility::Settings().googlePlayHost = "store.example";
    desktop.RateApp("com.example.other");
    ZPlatformUtilsIos apple;
    apple.opener = note;
    // The package name plays no part on Apple: the expected link carries a numeric app id instead.
    apple.RateApp("com.dovecroft.game");
    StoreUrlUtility::Settings() = shipped;
    EXPECT_THAT(opened, ElementsAre("https://store.example/dovecroft",
                                    "https://play.google.com/store/apps/details?id=com.dovecroft.game",
                                    "https://store.example/store/apps/details?id=com.example.other",
                                    "https://apps.apple.com/app/id6450212817"));
}

TEST(DeviceBridge, AndroidAsksTheHelperOnceAnAnswerIsNotEmpty) {
    auto& java = ProvideService<JavaBridge>(std::make_unique<ScriptedJavaBridge>());
    auto utils = std::make_shared<ScriptedJavaClass>();
    java.classes[ZPlatformUtilsAndroid::CLASS_NAME] = utils;
    // The answers are used up in order, first an empty string and then "BR". The empty one is not
    // kept, so the second call asks again; "BR" is kept, so the third call stays off the log
    // checked below.
    utils->answers["getCountryCode"] = {std::string(), std::string("BR")};
    utils->answers["getUDID"] = {std::string("device-1")};
    ZPlatformUtilsAndroid bridge;
    EXPECT_EQ(bridge.GetCountryCode(), "");
    EXPECT_EQ(bridge.GetCountryCode(), "BR");
    EXPECT_EQ(bridge.GetCountryCode(), "BR");
    EXPECT_EQ(bridge.GetUUID(), "device-1");
    EXPECT_EQ(bridge.GetUUID(), "device-1");
    EXPECT_THAT(utils->Methods(), ElementsAre("setActivity", "getCountryCode", "getCountryCode", "getUDID"));
    // The helper is given a fresh ten-letter candidate for the id.
    EXPECT_EQ(std::get<std::string>(utils->calls.at(3).arguments.at(0)).size(), 10u);
}

TEST(DeviceBridge, AndroidNotificationsGoBetweenOneBeginAndOneEnd) {
    auto& java = ProvideService<JavaBridge>(std::make_unique<ScriptedJavaBridge>());
    auto utils = std::make_shared<ScriptedJavaClass>();
    java.classes[ZPlatformUtilsAndroid::CLASS_NAME] = utils;
    ZPlatformUtilsAndroid bridge;
    // With no interval set this one goes through addNotification, while the 30 seconds of the next
    // one select addRepeatNotification.
    ZPlatformUtils::sNotification once{.id = 0, .seconds = 600, .title = "T", .text = "x"};
    ZPlatformUtils::sNotification repeated{.id = 1, .seconds = 60, .title = "R", .text = "y", .intervalSeconds = 30};
    bridge.ScheduleNotifications({once, repeated});
    EXPECT_THAT(utils->Methods(), ElementsAre("setActivity", "beginScheduleNotification", "addNotification",
                                              "addRepeatNotification", "endScheduleNotification"));
    // Index 0 is setActivity and index 1 the begin call, so the notifications sit at 2 and 3. The
    // repeating one carries one argument more than the four listed here.
    EXPECT_EQ(utils->calls.at(2).arguments, (std::vector<JavaValue>{0, 600, std::string("T"), std::string("x")}));
    EXPECT_EQ(utils->calls.at(3).arguments.size(), 5u);
    // Without the helper the failure reaches the caller.
    ResetServices();
    EXPECT_THROW(ZPlatformUtilsAndroid().GetCountryCode(), std::runtime_error);
}

TEST(DeviceBridge, AndroidCallsThatReportBackNameTheListenerPositionEmpty) {
    auto& java = ProvideService<JavaBridge>(std::make_unique<ScriptedJavaBridge>());
    auto utils = std::make_shared<ScriptedJavaClass>();
    java.classes[ZPlatformUtilsAndroid::CLASS_NAME] = utils;
    ZPlatformUtilsAndroid bridge;
    bridge.NativeShare("t", "c", "u", "i");
    bridge.SaveImageToGallery("Dovecroft", "p.jpg");
    bridge.SaveVideoToGallery("Dovecroft", "v.mp4");
    bridge.ShareToFbMessenger("t", "s", "i", "u");
    bridge.ShowSystemGdpr("t", "m", "l", "u", "a", "c");
    // The counts include the empty listener at the end: NativeShare passes four strings, which
    // makes five. The log starts with setActivity, so the loop begins at 1 and reads sizes[call -
    // 1].
    const std::vector<size_t> sizes = {5, 3, 3, 5, 7};
    ASSERT_EQ(utils->calls.size(), 6u);
    for (size_t call = 1; call < utils->calls.size(); ++call) {
        SCOPED_TRACE(utils->calls[call].method);
        ASSERT_EQ(utils->calls[call].arguments.size(), sizes[call - 1]);
        EXPECT_TRUE(std::holds_alternative<std::monostate>(utils->calls[call].arguments.back()));
    }
    // The listener takes the helper's reports in any shape and acts on none.
    ZPlatformUtilsAndroid::UtilsListener listener;
    EXPECT_EQ(listener.InterfaceName(), "vur.edovore.zira.ZovivOdirovid");
    for (const char* method : {"onShareResult", "onFailedToSaveToGallery", "onGdprAgree", "onUnknown"}) {
        EXPECT_NO_THROW(listener.Invoke(method, {}));
        EXPECT_NO_THROW(listener.Invoke(method, {std::string("x"), true}));
    }
}

TEST(DeviceBridge, SafeAreaAndTimeZone) {
    struct Case {
        int width;
        int height;
        ZPlatformUtils::Rect area;
    };
    // The long screens lose 100 pixels at both ends of their long side, so 2436 leaves 2236
    // starting at 100. Turned upright, the same cut moves to the vertical axis. The 1920 by 1080
    // screen keeps its full area.
    for (const Case& c : {Case{2436, 1125, {100, 0, 2236, 1125}}, Case{1125, 2436, {0, 100, 1125, 2236}},
                          Case{1920, 1080, {0, 0, 1920, 1080}}}) {
        Service<Screen>().Resize({c.width, c.height});
        EXPECT_EQ(ZPlatformUtilsEditor().GetSafeArea(), c.area) << c.width;
    }
    // Offsets are in seconds and the text holds whole hours: 5 * 3600 + 1800 is five and a half
    // hours and still reads UTC+5.
    for (const auto& [offset, text] : std::vector<std::pair<int, std::string>>{
             {0, "UTC+0"}, {8 * 3600, "UTC+8"}, {-5 * 3600, "UTC-5"}, {5 * 3600 + 1800, "UTC+5"}}) {
        TestClock().SetZone(offset);
        EXPECT_EQ(ZPlatformUtilsEditor().GetTimeZone(), text);
    }
}

} // namespace
