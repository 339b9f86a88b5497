/*
 * Gives the game one interface to the device it runs on. Instance picks a desktop or an Android
 * bridge on first use and keeps it in a shared slot. The Android bridge forwards most calls to
 * static methods of a Java helper, which is looked up once and given the current activity first.
 * The desktop and Apple bridges answer from the engine's services and open mail and store pages as
 * links, and many device features do nothing there. Language detection is shared: a device code or
 * an engine language name is mapped to the game's own code, with a default when nothing matches.
 */
#include "analytics/ZPlatformUtils.h"

#include "app/context/ApplicationContext.h"
#include "app/runtime/ZGameRuntime.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Service.h"
#include "platform/base/TextFormat.h"
#include "platform/content/Settings.h"
#include "platform/net/OpenUrl.h"
#include "platform/render/Screen.h"
#include "platform/sdk/NativeHelper.h"
#include "playerdata/ZUserData.h"
#include "toolkit/utils/StoreUrlUtility.h"

#include <fmt/format.h>

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <netdb.h>
#include <unistd.h>

namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which
// the bytes of non-ASCII text can be in a plain char.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// The generator of GenUUID: seeded once from the system, so that ids made within one clock tick still differ.
struct UuidSource {
    RandomSource source;
};

// Standard URL escaping: all but the unreserved characters (and those in `keep`) as %XX, so "+" never stands for a
// space and no part can add another field, recipient or header.
std::string Escape(std::string_view text, std::string_view keep = "") {
    std::string escaped;
    // Works byte by byte on unsigned values, so a multi-byte character becomes several escapes of
    // two digits each: a space gives %20 and "é" in UTF-8 gives %C3%A9.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || keep.find(c) != std::string_view::npos)
            escaped += static_cast<char>(c);
        else
            escaped += fmt::format("%{:02X}", c);
    }
    return escaped;
}

// A bridge's own opener, when set, takes the place of the system call, and its result is returned
// in the same way.
bool OpenWith(const std::function<bool(std::string_view)>& opener, const std::string& url) {
    return opener ? opener(url) : OpenUrl(url);
}

IntVec2 ScreenSize() {
    return Service<Screen>().Size();
}

} // namespace

// The keys are lower case because the lookup lowers the device's code first. "ko" and "kr" both
// lead to KR.
const std::map<std::string, std::string>& ZPlatformUtils::LangMap() {
    static const std::map<std::string, std::string> map = {
        {"zhs", "CHS"}, {"zh", "CH"}, {"en", "EN"}, {"de", "DE"}, {"fr", "FR"}, {"it", "IT"}, {"ja", "JP"},
        {"ko", "KR"},   {"es", "ES"}, {"ru", "RU"}, {"th", "TH"}, {"tr", "TR"}, {"pt", "PT"}, {"kr", "KR"}};
    return map;
}

// Keyed by the names that EngineSystemLanguage returns, not by codes. A name without an entry,
// such as German, ends at the default language.
const std::map<std::string, std::string>& ZPlatformUtils::LangueMap() {
    static const std::map<std::string, std::string> map = {
        {"Turkish", "TR"}, {"English", "EN"}, {"Spanish", "ES"}, {"Portuguese", "PT"}, {"ChineseSimplified", "CHS"},
        {"Korean", "KR"},  {"Japanese", "JP"}};
    return map;
}

// The slot owns the bridge, so callers must not delete the pointer. The choice is made only while
// the slot is empty; a later change of editor mode doesn't replace the bridge.
ZPlatformUtils* ZPlatformUtils::Instance() {
    PlatformUtilsSlot& slot = Service<PlatformUtilsSlot>();
    if (!slot.bridge) {
        // Level editor mode wins even on a mobile device, so the Java helper isn't used there.
        if (ApplicationContext::IsLevelEditorMode() || !Service<JavaBridge>().IsMobilePlatform()) {
            slot.bridge = std::make_unique<ZPlatformUtilsEditor>();
            Log::Info("platform utils editor");
        } else {
            slot.bridge = std::make_unique<ZPlatformUtilsAndroid>();
            Log::Info("platform utils android");
        }
    }
    return slot.bridge.get();
}

