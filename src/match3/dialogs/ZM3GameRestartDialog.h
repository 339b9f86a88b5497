#pragma once

#include "match3/dialogs/ZM3StartBaseDialog.h"

class UiText;

// "Game_Lose_Restart_Dialog": after a lost level, play it again (energy permitting) with pre-game boosters, or go
// home.
class ZM3GameRestartDialog : public ZM3StartBaseDialog {
public:
    static void Describe(Description<ZM3GameRestartDialog>& type);
    static constexpr const char* dialogName = "Game_Lose_Restart_Dialog";

    void Init(int32_t levelId) override;
    // Accepted once: the level starts again, and the dialog goes with the cleared stack.
    void Play();
    void OnClose() override;

    Handle<UiText> power;

protected:
    void OnCreated() override;
    void OnViewStarted() override;

private:
    bool _played = false;
    bool _leaving = false;
};
