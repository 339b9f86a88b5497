#pragma once

#include "match3/dialogs/M3DialogKit.h"
#include "platform/base/Routine.h"
#include "ui/dialogs/ZGameDialogBase.h"

#include <string>
#include <vector>

class UiText;
class ZEraseRuntimeData;

// "Game_End_Confirm_Dialog": asks before the player leaves a level from the settings, showing what is still missing
// and the energy that leaving costs.
class ZM3EndGameDialog : public ZGameDialogBase {
public:
    static void Describe(Description<ZM3EndGameDialog>& type);
    static constexpr const char* dialogName = "Game_End_Confirm_Dialog";

    void Init(const Ref<ZEraseRuntimeData>& runtime);
    void UpdateTarget();
    void OnEnd();
    void OnPlay();

    std::vector<M3Target> targets;
    Handle<UiText> _showMsg;
    Handle<UiText> _energy;
    std::string path = "Match3/Texture/elements/";

protected:
    void OnCreated() override;
    void OnViewStarted() override;

private:
    Ref<ZEraseRuntimeData> _runtime;
    bool _leaving = false;
};

// "Game_Level_Failed_Dialog": a banner that shows for a while and then closes itself.
class ZM3_Level_Failed_Dialog : public ZGameDialogBase {
public:
    static void Describe(Description<ZM3_Level_Failed_Dialog>& type);
    static constexpr const char* dialogName = "Game_Level_Failed_Dialog";

    void Init(float showtime, bool isUnlimited, Action callback);
    Routine Wait(float time, Action callback);

    Handle<SceneObject> normal;
    Handle<SceneObject> unlimited;

protected:
    void OnCreated() override;
};
