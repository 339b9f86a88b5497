/*
 * Shows a won level's banner, pays and presents the level's reward, and shows a single prize in a
 * window of its own. Each mediator casts its view in Inject and starts it from OnPopupShown; taps
 * come back from the reward and get-reward views as signals. The reward mediator grants first and
 * lets its view present the result after a short delay, and the view opens the tap that ends the
 * game only when the presentation allows it. The get-reward window takes its prize and its
 * callback from the popup's context and runs the callback after closing. Follow-up steps leave as
 * game events.
 */
#include "tile/windows/TileWinView.h"

#include "analytics/TAUtil.h"
#include "app/context/ApplicationContext.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/scene/GameObjectUtils.h"
#include "events/Tile.h"
#include "live/ZLiveSections.h"
#include "platform/base/Log.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Common.h"
#include "schema/records/Daily.h"
#include "schema/records/Profile.h"
#include "schema/records/UserData.h"
#include "schema/tables/Match3.h"
#include "schema/tables/Store.h"
#include "store/ZStoreSections.h"
#include "tables/Table.h"
#include "tile/M3GameManager.h"
#include "tile/ZTileLogic.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Match3.h"

#include <fmt/format.h>

#include <charconv>

REGISTER_COMPONENT(TileWinView);
REGISTER_COMPONENT(TileRewardView);
REGISTER_COMPONENT(TileGetRewardView);

namespace {

// The banner closes by itself this long after its show animation.
constexpr float winBannerSeconds = 2;
// The reward panel counts out its amounts this long after the grant.
constexpr float rewardPresentDelay = 0.47f;
// With a mystery gift the prize is revealed, and the tap accepted, this long after the presentation began.
constexpr float mysteryRevealSeconds = 1.8f;
// The mystery gift's trail ends this long after the presentation began.
constexpr float mysteryTrailSeconds = 1;
// The get-reward window takes no tap for its first moment, so that the opening tap does not close it.
constexpr float getRewardTouchDelay = 0.1f;
// The get-reward window's light spreads past its holder.
constexpr float getRewardLightScale = 1.5f;

constexpr const char* ribbonEffect = "Sfx_WC_UI_Common_ribbon";
// The light behind a prize as it is revealed.
constexpr const char* bigLightEffect = "Sfx_WC_UI_Common_ML_da";

// A template because it serves the hints of both the reward panel and the get-reward window and
// needs only their two text fields.
template <class Hint>
void SetHintTexts(Hint* hint) {
    if (!hint)
        return;
    hint->m_tips->SetText(LocalizationUtil::Translate("TID_GET_TEXT"));
    hint->m_tips1->SetText(LocalizationUtil::Translate("TID_GETSHADOW_TEXT"));
}

// The reward row of a player level; levels past the table's end use its last row.
Ref<Config::M3LevelConfig::Row> LevelRewardRow(int32_t level) {
    // An exact match comes first. The last row is taken as the highest level, so the table has to
    // stay in ascending order of Id: with a last Id of 200, level 350 uses row 200, while a level
    // missing below 200 gives null.
    if (const auto row = Config::Table<Config::M3LevelConfig>::FindBy_Id(level))
        return row;
    const auto& rows = Config::Table<Config::M3LevelConfig>::Rows();
    if (!rows.empty() && level > rows.back()->Id)
        return rows.back();
    return nullptr;
}

// A level played from the editor is a designer's test: its windows show as in the game, but it pays nothing and
// leaves the player's records as they were.
bool IsPlayTest() {
    return ApplicationContext::IsLevelEditorMode();
}

// The level whose coins the panel shows: the level just finished, or in a play test the level being tested.
int32_t RewardLevel(const Ref<ZUserData>& player) {
    // The board knows the level under test, while the player's record only knows the last one
    // finished. Without a board or a player the level is 0.
    if (IsPlayTest()) {
        const Handle<M3GameManager> board = M3GameManager::Instance();
        return board ? board->levelId : 0;
    }
    return player ? player->GetFinishedLevel() : 0;
}

// The win-streak animation of a round: "0_1", "1_2", then "0_3" from round 3 on.
std::string WinStreakAnimation(int32_t round) {
    return round >= 3 ? "0_3" : fmt::format("{0}_{1}", round - 1, round);
}

} // namespace

// Win banner

