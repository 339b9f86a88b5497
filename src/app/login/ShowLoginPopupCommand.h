#pragma once

#include "platform/base/Ref.h"
#include "platform/inject/Command.h"

class ShowPopupSignal;
class ShowPopupData;
struct LoginPopup;

// Brings the windows that hold the start-up (cannot connect, a permission is needed, the game must be updated,
// something went wrong) into the popup queue: critical, at the tail, in every game state. Bound with or without a
// game server: a social or Apple sign-in fails on its own, and the player is told so.
class ShowLoginPopupCommand : public Command {
public:
    void Inject(Injector& inject) override;
    void Execute() override;

    // The request for a login popup, or none for a name that is no popup.
    static Ref<ShowPopupData> MakeRequest(const LoginPopup& popup);

    Ref<ShowPopupSignal> showPopupSignal;
};
