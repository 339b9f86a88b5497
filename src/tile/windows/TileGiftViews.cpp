/*
 * Runs the gift windows around a level: a pick of four cards, a bonus box, the mystery gift
 * announcement and the balloon award. The card and bonus gifts draw from the pools of one
 * bonus-gift row after a rewarded advert, and each of their ways out sends AfterBonusGIft so that
 * the game moves on even when nothing was won. The mystery gift only shows itself, flies into the
 * goal panel and reports its closing. The balloon keeps its drawn award in the saved record and
 * hands it to the award window. Views own the widgets, effects and timing; mediators settle the
 * outcome once and start the adverts.
 */
#include "tile/windows/TileGiftViews.h"

#include "analytics/TAUtil.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "core/scene/GameObjectUtils.h"
#include "core/time/ZTimeUtils.h"
#include "events/Framework.h"
#include "events/PlayerData.h"
#include "events/Tile.h"
#include "live/ZLiveSections.h"
#include "platform/animation/Animator.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/List.h"
#include "platform/widgets/Transition.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Common.h"
#include "schema/records/Daily.h"
#include "schema/tables/Gifts.h"
#include "schema/tables/Store.h"
#include "store/AwardView.h"
#include "store/SlotType.h"
#include "store/ZStoreSections.h"
#include "tables/Table.h"
#include "tables/ZGameTableTools.h"
#include "tile/M3GameManager.h"
#include "tile/M3TileLook.h"
#include "tile/ZViewDialogGame.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Match3.h"

#include <fmt/format.h>

REGISTER_COMPONENT(TileCardGiftView);
REGISTER_COMPONENT(TileBonusGiftView);
REGISTER_COMPONENT(TileMysteryGiftView);
REGISTER_COMPONENT(TileBalloonAwardView);

namespace {

// Also the number of card colours: InitColor draws from the same range.
constexpr int cardCount = 4;
// A picked card takes no other pick for this long.
constexpr float cardClickRest = 1;
// Seconds from the second burst to the turn of the picked card.
constexpr float cardTurnDelay = 0.2f;
// Seconds after the other cards start to turn before their fronts are shown.
constexpr float cardOthersTurnDelay = 0.15f;
// Counted from the start of TurnCards, so it must leave room for cardOthersTurnDelay and the
// second half of the turn.
constexpr float cardCloseDelay = 0.8f;
// An advert button takes no second press for this long.
constexpr float advertButtonRest = 2;
// Both times count from ShowReward: the box bursts at 0.5 s and the prizes appear at 1.3 s, which
// leaves 0.8 s for the burst to play.
constexpr float bonusGiftBurst = 0.5f;
constexpr float bonusRewardReveal = 1.3f;
constexpr const char* bonusGiftPicture = "icon/gift_4";
// The trail's picture is 0.64 units across; the gift fills most of its 120-pixel holder.
constexpr float bonusGiftPixelsPerUnit = 170;

// Sends an item grant and the gift road's next step through the scene's bus. The card gift grants when the
// get-reward window is tapped, after the card gift window itself has gone.
void GrantAndGoOn(const Common::Item& reward) {
    const Handle<ZEventManager> bus = ZEventManager::Instance();
    if (!bus)
        return;
    // An item that yields no grant is skipped, but the next step is still sent below, so the gift
    // road does not stall.
    if (auto add = ItemGrant(reward.ItemId, RewardAmount(reward), "BonusGift"))
        bus->Send(std::move(add));
    bus->Send<GameEvents::Tile::AfterBonusGIft>();
}

// The bonus-gift row of the player's band, chosen for the finished level when the record has none yet.
Ref<Config::BonusGiftConfig::Row> GiftRow() {
    const Ref<ZBonusGiftData> data = ZStoreSections::Current().bonusGift;
    if (!data)
        return nullptr;
    // InitData is tried only when no row is held. The result can still be null, and both callers
    // handle that by giving nothing and moving on.
    if (!data->BonusGift())
        data->InitData(true);
    return data->BonusGift();
}

// Decided by the item's type in the table, not by its Time field. An item without a row counts as
// not timed.
bool IsTimedItem(const Common::Item& item) {
    const auto row = Config::Table<Config::ItemConfig>::FindBy_Id(item.ItemId);
    return row && row->Type == Common::ItemType::unlimited_energy;
}

// Fills one card front. Both number fields get the same text, and an item without a table row
// keeps the picture already there.
void ShowItem(Match3::UI_gift1* gift, const Common::Item& item) {
    if (!gift)
        return;
    if (const auto row = Config::Table<Config::ItemConfig>::FindBy_Id(item.ItemId))
        gift->m_icon->SetUrl(row->Icon);
    const std::string amount = RewardAmountText(item);
    gift->m_num->SetText(amount);
    gift->m_num1->SetText(amount);
}

// The shape used for every reward in analytics: alone for the card gift, in an array for the bonus
// and balloon gifts.
Json ItemRecord(const Common::Item& item) {
    return Json{{"ItemId", item.ItemId}, {"Num", item.Num}, {"Time", item.Time}};
}

std::string ItemJson(const Common::Item& item) {
    return ItemRecord(item).dump();
}

} // namespace

namespace TileGiftDraw {

// The last entry of a pool carries its weight (see Weight) and is kept out of the draw. With five
// entries, last is 3 and the index runs from 0 to 3, so entry 4 is not drawn. A pool of one entry
// yields that entry; an empty pool or a null entry yields nothing.
std::optional<Common::Item> FromPool(const Pool& pool) {
    if (pool.empty())
        return std::nullopt;
    const int last = std::max(0, static_cast<int>(pool.size()) - 2);
    const Ref<Common::Item>& entry = pool.at(static_cast<size_t>(Random::Range(0, last + 1)));
    if (!entry)
        return std::nullopt;
    return *entry;
}

// The weight is stored in the ItemId of the pool's last entry. An empty pool, or a null last
// entry, weighs 0.
int32_t Weight(const Pool& pool) {
    return pool.empty() || !pool.back() ? 0 : pool.back()->ItemId;
}

// Walks the running sum of the weights, upper bounds included. With weights 40, 30 and 20, a roll
// of 40 gives pool 1, 41 to 70 pool 2, 71 to 90 pool 3, and anything higher pool 4. The fourth
// pool takes what is left, so its own weight is not needed.
int32_t PickPool(int32_t roll, int32_t w1, int32_t w2, int32_t w3) {
    if (roll <= w1)
        return 1;
    if (roll <= w1 + w2)
        return 2;
    if (roll <= w1 + w2 + w3)
        return 3;
    return 4;
}

} // namespace TileGiftDraw