void TileWinView::OnCreated() {
    FPopupView::OnCreated();
    node = uiNode ? uiNode->As<Match3::UI_Match3Win>() : nullptr;
    if (!node)
        return;
    // A tap on the banner closes it before its timer does.
    SetOnClick(node.Get(), {this, [this] { Close(); }});
    InitView();
}

void TileWinView::InitView() {
    if (node)
        node->m_Continue->SetText(LocalizationUtil::Translate("TID_GET_TEXT"));
}

void TileWinView::Initialize() {
    if (!node)
        return;
    // Ribbons either side of the banner, once however often it is shown; the right one is the left one's mirror.
    if (node->m_leftHolder && !node->m_leftHolder->Hosted())
        TileWindowEffects::Make(*this, ribbonEffect, node->m_leftHolder.Get());
    if (node->m_rightHolder && !node->m_rightHolder->Hosted())
        if (const Handle<SceneObject> right = TileWindowEffects::Make(*this, ribbonEffect, node->m_rightHolder.Get()))
            right->SetRotation({0, 180, 0});
    if (node->m_still)
        node->m_still->Play(nullptr, -1);
}

void TileWinView::OnShowAnimComplete() {
    FPopupView::OnShowAnimComplete();
    // The time is counted from the end of the show animation, so a longer animation does not
    // shorten the time the banner stands still.
    ComponentExt::Delay(*this, winBannerSeconds, {this, [this] { Close(); }});
}

void TileWinView::OnCloseAnimComplete() {
    // A pending gift list that holds a 0 is stale: it is started again at the next win.
    if (const Ref<ZUserData> player = IsPlayTest() ? nullptr : ZGameRuntime::UserData())
        if (const Ref<Data::UserData> document = player->GetData(); document && document->bonusGiftData) {
            // Taken by reference, so clearing it changes the player's document itself: a list of
            // 3, 0, 2 becomes empty, while 3, 2 is kept. In a play test `player` is null and the
            // list is left alone.
            auto& pending = document->bonusGiftData->countList;
            if (std::find(pending.begin(), pending.end(), 0) != pending.end())
                pending.clear();
        }
    // The event component is fetched before the base handles the end of the close, so the send
    // after it no longer has to go through this window.
    ZGameEventComponent& events = GetEventComp();
    FPopupView::OnCloseAnimComplete();
    events.Send<GameEvents::Tile::OnCloseWinView>();
}

void TileWinMediator::Inject(Injector& inject) {
    TilePopupMediator::Inject(inject);
    view = GetView().As<TileWinView>();
}

void TileWinMediator::OnPopupShown(Handle<PopupView> source) {
    TilePopupMediator::OnPopupShown(source);
    if (view)
        view->Initialize();
}

// Reward panel

void TileRewardView::OnCreated() {
    FPopupView::OnCreated();
    node = uiNode ? uiNode->As<Match3::UI_Match3RewardPanel>() : nullptr;
    _userData = ZGameRuntime::UserData();
    InitView();
}

void TileRewardView::InitView() {
    if (!node)
        return;
    SetHintTexts(node->m_next.Get());
    // Nothing is accepted until the amounts have been counted out.
    node->m_ctrl_show_continue->SetSelectedIndex(1);
}

