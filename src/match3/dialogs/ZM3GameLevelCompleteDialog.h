#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Routine.h"
#include "ui/dialogs/ZGameDialogBase.h"

#include <cstdint>

class RectTransform;
class UiText;
class ZEraseElement;
class ZEraseMapController;
class ZEraseRuntimeData;

// A star of a star display, empty or full.
struct Star {
    static void Describe(Description<Star>& type);
    Handle<RectTransform> root;
    Handle<SceneObject> empty;
    Handle<SceneObject> full;
};

// "Game_Success_Dialog": counts the coins of a won level while the board runs its end effects; on a coin level with a
// multiplier the count is multiplied before the dialog closes.
class ZM3GameSuccessDialog : public ZGameDialogBase {
public:
    static void Describe(Description<ZM3GameSuccessDialog>& type);
    static constexpr const char* dialogName = "Game_Success_Dialog";

    void Init(ZEraseMapController* mapController);
    void Finish(Action callback);
    // The coins counted so far: the level's basic coins, ten for each coin of its coin goals and the coins that
    // specials left on the board were turned into.
    void SyncCoin();
    // A coin leaves the board for the counter.
    void OnCoinExplore(const Ref<ZEraseElement>& element);
    // A special left on the board turns into coins, which fly to the counter when the board shows.
    void OnMagicExplore(const Ref<ZEraseElement>& element);
    Routine IncreaseGold();
    void CloseAndCallback();

    int32_t totalCoin() const;

    Handle<SceneObject> coinObj;
    Handle<SceneObject> coinObjBig;
    Handle<UiText> coinLabel;
    Handle<SceneObject> fxMul2;
    Handle<SceneObject> fxMul3;

protected:
    void OnCreated() override;
    void OnViewStarted() override;

private:
    bool IsBigLayout() const;
    int32_t Multiplier() const;
    // Flies a coin from the piece's cell to the counter of the layout in use, then calls `arrived`; at once when
    // there is no board on screen to fly from.
    void FlyCoin(const Ref<ZEraseElement>& element, Action arrived);

    int32_t _baseCoin = 0;
    int32_t _totalCoin = 0;
    int32_t _exploreCoin = 0;
    Handle<ZEraseMapController> _mapController;
    Handle<SceneObject> _flyTarget;
    Action _callback;
};

// "Game_image_Next_Page_Dialog": a short banner between two pages of a level that closes itself.
class ZM3NextPageDialog : public ZGameDialogBase {
public:
    static void Describe(Description<ZM3NextPageDialog>& type);
    static constexpr const char* dialogName = "Game_image_Next_Page_Dialog";
    static constexpr float STAY_TIME = 0.5f;

    void OnAppearFinished() override;

protected:
    void OnCreated() override;
    void OnViewStarted() override;
};

// "Game_Level_Complete_Dialog": the coins won and the win streak; Continue flies the coins home and hands back to the
// session rules.
class ZM3GameLevelCompleteDialog : public ZGameDialogBase {
public:
    static void Describe(Description<ZM3GameLevelCompleteDialog>& type);
    static constexpr const char* dialogName = "Game_Level_Complete_Dialog";
    static constexpr float INTERSTITIAL_DELAY = 2.8f;
    static constexpr float CLOSE_DELAY = 1.5f;

    void Init(const Ref<ZEraseRuntimeData>& runtime, int32_t coin, int32_t failedCount, Action callback);
    void OnContinue();
    void OnShareWin();
    void doCommonActionsWhenContinue();

    bool continueTaped() const;
    bool shareChecked() const;

    Handle<UiText> coinLabel;
    Handle<UiText> winCountLabel;
    Handle<SceneObject> winShareRoot;
    Handle<RectTransform> coinImg;
    Handle<RectTransform> coinImgBig;

protected:
    void OnCreated() override;

private:
    void OnRateAnswered(bool agreed);

    Ref<ZEraseRuntimeData> _runtime;
    bool _isCoinLevel = false;
    bool _continueTaped = false;
    bool _shareChecked = false;
    // The rating prompt has answered, or has been taken as declined.
    bool _rateAnswered = false;
    Action _callback;
};
