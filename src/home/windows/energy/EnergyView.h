#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Scheduler.h"
#include "platform/base/Signal.h"
#include "ui/popup/PopupView.h"

class SceneObject;
class ZEnergyData;
template <class T>
class Description;

namespace Main {
class UI_EnergyPanel;
}

// The energy window: how much energy there is and when the next point comes, with a refill for gems, one point for
// a rewarded advert, and the way to play.
class EnergyView : public FPopupView {
public:
    static void Describe(Description<EnergyView>& type);

    void InitView();
    void UpdateUI(const ZEnergyData& zEnergyData);
    Main::UI_EnergyPanel* Panel() const;

    Signal<> closeButtonClicked;
    Signal<> challengeButtonClicked;
    Signal<> refillButtonClicked;

protected:
    void OnCreated() override;

private:
    void SetUpAdvertPoint();
    void OnAdvertPoint();
    void OnAdvertWatched();
    void CentreRefillAlone();

    Handle<Main::UI_EnergyPanel> _energyPanel;
};

class EnergyMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void OnRegister() override;

    void closeBtnClicked();
    void goChallenge();
    // Spends the refill's gems and fills energy up; nothing is spent when energy is already full.
    void refillEnergy();

    Ref<::ZEnergyData> ZEnergyData() const;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void UpdateUI();
    Handle<EnergyView> energyView() const;

    TimerHandle _refresh;
};

// Shows `target` exactly while unlimited energy runs, or exactly while it does not.
class ZUnlimitedEnergyComp : public ZComponentBase {
public:
    static void Describe(Description<ZUnlimitedEnergyComp>& type);

    Handle<SceneObject> target;
    bool activeWhenUnlimited = true;

protected:
    void OnStarted() override;

private:
    void OnEnergyChanged();
};
