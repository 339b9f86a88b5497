#pragma once

#include "ui/popup/ClosingWindow.h"

namespace Roulette {
class UI_RouletteMain;
class UI_RouletteMainSuper;
} // namespace Roulette
namespace DailyGift {
class UI_DailyGift;
class UI_DailyPopRewards;
} // namespace DailyGift
namespace StageReward {
class UI_StageAward;
class UI_StageRewardPanel;
} // namespace StageReward
namespace WinStreak {
class UI_WinStreakPanel;
class UI_WinStreakPreItem;
} // namespace WinStreak
namespace Makeover {
class UI_MakeoverAwardPanel;
class UI_MakeoverCardPanel;
class UI_MakeoverIntroPanel;
class UI_MakeoverLeavePanel;
class UI_MakeoverMainPanel;
} // namespace Makeover

// The windows of the live features that the tables keep shut: each shows its package and only closes.

// The prize wheel.
class RouletteView : public ClosingWindowView {
protected:
    void OnCreated() override;
};

class RouletteMediator : public ClosingMediatorOf<PopupType::Roulette> {};

// The time-limited prize wheel.
class RouletteSuperView : public ClosingWindowView {
protected:
    void OnCreated() override;
};

class RouletteSupeMeditor : public ClosingMediatorOf<PopupType::RouletteSuper> {};

// The daily gift's reward cells and stage bar.
class DailyGiftView : public ClosingWindowView {
protected:
    void OnCreated() override;
};

class DailyGiftMediator : public ClosingMediatorOf<PopupType::DailyGift> {};

// The daily bonus.
class DailyPopRewardsView : public ClosingWindowView {
protected:
    void OnCreated() override;
};

class DailyPopRewardsMediator : public ClosingMediatorOf<PopupType::DailyPopRewards> {};

// The pieces a level collected for the stage; a tap closes it.
class StageAwardView : public ClosingWindowView {
protected:
    void OnCreated() override;
};

class StageAwardMediator : public ClosingMediatorOf<PopupType::StageAward> {};

// The stage collection's bonus before a level; a tap closes it.
class StageRewardIntroView : public ClosingWindowView {
protected:
    void OnCreated() override;
};

class StageRewardIntroMediator : public ClosingMediatorOf<PopupType::StageRewardIntro> {};

// The stage collection.
class StageRewardPanelView : public ClosingWindowView {
protected:
    void OnCreated() override;
};

class StageRewardPanelMediator : public ClosingMediatorOf<PopupType::StageRewardPanel> {};

// The win streak, as it is introduced.
class WinStreakIntroView : public ClosingWindowView {
protected:
    void OnCreated() override;
};

class WinStreakIntroMediator : public ClosingMediatorOf<PopupType::WinStreakIntro> {};

// The win streak's rounds and bulbs.
class WinStreakPanelView : public ClosingWindowView {
protected:
    void OnCreated() override;
};

class WinStreakPanelMediator : public ClosingMediatorOf<PopupType::WinStreakPanel> {};

// A makeover stage's award; a tap closes it.
class MakeoverAwardView : public ClosingWindowView {
protected:
    void OnCreated() override;
};

class MakeoverAwardMediator : public ClosingMediatorOf<PopupType::MakeoverAward> {};

// The makeover's lucky cards.
class MakeoverCardView : public ClosingWindowView {
protected:
    void OnCreated() override;
};

class MakeoverCardMediator : public ClosingMediatorOf<PopupType::MakeoverCard> {};

// The makeover's introduction.
class MakeoverIntroView : public ClosingWindowView {
protected:
    void OnCreated() override;
};

class MakeoverIntroMediator : public ClosingMediatorOf<PopupType::MakeoverIntro> {};

// Leaving the makeover.
class MakeoverLeaveView : public ClosingWindowView {
protected:
    void OnCreated() override;
};

class MakeoverLeaveMediator : public ClosingMediatorOf<PopupType::MakeoverLeave> {};

// The makeover scene; its back button closes it.
class MakeoverMainView : public ClosingWindowView {
protected:
    void OnCreated() override;
};

class MakeoverMainMediator : public ClosingMediatorOf<PopupType::MakeoverMain> {};
