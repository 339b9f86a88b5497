/*
 * Runs the in-level window that sells boosters, either as a store product or, while a cool-down
 * runs, for gems or a rewarded advert. The view turns button clicks into signals; the mediator
 * answers them, picks the face in OnPopupShown and pays out. Advert and gem payouts end in
 * OnBuySuccess, a store purchase in OnPurchaseFinished, and each path must first get true from
 * ChooseOutcome. The two classes share OnGiftExit: the mediator sets it, and the view reads it
 * after the closing animation to request the window again when the store offer was dismissed.
 */
#include "tile/windows/TileBuyPropsView.h"

#include "analytics/TAUtil.h"
#include "analytics/ZSorvellLogic.h"
#include "core/scene/GameObjectUtils.h"
#include "core/time/ServerTimeTranslator.h"
#include "events/Framework.h"
#include "events/Store.h"
#include "platform/base/Time.h"
#include "platform/scene/Description.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZM3UserData.h"
#include "schema/records/Common.h"
#include "schema/tables/Game.h"
#include "schema/tables/Store.h"
#include "store/ZIAP.h"
#include "tables/Table.h"
#include "tile/InGameLevelSubSystem.h"
#include "tile/M3GameManager.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Match3.h"

#include <fmt/format.h>

REGISTER_COMPONENT(TileBuyPropsView);

namespace {

// Serves as the config key, as the context of the repeated popup request and as the fallback when
// the popup arrives without a booster id.
constexpr const char* boosterId = "auto_match";
constexpr const char* advertSlot = "BuyProps";
constexpr int32_t boosterItemId = 19;
constexpr float advertButtonRest = 2;
// A gem purchase in the same or the next server second as the last one is a repeated press.
constexpr int64_t gemClickRest = 1;

Ref<Config::BoosterConfig::Row> Booster() {
    return Config::Table<Config::BoosterConfig>::FindBy_Id(boosterId);
}

Ref<Config::IapStoreConfig::Row> Product() {
    return Config::Table<Config::IapStoreConfig>::FindBy_Id(TileBuyPropsMediator::productId);
}

// Counts only the first reward entry of the product. A missing product, an empty reward list or a
// null first entry gives 0.
int32_t ProductBoosters() {
    const auto product = Product();
    return product && !product->Reward.empty() && product->Reward.front() ? product->Reward.front()->Num : 0;
}

// The setting is in seconds and is widened before the multiplication, so the product is computed
// in 64 bits: 300 becomes 300000. Without a settings row the result is 0, which leaves no
// cool-down.
int64_t GiftCooldownMilliseconds() {
    const auto settings = Config::Table<Config::GameConfig>::FindBy_Id(1);
    return settings ? int64_t(settings->PropGiftCD) * 1000 : 0;
}

// Raises the running level's own booster count; without a board it does nothing. The player's
// saved count is separate, see OnBuySuccess.
void AddToBoard(int32_t count) {
    if (const Handle<M3GameManager> board = M3GameManager::Instance())
        board->PropsNumber += count;
}

} // namespace

void TileBuyPropsView::OnCreated() {
    FPopupView::OnCreated();
    // node stays null when there is no UI of the expected type. No handlers are attached then, and
    // CreateEffect and OnPopupShown check it again.
    node = uiNode ? uiNode->As<Match3::UI_Match3Prop>() : nullptr;
    if (!node)
        return;
    SetOnClick(node->m_closeButton.Get(), {this, [this] { CloseButtonClicked.Dispatch(); }});
    // The button is disabled before the signal goes out and comes back after advertButtonRest
    // seconds, whatever the advert does, so a quick second tap does not dispatch again.
    SetOnClick(node->m_ctrlopen.Get(), {this, [this] {
                                            node->m_ctrlopen->SetEnabled(false);
                                            ComponentExt::Delay(*this, advertButtonRest,
                                                                {this, [this] { node->m_ctrlopen->SetEnabled(true); }});
                                            AdButtonClicked.Dispatch();
                                        }});
    SetOnClick(node->m_giftBuy.Get(), {this, [this] { BuyButtonClicked.Dispatch(); }});
    SetOnClick(node->m_ctrlbuy.Get(), {this, [this] { DiamBuyButtonClicked.Dispatch(); }});
    InitView();
}

void TileBuyPropsView::InitView() {
    node->m_ctrltitle->SetText(LocalizationUtil::Translate("TID_MATCH3PROP_TITLE"));
    node->m_text->SetText(LocalizationUtil::Translate("TID_MATCH3PROP_TEXT"));
    node->m_ctrlbuy->SetTitle(LocalizationUtil::Translate("TID_MATCH3PROP_BTN"));
}