// Card gift

void TileCardGiftView::OnCreated() {
    FPopupView::OnCreated();
    _node = uiNode ? uiNode->As<Match3::UI_Match3LuckyDraw>() : nullptr;
    // Without its template the window has no handlers; the view's other methods and the mediator
    // test _node for this case.
    if (!_node)
        return;
    SetOnClick(_node->m_Close.Get(), {this, [this] { btnCloseClicked.Dispatch(); }});
    Signal<>* clicks[cardCount] = {&ClickCard0, &ClickCard1, &ClickCard2, &ClickCard3};
    for (int i = 0; i < cardCount; ++i)
        SetOnClick(Card(i), {this, [signal = clicks[i]] { signal->Dispatch(); }});
    InitView();
}

void TileCardGiftView::InitView() {
    if (_node)
        _node->m_Text->SetText(LocalizationUtil::Translate("TID_MATCH3LUCKYDRAW"));
}

// Null for an index outside 0 to 3 and for a missing node or jackpot, so callers loop or pass an
// index without checking the template themselves.
Match3::UI_cardcell* TileCardGiftView::Card(int32_t index) const {
    if (!_node || !_node->m_Jackpot)
        return nullptr;
    const auto& jackpot = _node->m_Jackpot;
    switch (index) {
    case 0: return jackpot->m_card0.Get();
    case 1: return jackpot->m_card1.Get();
    case 2: return jackpot->m_card2.Get();
    case 3: return jackpot->m_card3.Get();
    default: return nullptr;
    }
}

// Puts the cards on page 1, their face-down state; Draw and TurnCards switch to page 0 as a card
// turns. The colour is drawn first because the effects are chosen by it.
void TileCardGiftView::Initialized() {
    for (int i = 0; i < cardCount; ++i)
        if (Match3::UI_cardcell* card = Card(i))
            card->m_show->SetSelectedIndex(1);
    SetCardBgEffect(InitColor());
}

// One colour for all four cards, front and back, so that the colour gives no hint about the
// prizes. The number is returned because the effect names end in it.
int32_t TileCardGiftView::InitColor() {
    const int32_t colour = Random::Range(0, cardCount);
    for (int i = 0; i < cardCount; ++i)
        if (Match3::UI_cardcell* card = Card(i)) {
            card->m_back->m_color->SetSelectedIndex(colour);
            card->m_front->m_color->SetSelectedIndex(colour);
        }
    return colour;
}

// Called on several ways out, and twice when the close button is used (in OnClose and again in
// callback), so it has to cope with effects that are already gone. It also runs before new effects
// are made.
void TileCardGiftView::ClearEffects() {
    for (Handle<SceneObject>* made : {&effect, &effectClick, &effectClick2})
        if (*made)
            (*made)->Destroy();
    for (const Handle<SceneObject>& made : effectList)
        if (made)
            made->Destroy();
    effectList.clear();
}

void TileCardGiftView::SetCardBgEffect(int32_t ran) {
    ClearEffects();
    // The glow is kept for the cards' colour; the two bursts wait, hidden, for a pick.
    _glow = fmt::format("Sfx_EC_UI_activity_Draw_glow_{0}", ran);
    // Made without a holder and hidden below. This copy shows whether the glow can be made at all;
    // the visible ones are made for each card in InitCardEffect.
    effect = TileWindowEffects::Make(*this, _glow, nullptr);
    effectClick = TileWindowEffects::Make(*this, fmt::format("Sfx_EC_UI_activity_Draw_kpyb_{0}", ran), nullptr);
    effectClick2 = TileWindowEffects::Make(*this, fmt::format("Sfx_EC_UI_activity_Draw_kpeb_{0}", ran), nullptr);
    for (const Handle<SceneObject>& made : {effect, effectClick, effectClick2})
        if (made) {
            // Hidden until Burst activates one. All three go into the list so that ClearEffects
            // covers them.
            made->SetActive(false);
            effectList.push_back(made);
        }
    for (int i = 0; i < cardCount; ++i)
        InitCardEffect(Card(i));
}

// Plays the card's opening state and hangs a glow on both its sides, which makes eight glows for
// four cards. If the first glow could not be made, no further attempts follow.
void TileCardGiftView::InitCardEffect(Match3::UI_cardcell* cell) {
    if (!cell)
        return;
    if (cell->m_init)
        cell->m_init->Play();
    if (!effect)
        return;
    for (Graph* holder : {cell->m_back->m_effect.Get(), cell->m_front->m_effect.Get()})
        if (const Handle<SceneObject> made = TileWindowEffects::Make(*this, _glow, holder))
            effectList.push_back(made);
}

void TileCardGiftMediator::Inject(Injector& inject) {
    TilePopupMediator::Inject(inject);
    view = GetView().As<TileCardGiftView>();
}

void TileCardGiftMediator::OnRegister() {
    TilePopupMediator::OnRegister();
    _userData = ZGameRuntime::UserData();
    if (view) {
        view->btnCloseClicked.AddListener({this, &TileCardGiftMediator::OnClose});
        view->ClickCard0.AddListener({this, &TileCardGiftMediator::OnclickCard0});
        view->ClickCard1.AddListener({this, &TileCardGiftMediator::OnclickCard1});
        view->ClickCard2.AddListener({this, &TileCardGiftMediator::OnclickCard2});
        view->ClickCard3.AddListener({this, &TileCardGiftMediator::OnclickCard3});
    }
    TAUtil::TrackAdsBtn(SlotName(SlotType::CardGift));
}

void TileCardGiftMediator::OnRemove() {
    if (view)
        view->btnCloseClicked.RemoveListener({this, &TileCardGiftMediator::OnClose});
    TilePopupMediator::OnRemove();
}

