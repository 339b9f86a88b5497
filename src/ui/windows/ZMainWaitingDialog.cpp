#include "ui/windows/ZMainWaitingDialog.h"

#include "platform/base/Time.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Visuals.h"
#include "platform/widgets/WidgetPanel.h"
#include "uibindings/Common.h"

void ZMainWaitingDialog::Describe(Description<ZMainWaitingDialog>& type) {
    type.Field("rotateSpeed", &ZMainWaitingDialog::rotateSpeed);
}
REGISTER_COMPONENT(ZMainWaitingDialog);

void ZMainWaitingDialog::OnViewStarted() {
    ZSingletonView::OnViewStarted();
    const Handle<WidgetPanel> panel = GetObject()->GetComponentInChildren<WidgetPanel>(Search::IncludeInactive);
    Container* root = panel ? panel->ui() : nullptr;
    _node = root ? root->As<Common::UI_WaitingDialog>() : nullptr;
    if (_node)
        _node->SetVisible(waitingDepth > 0);
}

bool ZMainWaitingDialog::IsShown() const {
    return _node && _node->IsVisible();
}

void ZMainWaitingDialog::OnFrame() {
    if (_node && _node->IsVisible() && _node->m_rotateObj)
        _node->m_rotateObj->SetRotation(_node->m_rotateObj->Rotation() + Time::Delta() * rotateSpeed);
}

void ZMainWaitingDialog::ShowWaiting(const std::string& tid) {
    ++waitingDepth;
    if (_node)
        _node->SetVisible(true);
    SetUp(tid);
}

void ZMainWaitingDialog::SetUp(const std::string& tid) {
    if (!_node || !_node->m_message)
        return;
    _node->m_message->SetVisible(!tid.empty());
    if (!tid.empty())
        _node->m_message->SetText(tid);
}

void ZMainWaitingDialog::HideWaiting() {
    if (--waitingDepth <= 0) {
        waitingDepth = 0;
        if (_node)
            _node->SetVisible(false);
    }
}
