#pragma once

#include "app/inject/HostedCommand.h"

// The main scene's start-up sequence: start, pre-login, the social-network and Apple sign-ins, login, post-login and
// completion. Each reports its share of the loading bar. Without a server the login goes on offline.

class BaseStartupCommand : public HostedCommand {};

class StartCommand : public BaseStartupCommand {
public:
    void Execute() override;
};

class PreLoginCommand : public BaseStartupCommand {
public:
    void Execute() override;
};

// Reports itself complete also when the session kind does not use it.
class FacebookLoginCommand : public BaseStartupCommand {
public:
    void Execute() override;
};

class AppleLoginCommand : public BaseStartupCommand {
public:
    void Execute() override;
};

class LoginCommand : public BaseStartupCommand {
public:
    void Execute() override;
};

// Activates the runtime root, which makes the game's logics.
class PostLoginCommand : public BaseStartupCommand {
public:
    void Execute() override;
};

class StartupSequenceCompleteCommand : public BaseStartupCommand {
public:
    void Execute() override;
};
