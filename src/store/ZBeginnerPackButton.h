#pragma once

#include "ui/views/ZViewBase.h"

template <class T>
class Description;

// The welcome pack's button on the older home screen. It stands only while a beginner pack is still on offer: one
// that the player has not bought and whose time, if it has a limit, has not run out. The purchase data is saved, so a
// bought pack's button stays away in later runs too.
class ZBeginnerPackButton : public ZComponentBase {
public:
    static constexpr float CHECK_INTERVAL = 1;

    static void Describe(Description<ZBeginnerPackButton>& type);

    // Shows or hides the button by the offers now.
    void Refresh();

protected:
    void OnCreated() override;
    void OnStarted() override;
};