// Does nothing by default, so callers such as ZNotificationLogic::registerEvents can ask on any
// bridge.
void ZPlatformUtils::RequestNotificationAuthorization(const std::string& cbParam) {}

void ZPlatformUtils::GetNotificationAuthorization(const std::string& cbParam) {}

void ZPlatformUtils::OpenNotificationSettings() {}

bool ZPlatformUtils::OpenURL(const std::string& url) {
    return OpenUrl(url);
}

// Looks up the machine's own host name and returns an IPv4 address as text, or "?" when a step
// fails. The lookup may wait for the name service, so the call can block.
std::string ZPlatformUtils::GetIpAddress() {
    std::string found = "?";
    char host[256] = {};
    // The buffer starts zeroed and its last byte is held back, so the name is terminated even if
    // it is cut off.
    if (gethostname(host, sizeof host - 1) != 0) {
        Log::Warning("no host name");
        return found;
    }
    addrinfo hints{};
    // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid for each
    // entry.
    hints.ai_family = AF_INET;
    addrinfo* list = nullptr;
    if (const int failure = getaddrinfo(host, nullptr, &hints, &list); failure != 0) {
        Log::Warning(gai_strerror(failure));
        return found;
    }
    for (const addrinfo* entry = list; entry; entry = entry->ai_next) {
        char text[INET_ADDRSTRLEN] = {};
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ai_addr);
        // Each entry overwrites the one before, so the last address in the list is returned.
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text))
            found = text;
    }
    // The list belongs to this function once getaddrinfo succeeds; the failure paths above return
    // before there is anything to free.
    freeaddrinfo(list);
    return found;
}

// The clock gives milliseconds, while ZoneOffset takes and returns seconds. Division cuts to whole
// hours, so an offset of 19800 seconds (5:30) reads "UTC+5". The offset is asked for the present
// moment, so the text can change with daylight saving.
std::string ZPlatformUtils::GetTimeZone() {
    const int64_t now = Service<Clock>().UtcMilliseconds() / 1000;
    const int hours = Service<Clock>().ZoneOffset(now) / 3600;
    return hours == 0 ? "UTC+0" : fmt::format("UTC{:+d}", hours);
}

