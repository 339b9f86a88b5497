#include "live/LiveEventLogics.h"

#include "analytics/TAUtil.h"
#include "app/context/ApplicationContext.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/ZGameEventComponent.h"
#include "core/scene/GameObjectUtils.h"
#include "core/time/ZTimeUtils.h"
#include "events/Home.h"
#include "events/PlayerData.h"
#include "events/SideFeatures.h"
#include "events/Story.h"
#include "events/Tile.h"
#include "home/ZHouseData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "live/ZLiveSections.h"
#include "playerdata/ZUserData.h"
#include "playerdata/ZUserIAPData.h"
#include "schema/tables/Game.h"
#include "store/ZPopups.h"
#include "store/ZStoreSections.h"
#include "tables/Table.h"
#include "tables/ZTableManager.h"
#include "tile/M3GameManager.h"

#include <algorithm>
#include <utility>

namespace {

// The room the player is in, 0 before there is one.
int32_t CurrentRoomId() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    const Ref<ZHouseData> house = userData && userData->ownedHouses ? userData->ownedHouses->currentHouse() : nullptr;
    const Ref<ZRoomData> room = house ? house->currentRoom() : nullptr;
    return room ? room->id() : 0;
}

} // namespace

// ZDailyGiftLogic

void ZDailyGiftLogic::registerEvents() {
    if (const Ref<ZUserData> userData = ZGameRuntime::UserData())
        userData->GemChangedEvent.AddListener({this, &ZDailyGiftLogic::OnGemChanged});
}

void ZDailyGiftLogic::OnGemChanged(int64_t delta) {
    if (delta < 0 && ApplicationContext::Instance().State() != GameState::Room)
        ZLiveSections::Current().dailyGift->useDiamondInLevel = true;
}

// ZDailyPopRewardsLogic

void ZDailyPopRewardsLogic::registerEvents() {}

// BalloonLogic

namespace {

// Seconds of the server clock that the balloon's timers count in.
int64_t BalloonClock() {
    return ZTimeUtils::StableServerTime();
}

} // namespace

void BalloonLogic::registerEvents() {
    ZGameEventComponent& events = *GetEventComp();
    events.Listen<GameEvents::Tile::TileStartGame>({this, [this](GameEvents::Tile::TileStartGame* event) {
                                                        if (event && !event->isEditor)
                                                            OnLevelStarted(event->levelId);
                                                    }});
    events.Listen<GameEvents::Tile::OnEventTileSuceess>({this, &BalloonLogic::OnLevelOver});
    events.Listen<GameEvents::Tile::TileEndGame>({this, &BalloonLogic::OnLevelOver});
    events.Listen<GameEvents::UseBoosterSuccessEvent>({this, [this] {
                                                           const auto config =
                                                               ZLiveSections::Current().balloon
                                                                   ? ZLiveSections::Current().balloon->GetCurConfig()
                                                                   : nullptr;
                                                           if (config && config->OnUseItem != 0)
                                                               Offer(Claim::Advert);
                                                       }});
    // The revive's steps back are the only multi-step back; the booster steps back one.
    events.Listen<GameEvents::Tile::OnEventBackStep>(
        {this, [this](GameEvents::Tile::OnEventBackStep* event) {
             const auto balloon = ZLiveSections::Current().balloon;
             const auto config = balloon ? balloon->GetCurConfig() : nullptr;
             if (event && event->Integer > 1 && config && config->OnResurgence != 0)
                 Offer(Claim::Advert);
         }});
    events.Listen<GameEvents::Tile::OnGoalCountChange>({this, &BalloonLogic::OnTilesCleared});
}

void BalloonLogic::OnLevelStarted(int levelId) {
    inLevel = true;
    shownThisLevel = false;
    const int run = ++levelRun;
    const Ref<ZBalloonData> balloon = ZLiveSections::Current().balloon;
    const auto config = balloon ? balloon->GetCurConfig() : nullptr;
    if (!config)
        return;
    const auto listed = std::ranges::find(config->AppearLevel, levelId);
    if (listed == config->AppearLevel.end())
        return;
    const size_t index = static_cast<size_t>(listed - config->AppearLevel.begin());
    const float delay = index < config->AppearDelay.size() ? static_cast<float>(config->AppearDelay[index]) : 0.f;
    const Claim claim =
        index < config->AppearOrder.size() && config->AppearOrder[index] == "free" ? Claim::Free : Claim::Advert;
    ComponentExt::Delay(*this, std::max(delay, 0.f), {this, [this, run, claim] {
                                                          if (run == levelRun)
                                                              Offer(claim);
                                                      }});
}

void BalloonLogic::OnLevelOver() {
    inLevel = false;
}

void BalloonLogic::OnTilesCleared() {
    const Ref<ZBalloonData> balloon = ZLiveSections::Current().balloon;
    const auto config = balloon ? balloon->GetCurConfig() : nullptr;
    const Handle<M3GameManager> board = M3GameManager::Instance();
    if (!config || config->OnHalfCell == 0 || !board || board->TotalMatchCount <= 0)
        return;
    if (board->GoalCount() * 2 <= board->TotalMatchCount)
        Offer(Claim::Advert);
}

bool BalloonLogic::MayShow() const {
    const Ref<ZBalloonData> balloon = ZLiveSections::Current().balloon;
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    const auto config = balloon ? balloon->GetCurConfig() : nullptr;
    if (!inLevel || shownThisLevel || !config || !userData || userData->GetLevel() < config->openLevel)
        return false;
    if (balloon->GetCountdownCD() > 0)
        return false;
    // A time of 0 is never; a time ahead of the clock (the device clock was put back) holds no pause.
    const int64_t now = BalloonClock();
    const auto waited = [now](int64_t since, int32_t pause) {
        return since == 0 || now < since || now - since >= pause;
    };
    const Data::BalloonData& record = *balloon->_data;
    return waited(record.lastPopupTime, config->popupCd) && waited(record.lastWatchTime, config->watchCd);
}

