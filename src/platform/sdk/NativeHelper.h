#pragma once

#include "platform/base/Callback.h"

#include <memory>
#include <string>

struct DeviceFacts {
    std::string model;
    std::string system;
    std::string language;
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

class DesktopHelper : public NativeHelper {
public:
    DeviceFacts Device() const override;
    void Share(std::string text, std::string imagePath, Callback<void(bool)> done) override;
    void SendEmail(std::string to, std::string subject, std::string body, Callback<void(bool)> done) override;

    // The mailto: address SendEmail opens.
    static std::string MailAddress(const std::string& to, const std::string& subject, const std::string& body);
};
