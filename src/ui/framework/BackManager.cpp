#include "ui/framework/BackManager.h"

#include "app/loading/KTLoadingService.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/inject/Binder.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/framework/TutorialGate.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/ShowPopupData.h"

#include <algorithm>

void BackManager::Inject(Injector& inject) {
    inject(showPopupSignal);
}

void BackManager::OnInjected() {
    LoadingService().ProgressComplete.AddListener({this, &BackManager::ReadyToPopExit});
    // Loading may have completed before the main scene's context made this manager.
    if (LoadingService().IsLoaded())
        ReadyToPopExit();
    RegisterBack(this, {this, &BackManager::OnDefaultBack}, false);
}

void BackManager::Connect(Signal<>& applicationBackSignal) {
    applicationBackSignal.AddListener({this, &BackManager::HandleBackEvent});
}

KTLoadingService& BackManager::LoadingService() {
    return Service<KTLoadingService>();
}

void BackManager::RegisterBack(Handle<Object> key, Action backAction, bool once) {
    if (!key)
        return;
    const auto sameKey = [&](const BackRegistrationData& entry) { return entry.Key.Get() == key.Get(); };
    if (std::any_of(_backList.begin(), _backList.end(), sameKey))
        return;
    _backList.push_back({std::move(backAction), std::move(key), once});
}

void BackManager::UnregisterBack(const Object* key) {
    const auto found = std::find_if(_backList.begin(), _backList.end(),
                                    [&](const BackRegistrationData& entry) { return entry.Key.Get() == key; });
    if (found != _backList.end())
        _backList.erase(found);
}

bool BackManager::IsInactive(const BackRegistrationData& entry) {
    const Component* component = dynamic_cast<const Component*>(entry.Key.Get());
    return component && !component->IsActiveAndEnabled();
}

void BackManager::HandleBackEvent() {
    // A window that waits in the popup queue is switched off but keeps its entry for when it shows; only entries
    // whose owner is gone are dropped.
    for (size_t index = _backList.size(); index-- > 0;) {
        BackRegistrationData& entry = _backList[index];
        if (!entry.Key) {
            _backList.erase(_backList.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        if (IsInactive(entry))
            continue;
        const Action action = entry.BackAction;
        if (entry.Once)
            _backList.erase(_backList.begin() + static_cast<std::ptrdiff_t>(index));
        action();
        return;
    }
}

void BackManager::ReadyToPopExit() {
    _defaultReady = true;
}

void BackManager::OnDefaultBack() {
    if (!_defaultReady || Service<TutorialGate>().IsIntroRunning())
        return;
    // A dialog of the engine-UI stack takes the back key itself (it closes, is closing now, or closed at once on this
    // very press, before this entry heard it); the same key must not also ask to quit. The home screen itself is not
    // on that stack.
    if (const Handle<ZUIManager> dialogs = ZUIManager::Instance())
        if (dialogs->GetDialogDepth() > 0 || dialogs->TookBackKeyThisFrame() ||
            (dialogs->transMaskLayer && dialogs->transMaskLayer->IsActiveSelf()))
            return;
    // The popup mask up with no window to take the key is the clear mask that holds the home while a purchase's coins
    // fly: it holds the back key as it holds every tap. A quit notice opened then would take the mask down with it
    // when it closed, and let a level start beneath the choice of styles that opens when the coins land.
    if (const Handle<PopupManagerView> popups = PopupManagerView::Instance(); popups && popups->MaskShown())
        return;
    if (showPopupSignal)
        showPopupSignal->Dispatch(MakeRef<ShowPopupData>(PopupType::Exit));
}

auto BackManager::Entries() const -> const std::vector<BackRegistrationData>& {
    return _backList;
}