void BalloonLogic::Offer(Claim claim) {
    if (!MayShow())
        return;
    shownThisLevel = true;
    ZLiveSections::Current().balloon->lastVip = ZStoreSections::Current().vip->IsVIPNow();
    GetEventComp()->Send(ShowBalloonEvent::Create(static_cast<int>(claim)));
}

// LetterLogic

void LetterLogic::registerEvents() {
    ZGameEventComponent& events = *GetEventComp();
    events.Listen<UserFirstLoginDay>({this, &LetterLogic::OnFirstLoginDay});
    events.Listen<Home::Windows::Backpack::FurnitureFirstSetSendLetter>(
        {this, [this](Home::Windows::Backpack::FurnitureFirstSetSendLetter* event) {
             OnLetterSent(event->letter, event->funitrueHasStory, event->story);
         }});
    events.Listen<GameEvents::StoryEnd>({this, [this](GameEvents::StoryEnd* event) { OnStoryEnd(event->storyId); }});
    events.Listen<GameEvents::ToHomeFinished>({this, [this](GameEvents::ToHomeFinished* event) {
                                                   if (event->homeType == ToHomeType::LoginToHome)
                                                       OnLoginToHome();
                                               }});
}

void LetterLogic::OnLetterSent(Ref<Data::LetterData::Letter> letter, bool hasStory,
                               Ref<Config::StoryConfig::Row> story) {
    if (!letter)
        return;
    if (hasStory && story) {
        _afterStory = std::move(letter);
        _storyId = story->Id;
        return;
    }
    ShowLetter(std::move(letter));
}

void LetterLogic::OnStoryEnd(const std::string& storyId) {
    if (_afterStory && storyId == _storyId) {
        _storyId.clear();
        ShowLetter(std::exchange(_afterStory, nullptr));
        return;
    }
    // The stories that start by themselves, from the second room on, such as a new room's first, bring the letter
    // still waiting to be claimed: the one that the last room kept back as it finished, which never showed, too.
    const Ref<Config::StoryConfig::Row> story = ZTableManager::Instance().GetStoryByID(storyId);
    if (story && story->Trigger == untriggeredStory && CurrentRoomId() >= firstRoomWithLetterReminder)
        ShowNewestRewardLetter(false);
}

void LetterLogic::OnLoginToHome() {
    ShowNewestRewardLetter(true);
}

void LetterLogic::ShowNewestRewardLetter(bool onlyShownBefore) {
    const auto letters = ZLiveSections::Current().letter->rewardLetters();
    if (letters.empty())
        return;
    const Ref<Data::LetterData::Letter>& last = letters.back().second;
    if (last && (!onlyShownBefore || last->showTimes > 0))
        ShowLetter(last);
}

void LetterLogic::ShowLetter(Ref<Data::LetterData::Letter> letter) {
    if (ZPopups::HasWindow(PopupType::Letter))
        ZPopups::ShowAtHead(PopupType::Letter, std::move(letter));
}

void LetterLogic::OnFirstLoginDay() {
    ZUserMailData& mail = *ZLiveSections::Current().mail;
    if (mail.todayReceivedEnergy() != 0)
        mail.todayReceivedEnergy(0);
}

// ActivityFirstStartPopLogic

void ActivityFirstStartPopLogic::registerEvents() {
    GetEventComp()->Listen<GameEvents::ToHomeFinished>({this, [this](GameEvents::ToHomeFinished* event) {
                                                            if (event->homeType == ToHomeType::GameToHome)
                                                                OnGameToHome();
                                                        }});
}

void ActivityFirstStartPopLogic::OnGameToHome() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    const Ref<Config::GameConfig::Row> config = Config::Table<Config::GameConfig>::FindBy_Id(1);
    if (!userData || !userData->GetData() || !userData->GetData()->userBase || !config)
        return;
    // Each is offered once, on reaching its level; from then on only its home-screen icon offers it.
    const int32_t level = userData->GetLevel();
    const bool paid = userData->iapData && userData->iapData->IsPaidUser();
    if (config->Advertising && !paid && level == config->Advertising->openLevel)
        Offer(PopupType::AvoidAdvertising);
    if (config->Trading && paid && level == config->Trading->openLevel)
        Offer(PopupType::DailyTrading);
    if (config->fbLink && level == config->fbLink->openLevel && !userData->GetData()->userBase->facebookLike)
        Offer(PopupType::FaceBook);
}

void ActivityFirstStartPopLogic::Offer(PopupType popupType) {
    // A feature whose window this game lacks stays shut rather than queue a window that cannot open.
    if (!ZPopups::HasWindow(popupType))
        return;
    ZPopups::Show(MakeRef<ShowPopupData>(popupType, std::any{}, PopupPriorityType::Critical, PopupAction::Tail, false,
                                         GameState::Room));
}

// StageLogic

void StageLogic::registerEvents() {
    GetEventComp()->Listen<GameEvents::Tile::OnEventTileSuceess>({this, &StageLogic::OnLevelWon});
}

void StageLogic::OnLevelWon() {
    ZStageData& stage = *ZLiveSections::Current().stage;
    stage.CollectNum(stage.CollectNum() + CollectNum);
    TAUtil::Track("stage_collect", {{"collect_num", CollectNum}, {"total", stage.CollectNum()}});
    CollectNum = 0;
}

// ZWinStreakLogic

void ZWinStreakLogic::registerEvents() {}
