#pragma once

#include "platform/base/Promise.h"
#include "platform/base/Ref.h"
#include "schema/protocol/Messages.h"

#include <cstdint>
#include <string>

// The sign-in state that the start-up commands and the reconnect command share, one per game context. The sign-in
// steps leave their identities here for the login; nothing checks them.
struct LoginContext {
    std::string FacebookId;
    std::string FacebookAccessToken;
    std::string ThirdPartyId;
    std::string FacebookBusinessToken;
    std::string CountryCode;
    // Set by a login that the server answered; empty after an offline start.
    Ref<proto::LoginRes> LoginResponse;
    int64_t SelectedAvatarId = 0;
    std::string ChosenPlayerName;
    Promise<void> SocialLoginPromise;
    Promise<void> PreLoginPromise;
    bool PreTutorialLoginOccured = false;
    bool JustFinishedTutorial = false;
    bool RecivedFacebookReward = false;
    // From here on a reconnect signs in again with the current session kind.
    bool LoginSequenceFinished = false;
    std::string AppleId;
};
