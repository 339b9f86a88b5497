#pragma once

#include "platform/widgets/Controls.h"
#include "ui/popup/PopupView.h"

#include <array>
#include <cstdint>

namespace Rategame {
class UI_rate;
class UI_feedback;
class UI_yellow_star;
} // namespace Rategame

// The rating window: one to five stars and a confirm button. Five stars open the store's rating page, fewer the
// feedback window; confirming untouched counts as five.
class RateView : public FPopupView {
public:
    void Init();
    void InitView();
    void OnClickStar(int32_t num);
    void StarConfirm();

    Handle<Rategame::UI_rate> _node;
    int32_t starNum = 5;
    std::array<Handle<Rategame::UI_yellow_star>, 5> _yellowList;
    std::array<Handle<Button>, 5> _redList;

protected:
    void OnCreated() override;
};

class RateMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;
    void Inject(Injector& inject) override;
    void OnRegister() override;

    Handle<RateView> View;
};

// The feedback window: a contact button that writes the game's makers an e-mail.
class FeedBackView : public FPopupView {
public:
    void OnContact();

    Handle<Rategame::UI_feedback> _node;

protected:
    void OnCreated() override;
};

class FeedBackMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;
    void Inject(Injector& inject) override;

    Handle<FeedBackView> View;
};
