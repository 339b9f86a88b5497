#pragma once

#include "core/utils/CommonData.h"
#include "platform/base/Routine.h"
#include "platform/base/Signal.h"
#include "ui/popup/PopupView.h"

#include <string>

namespace Common {
class UI_CommonWindow;
}

// The common message popup: a title, a message and one or two coloured buttons, filled from a CommonData.
class CommonView : public FPopupView {
public:
    void InitView(const CommonData& data);

    Handle<Common::UI_CommonWindow> node;
    Signal<> btnOneClicked;
    Signal<> btntwo1Clicked;
    Signal<> btntwo2Clicked;
    Signal<> btnCloseClicked;

protected:
    void OnCreated() override;
};

// Closes the common popup on each button, then runs that button's action.
class CommonMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void OnRegister() override;
    void OnRemove() override;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void OnFirstButton();
    void OnSecondButton();
    void OnCloseButton();

    Ref<CommonData> _data;
};

// A bare message with one button over everything, centred and shown without the popup queue.
class MessageBox {
public:
    // `completed` receives true once the button has been pressed. The window, so that a caller can tell when it has
    // gone (a tap outside it closes it too); null when the window cannot be made.
    static Handle<Widget> Show(const std::string& title, const std::string& content, Callback<void(bool)> completed,
                               const std::string& ok);
    // Waits until the box has gone, by its button or by a tap beside it. While it is the top popup, the back key
    // presses its button, as nothing else on screen can take the key.
    static Routine WaitUntilAnswered(Handle<Widget> box);
};