// Presents what the mediator has already granted, with one exception: PayVipExtra spends a card
// and pays coins from here. It must therefore run once per win, which the mediator's `_granted`
// flag ensures.
void TileRewardView::Initialize(bool hasMysteryGift, Ref<Common::Item> mysteryReward, int32_t mutiple) {
    if (!node)
        return;
    // The streak is shown only when its data exists and has been opened; otherwise its controller
    // is left as it is.
    if (const Ref<Data::UserData> document = _userData ? _userData->GetData() : nullptr;
        document && document->winStreakData && document->winStreakData->hasOpen) {
        node->m_ctrl_WinStreak->SetSelectedIndex(1);
        node->m_WinStreak->m_rewardAnimationLoader->animation =
            (WinStreakAnimation(document->winStreakData->currentWinStreakRound));
    }
    const Handle<SceneObject> trail = CreateEffect(hasMysteryGift);
    const int32_t level = RewardLevel(_userData);
    // The text comes from the same LevelCoins as the mediator's grant, so the amount shown and the
    // amount paid stay equal when the rule changes.
    const std::string coins = std::to_string(TileRewardMediator::LevelCoins(level, mutiple));
    if (hasMysteryGift) {
        node->m_ctrl_finish_type->SetSelectedIndex(1);
        node->m_ctrl_show_continue->SetSelectedIndex(1);
        const auto& gift = node->m_RewardAndMysteryGift;
        gift->m_praise->SetText(coins);
        if (mysteryReward) {
            if (const auto row = Config::Table<Config::ItemConfig>::FindBy_Id(mysteryReward->ItemId))
                gift->m_mysRewardIcon->SetUrl(row->Icon);
            gift->m_mysRewardNum->SetText(RewardAmountText(*mysteryReward));
        }
        // The call pays the extra and fills the text in one go; its result only chooses whether
        // the VIP page is shown.
        if (PayVipExtra(gift->m_VIPpraise.Get()))
            gift->m_ctrl_vip->SetSelectedIndex(1);
        // The gift leaves its place before the prize inside it is revealed there.
        ComponentExt::Delay(*this, mysteryTrailSeconds, {this, [trail] {
                                                             if (trail)
                                                                 trail->SetActive(false);
                                                         }});
        // Both delays start here, not when the window opens. With the 0.47 seconds the mediator
        // waits first, the prize appears about 2.27 seconds after the grant.
        ComponentExt::Delay(*this, mysteryRevealSeconds,
                            {this, [this] {
                                 TileWindowEffects::Make(*this, bigLightEffect,
                                                         node->m_MysteryGiftBgEffect->m_effect.Get());
                                 node->m_RewardAndMysteryGift->m_ctrl_show_mystery_reward->SetSelectedIndex(1);
                                 // The tap is opened only now, so the panel cannot be left before
                                 // the prize has been seen.
                                 EnableClose();
                             }});
        return;
    }
    node->m_ctrl_finish_type->SetSelectedIndex(0);
    // Nothing is left to reveal in this layout, so the tap is accepted at once.
    EnableClose();
    // Both coin widgets have an `m_vip` page: 0 for the level's own coins, 1 for the extra from
    // the card.
    node->m_Reward->m_vip->SetSelectedIndex(0);
    node->m_Reward->m_praise->SetText(coins);
    if (PayVipExtra(node->m_RewardVIP->m_praise.Get())) {
        node->m_ctrl_vip->SetSelectedIndex(1);
        node->m_RewardVIP->m_vip->SetSelectedIndex(1);
        AddVipEffect();
    }
}

// Uses up one extra-gold card and grants the coins named in its table row. True means that a card
// was used, and the caller then shows the VIP part.
bool TileRewardView::PayVipExtra(TextField* text) {
    // Tested before the store is touched, so a play test never spends a card.
    if (IsPlayTest())
        return false;
    // The sections are checked for null before use, and the card count is checked before UseItem
    // takes one.
    const ZStoreSections& store = ZStoreSections::Current();
    if (!store.vip || !store.vip->IsVIPNow() || !store.dealCard ||
        !store.dealCard->CheckNumberCanUseItem(extraGoldCardId))
        return false;
    int32_t extra = 0;
    if (const auto row = Config::Table<Config::ItemConfig>::FindBy_Id(extraGoldCardId)) {
        // The parameter counts only when the whole of it is a number: "500" gives 500, while
        // "500a" gives 0, although its first digits parse.
        const std::string& param = row->TypeParam;
        const auto [end, error] = std::from_chars(param.data(), param.data() + param.size(), extra);
        if (error != std::errc() || end != param.data() + param.size())
            extra = 0;
    }
    if (text)
        text->SetText(std::to_string(extra));
    store.dealCard->UseItem(extraGoldCardId, 1);
    // ItemGrant gives null for an amount of 0, hence the test before sending.
    if (auto add = ItemGrant(static_cast<int32_t>(Common::ItemType::coin), extra, "GameReward"))
        GetEventComp().Send(std::move(add));
    return true;
}

Handle<SceneObject> TileRewardView::CreateEffect(bool hasMysteryGift) {
    if (!node)
        return nullptr;
    // Each layout has its own holder, so the trail has to go into the one that is about to be
    // shown. Initialize keeps the returned handle to hide the gift's trail later.
    Graph* holder = hasMysteryGift ? node->m_RewardAndMysteryGift->m_holder.Get() : node->m_Reward->m_holder.Get();
    return TileWindowEffects::RewardTrail(*this, holder, hasMysteryGift ? "icon/gift_4_big" : "icon/icon_coin");
}

