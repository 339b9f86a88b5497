/*
 * Runs the level chest window, where the player turns one card for free and may pay for the
 * others. Init reads the current chest and starts listening. A tapped card asks the chest logic
 * for a reward, turns itself and sends ChestRewardPicked, on which the dialog deals the other
 * rewards to the waiting cards. Payment is a request and a reply: PickAllChestByGem goes out, and
 * the cards turn only when DoPickAll comes back. Rewards are claimed through ClaimLevelChest at
 * once while the cards turn on timers, and closing flies the icons to their counters.
 */
#include "legacy_dialogs/chest/ZMainChestOpenDialog.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/ZGameEventComponent.h"
#include "core/scene/GameObjectUtils.h"
#include "events/Analytics.h"
#include "events/Daily.h"
#include "events/Framework.h"
#include "events/PlayerData.h"
#include "events/Tile.h"
#include "live/ZChestLogic.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/Selectables.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "playerdata/ZUserData.h"
#include "playerdata/labels/ZUserResLabel.h"
#include "schema/tables/Store.h"
#include "tables/Table.h"

#include <algorithm>
#include <string>

REGISTER_COMPONENT(ZChestCardItem);
REGISTER_COMPONENT(ZMainChestOpenDialog);

namespace {

constexpr const char* kSoundOpen = "ui_lv_chest";
constexpr const char* kSoundCard = "ui_lv_chest_card";
constexpr const char* kClipIdle = "UI_chest_idle";
constexpr const char* kClipClick = "UI_chest_click";
constexpr const char* kClipNoClick = "UI_chest_noclick";
constexpr const char* kClipNoClickChange = "UI_chest_noclick_change";
constexpr const char* kClipButtonsGone = "UI_Cheset_Open_button_disapper";
constexpr const char* kSelected = "TID_CODE_SELECTED";
constexpr const char* kCollected = "TID_CODE_COLLECTED";
constexpr const char* kFlySlot = "chest";
constexpr const char* kPaidByVideo = "video";
// Stands in for the payment buttons while the player has no chest to open.
constexpr const char* kLockedHint = "panel/locked";
// After paying for all three: the first card turns at 1.2 s, the next ones 0.1 s apart, the buttons go at 1.4 s.
constexpr float kCardStep = 0.1f;
constexpr float kAllTurnedDelay = 1.4f;

// Falls back to a search for the component when there is no runtime or the runtime does not hold
// the logic; the result can still be null, which callers check.
Handle<ZChestLogic> ChestLogic() {
    const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance();
    const Handle<ZChestLogic> logic = runtime ? runtime->GetLogic<ZChestLogic>() : nullptr;
    return logic ? logic : FindComponent<ZChestLogic>();
}

// The current chest when the player may open it now; nothing before the chain starts or before its level is reached.
Ref<Config::LevelChestConfig::Row> OpenableChest(const ZChestLogic& chests, int chestId) {
    // From the level query, noChest means that no level still has to be reached; any other value
    // is a level that keeps the chest shut.
    if (chestId == ZChestLogic::noChest || chests.LevelToOpenCurrentLevelChest() != ZChestLogic::noChest)
        return nullptr;
    return Config::Table<Config::LevelChestConfig>::FindBy_Id(chestId);
}

void Show(const Handle<SceneObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

void PlaySoundEvent(ZGameEventComponent& events, const std::string& name) {
    events.Send(GameEvents::PlaySound::Create(name, 1, Action(), false));
}

} // namespace

// ZChestCardItem

void ZChestCardItem::Describe(Description<ZChestCardItem>& type) {
    type.Field("goNotClaimed", &ZChestCardItem::goNotClaimed)
        .Field("goClaimed", &ZChestCardItem::goClaimed)
        .Field("goChosen", &ZChestCardItem::goChosen)
        .Field("goMask", &ZChestCardItem::goMask)
        .Field("imgReward", &ZChestCardItem::imgReward)
        .Field("txtRewardNum", &ZChestCardItem::txtRewardNum)
        .Field("txtRewardName", &ZChestCardItem::txtRewardName)
        .Field("txtClaimStat", &ZChestCardItem::txtClaimStat)
        .Handler("OnClaimClicked", &ZChestCardItem::OnClaimClicked);
}

void ZChestCardItem::OnCreated() {
    ZComponentBase::OnCreated();
    if (const Handle<UiButton> button = GetObject()->GetComponent<UiButton>())
        button->onClick.AddListener({this, &ZChestCardItem::OnClaimClicked});
}

// Resets only the card's number and state; the visible side is set by SetNotClaimed, so a fresh
// card needs both calls.
void ZChestCardItem::Init(int cardIndex) {
    _cardIndex = cardIndex;
    _claimedState = EClaimedState::NotClaimed;
}

void ZChestCardItem::SetNotClaimed() {
    Show(goNotClaimed, true);
    Show(goClaimed, false);
}

// Turns the card to its reward side and plays the clip of the new state. A card goes from
// NotClaimed straight to Claimed when it is picked or everything is paid for at once, or through
// WaitClaimed when another card was the free one.
void ZChestCardItem::SetClaimed(EClaimedState state, const Ref<Config::ItemConfig::Row>& itemCfg, int rewardNum) {
    const EClaimedState previous = _claimedState;
    _claimedState = state;
    switch (state) {
    case EClaimedState::Claimed: PlayAnimation(kClipClick, {}); break;
    case EClaimedState::WaitClaimed: PlayAnimation(kClipNoClick, {}); break;
    case EClaimedState::OpenClaimed:
        PlayAnimation(kClipNoClickChange, {});
        // OpenClaimed is only a transition that selects the clip; the card is stored as Claimed,
        // so later checks need to know just one final state.
        _claimedState = EClaimedState::Claimed;
        break;
    case EClaimedState::NotClaimed: break;
    }
    Show(goNotClaimed, false);
    Show(goClaimed, true);
    // A waiting card was given its picture, count and name when it began to wait, so paying for it
    // changes only its state and clip.
    if (previous == EClaimedState::WaitClaimed || !itemCfg)
        return;
    ZLegacyDialog::SetPicture(imgReward, itemCfg->Icon);
    ZLegacyDialog::SetRawText(txtRewardNum, std::to_string(rewardNum));
    ZLegacyDialog::SetLabel(txtRewardName, itemCfg->Title);
}

void ZChestCardItem::OnClaimClicked() {
    // Waiting cards refuse taps too: their rewards are already laid out and can be had only by
    // paying.
    if (_claimedState == EClaimedState::Claimed || _claimedState == EClaimedState::WaitClaimed)
        return;
    // Once the player has paid for every card, the cards turn by themselves; a tap then would pick and grant again.
    const Handle<ZMainChestOpenDialog> dialog = GetObject()->GetComponentInParent<ZMainChestOpenDialog>();
    if (!dialog || dialog->pickedAll() || !dialog->canOpen())
        return;
    const Handle<ZChestLogic> chests = ChestLogic();
    if (!chests)
        return;
    const int rewardIdx = chests->PickOneRewardFromChest(dialog->chestId());
    const Ref<Config::LevelChestConfig::Row> row =
        Config::Table<Config::LevelChestConfig>::FindBy_Id(dialog->chestId());
    // A negative index means that no reward was picked; the card then stays face down and nothing
    // is announced.
    if (rewardIdx < 0 || !row)
        return;
    SetClaimStat(kSelected);
    // The card is marked Claimed before the event goes out, so a second tap on it is stopped by
    // the state check above.
    SetClaimed(EClaimedState::Claimed, Config::Table<Config::ItemConfig>::FindBy_Id(row->GetItemIdByIndex(rewardIdx)),
               row->GetItemNumByIndex(rewardIdx));
    // The dialog learns of the pick only through this event, which names both the reward and the
    // card, as the two indexes are independent.
    GetEventComp().Send(GameEvents::ChestRewardPicked::Create(rewardIdx, _cardIndex));
}

int ZChestCardItem::cardIndex() const {
    return _cardIndex;
}

EClaimedState ZChestCardItem::claimedState() const {
    return _claimedState;
}

void ZChestCardItem::SetClaimStat(const std::string& key) {
    ZLegacyDialog::SetLabel(txtClaimStat, key);
}

// ZMainChestOpenDialog

void ZMainChestOpenDialog::Describe(Description<ZMainChestOpenDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("goNotClaimed", &ZMainChestOpenDialog::goNotClaimed)
        .Field("goOneClaimed", &ZMainChestOpenDialog::goOneClaimed)
        .Field("goAllClaimed", &ZMainChestOpenDialog::goAllClaimed)
        .Field("txtClaimAll", &ZMainChestOpenDialog::txtClaimAll)
        .Field("txtClaimRemaining", &ZMainChestOpenDialog::txtClaimRemaining)
        .Field("cards", &ZMainChestOpenDialog::cards)
        .Field("goBtnClose", &ZMainChestOpenDialog::goBtnClose)
        .Field("onePickBtn", &ZMainChestOpenDialog::onePickBtn)
        .Field("allPickBtn", &ZMainChestOpenDialog::allPickBtn)
        .Field("tapToContinueObj", &ZMainChestOpenDialog::tapToContinueObj)
        .Field("btnPickAllByGem", &ZMainChestOpenDialog::btnPickAllByGem)
        .Field("btnPickRemainingByGem", &ZMainChestOpenDialog::btnPickRemainingByGem)
        .Field("lblUserGem", &ZMainChestOpenDialog::lblUserGem)
        .Handler("PickAll", &ZMainChestOpenDialog::PickAll)
        .Handler("PickRemaining", &ZMainChestOpenDialog::PickRemaining)
        .Handler("OnClose", &ZMainChestOpenDialog::OnClose);
}

void ZMainChestOpenDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    if (btnPickAllByGem)
        WireButton(btnPickAllByGem->GetComponent<UiButton>(), {this, &ZMainChestOpenDialog::PickAll});
    if (btnPickRemainingByGem)
        WireButton(btnPickRemainingByGem->GetComponent<UiButton>(), {this, &ZMainChestOpenDialog::PickRemaining});
    if (goBtnClose)
        WireButton(goBtnClose->GetComponent<UiButton>(), {this, [this] { OnClose(); }});
}