void TileCardGiftMediator::OnPopupShown(Handle<PopupView> source) {
    TilePopupMediator::OnPopupShown(source);
    // The window can be shown again after another one in front of it. Once a card is picked,
    // initializing again would draw a new colour and put turned cards face down.
    if (!view || !view->_node || OutcomeChosen())
        return;
    view->_node->m_Jackpot->m_card_show->Play();
    view->Initialized();
}

void TileCardGiftMediator::OnclickCard0() {
    OnClickCard(view ? view->Card(0) : nullptr, 0);
}

void TileCardGiftMediator::OnclickCard1() {
    OnClickCard(view ? view->Card(1) : nullptr, 1);
}

void TileCardGiftMediator::OnclickCard2() {
    OnClickCard(view ? view->Card(2) : nullptr, 2);
}

void TileCardGiftMediator::OnclickCard3() {
    OnClickCard(view ? view->Card(3) : nullptr, 3);
}

// Lets one press through and then rests for cardClickRest seconds. A true answer starts the rest,
// so ask only when the press will be used.
bool TileCardGiftMediator::CanClickItem() {
    if (!canClick)
        return false;
    canClick = false;
    ComponentExt::Delay(*this, cardClickRest, {this, [this] { canClick = true; }});
    return true;
}

// The order of the tests matters: a missing card must not start the rest, and ChooseOutcome comes
// last because it settles the window. The advert is asked for only after the click animation has
// ended.
void TileCardGiftMediator::OnClickCard(Match3::UI_cardcell* cell, int32_t index) {
    // One card is picked per window: the pick settles what the window gives.
    if (!cell || !CanClickItem() || !ChooseOutcome())
        return;
    InitClickEffect(cell);
    cell->m_click->Play({this, [this, index] { AfterCardClick(index); }});
}

namespace {
// Shows a prepared burst in `holder` and lets it out afresh.
void Burst(const Handle<SceneObject>& burst, Graph* holder) {
    // A burst that could not be made is skipped, and the card's turn goes on without it.
    if (!burst || !holder)
        return;
    burst->SetActive(true);
    holder->SetHosted(burst.Get());
    // Each particle system under the burst is stopped and restarted by this loop, so that the
    // effect begins from its start.
    for (const Handle<ParticleSystem>& system : burst->GetComponentsInChildren<ParticleSystem>()) {
        system->Stop(false, true);
        system->Play(false);
    }
}
} // namespace

// The first burst sits on the card's back, which is what the player sees at the moment of the
// press.
void TileCardGiftMediator::InitClickEffect(Match3::UI_cardcell* cell) {
    if (view && cell)
        Burst(view->effectClick, cell->m_back->m_effect_click.Get());
}

// The second burst sits on the front, which the turn is about to reveal.
void TileCardGiftMediator::InitClickEffect2(Match3::UI_cardcell* cell) {
    if (view && cell)
        Burst(view->effectClick2, cell->m_front->m_effect_click.Get());
}

// The four methods differ only in their pool. All need _row, which Draw sets first; without it
// they give nothing.
std::optional<Common::Item> TileCardGiftMediator::AddReward1() {
    return _row ? TileGiftDraw::FromPool(_row->RewardsPool1) : std::nullopt;
}

std::optional<Common::Item> TileCardGiftMediator::AddReward2() {
    return _row ? TileGiftDraw::FromPool(_row->RewardsPool2) : std::nullopt;
}

std::optional<Common::Item> TileCardGiftMediator::AddReward3() {
    return _row ? TileGiftDraw::FromPool(_row->RewardsPool3) : std::nullopt;
}

std::optional<Common::Item> TileCardGiftMediator::AddReward4() {
    return _row ? TileGiftDraw::FromPool(_row->RewardsPool4) : std::nullopt;
}

// Runs after the click animation. Touch is switched off for the whole window so that nothing else
// can be pressed while the advert runs. With no advert to play, the window ends without a prize.
void TileCardGiftMediator::AfterCardClick(int32_t index) {
    if (view && view->_node)
        view->_node->SetTouchable(false);
    TAUtil::TrackAdsBtnClick(SlotName(SlotType::CardGift));
    if (!CanPlayRewardedAdvert(true, true)) {
        OnAdvertFailed();
        return;
    }
    ShowRewardedAdvert(SlotType::CardGift, {this, [this, index] { Draw(index); }},
                       {this, &TileCardGiftMediator::OnAdvertFailed});
}

// The shared way out without a prize: no advert, a failed advert or no gift row. The next step is
// sent from here because no get-reward window will follow to send it.
void TileCardGiftMediator::OnAdvertFailed() {
    GetEventComp().Send<GameEvents::Tile::AfterBonusGIft>();
    if (view)
        view->ClearEffects();
    Close();
}

// Settles the prize after the advert: choose a pool by weight, draw from it, dress the cards, then
// turn the picked one and after it the rest. The prize is fixed before any front is shown, so the
// other cards are only for show.
void TileCardGiftMediator::Draw(int32_t index) {
    if (view && view->_node)
        view->_node->SetTouchable(false);
    _row = GiftRow();
    if (!_row) {
        Log::Error(fmt::format("No bonus gift row for level {0}; the card gift gives nothing",
                               _userData ? _userData->GetFinishedLevel() : 0));
        OnAdvertFailed();
        return;
    }
    // Pool numbers start at 1 and this vector at 0, so pool n is pools[n - 1], here and in Decoys.
    const std::vector<const TileGiftDraw::Pool*> pools = {&_row->RewardsPool1, &_row->RewardsPool2, &_row->RewardsPool3,
                                                          &_row->RewardsPool4};
    // The roll lies between 0 and 99, and the first three weights cut that range into shares.
    groupCount = TileGiftDraw::PickPool(Random::Range(0, 100), TileGiftDraw::Weight(*pools[0]),
                                        TileGiftDraw::Weight(*pools[1]), TileGiftDraw::Weight(*pools[2]));
    const std::optional<Common::Item> reward = groupCount == 1   ? AddReward1()
                                               : groupCount == 2 ? AddReward2()
                                               : groupCount == 3 ? AddReward3()
                                                                 : AddReward4();
    if (reward) {
        // The fronts are filled while the cards still lie face down.
        ShowReward(Decoys(*reward, groupCount, pools), index);
        TAUtil::TrackAdsReward(SlotName(SlotType::CardGift), ItemRecord(*reward));
    } else {
        Log::Warning(fmt::format("Bonus gift pool {0} is empty; the card gift gives nothing", groupCount));
        // Sent at once because TurnCards, given no reward, closes without the get-reward window
        // that would otherwise send it.
        GetEventComp().Send<GameEvents::Tile::AfterBonusGIft>();
    }
    Match3::UI_cardcell* card = view ? view->Card(index) : nullptr;
    // Without a card to turn, the closing steps in TurnCards must still run, or the window would
    // stay open.
    if (!card) {
        TurnCards(reward);
        return;
    }
    InitClickEffect2(card);
    ComponentExt::Delay(*this, cardTurnDelay,
                        {this, [this, card = Handle<Match3::UI_cardcell>(card), reward] {
                             if (!card) {
                                 TurnCards(reward);
                                 return;
                             }
                             card->m_show->SetSelectedIndex(0);
                             card->m_turn_awards->Play({this, [this, reward] { TurnCards(reward); }});
                         }});
}

