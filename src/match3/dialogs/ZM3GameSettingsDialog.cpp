/*
 * Shows the in-level panel where music and sound are each drawn as a pair of marks, one for on and
 * one for off. A press on a mark only writes the player's setting; the marks themselves are
 * redrawn by the MusicEnabled and SoundEnabled listeners that OnViewStarted sets up. The home
 * button pops this panel and, once the pop calls back, opens ZM3EndGameDialog with the runtime
 * data kept by Init. Init therefore has to run before home is pressed, or the confirm dialog is
 * handed an empty reference.
 */
#include "match3/dialogs/ZM3GameSettingsDialog.h"

#include "events/Settings.h"
#include "match3/dialogs/M3DialogKit.h"
#include "match3/dialogs/ZM3EndGameDialog.h"
#include "platform/scene/Description.h"
#include "playerdata/ZGameSettings.h"
#include "ui/dialogs/ZUIManager.h"

namespace {

using namespace M3DialogKit;

} // namespace

void ZM3GameSettingsDialog::Describe(Description<ZM3GameSettingsDialog>& type) {
    type.Base<ZGameDialogBase>()
        .Field("setting", &ZM3GameSettingsDialog::setting)
        .Field("musicOn", &ZM3GameSettingsDialog::musicOn)
        .Field("musicOff", &ZM3GameSettingsDialog::musicOff)
        .Field("soundOn", &ZM3GameSettingsDialog::soundOn)
        .Field("soundOff", &ZM3GameSettingsDialog::soundOff)
        .Field("home", &ZM3GameSettingsDialog::home)
        .Handler("OnSetting", &ZM3GameSettingsDialog::OnSetting)
        .Handler("OnBg", &ZM3GameSettingsDialog::OnBg)
        .Handler("OnHome", &ZM3GameSettingsDialog::OnHome)
        .Handler("OnMusicON", &ZM3GameSettingsDialog::OnMusicON)
        .Handler("OnMusicOff", &ZM3GameSettingsDialog::OnMusicOff)
        .Handler("OnSoundOn", &ZM3GameSettingsDialog::OnSoundOn)
        .Handler("OnSoundOff", &ZM3GameSettingsDialog::OnSoundOff);
}
REGISTER_COMPONENT(ZM3GameSettingsDialog);

void ZM3GameSettingsDialog::OnCreated() {
    ZGameDialogBase::OnCreated();
    StyleTexts(*GetObject());
    WireButton(GetObject(), "bg", {this, &ZM3GameSettingsDialog::OnBg});
    WireButton(setting.Get(), "", {this, &ZM3GameSettingsDialog::OnSetting});
    WireButton(GetObject(), "panel/close", {this, &ZM3GameSettingsDialog::OnSetting});
    WireButton(home.Get(), "", {this, &ZM3GameSettingsDialog::OnHome});
    // Each mark is the switch's current state; pressing it turns it over.
    WireButton(musicOn.Get(), "", {this, &ZM3GameSettingsDialog::OnMusicOff});
    WireButton(musicOff.Get(), "", {this, &ZM3GameSettingsDialog::OnMusicON});
    WireButton(soundOn.Get(), "", {this, &ZM3GameSettingsDialog::OnSoundOff});
    WireButton(soundOff.Get(), "", {this, &ZM3GameSettingsDialog::OnSoundOn});
}

void ZM3GameSettingsDialog::OnViewStarted() {
    ZGameDialogBase::OnViewStarted();
    ZGameEventComponent& events = GetEventComp();
    // A null event counts as off. Each event shows one mark of the pair and hides the other, so
    // the two cannot be left on screen together after it.
    events.Listen<ZSettingEvents::MusicEnabled>({this, [this](ZSettingEvents::MusicEnabled* event) {
                                                     const bool on = event && event->enabled;
                                                     Show(musicOn, on);
                                                     Show(musicOff, !on);
                                                 }});
    events.Listen<ZSettingEvents::SoundEnabled>({this, [this](ZSettingEvents::SoundEnabled* event) {
                                                     const bool on = event && event->enabled;
                                                     Show(soundOn, on);
                                                     Show(soundOff, !on);
                                                 }});
}

void ZM3GameSettingsDialog::Init(const Ref<ZEraseRuntimeData>& runtime) {
    _runtime = runtime;
}

void ZM3GameSettingsDialog::OnSetting() {
    OnClose();
}

void ZM3GameSettingsDialog::OnBg() {
    OnClose();
}

void ZM3GameSettingsDialog::OnHome() {
    // Latches on the first press, so a second one during the closing cannot pop twice and stack
    // two confirm dialogs.
    if (_leaving)
        return;
    _leaving = true;
    const Handle<ZUIManager> dialogs = ZUIManager::Instance();
    if (!dialogs)
        return;
    // The callback works from its own reference to the level data, because this dialog is being
    // popped and its members should not be relied on by then.
    const Ref<ZEraseRuntimeData> runtime = _runtime;
    // The callback is bound to the manager and captures nothing of this dialog, since it has to
    // run after the dialog has left the stack.
    dialogs->PopDialog(Handle<ZGameDialogBase>(this),
                       {dialogs.Get(), [dialogs, runtime] {
                            if (const auto confirm =
                                    dialogs->PushDialog(ZM3EndGameDialog::dialogName).As<ZM3EndGameDialog>())
                                confirm->Init(runtime);
                        }});
}

void ZM3GameSettingsDialog::OnMusicON() {
    // The marks are not switched here; they change when a MusicEnabled event arrives. Without a
    // settings instance the press does nothing.
    if (const Handle<ZGameSettings> settings = ZGameSettings::Instance())
        settings->musicEnabled(true);
}

void ZM3GameSettingsDialog::OnMusicOff() {
    if (const Handle<ZGameSettings> settings = ZGameSettings::Instance())
        settings->musicEnabled(false);
}

void ZM3GameSettingsDialog::OnSoundOn() {
    if (const Handle<ZGameSettings> settings = ZGameSettings::Instance())
        settings->soundEnabled(true);
}

void ZM3GameSettingsDialog::OnSoundOff() {
    if (const Handle<ZGameSettings> settings = ZGameSettings::Instance())
        settings->soundEnabled(false);
}
