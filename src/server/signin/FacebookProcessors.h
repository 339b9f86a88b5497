/*
 * Splits each exchange with the social network into a processor: initialising, logging out,
 * fetching the profile and logging in. The interfaces at the top let a caller start a run, wait on
 * its promise and read why it failed, while BaseFacebookProcessor holds that shared state and
 * leaves the actual work to InternalProcess. Results are exposed through separate small
 * interfaces, so code that only reads a profile or login result needs no access to the run itself.
 * Logins add one more layer, in which BaseLoginProcessor fills in InternalProcess and its
 * subclasses supply the login call and the permission check.
 */
#pragma once

#include "platform/base/Promise.h"
#include "platform/base/Ref.h"
#include "server/signin/FacebookManager.h"

#include <memory>
#include <string>

class IConfigurationManager;
class KTFacebookService;
struct FacebookFullUserData;

// Each step of the sign-in that talks to the social network is a processor with a promise of its own: asking a
// running one to process joins its run instead of starting another. A failed run gives its reason in LastFailReason.

class IProcessor {
public:
    virtual ~IProcessor() = default;
    virtual bool IsProcessing() const = 0;
    virtual void Process() = 0;
};

class IFacebookProcessor : public IProcessor {
public:
    virtual Promise<void> CurrentProcess() const = 0;
};

class IFailableFacebookProcessor : public IFacebookProcessor {
public:
    virtual FacebookSdkCallFailReason LastFailReason() const = 0;
};

// Holds the run state for every concrete processor below. The promise and the running flag are
// private, so a derived class can change them only through StartProcess, Succeed and Fail, which
// keeps the two in step.
class BaseFacebookProcessor : public Object, public IFailableFacebookProcessor {
public:
    explicit BaseFacebookProcessor(Ref<IFacebookManager> facebookManager);

    Promise<void> CurrentProcess() const override;
    bool IsProcessing() const override;
    FacebookSdkCallFailReason LastFailReason() const override;
    // Logs a warning and leaves the running promise be when it is already processing.
    void Process() override;

protected:
    // The one member a direct subclass has to supply; the public entry point is Process, which
    // callers use instead.
    virtual void InternalProcess() = 0;
    void StartProcess();
    void Succeed();
    void Fail(FacebookSdkCallFailReason reason);

    Ref<IFacebookManager> FacebookManager;
    // None until a run has failed. It is protected, so a derived class can also write it without
    // going through Fail.
    FacebookSdkCallFailReason lastFailReason = FacebookSdkCallFailReason::None;

private:
    // Starts out resolved, so waiting on a processor that has never run completes at once instead
    // of hanging.
    Promise<void> currentProcess = Promise<void>::Resolved();
    bool isProcessing = false;
};

class DefaultInitializeProcessor : public BaseFacebookProcessor {
public:
    DefaultInitializeProcessor(Ref<IFacebookManager> facebookManager, Ref<IConfigurationManager> configurationManager);

protected:
    void InternalProcess() override;

private:
    void OnInitializeSucceeded(FacebookSdkInitializedResult result);
    void OnInitializeFailed(FacebookSdkCallFailReason failReason);

    Ref<IConfigurationManager> configurationManager;
};

// Has no result to hand out, so unlike the profile and login processors it implements no result
// interface.
class DefaultLogoutProcessor : public BaseFacebookProcessor {
public:
    using BaseFacebookProcessor::BaseFacebookProcessor;

protected:
    void InternalProcess() override;

private:
    void OnLogoutFailed(FacebookSdkCallFailReason failReason, std::string errorMessage);
};

// Not derived from IProcessor: a holder of this interface can read the profile but can't start a
// fetch or wait for one.
class IGetFullUserDataProcessor {
public:
    virtual ~IGetFullUserDataProcessor() = default;
    virtual std::shared_ptr<FacebookFullUserData> LastFullUserData() const = 0;
};

// Fetches the player's profile.
class DefaultGetFullUserDataProcessor : public BaseFacebookProcessor, public IGetFullUserDataProcessor {
public:
    DefaultGetFullUserDataProcessor(Ref<IFacebookManager> facebookManager, KTFacebookService* service);

    std::shared_ptr<FacebookFullUserData> LastFullUserData() const override;

protected:
    void InternalProcess() override;

private:
    void OnFullUserDataResponseSuccess(std::shared_ptr<FacebookSdkApiCallResult> fullUserResponseResult);
    void OnFullUserDataResponseFailed(FacebookSdkCallFailReason failReason, std::string errorMessage);

    // A plain pointer that this class neither owns nor deletes, so the service must outlive the
    // processor.
    KTFacebookService* service;
    // Null until a profile has been stored, so readers must check it.
    std::shared_ptr<FacebookFullUserData> lastFullUserData;
};

class ILoginProcessor {
public:
    virtual ~ILoginProcessor() = default;
    virtual std::shared_ptr<FacebookSdkLoginResult> LastLoginResult() const = 0;
};

// Shares the handling of login results between the kinds of login. A subclass decides only how to
// log in and which results are good enough.
class BaseLoginProcessor : public BaseFacebookProcessor, public ILoginProcessor {
public:
    using BaseFacebookProcessor::BaseFacebookProcessor;

    std::shared_ptr<FacebookSdkLoginResult> LastLoginResult() const override;

protected:
    void InternalProcess() override;
    // The callbacks are passed by value, so an override may keep them until the login's answer
    // arrives after it has returned.
    virtual void PerformLogin(FacebookLoginSucceeded success, FacebookLoginFailed fail) = 0;
    virtual bool AreCriticalPermissionsApproved(const FacebookSdkLoginResult& loginResult) const = 0;

private:
    void OnLoginSucceeded(std::shared_ptr<FacebookSdkLoginResult> loginResult);
    void OnLoginFailed(FacebookSdkCallFailReason failReason);

    // Private, so subclasses too read it through LastLoginResult; null before any login result is
    // stored.
    std::shared_ptr<FacebookSdkLoginResult> lastLoginResult;
};

// The interactive login with the permissions the game asks for.
class PermissionsLoginProcessor : public BaseLoginProcessor {
public:
    using BaseLoginProcessor::BaseLoginProcessor;

protected:
    void PerformLogin(FacebookLoginSucceeded success, FacebookLoginFailed fail) override;
    bool AreCriticalPermissionsApproved(const FacebookSdkLoginResult& loginResult) const override;
};

// A login with the token the network holds now. Nothing makes one; it is kept for scripts.
class AccessTokenLoginProcessor : public BaseLoginProcessor {
public:
    using BaseLoginProcessor::BaseLoginProcessor;

protected:
    void PerformLogin(FacebookLoginSucceeded success, FacebookLoginFailed fail) override;
    bool AreCriticalPermissionsApproved(const FacebookSdkLoginResult& loginResult) const override;

private:
    bool IsOneOfCriticalPermissionDeclined(const FacebookSdkLoginResult& loginResult) const;
    std::vector<std::string> GetCriticalDeclinedPermissions(const FacebookSdkLoginResult& loginResult) const;
};
