#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Ref.h"
#include "platform/base/Scheduler.h"
#include "ui/popup/PopupView.h"

namespace Shop {
class UI_ADBreak;
}

// What the advert-break notice opens with: the advert that follows it. Dropped unshown, it takes the advert with it,
// and the advert's request fails.
struct ADBreakNotice {
    // How long the notice counts down.
    static constexpr int noticeSeconds = 2;

    Action playAdvert;
};

// The notice that an advert is about to break into play: it counts down for a moment, closes and lets the advert
// play. It cannot be dismissed: closing it would only start the advert sooner.
class ADBreakView : public FPopupViewOf<ADBreakNotice> {
public:
    Handle<Shop::UI_ADBreak> node;

    void ShowCount(int seconds);

protected:
    void OnCreated() override;
};

class ADBreakMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override { return PopupType::ADBreak; }
    Handle<PopupView> MediatedBasePopupView() const override;

    // Queues the notice with the advert to play after it; false when this game has no notice window or no popup
    // queue, and then nothing was queued.
    static bool Announce(Action playAdvert);

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void Tick();
    // Closes the notice and starts its advert, once per showing.
    void Finish();

    Ref<ADBreakNotice> _notice;
    int _secondsLeft = 0;
    TimerHandle _countDown;
};
