#pragma once

#include "legacy_dialogs/ZLegacyDialog.h"
#include "platform/base/Ref.h"
#include "schema/tables/Store.h"

#include <cstdint>
#include <string>

class UiText;
template <class T>
class Description;

// Thanks the player for a purchase: the pack's title, its gems and a chip per booster it held.
class ZMainPurchaseSuccessDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Purchase_Success_Dialog";
    static constexpr const char* UnlimitedEnergy = "unlimited_energy";
    static constexpr int UnlimitedEnergyItem = 5;

    static void Describe(Description<ZMainPurchaseSuccessDialog>& type);

    // The bought row and what to do once the dialog has closed (may be empty).
    void Init(const Ref<Config::IapStoreConfig::Row>& entry, Action callback);
    void InitByName() override;
    void AddItem(const std::string& itemId, int32_t count);
    void OnClose() override;

    Handle<UiText> title;
    Handle<UiText> txtGem;
    Handle<SceneObject> boosterItem;

protected:
    void OnCreated() override;

private:
    void InitUI(const Config::IapStoreConfig::Row& entry);
    void InitItems();

    Ref<Config::IapStoreConfig::Row> _entry;
    Action _callback;
};
