#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Scheduler.h"
#include "platform/base/Signal.h"
#include "ui/popup/PopupView.h"

#include <cstdint>

class ZFurnitureGroupView;
namespace Main {
class UI_FailAdvertising;
}
namespace Decoration {
class UI_ADbuy;
class UI_ADDfurniture;
} // namespace Decoration
namespace Match3 {
class UI_Match3FreeProp;
}

// Each of these windows asks for at most one advert at a time and takes its answer once, for the showing that asked;
// an answer that comes after the window closed or opened again does nothing.

// Out of energy with an advert ready: one advert gives the energy for a level and starts it.
class ADEnegyView : public FPopupView {
public:
    Handle<Main::UI_FailAdvertising> node;
    Signal<> watchClicked;
    Signal<> closeClicked;

protected:
    void OnCreated() override;
};

class ADEnegyMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void OnRegister() override;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void Watch();
    void OnWatched(Ref<ShowPopupData> request);

    Ref<ShowPopupData> _asking;
};

// A furniture group the player cannot pay for: an advert pays it (a few times a day), or a level earns the coins.
class ADBuyFurnitureView : public FPopupView {
public:
    Handle<Decoration::UI_ADbuy> node;
    Signal<> watchClicked;
    Signal<> playClicked;
    Signal<> closeClicked;

protected:
    void OnCreated() override;
};

class ADBuyFurnitureMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void OnRegister() override;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void Watch();
    void OnWatched(Ref<ShowPopupData> request, Handle<ZFurnitureGroupView> group);
    void Play();
    Handle<ZFurnitureGroupView> Group() const;

    Ref<ShowPopupData> _asking;
};

// The first advert-priced furniture group of a room, offered as its icon first shows: for its gems or an advert.
class AdFurnitrueFirstShowView : public FPopupView {
public:
    Handle<Decoration::UI_ADDfurniture> node;
    Signal<> watchClicked;
    Signal<> buyClicked;
    Signal<> closeClicked;

protected:
    void OnCreated() override;
};

class AdFurnitrueFirstShowMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void OnRegister() override;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void Watch();
    void Buy();
    // Hands the paid group to the room and closes, once per showing.
    void Paid(Ref<ShowPopupData> request);
    Handle<ZFurnitureGroupView> Group() const;

    Ref<ShowPopupData> _asking;
};

// The free booster offered as a level starts: for an advert or for gems, until its count-down runs out.
class FreeBoosterView : public FPopupView {
public:
    Handle<Match3::UI_Match3FreeProp> node;
    Signal<> watchClicked;
    Signal<> buyClicked;
    Signal<> closeClicked;

protected:
    void OnCreated() override;
};

class FreeBoosterMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void OnRegister() override;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void Watch();
    void Buy();
    // Grants the boosters in the slot's name, starts the short cool-down, shows the effect and closes.
    void Collect(const std::string& slot);
    void Tick();
    void OnClosed();

    Ref<ShowPopupData> _open;
    Ref<ShowPopupData> _asking;
    bool _collected = false;
    int32_t _secondsLeft = 0;
    TimerHandle _countDown;
};
