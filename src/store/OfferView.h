#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Scheduler.h"
#include "platform/base/Signal.h"
#include "store/SlotType.h"
#include "ui/popup/PopupView.h"

#include <utility>

class Button;
class TextField;
class Widget;

// A window that offers one store product for a showing period: its buy and close controls as signals.
class OfferView : public FPopupView {
public:
    Signal<> buyClicked;
    Signal<> closeClicked;

protected:
    void BindBuy(Widget* control);
    void BindClose(Widget* control);
};

// Fills the offer when it shows, counts its period down every second, asks the store for its product while the
// window is open and closes the window on any verified purchase. The window closes too once its period is over,
// unless a purchase from it is still on its way.
class OfferMediator : public BasePopupMediator {
public:
    Handle<PopupView> MediatedBasePopupView() const override;

    void OnRegister() override;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

    // Where the purchase comes from, for the store and the reports.
    virtual SlotType Slot() const = 0;
    // The store row on offer at this showing.
    virtual int OfferedProduct() const = 0;
    virtual void Fill() = 0;
    // Whether the offer's period shows now, and its seconds left.
    virtual std::pair<bool, int> Period() const = 0;
    // Where the seconds left are written; none before the view found its component.
    virtual TextField* TimeLeftText() const = 0;
    // A purchase verified while the window is open, by its store row; the window closes after it.
    virtual void OnPurchaseVerified(int configId) = 0;

    // The price and the price before the sale on the buy button, which shows only for a product the store has.
    void ShowPrice(Button& buy, TextField& price, TextField& priceBefore) const;

    int _productId = 0;

private:
    // Writes the seconds left; false once the period is over.
    bool ShowTimeLeft();
    // Each second: the seconds left, or the window's close once the period is over.
    void Tick();
    void Buy();
    void OnClosed();

    bool _open = false;
    // A purchase started here that the store has neither refused nor verified yet.
    bool _buying = false;
    TimerHandle _countDown;
};
