#pragma once

#include "match3/dialogs/M3DialogKit.h"
#include "platform/base/Callback.h"
#include "ui/dialogs/ZGameDialogBase.h"

#include <vector>

class UiImage;
class UiText;
class ZEraseRuntimeData;

// What the two dialogs that sell a continuation share: the price of this continue, the purchase and giving up. A
// purchase closes the dialog and applies the continue; giving up asks the session rules to end the level, which answer
// through the opener's callback.
class ZM3ContinueBaseDialog : public ZGameDialogBase {
public:
    static void Describe(Description<ZM3ContinueBaseDialog>& type);

    virtual void Init(const Ref<ZEraseRuntimeData>& runtime, Callback<void(bool)> callback);
    // Charges the continuation's gems and applies it once the dialog has closed; refused, before anything is
    // charged, when the rules would add nothing for this page.
    void OnPurchase();
    // The rules add moves or time for a continuation of this level's page.
    bool CanContinue() const;
    void OnClose() override;

    Ref<Config::M3TimesPriceConfig::Row> entry;
    Ref<ZEraseRuntimeData> runtimeData;
    Callback<void(bool)> callback;

protected:
    void OnCreated() override;

private:
    // Set once the dialog has begun to close, by a purchase or by giving up.
    bool _answered = false;
};

// "Game_Continue_Dialog": the moves or time ran out; shows what is still missing and sells more.
class ZM3GameContinueDialog : public ZM3ContinueBaseDialog {
public:
    static void Describe(Description<ZM3GameContinueDialog>& type);
    static constexpr const char* dialogName = "Game_Continue_Dialog";

    struct ExtraItem {
        static void Describe(Description<ExtraItem>& type);
        Handle<SceneObject> extra;
        Handle<UiImage> extraIcon;
    };

    void Init(const Ref<ZEraseRuntimeData>& runtime, Callback<void(bool)> answer) override;

    std::vector<M3Target> targets;
    Handle<SceneObject> time;
    Handle<SceneObject> move;
    ExtraItem extra;
    Handle<UiText> power;
    Handle<UiText> costGem;
    Handle<UiText> title;

protected:
    void OnViewStarted() override;
};

// "Game_Gold_Level_Add_Time_Dialog": a coin page ended; sells more time and shows the coin multiplier.
class ZGameGoldLevelAddTimeDialog : public ZM3ContinueBaseDialog {
public:
    static void Describe(Description<ZGameGoldLevelAddTimeDialog>& type);
    static constexpr const char* dialogName = "Game_Gold_Level_Add_Time_Dialog";

    void Init(const Ref<ZEraseRuntimeData>& runtime, Callback<void(bool)> answer) override;

    Handle<SceneObject> goldX1;
    Handle<SceneObject> goldX2;
    Handle<SceneObject> goldX3;
    Handle<UiText> costGem;
    Handle<UiImage> extra;
    Handle<SceneObject> extraRoot;
};
