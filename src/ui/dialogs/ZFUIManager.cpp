/*
 * Loads dialogs by name, keeps them in a stack and passes the top position between them. The last
 * live entry of the stack is the top, unless the separately held loading screen is active. A push
 * loads first, then tells the old and new top, announces itself and starts the transition. A pop
 * takes the dialog off the stack at once, but the next top hears of it only when the closing
 * transition calls back. ResetOrder follows each change to drop dead entries and place the panels
 * in depth.
 */
#include "ui/dialogs/ZFUIManager.h"

#include "events/Framework.h"
#include "platform/base/Log.h"
#include "platform/base/TextFormat.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/WidgetPanel.h"
#include "ui/framework/UiTemplates.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr const char* dialogFolder = "FUIDialogs/";
constexpr const char* loadingDialogName = "Loading_Dialog";

} // namespace

void ZFUIManager::Describe(Description<ZFUIManager>& type) {
    type.Field("contentTrans", &ZFUIManager::contentTrans);
}
REGISTER_COMPONENT(ZFUIManager);

Handle<ZViewDialog> ZFUIManager::LoadTemplate(const std::string& path, DialogParentType parentType) {
    Log::Info("[UIManager] load prefab " + path + " done!");
    // Without a contentTrans, a CONTENT dialog falls back to the manager's own object.
    SceneObject* parent = parentType == DialogParentType::CONTENT && contentTrans ? contentTrans.Get() : GetObject();
    const Handle<SceneObject> instance = UiTemplates::Instantiate(path, parent);
    const Handle<ZViewDialog> dialog = instance ? instance->GetComponent<ZViewDialog>() : nullptr;
    // A template without a ZViewDialog on its root object is useless here, so its instance is
    // removed and not left in the scene.
    if (instance && !dialog)
        instance->DestroyImmediately();
    return dialog;
}

Handle<ZViewDialog> ZFUIManager::LoadDialog(const std::string& name) {
    const Handle<ZViewDialog> dialog = LoadTemplate(dialogFolder + name, DialogParentType::CONTENT);
    if (!dialog) {
        Log::Warning("Dialog load " + name + " failed");
        return nullptr;
    }
    dialog->dialogManager = this;
    dialog->SetDialogName(name);
    return dialog;
}

Handle<ZViewDialog> ZFUIManager::PushDialog(const std::string& name, Action callback) {
    lastTimePushDialogName = name;
    Log::Info("Push: " + name);
    // Loading comes before any change to the stack, so after a failure the old top has not been
    // told that it lost its place.
    const Handle<ZViewDialog> dialog = LoadDialog(name);
    if (!dialog)
        return nullptr;
    // This must precede the push_back, after which GetTop could return the new dialog.
    if (const Handle<ZViewDialog> top = GetTop())
        top->OnLoseTop();
    // The loading screen stays out of _dialogs, so lookups by name, counts and clearing do not see
    // it.
    if (name == loadingDialogName)
        _loading = dialog.As<ZViewDialogLoading>();
    else
        _dialogs.push_back(dialog);
    // GetTop is asked again and may not return the new dialog: an active loading screen stays on
    // top and receives both calls.
    if (const Handle<ZViewDialog> top = GetTop())
        top->OnBecomeTop();
    GetEventComp().Send(ZUIEvents::DialogPush::Create(name));
    // The name and callback are captured by value, because the transition may end after this
    // function has returned.
    dialog->OnPush({this, [this, name, callback] {
                        GetEventComp().Send(ZUIEvents::DialogPushFinish::Create(name));
                        callback();
                    }});
    ResetOrder();
    GetEventComp().Send(DebugEvents::DebugUIInfo::Create(DebugEvents::UIINFO_MODE::pushDlg, name));
    return dialog;
}

Handle<ZViewDialog> ZFUIManager::PushDialogIfNotExist(const std::string& name) {
    if (FindDialogByName(name)) {
        Log::Warning(FormatText("The dialog: {0} has existed!", name));
        return nullptr;
    }
    return PushDialog(name);
}

