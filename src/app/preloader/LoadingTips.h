#pragma once

#include "platform/base/Signal.h"
#include "platform/inject/Mediation.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

class IDelayedDispatcher;
class UiText;

// One hint shown while the game loads.
struct LoadingTipItem {
    std::string Tip;
};

// Carries tips to show while loading. Nothing sends it yet; a script may.
class LoadLoadingTipsSignal : public Signal<std::vector<std::shared_ptr<LoadingTipItem>>> {};

// The tips to show and which of them have been shown.
class ILoadingTipsModel {
public:
    virtual ~ILoadingTipsModel() = default;
    virtual const std::vector<std::shared_ptr<LoadingTipItem>>& Tips() const = 0;
    virtual bool IsTipsListEmpty() const = 0;
    virtual void LoadTips(std::vector<std::shared_ptr<LoadingTipItem>> tipsToAdd) = 0;
    // A tip not shown before, while any is left; then they all come round again.
    virtual std::string GetRandomTip() = 0;
};

class LoadingTipsModel : public ILoadingTipsModel {
public:
    const std::vector<std::shared_ptr<LoadingTipItem>>& Tips() const override;
    bool IsTipsListEmpty() const override;
    void LoadTips(std::vector<std::shared_ptr<LoadingTipItem>> tipsToAdd) override;
    std::string GetRandomTip() override;

private:
    std::vector<std::shared_ptr<LoadingTipItem>> _tips;
    std::set<std::shared_ptr<LoadingTipItem>> _viewedTips;
};

// Shows one tip in a canvas text.
class LoadingTipsView : public View {
public:
    void UpdateTip(const std::string& tip);

    Handle<UiText> _tipText;
};

// Fills the tips view from the signal and turns to the next tip every few seconds.
class LoadingTipsMediator : public MediatorOf<LoadingTipsView> {
public:
    static constexpr float PAUSE_BEFORE_NEXT_TIP = 8.0f;

    void Inject(Injector& inject) override;
    void OnRegister() override;
    void OnRemove() override;
    void SetupTips(std::vector<std::shared_ptr<LoadingTipItem>> tipsItems);
    void DelayedSwitchTips();
    void DisplayTip(const std::string& tipText);

private:
    std::string _delayedDispatcherToken;
    Ref<ILoadingTipsModel> LoadingTipsModel;
    Ref<IDelayedDispatcher> DelayedDispatcher;
    Ref<LoadLoadingTipsSignal> loadLoadingTipsSignal;
};
