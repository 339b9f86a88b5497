#pragma once

#include "platform/sdk/JavaBridge.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The device bridge: the one place where the game asks the device for facts and native services. Reached only
// through Instance(), which picks the desktop bridge unless the program runs on a phone.
class ZPlatformUtils {
public:
    // One local notification as the device is given it.
    struct sNotification {
        int32_t id = 0;
        int32_t seqId = 0;
        // Seconds since the Unix epoch counted on the local clock.
        int32_t endTime = 0;
        // From the moment of creation to the moment to fire.
        int32_t seconds = 0;
        std::string title;
        std::string text;
        // Below 1: fires once.
        int32_t intervalSeconds = 0;
        std::string extra;
    };

    struct Rect {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
        bool operator==(const Rect&) const = default;
    };

    static constexpr std::string_view DefaultLanguage = "EN";
    // Device language text to the game's language code, compared without regard to case.
    static const std::map<std::string, std::string>& LangMap();
    // The engine's system language name to the game's language code.
    static const std::map<std::string, std::string>& LangueMap();

    virtual ~ZPlatformUtils() = default;

    // The bridge of this process, made on first use.
    static ZPlatformUtils* Instance();

    virtual std::string GetUUID() = 0;
    virtual std::string GetSystemLanguage() = 0;
    virtual int64_t GetTotalMemory() = 0;
    virtual std::string GetDeviceName() = 0;
    virtual std::string GetPlatform() = 0;
    virtual std::string GetPlatformVersion() = 0;
    virtual void SendEmail(const std::string& title, const std::string& body, const std::string& address) = 0;
    virtual void RateApp(const std::string& url) = 0;
    // Opens a web page in the device's browser; false when it was refused or nothing could open it.
    virtual bool OpenURL(const std::string& url);
    virtual std::string GetCountryCode() = 0;
    virtual int64_t GetSystemUpTime() = 0;
    virtual void RequestNotificationAuthorization(const std::string& cbParam);
    virtual void GetNotificationAuthorization(const std::string& cbParam);
    virtual void OpenNotificationSettings();
    // The device replaces its pending local notifications with the list.
    virtual void ScheduleNotifications(const std::vector<sNotification>& nl) = 0;
    virtual void ClearNotifications() = 0;
    virtual void NativeShare(const std::string& title, const std::string& content, const std::string& url,
                             const std::string& image) = 0;
    virtual void SaveImageToGallery(const std::string& folder, const std::string& imagePath) = 0;
    virtual void SaveVideoToGallery(const std::string& folder, const std::string& videoPath) = 0;
    virtual std::string GetIpAddress();
    virtual std::string GetTimeZone();
    virtual bool IsFbMessengerInstalled() = 0;
    virtual void ShareToFbMessenger(const std::string& title, const std::string& subtitle, const std::string& imageUrl,
                                    const std::string& url) = 0;
    virtual void ShowSystemGdpr(const std::string& title, const std::string& message, const std::string& linkTitle,
                                const std::string& linkUrl, const std::string& agreeTitle,
                                const std::string& cancelTitle) = 0;
    // In screen pixels.
    virtual Rect GetSafeArea();

    // `len` random lowercase letters; empty for 0 or less.
    static std::string GenUUID(int len);
    static std::string SystemLangToLanguageCode(const std::string& sysLang);
    // The engine's name of the device's language, such as "English"; "Unknown" when it has none for it.
    static std::string EngineSystemLanguage();
};

// The bridge of the desktop and of editor runs: fixed or locally made answers.
class ZPlatformUtilsEditor : public ZPlatformUtils {
public:
    static constexpr std::string_view uuidKey = "udid";

    std::string GetUUID() override;
    std::string GetSystemLanguage() override;
    int64_t GetTotalMemory() override;
    std::string GetDeviceName() override;
    std::string GetPlatform() override;
    std::string GetPlatformVersion() override;
    void SendEmail(const std::string& title, const std::string& body, const std::string& address) override;
    // Opens the address it is given; a package identifier, which the rating window passes every bridge, opens as
    // the store page of that package.
    void RateApp(const std::string& url) override;
    bool OpenURL(const std::string& url) override;
    std::string GetCountryCode() override;
    int64_t GetSystemUpTime() override;
    void ScheduleNotifications(const std::vector<sNotification>&) override;
    void ClearNotifications() override;
    void NativeShare(const std::string&, const std::string&, const std::string&, const std::string&) override;
    void SaveImageToGallery(const std::string&, const std::string&) override;
    void SaveVideoToGallery(const std::string&, const std::string&) override;
    bool IsFbMessengerInstalled() override;
    void ShareToFbMessenger(const std::string&, const std::string&, const std::string&, const std::string&) override;
    void ShowSystemGdpr(const std::string&, const std::string&, const std::string&, const std::string&,
                        const std::string&, const std::string&) override;
    Rect GetSafeArea() override;

