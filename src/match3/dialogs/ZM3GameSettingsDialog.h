#pragma once

#include "ui/dialogs/ZGameDialogBase.h"

class ZEraseRuntimeData;

// "Game_Settings_Dialog" of a running level: music and sound on and off, and the way to leave the level.
class ZM3GameSettingsDialog : public ZGameDialogBase {
public:
    static void Describe(Description<ZM3GameSettingsDialog>& type);
    static constexpr const char* dialogName = "Game_Settings_Dialog";

    void Init(const Ref<ZEraseRuntimeData>& runtime);
    void OnSetting();
    void OnBg();
    void OnHome();
    void OnMusicON();
    void OnMusicOff();
    void OnSoundOn();
    void OnSoundOff();

    Handle<SceneObject> setting;
    Handle<SceneObject> musicOn;
    Handle<SceneObject> musicOff;
    Handle<SceneObject> soundOn;
    Handle<SceneObject> soundOff;
    Handle<SceneObject> home;

protected:
    void OnCreated() override;
    void OnViewStarted() override;

private:
    Ref<ZEraseRuntimeData> _runtime;
    bool _leaving = false;
};
