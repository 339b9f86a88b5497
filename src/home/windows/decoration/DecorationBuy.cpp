/*
 * Offers a furniture group for sale in a bubble beside it, once on widgets and once on a canvas,
 * and animates the room's decoration progress in a window. A tap on an offer takes no payment
 * here: it sends TryBuyFurnitureGroup with true or false, while an advert offer is reported
 * through AdsBuyFurnitureGroup once the video was watched. The _isClosing flag is shared by each
 * bubble's methods and makes taps during the hide animation do nothing. The progress window builds
 * its bar, fills it, and then closes at once or after the award window that it opens.
 */
#include "home/windows/decoration/DecorationBuy.h"

#include "analytics/TAUtil.h"
#include "app/inject/GameContexts.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/HomeScreen.h"
#include "events/Story.h"
#include "events/Tile.h"
#include "home/ZFurnitureGroupData.h"
#include "home/ZHouseData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "home/room/ZFurnitureGroupView.h"
#include "platform/base/Log.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/Transition.h"
#include "platform/widgets/WidgetPanel.h"
#include "playerdata/ZUserData.h"
#include "store/AwardView.h"
#include "store/SlotType.h"
#include "store/ZAdsManager.h"
#include "store/ZPopups.h"
#include "story/ZIntroBase.h"
#include "story/ZIntroLogic.h"
#include "story/ZIntroMask.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Decoration.h"

REGISTER_COMPONENT(DecorationBuyView);
REGISTER_COMPONENT(DecorationProgressView);
REGISTER_COMPONENT(ZDecorationPanelBase);
REGISTER_COMPONENT(ZDecorationBuyPanel);

namespace {

constexpr int advertPriceType = 1;
// Added to half the bubble's size when InitPositionBuy sets the canvas bubble next to the group,
// so this much space stays between the two on whichever side is chosen.
constexpr float bubbleGap = 40;
// How far the centre of the buy bubble's tail lies from the button, above or below it and beside it: the bubble's
// rim runs 10 design pixels beyond the button above and below and 12 beside it, and the tail's centre 12 beyond that.
constexpr float tailReachAbove = 22;
constexpr float tailReachBeside = 24;

std::string Translate(const std::string& key) {
    return ZLocalizationManager::Instance()->Translate(key);
}

// Follows the chain from user to houses to house to room and yields null at the first missing
// link, so a caller needs one null check only.
Ref<ZRoomData> CurrentRoomOfPlayer() {
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    const Ref<ZOwnedHousesData> houses = user ? user->ownedHouses : nullptr;
    const Ref<ZHouseData> house = houses ? houses->currentHouse() : nullptr;
    return house ? house->currentRoom() : nullptr;
}

// The gift marker of that name when it is of this package's class; a part of another class by that name is skipped.
Decoration::UI_CompGift* GiftMarker(const ProgressBar& bar, const std::string& name) {
    Widget* child = bar.GetChild(name);
    return child ? child->As<Decoration::UI_CompGift>().Get() : nullptr;
}

} // namespace

// DecorationBuyView

const std::vector<std::string>& DecorationBuyView::BuyIntroSteps() {
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid; the view's buyIntroSteps starts as a copy of it.
    static const std::vector<std::string> steps = {"intro_first_sofa_buy_2", "intro_first_wall_buy_2"};
    return steps;
}

void DecorationBuyView::Describe(Description<DecorationBuyView>& type) {
    type.Field("panel", &DecorationBuyView::panel).Field("windowOpenSound", &DecorationBuyView::windowOpenSound);
}