void TileRewardView::AddVipEffect() {
    if (node)
        TileWindowEffects::RewardTrail(*this, node->m_RewardVIP->m_holder.Get(), "icon/icon_vipmini2");
}

// The panel's click handler is set nowhere else, so earlier taps reach no one. `node` is used
// unchecked because Initialize, which leads to every call, returns early without it.
void TileRewardView::EnableClose() {
    node->m_ctrl_show_continue->SetSelectedIndex(0);
    node->SetClick({this, [this] { btnClicked.Dispatch(); }});
}

// Static, so that the view and the mediator share one rule. A basic reward of 50 with a multiple
// of 2 gives 100; a level without a row gives 0.
int32_t TileRewardMediator::LevelCoins(int32_t level, int32_t mutiple) {
    const auto row = LevelRewardRow(level);
    return row ? row->RewardBasicCoin * mutiple : 0;
}

void TileRewardMediator::Inject(Injector& inject) {
    TilePopupMediator::Inject(inject);
    view = GetView().As<TileRewardView>();
}

void TileRewardMediator::OnRegister() {
    TilePopupMediator::OnRegister();
    if (view)
        view->btnClicked.AddListener({this, &TileRewardMediator::OnbtnClicked});
    const Handle<PopupView> popup = MediatedBasePopupView();
    if (!popup)
        return;
    // The pointer form of any_cast gives null instead of throwing when the context holds another
    // type, and the two fields then keep their initial values. They have to be read here, before
    // OnPopupShown uses them to grant.
    if (const Ref<TileRewardContext>* context = std::any_cast<Ref<TileRewardContext>>(&popup->Context);
        context && *context) {
        hasMysteryGift = (*context)->hasMysteryGift;
        coinMutiple = (*context)->coinMutiple;
    }
}

void TileRewardMediator::OnRemove() {
    TilePopupMediator::OnRemove();
}

void TileRewardMediator::OnPopupShown(Handle<PopupView> source) {
    TilePopupMediator::OnPopupShown(source);
    // A window shown again stops here. The flag is set before the first grant, so coins and gift
    // are paid once for this mediator.
    if (_granted)
        return;
    _granted = true;
    // The level's coins are paid and the mystery gift is drawn now; when none can be drawn the gift layout keeps its
    // designed prize and nothing is granted for it. A play test pays nothing.
    Ref<Common::Item> mysteryReward;
    if (!IsPlayTest()) {
        const Ref<ZUserData> player = ZGameRuntime::UserData();
        const int32_t level = player ? player->GetFinishedLevel() : 0;
        // The row is looked up apart from the amount because LevelCoins gives 0 both for a missing
        // row and for a row that pays nothing, and only the first is an error.
        if (LevelRewardRow(level))
            GrantItem(static_cast<int32_t>(Common::ItemType::coin), LevelCoins(level, coinMutiple), "GameReward");
        else
            Log::Error(fmt::format("Level {0} has no reward row; the win pays no coins", level));
        // A gift needs the flag from the context, the live section and a successful draw. If one
        // of them is lacking, `mysteryReward` stays null and the view leaves the prize's icon and
        // number alone.
        if (hasMysteryGift)
            if (const Ref<ZMysteryGiftData> gift = ZLiveSections::Current().mysteryGift)
                if (const std::optional<Common::Item> drawn = gift->GetMysteryGift()) {
                    // Copied into a Ref because the view reads it after the delay, when `drawn` no
                    // longer exists.
                    mysteryReward = MakeRef<Common::Item>(*drawn);
                    GrantItem(*drawn, "Mystery_Gift");
                    // The details travel as one string of JSON, made by dump(), and not as a
                    // nested object.
                    TAUtil::Track(
                        "mystery_gift_reward",
                        Json{{"reward_details",
                              Json{{"ItemId", drawn->ItemId}, {"Num", drawn->Num}, {"Time", drawn->Time}}.dump()}});
                }
    }
    // Only the presentation waits; the grants are already sent, so a window that goes away in the
    // meantime costs the player nothing. `view` is tested when the delay ends, not when it starts.
    ComponentExt::Delay(*this, rewardPresentDelay, {this, [this, mysteryReward] {
                                                        if (view)
                                                            view->Initialize(hasMysteryGift, mysteryReward,
                                                                             coinMutiple);
                                                    }});
}

