/*
 * Drives the dialogs that follow a won level and the banner between two pages. The success dialog
 * listens for board events, flies coins to its counter and recounts the sum; Finish then closes
 * it, on a coin level with a multiplier only after counting the sum up. Its Init has to come
 * before Finish, since the layout, the multiplier and the counter to fly to depend on the map
 * controller stored there. The completion dialog shows a sum given by its caller, and Continue
 * passes through the rating prompt and a closing animation before the caller's callback runs.
 */
#include "match3/dialogs/ZM3GameLevelCompleteDialog.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/scene/GameObjectUtils.h"
#include "events/Framework.h"
#include "events/Match3.h"
#include "events/PlayerData.h"
#include "events/Sharing.h"
#include "live/ZPopDialogLogic.h"
#include "match3/dialogs/M3DialogKit.h"
#include "match3/rules/board/ZEraseElement.h"
#include "match3/rules/flow/ZEraseGoal.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/session/ZEraseManager.h"
#include "match3/session/ZEraseMapController.h"
#include "match3/view/ZEraseMapBoard.h"
#include "platform/animation/Animation.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/scene/Description.h"
#include "platform/scene/TreeBuilder.h"
#include "platform/tween/Tweens.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "playerdata/labels/ZUserResLabel.h"
#include "schema/tables/Match3.h"
#include "tables/Table.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizeLabel.h"

namespace {

using namespace M3DialogKit;

// A coin goal whose current count is 7 adds 70 coins.
constexpr int32_t coinsPerPiece = 10;
// With a multiplier the four times below add up: 0.8 + 1.0 + 1.0 + 0.5 = 3.3 seconds from Finish
// to the request to close.
constexpr float finishDelay = 0.8f;
constexpr float multiplyWait = 1.0f;
constexpr float multiplyTime = 1.0f;
constexpr float multiplyRest = 0.5f;
constexpr float coinFlyTime = 0.6f;

// The coins of the coin goals counted so far, in coins.
int32_t CountedCoins(const ZEraseRuntimeData& runtime) {
    if (!runtime.goal().IsCoinGoal())
        return 0;
    int32_t sum = 0;
    // A level may have several goals; those of another kind than coins add nothing here.
    for (const ZLevelTargetData& target : runtime.goal().targets())
        if (target.target == ZLvTarget::COIN)
            sum += coinsPerPiece * target.current;
    return sum;
}

// Shared by the success and completion dialogs. A coin level with a multiplier of 1 is not big,
// nor is a missing runtime.
bool IsBig(const ZEraseRuntimeData* runtime) {
    return runtime && runtime->goal().IsCoinGoal() && runtime->glodMultiply() > 1;
}

} // namespace

void Star::Describe(Description<Star>& type) {
    type.Field("root", &Star::root).Field("empty", &Star::empty).Field("full", &Star::full);
}

// ZM3GameSuccessDialog

void ZM3GameSuccessDialog::Describe(Description<ZM3GameSuccessDialog>& type) {
    type.Base<ZGameDialogBase>()
        .Field("coinObj", &ZM3GameSuccessDialog::coinObj)
        .Field("coinObjBig", &ZM3GameSuccessDialog::coinObjBig)
        .Field("coinLabel", &ZM3GameSuccessDialog::coinLabel)
        .Field("fxMul2", &ZM3GameSuccessDialog::fxMul2)
        .Field("fxMul3", &ZM3GameSuccessDialog::fxMul3);
}
REGISTER_COMPONENT(ZM3GameSuccessDialog);

void ZM3GameSuccessDialog::OnCreated() {
    ZGameDialogBase::OnCreated();
    StyleTexts(*GetObject());
    SetIgnoreMask(true);
}

void ZM3GameSuccessDialog::OnViewStarted() {
    ZGameDialogBase::OnViewStarted();
    ZGameEventComponent& events = GetEventComp();
    events.Listen<GameEvents::EraseIncreaseTargetDisplay>({this, [this](GameEvents::EraseIncreaseTargetDisplay* event) {
                                                               // Progress on other targets cannot change the sum,
                                                               // so it is ignored.
                                                               if (event && event->target == ZLvTarget::COIN)
                                                                   SyncCoin();
                                                           }});
    events.Listen<GameEvents::EraseCoinExplore>({this, [this](GameEvents::EraseCoinExplore* event) {
                                                     if (event)
                                                         OnCoinExplore(event->element);
                                                 }});
    events.Listen<GameEvents::EraseMagicExplore>({this, [this](GameEvents::EraseMagicExplore* event) {
                                                      if (event)
                                                          OnMagicExplore(event->element);
                                                  }});
}

