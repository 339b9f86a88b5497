#pragma once

#include "app/runtime/ZLogicBase.h"
#include "schema/records/Common.h"

class ZGameDialogBase;

// The monthly sign-in: today's reward, the month's bonus, and the calendar's pop-up once the feature has opened.
class ZMonthlySignInLogic : public ZLogicBase {
public:
    static constexpr const char* poppedKey = "MONTHLY_SIGNIN_POPPED";
    static constexpr int furnitureType = 101;

    void registerEvents() override;
    // Pushes the calendar unless it is stacked already; nothing when it was not pushed.
    Handle<ZGameDialogBase> ShowDialog();
    // Signs in for today; a claimed day does nothing.
    void SignIn();
    void ClaimBonus();

private:
    void OnTryPopDialog(Common::PopEvent eventType, Callback<void(Handle<ZGameDialogBase>)> trigger);
};
