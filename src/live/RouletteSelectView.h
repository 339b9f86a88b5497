#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Scheduler.h"
#include "platform/base/Signal.h"
#include "ui/popup/PopupView.h"

#include <cstdint>
#include <vector>

namespace Roulette {
class UI_RouletteSector;
}

// The coin-multiplier wheel after a won level: the player spins it for an advert, or leaves. Its sectors are the
// RouletteSelectConfig rows in order; the light steps over them and stops on the drawn one.
class RouletteSelectView : public FPopupView {
public:
    static constexpr int sectorCount = 5;
    // The light's steps over the sectors before it stops, and the first and last step's length.
    static constexpr int spinRounds = 2;
    static constexpr float firstStepSeconds = 0.06f;
    static constexpr float lastStepSeconds = 0.3f;

    // Fills the labels from the table and shows the window ready to spin.
    void ShowReady(const std::vector<int32_t>& multiples);
    // Lights one sector (0 to 4), or none with -1.
    void Light(int sector);
    // Runs the light to `sector` and then shows what it gave; `stopped` runs when the light stands.
    void SpinTo(int sector, int32_t multiple, Action stopped);
    bool Spinning() const;

    Handle<Roulette::UI_RouletteSector> node;
    Signal<> spinClicked;
    Signal<> leaveClicked;

protected:
    void OnCreated() override;

private:
    void ShowCollect(int32_t multiple);

    bool _spinning = false;
    TimerHandle _step;
};

// Opens on the won level's gift step and always ends it: every way out sends AfterBonusGIft, once per showing, with
// the multiple the wheel gave or with 1. Leaving without a spin also asks for an interstitial.
class RouletteSelectMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void OnRegister() override;

    // The sector that wins a draw of `roll` (each sector scores its weight plus the roll drawn for it; the highest
    // score wins, the earlier on a tie), or -1 without sectors.
    static int PickSector(const std::vector<int32_t>& weights, const std::vector<int32_t>& rolls);

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void Spin();
    void OnAdvertWatched(Ref<ShowPopupData> request);
    void OnAdvertMissed(Ref<ShowPopupData> request);
    void OnClosed();
    void Finish(int32_t multiple);
    Handle<RouletteSelectView> View() const;

    // The showing whose gift step is still open; cleared once AfterBonusGIft went out for it.
    Ref<ShowPopupData> _open;
    int32_t _multiple = 1;
    bool _spun = false;
    bool _advertShowing = false;
};