void ZMainChestOpenDialog::InitByName() {
    Init();
}

void ZMainChestOpenDialog::InitForDailyTask(int dailyTaskId) {
    // The older home screen opens the chest through this hook.
    ZLegacyDialog::InitForDailyTask(dailyTaskId);
    Init();
}

// Prepares a fresh round. _chestCfg is the gate for all that follows: it stays null when the chest
// cannot be opened yet, and then taps, payments and reward events are ignored.
void ZMainChestOpenDialog::Init() {
    PlaySoundEvent(GetEventComp(), kSoundOpen);
    const Handle<ZChestLogic> chests = ChestLogic();
    // The id is kept even for a chest that is still locked, so it alone does not tell whether the
    // chest can be opened.
    _chestId = chests ? chests->CurrentLevelChestId() : ZChestLogic::noChest;
    _chestCfg = chests ? OpenableChest(*chests, _chestId) : nullptr;
    Show(onePickBtn, false);
    Show(allPickBtn, false);
    for (int i = 0; i < static_cast<int>(cards.size()); ++i)
        if (const Handle<ZChestCardItem>& card = cards[static_cast<size_t>(i)]) {
            // The index given to a card is its position in the list, which the pick event sends
            // back and PairRemaining relies on.
            card->SetNotClaimed();
            card->Init(i);
        }
    Show(goNotClaimed, _chestCfg != nullptr);
    Show(GetObject()->Find(kLockedHint), _chestCfg == nullptr);
    Show(goOneClaimed, false);
    Show(goAllClaimed, false);
    Show(tapToContinueObj, false);
    if (_chestCfg) {
        const std::string price = std::to_string(_chestCfg->GetAllNeedGem);
        // Both payment buttons carry the same price: taking the free card first does not make the
        // remaining ones cheaper.
        SetRawText(txtClaimAll, price);
        SetRawText(txtClaimRemaining, price);
    }
    // Listening starts only after the chest and the cards are set up, so a pick or a payment finds
    // them ready.
    GetEventComp().Listen<GameEvents::ChestRewardPicked>({this, [this](GameEvents::ChestRewardPicked* picked) {
                                                              OnChestRewardPicked(picked->rewardIdx, picked->cardIndex);
                                                          }});
    GetEventComp().Listen<GameEvents::DoPickAll>(
        {this, [this](GameEvents::DoPickAll* paid) { OnDoPickAll(paid->type); }});
    for (const Handle<ZChestCardItem>& card : cards)
        if (card && _chestCfg)
            card->PlayAnimation(kClipIdle, {});
}