// Returns the real prize first, then one draw from each other pool. If pool 2 won, the list is the
// prize followed by draws from pools 1, 3 and 4. An empty pool adds nothing, so the list may be
// shorter than four.
std::vector<Common::Item> TileCardGiftMediator::Decoys(const Common::Item& reward, int32_t groupCount,
                                                       const std::vector<const TileGiftDraw::Pool*>& pools) {
    std::vector<Common::Item> rewards{reward};
    // A timed prize is shown alone; ShowReward then leaves the other three fronts as they are.
    if (IsTimedItem(reward))
        return rewards;
    for (int32_t pool = 1; pool <= static_cast<int32_t>(pools.size()); ++pool)
        if (pool != groupCount && pools[pool - 1])
            if (const std::optional<Common::Item> decoy = TileGiftDraw::FromPool(*pools[pool - 1]))
                rewards.push_back(*decoy);
    // Mixes only the places from 1 on, so the real prize stays at the front where ShowReward
    // expects it. Without the mixing, the decoys would stand in pool order.
    for (int k = 1; k <= 2; ++k) {
        if (rewards.size() < 2)
            break;
        const int j = Random::Range(1, static_cast<int>(rewards.size()));
        if (j != k && k < static_cast<int>(rewards.size()))
            std::swap(rewards[j], rewards[k]);
    }
    return rewards;
}

// The first entry belongs to the picked card, the rest fill the other cards from left to right.
// With index 2 and prizes P, A, B, C, card 0 shows A, card 1 B, card 2 P and card 3 C. A short
// list leaves the last cards unfilled.
void TileCardGiftMediator::ShowReward(const std::vector<Common::Item>& rewards, int32_t index) {
    if (!view || rewards.empty())
        return;
    if (Match3::UI_cardcell* picked = view->Card(index))
        ShowItem(picked->m_front->m_gift.Get(), rewards.front());
    size_t next = 1;
    for (int card = 0; card < cardCount; ++card) {
        if (card == index)
            continue;
        if (next >= rewards.size())
            break;
        if (Match3::UI_cardcell* cell = view->Card(card))
            ShowItem(cell->m_front->m_gift.Get(), rewards[next]);
        ++next;
    }
}

// Turns the cards that still take touches, then closes the window and offers the prize. The reward
// is passed by value because it has to outlive this call and, later, the window.
void TileCardGiftMediator::TurnCards(std::optional<Common::Item> reward) {
    if (view)
        for (int i = 0; i < cardCount; ++i) {
            Match3::UI_cardcell* card = view->Card(i);
            if (!card || !card->IsTouchable())
                continue;
            card->m_turn->Play();
            ComponentExt::Delay(*this, cardOthersTurnDelay, {this, [this, card = Handle<Match3::UI_cardcell>(card)] {
                                                                 if (!card)
                                                                     return;
                                                                 // The page is switched between the two plays of the
                                                                 // turn, so the front appears while the card is
                                                                 // moving.
                                                                 card->m_show->SetSelectedIndex(0);
                                                                 card->m_turn->Play({this, [card] {
                                                                                         if (card)
                                                                                             card->SetTouchable(false);
                                                                                     }});
                                                             }});
        }
    // Starts even without a view, as this delay is what closes the window and passes the reward
    // on.
    ComponentExt::Delay(*this, cardCloseDelay, {this, [this, reward] {
                                                    Close();
                                                    if (view)
                                                        view->ClearEffects();
                                                    if (!reward)
                                                        return;
                                                    auto context = MakeRef<GetRewardContext>();
                                                    context->RewardId = reward->ItemId;
                                                    context->RewardCount = RewardAmount(*reward);
                                                    context->RewardText = RewardAmountText(*reward);
                                                    // Carries its own copy of the reward and has no
                                                    // owner, because it runs when the get-reward window
                                                    // is tapped and this mediator may be gone by then.
                                                    context->CallBack = {Unowned,
                                                                         [reward = *reward] { GrantAndGoOn(reward); }};
                                                    QueuePopup(PopupType::Tile_GetReward, context);
                                                }});
}

// Choosing the outcome first blocks card picks while the interstitial is up. The window itself
// closes in callback, after the advert.
void TileCardGiftMediator::OnClose() {
    if (!ChooseOutcome())
        return;
    if (view)
        view->ClearEffects();
    ShowInterstitial(SlotType::LevelCompleteInterstitial, {this, &TileCardGiftMediator::callback});
}

void TileCardGiftMediator::callback() {
    if (view)
        view->ClearEffects();
    Close();
    GetEventComp().Send<GameEvents::Tile::AfterBonusGIft>();
}

// Bonus gift