bool ZFUIManager::PopDialog(Handle<ZViewDialog> dialog, Action callback) {
    // This also turns away the loading screen, which is not in _dialogs; HideLoadingDialog is the
    // way to hide it.
    if (!dialog || dialog->isClosing() || FindDialogIndex(dialog.Get()) < 0) {
        callback();
        return false;
    }
    if (GetTop().Get() == dialog.Get())
        dialog->OnLoseTop();
    // Off the stack before the transition starts, so PushDialogIfNotExist can open the same name
    // while the old one is still closing.
    std::erase_if(_dialogs, [&](const Handle<ZViewDialog>& stacked) { return stacked.Get() == dialog.Get(); });
    // Copied now, as the finish step below may run when the dialog no longer exists.
    const std::string name = dialog->dialogName();
    GetEventComp().Send(ZUIEvents::DialogPop::Create(name));
    GetEventComp().Send(DebugEvents::DebugUIInfo::Create(DebugEvents::UIINFO_MODE::popDlg, name));
    dialog->OnPop({this, [this, name, callback] {
                       // The top is looked up when the transition ends, so a dialog pushed in the
                       // meantime is the one told.
                       if (!_dialogs.empty())
                           if (const Handle<ZViewDialog> top = GetTop())
                               top->OnBecomeTop();
                       ResetOrder();
                       callback();
                       GetEventComp().Send(ZUIEvents::DialogPopFinish::Create(name));
                   }});
    return true;
}

bool ZFUIManager::PopDialog(const std::string& dialogName, Action callback) {
    const Handle<ZViewDialog> dialog = FindDialogByName(dialogName);
    if (!dialog)
        return false;
    return PopDialog(dialog, std::move(callback));
}

void ZFUIManager::ClearDialogsTillLevel(int level) {
    // A negative level counts as 0. With five dialogs and level 2, entries 4, 3 and 2 go, and the
    // one left on top is told once, after the loop.
    while (static_cast<int>(_dialogs.size()) > std::max(level, 0)) {
        const Handle<ZViewDialog> top = _dialogs.back();
        _dialogs.pop_back();
        // A dialog that is already closing is dropped from the stack without starting a second
        // pop.
        if (top && !top->isClosing())
            top->OnPop({});
    }
    if (!_dialogs.empty())
        if (const Handle<ZViewDialog> top = GetTop())
            top->OnBecomeTop();
    ResetOrder();
}

void ZFUIManager::ClearDialogs() {
    ClearDialogsTillLevel(0);
}

Handle<ZViewDialog> ZFUIManager::GetTop() const {
    if (_loading && _loading->GetObject()->IsActiveInHierarchy())
        return _loading;
    // Walks from the back and skips handles that have gone empty, so a dialog destroyed elsewhere
    // does not hide the ones below it.
    for (auto stacked = _dialogs.rbegin(); stacked != _dialogs.rend(); ++stacked)
        if (*stacked)
            return *stacked;
    return nullptr;
}

Handle<ZViewDialog> ZFUIManager::FindDialogByName(const std::string& dialogName) const {
    for (const Handle<ZViewDialog>& dialog : _dialogs)
        if (dialog && dialog->dialogName() == dialogName)
            return dialog;
    return nullptr;
}

int ZFUIManager::FindDialogIndex(const ZViewDialog* dialog) const {
    for (size_t index = 0; index < _dialogs.size(); ++index)
        if (_dialogs[index].Get() == dialog)
            return static_cast<int>(index);
    return -1;
}

void ZFUIManager::ResetOrder() {
    // Empty handles must go first: the loop below uses each entry without testing it.
    std::erase_if(_dialogs, [](const Handle<ZViewDialog>& dialog) { return !dialog; });
    for (size_t index = 0; index < _dialogs.size(); ++index)
        if (const Handle<WidgetPanel> panel = _dialogs[index]->view)
            panel->GetObject()->localPosition.z -= static_cast<float>(index);
}

void ZFUIManager::ShowLoadingDialog(Action callback) {
    // The first use loads the screen through PushDialog, which already tells the top and resets
    // the order. Later uses show the kept instance and do both here.
    if (!_loading) {
        const Handle<ZViewDialog> pushed = Instance()->PushDialog(loadingDialogName);
        _loading = pushed.As<ZViewDialogLoading>();
        if (!_loading)
            throw std::runtime_error("The loading screen could not be made");
        _loading->Show(std::move(callback));
        return;
    }
    _loading->Show(std::move(callback));
    if (const Handle<ZViewDialog> top = GetTop())
        top->OnBecomeTop();
    ResetOrder();
}

void ZFUIManager::HideLoadingDialog() {
    if (_loading)
        _loading->Hide();
    // Asked after Hide, so a screen that is inactive by then no longer counts as the top.
    if (const Handle<ZViewDialog> top = GetTop())
        top->OnBecomeTop();
    ResetOrder();
}

auto ZFUIManager::Dialogs() const -> const std::vector<Handle<ZViewDialog>>& {
    return _dialogs;
}

auto ZFUIManager::LoadingDialog() const -> Handle<ZViewDialogLoading> {
    return _loading;
}