// Binds the designed component and wires the taps. If the panel's root is of another class, node
// stays null and no tap is wired; Initialize, InitPositionBuy and PointTail check node for that
// case and return without effect.
void DecorationBuyView::OnCreated() {
    ZViewBase::OnCreated();
    if (!panel)
        panel = GetObject()->GetComponent<WidgetPanel>();
    Container* root = panel ? panel->ui() : nullptr;
    node = root ? root->As<Decoration::UI_Buy>() : nullptr;
    if (!node) {
        Log::Error("The buy bubble needs the designed buy component as its panel.");
        return;
    }
    m_WindowOpen = node->m_appear;
    m_WindowClose = node->m_disappear;
    SetOnClick(node->m_buy.Get(), {this, &DecorationBuyView::OnBuy});
    if (node->m_buy) {
        ZIntroHighlight::OnWidget(*node->m_buy, buyIntroSteps);
        // The tap on the button goes no further: the bubble around it takes a tap as one beside the button, and a
        // button that stays open (no advert to show) would close all the same.
        node->m_buy->AddClick({this, [](ClickEvent& click) { click.stopped = true; }});
    }
    SetOnClick(node.Get(), {this, &DecorationBuyView::OnCancel});
}

// The closing flag is reset before anything is checked, so a bubble used again for another group
// takes taps even when the button or the group's row is missing and its texts stay unfilled.
void DecorationBuyView::Initialize(Handle<ZFurnitureGroupView> furnitureGroupView, Vec2 sp) {
    _isClosing = false;
    _furGroupView = furnitureGroupView;
    const Ref<Config::FurnitureGroupConfig::Row> row = furnitureGroupView ? furnitureGroupView->GetRow() : nullptr;
    if (!node || !node->m_buy || !row)
        return;
    if (node->m_buy->m_name)
        node->m_buy->m_name->SetText(Translate(row->Title));
    if (node->m_buy->m_price)
        node->m_buy->m_price->SetText(std::to_string(row->PriceNum));
    PlaySound(windowOpenSound);
    InitPositionBuy(sp);
    _isAdsBuy = row->PriceType == advertPriceType;
    if (node->m_buy->m_show)
        node->m_buy->m_show->SetSelectedIndex(_isAdsBuy ? 1 : 0);
    // An advert price replaces the number written above with the advert label. The offer is
    // tracked here when it appears; the tap on it is tracked separately in OnBuy.
    if (_isAdsBuy) {
        if (node->m_buy->m_price)
            node->m_buy->m_price->SetText(Translate("TID_ADFUNITRUE_BUTTON"));
        TAUtil::TrackAdsBtn(SlotName(SlotType::FurnitureReward));
    }
}

void DecorationBuyView::InitPositionBuy(Vec2 sp) {
    if (!node || !node->m_buy)
        return;
    const Vec2 screen = CurrentStage().ScreenSize();
    // The point counts y from the bottom while the stage counts it from the top, so y is flipped
    // before the conversion: on a screen 1920 high, 1500 becomes 420.
    const Vec2 local = node->StageToLocal({sp.x, screen.y - sp.y});
    const Vec2 size = node->m_buy->Size();
    // A widget's position is its top left corner, so half the button's size is taken off to bring
    // its centre onto the point: local (500, 420) with a button of 200 by 100 gives (400, 370).
    node->m_buy->SetPosition({local.x - size.x * 0.5f, local.y - size.y * 0.5f});
}

void DecorationBuyView::PointTail(BuyBubbleTail towards) {
    if (!node || !node->m_buy || !node->m_buy->m_tail)
        return;
    // The tail is drawn pointing up with its base on the bubble's upper rim; turned about its centre, its base lies
    // on the rim facing the group.
    const Vec2 size = node->m_buy->Size();
    // Worked out in the button's own coordinates, from its top left corner with y growing
    // downwards. For a button of 200 by 100 the centre is (100, -22) for Up, (100, 122) for Down,
    // (-24, 50) for Left and (224, 50) for Right.
    Vec2 centre{size.x / 2, -tailReachAbove};
    float degrees = 0;
    switch (towards) {
    case BuyBubbleTail::Up: break;
    case BuyBubbleTail::Down:
        centre = {size.x / 2, size.y + tailReachAbove};
        degrees = 180;
        break;
    case BuyBubbleTail::Left:
        centre = {-tailReachBeside, size.y / 2};
        degrees = -90;
        break;
    case BuyBubbleTail::Right:
        centre = {size.x + tailReachBeside, size.y / 2};
        degrees = 90;
        break;
    }
    Widget& tail = *node->m_buy->m_tail;
    tail.SetRotation(degrees);
    // Half the unturned size is right for each direction because the turn is about the tail's
    // centre, which therefore stays where it is. A tail of 40 by 24 centred on (100, -22) is
    // placed at (80, -34).
    tail.SetPosition(centre - tail.Size() * 0.5f);
}