// Nothing is added here: coin pieces are counted through the goal's own progress, which SyncCoin
// reads again when the coin arrives.
void ZM3GameSuccessDialog::OnCoinExplore(const Ref<ZEraseElement>& element) {
    FlyCoin(element, {this, &ZM3GameSuccessDialog::SyncCoin});
}

void ZM3GameSuccessDialog::OnMagicExplore(const Ref<ZEraseElement>& element) {
    // A missing element, or one that converts to no coins, leaves both the sum and the screen as
    // they are.
    const int32_t coins = element ? ZEraseDefine::MagicToCoin(element->name()) : 0;
    if (coins <= 0)
        return;
    // Added before the flight starts, so a recount caused by another coin landing first already
    // includes it. The landing itself only refreshes the label.
    _exploreCoin += coins;
    if (_mapController)
        FlyCoin(element, {this, &ZM3GameSuccessDialog::SyncCoin});
    else
        SyncCoin();
}

void ZM3GameSuccessDialog::FlyCoin(const Ref<ZEraseElement>& element, Action arrived) {
    const Handle<ZEraseMapBoard> board = _mapController ? _mapController->eraseMapBoard() : nullptr;
    const Handle<ZEraseManager> manager = ZEraseManager::Instance();
    const Handle<Camera> camera = manager ? manager->match3Camera() : nullptr;
    const Handle<Canvas> canvas = GetObject()->GetComponentInParent<Canvas>();
    const Handle<SceneObject> parent = _flyTarget ? _flyTarget->Parent() : nullptr;
    if (!element || !board || !camera || !canvas || !parent) {
        // Without a flight the arrival still has to be reported, or the counter would miss this
        // update.
        if (arrived)
            arrived();
        return;
    }
    // The board is seen through its camera; the dialog's canvas lays out in screen pixels from its own corner.
    const Vec2 origin = LaidOutCanvasOrigin(*canvas);
    // Takes the cell from board coordinates to world, then to screen pixels, and last to the
    // canvas by subtracting its corner.
    const Vec2 cell = camera->WorldToScreen(board->Coordinate2WordPos(element->coordinate())) - origin;
    const Vec2 from(parent->WorldToLocal({cell.x, cell.y, 0}));
    const Vec2 to(parent->WorldToLocal(_flyTarget->Position()));
    // The copy becomes a sibling of the counter's coin, so the start and the end of the path are
    // both in the parent's local space.
    const Handle<SceneObject> coin = TreeBuilder::Clone(*_flyTarget, parent.Get());
    coin->name = "flyingCoin";
    coin->SetActive(true);
    RectTransform& rect = RectOf(*coin);
    // With both anchors on the parent's middle, anchoredPosition is an offset from that point,
    // whatever anchors the copied coin had.
    rect.anchorMin = rect.anchorMax = Vec2(0.5f);
    rect.anchoredPosition = from;
    // The tween holds a handle and tests it at each step, because the coin may be destroyed while
    // it flies.
    const Handle<RectTransform> flying = &rect;
    // Moves along a straight line, slow at first: from x 100 to x 300, a t of 0.5 puts the coin at
    // x 200.
    Tweens::Value(0, 1, coinFlyTime,
                  {this,
                   [flying, from, to](float t) {
                       if (flying)
                           flying->anchoredPosition = from + (to - from) * t;
                   }})
        .SetEase(Ease::InSine)
        .SetTarget(coin.Get())
        .OnComplete({this, [coin, arrived] {
                         if (coin)
                             coin->Destroy();
                         if (arrived)
                             arrived();
                     }});
}