Ref<Config::ItemConfig::Row> ZMainChestOpenDialog::RewardItem(int rewardIdx) const {
    return _chestCfg ? Config::Table<Config::ItemConfig>::FindBy_Id(_chestCfg->GetItemIdByIndex(rewardIdx)) : nullptr;
}

int ZMainChestOpenDialog::RewardCount(int rewardIdx) const {
    return _chestCfg ? _chestCfg->GetItemNumByIndex(rewardIdx) : 0;
}

// Only the first pick counts. The free reward is noted separately for the analytics report,
// because _pickedRewards will later mix it with the paid ones.
void ZMainChestOpenDialog::OnChestRewardPicked(int rewardIdx, int cardIndex) {
    if (!_chestCfg || _hasPickedOne)
        return;
    _biFreeReward[_chestCfg->GetItemIdByIndex(rewardIdx)] = RewardCount(rewardIdx);
    _biHasPickFreeCard = true;
    PickOneReward(rewardIdx, cardIndex);
    Show(tapToContinueObj, true);
}

// Deals the rewards that were not picked to the cards that were not picked, both in rising order.
// If reward 1 was picked on card 0, reward 0 skips to card 1 and reward 2 goes to card 2, giving
// (0,1) and (2,2). It depends only on the two picked indexes, so the call made after payment
// repeats the pairing that the waiting cards already show.
std::vector<std::pair<int, int>> ZMainChestOpenDialog::PairRemaining() const {
    std::vector<std::pair<int, int>> pairs;
    int card = 0;
    for (int reward = 0; reward < CardCount; ++reward) {
        if (reward == _onePickRewardIdx)
            continue;
        // One step is enough, since just one card is taken.
        if (card == _onePickCardIdx)
            ++card;
        pairs.emplace_back(reward, card++);
    }
    return pairs;
}