// The object is switched on before the transition plays, since PlayHideAnimation leaves it
// inactive when it ends.
void DecorationBuyView::PlayShowAnimation() {
    GetObject()->SetActive(true);
    if (m_WindowOpen)
        m_WindowOpen->Play();
}

// The flag is set before the animation starts and cleared when it ends. In between, OnBuy,
// OnCancel, OnFrame and a second hide return early, so one offer is not answered twice while the
// bubble fades.
void DecorationBuyView::PlayHideAnimation() {
    if (_isClosing)
        return;
    _isClosing = true;
    PlayAnimation(m_WindowClose.Get(), {this, [this] {
                                            _isClosing = false;
                                            GetObject()->SetActive(false);
                                        }});
}

void DecorationBuyView::OnBuy() {
    if (_isClosing || !_furGroupView)
        return;
    // The row may be null: the advert branch does not read it, and the other branch needs it for
    // the coin sound alone.
    const Ref<Config::FurnitureGroupConfig::Row> row = _furGroupView->GetRow();
    if (_isAdsBuy) {
        // Counted before the check for an available advert, so taps that find no advert are in the
        // statistics as well.
        TAUtil::TrackAdsBtnClick(SlotName(SlotType::FurnitureReward));
        // Without an advert to show the advert manager says so, and the bubble stays.
        if (!ZAdsManager::CheckCanPlayVideoAds(true, false))
            return;
        // The group is captured with the callback rather than read from _furGroupView later,
        // because Initialize may have given the bubble another group by the time the advert ends.
        const Handle<ZFurnitureGroupView> group = _furGroupView;
        ZAdsManager::ShowRewardVideo(SlotType::FurnitureReward, {this, [this, group] { OnAdvertWatched(group); }}, {},
                                     false);
    } else {
        // The balance is looked at for the sound alone. The request goes out whatever the player
        // owns, so its receiver has to decide whether the group can be paid for.
        const Ref<ZUserData> user = ZGameRuntime::UserData();
        if (user && row && user->GetCoins() > row->PriceNum)
            PlaySound("buy_sound_en");
        GetEventComp().Send(GameEvents::TryBuyFurnitureGroup::Create(true, _furGroupView));
    }
    // Both kinds of purchase come here. For an advert the bubble begins to hide as soon as the
    // video was requested, without waiting for OnAdvertWatched.
    PlayHideAnimation();
    GetEventComp().Send(GameEvents::IntroClickTarget::Create(buyIntroSteps, false));
    PlaySound("ui_furniture_group_buy");
}

// A guide can come up over the bubble once the window that it had stepped aside for has gone, the bubble having been
// opened from a spot beside that window: the bubble goes as a tap beside it would, or the guide could not be followed.
void DecorationBuyView::OnFrame() {
    // The flag is tested first, which spares the walk through the guide's state while the bubble
    // is already leaving.
    if (!_isClosing && HidesGuidesLight())
        OnCancel();
}

