/*
 * Keeps the flags of the home menu's buttons in one process-wide manager and pushes each change to
 * whichever button is registered for the id. A button registers when created, takes over the
 * stored flags, and unregisters when destroyed, so flags can change while it is absent. The menu
 * button has two flags of its own, which follow the entry buttons only in part and are drawn by
 * SaveMenuNotify.
 */
#include "home/ZMenuButtonManager.h"

#include "platform/canvas/Selectables.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TreeBuilder.h"

REGISTER_COMPONENT(ZMainDialogNotifyButton);

namespace {

void Show(const Handle<SceneObject>& object, bool shown) {
    if (object)
        object->SetActive(shown);
}

} // namespace

// ZMenuButtonManager

ZMenuButtonManager& ZMenuButtonManager::Instance() {
    static ZMenuButtonManager instance;
    return instance;
}

ZMenuButtonManager::ButtonState& ZMenuButtonManager::GetState(MenuButtonId id) {
    return _menuStateMap[id];
}

ZMenuButtonManager::ButtonState& ZMenuButtonManager::SetVisible(MenuButtonId id, bool v) {
    ButtonState& state = GetState(id);
    if (state.visible == v)
        return state;
    state.visible = v;
    if (state.button)
        state.button->SetVisible(v);
    return state;
}

ZMenuButtonManager::ButtonState& ZMenuButtonManager::SetNotify(MenuButtonId id, bool v) {
    ButtonState& state = GetState(id);
    if (state.notify == v)
        return state;
    state.notify = v;
    if (state.button)
        state.button->SetNotify(v);
    if (v && id == MenuButtonId::MAIL) {
        menuNotify = true;
        SaveMenuNotify();
    } else if (!v && !GetOneNotifyItem()) {
        // The state's own flag is already false here, so the scan looks at the other buttons. With
        // dots on mail and daily tasks, clearing mail leaves the menu's dot up, and clearing daily
        // tasks then lowers it.
        menuNotify = false;
        SaveMenuNotify();
    }
    return state;
}

ZMenuButtonManager::ButtonState& ZMenuButtonManager::SetNewFeature(MenuButtonId id, bool v) {
    ButtonState& state = GetState(id);
    if (state.newFeature == v)
        return state;
    state.newFeature = v;
    if (state.button)
        state.button->SetNewFeature(v, newFeatureObj);
    // There is no branch for false: clearing a button's mark leaves menuNewFeature as it is, and
    // ClearMenuState lowers it.
    if (v && id == MenuButtonId::MAIL) {
        menuNewFeature = true;
        SaveMenuNotify();
    }
    return state;
}

void ZMenuButtonManager::SaveMenuNotify() {
    Show(mainMenuRedPoint, menuNotify);
    Show(newFeatureObj, menuNewFeature);
}

ZMenuButtonManager::ButtonState* ZMenuButtonManager::GetOneNotifyItem() {
    for (auto& [id, state] : _menuStateMap)
        if (state.notify)
            return &state;
    return nullptr;
}

void ZMenuButtonManager::RegisterButton(MenuButtonId id, ZMainDialogNotifyButton& button) {
    ButtonState& state = GetState(id);
    state.button = Handle<ZMainDialogNotifyButton>(&button);
    button.SetNotify(state.notify);
    button.SetVisible(state.visible);
    button.SetNewFeature(state.newFeature, newFeatureObj);
}

void ZMenuButtonManager::UnregisterButton(MenuButtonId id, ZMainDialogNotifyButton& button) {
    ButtonState& state = GetState(id);
    // A replacement may register under the same id before the old button is destroyed; the
    // comparison keeps the old one from cutting off its successor.
    if (state.button.Get() == &button)
        state.button = nullptr;
}

// The buttons' stored flags stay set, so a repeated SetNotify(MAIL, true) returns early and does
// not raise the menu's dot again until mail has been cleared.
void ZMenuButtonManager::ClearMenuState() {
    menuNotify = false;
    menuNewFeature = false;
    SaveMenuNotify();
}

void ZMenuButtonManager::SetNewFeatureObj(Handle<SceneObject> obj) {
    newFeatureObj = obj;
    if (!newFeatureObj)
        return;
    Show(newFeatureObj, menuNewFeature);
    // Buttons that registered before the template arrived could not make their copy, so they get
    // it now. Those that already have one ignore the call.
    for (auto& [id, state] : _menuStateMap)
        if (state.button && state.newFeature)
            state.button->SetNewFeature(true, newFeatureObj);
}

// ZMainDialogNotifyButton

void ZMainDialogNotifyButton::Describe(Description<ZMainDialogNotifyButton>& type) {
    type.Field("goRedmark", &ZMainDialogNotifyButton::goRedmark).Field("id", &ZMainDialogNotifyButton::id);
}

void ZMainDialogNotifyButton::OnCreated() {
    ZComponentBase::OnCreated();
    // Registering applies the stored visibility, which starts as false, so the button hides itself
    // until SetVisible(id, true) has been called for its id.
    ZMenuButtonManager::Instance().RegisterButton(id, *this);
    if (const Handle<UiButton> button = GetObject()->GetComponent<UiButton>())
        button->onClick.AddListener({this, &ZMainDialogNotifyButton::OnButtonClick});
}

void ZMainDialogNotifyButton::OnDestroyed() {
    ZMenuButtonManager::Instance().UnregisterButton(id, *this);
    ZComponentBase::OnDestroyed();
}

void ZMainDialogNotifyButton::OnButtonClick() {
    // Goes through the manager so that the stored flag is cleared too; dropping just the copy
    // would bring the mark back at the next registration.
    ZMenuButtonManager::Instance().SetNewFeature(id, false);
}

void ZMainDialogNotifyButton::SetNotify(bool val) {
    Show(goRedmark, val);
}

void ZMainDialogNotifyButton::SetVisible(bool val) {
    GetObject()->SetActive(val);
}

void ZMainDialogNotifyButton::SetNewFeature(bool val, Handle<SceneObject> newFeatureTemplate) {
    if (val && !_newFeatureObj && newFeatureTemplate) {
        _newFeatureObj = TreeBuilder::Clone(*newFeatureTemplate, GetObject());
        // The template itself is hidden while menuNewFeature is false, so the copy is switched on
        // explicitly.
        _newFeatureObj->SetActive(true);
    } else if (!val && _newFeatureObj) {
        _newFeatureObj->Destroy();
        _newFeatureObj = nullptr;
    }
}
