/*
 * Drives the common window in two ways: as a popup filled from a CommonData, and as a bare message
 * box put straight on the stage. On the popup path the view turns clicks into signals; the
 * mediator fills the view when it is shown, closes it on a button and then runs the action.
 * MessageBox builds its own window, and the button's click handler takes it down and reports the
 * answer.
 */
#include "ui/windows/CommonView.h"

#include "platform/base/Service.h"
#include "platform/input/Input.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/Visuals.h"
#include "uibindings/Common.h"

REGISTER_COMPONENT(CommonView);

void CommonView::OnCreated() {
    FPopupView::OnCreated();
    // Stays null without a panel of the right type; no click handlers are attached then, and
    // InitView does nothing.
    node = uiNode ? uiNode->As<Common::UI_CommonWindow>() : nullptr;
    if (!node)
        return;
    SetOnClick(node->m_buttonOne.Get(), {this, [this] { btnOneClicked.Dispatch(); }});
    SetOnClick(node->m_buttonTwo1.Get(), {this, [this] { btntwo1Clicked.Dispatch(); }});
    SetOnClick(node->m_buttonTwo2.Get(), {this, [this] { btntwo2Clicked.Dispatch(); }});
    SetOnClick(node->m_Close.Get(), {this, [this] { btnCloseClicked.Dispatch(); }});
}

void CommonView::InitView(const CommonData& data) {
    if (!node)
        return;
    node->m_title->SetText(data.title());
    node->m_message->SetText(data.message());
    // The presence of btn2 picks the layout: page 1 for the pair, page 0 for the single button.
    // btn1 fills the first button in either case.
    if (data.btn2) {
        node->m_onebutton->SetSelectedIndex(1);
        node->m_buttonTwo1->SetTitle(data.btn1.title);
        node->m_buttonTwo1->m_ctrl_btn_color->SetSelectedIndex(data.btn1.color);
        node->m_buttonTwo2->SetTitle(data.btn2->title);
        node->m_buttonTwo2->m_ctrl_btn_color->SetSelectedIndex(data.btn2->color);
    } else {
        node->m_onebutton->SetSelectedIndex(0);
        node->m_buttonOne->m_ctrl_btn_color->SetSelectedIndex(data.btn1.color);
        node->m_buttonOne->SetTitle(data.btn1.title);
    }
}

// CommonMediator

Handle<PopupView> CommonMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void CommonMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    const Handle<CommonView> view = GetView().As<CommonView>();
    // The single button and the first of the pair both stand for btn1, so they share a handler.
    view->btnOneClicked.AddListener({this, &CommonMediator::OnFirstButton});
    view->btntwo1Clicked.AddListener({this, &CommonMediator::OnFirstButton});
    view->btntwo2Clicked.AddListener({this, &CommonMediator::OnSecondButton});
    view->btnCloseClicked.AddListener({this, &CommonMediator::OnCloseButton});
}

void CommonMediator::OnRemove() {
    BasePopupMediator::OnRemove();
}

void CommonMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    // The pointer form of any_cast gives null unless the context holds exactly a Ref<CommonData>.
    // _data is then cleared, so a click cannot run an action left from an earlier showing.
    const Ref<CommonData>* data = std::any_cast<Ref<CommonData>>(&source->Context);
    _data = data ? *data : nullptr;
    if (_data)
        GetView().As<CommonView>()->InitView(*_data);
}

void CommonMediator::OnFirstButton() {
    // The local reference keeps the data alive through Close, which may lead to _data being
    // released before the action runs.
    const Ref<CommonData> data = _data;
    MediatedBasePopupView()->Close();
    if (data)
        data->btn1.callback();
}

void CommonMediator::OnSecondButton() {
    const Ref<CommonData> data = _data;
    MediatedBasePopupView()->Close();
    if (data && data->btn2)
        data->btn2->callback();
}

void CommonMediator::OnCloseButton() {
    MediatedBasePopupView()->Close();
}

// MessageBox

Handle<Widget> MessageBox::Show(const std::string& title, const std::string& content, Callback<void(bool)> completed,
                                const std::string& ok) {
    std::unique_ptr<Common::UI_CommonWindow> window = Common::UI_CommonWindow::CreateInstance();
    if (!window)
        return nullptr;
    window->m_title->SetText(title);
    window->m_message->SetText(content);
    window->m_buttonOne->SetTitle(ok);
    // One way on: the window's button.
    window->m_onebutton->SetSelectedIndex(0);
    window->m_Close->SetVisible(false);
    window->m_Close->SetTouchable(false);
    // The reference and the handle are taken while `window` still owns the object; ShowPopup takes
    // the ownership below and leaves the pointer empty.
    Common::UI_CommonWindow& shown = window->Cast<Common::UI_CommonWindow>();
    const Handle<Common::UI_CommonWindow> handle = &shown;
    shown.m_buttonOne->SetClick({Unowned, [handle, completed] {
                                     if (handle) {
                                         CurrentStage().HidePopup(*handle);
                                         handle->Dispose();
                                     }
                                     // Runs after the window is taken down, so the callback may
                                     // show another box. It is called from this button only: a box
                                     // closed by a tap beside it reports nothing.
                                     completed(true);
                                 }});
    CurrentStage().ShowPopup(std::move(window));
    return Handle<Widget>(&shown);
}

Routine MessageBox::WaitUntilAnswered(Handle<Widget> box) {
    // The handle covers a box that was disposed, the parent one that was merely taken off the
    // stage.
    while (box && box->Parent()) {
        Stage& stage = CurrentStage();
        // The last child of the popup layer is the top one: with three popups it is the child at
        // index 2.
        const bool onTop =
            stage.HasPopup() && &stage.PopupLayer().ChildAt(stage.PopupLayer().ChildCount() - 1) == box.Get();
        // The back key goes through the button's own click, at its middle, so it has the same
        // effect as a tap. A button of 200 by 60 is pressed at (100, 30).
        if (onTop && Service<Input>().WasBackPressed())
            if (const Handle<Common::UI_CommonWindow> window = box->As<Common::UI_CommonWindow>())
                window->m_buttonOne->Click(window->m_buttonOne->LocalToStage(window->m_buttonOne->Size() / 2.f));
        // The click above can remove the box within this pass; testing again ends the wait without
        // another frame.
        if (box && box->Parent())
            co_await NextFrame();
    }
}

auto CommonMediator::GetPopupType() const -> PopupType {
    return PopupType::Common;
}