void ZM3GameSuccessDialog::Init(ZEraseMapController* mapController) {
    // Stored first, because IsBigLayout and SyncCoin below read the runtime through it. With no
    // controller the dialog takes the plain layout and a sum of 0.
    _mapController = mapController;
    const ZEraseRuntimeData* runtime = _mapController ? _mapController->eraseRuntime().get() : nullptr;
    const auto row = runtime ? Config::Table<Config::M3LevelConfig>::FindBy_Id(runtime->levelId()) : nullptr;
    // A level without a row in the table has no basic coins.
    _baseCoin = row ? row->RewardBasicCoin : 0;
    if (IsBigLayout()) {
        if (const Handle<Animation> animation = GetObject()->GetComponent<Animation>())
            animation->Play("game_success_open_big");
        PlaySound("m_coin_pass_1");
        // Coins fly to the picture of the layout in use; the other one is hidden below.
        _flyTarget = coinObjBig;
    } else {
        PlaySound("m_pass");
        _flyTarget = coinObj;
    }
    Show(coinObjBig, IsBigLayout());
    Show(coinObj, !IsBigLayout());
    SyncCoin();
}

void ZM3GameSuccessDialog::SyncCoin() {
    const ZEraseRuntimeData* runtime = _mapController ? _mapController->eraseRuntime().get() : nullptr;
    // The sum is rebuilt from its three parts each time, so extra calls do no harm. Seven coin
    // pieces, 50 basic coins and 30 from specials give 70 + 50 + 30 = 150.
    _totalCoin = (runtime ? CountedCoins(*runtime) : 0) + _baseCoin + _exploreCoin;
    SetText(coinLabel, std::to_string(_totalCoin));
}

void ZM3GameSuccessDialog::Finish(Action callback) {
    // Kept in a field because the big layout reaches CloseAndCallback only after its delay and
    // count-up.
    _callback = std::move(callback);
    if (!IsBigLayout()) {
        CloseAndCallback();
        return;
    }
    // Leaves the unmultiplied sum on screen for a moment before the count-up begins.
    ComponentExt::Delay(*this, finishDelay, {this, [this] {
                                                 PlaySound("m_coin_pass_2");
                                                 StartRoutine(IncreaseGold());
                                             }});
}

Routine ZM3GameSuccessDialog::IncreaseGold() {
    const int32_t multiplier = Multiplier();
    // There are effects for 2 and 3 only; a higher multiplier still counts up, without an effect.
    Show(fxMul2, multiplier == 2);
    Show(fxMul3, multiplier == 3);
    co_await Seconds(multiplyWait);
    // Read after the wait, so that coins landing in the meantime are part of the starting value.
    const int32_t from = _totalCoin;
    // A sum of 150 with a multiplier of 3 counts from 150 to 450 and passes 300 at a t of 0.5.
    // Only the label changes: _totalCoin stays at 150.
    const int32_t to = _totalCoin * multiplier;
    const Handle<UiText> label = coinLabel;
    const auto sequence = Tweens::NewSequence().SetTarget(this);
    sequence.Append(Tweens::Value(0, 1, multiplyTime,
                                  {this,
                                   [label, from, to](float t) {
                                       SetText(label,
                                               std::to_string(static_cast<int32_t>(static_cast<float>(from) +
                                                                                   static_cast<float>(to - from) * t)));
                                   }})
                        .SetEase(Ease::InSine));
    // The steps above go through float and cut off fractions, so the exact result is written once
    // more at the end.
    sequence.AppendCallback({this, [label, to] { SetText(label, std::to_string(to)); }});
    sequence.AppendInterval(multiplyRest);
    sequence.AppendCallback({this, &ZM3GameSuccessDialog::CloseAndCallback});
}

void ZM3GameSuccessDialog::CloseAndCallback() {
    // Taken out of the field before anything else runs, so a second call finds no callback to run
    // again.
    const Action callback = _callback;
    _callback = {};
    const Handle<ZUIManager> dialogs = ZUIManager::Instance();
    if (!dialogs) {
        // With no manager there is nothing to pop, but the caller still waits for its answer.
        if (callback)
            callback();
        return;
    }
    dialogs->PopDialog(Handle<ZGameDialogBase>(this), {dialogs.Get(), [callback] {
                                                           if (callback)
                                                               callback();
                                                       }});
}

// The sum as of the last SyncCoin, before the multiplier.
int32_t ZM3GameSuccessDialog::totalCoin() const {
    return _totalCoin;
}

bool ZM3GameSuccessDialog::IsBigLayout() const {
    return IsBig(_mapController ? _mapController->eraseRuntime().get() : nullptr);
}

