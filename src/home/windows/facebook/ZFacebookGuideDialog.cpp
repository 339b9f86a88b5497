/*
 * Two dialogs around signing in with the social network: one asks for the sign-in, the other pays
 * its gems. Both read the amount through FbGemReward, so the invitation and the payment agree. The
 * first sends a login request and closes; the second, on its first close, marks the account as
 * bound and sends the gems as an item event. Buttons are wired by scene path at creation, and the
 * texts are filled in when the view starts.
 */
#include "home/windows/facebook/ZFacebookGuideDialog.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/ZGameEventComponent.h"
#include "core/utils/GameUtils.h"
#include "events/PlayerData.h"
#include "events/Social.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/Selectables.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Common.h"
#include "schema/tables/Game.h"
#include "tables/Table.h"

REGISTER_COMPONENT(ZFacebookGuideDialog);
REGISTER_COMPONENT(ZFacebookRewardDialog);

namespace {

// The gems for binding the account, from the first row of the game config.
int32_t FbGemReward() {
    // An empty table or a null first row gives 0, so the labels still get a number.
    const auto& rows = Config::Table<Config::GameConfig>::Rows();
    return rows.empty() || !rows.front() ? 0 : rows.front()->FbGemReward;
}

// Wires the canvas button at `path` below the dialog to an action of it.
void Wire(ZGameDialogBase& dialog, std::string_view path, Action action) {
    // The path must match the names in the scene: when the object or its button is not found,
    // nothing is wired and nothing is logged.
    const Handle<SceneObject> object = dialog.GetObject()->Find(path);
    if (const Handle<UiButton> button = object ? object->GetComponent<UiButton>() : nullptr)
        button->onClick.AddListener(std::move(action));
}

} // namespace

// ZFacebookGuideDialog

void ZFacebookGuideDialog::Describe(Description<ZFacebookGuideDialog>& type) {
    type.Base<ZGameDialogBase>()
        .Field("txtFbCoinReward", &ZFacebookGuideDialog::txtFbCoinReward)
        .Handler("OnGo", &ZFacebookGuideDialog::OnGo);
}

void ZFacebookGuideDialog::OnCreated() {
    ZGameDialogBase::OnCreated();
    Wire(*this, "panel/go", {this, &ZFacebookGuideDialog::OnGo});
    Wire(*this, "panel/close", {this, [this] { OnClose(); }});
}

void ZFacebookGuideDialog::OnViewStarted() {
    ZGameDialogBase::OnViewStarted();
    if (txtFbCoinReward)
        txtFbCoinReward->text = std::to_string(FbGemReward());
}

void ZFacebookGuideDialog::OnGo() {
    // The game itself does not answer the request; a script may.
    GetEventComp().Send(GameEvents::SocialManualLogin::Create(GameEvents::SocialManualLogin::FromWhere::guide));
    OnClose();
}

// ZFacebookRewardDialog

void ZFacebookRewardDialog::Describe(Description<ZFacebookRewardDialog>& type) {
    type.Base<ZGameDialogBase>()
        .Field("rewardLabel", &ZFacebookRewardDialog::rewardLabel)
        .Handler("OnOK", &ZFacebookRewardDialog::OnOK);
}

void ZFacebookRewardDialog::OnCreated() {
    ZGameDialogBase::OnCreated();
    Wire(*this, "panel/ok", {this, &ZFacebookRewardDialog::OnOK});
    Wire(*this, "panel/close", {this, &ZFacebookRewardDialog::OnClose});
}

void ZFacebookRewardDialog::OnViewStarted() {
    ZGameDialogBase::OnViewStarted();
    closed = false;
    // Kept from here until OnClose, so the gems paid are the gems shown.
    coinCount = FbGemReward();
    if (rewardLabel)
        rewardLabel->text = GameUtils::ToLocalizedString(coinCount, "F0");
}

void ZFacebookRewardDialog::OnOK() {
    OnClose();
}

// Reached through OnOK and straight from the close button. The flag is set before the other steps,
// so a second call, even one made during the base close, returns without paying again. With 20
// gems configured, two quick taps send one event of 20.
void ZFacebookRewardDialog::OnClose() {
    if (closed)
        return;
    closed = true;
    ZGameDialogBase::OnClose();
    if (const Ref<ZUserData> userData = ZGameRuntime::UserData())
        userData->HasBoundFb(true);
    GetEventComp().Send(
        GameEvents::UserAddItemWithAnim::Create(Common::ItemType::gem, coinCount, RewardSlot, Vec3(0, 0, 0)));
}
