/*
 * Asks the player to confirm leaving a level, and shows the timed banner of a failed one. Leaving
 * pops the confirmation and then sends EraseGameFailed with the level's id; playing on closes it,
 * together with the settings dialog if that is open. The flag set by leaving blocks later presses
 * of either answer. The banner picks one of two pictures, waits, closes itself and then runs the
 * caller's callback.
 */
#include "match3/dialogs/ZM3EndGameDialog.h"

#include "events/Match3.h"
#include "match3/dialogs/ZM3GameSettingsDialog.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "platform/canvas/Graphics.h"
#include "platform/scene/Description.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizeLabel.h"

namespace {

using namespace M3DialogKit;

} // namespace

void ZM3EndGameDialog::Describe(Description<ZM3EndGameDialog>& type) {
    type.Base<ZGameDialogBase>()
        .Field("targets", &ZM3EndGameDialog::targets)
        .Field("_showMsg", &ZM3EndGameDialog::_showMsg)
        .Field("_energy", &ZM3EndGameDialog::_energy)
        .Handler("OnEnd", &ZM3EndGameDialog::OnEnd)
        .Handler("OnPlay", &ZM3EndGameDialog::OnPlay);
}
REGISTER_COMPONENT(ZM3EndGameDialog);

void ZM3EndGameDialog::OnCreated() {
    ZGameDialogBase::OnCreated();
    StyleTexts(*GetObject());
    WireButton(GetObject(), "panel/end", {this, &ZM3EndGameDialog::OnEnd});
    WireButton(GetObject(), "panel/play", {this, &ZM3EndGameDialog::OnPlay});
    // The close button counts as playing on, so dismissing the question does not leave the level.
    WireButton(GetObject(), "panel/close", {this, &ZM3EndGameDialog::OnPlay});
}

void ZM3EndGameDialog::OnViewStarted() {
    ZGameDialogBase::OnViewStarted();
    // Leaving and playing on are the two answers to one question: their labels read as a pair, however long the
    // longer one is in the player's language.
    SceneObject& panel = *GetObject()->Find("panel");
    MatchTextSizes({panel.Find("end/label")->GetComponent<UiText>(), panel.Find("play/label")->GetComponent<UiText>()});
}

void ZM3EndGameDialog::Init(const Ref<ZEraseRuntimeData>& runtime) {
    // Stored before UpdateTarget, which reads it and leaves the targets untouched while it is
    // null.
    _runtime = runtime;
    UpdateTarget();
    // The energy status is a property: its owner answers during the subscription, which is then dropped.
    ZGameEventComponent& events = GetEventComp();
    const auto listener = events.Listen<GameEvents::EraseGameEnergyStatus>(
        {this, [this]() {
             // The cost is written as a change to the energy: an EnterLife() of 5 gives -5 in both
             // texts.
             const int32_t cost = -EnterLife();
             if (_showMsg)
                 ZLocalizeLabel::SetText(*_showMsg, "TID_UI_END_GAME_INFO", cost);
             SetText(_energy, std::to_string(cost));
         }});
    events.RemoveListener(listener);
    // Without an owner of the property the leave cost is still shown.
    if (_showMsg && _showMsg->text.empty())
        ZLocalizeLabel::SetText(*_showMsg, "TID_UI_END_GAME_INFO", -EnterLife());
    // Each label is tested on its own, and text that is already there is kept.
    if (_energy && _energy->text.empty())
        SetText(_energy, std::to_string(-EnterLife()));
}

void ZM3EndGameDialog::UpdateTarget() {
    if (_runtime)
        ShowGoalProgress(targets, *_runtime);
}

void ZM3EndGameDialog::OnEnd() {
    if (_leaving || !_runtime)
        return;
    // Set before the pop, so a second press while the dialog closes cannot report the level as
    // failed twice.
    _leaving = true;
    const Handle<ZUIManager> dialogs = ZUIManager::Instance();
    if (!dialogs)
        return;
    // Copied now, because the callback below uses nothing of this dialog and so does not depend on
    // it still existing.
    const int32_t level = _runtime->levelId();
    dialogs->PopDialog(Handle<ZGameDialogBase>(this),
                       {dialogs.Get(), [dialogs, level] {
                            dialogs->GetEventComp().Send(GameEvents::EraseGameFailed::Create(level, true));
                        }});
}

void ZM3EndGameDialog::OnPlay() {
    if (_leaving)
        return;
    if (const Handle<ZUIManager> dialogs = ZUIManager::Instance())
        if (dialogs->FindDialogByName(ZM3GameSettingsDialog::dialogName))
            dialogs->PopDialog(ZM3GameSettingsDialog::dialogName);
    OnClose();
}

// ZM3_Level_Failed_Dialog

void ZM3_Level_Failed_Dialog::Describe(Description<ZM3_Level_Failed_Dialog>& type) {
    type.Base<ZGameDialogBase>()
        .Field("normal", &ZM3_Level_Failed_Dialog::normal)
        .Field("unlimited", &ZM3_Level_Failed_Dialog::unlimited);
}
REGISTER_COMPONENT(ZM3_Level_Failed_Dialog);

void ZM3_Level_Failed_Dialog::OnCreated() {
    ZGameDialogBase::OnCreated();
    StyleTexts(*GetObject());
}

void ZM3_Level_Failed_Dialog::Init(float showtime, bool isUnlimited, Action callback) {
    Show(normal, !isUnlimited);
    Show(unlimited, isUnlimited);
    StartRoutine(Wait(showtime, std::move(callback)));
}

// Both parameters are taken by value, so they live in the routine across the wait. The time is in
// seconds, and the dialog is told to close before the callback runs.
Routine ZM3_Level_Failed_Dialog::Wait(float time, Action callback) {
    co_await Seconds(time);
    OnClose();
    if (callback)
        callback();
}
