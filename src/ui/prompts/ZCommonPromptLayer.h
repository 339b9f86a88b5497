#pragma once

#include "events/Framework.h"
#include "events/PlayerData.h"
#include "platform/base/Callback.h"
#include "schema/tables/Store.h"
#include "ui/views/ZViewBase.h"

#include <deque>
#include <string>
#include <vector>

class UiImage;
class UiText;
class ZUserResourceTarget;
template <class T>
class Description;

// A short text with what to do once it has been shown.
struct PromptUnit {
    using Callback = ::Callback<void(const std::string&)>;
    Callback callback;
    std::string text;
};

// One icon that flies to a resource counter, with the count it carries.
class ZFlyResIcon : public ZComponentBase {
public:
    static void Describe(Description<ZFlyResIcon>& type);

    // Shows the item's icon, and "x" and the count from 2 up.
    void Init(const Ref<Config::ItemConfig::Row>& entry, int64_t count);

    // Pixels of rim around the count's letters.
    static constexpr float COUNT_OUTLINE = 2;

    Handle<UiImage> icon;
    Handle<UiText> countLabel;
    float moveDelay = 0.5f;
};

// The screen-wide layer in front of both dialog stacks that shows short feedback without a window: toast tips,
// popping text, reward icons flying to their counters and full-screen fades. Features ask for them with bus events.
class ZCommonPromptLayer : public ZComponentBase {
public:
    static void Describe(Description<ZCommonPromptLayer>& type);

    // How long a tip stays open, and how long it takes to close.
    static constexpr float TIP_OPEN_SECONDS = 1.5f;
    static constexpr float TIP_CLOSE_SECONDS = 1.0f;
    static constexpr const char* TIP_SEQUENCE = "ShowTip";

    struct ScreenFadeConfig {
        static void Describe(Description<ScreenFadeConfig>& type);
        ScreenFadeType type = ScreenFadeType::WHITE_FADE;
        // The fade screen's template.
        std::string dialog;
        std::string fadeInAnim;
        std::string fadeOutAnim;
    };

    // Shows the text as it comes; nothing while a tutorial step runs.
    void ShowTip(const std::string& text);
    void ShowText(PromptUnit promptUnit);
    // Timing of a flight: the icon pops up, waits, moves, lands, and `onFinish` runs a moment after it lands.
    static constexpr float FLY_APPEAR_SECONDS = 0.5f;
    static constexpr float FLY_MOVE_SECONDS = 0.7f;
    static constexpr float FLY_LAND_SECONDS = 0.1f;
    static constexpr float FLY_LINGER_SECONDS = 0.5f;
    // Points taken along a curved flight.
    static constexpr int FLY_CURVE_POINTS = 11;

    // Flies an item's icon from a screen point to its counter (or back with `isReverse`), then runs `onFinish`.
    // Without an item row or a counter nothing flies and `onFinish` runs at once.
    void FlyResource(int32_t itemId, int32_t count, FlyCurveType curveType, Vec3 fromPos, Action onFinish,
                     bool isReverse);
    // The counter that icons of an item type fly to: of those on show, the one drawn last.
    Handle<ZUserResourceTarget> GetTargetByFlyType(int32_t type);
    const ScreenFadeConfig& GetScreenFadeCfg(ScreenFadeType type) const;
    // Covers the screen, hands `onFadeInFinish` the continuation that uncovers it, then runs `onFadeOutFinish`.
    void ScreenFade(ScreenFadeType type, Callback<void(Action)> onFadeInFinish, Action onFadeOutFinish);
    void OnLanguageChange(const std::string& lang);

    std::vector<ScreenFadeConfig> screenFadeCfgs;
    Handle<UiText> promptLabel;
    Handle<SceneObject> tip;
    Handle<UiText> promptTipLabel;
    // The icons copied for coins, gems, other items and beauty.
    Handle<ZFlyResIcon> coinFlyPrefab;
    Handle<ZFlyResIcon> gemFlyPrefab;
    Handle<ZFlyResIcon> itemFlyPrefab;
    Handle<ZFlyResIcon> beatyFlyPrefab;

protected:
    void OnCreated() override;

private:
    void HideTip();

    Handle<SceneObject> tipGo;
    float tipHeight = 0;
};

// Shows named image prompts, the children of the layer, one after another for a few seconds each.
class ZImagePromptLayer : public ZComponentBase {
public:
    static constexpr float SHOW_SECONDS = 4.0f;

    void ShowText(PromptUnit promptUnit);

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;

private:
    void EndShowing(PromptUnit unit);

    std::deque<PromptUnit> _promptTextQueue;
    Handle<SceneObject> target;
};
