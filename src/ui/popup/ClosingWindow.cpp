/*
 * Wires a window's close control to closeClicked, which the mediator turns into closing the popup,
 * and hides the remaining buttons.
 */
#include "ui/popup/ClosingWindow.h"

#include "platform/widgets/Controls.h"

// ClosingWindowView

void ClosingWindowView::Wire(Widget* close) {
    // With neither a close control nor a root there is nothing to bind.
    Widget* control = close ? close : uiNode.Get();
    if (!control)
        return;
    SetOnClick(control, {this, [this] { closeClicked.Dispatch(); }});
    if (uiNode)
        HideButtons(*uiNode, close);
}

void ClosingWindowView::HideButtons(Container& within, const Widget* keep) {
    for (int index = 0; index < within.ChildCount(); ++index) {
        Widget& child = within.ChildAt(index);
        // Tested before the type, so the kept control stays visible and its children are not
        // searched.
        if (&child == keep)
            continue;
        // Buttons are tested before containers: a hidden button's children need no visit.
        if (dynamic_cast<Button*>(&child))
            child.SetVisible(false);
        else if (auto* inner = dynamic_cast<Container*>(&child))
            HideButtons(*inner, keep);
    }
}

// ClosingWindowMediator

Handle<PopupView> ClosingWindowMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void ClosingWindowMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    GetView().As<ClosingWindowView>()->closeClicked.AddListener({this, [this] { MediatedBasePopupView()->Close(); }});
}
