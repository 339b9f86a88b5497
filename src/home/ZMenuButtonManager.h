#pragma once

#include "platform/base/NamedEnum.h"
#include "platform/base/Object.h"
#include "platform/base/OrderedMap.h"
#include "ui/views/ZViewBase.h"

class SceneObject;
class ZMainDialogNotifyButton;
template <class T>
class Description;

// The state of the home menu's entry buttons (monthly sign-in, seven-day rewards, mail, daily tasks) and of the menu
// button itself: shown or hidden, a red dot, a new-feature mark. The state outlives the buttons, so a flag set while
// no button is on screen shows on the button that registers next. Nothing of it is stored.
class ZMenuButtonManager {
public:
    NESTED_NAMED_ENUM(MenuButtonId, MONTHLY = 0, SEVEN_DAYS = 1, MAIL = 2, DAILYTASK = 3);

    struct ButtonState {
        bool visible = false;
        bool notify = false;
        bool newFeature = false;
        Handle<ZMainDialogNotifyButton> button;
    };

    // Made on first use and kept for the life of the process.
    static ZMenuButtonManager& Instance();

    // The state of a button, made with every flag off on first request.
    ButtonState& GetState(MenuButtonId id);
    // Each setter leaves a button alone when the value is already stored.
    ButtonState& SetVisible(MenuButtonId id, bool v);
    // Only the mail button raises the menu's dot; clearing the last dot of any button lowers it.
    ButtonState& SetNotify(MenuButtonId id, bool v);
    // Only the mail button raises the menu's new-feature mark.
    ButtonState& SetNewFeature(MenuButtonId id, bool v);
    // Shows the menu's dot and mark as the flags say.
    void SaveMenuNotify();
    // The first state with a dot, or null.
    ButtonState* GetOneNotifyItem();
    // Makes the button the id's own and brings it up to date.
    void RegisterButton(MenuButtonId id, ZMainDialogNotifyButton& button);
    // Only the registered button unregisters.
    void UnregisterButton(MenuButtonId id, ZMainDialogNotifyButton& button);
    // Lowers the menu's dot and mark, as opening the menu does; the buttons keep theirs.
    void ClearMenuState();
    // The menu's new-feature mark, which the entry buttons also copy for their own.
    void SetNewFeatureObj(Handle<SceneObject> obj);

    bool menuNotify = false;
    bool menuNewFeature = false;
    Handle<SceneObject> mainMenuRedPoint;
    Handle<SceneObject> newFeatureObj;

private:
    OrderedMap<MenuButtonId, ButtonState> _menuStateMap;
};

// An entry button of the home menu: shows its red dot and its new-feature mark as the manager says, and clears the
// mark when tapped. The button's own action is wired in its template.
class ZMainDialogNotifyButton : public ZComponentBase {
public:
    static void Describe(Description<ZMainDialogNotifyButton>& type);

    void OnButtonClick();
    void SetNotify(bool val);
    void SetVisible(bool val);
    // Copies the template as the button's mark, once, or drops the mark.
    void SetNewFeature(bool val, Handle<SceneObject> newFeatureTemplate);

    Handle<SceneObject> goRedmark;
    ZMenuButtonManager::MenuButtonId id = ZMenuButtonManager::MenuButtonId::MONTHLY;
    Handle<SceneObject> _newFeatureObj;

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};
