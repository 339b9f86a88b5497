#pragma once

#include "ui/views/ZViewBase.h"

class SceneObject;
template <class T>
class Description;

// The welcome pack's button on the older home screen. It stands only while a beginner pack is still on offer: one
// that the player has not bought and whose time, if it has a limit, has not run out. The purchase data is saved, so a
// bought pack's button stays away in later runs too.
//
// The first time the pack's window closes on this install the button makes its entry: its animation root hides and
// pops back in a moment later, so that the player sees where the pack waits.
class ZBeginnerPackButton : public ZComponentBase {
public:
    static constexpr float CHECK_INTERVAL = 1;
    static constexpr float ENTER_DELAY = 0.7f;
    static constexpr float ENTER_SECONDS = 0.4f;
    // Set to 1 once the entry has played.
    static constexpr const char* enterKey = "beginner.button.enter";

    static void Describe(Description<ZBeginnerPackButton>& type);

    // Shows or hides the button by the offers now.
    void Refresh();
    // After the pack's window closed: refreshes, and makes the entry once per install.
    void OnDialogClosed();
    void PlayEnter();

    Handle<SceneObject> animRoot;

protected:
    void OnCreated() override;
    void OnStarted() override;
};