// Goes from the running step to its mask and on to the lit widget, and answers false at the first
// link that is missing or inactive. A mask that has stepped aside or lets touches through does not
// count either, as the bubble is then not in the guide's way.
bool DecorationBuyView::HidesGuidesLight() const {
    const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance();
    const Handle<ZIntroLogic> intro = runtime ? runtime->GetLogic<ZIntroLogic>() : nullptr;
    const Handle<ZIntroBase> step = intro ? intro->RunningStep() : nullptr;
    if (!step || !step->IsExecuted() || step->IsFinished())
        return false;
    const Handle<ZIntroMask> mask = step->Mask();
    if (!mask || !mask->GetObject()->IsActiveInHierarchy() || mask->IsSteppedAside() || !mask->IsBlockTouch)
        return false;
    const Handle<ZIntroHighlight> marker = mask->MaskMarker();
    const Widget* lit = marker ? marker->widget.Get() : nullptr;
    // Climbs from the lit widget through its parents. Meeting the bubble's own root means that the
    // light is on a part of the bubble, such as the buy button, and the guide can be followed with
    // the bubble open.
    for (const Widget* widget = lit; widget; widget = widget->Parent().Get())
        if (widget == node.Get())
            return false;
    // A shade without a lit widget skips the loop and yields false, so it does not close the
    // bubble.
    return lit != nullptr;
}

// Works with the group captured when the advert was started. A group that has gone by then is
// reported with ids of 0, and the purchase event is still sent, so its receiver must cope with a
// null group.
void DecorationBuyView::OnAdvertWatched(Handle<ZFurnitureGroupView> furnitureGroupView) {
    const Ref<ZFurnitureGroupData> data = furnitureGroupView ? furnitureGroupView->GetData() : nullptr;
    TAUtil::Track("furniture_gain", Json{{"floor_id", data && data->roomData() ? data->roomData()->id() : 0},
                                         {"slot_id", data ? data->id() : 0},
                                         {"reward_type", "ads_furnitrue"}});
    GetEventComp().Send(GameEvents::AdsBuyFurnitureGroup::Create(true, furnitureGroupView));
}

// Reached by a tap beside the button and from OnFrame. The declined group travels with the event,
// so it is sent even though nothing was bought.
void DecorationBuyView::OnCancel() {
    if (_isClosing)
        return;
    GetEventComp().Send(GameEvents::TryBuyFurnitureGroup::Create(false, _furGroupView));
    PlayHideAnimation();
}

void DecorationBuyMediator::Inject(Injector&) {
    view = GetView().As<DecorationBuyView>();
}

// DecorationProgressView

void DecorationProgressView::Describe(Description<DecorationProgressView>& type) {
    type.Base<FPopupView>();
}

// The room is read once and kept, so the start of the bar, its end and the rewards all belong to
// the same room even if the player's current room changes while the window is open.
void DecorationProgressView::OnCreated() {
    FPopupView::OnCreated();
    _panel = uiNode ? uiNode->As<Decoration::UI_ProgressPanel>() : nullptr;
    _currentRoomData = CurrentRoomOfPlayer();
    RegisterOnClose({this, &DecorationProgressView::OnClosed});
}

// The callback and the story flag are stored first, because SetDecorateProgress may close the
// window straight away and OnClosed reads both.
void DecorationProgressView::Initialize(Action callBack, Vec2 buyIconPosition, bool hasStory) {
    this->callBack = std::move(callBack);
    this->hasStory = hasStory;
    SetDecorateProgress();
}

