#pragma once

#include "platform/base/Signal.h"
#include "platform/widgets/Container.h"
#include "ui/popup/PopupView.h"

// A window whose feature shows what it holds and otherwise only closes: its close button, or a tap anywhere on a
// window that has none, and the back key. Controls whose action the feature does not offer are hidden, so that no
// button leads nowhere.
class ClosingWindowView : public FPopupView {
public:
    Signal<> closeClicked;

protected:
    // The root as its generated class, or null when the panel holds another kind.
    template <class Node>
    Node* Root() const {
        return uiNode ? uiNode->As<Node>() : nullptr;
    }
    // Binds the close control, the whole window when it has none, and hides every other button.
    void Wire(Widget* close);

private:
    static void HideButtons(Container& within, const Widget* keep);
};

// Closes its window on the view's close.
class ClosingWindowMediator : public BasePopupMediator {
public:
    Handle<PopupView> MediatedBasePopupView() const override;

    void OnRegister() override;
};

// The closing mediator of one popup type.
template <PopupType type>
class ClosingMediatorOf : public ClosingWindowMediator {
public:
    PopupType GetPopupType() const override { return type; }
};