// Needs a loaded _chestCfg, which OnChestRewardPicked checks before calling.
void ZMainChestOpenDialog::PickOneReward(int rewardIdx, int cardIdx) {
    // Both indexes must be stored before PairRemaining runs below, as it leaves out exactly this
    // reward and this card.
    _onePickRewardIdx = rewardIdx;
    _onePickCardIdx = cardIdx;
    // Amounts are added per item id, so two rewards of the same item add up instead of one
    // replacing the other.
    _pickedRewards[_chestCfg->GetItemIdByIndex(rewardIdx)] += RewardCount(rewardIdx);
    _hasPickedOne = true;
    PlaySoundEvent(GetEventComp(), kSoundCard);
    _remainingCards.clear();
    for (const auto& [reward, cardIndex] : PairRemaining()) {
        // The checked access throws if the template lists fewer cards than the pairing needs; a
        // listed but empty slot is merely skipped.
        const Handle<ZChestCardItem> card = cards.at(static_cast<size_t>(cardIndex));
        if (!card)
            continue;
        card->SetClaimed(EClaimedState::WaitClaimed, RewardItem(reward), RewardCount(reward));
        _remainingCards.push_back(card);
    }
    Show(goNotClaimed, false);
    Show(goAllClaimed, false);
    Show(goOneClaimed, true);
    Show(goBtnClose, true);
    // At this point the map holds just the free reward. The paid ones are claimed later with a map
    // of their own.
    GetEventComp().Send(GameEvents::ClaimLevelChest::Create(_chestId, _pickedRewards));
    Show(onePickBtn, true);
    Show(allPickBtn, false);
}