void DecorationProgressView::SetDecorateProgress() {
    // A second run would add another set of lines and gifts to the bar and play the animation
    // again.
    if (!_firstShow)
        return;
    _firstShow = false;
    ProgressBar* bar = _panel ? _panel->m_decorationProgress.Get() : nullptr;
    const Ref<Config::RoomConfig::Row> row = _currentRoomData ? _currentRoomData->entry() : nullptr;
    // Without a bar or a room row there is nothing to animate. Closing, rather than just
    // returning, lets OnClosed run the callback, so whoever waits for this window can go on.
    if (!bar || !row) {
        Close();
        return;
    }
    const size_t groups = _currentRoomData->furnitureGroups().size();
    const size_t decorated = _currentRoomData->decoratedFurnitureGroups().size();
    // The bar starts one group short of the present state, so that the latest group is seen to
    // fill it: 4 decorated groups out of 8 start at 3 / 8 = 0.375. A room without groups starts at
    // 0, which avoids a division by zero.
    lastProgress = groups == 0 ? 0 : (static_cast<float>(decorated) - 1) / static_cast<float>(groups);
    ratios = row->ProgressRewadsRatio;
    bar->SetMax(1);
    bar->SetValue(lastProgress);
    const Vec2 size = bar->Size();
    // A line marks each milestone but the last, and a gift sits midway between its milestone and
    // the one before. With ratios 0.3, 0.6 and 1 on a bar 500 wide, the lines are at 150 and 300
    // and the gifts at 75, 225 and 400.
    for (size_t i = 0; i < ratios.size(); ++i) {
        if (i + 1 < ratios.size())
            if (std::unique_ptr<Decoration::UI_CompLine> line = Decoration::UI_CompLine::CreateInstance()) {
                line->SetName("CompLine");
                line->SetPosition({ratios[i] * size.x, size.y * 0.5f});
                bar->AddChild(std::move(line));
            }
        if (std::unique_ptr<Decoration::UI_CompGift> gift = Decoration::UI_CompGift::CreateInstance()) {
            const float before = i == 0 ? 0 : ratios[i - 1];
            // The index in the name is how OnBarFilled finds this marker again.
            gift->SetName("Gift" + std::to_string(i));
            gift->SetPosition({(ratios[i] + before) / 2 * size.x, size.y * 0.5f});
            // Judged by the starting value, so a gift that is reached just now stays unlit until
            // the bar has arrived at it.
            if (gift->m_ctrl_icon_state)
                gift->m_ctrl_icon_state->SetSelectedIndex(ratios[i] <= lastProgress ? 1 : 0);
            bar->AddChild(std::move(gift));
        }
    }
    const float progress = _currentRoomData->DecorateProgress();
    Tweens::Value(lastProgress, progress, barSeconds, {bar, [bar](float value) { bar->SetValue(value); }})
        .SetEase(Ease::Linear)
        .SetTarget(bar)
        .OnComplete({this, &DecorationProgressView::OnBarFilled});
}

void DecorationProgressView::OnBarFilled() {
    ProgressBar* bar = _panel ? _panel->m_decorationProgress.Get() : nullptr;
    const Ref<Config::RoomConfig::Row> row = _currentRoomData ? _currentRoomData->entry() : nullptr;
    if (!bar || !row) {
        Close();
        return;
    }
    const float progress = _currentRoomData->DecorateProgress();
    int reached = -1;
    for (size_t i = 0; i < ratios.size(); ++i)
        if (auto* gift = GiftMarker(*bar, "Gift" + std::to_string(i)))
            if (gift->m_ctrl_icon_state)
                gift->m_ctrl_icon_state->SetSelectedIndex(ratios[i] <= progress ? 1 : 0);
    // Finds the highest milestone passed by this step, above lastProgress and up to progress. With
    // ratios 0.3, 0.6 and 1 and a step from 0.5 to 0.6 it is index 1; 0.3 was passed before.
    // Searching from the top yields one reward even if a step passes several milestones.
    for (int i = static_cast<int>(ratios.size()) - 1; i >= 0; --i)
        if (ratios[static_cast<size_t>(i)] <= progress && ratios[static_cast<size_t>(i)] > lastProgress) {
            reached = i;
            break;
        }
    // The reward list may be shorter than the list of ratios; a milestone without an entry counts
    // as no reward, and the window just closes.
    const Ref<Common::Item> item = reached >= 0 && static_cast<size_t>(reached) < row->ProgressRewads.size()
                                       ? row->ProgressRewads.at(static_cast<size_t>(reached))
                                       : nullptr;
    if (!item) {
        Close();
        return;
    }
    // Registered before the award window is requested, so that its closing cannot be missed; this
    // window stays open underneath until then.
    GetEventComp().Listen<Home::Windows::Award::OnAwardWindowClosed>({this, [this]() { Close(); }});
    ZPopups::ShowAtHead(PopupType::Award, AwardContext({item}, SlotType::DecorationProgressReward));
}