    // The mail link: the address escaped but for "@", title and body escaped with spaces as "%20".
    static std::string MailLink(const std::string& title, const std::string& body, const std::string& address);

    // Hands an address to the desktop; tests replace it.
    std::function<bool(std::string_view)> opener;

private:
    std::string _uuid;
};

// The bridge of Android phones: most answers come from the maker's Java helper.
class ZPlatformUtilsAndroid : public ZPlatformUtils {
public:
    static constexpr const char* CLASS_NAME = "com.brackenfold.ruredud.Utils";

    // What the Java helper reports back on shares, gallery saves, messenger shares and the consent dialog. The game
    // acts on none of it.
    class UtilsListener : public JavaProxy {
    public:
        static constexpr const char* INTERFACE_NAME = "vur.edovore.zira.ZovivOdirovid";

        std::string InterfaceName() const override;
        void Invoke(const std::string& method, const std::vector<JavaValue>& arguments) override;

        void onShareResult(std::string shareRetParam);
        void onSucceedInSavingToGallery(bool isImage);
        void onFailedToSaveToGallery(bool isImage);
        void onSucceedInGrantingPermissionToGallery();
        void onFailedToGrantPermissionToGallery();
        void onFailedToShareFbm(std::string errorMessage);
        void onSucceedInSharingFbm();
        void onCancelShareFbm();
        void onGdprAgree();
        void onGdprCancel();
        void onOpenGdprUrl();
    };

    std::string GetUUID() override;
    std::string GetSystemLanguage() override;
    int64_t GetTotalMemory() override;
    std::string GetDeviceName() override;
    std::string GetPlatform() override;
    std::string GetPlatformVersion() override;
    void SendEmail(const std::string& title, const std::string& body, const std::string& address) override;
    void RateApp(const std::string& appId) override;
    std::string GetCountryCode() override;
    int64_t GetSystemUpTime() override;
    void ScheduleNotifications(const std::vector<sNotification>& nl) override;
    void ClearNotifications() override;
    void NativeShare(const std::string& title, const std::string& content, const std::string& url,
                     const std::string& image) override;
    void SaveImageToGallery(const std::string& folder, const std::string& imagePath) override;
    void SaveVideoToGallery(const std::string& folder, const std::string& videoPath) override;
    bool IsFbMessengerInstalled() override;
    void ShareToFbMessenger(const std::string& title, const std::string& subtitle, const std::string& imageUrl,
                            const std::string& url) override;
    void ShowSystemGdpr(const std::string& title, const std::string& message, const std::string& linkTitle,
                        const std::string& linkUrl, const std::string& agreeTitle,
                        const std::string& cancelTitle) override;

private:
    JavaClass& Utils();
    // A cached fact: asked again while the helper answers empty.
    std::string Cached(std::string& cache, const char* method);

    // The listener position of the calls that report back: null while no listener is set, and nothing sets one.
    JavaValue ListenerArgument() const;

    std::shared_ptr<JavaClass> _utilsClass;
    std::shared_ptr<UtilsListener> _utilsListener;
    std::string _udid;
    std::string _countryCode;
    std::string _systemLanguage;
    std::string _deviceName;
    std::string _platformVersion;
    // Never filled: the total memory is asked for each time.
    int64_t _totalMemory = 0;
};

// The bridge of Apple devices. The selection never makes it.
class ZPlatformUtilsIos : public ZPlatformUtils {
public:
    std::string GetUUID() override;
    std::string GetSystemLanguage() override;
    int64_t GetTotalMemory() override;
    std::string GetDeviceName() override;
    std::string GetPlatform() override;
    std::string GetPlatformVersion() override;
    void SendEmail(const std::string& title, const std::string& body, const std::string& address) override;
    // Opens the game's App Store page, with the store id of the store settings, whatever it is given.
    void RateApp(const std::string& appId) override;
    std::string GetCountryCode() override;
    int64_t GetSystemUpTime() override;
    void ScheduleNotifications(const std::vector<sNotification>&) override;
    void ClearNotifications() override;
    void NativeShare(const std::string&, const std::string&, const std::string&, const std::string&) override;
    void SaveImageToGallery(const std::string&, const std::string&) override;
    void SaveVideoToGallery(const std::string&, const std::string&) override;
    bool IsFbMessengerInstalled() override;
    void ShareToFbMessenger(const std::string&, const std::string&, const std::string&, const std::string&) override;
    void ShowSystemGdpr(const std::string&, const std::string&, const std::string&, const std::string&,
                        const std::string&, const std::string&) override;

    std::function<bool(std::string_view)> opener;

private:
    std::string _udid;
    std::string _countryCode;
    std::string _systemLanguage;
    std::string _deviceName;
    std::string _platformVersion;
    // Never filled: the total memory is asked for each time.
    int64_t _totalMemory = 0;
};

// The kept bridge of the process. A service, so that tests and other devices can give another.
class PlatformUtilsSlot {
public:
    std::unique_ptr<ZPlatformUtils> bridge;
};