// Makes the effect at most once while _effectObj is held, so OnPopupShown can call it on each
// showing.
void TileBuyPropsView::CreateEffect() {
    if (_effectObj || !node || !node->m_reward)
        return;
    _effectObj = TileWindowEffects::Make(*this, "Sfx_WC_UI_Common_lamp_bulb_ML", node->m_reward->m_holder.Get());
}

void TileBuyPropsView::OnCloseAnimComplete() {
    // Read before the base call, so the decision rests on the flag as it stood when the animation
    // ended.
    const bool offerGems = OnGiftExit;
    FPopupView::OnCloseAnimComplete();
    if (offerGems && popupRequests)
        popupRequests->Dispatch(MakeRef<ShowPopupData>(PopupType::Tile_BuyProps, std::string(boosterId),
                                                       PopupPriorityType::Critical, PopupAction::Tail, false,
                                                       GameState::All));
}

// Sets the typed view that OnRegister, OnRemove and the handlers dereference without a check, so
// it has to run before them.
void TileBuyPropsMediator::Inject(Injector& inject) {
    TilePopupMediator::Inject(inject);
    view = GetView().As<TileBuyPropsView>();
}

void TileBuyPropsMediator::OnRegister() {
    TilePopupMediator::OnRegister();
    // Lets the view request the next popup by itself once its closing animation is over.
    view->popupRequests = ShowPopupSignal;
    view->CloseButtonClicked.AddListener({this, &TileBuyPropsMediator::OnClose});
    view->AdButtonClicked.AddListener({this, &TileBuyPropsMediator::OnAdClicked});
    view->BuyButtonClicked.AddListener({this, &TileBuyPropsMediator::OnBuyClicked});
    view->DiamBuyButtonClicked.AddListener({this, &TileBuyPropsMediator::OnContinueClicked});
    // Reported to the BI collector whichever face the window then shows.
    const auto product = Product();
    ZSorvellLogic::PURCHASE_EXPOSURE(SlotName(SlotType::BuyProps), std::to_string(productId),
                                     fmt::format("{}", product ? product->PurchaseDollar : 0.f));
}

void TileBuyPropsMediator::OnRemove() {
    view->CloseButtonClicked.RemoveListener({this, &TileBuyPropsMediator::OnClose});
    view->AdButtonClicked.RemoveListener({this, &TileBuyPropsMediator::OnAdClicked});
    view->BuyButtonClicked.RemoveListener({this, &TileBuyPropsMediator::OnBuyClicked});
    view->DiamBuyButtonClicked.RemoveListener({this, &TileBuyPropsMediator::OnContinueClicked});
    TilePopupMediator::OnRemove();
}

void TileBuyPropsMediator::OnPopupShown(Handle<PopupView> source) {
    TilePopupMediator::OnPopupShown(source);
    // any_cast matches the exact type, so a context that holds anything but a std::string, even a
    // const char*, gives null and the fallback id is used.
    const std::string* booster = source ? std::any_cast<std::string>(&source->Context) : nullptr;
    _booster = booster ? *booster : boosterId;
    _config = Booster();
    if (!_config || !view->node)
        return;
    const auto& config = _config;
    // Cleared on each showing, so a value left from an earlier close cannot trigger another
    // request.
    view->OnGiftExit = false;
    auto& node = *view->node;
    LevelDataModel& model = LevelDataModel::Instance();
    // The device clock: the cool-down follows the player's own time, in memory only.
    const int64_t now = Time::UtcMilliseconds();
    // PopupTime 0 means the store offer has not been shown yet. With a cool-down of 300 seconds
    // and an offer shown at 1000000, the gem face appears up to 1299999, and from 1300000 the
    // store offer returns.
    if (model.PopupTime != 0 && now < model.PopupTime + GiftCooldownMilliseconds()) {
        _costDiamonds = config->BuyPrice;
        node.m_ctrl_btn->SetSelectedIndex(1);
        node.m_ctrlbuy->m_ctrlnum->SetText(std::to_string(_costDiamonds));
        const std::string advertCount = fmt::format("x{0}", config->AdsNum);
        node.m_ctrlopen->m_numComp->m_ctrlNum->SetText(advertCount);
        node.m_ctrlopen->m_numComp->m_ctrlNum1->SetText(advertCount);
        _count = config->BuyNum;
        // The advert button is shown, and its display reported, only when an advert can be played.
        const bool advert = CanPlayRewardedAdvert(false, true);
        node.m_ctrlopen->SetVisible(advert);
        if (advert)
            TAUtil::TrackAdsBtn(advertSlot);
    } else {
        node.m_ctrl_btn->SetSelectedIndex(0);
        // The cool-down starts when the offer is shown, not when it is bought. That is why the
        // request made after dismissing it normally lands on the gem face, which leaves PopupTime
        // alone.
        model.PopupTime = now;
        _count = ProductBoosters();
        node.m_giftBuy->m_ctrlprice->SetText(ZIAP::Instance().GetLocalizedPriceById(productId));
    }
    const std::string count = fmt::format("X{0}", _count);
    node.m_reward->m_ctrlNum->SetText(count);
    node.m_reward->m_ctrlNum1->SetText(count);
    view->CreateEffect();
}

