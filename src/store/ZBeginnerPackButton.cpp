#include "store/ZBeginnerPackButton.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/ZGameEventComponent.h"
#include "events/Store.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "playerdata/ZUserData.h"
#include "tables/ZGameTableTools.h"

REGISTER_COMPONENT(ZBeginnerPackButton);

void ZBeginnerPackButton::Describe(Description<ZBeginnerPackButton>& type) {
    type.Base<ZComponentBase>().Field("animRoot", &ZBeginnerPackButton::animRoot);
}

void ZBeginnerPackButton::OnCreated() {
    ZComponentBase::OnCreated();
    GetEventComp().Listen<GameEvents::BeginnerPackDialogClosed>({this, &ZBeginnerPackButton::OnDialogClosed});
    // A limited pack ends while the screen is up, and a purchase that the game server checks counts only when its
    // answer comes; the timer goes on while the button is hidden.
    Repeat(CHECK_INTERVAL, &ZBeginnerPackButton::Refresh, TimeBase::Real);
}

// After creation, so that the object's other components, such as its slide, have been made before it may hide.
void ZBeginnerPackButton::OnStarted() {
    ZComponentBase::OnStarted();
    Refresh();
}

void ZBeginnerPackButton::Refresh() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    const bool onOffer =
        userData && userData->GetData() && userData->iapData && ZGameTableTools::HasActiveBeginnerPack();
    if (GetObject()->IsActiveSelf() != onOffer)
        GetObject()->SetActive(onOffer);
}

void ZBeginnerPackButton::OnDialogClosed() {
    Refresh();
    Settings& settings = Service<Settings>();
    if (!animRoot || settings.GetInt(enterKey, 0) == 1)
        return;
    animRoot->SetActive(false);
    Delay(ENTER_DELAY, [this] { PlayEnter(); });
    settings.SetInt(enterKey, 1);
}

void ZBeginnerPackButton::PlayEnter() {
    if (!animRoot)
        return;
    animRoot->localScale = Vec3{0.f, 0.f, 1.f};
    animRoot->SetActive(true);
    Tweens::Scale(*animRoot, Vec3{1.f}, ENTER_SECONDS).SetEase(Ease::OutBack);
}
