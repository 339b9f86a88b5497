/*
 * Shows a short notice before an advert and starts the advert when the countdown ends. Announce
 * queues the notice with the advert's action; once shown, the mediator takes the notice from the
 * view, ticks each second and finishes by closing the popup and running the action.
 */
#include "store/ADBreakView.h"

#include "platform/scene/Description.h"
#include "platform/widgets/Visuals.h"
#include "store/ZPopups.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Shop.h"

#include <string>
#include <utility>

REGISTER_COMPONENT(ADBreakView);

// ADBreakView

void ADBreakView::OnCreated() {
    FPopupViewOf<ADBreakNotice>::OnCreated();
    node = uiNode ? uiNode->As<Shop::UI_ADBreak>() : nullptr;
}

void ADBreakView::ShowCount(int seconds) {
    // Without a bound node the number is not drawn, but the mediator's countdown still runs.
    if (node)
        node->m_count->SetText(std::to_string(seconds));
}

// ADBreakMediator

bool ADBreakMediator::Announce(Action playAdvert) {
    if (!ZPopups::HasQueue() || !ZPopups::HasWindow(PopupType::ADBreak))
        return false;
    auto notice = MakeRef<ADBreakNotice>();
    notice->playAdvert = std::move(playAdvert);
    return ZPopups::ShowAtHead(PopupType::ADBreak, notice);
}

Handle<PopupView> ADBreakMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void ADBreakMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    const Handle<ADBreakView> view = GetView().As<ADBreakView>();
    _notice = view->Data();
    _secondsLeft = ADBreakNotice::noticeSeconds;
    if (const auto* node = view->node.Get()) {
        node->m_title->SetText(LocalizationUtil::Translate("TID_ADBREAK_TITLE"));
        node->m_text->SetText(LocalizationUtil::Translate("TID_ADBREAK_TEXT"));
    }
    view->ShowCount(_secondsLeft);
    // Real time: the game may be paused behind the notice.
    _countDown = view->Repeat(1.0f, [this] { Tick(); }, TimeBase::Real);
}

void ADBreakMediator::Tick() {
    // From 2, the first tick shows 1 and the second finishes, so 0 is not shown.
    if (--_secondsLeft > 0)
        return GetView().As<ADBreakView>()->ShowCount(_secondsLeft);
    Finish();
}

void ADBreakMediator::Finish() {
    _countDown.Stop();
    // Emptying the field before closing means a second Finish finds no notice and cannot start the
    // advert again.
    const Ref<ADBreakNotice> notice = std::exchange(_notice, nullptr);
    if (const Handle<PopupView> view = MediatedBasePopupView())
        view->Close();
    if (notice)
        notice->playAdvert();
}