// Ignored while an advert or gem payment is pending, so the window stays until its callback
// arrives.
void TileBuyPropsMediator::OnClose() {
    if (_paying || !ChooseOutcome())
        return;
    Close();
    // Index 0 is the store offer. Dismissing it asks for the window again, while dismissing the
    // gem face leaves the flag false and ends the chain.
    view->OnGiftExit = view->node && view->node->m_ctrl_btn->SelectedIndex() == 0;
}

void TileBuyPropsMediator::OnAdClicked() {
    if (_paying || OutcomeChosen())
        return;
    TAUtil::TrackAdsBtnClick(advertSlot);
    if (!CanPlayRewardedAdvert(true, true))
        return;
    // Blocks closing, a second advert and a gem payment until one of the two callbacks clears it.
    _paying = true;
    ShowRewardedAdvert(SlotType::BuyProps,
                       {this,
                        [this] {
                            _paying = false;
                            const auto config = Booster();
                            const int32_t count = config ? config->AdsNum : 0;
                            if (!ChooseOutcome())
                                return;
                            OnBuySuccess(count);
                            TAUtil::TrackAdsReward(advertSlot,
                                                   Json::array({Json{{"ItemId", boosterItemId}, {"Num", count}}}));
                        }},
                       {this, [this] { _paying = false; }});
}

void TileBuyPropsMediator::OnContinueClicked() {
    if (_paying || OutcomeChosen())
        return;
    const int64_t now = ServerTimeTranslator::Instance().ServerUnixTimestampSecond();
    // With the last press at second 100, presses at 100 and 101 are dropped and one at 102 passes.
    // The time is stored before the payment, so a failed payment also starts the rest.
    if (now - _lastClickBuyTime <= gemClickRest)
        return;
    _lastClickBuyTime = now;
    _paying = true;
    // Charges the price put on the button by OnPopupShown. A refused payment only clears _paying,
    // so the player can try again or close.
    CostGems(_costDiamonds, {this, [this](bool paid) {
                                 _paying = false;
                                 if (!paid || !ChooseOutcome())
                                     return;
                                 const auto config = Booster();
                                 OnBuySuccess(config ? config->BuyNum : 0);
                             }});
}

void TileBuyPropsMediator::OnBuyClicked() {
    if (OutcomeChosen())
        return;
    const auto product = Product();
    if (!product)
        return;
    // Subscribes once per mediator, so repeated presses do not stack listeners and run
    // OnPurchaseFinished several times for one purchase.
    if (!_listeningForPurchase) {
        _listeningForPurchase = true;
        GetEventComp().Listen<GameEvents::IAP_PurchaseSuccessFinal>({this, [this] { OnPurchaseFinished(); }});
    }
    auto buy = GameEvents::IAP_BuyProduct::Create();
    buy->id = product->Id;
    buy->slot = SlotType::BuyProps;
    buy->extendId = 0;
    GetEventComp().Send(std::move(buy));
}

void TileBuyPropsMediator::OnPurchaseFinished() {
    // The store grants the goods itself; the board counts what was bought during the level.
    if (!ChooseOutcome())
        return;
    // A completed purchase must not be followed by the gem face, so the flag is cleared before
    // closing.
    view->OnGiftExit = false;
    Close();
    AddToBoard(ProductBoosters());
}

// Pays out an advert or gem purchase twice over: to the running board and to the player's record
// under the booster id the popup was opened with. The reward popup is queued after Close.
void TileBuyPropsMediator::OnBuySuccess(int32_t count) {
    AddToBoard(count);
    view->OnGiftExit = false;
    GetEventComp().Send(GameEvents::PlaySound::Create("generator_recharge_en", 1.0f, Action(), false));
    Close();
    if (const Ref<ZM3UserData> record = ZM3UserData::Current())
        record->AddBoosterCount(_booster, count);
    auto reward = MakeRef<GetRewardContext>();
    reward->RewardCount = count;
    QueuePopup(PopupType::Tile_GetReward, reward);
}

PopupType TileBuyPropsMediator::GetPopupType() const {
    return PopupType::Tile_BuyProps;
}