void TileBonusGiftView::OnCreated() {
    FPopupView::OnCreated();
    node = uiNode ? uiNode->As<Match3::UI_Match3BonusGift>() : nullptr;
    if (!node)
        return;
    InitView();
    SetOnClick(node->m_giveUpButton.Get(), {this, [this] { btnGiveUpClicked.Dispatch(); }});
    SetOnClick(node->m_openButton.Get(),
               {this, [this] {
                    node->m_openButton->SetEnabled(false);
                    ComponentExt::Delay(*this, advertButtonRest,
                                        {this, [this] { node->m_openButton->SetEnabled(true); }});
                    btnOpenGiftClicked.Dispatch();
                }});
    node->m_rewardList->itemRenderer = {
        this, [this](int index, Container& item) {
            auto* cell = dynamic_cast<Match3::UI_CompBonusItem*>(&item);
            // The renderer reads _shown, so an index beyond it is ignored.
            if (!cell || index < 0 || index >= static_cast<int>(_shown.size()))
                return;
            const Common::Item& reward = _shown[static_cast<size_t>(index)];
            if (const auto row = Config::Table<Config::ItemConfig>::FindBy_Id(reward.ItemId))
                cell->m_icon->SetUrl(row->Icon);
            cell->m_praise->SetText(RewardAmountText(reward));
            // A cell may be rendered more than once; the test keeps a second glow from being made
            // for a holder that has one.
            if (cell->m_holder && !cell->m_holder->Hosted())
                TileWindowEffects::Make(*this, "Sfx_WC_UI_Common_ML_xiao", cell->m_holder.Get());
        }};
}

void TileBonusGiftView::InitView() {
    node->m_desText->SetText(LocalizationUtil::Translate("TID_MATCH3BONUSGIFT_TEXT"));
    node->m_giveUpButton->SetTitle(LocalizationUtil::Translate("TID_MATCH3BONUSGIFT_BTN1"));
    node->m_openButton->SetTitle(LocalizationUtil::Translate("TID_MATCH3BONUSGIFT_BTN2"));
    node->m_Continue->m_tips->SetText(LocalizationUtil::Translate("TID_GET_TEXT"));
    node->m_Continue->m_tips1->SetText(LocalizationUtil::Translate("TID_GETSHADOW_TEXT"));
}

// Puts the window in its closed-box state. The order matters for a later show: the mediator skips
// this call once an outcome is chosen, or opened prizes would be hidden again.
void TileBonusGiftView::Initialize() {
    if (!node)
        return;
    node->m_ctrl_get_reward->SetSelectedIndex(0);
    // The gift in its trail of sparkles, as large as the holder, popped in now and burst away as the box opens.
    node->m_holder->hostedPixelsPerUnit = bonusGiftPixelsPerUnit;
    const Handle<SceneObject> trail = TileWindowEffects::RewardTrail(*this, node->m_holder.Get(), bonusGiftPicture);
    // The trail's gift stands in for the still one.
    node->m_title->SetVisible(trail == nullptr);
    _animator = trail ? trail->GetComponent<Animator>() : nullptr;
    if (_animator)
        _animator->SetTrigger("boom");
}

void TileBonusGiftView::ShowReward(const std::vector<Common::Item>& rewards) {
    if (!node)
        return;
    // Stored before the item count is set, because setting it renders the cells from _shown.
    _shown = rewards;
    List& list = *node->m_rewardList;
    list.SetNumItems(static_cast<int>(_shown.size()));
    // The prizes stand in the middle of the window, however many there are.
    if (const Container* first = list.ItemAt(0)) {
        // Two cells 100 wide with a spacing of 20 make a row of 2 * 100 + 1 * 20 = 220. In a
        // window 720 wide the list then starts at (720 - 220) / 2 = 250.
        const float count = static_cast<float>(_shown.size());
        const float row = count * first->Size().x + (count - 1) * list.spacing;
        list.SetSize({row, list.Size().y});
        list.SetPosition({(node->Size().x - row) / 2, list.Position().y});
    }
    ComponentExt::Delay(*this, bonusGiftBurst, {this, [this] {
                                                    if (_animator)
                                                        _animator->SetTrigger("end");
                                                }});
    ComponentExt::Delay(*this, bonusRewardReveal,
                        {this, [this] {
                             GetEventComp().Send(
                                 GameEvents::PlaySound::Create("m_shop_purchase", 1.0f, Action(), false));
                             node->m_ctrl_get_reward->SetSelectedIndex(1);
                             if (node->m_reward_appear)
                                 node->m_reward_appear->Play();
                             // The click on the whole window is attached only now, so a tap during
                             // the burst cannot close the window before the prizes are seen.
                             SetOnClick(node.Get(), {this, [this] { continueClicked.Dispatch(); }});
                         }});
}

void TileBonusGiftMediator::Inject(Injector& inject) {
    TilePopupMediator::Inject(inject);
    view = GetView().As<TileBonusGiftView>();
}

void TileBonusGiftMediator::OnRegister() {
    TilePopupMediator::OnRegister();
    _userData = ZGameRuntime::UserData();
    if (view) {
        view->btnGiveUpClicked.AddListener({this, &TileBonusGiftMediator::OnBtnGiveUpClicked});
        view->btnOpenGiftClicked.AddListener({this, &TileBonusGiftMediator::OnBtnOpenGiftClicked});
        view->continueClicked.AddListener({this, &TileBonusGiftMediator::OnContinueClicked});
    }
    // Counted on registration, not on showing, so a window that is shown again is still one
    // appearance.
    if (const Ref<ZBonusGiftData> data = ZStoreSections::Current().bonusGift)
        data->PopTimes(data->PopTimes() + 1);
}

void TileBonusGiftMediator::OnPopupShown(Handle<PopupView> source) {
    TilePopupMediator::OnPopupShown(source);
    if (view && !OutcomeChosen())
        view->Initialize();
    TAUtil::TrackAdsBtn(SlotName(SlotType::BonusGift));
}

// Giving up settles the outcome at once, which blocks the open button while the interstitial runs.
void TileBonusGiftMediator::OnBtnGiveUpClicked() {
    if (!ChooseOutcome())
        return;
    ShowInterstitial(SlotType::LevelCompleteInterstitial, {this, &TileBonusGiftMediator::callBack});
}

void TileBonusGiftMediator::callBack() {
    GoOn();
}

// Every way out of the bonus gift ends here. The outcome is chosen early, at the press, so it
// cannot guard the ending; _continued does, and repeated taps on the revealed prizes send the next
// step once.
void TileBonusGiftMediator::GoOn() {
    if (_continued)
        return;
    _continued = true;
    Close();
    GetEventComp().Send<GameEvents::Tile::AfterBonusGIft>();
}

