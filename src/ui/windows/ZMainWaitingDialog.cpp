/*
 * Shows a spinner with an optional message while at least one wait is open. waitingDepth decides
 * and the node's visibility follows it: ShowWaiting and HideWaiting apply it at once, and OnFrame
 * corrects it afterwards, looking for the node again if it is missing during a wait.
 */
#include "ui/windows/ZMainWaitingDialog.h"

#include "platform/base/Time.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Visuals.h"
#include "platform/widgets/WidgetPanel.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Common.h"

void ZMainWaitingDialog::Describe(Description<ZMainWaitingDialog>& type) {
    type.Field("rotateSpeed", &ZMainWaitingDialog::rotateSpeed);
}
REGISTER_COMPONENT(ZMainWaitingDialog);

void ZMainWaitingDialog::OnViewStarted() {
    ZSingletonView::OnViewStarted();
    FindNode();
}

void ZMainWaitingDialog::FindNode() {
    // Inactive children count too, so a panel that is switched off is still found.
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
    // The panel shows its component again whenever its object is enabled, and builds it anew after a language
    // change; the spinner shows only while a request is open, whatever happened to the panel.
    if (!_node && waitingDepth > 0)
        FindNode();
    if (_node && _node->IsVisible() != (waitingDepth > 0))
        _node->SetVisible(waitingDepth > 0);
    // Scaled by the frame time, so the speed doesn't depend on the frame rate: at 360, half a
    // second turns it by 180 degrees.
    if (_node && _node->IsVisible() && _node->m_rotateObj)
        _node->m_rotateObj->SetRotation(_node->m_rotateObj->Rotation() + Time::Delta() * rotateSpeed);
}

void ZMainWaitingDialog::ShowWaiting(const std::string& tid) {
    // Counted even without a node, so that OnFrame can show the spinner once it finds one.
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
        _node->m_message->SetText(tid.starts_with("TID_") ? LocalizationUtil::Translate(tid) : tid);
}

void ZMainWaitingDialog::HideWaiting() {
    // Two shows need two hides. A surplus hide is clamped to 0; at -1 the next show would only
    // reach 0 and OnFrame would hide the spinner.
    if (--waitingDepth <= 0) {
        waitingDepth = 0;
        if (_node)
            _node->SetVisible(false);
    }
}

int ZMainWaitingDialog::WaitingDepth() const {
    return waitingDepth;
}