// The callback comes last, after the home screen has been told, so it finds that event already
// sent.
void DecorationProgressView::OnClosed() {
    if (!hasStory)
        GetEventComp().Send(GameEvents::AdjustMainDialogUiAccordingToDecorationSelectPanelVisibility::Create(false));
    if (callBack)
        callBack();
}

Handle<PopupView> DecorationProgressMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void DecorationProgressMediator::Inject(Injector&) {
    view = GetView().As<DecorationProgressView>();
}

// The pointer form of any_cast gives null for a context of another type instead of throwing. The
// data then stays null, and OnPopupShown runs the window without a callback and as if no story
// followed.
void DecorationProgressMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    if (view)
        if (const Ref<DecorationProgressViewData>* context =
                std::any_cast<Ref<DecorationProgressViewData>>(&view->Context))
            data = *context;
}

void DecorationProgressMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    if (!view)
        return;
    if (data)
        view->Initialize(data->callBack, data->buyIconPosition, data->hasStory);
    else
        view->Initialize({}, {0, 0}, false);
}

// The canvas bubble

void ZDecorationPanelBase::Describe(Description<ZDecorationPanelBase>& type) {
    type.Field("movable", &ZDecorationPanelBase::movable)
        .Field("appearAnimation", &ZDecorationPanelBase::appearAnimation)
        .Field("disappearAnimation", &ZDecorationPanelBase::disappearAnimation);
}

void ZDecorationPanelBase::PlayShowAnimation() {
    if (!appearAnimation.empty())
        PlayAnimation(appearAnimation, {});
}

void ZDecorationPanelBase::PlayHideAnimation(Action callback) {
    if (_isClosing)
        return;
    _isClosing = true;
    if (disappearAnimation.empty())
        return;
    PlayAnimation(disappearAnimation, {this, [this, callback] {
                                           // The flag and the object are put in their final state
                                           // before the callback runs, so a callback that shows
                                           // the panel again is not undone afterwards.
                                           _isClosing = false;
                                           GetObject()->SetActive(false);
                                           if (callback)
                                               callback();
                                       }});
}

namespace {

// An object without a RectTransform yields an empty rectangle, so the placement code can go on
// calculating without a check of its own.
Rect OwnRect(const SceneObject& object) {
    const Handle<RectTransform> rect = object.GetComponent<RectTransform>();
    return rect ? rect->LocalRect() : Rect{};
}

void Show(const Handle<SceneObject>& object, bool shown) {
    if (object)
        object->SetActive(shown);
}

} // namespace

void ZDecorationPanelBase::InitPositionLeftRight(Handle<ZFurnitureGroupView> view, Handle<SceneObject> leftTriangle,
                                                 Handle<SceneObject> rightTriangle) {
    if (!view || !movable)
        return;
    const Rect panel = OwnRect(*GetObject());
    const Rect group = view->GetBoundRect(*GetObject());
    const Rect bubble = OwnRect(*movable);
    Vec3 position = movable->localPosition;
    // The bubble goes to the right if it fits there with 20 to spare. In a panel from -400 to 400,
    // with a bubble 150 wide and a group from 100 to 200, 400 exceeds 370 and the bubble is
    // centred on 275; a group from 150 to 250 needs 420, so the bubble goes left, to 75.
    if (panel.x + panel.width > group.x + group.width + bubble.width + 20) {
        Show(leftTriangle, true), Show(rightTriangle, false);
        position.x = group.x + group.width + bubble.width * 0.5f;
    } else {
        Show(leftTriangle, false), Show(rightTriangle, true);
        position.x = group.x - bubble.width * 0.5f;
    }
    position.y = group.y + group.height * 0.5f;
    movable->localPosition = position;
}