void TileBonusGiftMediator::OnBtnOpenGiftClicked() {
    // The box opens once: a press after the first, while its advert runs, pays nothing more.
    if (!ChooseOutcome())
        return;
    TAUtil::TrackAdsBtnClick(SlotName(SlotType::BonusGift));
    if (!CanPlayRewardedAdvert(true, true)) {
        GoOn();
        return;
    }
    ShowRewardedAdvert(SlotType::BonusGift, {this, &TileBonusGiftMediator::OnAdvertWatched},
                       {this, &TileBonusGiftMediator::GoOn});
}

// Draws one prize from RewardsPoolA and one from RewardsPoolB, so the player gets up to two. A
// missing row or two empty draws end the window straight away.
void TileBonusGiftMediator::OnAdvertWatched() {
    const auto row = GiftRow();
    if (!row) {
        Log::Error(fmt::format("No bonus gift row for level {0}; the bonus gift gives nothing",
                               _userData ? _userData->GetFinishedLevel() : 0));
        GoOn();
        return;
    }
    std::vector<Common::Item> rewards;
    for (const TileGiftDraw::Pool* pool : {&row->RewardsPoolA, &row->RewardsPoolB})
        if (const std::optional<Common::Item> reward = TileGiftDraw::FromPool(*pool)) {
            // Granted before the prizes are shown, so the grant does not depend on the reveal or
            // on the tap that closes the window.
            GrantItem(*reward, "BonusGift");
            rewards.push_back(*reward);
        }
    if (rewards.empty()) {
        GoOn();
        return;
    }
    if (view)
        view->ShowReward(rewards);
    // Both prizes go out as one record, an array with one entry for each.
    Json details = Json::array();
    for (const Common::Item& reward : rewards)
        details.push_back(ItemRecord(reward));
    TAUtil::TrackAdsReward(SlotName(SlotType::BonusGift), details);
}

void TileBonusGiftMediator::OnContinueClicked() {
    GoOn();
}

// Mystery gift announcement

void TileMysteryGiftView::OnCreated() {
    FPopupView::OnCreated();
    node = uiNode ? uiNode->As<Match3::UI_Match3MysteryGift>() : nullptr;
    InitView();
}

void TileMysteryGiftView::InitView() {
    if (node)
        node->m_banner->m_txt->SetText(LocalizationUtil::Translate("TID_MATCH3MYSTERYGIFT"));
}

// The announcement has no button: it starts to close as soon as its entrance is over.
void TileMysteryGiftView::OnShowAnimComplete() {
    FPopupView::OnShowAnimComplete();
    Close();
}

namespace {

// The gift's flight into the goal panel; the panel shows its own gift when it lands.
constexpr float giftFlightSeconds = 0.5f;

// Null when there is no board, no game dialog or no panel. Callers then skip the flight or the
// gift's page.
Match3::UI_GoalPanel* GoalPanel() {
    const Handle<M3GameManager> board = M3GameManager::Instance();
    if (!board || !board->gameDialog)
        return nullptr;
    Match3::UI_GameDialog* hud = board->gameDialog->node();
    return hud ? hud->m_goalPanel.Get() : nullptr;
}

// Only sets a page, so repeated calls do no harm. It runs after the flight, at the end of the
// close animation and on destruction, which brings the gift into the panel even if the flight is
// cut short.
void ShowGiftInGoalPanel() {
    if (Match3::UI_GoalPanel* panel = GoalPanel())
        panel->m_ctr_gift->SetSelectedIndex(1);
}

// A widget's size on the stage.
Vec2 StageSize(const Widget& widget) {
    // The difference of two converted corners takes in the scale of the parents, so widgets under
    // different parents can be compared.
    return widget.LocalToStage(widget.Size()) - widget.LocalToStage({0, 0});
}

} // namespace

// The flight and the delayed call share one duration, so the panel's gift appears as the flying
// one arrives.
void TileMysteryGiftView::DoCloseAnimation() {
    FPopupView::DoCloseAnimation();
    FlyToGoalPanel();
    ComponentExt::Delay(*this, giftFlightSeconds, {this, [] { ShowGiftInGoalPanel(); }});
}

void TileMysteryGiftView::FlyToGoalPanel() {
    Match3::UI_GoalPanel* panel = GoalPanel();
    Widget* target = panel ? panel->m_gift.Get() : nullptr;
    Widget* gift = node ? node->m_gift.Get() : nullptr;
    const Handle<Container> parent = gift ? gift->Parent() : nullptr;
    if (!target || !parent)
        return;
    // The gift turns about its pivot, so its pivot goes to the target's centre, taken into the gift's parent.
    const Vec2 centre = parent->StageToLocal(target->LocalToStage(target->Size() * 0.5f));
    const Vec2 from = StageSize(*gift);
    const Vec2 to = StageSize(*target);
    // The scale that brings the gift to the target's size: 200 wide flying to 50 wide gives 0.25.
    // A side of length 0 keeps a ratio of 1, which avoids a division by zero.
    const Vec2 ratio{from.x != 0 ? to.x / from.x : 1, from.y != 0 ? to.y / from.y : 1};
    // The tweens hold the gift by handle and test it at each step, as the window may go while they
    // run.
    const Handle<Widget> flying = gift;
    Tweens::To<Vec2>({this, [flying] { return flying ? flying->Position() : Vec2{}; }},
                     {this,
                      [flying](Vec2 position) {
                          if (flying)
                              flying->SetPosition(position);
                      }},
                     centre - gift->Size() * gift->Pivot(), giftFlightSeconds);
    Tweens::To<Vec2>({this, [flying] { return flying ? flying->Scale() : Vec2{1, 1}; }},
                     {this,
                      [flying](Vec2 scale) {
                          if (flying)
                              flying->SetScale(scale);
                      }},
                     gift->Scale() * ratio, giftFlightSeconds);
}

void TileMysteryGiftView::OnCloseAnimComplete() {
    // The retry flag may come boxed in a Ref or as a plain bool. With neither, or with a null Ref,
    // it counts as false.
    const Ref<bool>* boxed = std::any_cast<Ref<bool>>(&Context);
    const bool* plain = std::any_cast<bool>(&Context);
    const bool retry = boxed && *boxed ? **boxed : plain && *plain;
    ShowGiftInGoalPanel();
    // The event component and the flag are fetched before the base call, and the event goes out
    // after it, so no member of the view is read once the window has closed.
    ZGameEventComponent& events = GetEventComp();
    FPopupView::OnCloseAnimComplete();
    events.Send(GameEvents::Tile::OnCloseMysteryGiftView::Create(retry));
}

