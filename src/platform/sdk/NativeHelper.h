#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Culture.h"

#include <functional>
#include <memory>
#include <string>

struct DeviceFacts {
    std::string model;
    std::string system;
    std::string language;
    // How the device's owner writes numbers and dates.
    Culture culture = Culture::Invariant();
};

// What the phone's own helper does for the game: facts about the device, sharing, and the mail composer. A service.
// On the desktop sharing is unavailable and mail opens the desktop's mail program.
class NativeHelper {
public:
    static std::unique_ptr<NativeHelper> MakeDefault();
    virtual ~NativeHelper() = default;

    virtual DeviceFacts Device() const = 0;
    // Answers whether the share sheet opened.
    virtual void Share(std::string text, std::string imagePath, Callback<void(bool)> done) = 0;
    virtual void SendEmail(std::string to, std::string subject, std::string body, Callback<void(bool)> done) = 0;
};

// The desktop's facts come from its locale: the language, and the rules of the locale's language for numbers and
// dates, where the C or POSIX locale, or none, means the invariant rules.
class DesktopHelper : public NativeHelper {
public:
    // A variable of the environment, empty when it is not set.
    using Environment = std::function<std::string(const std::string& name)>;

    // Reads the process's environment.
    DesktopHelper();
    explicit DesktopHelper(Environment environment);

    DeviceFacts Device() const override;
    void Share(std::string text, std::string imagePath, Callback<void(bool)> done) override;
    void SendEmail(std::string to, std::string subject, std::string body, Callback<void(bool)> done) override;

    // The mailto: address SendEmail opens.
    static std::string MailAddress(const std::string& to, const std::string& subject, const std::string& body);

private:
    // The locale that rules one category, such as "LC_TIME", as the system chooses it.
    std::string Locale(const std::string& category) const;

    Environment environment;
};
