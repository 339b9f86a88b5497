/*
 * Shows the bonus window until a tap or a timer closes it. Both ways call the same Close, and the
 * close handler sends the event, so whatever waits for the window hears of it whichever way it
 * ended.
 */
#include "live/WinStreakPreItemView.h"

#include "core/ZEventManager.h"
#include "core/scene/GameObjectUtils.h"
#include "events/Tile.h"
#include "platform/scene/Description.h"
#include "uibindings/WinStreak.h"

REGISTER_COMPONENT(WinStreakPreItemView);

void WinStreakPreItemView::OnCreated() {
    FPopupView::OnCreated();
    node = uiNode ? uiNode->As<WinStreak::UI_WinStreakPreItem>() : nullptr;
    // The tap is bound to the root node rather than the typed one, so it works even when the cast
    // gives null.
    if (uiNode)
        SetOnClick(uiNode.Get(), {this, [this] { clicked.Dispatch(); }});
}

Handle<PopupView> WinStreakPreMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void WinStreakPreMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    const Handle<WinStreakPreItemView> view = GetView().As<WinStreakPreItemView>();
    view->clicked.AddListener({this, [this] { MediatedBasePopupView()->Close(); }});
    view->RegisterOnClose({this, &WinStreakPreMediator::OnClosed});
}

void WinStreakPreMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    if (const auto* node = GetView().As<WinStreakPreItemView>()->node.Get())
        node->m_ctrl_icon->SetSelectedIndex(1);
    // The countdown starts with each showing, not at registration, so a window shown again gets
    // its full 1.5 seconds.
    ComponentExt::Delay(*this, WinStreakPreItemView::shownSeconds,
                        {this, [this] { MediatedBasePopupView()->Close(); }});
}

void WinStreakPreMediator::OnClosed() {
    if (const Handle<ZEventManager> events = ZEventManager::Instance())
        events->Send(GameEvents::Tile::OnCloseWinStreakPreItemView::Create());
}

auto WinStreakPreMediator::GetPopupType() const -> PopupType {
    return PopupType::WinStreakPreItem;
}