void ZDecorationPanelBase::InitPositionTopBottom(Handle<ZFurnitureGroupView> view, Handle<SceneObject> topTriangle,
                                                 Handle<SceneObject> bottomTriangle) {
    if (!view || !movable)
        return;
    const Rect p = OwnRect(*GetObject());
    const Rect g = view->GetBoundRect(*GetObject());
    const Rect b = OwnRect(*movable);
    Handle<SceneObject> shown;
    float y = 0;
    // Tries the side of lower y first, then the other. In a panel from -500 to 500, with a bubble
    // 200 high and a group from -50 to 50, the first test holds and y becomes max(-350, -200) =
    // -200; the first term keeps the bubble off the panel's edge.
    if (p.y <= g.y - b.height - 10) {
        shown = topTriangle;
        y = std::max(p.y + b.height * 0.5f + 50, g.y - b.height * 0.5f - 50);
    } else if (p.y + p.height >= g.y + g.height + b.height + 10) {
        shown = bottomTriangle;
        y = std::min(p.y + p.height - b.height * 0.5f - 70, g.y + g.height + b.height * 0.5f + 50);
    } else {
        // Neither side has room, so the bubble rests 10 from the panel's lower y edge and may
        // cover part of the group.
        shown = topTriangle;
        y = p.y + b.height * 0.5f + 10;
    }
    Show(topTriangle, shown == topTriangle);
    Show(bottomTriangle, shown == bottomTriangle);
    const float x = g.Center().x;
    // Keeps the bubble 20 inside the panel's sides. With a panel from -400 to 400, a bubble 300
    // wide and a group centred on -350, the bubble's centre moves to -230.
    float clamped = x;
    if (x - b.width / 2 < p.x + 20)
        clamped = p.x + 20 + b.width / 2;
    if (x + b.width / 2 > p.x + p.width - 20)
        clamped = p.x + p.width - 20 - b.width / 2;
    movable->localPosition = {clamped, y, movable->localPosition.z};
    if (shown)
        shown->localPosition.x += x - clamped;
}

void ZDecorationBuyPanel::Describe(Description<ZDecorationBuyPanel>& type) {
    type.Base<ZDecorationPanelBase>()
        .Field("furnitureGroupNameText", &ZDecorationBuyPanel::furnitureGroupNameText)
        .Field("costText", &ZDecorationBuyPanel::costText)
        .Field("topTriangle", &ZDecorationBuyPanel::topTriangle)
        .Field("bottomTriangle", &ZDecorationBuyPanel::bottomTriangle)
        .Field("leftTriangle", &ZDecorationBuyPanel::leftTriangle)
        .Field("rightTriangle", &ZDecorationBuyPanel::rightTriangle)
        .Field("coinIcon", &ZDecorationBuyPanel::coinIcon)
        .Field("gemIcon", &ZDecorationBuyPanel::gemIcon)
        .Field("specialDesc", &ZDecorationBuyPanel::specialDesc);
}

void ZDecorationBuyPanel::initialize(Handle<ZFurnitureGroupView> view) {
    ZEventManager::Instance()->Send(GameEvents::PlaySound::Create("ui_furniture_to_buy", 1, {}, false));
    // Stored before the row is checked, so that a later onCancel still names the group when there
    // was no row to show.
    m_view = view;
    const Ref<Config::FurnitureGroupConfig::Row> row = view ? view->GetRow() : nullptr;
    if (!row)
        return;
    if (furnitureGroupNameText)
        furnitureGroupNameText->text = Translate(row->Title);
    // A special price shows neither icon, since it is not paid in coins or gems.
    Show(coinIcon, row->PriceType == KEY_PRICE_TYPE_COIN);
    Show(gemIcon, row->PriceType == KEY_PRICE_TYPE_GEM);
    if (costText)
        costText->text = std::to_string(row->PriceNum);
    // An empty description and the word _null both mean that there is none; the text object then
    // keeps what it shows.
    if (specialDesc && !row->PriceTypeDesc.empty() && row->PriceTypeDesc != "_null")
        specialDesc->text = Translate(row->PriceTypeDesc);
    if (movable)
        movable->localScale = Vec3(1);
    InitPositionBuy(view);
}

