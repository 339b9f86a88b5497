/*
 * Sets up the windows of the live features so that each hands its close control to the shared
 * closing code. Every OnCreated runs the base step first, then looks up its own root layout and
 * passes the button found there to Wire. Where the root is missing, Wire gets null instead of a
 * button. The windows hold no state here and differ only in the layout type and the button they
 * name.
 */
#include "live/LiveWindows.h"

#include "platform/scene/Description.h"
#include "uibindings/DailyGift.h"
#include "uibindings/Makeover.h"
#include "uibindings/Roulette.h"
#include "uibindings/StageReward.h"
#include "uibindings/WinStreak.h"

// A view class added to this file needs its own line here as well as its OnCreated.
REGISTER_COMPONENT(RouletteView);
REGISTER_COMPONENT(RouletteSuperView);
REGISTER_COMPONENT(DailyGiftView);
REGISTER_COMPONENT(DailyPopRewardsView);
REGISTER_COMPONENT(StageAwardView);
REGISTER_COMPONENT(StageRewardIntroView);
REGISTER_COMPONENT(StageRewardPanelView);
REGISTER_COMPONENT(WinStreakIntroView);
REGISTER_COMPONENT(WinStreakPanelView);
REGISTER_COMPONENT(MakeoverAwardView);
REGISTER_COMPONENT(MakeoverCardView);
REGISTER_COMPONENT(MakeoverIntroView);
REGISTER_COMPONENT(MakeoverLeaveView);
REGISTER_COMPONENT(MakeoverMainView);

// The pattern for the windows below: the root is tested before its button is read, because a
// failed lookup would otherwise be dereferenced.
void RouletteView::OnCreated() {
    ClosingWindowView::OnCreated();
    Roulette::UI_RouletteMain* root = Root<Roulette::UI_RouletteMain>();
    Wire(root ? root->m_close.Get() : nullptr);
}

void RouletteSuperView::OnCreated() {
    ClosingWindowView::OnCreated();
    Roulette::UI_RouletteMainSuper* root = Root<Roulette::UI_RouletteMainSuper>();
    Wire(root ? root->m_close.Get() : nullptr);
}

void DailyGiftView::OnCreated() {
    ClosingWindowView::OnCreated();
    DailyGift::UI_DailyGift* root = Root<DailyGift::UI_DailyGift>();
    // The close button sits one level deeper here, inside the diamond part, so that part is tested
    // as well as the root.
    Wire(root && root->m_diamond ? root->m_diamond->m_close.Get() : nullptr);
}

void DailyPopRewardsView::OnCreated() {
    ClosingWindowView::OnCreated();
    DailyGift::UI_DailyPopRewards* root = Root<DailyGift::UI_DailyPopRewards>();
    Wire(root ? root->m_btn_close.Get() : nullptr);
}

void StageAwardView::OnCreated() {
    ClosingWindowView::OnCreated();
    // No button is looked up for this window, so Wire always gets null, as in the other windows
    // that pass nullptr.
    Wire(nullptr);
}

void StageRewardIntroView::OnCreated() {
    ClosingWindowView::OnCreated();
    Wire(nullptr);
}

void StageRewardPanelView::OnCreated() {
    ClosingWindowView::OnCreated();
    StageReward::UI_StageRewardPanel* root = Root<StageReward::UI_StageRewardPanel>();
    Wire(root ? root->m_closeButton.Get() : nullptr);
}

void WinStreakIntroView::OnCreated() {
    ClosingWindowView::OnCreated();
    WinStreak::UI_WinStreakPanel* root = Root<WinStreak::UI_WinStreakPanel>();
    Wire(root ? root->m_closeButton.Get() : nullptr);
}

void WinStreakPanelView::OnCreated() {
    ClosingWindowView::OnCreated();
    WinStreak::UI_WinStreakPanel* root = Root<WinStreak::UI_WinStreakPanel>();
    Wire(root ? root->m_closeButton.Get() : nullptr);
}

void MakeoverAwardView::OnCreated() {
    ClosingWindowView::OnCreated();
    Wire(nullptr);
}

void MakeoverCardView::OnCreated() {
    ClosingWindowView::OnCreated();
    Makeover::UI_MakeoverCardPanel* root = Root<Makeover::UI_MakeoverCardPanel>();
    Wire(root ? root->m_btnClose.Get() : nullptr);
}

void MakeoverIntroView::OnCreated() {
    ClosingWindowView::OnCreated();
    Makeover::UI_MakeoverIntroPanel* root = Root<Makeover::UI_MakeoverIntroPanel>();
    Wire(root ? root->m_btnClose.Get() : nullptr);
}

void MakeoverLeaveView::OnCreated() {
    ClosingWindowView::OnCreated();
    Makeover::UI_MakeoverLeavePanel* root = Root<Makeover::UI_MakeoverLeavePanel>();
    Wire(root ? root->m_btnClose.Get() : nullptr);
}

void MakeoverMainView::OnCreated() {
    ClosingWindowView::OnCreated();
    Makeover::UI_MakeoverMainPanel* root = Root<Makeover::UI_MakeoverMainPanel>();
    // The main window closes through its back button, wired the same way as a close button.
    Wire(root ? root->m_btnBack.Get() : nullptr);
}