void TileRewardMediator::OnbtnClicked() {
    // A double tap would otherwise send the end of the game twice.
    if (!ChooseOutcome())
        return;
    Close();
    GetEventComp().Send(GameEvents::Tile::TileEndGame::Create(true, false));
}

// Get-reward window

void TileGetRewardView::OnCreated() {
    FPopupView::OnCreated();
    node = uiNode ? uiNode->As<Match3::UI_Match3GetReward>() : nullptr;
    if (!node)
        return;
    // Taps stay blocked until the mediator's delay in OnPopupShown calls CanTouchable(true).
    CanTouchable(false);
    SetOnClick(node.Get(), {this, [this] { CloseButtonClicked.Dispatch(); }});
    InitView();
}

void TileGetRewardView::InitView() {
    if (node)
        SetHintTexts(node->m_Continue.Get());
}

void TileGetRewardView::AddEffect() {
    if (!node)
        return;
    // The Hosted test keeps a second light from being made when the window is shown again. The
    // scale is set on the holder, which makes the light half as large again on both axes.
    if (Graph* holder = node->m_effect ? node->m_effect->m_effect.Get() : nullptr; holder && !holder->Hosted()) {
        TileWindowEffects::Make(*this, bigLightEffect, holder);
        holder->SetScale({getRewardLightScale, getRewardLightScale});
    }
    if (node->m_still)
        node->m_still->Play(nullptr, -1);
}

// The continue hint is visible exactly while taps are accepted, so the two are switched together.
void TileGetRewardView::CanTouchable(bool able) {
    if (!node)
        return;
    node->SetTouchable(able);
    node->m_Continue->SetVisible(able);
}

void TileGetRewardMediator::Inject(Injector& inject) {
    TilePopupMediator::Inject(inject);
    view = GetView().As<TileGetRewardView>();
}

void TileGetRewardMediator::OnRegister() {
    TilePopupMediator::OnRegister();
    if (view)
        view->CloseButtonClicked.AddListener({this, &TileGetRewardMediator::OnClose});
}

void TileGetRewardMediator::OnRemove() {
    // Removes the same object and method pair that OnRegister added; a change to one has to be
    // made in the other.
    if (view)
        view->CloseButtonClicked.RemoveListener({this, &TileGetRewardMediator::OnClose});
    TilePopupMediator::OnRemove();
}

void TileGetRewardMediator::OnPopupShown(Handle<PopupView> source) {
    TilePopupMediator::OnPopupShown(source);
    // Once the outcome is chosen the context is not read again, so a window shown a second time
    // does not pick up the callback that OnClose has already taken.
    if (view && source)
        if (const Ref<GetRewardContext>* context = std::any_cast<Ref<GetRewardContext>>(&source->Context);
            context && *context && !OutcomeChosen()) {
            _callBack = (*context)->CallBack;
            const std::string& text = (*context)->RewardText;
            // A ready-made text wins over the count, which suits amounts that are not plain
            // numbers; without one, a count of 3 reads "X3".
            view->node->m_count->SetText(text.empty() ? fmt::format("X{0}", (*context)->RewardCount) : text);
            view->AddEffect();
            if (const auto row = Config::Table<Config::ItemConfig>::FindBy_Id((*context)->RewardId))
                view->node->m_icon->SetUrl(row->Icon);
        }
    // Started outside the context test, so the window can be tapped even when it came without a
    // usable context.
    ComponentExt::Delay(*this, getRewardTouchDelay, {this, [this] {
                                                         if (view)
                                                             view->CanTouchable(true);
                                                     }});
}

void TileGetRewardMediator::OnClose() {
    if (!ChooseOutcome())
        return;
    Close();
    // The callback is moved to a local and the field emptied before the call, so nothing the
    // callback sets off can find it here and run it again. It runs after Close, so a window it
    // opens comes after this one has begun to close.
    const Action callBack = std::move(_callBack);
    _callBack = nullptr;
    callBack();
}

PopupType TileWinMediator::GetPopupType() const {
    return PopupType::Tile_Win;
}

PopupType TileRewardMediator::GetPopupType() const {
    return PopupType::Tile_Reward;
}

PopupType TileGetRewardMediator::GetPopupType() const {
    return PopupType::Tile_GetReward;
}