// The whole screen with no margins; the desktop bridge falls back to it for ordinary sizes.
ZPlatformUtils::Rect ZPlatformUtils::GetSafeArea() {
    const IntVec2 size = ScreenSize();
    return {0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
}

// Builds an id of len lower-case letters, not the standard UUID format. A length of zero or less
// gives an empty text. The generator is shared by all calls, so each one continues its sequence.
std::string ZPlatformUtils::GenUUID(int len) {
    static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz";
    RandomSource& source = Service<UuidSource>().source;
    std::string id;
    for (int i = 0; i < len; ++i)
        id += letters[static_cast<size_t>(source.Range(0, static_cast<int>(letters.size())))];
    return id;
}

// A device code is looked up directly: "KO" is lowered to "ko" and gives KR. Only an empty code
// leads to the second way, through the engine's language name.
std::string ZPlatformUtils::SystemLangToLanguageCode(const std::string& sysLang) {
    Log::Error("sysLang:" + sysLang);
    if (!sysLang.empty()) {
        // The whole text must match a key; an unknown code gives the default and doesn't go on to
        // the engine's name.
        if (const auto found = LangMap().find(Lower(sysLang)); found != LangMap().end())
            return found->second;
        return std::string(DefaultLanguage);
    }
    if (const auto found = LangueMap().find(EngineSystemLanguage()); found != LangueMap().end()) {
        if (ApplicationContext::Instance().IsChinese() && found->second == "CHS")
            return std::string(DefaultLanguage);
        return found->second;
    }
    return std::string(DefaultLanguage);
}

// Turns the device's language code into an English name, or "Unknown" when neither the code nor
// its first two letters are listed.
std::string ZPlatformUtils::EngineSystemLanguage() {
    static const std::map<std::string, std::string> names = {{"en", "English"},
                                                             {"de", "German"},
                                                             {"fr", "French"},
                                                             {"it", "Italian"},
                                                             {"ja", "Japanese"},
                                                             {"ko", "Korean"},
                                                             {"pt", "Portuguese"},
                                                             {"es", "Spanish"},
                                                             {"tr", "Turkish"},
                                                             {"ru", "Russian"},
                                                             {"th", "Thai"},
                                                             {"zh", "ChineseSimplified"},
                                                             {"zh_tw", "ChineseTraditional"},
                                                             {"zh_hk", "ChineseTraditional"}};
    const std::string language = Lower(Service<NativeHelper>().Device().language);
    // The full code has to be tried before its first two letters: "zh_tw" is ChineseTraditional,
    // but its prefix "zh" alone would give ChineseSimplified. The prefix serves codes such as
    // "pt_br", which gives Portuguese.
    if (const auto found = names.find(language); found != names.end())
        return found->second;
    if (const auto found = names.find(language.substr(0, 2)); found != names.end())
        return found->second;
    return "Unknown";
}

// Desktop and editor

std::string ZPlatformUtilsEditor::GetUUID() {
    // The saved id is read again on each call and wins over the field. A new one is made only when
    // none is stored, and it is saved at once so that later runs get the same id.
    Settings& settings = Service<Settings>();
    _uuid = settings.GetString(uuidKey);
    if (_uuid.empty()) {
        _uuid = GenUUID(4);
        settings.SetString(uuidKey, _uuid);
    }
    return _uuid;
}

// Has its own table instead of using SystemLangToLanguageCode, so French, German and Italian are
// recognised here by name. Names outside it, such as Russian or Thai, give the default.
std::string ZPlatformUtilsEditor::GetSystemLanguage() {
    static const std::map<std::string, std::string> codes = {{"French", "FR"},   {"German", "DE"}, {"Italian", "IT"},
                                                             {"Japanese", "JP"}, {"Korean", "KR"}, {"Portuguese", "PT"},
                                                             {"Spanish", "ES"},  {"Turkish", "TR"}};
    const std::string language = EngineSystemLanguage();
    // For Chinese the application's own setting decides, not the script: simplified and
    // traditional both give CHS or EN.
    if (language == "ChineseSimplified" || language == "ChineseTraditional" || language == "Chinese")
        return ApplicationContext::Instance().IsChinese() ? "CHS" : "EN";
    if (const auto found = codes.find(language); found != codes.end())
        return found->second;
    return std::string(DefaultLanguage);
}

std::string ZPlatformUtilsEditor::GetDeviceName() {
    return "LinuxPlayer";
}

void ZPlatformUtilsEditor::SendEmail(const std::string& title, const std::string& body, const std::string& address) {
    OpenWith(opener, MailLink(title, body, address));
}

// Each part is escaped separately, so only the "?" and "&" written here divide the link. The title
// "A & B" becomes "A%20%26%20B", while the "@" of the address stays readable.
std::string ZPlatformUtilsEditor::MailLink(const std::string& title, const std::string& body,
                                           const std::string& address) {
    return "mailto:" + Escape(address, "@") + "?subject=" + Escape(title) + "&body=" + Escape(body);
}

void ZPlatformUtilsEditor::RateApp(const std::string& url) {
    // An address opens as it stands; anything else is a package identifier, whose store page opens.
    OpenWith(opener,
             IsOpenableUrl(url) ? url : FormatInvariant(StoreUrlUtility::GOOGLE_PLAY_URL_FORMAT(), Escape(url)));
}

// Goes through the opener, unlike the base method, which always uses the system call.
bool ZPlatformUtilsEditor::OpenURL(const std::string& url) {
    return OpenWith(opener, url);
}

// Returns the UTC wall clock in milliseconds rather than the time since start. It jumps when the
// clock is changed, and the Apple bridge adds the zone offset, so values from different bridges
// can't be compared.
int64_t ZPlatformUtilsEditor::GetSystemUpTime() {
    return Service<Clock>().UtcMilliseconds();
}

ZPlatformUtils::Rect ZPlatformUtilsEditor::GetSafeArea() {
    const IntVec2 size = ScreenSize();
    const auto width = static_cast<float>(size.x);
    const auto height = static_cast<float>(size.y);
    // Leaves 100 pixels free at both ends of the long side for this one screen size: at 2436 by
    // 1125 the area starts at x 100 and is 2236 wide. The upright case below does the same along
    // the height.
    if (size.x == 2436 && size.y == 1125)
        return {100, 0, width - 200, height};
    if (size.x == 1125 && size.y == 2436)
        return {0, 100, width, height - 200};
    return ZPlatformUtils::GetSafeArea();
}

// Android

JavaClass& ZPlatformUtilsAndroid::Utils() {
    // Looks the helper up on first use. If the class isn't found the field stays empty, so the
    // exception is thrown again on each later call instead of a null pointer being used.
    if (!_utilsClass) {
        _utilsClass = Service<JavaBridge>().FindClass(CLASS_NAME);
        if (!_utilsClass)
            throw std::runtime_error(fmt::format("no Java class {}", CLASS_NAME));
        // The activity is handed over here once, before any other method of the helper can run,
        // since all calls reach the class through this function.
        _utilsClass->CallStatic("setActivity", {Service<JavaBridge>().CurrentActivity()});
    }
    return *_utilsClass;
}

// An empty cache means that nothing has been read yet, so a helper that answers with an empty text
// is asked again each time. It fits only methods without arguments whose answer may stay the same
// while the bridge lives.
std::string ZPlatformUtilsAndroid::Cached(std::string& cache, const char* method) {
    if (cache.empty())
        cache = Utils().CallStaticString(method, {});
    return cache;
}

// The helper receives a newly made ten-letter id, but its own answer is the one that is kept.
// Later calls return the cached answer and pass no other id.
std::string ZPlatformUtilsAndroid::GetUUID() {
    if (_udid.empty())
        _udid = Utils().CallStaticString("getUDID", {GenUUID(10)});
    return _udid;
}

// The cache holds the mapped code, so a change of the device's language isn't noticed while this
// bridge exists.
std::string ZPlatformUtilsAndroid::GetSystemLanguage() {
    if (_systemLanguage.empty())
        _systemLanguage = SystemLangToLanguageCode(Utils().CallStaticString("getLanguage", {}));
    return _systemLanguage;
}

std::string ZPlatformUtilsAndroid::GetDeviceName() {
    return Cached(_deviceName, "getDeviceName");
}

// ZNotificationLogic reads the major version from this text to decide on titles and emoji.
std::string ZPlatformUtilsAndroid::GetPlatformVersion() {
    return Cached(_platformVersion, "getOSVersion");
}

std::string ZPlatformUtilsAndroid::GetCountryCode() {
    return Cached(_countryCode, "getCountryCode");
}

// The fields travel as separate arguments, so nothing is escaped here as it is in the mail links.
void ZPlatformUtilsAndroid::SendEmail(const std::string& title, const std::string& body, const std::string& address) {
    Utils().CallStatic("sendEmail", {title, body, address});
}

void ZPlatformUtilsAndroid::RateApp(const std::string& appId) {
    Utils().CallStatic("rateApp", {appId});
}

int64_t ZPlatformUtilsAndroid::GetSystemUpTime() {
    return Utils().CallStaticLong("getSystemUpTime", {});
}

// Sends the plan as one batch between a begin and an end call. An empty list still sends both.
// Only the id, the countdown, the texts and a repeat interval are passed; seqId, endTime and extra
// stay on this side.
void ZPlatformUtilsAndroid::ScheduleNotifications(const std::vector<sNotification>& nl) {
    JavaClass& utils = Utils();
    utils.CallStatic("beginScheduleNotification", {});
    for (const sNotification& notification : nl) {
        // Intervals are whole seconds, so anything below 1 means no repetition.
        if (notification.intervalSeconds < 1)
            utils.CallStatic("addNotification",
                             {notification.id, notification.seconds, notification.title, notification.text});
        else
            utils.CallStatic("addRepeatNotification", {notification.id, notification.seconds, notification.title,
                                                       notification.text, notification.intervalSeconds});
    }
    utils.CallStatic("endScheduleNotification", {});
}

// As in the other calls that can report back, the listener is the last argument. The Java method
// is found by its arguments, so their order and types have to match its signature.
void ZPlatformUtilsAndroid::NativeShare(const std::string& title, const std::string& content, const std::string& url,
                                        const std::string& image) {
    Utils().CallStatic("nativeShare", {title, content, url, image, ListenerArgument()});
}

void ZPlatformUtilsAndroid::SaveImageToGallery(const std::string& folder, const std::string& imagePath) {
    Utils().CallStatic("saveImageToGallery", {folder, imagePath, ListenerArgument()});
}

void ZPlatformUtilsAndroid::SaveVideoToGallery(const std::string& folder, const std::string& videoPath) {
    Utils().CallStatic("saveVideoToGallery", {folder, videoPath, ListenerArgument()});
}

bool ZPlatformUtilsAndroid::IsFbMessengerInstalled() {
    return Utils().CallStaticBool("isFbMessengerInstalled", {});
}

void ZPlatformUtilsAndroid::ShareToFbMessenger(const std::string& title, const std::string& subtitle,
                                               const std::string& imageUrl, const std::string& url) {
    Utils().CallStatic("shareToFbMessenger", {title, subtitle, imageUrl, url, ListenerArgument()});
}

void ZPlatformUtilsAndroid::ShowSystemGdpr(const std::string& title, const std::string& message,
                                           const std::string& linkTitle, const std::string& linkUrl,
                                           const std::string& agreeTitle, const std::string& cancelTitle) {
    Utils().CallStatic("showSystemGdpr",
                       {title, message, linkTitle, linkUrl, agreeTitle, cancelTitle, ListenerArgument()});
}

// Without a listener an empty value takes its place, so the number of arguments stays the same.
// The cast is needed because JavaValue holds proxies by their base type; the shared pointer keeps
// the listener alive as long as the value exists.
JavaValue ZPlatformUtilsAndroid::ListenerArgument() const {
    if (!_utilsListener)
        return {};
    return std::static_pointer_cast<JavaProxy>(_utilsListener);
}

std::string ZPlatformUtilsAndroid::UtilsListener::InterfaceName() const {
    return INTERFACE_NAME;
}

// Receives the Java helper's callbacks by method name and passes them to the matching handler. An
// unknown name is ignored.
void ZPlatformUtilsAndroid::UtilsListener::Invoke(const std::string& method, const std::vector<JavaValue>& arguments) {
    // Both readers test the type before std::get, which would otherwise throw on a mismatch. A
    // missing or different first argument reads as an empty text or as false.
    const auto text = [&arguments] {
        return !arguments.empty() && std::holds_alternative<std::string>(arguments[0])
                   ? std::get<std::string>(arguments[0])
                   : std::string();
    };
    const auto flag = [&arguments] {
        return !arguments.empty() && std::holds_alternative<bool>(arguments[0]) && std::get<bool>(arguments[0]);
    };
    // The names must equal the Java interface's methods exactly; a renamed method would fall
    // through without a message.
    if (method == "onShareResult")
        onShareResult(text());
    else if (method == "onSucceedInSavingToGallery")
        onSucceedInSavingToGallery(flag());
    else if (method == "onFailedToSaveToGallery")
        onFailedToSaveToGallery(flag());
    else if (method == "onSucceedInGrantingPermissionToGallery")
        onSucceedInGrantingPermissionToGallery();
    else if (method == "onFailedToGrantPermissionToGallery")
        onFailedToGrantPermissionToGallery();
    else if (method == "onFailedToShareFbm")
        onFailedToShareFbm(text());
    else if (method == "onSucceedInSharingFbm")
        onSucceedInSharingFbm();
    else if (method == "onCancelShareFbm")
        onCancelShareFbm();
    else if (method == "onGdprAgree")
        onGdprAgree();
    else if (method == "onGdprCancel")
        onGdprCancel();
    else if (method == "onOpenGdprUrl")
        onOpenGdprUrl();
}

// The helper's reports are not acted on: the share, the gallery save and the consent dialog go on by themselves.
void ZPlatformUtilsAndroid::UtilsListener::onShareResult(std::string shareRetParam) {}
void ZPlatformUtilsAndroid::UtilsListener::onSucceedInSavingToGallery(bool isImage) {}
void ZPlatformUtilsAndroid::UtilsListener::onFailedToSaveToGallery(bool isImage) {}
void ZPlatformUtilsAndroid::UtilsListener::onSucceedInGrantingPermissionToGallery() {}
void ZPlatformUtilsAndroid::UtilsListener::onFailedToGrantPermissionToGallery() {}
void ZPlatformUtilsAndroid::UtilsListener::onFailedToShareFbm(std::string errorMessage) {}
void ZPlatformUtilsAndroid::UtilsListener::onSucceedInSharingFbm() {}
void ZPlatformUtilsAndroid::UtilsListener::onCancelShareFbm() {}
void ZPlatformUtilsAndroid::UtilsListener::onGdprAgree() {}
void ZPlatformUtilsAndroid::UtilsListener::onGdprCancel() {}
void ZPlatformUtilsAndroid::UtilsListener::onOpenGdprUrl() {}

// Apple

std::string ZPlatformUtilsIos::GetUUID() {
    // Reads the id stored under the desktop bridge's key and never writes one. While nothing is
    // stored the result is empty and the settings are read again on the next call.
    if (_udid.empty())
        _udid = Service<Settings>().GetString(ZPlatformUtilsEditor::uuidKey);
    return _udid;
}

std::string ZPlatformUtilsIos::GetSystemLanguage() {
    // An empty device language ends at the default: the shared lookup then asks for the engine's
    // name, which comes from the same field and is "Unknown".
    if (_systemLanguage.empty())
        _systemLanguage = SystemLangToLanguageCode(Service<NativeHelper>().Device().language);
    return _systemLanguage;
}

std::string ZPlatformUtilsIos::GetDeviceName() {
    if (_deviceName.empty())
        _deviceName = Service<NativeHelper>().Device().model;
    return _deviceName;
}

std::string ZPlatformUtilsIos::GetPlatformVersion() {
    if (_platformVersion.empty())
        _platformVersion = Service<NativeHelper>().Device().system;
    return _platformVersion;
}

// Prefers the country reported for a loaded player and otherwise takes the region from the
// device's language. The first is never cached, so it takes over as soon as it is available.
std::string ZPlatformUtilsIos::GetCountryCode() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    if (userData && userData->GetData() && !userData->ServerCountry().empty())
        return userData->ServerCountry();
    if (_countryCode.empty()) {
        const std::string language = Service<NativeHelper>().Device().language;
        const size_t split = language.find_first_of("_-");
        if (split != std::string::npos) {
            // Takes at most two letters after the first separator: "pt_BR" and "pt-br" both give
            // BR. If the separator is the last character, substr gives an empty text and doesn't
            // throw. Without a separator the code stays empty and is worked out again next time.
            for (const char c : language.substr(split + 1, 2))
                _countryCode += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return _countryCode;
}

void ZPlatformUtilsIos::SendEmail(const std::string& title, const std::string& body, const std::string& address) {
    OpenWith(opener, "mailto:" + Escape(address, "@") + "?subject=" + Escape(title));
}

// The store id comes from the store settings; the argument isn't read.
void ZPlatformUtilsIos::RateApp(const std::string& appId) {
    OpenWith(opener,
             FormatInvariant(StoreUrlUtility::APP_STORE_URL_FORMAT(), Escape(StoreUrlUtility::Settings().AppleID)));
}

// The local wall clock in milliseconds: a zone two hours ahead adds 7,200,000. ZoneOffset works in
// seconds, hence the division before the call and the multiplication after it.
int64_t ZPlatformUtilsIos::GetSystemUpTime() {
    const int64_t utcMs = Service<Clock>().UtcMilliseconds();
    return utcMs + static_cast<int64_t>(Service<Clock>().ZoneOffset(utcMs / 1000)) * 1000;
}

// The desktop, Android and Apple bridges all return 0, so callers must not take this as a measured
// size.
int64_t ZPlatformUtilsEditor::GetTotalMemory() {
    return 0;
}

std::string ZPlatformUtilsEditor::GetPlatform() {
    return "Editor";
}

// The empty version means that notifications made on the desktop get the default title, while
// their text stays unchanged.
std::string ZPlatformUtilsEditor::GetPlatformVersion() {
    return {};
}

std::string ZPlatformUtilsEditor::GetCountryCode() {
    return "US";
}

// On the desktop a plan is still built and logged by ZNotificationLogic, but it ends here.
void ZPlatformUtilsEditor::ScheduleNotifications(const std::vector<sNotification>&) {}

void ZPlatformUtilsEditor::ClearNotifications() {}

void ZPlatformUtilsEditor::NativeShare(const std::string&, const std::string&, const std::string&, const std::string&) {
}

void ZPlatformUtilsEditor::SaveImageToGallery(const std::string&, const std::string&) {}

void ZPlatformUtilsEditor::SaveVideoToGallery(const std::string&, const std::string&) {}

// Always false, in keeping with the empty ShareToFbMessenger of this bridge.
bool ZPlatformUtilsEditor::IsFbMessengerInstalled() {
    return false;
}

void ZPlatformUtilsEditor::ShareToFbMessenger(const std::string&, const std::string&, const std::string&,
                                              const std::string&) {}

// Shows no dialog and reports no answer, so a caller must not wait for one on this bridge.
void ZPlatformUtilsEditor::ShowSystemGdpr(const std::string&, const std::string&, const std::string&,
                                          const std::string&, const std::string&, const std::string&) {}

int64_t ZPlatformUtilsAndroid::GetTotalMemory() {
    return 0;
}

// Spelled differently from ZNotificationLogic::platform(), whose upper-case form is part of the
// text keys; the two can't be exchanged.
std::string ZPlatformUtilsAndroid::GetPlatform() {
    return "Android";
}

void ZPlatformUtilsAndroid::ClearNotifications() {}

int64_t ZPlatformUtilsIos::GetTotalMemory() {
    return 0;
}

std::string ZPlatformUtilsIos::GetPlatform() {
    return "Ios";
}

// Accepts the plan and drops it, as the desktop bridge does.
void ZPlatformUtilsIos::ScheduleNotifications(const std::vector<sNotification>&) {}

void ZPlatformUtilsIos::ClearNotifications() {}

void ZPlatformUtilsIos::NativeShare(const std::string&, const std::string&, const std::string&, const std::string&) {}

void ZPlatformUtilsIos::SaveImageToGallery(const std::string&, const std::string&) {}

void ZPlatformUtilsIos::SaveVideoToGallery(const std::string&, const std::string&) {}

bool ZPlatformUtilsIos::IsFbMessengerInstalled() {
    return false;
}

void ZPlatformUtilsIos::ShareToFbMessenger(const std::string&, const std::string&, const std::string&,
                                           const std::string&) {}

// Returns at once without a dialog or an answer, like the desktop version.
void ZPlatformUtilsIos::ShowSystemGdpr(const std::string&, const std::string&, const std::string&, const std::string&,
                                       const std::string&, const std::string&) {}
