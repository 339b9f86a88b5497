#pragma once

#include "core/ZGameEventComponent.h"
#include "legacy_dialogs/ZLegacyDialog.h"
#include "platform/base/Color.h"

#include <cstdint>

class UiText;
template <class T>
class Description;

// Tells the player that coins are short and retries the action that needed them whenever coins come in.
class ZMainNoCoinDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_No_Coin_Dialog";

    static void Describe(Description<ZMainNoCoinDialog>& type);

    // `request` sends the request that asked for the coins anew (a sent event object goes back to its pool, so the
    // dialog keeps the way to make it rather than the object); it may be empty.
    void Init(int64_t current, int64_t need, Action request);
    void InitByName() override;
    // A hook point: what is still missing; below 1 means enough coins now.
    int64_t Refresh(int64_t current, int64_t need);
    void BtnBuy_OnClick();
    // Sends the stored request, or the gems-to-coins exchange when there is none.
    void Trigger();
    void OnClose() override;

    Handle<UiText> txtCoin;
    Handle<UiText> txtGem;
    Color clrCurrent{1, 0, 0, 1};

protected:
    void OnCreated() override;

private:
    void OnCoinsAdded();

    Action _requestEvent;
    int64_t _costGem = 0;
    ZGameEventComponent::ListenerHandle _elistener;
    int64_t _need = 0;
};

// Sends the player to the next level to earn coins.
class ZMainGetCoinDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Get_Coin_Dialog";

    static void Describe(Description<ZMainGetCoinDialog>& type);

    // Opens the level's pre-game flow, then closes.
    void OnConfirm();

protected:
    void OnCreated() override;
};
