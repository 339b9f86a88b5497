#include "home/ZMenuButtonManager.h"

#include "platform/scene/SceneObject.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

using Id = ZMenuButtonManager::MenuButtonId;

// An entry button with its red dot, made as its template would make it.
Handle<ZMainDialogNotifyButton> MakeButton(Id id) {
    const Handle<SceneObject> object = SceneObject::Create(std::string(EnumName(id)));
    object->SetActive(false);
    const Handle<SceneObject> dot = SceneObject::Create("redmark", object.Get());
    const Handle<ZMainDialogNotifyButton> button = object->AddComponent<ZMainDialogNotifyButton>();
    button->goRedmark = dot;
    button->id = id;
    object->SetActive(true);
    return button;
}

// The manager lives for the process, so the flags are taken through one run from their first state.
TEST(ZMenuButtonManager, FlagsOutliveTheButtonsAndOnlyMailRaisesTheMenuMarks) {
    ZMenuButtonManager& manager = ZMenuButtonManager::Instance();
    const Handle<SceneObject> menuDot = SceneObject::Create("menuDot");
    const Handle<SceneObject> newMark = SceneObject::Create("new");
    manager.mainMenuRedPoint = menuDot;
    manager.SetNewFeatureObj(newMark);
    EXPECT_FALSE(newMark->IsActiveSelf());

    // A button whose state was never touched is hidden and shows no dot and no mark.
    const Handle<ZMainDialogNotifyButton> monthly = MakeButton(Id::MONTHLY);
    EXPECT_FALSE(monthly->GetObject()->IsActiveSelf());
    EXPECT_FALSE(monthly->goRedmark->IsActiveSelf());
    manager.SetVisible(Id::MONTHLY, true);
    EXPECT_TRUE(monthly->GetObject()->IsActiveSelf());

    // A new-feature mark set before the button exists shows on it as it registers, once.
    manager.SetNewFeature(Id::DAILYTASK, true);
    const Handle<ZMainDialogNotifyButton> daily = MakeButton(Id::DAILYTASK);
    ASSERT_TRUE(daily->_newFeatureObj);
    EXPECT_TRUE(daily->_newFeatureObj->IsActiveSelf());
    const Handle<SceneObject> firstMark = daily->_newFeatureObj;
    daily->SetNewFeature(true, newMark);
    EXPECT_EQ(daily->_newFeatureObj, firstMark);
    EXPECT_FALSE(newMark->IsActiveSelf());
    daily->OnButtonClick();
    EXPECT_FALSE(manager.GetState(Id::DAILYTASK).newFeature);
    EXPECT_FALSE(daily->_newFeatureObj);

    // Only the mail button raises the menu's dot; clearing the last dot lowers it.
    manager.SetNotify(Id::MONTHLY, true);
    EXPECT_TRUE(monthly->goRedmark->IsActiveSelf());
    EXPECT_FALSE(manager.menuNotify);
    manager.SetNotify(Id::MAIL, true);
    EXPECT_TRUE(manager.menuNotify);
    EXPECT_TRUE(menuDot->IsActiveSelf());
    manager.SetNotify(Id::MAIL, false);
    EXPECT_TRUE(manager.menuNotify);
    manager.SetNotify(Id::MONTHLY, false);
    EXPECT_FALSE(manager.menuNotify);
    EXPECT_FALSE(menuDot->IsActiveSelf());

    manager.SetNewFeature(Id::MAIL, true);
    EXPECT_TRUE(newMark->IsActiveSelf());
    manager.ClearMenuState();
    EXPECT_FALSE(newMark->IsActiveSelf());
    EXPECT_TRUE(manager.GetState(Id::MAIL).newFeature);

    // A value already stored does not reach the button; another button's unregistration changes nothing.
    monthly->GetObject()->SetActive(false);
    manager.SetVisible(Id::MONTHLY, true);
    EXPECT_FALSE(monthly->GetObject()->IsActiveSelf());
    manager.UnregisterButton(Id::MONTHLY, *daily);
    EXPECT_EQ(manager.GetState(Id::MONTHLY).button, monthly);
    monthly->GetObject()->Destroy();
    RunFrames(1);
    EXPECT_FALSE(manager.GetState(Id::MONTHLY).button);
    EXPECT_TRUE(manager.GetState(Id::MONTHLY).visible);
    manager.mainMenuRedPoint = nullptr;
    manager.SetNewFeatureObj(nullptr);
}

} // namespace
