#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/inject/Mediation.h"
#include "ui/popup/PopupView.h"
#include "ui/views/ZViewBase.h"

#include <string>
#include <vector>

class ProgressBar;
class SceneObject;
class Transition;
class WidgetPanel;
class ZFurnitureGroupView;
class UiText;
class ZRoomData;
namespace Decoration {
class UI_Buy;
class UI_DecorationProgress;
class UI_ProgressPanel;
} // namespace Decoration

// The side of the buy bubble on which its furniture group lies, where the bubble's tail points.
enum class BuyBubbleTail { Up, Down, Left, Right };

// The bubble beside an unlocked furniture group with its name and price: its button buys the group with coins or
// gems, or with an advert for an advert-priced group; a tap beside the button closes it.
class DecorationBuyView : public ZViewBase {
public:
    static void Describe(Description<DecorationBuyView>& type);

    static const std::vector<std::string>& BuyIntroSteps();

    // `sp` is a screen point, origin bottom-left.
    void Initialize(Handle<ZFurnitureGroupView> furnitureGroupView, Vec2 sp);
    void InitPositionBuy(Vec2 sp);
    // Turns the bubble's tail to the side of the bubble where its group lies.
    void PointTail(BuyBubbleTail towards);
    void PlayShowAnimation();
    void PlayHideAnimation();

    bool IsClosing() const;
    bool IsAdsBuy() const;
    Handle<ZFurnitureGroupView> GroupView() const;

    Handle<WidgetPanel> panel;
    Handle<Decoration::UI_Buy> node;
    // The tutorial steps that point at the buy button.
    std::vector<std::string> buyIntroSteps = BuyIntroSteps();
    std::string windowOpenSound = "ui_open";

    void OnBuy();
    void OnCancel();

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    // The advert of an advert-priced group was watched to its end: the group is bought.
    void OnAdvertWatched(Handle<ZFurnitureGroupView> furnitureGroupView);
    // Whether a guide's shade shows over the bubble and lights a widget outside it, which the bubble, spread over
    // the screen to take the taps beside its button, would keep every touch of the light from.
    bool HidesGuidesLight() const;

    Handle<ZFurnitureGroupView> _furGroupView;
    bool _isClosing = false;
    Handle<Transition> m_WindowClose;
    Handle<Transition> m_WindowOpen;
    bool _isAdsBuy = false;
};

class DecorationBuyMediator : public Mediator {
public:
    void Inject(Injector& inject) override;
    Handle<DecorationBuyView> view;
};

// The context of the room progress window.
class DecorationProgressViewData {
public:
    Action callBack;
    Vec2 buyIconPosition{0, 0};
    // A story follows, so the home screen's elements stay as the choice left them.
    bool hasStory = false;
};

// The room's decoration progress with its gifts, animated once; a gift that the progress reached opens the award
// window, and this one closes after it.
class DecorationProgressView : public FPopupView {
public:
    static void Describe(Description<DecorationProgressView>& type);

    static constexpr float barSeconds = 0.3f;

    void Initialize(Action callBack, Vec2 buyIconPosition, bool hasStory);
    void SetDecorateProgress();

    Handle<Decoration::UI_ProgressPanel> _panel;

protected:
    void OnCreated() override;

private:
    void OnBarFilled();
    void OnClosed();

    Ref<ZRoomData> _currentRoomData;
    std::vector<float> ratios;
    float lastProgress = 0;
    Action callBack;
    bool hasStory = false;
    bool _firstShow = true;
};

class DecorationProgressMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void Inject(Injector& inject) override;
    void OnRegister() override;

    Handle<DecorationProgressView> view;
    Ref<DecorationProgressViewData> data;

protected:
    void OnPopupShown(Handle<PopupView> source) override;
};

// The older bubble of the canvas screens: placed beside the group with pointer triangles. Nothing opens it.
class ZDecorationPanelBase : public ZComponentBase {
public:
    static void Describe(Description<ZDecorationPanelBase>& type);

    void PlayShowAnimation();
    void PlayHideAnimation(Action callback);
    void InitPositionLeftRight(Handle<ZFurnitureGroupView> view, Handle<SceneObject> leftTriangle,
                               Handle<SceneObject> rightTriangle);
    void InitPositionTopBottom(Handle<ZFurnitureGroupView> view, Handle<SceneObject> topTriangle,
                               Handle<SceneObject> bottomTriangle);

    Handle<SceneObject> movable;
    std::string appearAnimation;
    std::string disappearAnimation;

protected:
    bool _isClosing = false;
};

class ZDecorationBuyPanel : public ZDecorationPanelBase {
public:
    static void Describe(Description<ZDecorationBuyPanel>& type);

    static constexpr int KEY_PRICE_TYPE_COIN = 0;
    static constexpr int KEY_PRICE_TYPE_GEM = 1;
    static constexpr int KEY_PRICE_TYPE_SPECIAL = 2;

    void initialize(Handle<ZFurnitureGroupView> view);
    void InitPositionBuy(Handle<ZFurnitureGroupView> view);
    void onBuy();
    void onCancel();

    Handle<UiText> furnitureGroupNameText;
    Handle<UiText> costText;
    Handle<SceneObject> topTriangle;
    Handle<SceneObject> bottomTriangle;
    Handle<SceneObject> leftTriangle;
    Handle<SceneObject> rightTriangle;
    Handle<SceneObject> coinIcon;
    Handle<SceneObject> gemIcon;
    Handle<UiText> specialDesc;

private:
    Handle<ZFurnitureGroupView> m_view;
};
