#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Json.h"

#include <cstdint>
#include <memory>
#include <string>

// Where analytics events, user properties and the crash reporter's user id go. A service; on the desktop it sends
// nothing.
class Analytics {
public:
    static std::unique_ptr<Analytics> MakeDefault();
    virtual ~Analytics() = default;

    virtual bool IsSending() const = 0;
    // The app that events and properties go to; set once at start-up, before the first event.
    virtual void SetDefaultApp(const std::string& appId) {}
    virtual void LogEvent(const std::string& name, const Json& parameters) = 0;
    // Sets the player's properties, name to value, each of its own type, as of a moment in Unix milliseconds.
    virtual void SetUserProperties(const Json& properties, int64_t utcMilliseconds) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    // The facts that the service adds to every event by itself (device, system, app); none for a silent one.
    virtual Json PresetProperties() const { return Json::object(); }
};

// The install attribution service. A service; on the desktop it sends nothing and knows no attribution.
class Attribution {
public:
    static std::unique_ptr<Attribution> MakeDefault();
    virtual ~Attribution() = default;

    virtual bool IsSending() const = 0;
    virtual void Start() = 0;
    virtual void LogEvent(const std::string& name, const Json& values) = 0;
    // Empty when unknown.
    virtual std::string InstallId() const = 0;
    // The account's developer key and the app's id, before Start.
    virtual void Configure(const std::string& developerKey, const std::string& appId) {}
    virtual void SetDebug(bool on) {}

    // Where the service's answers go, as a method name and its text argument (such as the install's conversion
    // data); a back end calls it on the main thread.
    Callback<void(const std::string&, const std::string&)> onAnswer;
};

class SilentAnalytics : public Analytics {
public:
    bool IsSending() const override { return false; }
    void LogEvent(const std::string&, const Json&) override {}
    void SetUserProperties(const Json&, int64_t) override {}
    void SetUserId(const std::string&) override {}
};

class SilentAttribution : public Attribution {
public:
    bool IsSending() const override { return false; }
    void Start() override {}
    void LogEvent(const std::string&, const Json&) override {}
    std::string InstallId() const override { return {}; }
};
