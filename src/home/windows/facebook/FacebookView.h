#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Signal.h"
#include "ui/popup/PopupView.h"

namespace Facebook {
class UI_FacebookMian;
}

class ShowPopupSignal;

// The invitation to like the game's page on the social network. The view writes its texts and turns its buttons into
// two signals; the mediator acts on them.
class FacebookView : public FPopupView {
public:
    Handle<Facebook::UI_FacebookMian> node;
    // The later and the close button.
    Signal<> CloseBtnClicked;
    Signal<> LinkBtnClicked;

protected:
    void OnCreated() override;
};

// Like the page: opens it in the browser and, a second later, closes the window, marks the like in the save and
// queues the award window with the page's rewards. The like pays once: taps while it is under way, or once the
// page is liked, do nothing.
class FacebookMediator : public BasePopupMediator {
public:
    // Time for the browser to come up before the window gives way to the award.
    static constexpr float LinkRewardDelay = 1.0f;

    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void Inject(Injector& inject) override;
    void OnRegister() override;
    void OnRemove() override;

    void LinkFaceBook();
    bool IsLinkPending() const;

    Handle<FacebookView> View;
    Ref<ShowPopupSignal> showPopupSignal;

private:
    void CloseView();
    void RewardLike();

    bool _linkPending = false;
};
