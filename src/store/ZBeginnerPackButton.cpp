#include "store/ZBeginnerPackButton.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/ZGameEventComponent.h"
#include "events/Store.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZUserData.h"
#include "tables/ZGameTableTools.h"

REGISTER_COMPONENT(ZBeginnerPackButton);

void ZBeginnerPackButton::Describe(Description<ZBeginnerPackButton>& type) {
    type.Base<ZComponentBase>();
}

void ZBeginnerPackButton::OnCreated() {
    ZComponentBase::OnCreated();
    GetEventComp().Listen<GameEvents::BeginnerPackDialogClosed>({this, &ZBeginnerPackButton::Refresh});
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