void ZDecorationBuyPanel::InitPositionBuy(Handle<ZFurnitureGroupView> view) {
    if (!view || !movable)
        return;
    const Rect b = OwnRect(*movable);
    const Rect g = view->GetBoundRect(*GetObject());
    const Rect p = OwnRect(*GetObject());
    // All four are switched off first, so that a triangle from an earlier placement does not stay
    // beside the one chosen below.
    for (const Handle<SceneObject>& triangle : {topTriangle, bottomTriangle, leftTriangle, rightTriangle})
        Show(triangle, false);
    const Vec2 centre = g.Center();
    Vec2 at;
    // True when the group's centre is nearer to the panel's lower y edge than twice the bubble's
    // height. With a panel starting at -500 and a bubble 200 high, that is a centre below -100;
    // the bubble then takes the side of higher y.
    if (2 * b.height > centre.y - p.y) {
        Show(bottomTriangle, true);
        at = {centre.x, g.y + g.height + b.height * 0.5f + bubbleGap};
    } else {
        // The width that must be free on either side of the group's centre. A bubble 300 wide
        // centred there reaches out 150, and 210 is asked for, which leaves 60 spare; with less,
        // the bubble goes beside the group, away from the near edge.
        const float w = 2 * b.width / 3 + 10;
        if (w > centre.x - p.x) {
            Show(leftTriangle, true);
            at = {g.x + g.width + b.width * 0.5f + bubbleGap, centre.y};
        } else if (w > p.x + p.width - centre.x) {
            Show(rightTriangle, true);
            at = {g.x - b.width * 0.5f - bubbleGap, centre.y};
        } else {
            Show(topTriangle, true);
            at = {centre.x, g.y - b.height * 0.5f - bubbleGap};
        }
    }
    movable->localPosition = {at.x, at.y, movable->localPosition.z};
}

void ZDecorationBuyPanel::onBuy() {
    if (_isClosing || !m_view)
        return;
    const Ref<Config::FurnitureGroupConfig::Row> row = m_view->GetRow();
    // A group with a special price cannot be bought from here: the player gets a tip, no request
    // is sent, and the panel stays open.
    if (row && row->PriceType == KEY_PRICE_TYPE_SPECIAL) {
        ZEventManager::Instance()->Send(GameEvents::PromptShowTip::Create(Translate("TID_CODE_FURNITURE_LOCKED")));
        return;
    }
    ZEventManager::Instance()->Send(GameEvents::PlaySound::Create("ui_furniture_to_buy", 1, {}, false));
    ZEventManager::Instance()->Send(GameEvents::TryBuyFurnitureGroup::Create(true, m_view));
    PlayHideAnimation({});
}

void ZDecorationBuyPanel::onCancel() {
    if (_isClosing)
        return;
    ZEventManager::Instance()->Send(GameEvents::PlaySound::Create("ui_furniture_to_buy", 1, {}, false));
    ZEventManager::Instance()->Send(GameEvents::TryBuyFurnitureGroup::Create(false, m_view));
    PlayHideAnimation({});
}

bool DecorationBuyView::IsClosing() const {
    return _isClosing;
}

// Holds what the last Initialize that found a row decided, and false before the first one.
bool DecorationBuyView::IsAdsBuy() const {
    return _isAdsBuy;
}

auto DecorationBuyView::GroupView() const -> Handle<ZFurnitureGroupView> {
    return _furGroupView;
}

auto DecorationProgressMediator::GetPopupType() const -> PopupType {
    return PopupType::Decoration_Progress;
}