void TileMysteryGiftView::OnViewDestroyed() {
    ShowGiftInGoalPanel();
    FPopupView::OnViewDestroyed();
}

void TileMysteryGiftMediator::Inject(Injector& inject) {
    TilePopupMediator::Inject(inject);
    view = GetView().As<TileMysteryGiftView>();
}

void TileMysteryGiftMediator::OnPopupShown(Handle<PopupView> source) {
    TilePopupMediator::OnPopupShown(source);
    if (OutcomeChosen())
        return;
    // There is nothing to press, so being shown is the outcome. It also keeps the record below to
    // one per window when the window is shown again.
    ChooseOutcome();
    TAUtil::Track("mystery_gift_display", Json::object());
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    // Stores the player's present level as the last one at which the gift was announced.
    if (const Ref<ZMysteryGiftData> gift = ZLiveSections::Current().mysteryGift; gift && player)
        gift->LastShowLevel(player->GetLevel());
}

// Balloon award

namespace {

// The item of gems, which the balloon's window draws as its own gem.
constexpr int32_t gemItemId = 2;

} // namespace

void TileBalloonAwardView::OnCreated() {
    FPopupView::OnCreated();
    node = uiNode ? uiNode->As<Match3::UI_Match3BalloonAward>() : nullptr;
    if (!node)
        return;
    InitView();
    node->m_btnClose->AddClick({this, [this](ClickEvent&) { btnCloseClicked.Dispatch(); }});
    node->m_btnOpen->AddClick({this, [this](ClickEvent&) {
                                   node->m_btnOpen->SetEnabled(false);
                                   ComponentExt::Delay(*this, advertButtonRest,
                                                       {this, [this] { node->m_btnOpen->SetEnabled(true); }});
                                   // Initialize stores the claim kind in ty: 0 claims for free and
                                   // 1 asks for the advert. Any other value sends nothing.
                                   if (ty == 0)
                                       btnFreeClicked.Dispatch();
                                   else if (ty == 1)
                                       btnAdClicked.Dispatch();
                               }});
    const Ref<ZBalloonData> balloon = ZLiveSections::Current().balloon;
    if (!balloon)
        return;
    Data::BalloonData& record = *balloon->_data;
    // The award is drawn once and kept in the record together with the trigger. Opening the window
    // again therefore shows the same award, not a new draw.
    if (!record.balloonGiftTrigger) {
        const auto config = balloon->GetCurConfig();
        if (!config || config->Rewards.empty()) {
            Log::Warning("The balloon gift has no rewards to offer");
        } else {
            record.award = config->Rewards.at(static_cast<size_t>(Random::Range(0, int(config->Rewards.size()))));
            // Set only after a successful draw; with no rewards configured the trigger stays off,
            // and a later window tries again.
            record.balloonGiftTrigger = true;
        }
    }
    if (record.award)
        award = *record.award;
    // Without an award the texts stay as the template has them, and Claim later grants nothing.
    if (!award)
        return;
    node->m_text0->SetText(LocalizationUtil::Translate(award->ItemId == gemItemId ? "TID_MATCH3BALLOONAWARD_TEXT2"
                                                                                  : "TID_MATCH3BALLOONAWARD_TEXT1"));
    node->m_num->SetText(std::to_string(award->Num));
    node->m_num1->SetText(std::to_string(award->Num));
    ShowAwardPicture();
}

// Expects award to be set; OnCreated returns before this call when it is not.
void TileBalloonAwardView::ShowAwardPicture() {
    // One gift, one picture: gems keep the gem, anything else shows its own item's picture in the same place. A
    // record without a drawn gift (item 0) keeps the window as it is.
    if (award->ItemId <= 0)
        return;
    const bool gems = award->ItemId == gemItemId;
    node->m_iconDiamond->SetVisible(gems);
    node->m_num->SetVisible(gems);
    node->m_iconBulb->SetVisible(!gems);
    node->m_num1->SetVisible(!gems);
    if (gems)
        return;
    node->m_iconBulb->art = ZGameTableTools::GetItemIcon(award->ItemId);
    // The item's picture is centred where the gem was, whatever its own size. With a gem at x 100
    // and 80 wide the centre is 140, so a picture 60 wide starts at 110.
    const Vec2 gemCentre = node->m_iconDiamond->Position() + node->m_iconDiamond->Size() * 0.5f;
    node->m_iconBulb->SetPosition(gemCentre - node->m_iconBulb->Size() * 0.5f);
    // Only x follows the gem's centre; the number keeps its own height.
    node->m_num1->SetPosition({gemCentre.x - node->m_num1->Size().x * 0.5f, node->m_num1->Position().y});
}

void TileBalloonAwardView::InitView() {
    node->m_txtTitle->SetText(LocalizationUtil::Translate("TID_MATCH3BALLOONAWARD_TITLE"));
    node->m_btnOpen->m_Free->SetText(LocalizationUtil::Translate("TID_MATCH3BALLOONAWARD_BTN1"));
    node->m_btnOpen->SetTitle(LocalizationUtil::Translate("TID_MATCH3BALLOONAWARD_BTN2"));
}

// Runs when the window is shown, after OnCreated has settled the award. It applies the claim kind
// and the VIP look: page, text and the colour of the background effect.
void TileBalloonAwardView::Initialize(int32_t claimKind) {
    if (!node)
        return;
    ty = claimKind;
    node->m_btnOpen->m_ctrl_AdOrFree->SetSelectedIndex(ty == 1 ? 1 : 0);
    const Ref<ZBalloonData> balloon = ZLiveSections::Current().balloon;
    vip = balloon && balloon->lastVip;
    node->m_ctrl_vip->SetSelectedIndex(vip ? 1 : 0);
    if (vip)
        node->m_text->SetText(LocalizationUtil::Translate("TID_MATCH3BALLOONAWARDVIP_TEXT"));
    if (node->m_effectBg)
        SetEffect(GetEffect1(vip ? "Sfx_WC_UI_Common_Tap_ML_purple" : "Sfx_WC_UI_Common_Tap_ML_Cyan", GetObject()),
                  node->m_effectBg->m_effect.Get());
    // Called once directly so that the time is right at first sight, then again every second.
    ShowTimeLeft();
    Repeat(1.0f, &TileBalloonAwardView::ShowTimeLeft);
}

