#pragma once

#include "playerdata/labels/ZUserResLabel.h"

class ZEnergyData;
class UiImage;

// The energy counters: the count, the time to the next point (or the unlimited time left, or "full"), and a plus
// sign while energy can be bought. A tap opens the energy window.
class ZUserEnergyComp : public ZUserResLabel {
public:
    static constexpr float REFRESH_SECONDS = 0.5f;

    int32_t GetItemType() override;
    // The player's energy, or none while there are no player data.
    ZEnergyData* GetEnergyData();
    void OnClicked();

protected:
    // Shows the count through `show`, following the energy property; skipped without a count widget.
    void FollowEnergy(Callback<void(int64_t)> show);
};

// The form for a designed package; the window sets the text fields before the counter starts.
class ZUserEnergyCompF : public ZUserEnergyComp {
public:
    // Refreshes the timer at once and every half second while the counter lives.
    void UpdateUi();
    void UpdateUiImpl();

    Handle<TextField> textNum;
    Handle<TextField> textField;
    Handle<Widget> plus;

protected:
    void OnStarted() override;
};

// The form for a canvas, its parts set in the template.
class ZUserEnergyCompU : public ZUserEnergyComp {
public:
    static void Describe(Description<ZUserEnergyCompU>& type);

    void UpdateUi();
    void UpdateUiImpl();

    Handle<UiText> energyCurValue;
    Handle<UiText> cdValue;
    Handle<SceneObject> limitedHeartGo;
    Handle<SceneObject> unlimitedHeartGo;
    Handle<SceneObject> plus;

protected:
    void OnStarted() override;
};
