#pragma once

#include "ui/dialogs/ZGameDialogBase.h"

#include <cstdint>

class UiText;
template <class T>
class Description;

// Invites the player to sign in with the social network, showing the gems of a first sign-in. Its go button asks
// for the sign-in by event and closes the dialog.
class ZFacebookGuideDialog : public ZGameDialogBase {
public:
    static constexpr const char* DialogName = "Main_Facebook_Guide_Dialog";

    static void Describe(Description<ZFacebookGuideDialog>& type);

    void OnGo();

    Handle<UiText> txtFbCoinReward;

protected:
    void OnCreated() override;
    void OnViewStarted() override;
};

// Pays the gems of a first sign-in with the social network, once, however often it is closed.
class ZFacebookRewardDialog : public ZGameDialogBase {
public:
    static constexpr const char* DialogName = "Main_Facebook_Reward_Dialog";
    static constexpr const char* RewardSlot = "fb_login";

    static void Describe(Description<ZFacebookRewardDialog>& type);

    void OnOK();
    void OnClose() override;

    Handle<UiText> rewardLabel;
    // The gems shown and paid.
    int32_t coinCount = 0;
    bool closed = false;

protected:
    void OnCreated() override;
    void OnViewStarted() override;
};