// Only sends the request, with the button's position or the origin when there is no button. No
// state changes here, so if no reply comes the player can press again.
void ZMainChestOpenDialog::RequestPayment(const Handle<SceneObject>& button) {
    // The chest logic charges on every request; once every card is paid for, another press must not charge again.
    if (_pickedAll || !_chestCfg)
        return;
    GetEventComp().Send(GameEvents::PickAllChestByGem::Create(_chestId, button ? button->Position() : Vec3(0)));
}

void ZMainChestOpenDialog::PickAll() {
    RequestPayment(btnPickAllByGem);
}

void ZMainChestOpenDialog::PickRemaining() {
    RequestPayment(btnPickRemainingByGem);
}

// Handles the confirmed payment, whether by gems or by video. The flag is set first, so a repeated
// confirmation neither turns the cards nor claims the rewards a second time.
void ZMainChestOpenDialog::OnDoPickAll(const std::string& type) {
    if (_pickedAll || !_chestCfg)
        return;
    _pickedAll = true;
    _biGemCost = _chestCfg->GetAllNeedGem;
    // The full price was assumed above; a video costs no gems, so the report must show zero.
    if (type == kPaidByVideo) {
        _biWatchRV = true;
        _biGemCost = 0;
    }
    _biTotalReward.clear();
    // The report's total covers the whole chest, the free card included, and sums equal items: two
    // entries of 5 of one item are reported as 10.
    for (size_t i = 0; i < _chestCfg->ItemId.size(); ++i)
        _biTotalReward[_chestCfg->ItemId[i]] += _chestCfg->GetItemNumByIndex(static_cast<int>(i));
    if (_hasPickedOne)
        DoPickRemaining();
    else
        DoPickAll();
    Show(allPickBtn, true);
    Show(tapToContinueObj, true);
    Show(onePickBtn, false);
}

void ZMainChestOpenDialog::SetAllClaimStats(const std::string& key) {
    for (const Handle<ZChestCardItem>& card : cards)
        if (card)
            card->SetClaimStat(key);
}

// Everything was paid for before a free card was picked, so all rewards are new and the whole
// _pickedRewards map can be claimed. The cards turn at 1.2, 1.3 and 1.4 seconds, the last together
// with the closing step below.
void ZMainChestOpenDialog::DoPickAll() {
    SetAllClaimStats(kCollected);
    for (int i = 0; i < CardCount && i < static_cast<int>(cards.size()); ++i) {
        _pickedRewards[_chestCfg->GetItemIdByIndex(i)] += RewardCount(i);
        ComponentExt::Delay(*this, GEM_COST_FLY_DURATION + kCardStep * static_cast<float>(i),
                            {this, [this, i] {
                                 if (const Handle<ZChestCardItem>& card = cards.at(static_cast<size_t>(i)))
                                     card->SetClaimed(EClaimedState::Claimed, RewardItem(i), RewardCount(i));
                             }});
    }
    ComponentExt::Delay(*this, kAllTurnedDelay,
                        {this, [this] {
                             PlaySoundEvent(GetEventComp(), kSoundCard);
                             // Closing is possible again from here on, even while the buttons'
                             // clip is still playing.
                             _isPlayingCardAnimation = false;
                             const Action turned{this, [this] {
                                                     Show(goNotClaimed, false);
                                                     Show(goOneClaimed, false);
                                                     Show(goAllClaimed, true);
                                                     Show(goBtnClose, true);
                                                 }};
                             // When the clip does not start, its end callback cannot be counted
                             // on, so the panels are switched directly; otherwise the window would
                             // stay on the payment view.
                             if (!ComponentExt::PlayObjectAnimation(this, goNotClaimed.Get(), kClipButtonsGone, turned))
                                 turned();
                         }});
    // The claim does not wait for the timers, so what the player receives does not depend on the
    // animation running to its end.
    GetEventComp().Send(GameEvents::ClaimLevelChest::Create(_chestId, _pickedRewards));
    _isPlayingCardAnimation = true;
}

