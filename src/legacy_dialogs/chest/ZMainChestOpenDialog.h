#pragma once

#include "legacy_dialogs/ZLegacyDialog.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Ref.h"
#include "schema/tables/Levels.h"
#include "schema/tables/Store.h"
#include "ui/views/ZViewBase.h"

#include <cstdint>
#include <string>
#include <vector>

class UiImage;
class UiText;
class ZUserGemLabel;
template <class T>
class Description;

// How far a card of the level chest has turned.
NAMED_ENUM(EClaimedState, NotClaimed = -1, Claimed = 0, OpenClaimed = 1, WaitClaimed = 2);

// One face-down card of the level chest. The player's free pick turns it; the dialog turns the others.
class ZChestCardItem : public ZComponentBase {
public:
    static void Describe(Description<ZChestCardItem>& type);

    void Init(int cardIndex);
    void SetNotClaimed();
    // Turns the card to show a reward; a card that was already waiting shows the same reward and keeps its face.
    void SetClaimed(EClaimedState state, const Ref<Config::ItemConfig::Row>& itemCfg, int rewardNum);
    // The card's own button: the free pick.
    void OnClaimClicked();

    int cardIndex() const;
    EClaimedState claimedState() const;
    // Shows the translated key under the card.
    void SetClaimStat(const std::string& key);

    Handle<SceneObject> goNotClaimed;
    Handle<SceneObject> goClaimed;
    Handle<SceneObject> goChosen;
    Handle<SceneObject> goMask;
    Handle<UiImage> imgReward;
    Handle<UiText> txtRewardNum;
    Handle<UiText> txtRewardName;
    Handle<UiText> txtClaimStat;

protected:
    void OnCreated() override;

private:
    int _cardIndex = 0;
    EClaimedState _claimedState = EClaimedState::NotClaimed;
};

// Opens the current level chest as three cards over its three rewards: one free pick, then gems for the other two,
// or gems first for all three. The chest logic charges and grants; this dialog turns cards and flies the rewards home.
class ZMainChestOpenDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Chest_Open_Dialog";
    static constexpr int CARD_INTERVAL = 350;
    // The wait before paid cards start to turn, while the gems fly.
    static constexpr float GEM_COST_FLY_DURATION = 1.2f;
    static constexpr int CardCount = 3;

    static void Describe(Description<ZMainChestOpenDialog>& type);

    // Prepares the dialog for the current chest; the opener calls it right after pushing.
    void Init();
    void InitByName() override;
    void InitForDailyTask(int dailyTaskId) override;

    // Buttons
    void PickAll();
    void PickRemaining();
    void OnClose() override;

    void PickOneReward(int rewardIdx, int cardIdx);
    void DoPickAll();
    void DoPickRemaining();
    void BiOpenLevelChest();

    // Whether paying already turned every card, after which card taps and payment buttons do nothing.
    bool pickedAll() const;
    // Whether the player has earned a chest to open; without one the cards stay down and nothing can be bought.
    bool canOpen() const;
    int chestId() const;
    const OrderedMap<int32_t, int32_t>& pickedRewards() const;

    Handle<SceneObject> goNotClaimed;
    Handle<SceneObject> goOneClaimed;
    Handle<SceneObject> goAllClaimed;
    Handle<UiText> txtClaimAll;
    Handle<UiText> txtClaimRemaining;
    std::vector<Handle<ZChestCardItem>> cards;
    Handle<SceneObject> goBtnClose;
    Handle<SceneObject> onePickBtn;
    Handle<SceneObject> allPickBtn;
    Handle<SceneObject> tapToContinueObj;
    Handle<SceneObject> btnPickAllByGem;
    Handle<SceneObject> btnPickRemainingByGem;
    Handle<ZUserGemLabel> lblUserGem;

protected:
    void OnCreated() override;

private:
    void OnChestRewardPicked(int rewardIdx, int cardIndex);
    void OnDoPickAll(const std::string& type);
    void RequestPayment(const Handle<SceneObject>& button);
    // The rewards not picked yet, paired in ascending order with the cards not turned yet.
    std::vector<std::pair<int, int>> PairRemaining() const;
    Ref<Config::ItemConfig::Row> RewardItem(int rewardIdx) const;
    int RewardCount(int rewardIdx) const;
    void SetAllClaimStats(const std::string& key);

    int _chestId = -1;
    Ref<Config::LevelChestConfig::Row> _chestCfg;
    bool _hasPickedOne = false;
    std::vector<Handle<ZChestCardItem>> _remainingCards;
    OrderedMap<int32_t, int32_t> _pickedRewards;
    int _onePickRewardIdx = -1;
    int _onePickCardIdx = -1;
    bool _isPlayingCardAnimation = false;
    bool _biHasPickFreeCard = false;
    OrderedMap<int32_t, int32_t> _biFreeReward;
    OrderedMap<int32_t, int32_t> _biTotalReward;
    int _biGemCost = 0;
    bool _biWatchRV = false;
    bool _pickedAll = false;
};