// Less than one second left, or no balloon data, shows dashes instead of a time.
void TileBalloonAwardView::ShowTimeLeft() {
    const Ref<ZBalloonData> balloon = ZLiveSections::Current().balloon;
    const int64_t left = balloon ? balloon->GetCountdownCD() : 0;
    node->m_time->SetText(left < 1 ? "--:--" : ZTimeUtils::SecondFormat_EnergyOrPreBooster(left, 0));
}

void TileBalloonAwardMediator::Inject(Injector& inject) {
    TilePopupMediator::Inject(inject);
    view = GetView().As<TileBalloonAwardView>();
}

void TileBalloonAwardMediator::OnRegister() {
    TilePopupMediator::OnRegister();
    if (!view)
        return;
    view->btnCloseClicked.AddListener({this, &TileBalloonAwardMediator::OnCloseBtnClicked});
    view->btnAdClicked.AddListener({this, &TileBalloonAwardMediator::OnBtnAdClicked});
    view->btnFreeClicked.AddListener({this, &TileBalloonAwardMediator::OnBtnFreeClicked});
}

void TileBalloonAwardMediator::OnRemove() {
    if (view) {
        view->btnCloseClicked.RemoveListener({this, &TileBalloonAwardMediator::OnCloseBtnClicked});
        view->btnAdClicked.RemoveListener({this, &TileBalloonAwardMediator::OnBtnAdClicked});
    }
    TilePopupMediator::OnRemove();
}

// The claim kind travels in the Context of the popup that was shown. any_cast matches the exact
// type, so a context of another type, or none, leaves the kind at 0, the free claim.
void TileBalloonAwardMediator::OnPopupShown(Handle<PopupView> source) {
    TilePopupMediator::OnPopupShown(source);
    int32_t claimKind = 0;
    if (source) {
        if (const int32_t* kind = std::any_cast<int32_t>(&source->Context))
            claimKind = *kind;
        else if (const int* plain = std::any_cast<int>(&source->Context))
            claimKind = *plain;
    }
    if (view)
        view->Initialize(claimKind);
    TAUtil::TrackAdsBtn(SlotName(SlotType::BalloonAward));
}

void TileBalloonAwardMediator::OnCloseBtnClicked() {
    // The window cannot be closed while its advert runs, since the reward is claimed through it
    // afterwards.
    if (_paying || !ChooseOutcome())
        return;
    Close();
}

// Shared by the free and the advert claim; rewardType is "free" or "ads" and ends up in analytics.
// The award is passed to the award window through its context.
void TileBalloonAwardMediator::Claim(const std::string& rewardType) {
    if (!ChooseOutcome())
        return;
    Close();
    const Ref<ZBalloonData> balloon = ZLiveSections::Current().balloon;
    if (balloon)
        balloon->SetLastWatchTime();
    if (!view || !view->award) {
        Log::Error("The balloon gift had no award; nothing is granted");
        return;
    }
    // Copied out of the view, so the context and the records below do not depend on the closing
    // window.
    const Common::Item award = *view->award;
    AwardContext context{{MakeRef<Common::Item>(award)}, SlotType::BalloonAward};
    QueuePopup(PopupType::Award, context);
    const bool isVip = ZStoreSections::Current().vip && ZStoreSections::Current().vip->IsVIPNow();
    if (rewardType == "ads")
        TAUtil::Track("balloon_reward_video", Json::object());
    TAUtil::Track(
        "balloon_reward",
        Json{{"vip_type", isVip ? "vip" : "normal"}, {"reward_details", ItemJson(award)}, {"reward_type", rewardType}});
    TAUtil::TrackAdsReward(SlotName(SlotType::BalloonAward), Json::array({ItemRecord(award)}));
}

void TileBalloonAwardMediator::OnBtnFreeClicked() {
    if (OutcomeChosen())
        return;
    TAUtil::TrackAdsBtnClick(SlotName(SlotType::BalloonAward));
    Claim("free");
}

void TileBalloonAwardMediator::OnBtnAdClicked() {
    if (OutcomeChosen() || _paying)
        return;
    TAUtil::TrackAdsBtnClick(SlotName(SlotType::BalloonAward));
    // The balloon's advert is not counted toward the day's cap, and its cap does not hold it back.
    if (!CanPlayRewardedAdvert(true, false))
        return;
    // Holds back further presses and the close button until one of the two callbacks runs. After a
    // failed advert the window stays open and can be tried again.
    _paying = true;
    ShowRewardedAdvert(SlotType::BalloonAward,
                       {this,
                        [this] {
                            _paying = false;
                            // _paying is cleared first; the outcome is then chosen inside Claim.
                            Claim("ads");
                        }},
                       {this, [this] { _paying = false; }}, false);
}

PopupType TileCardGiftMediator::GetPopupType() const {
    return PopupType::Tile_Card_Gift;
}

PopupType TileBonusGiftMediator::GetPopupType() const {
    return PopupType::Tile_Bonus_Gift;
}

PopupType TileMysteryGiftMediator::GetPopupType() const {
    return PopupType::Tile_Mystery_Gift;
}

// Adds the effects folder to the name. A missing effect is logged and returned as null, which
// SetEffect accepts, so the window opens without its background glow.
Handle<SceneObject> TileBalloonAwardView::GetEffect1(const std::string& path, SceneObject* parent) {
    const Handle<SceneObject> made = M3TileLook::MakeEffect("prefabs/effects/fx/" + path, parent);
    if (!made)
        Log::Warning(fmt::format("No effect {0}", path));
    return made;
}

void TileBalloonAwardView::SetEffect(const Handle<SceneObject>& effect, Graph* holder) {
    if (effect && holder)
        holder->SetHosted(effect.Get());
}

void TileBalloonAwardView::InitAdButton() {}

void TileBalloonAwardView::ShowMysteryComp() {}

PopupType TileBalloonAwardMediator::GetPopupType() const {
    return PopupType::BalloonAward;
}
