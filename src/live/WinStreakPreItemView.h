#pragma once

#include "ui/popup/PopupView.h"

namespace WinStreak {
class UI_WinStreakPreItem;
}

// The win-streak bonus shown before a level: a tap, or a moment, closes it, and its close lets the level go on.
class WinStreakPreItemView : public FPopupView {
public:
    static constexpr float shownSeconds = 1.5f;

    Handle<WinStreak::UI_WinStreakPreItem> node;
    Signal<> clicked;

protected:
    void OnCreated() override;
};

class WinStreakPreMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void OnRegister() override;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void OnClosed();
};
