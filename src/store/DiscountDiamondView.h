#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Scheduler.h"
#include "platform/base/Signal.h"
#include "ui/popup/PopupView.h"

#include <cstdint>

namespace Main {
class UI_DiscountDiamond;
}

// The discounted gem offer, shown to a player short of gems: the gem pack at its sale price, or a few gems for an
// advert, while the sale lasts.
class DiscountDiamondView : public FPopupView {
public:
    // The store product that the offer sells.
    static constexpr int productId = 7;

    Handle<Main::UI_DiscountDiamond> node;
    Signal<> buyClicked;
    Signal<> watchClicked;
    Signal<> closeClicked;

protected:
    void OnCreated() override;
};

class DiscountDiamondMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void OnRegister() override;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void Buy();
    void Watch();
    // Writes the time the sale has left, and returns it in seconds.
    int64_t ShowTimeLeft();
    void Tick();
    void OnClosed();

    Ref<ShowPopupData> _open;
    Ref<ShowPopupData> _asking;
    int64_t _endsAt = 0;
    TimerHandle _countDown;
};