// Claims only what the payment added, because the free reward was claimed when it was picked. With
// 5 of an item free and 5 more of it paid for, the payment map holds 5 while _pickedRewards
// reaches 10 for the flights at closing.
void ZMainChestOpenDialog::DoPickRemaining() {
    OrderedMap<int32_t, int32_t> payment;
    int k = 0;
    for (const auto& [reward, cardIndex] : PairRemaining()) {
        const int32_t itemId = _chestCfg->GetItemIdByIndex(reward);
        _pickedRewards[itemId] += RewardCount(reward);
        payment[itemId] += RewardCount(reward);
        // The delay counts the cards being turned and not their position, so the first starts at
        // 1.2 seconds wherever the free card lies.
        ComponentExt::Delay(*this, GEM_COST_FLY_DURATION + kCardStep * static_cast<float>(k++),
                            {this, [this, reward, cardIndex] {
                                 if (const Handle<ZChestCardItem>& card = cards.at(static_cast<size_t>(cardIndex)))
                                     card->SetClaimed(EClaimedState::OpenClaimed, RewardItem(reward),
                                                      RewardCount(reward));
                             }});
    }
    // This step runs as the first waiting card turns, without waiting for the others; the free
    // card's label also changes from selected to collected here.
    ComponentExt::Delay(*this, GEM_COST_FLY_DURATION,
                        {this, [this] {
                             SetAllClaimStats(kCollected);
                             PlaySoundEvent(GetEventComp(), kSoundCard);
                             _isPlayingCardAnimation = false;
                             const Action turned{this, [this] {
                                                     Show(goNotClaimed, false);
                                                     Show(goOneClaimed, false);
                                                     Show(goAllClaimed, true);
                                                 }};
                             if (!ComponentExt::PlayObjectAnimation(this, goOneClaimed.Get(), kClipButtonsGone, turned))
                                 turned();
                         }});
    GetEventComp().Send(GameEvents::ClaimLevelChest::Create(_chestId, payment));
    _isPlayingCardAnimation = true;
}

void ZMainChestOpenDialog::OnClose() {
    BiOpenLevelChest();
    if (lblUserGem)
        lblUserGem->SetEnabled(false);
    // While the cards are still to be turned the window stays open, as their timers work on this
    // dialog's cards and panels.
    if (_isPlayingCardAnimation)
        return;
    ZLegacyDialog::OnClose();
    // One flight is sent per item id, however large the count, and none when nothing was picked.
    for (const auto& [itemId, count] : _pickedRewards) {
        // Already granted by the chest logic: this only flies each icon to its counter.
        // The labels that the chest logic paused for this kind catch up when its flight lands.
        GetEventComp().Send(GameEvents::UserAddItemWithAnim::Create(itemId, 0, kFlySlot, Vec3(0, 0, 0)));
    }
}

// Reports the visit even when nothing was picked; the free-card, gem and video flags then tell the
// cases apart.
void ZMainChestOpenDialog::BiOpenLevelChest() {
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    // Gems that are granted but still held back from the visible balance are added, so the report
    // gives the real total; without user data it is 0.
    const int64_t gemsAfter = user ? user->GetGems() + user->GetGemsDelay() : 0;
    GetEventComp().Send(GameEvents::ZGB_SendLevelChestOpenBi::Create("level", _chestId, _biHasPickFreeCard,
                                                                     _biGemCost > 0, _biWatchRV, _biGemCost, gemsAfter,
                                                                     _biFreeReward, _biTotalReward));
}

// True only once the payment is confirmed, not while a request is under way.
bool ZMainChestOpenDialog::pickedAll() const {
    return _pickedAll;
}

bool ZMainChestOpenDialog::canOpen() const {
    return _chestCfg != nullptr;
}

int ZMainChestOpenDialog::chestId() const {
    return _chestId;
}

// Holds the free and the paid rewards together by item id. It is a reference to the live map, so
// its content grows with later picks.
const OrderedMap<int32_t, int32_t>& ZMainChestOpenDialog::pickedRewards() const {
    return _pickedRewards;
}
