#pragma once

#include "platform/base/Json.h"

#include <memory>
#include <string>

// Where analytics events, user properties and the crash reporter's user id go. A service; on the desktop it sends
// nothing.
class Analytics {
public:
    static std::unique_ptr<Analytics> MakeDefault();
    virtual ~Analytics() = default;

    virtual bool IsSending() const = 0;
    virtual void LogEvent(const std::string& name, const Json& parameters) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetUserId(const std::string& id) = 0;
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
};

class SilentAnalytics : public Analytics {
public:
    bool IsSending() const override { return false; }
    void LogEvent(const std::string&, const Json&) override {}
    void SetUserProperty(const std::string&, const std::string&) override {}
    void SetUserId(const std::string&) override {}
};

class SilentAttribution : public Attribution {
public:
    bool IsSending() const override { return false; }
    void Start() override {}
    void LogEvent(const std::string&, const Json&) override {}
    std::string InstallId() const override { return {}; }
};
