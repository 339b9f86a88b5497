#pragma once

#include "ui/popup/PopupView.h"

namespace Backpack {
class UI_BackpackMain;
}

// The backpack: a page of the player's tile skins and a page of letters, whose rewards are claimed once each
// through the award window.
class BackpackView : public FPopupView {
public:
    static constexpr int skinPage = 0;
    static constexpr int letterPage = 1;

    void ShowPage(int page);
    void ShowSkins();
    void ShowLetters();

    Handle<Backpack::UI_BackpackMain> node;
    Signal<int> claimClicked;
    Signal<> closeClicked;

protected:
    void OnCreated() override;
};

class BackpackMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void OnRegister() override;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void Claim(int letterId);
    // The skins stop being new once the player has seen them.
    void OnClosed();
};