// Without a controller the factor is 1, which leaves the sum unchanged.
int32_t ZM3GameSuccessDialog::Multiplier() const {
    return _mapController ? _mapController->eraseRuntime()->glodMultiply() : 1;
}

// ZM3NextPageDialog

void ZM3NextPageDialog::Describe(Description<ZM3NextPageDialog>& type) {
    type.Base<ZGameDialogBase>();
}
REGISTER_COMPONENT(ZM3NextPageDialog);

void ZM3NextPageDialog::OnCreated() {
    ZGameDialogBase::OnCreated();
    StyleTexts(*GetObject());
}

void ZM3NextPageDialog::OnViewStarted() {
    ZGameDialogBase::OnViewStarted();
    PlaySound("m_next");
}

void ZM3NextPageDialog::OnAppearFinished() {
    ZGameDialogBase::OnAppearFinished();
    // The stay is counted from the end of the appearing animation, so the banner is fully visible
    // for the whole of STAY_TIME.
    ComponentExt::Delay(*this, STAY_TIME, {this, [this] { CloseDialog(); }});
}

// ZM3GameLevelCompleteDialog

void ZM3GameLevelCompleteDialog::Describe(Description<ZM3GameLevelCompleteDialog>& type) {
    type.Base<ZGameDialogBase>()
        .Field("coinLabel", &ZM3GameLevelCompleteDialog::coinLabel)
        .Field("winCountLabel", &ZM3GameLevelCompleteDialog::winCountLabel)
        .Field("winShareRoot", &ZM3GameLevelCompleteDialog::winShareRoot)
        .Field("coinImg", &ZM3GameLevelCompleteDialog::coinImg)
        .Field("coinImgBig", &ZM3GameLevelCompleteDialog::coinImgBig)
        .Handler("OnContinue", &ZM3GameLevelCompleteDialog::OnContinue)
        .Handler("OnShareWin", &ZM3GameLevelCompleteDialog::OnShareWin);
}
REGISTER_COMPONENT(ZM3GameLevelCompleteDialog);

void ZM3GameLevelCompleteDialog::OnCreated() {
    ZGameDialogBase::OnCreated();
    StyleTexts(*GetObject());
    WireButton(GetObject(), "panel/continue", {this, &ZM3GameLevelCompleteDialog::OnContinue});
    WireButton(GetObject(), "panel/share", {this, &ZM3GameLevelCompleteDialog::OnShareWin});
}

void ZM3GameLevelCompleteDialog::Init(const Ref<ZEraseRuntimeData>& runtime, int32_t coin, int32_t failedCount,
                                      Action callback) {
    _runtime = runtime;
    _callback = std::move(callback);
    // Both flags start again with each Init; Continue stays locked until _shareChecked is set at
    // the end of the opening animation.
    _continueTaped = false;
    _shareChecked = false;
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    // The coins won are expected to be in the player's balance already, so the counter starts from
    // the amount before them: a balance of 1150 with 150 won starts at 1000.
    if (const Handle<ZUserResLabel> counter =
            GetObject()->GetComponentInChildren<ZUserResLabel>(Search::IncludeInactive))
        counter->SetInitValue((player ? player->GetCoins() : 0) - coin);
    SetText(coinLabel, std::to_string(coin));
    Show(winShareRoot, false);
    const Ref<ZM3UserData> record = ZM3UserData::Current();
    if (winCountLabel)
        ZLocalizeLabel::SetText(*winCountLabel, "TID_CODE_SHARE_CONSTANT", record ? record->GetWinCount() : 0);
    // The share button stays hidden unless this event comes. The listener is in place before
    // ShareTryM3Win is sent, so an event raised in reply finds it.
    GetEventComp().Listen<GameEvents::ShareShowM3WinConstantButton>({this, [this]() { Show(winShareRoot, true); }});
    _isCoinLevel = runtime && runtime->goal().IsCoinGoal();
    // The two coin pictures lie on one spot; only the one of this layout is shown, or they draw as one thick coin.
    if (coinImg)
        Show(Handle<SceneObject>(coinImg->GetObject()), !_isCoinLevel);
    if (coinImgBig)
        Show(Handle<SceneObject>(coinImgBig->GetObject()), _isCoinLevel);
    // This is narrower than _isCoinLevel: a coin level with a multiplier of 1 shows the big coin
    // picture but opens with the plain sound and animation.
    const bool big = IsBig(runtime.get());
    PlaySound(big ? "m_coin_pass_3" : "m_pass_reward");
    PlayAnimation(big ? "game_level_complete_open_big" : "game_level_complete_open",
                  {this, [this, runtime, failedCount] {
                       _shareChecked = true;
                       GetEventComp().Send(GameEvents::ShareTryM3Win::Create(runtime, failedCount));
                   }});
}

