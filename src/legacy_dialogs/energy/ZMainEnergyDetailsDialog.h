#pragma once

#include "legacy_dialogs/ZLegacyDialog.h"
#include "platform/base/Ref.h"

#include <string>

class UiImage;
class UiText;
class ZEnergyData;
template <class T>
class Description;

// The state of the player's energy and the next step: a level when full, else a refill with the refill booster or
// with gems.
class ZMainEnergyDetailsDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Energy_Details_Dialog";
    static constexpr const char* BOOSTER_ENERGY_ID = "fill_energy";
    static constexpr const char* RefillSlot = "energy";
    static constexpr const char* GrantSlot = "fill_energy";

    static void Describe(Description<ZMainEnergyDetailsDialog>& type);

    void Init();
    void InitByName() override;
    // The booster toggle.
    void OnCheckFullEnergy();
    // The main button.
    void OnConfirm();
    void OnClose() override;
    void OnEnergyChanged();
    // Grants the energy missing to the maximum.
    void GiveUserFullEnergy();

    int status() const;
    bool boosterEnergySelected() const;

    Handle<UiText> title;
    Handle<UiImage> fullEnergyIcon;
    Handle<UiImage> nonFullNonEmptyEnergyIcon;
    Handle<UiImage> emptyEnergyIcon;
    Handle<UiText> desc;
    Handle<SceneObject> cdTimeGroup;
    Handle<UiText> cdTime;
    Handle<UiText> boosterEnergyCount;
    Handle<UiImage> boosterEnergyIcon;
    Handle<UiImage> boosterEnergyCheckIcon;
    Handle<UiText> buttonText;
    Handle<SceneObject> buttonBuyGroup;
    Handle<UiText> buttonBuyText;

protected:
    void OnCreated() override;
    void OnViewStarted() override;
    void OnFrame() override;

private:
    Ref<::ZEnergyData> EnergyData() const;
    void UpdateUi();
    void InitBoosterEnergyUi();
    void UpdateButton();
    int BoosterStock() const;

    int _status = 0;
    std::string _boosterEnergyUnlockSprite;
    std::string _boosterEnergyResourceSprite;
    bool _boosterEnergySelected = false;
};

// How long the player's unlimited energy lasts, and a way to a level.
class ZMainEnergyUnlimitedDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Energy_Unlimited_Dialog";

    static void Describe(Description<ZMainEnergyUnlimitedDialog>& type);

    void OnGo();

    Handle<UiText> unlimitedEnergyRemainingTime;

protected:
    void OnCreated() override;
    void OnFrame() override;
};

// The reward of a watched advert: claim it, or claim it and watch another. Every way out claims.
class ZMainVideoRewardDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Video_Reward_Dialog";

    static void Describe(Description<ZMainVideoRewardDialog>& type);

    void init(const std::string& priceIconSprite, int priceNumber, int remainingTimes);
    void InitByName() override;
    void onReceive();
    void onReceiveAndWatch();
    void OnClose() override;
    void OnBackKey() override;
    // Pops the dialog, then claims.
    void close(bool watchAgain);

    Handle<UiImage> uiPriceIcon;
    Handle<UiText> uiPriceNumber;
    Handle<UiText> uiRemainingTimes;
    Handle<SceneObject> uiReceiveAndWatchGo;

protected:
    void OnCreated() override;

private:
    bool _claimed = false;
};

// The current room's beauty and how far it is from opening the next room.
class ZMainBeautyDetailDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Beauty_Detail_Dialog";

    struct NextRoomLocked {
        static void Describe(Description<NextRoomLocked>& type);
        Handle<SceneObject> root;
        Handle<UiImage> progressBar;
        Handle<UiText> beautyDesc;
    };
    struct NextRoomUnlocked {
        static void Describe(Description<NextRoomUnlocked>& type);
        Handle<SceneObject> root;
        Handle<UiText> beautyDesc;
        Handle<UiImage> icon;
        Handle<UiImage> decoratedIcon;
    };

    static void Describe(Description<ZMainBeautyDetailDialog>& type);

    void Init();
    void InitByName() override;

    NextRoomLocked locked;
    NextRoomUnlocked unlocked;
    Handle<UiText> descText;

protected:
    void OnCreated() override;
};