void ZM3GameLevelCompleteDialog::OnContinue() {
    const Handle<ZUIManager> dialogs = ZUIManager::Instance();
    // A press counts only while this dialog is on top, after the opening animation has finished,
    // and once.
    if (!dialogs || dialogs->GetTop().Get() != this || !_shareChecked || _continueTaped)
        return;
    _continueTaped = true;
    // Cleared before the event is sent, because the prompt may answer during the send and that
    // answer must not be wiped out.
    _rateAnswered = false;
    GetEventComp().Send(GameEvents::TryRateIt::Create({this, [this] { OnRateAnswered(true); }},
                                                      {this, [this] { OnRateAnswered(false); }}));
    // Nothing in the game may answer the rating prompt; one that does answers at once or shows its own window over
    // this one. Without either, the prompt counts as declined, so that the level can end.
    if (!_rateAnswered && dialogs->GetTop().Get() == this)
        OnRateAnswered(false);
}

void ZM3GameLevelCompleteDialog::OnRateAnswered(bool agreed) {
    // The first answer wins. A prompt that answers after it was taken as declined must not close
    // the level a second time.
    if (_rateAnswered)
        return;
    _rateAnswered = true;
    if (!agreed) {
        // The advert follows only a declined prompt, and only while GetEntryOpenByLevel is false
        // for the player's level, taken as 0 without a player. Its delay is bound to the manager,
        // since 2.8 seconds outlast the 1.5 after which this dialog is popped.
        const Ref<ZUserData> player = ZGameRuntime::UserData();
        if (!ZNewFeatureUtils::GetEntryOpenByLevel(player ? player->GetLevel() : 0))
            if (const Handle<ZUIManager> dialogs = ZUIManager::Instance())
                ComponentExt::Delay(*dialogs, INTERSTITIAL_DELAY, {dialogs.Get(), [dialogs] {
                                                                       auto advert =
                                                                           GameEvents::ZGA_ShowInterstitial::Create();
                                                                       advert->adSlot = "level_complete";
                                                                       dialogs->GetEventComp().Send(std::move(advert));
                                                                   }});
    }
    // Agreeing and declining both lead on from here.
    doCommonActionsWhenContinue();
}

void ZM3GameLevelCompleteDialog::doCommonActionsWhenContinue() {
    PlayAnimation(_isCoinLevel ? "game_level_complete_open_big_A" : "game_level_complete_open_A", {});
    // The coins take off from the picture this layout shows, or from the origin if it has none.
    const Handle<RectTransform> from = _isCoinLevel ? coinImgBig : coinImg;
    GetEventComp().Send(GameEvents::UserAddItemWithAnim::Create(Common::ItemType::coin, 0, "",
                                                                from ? from->GetObject()->Position() : Vec3{0}));
    // Gives the closing animation and the flying coins time to play before the dialog is popped.
    ComponentExt::Delay(*this, CLOSE_DELAY, {this, [this] {
                                                 PlaySound("m_coin_pass_4");
                                                 // Copied so that the callback run after the pop
                                                 // needs nothing from this dialog.
                                                 const Action callback = _callback;
                                                 if (const Handle<ZUIManager> dialogs = ZUIManager::Instance())
                                                     dialogs->PopDialog(Handle<ZGameDialogBase>(this),
                                                                        {dialogs.Get(), [callback] {
                                                                             if (callback)
                                                                                 callback();
                                                                         }});
                                             }});
}

void ZM3GameLevelCompleteDialog::OnShareWin() {
    GetEventComp().Send<GameEvents::ShareM3WinConstant>();
}

bool ZM3GameLevelCompleteDialog::continueTaped() const {
    return _continueTaped;
}

bool ZM3GameLevelCompleteDialog::shareChecked() const {
    return _shareChecked;
}
