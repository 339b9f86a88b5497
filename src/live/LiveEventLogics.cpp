/*
 * Runs the live features' rules by listening to game events and updating the records in
 * ZLiveSections. Each logic subscribes in registerEvents, and its handlers then change a record,
 * notify of the change, and queue a popup or send an event where one is due. The balloon logic
 * spans a whole level: the start draws the schedule and sets a delay, and the delayed step decides
 * whether a balloon shows. The letter logic may hold a letter back until a story ends. The
 * remaining logics act within a single event.
 */
#include "live/LiveEventLogics.h"

#include "analytics/TAUtil.h"
#include "app/context/ApplicationContext.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/ZGameEventComponent.h"
#include "core/extensions/CollectionExtensions.h"
#include "core/scene/GameObjectUtils.h"
#include "core/time/ServerTimeTranslator.h"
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
#include "platform/base/Random.h"
#include "playerdata/ZUserData.h"
#include "playerdata/ZUserIAPData.h"
#include "schema/tables/Game.h"
#include "store/ZAdsManager.h"
#include "store/ZPopups.h"
#include "store/ZStoreSections.h"
#include "tables/Table.h"
#include "tables/ZStrategyConfig.h"
#include "tables/ZTableManager.h"

#include <algorithm>
#include <utility>

namespace {

// The room the player is in, 0 before there is one.
int32_t CurrentRoomId() {
    // Each link of the chain may still be null early on, and a null anywhere gives 0, which is
    // below firstRoomWithLetterReminder and so brings no reminder.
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

// A negative change is a spend. Spending while the game state is Room does not count as spending
// in a level.
void ZDailyGiftLogic::OnGemChanged(int64_t delta) {
    if (delta < 0 && ApplicationContext::Instance().State() != GameState::Room)
        ZLiveSections::Current().dailyGift->useDiamondInLevel = true;
}

// ZDailyPopRewardsLogic

void ZDailyPopRewardsLogic::registerEvents() {}

// BalloonLogic

namespace {

// The strategy's pairs {span, count} and {least, greatest}.
constexpr size_t balloonPair = 2;

// Compares calendar dates, not elapsed time: 23:59 and 00:01 are two minutes apart yet fall on
// different days.
bool SameLocalDay(int64_t first, int64_t second) {
    const ServerTimeTranslator& clock = ServerTimeTranslator::Instance();
    const DateTime a = clock.TimestampToDateTime(first);
    const DateTime b = clock.TimestampToDateTime(second);
    return a.Year() == b.Year() && a.Month() == b.Month() && a.Day() == b.Day();
}

} // namespace

void BalloonLogic::registerEvents() {
    ZGameEventComponent& events = *GetEventComp();
    events.Listen<GameEvents::Tile::TileStartGame>({this, [this](GameEvents::Tile::TileStartGame* event) {
                                                        if (event && !event->isEditor)
                                                            OnLevelStarted(event->levelId);
                                                    }});
    events.Listen<GameEvents::Tile::OnEventTileSuceess>({this, &BalloonLogic::OnLevelOver});
    // Winning and ending both lead here; a second call for the same level changes nothing.
    events.Listen<GameEvents::Tile::TileEndGame>({this, &BalloonLogic::OnLevelOver});
}

void BalloonLogic::OnLevelStarted(int levelId) {
    inLevel = true;
    // Raised together with inLevel before any early return, so InLevel() and the run number hold
    // even for levels that can have no balloon.
    const int run = ++levelRun;
    const Ref<ZBalloonData> balloon = ZLiveSections::Current().balloon;
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    const auto config = balloon ? balloon->GetCurConfig() : nullptr;
    const Ref<Config::AdsItemConfig::Row> strategy = ZStrategyConfig::AdsStrategyConfig();
    if (!config || !strategy || !userData || userData->GetLevel() < config->openLevel)
        return;
    // Both checks use the balloon record and the strategy without testing them, so they must stay
    // below the null checks above.
    CheckAppearLevels(levelId);
    CheckOrder();
    if (!CollectionExtensions::Contains(balloon->_data->appearLevels, levelId))
        return;
    int delay = 0;
    if (strategy->BalloonAppearDelay.size() >= balloonPair) {
        const int least = strategy->BalloonAppearDelay[0];
        // Keeps the range in order and the delay from going negative: {2, 6} draws between 2 and
        // 6, while {5, 3} becomes 5 to 5. With fewer than two values the delay stays 0.
        delay = std::max(0, Random::Range(least, std::max(least, strategy->BalloonAppearDelay[1])));
    }
    ComponentExt::Delay(*this, static_cast<float>(delay), {this, [this, run, levelId] {
                                                               // The flag alone is not enough, because the next
                                                               // level sets it again. If run 4 is left and run 5
                                                               // begins before the delay ends, the callback still
                                                               // holds 4, finds 5 and drops out.
                                                               if (run == levelRun && inLevel)
                                                                   Appear(levelId);
                                                           }});
}

void BalloonLogic::OnLevelOver() {
    inLevel = false;
}

void BalloonLogic::CheckAppearLevels(int level) {
    const Ref<ZBalloonData> balloon = ZLiveSections::Current().balloon;
    const Ref<Config::AdsItemConfig::Row> strategy = ZStrategyConfig::AdsStrategyConfig();
    Data::BalloonData& record = *balloon->_data;
    if (strategy->BalloonAppearLevel.size() < balloonPair)
        return;
    // Keeps the present draw while the level is inside its span. Entries set to 0 still count as
    // entries, so a list whose balloons have all shown lasts until nextCalculateLevel.
    if (!record.appearLevels.empty() && level < record.nextCalculateLevel)
        return;
    // With {10, 3} at level 21 the candidates are 21 to 30, three of them are drawn, and the next
    // draw is due at level 31.
    const int span = std::max(0, strategy->BalloonAppearLevel[0]);
    std::vector<int32_t> candidates;
    for (int next = level; next < level + span; ++next)
        candidates.push_back(next);
    record.appearLevels.clear();
    // PopRandom takes the pick out of the candidates, so no level is drawn twice; a count above
    // the span stops when the candidates run out.
    for (int picked = 0; picked < strategy->BalloonAppearLevel[1] && !candidates.empty(); ++picked)
        record.appearLevels.push_back(ListExtensions::PopRandom(candidates));
    std::ranges::sort(record.appearLevels);
    record.nextCalculateLevel = level + span;
    balloon->NotifyDataChange();
}

void BalloonLogic::CheckOrder() {
    const Ref<ZBalloonData> balloon = ZLiveSections::Current().balloon;
    const Ref<Config::AdsItemConfig::Row> strategy = ZStrategyConfig::AdsStrategyConfig();
    Data::BalloonData& record = *balloon->_data;
    const int64_t now = ZTimeUtils::StableServerTime();
    // A lastOrderTime of 0 means that no order was drawn yet.
    if (record.lastOrderTime != 0 && SameLocalDay(record.lastOrderTime, now))
        return;
    record.curOrderList.clear();
    // The string "011" becomes the kinds 0, 1, 1; characters other than digits are skipped.
    for (const char digit : ListExtensions::GetRandom(strategy->BalloonAppearOrder))
        if (digit >= '0' && digit <= '9')
            record.curOrderList.push_back(digit - '0');
    // A new order starts at its first turn, and the count checked against the daily limit starts
    // over with it.
    record.orderIndex = 0;
    record.watchNum = 0;
    record.lastOrderTime = static_cast<int32_t>(now);
    balloon->NotifyDataChange();
}

void BalloonLogic::Appear(int level) {
    const Ref<ZBalloonData> balloon = ZLiveSections::Current().balloon;
    const Ref<Config::AdsItemConfig::Row> strategy = ZStrategyConfig::AdsStrategyConfig();
    // Checked again because this runs after the delay, apart from the checks made at the level's
    // start.
    if (!balloon || !strategy)
        return;
    Data::BalloonData& record = *balloon->_data;
    const auto entry = std::ranges::find(record.appearLevels, level);
    if (record.watchNum > strategy->BalloonAppearLimit || entry == record.appearLevels.end() ||
        record.curOrderList.empty())
        return;
    const int turns = static_cast<int>(record.curOrderList.size());
    // An index that the list no longer reaches starts the order again.
    const int turn = record.orderIndex >= 0 && record.orderIndex < turns ? record.orderIndex : 0;
    const int kind = record.curOrderList[static_cast<size_t>(turn)];
    // The turn moves on whether or not the balloon shows. With kinds {0, 1, 1} and index 2, this
    // takes the last 1 and wraps the index to 0.
    record.orderIndex = (turn + 1) % turns;
    // The advert check runs only for kind 1. Any other digit above 0 matches neither case, so its
    // turn passes without a balloon.
    const bool shows = kind == static_cast<int>(Claim::Free) ||
                       (kind == static_cast<int>(Claim::Advert) && ZAdsManager::CheckCanPlayVideoAds(false, false));
    // Only a shown balloon uses up its level and counts towards the limit. After a turn without
    // one the level stays in the list, so playing it again can take the next turn.
    if (shows) {
        *entry = 0;
        ++record.watchNum;
    }
    // Comes before the return so that the advanced turn is announced even when no balloon shows.
    balloon->NotifyDataChange();
    if (!shows)
        return;
    // Set before the event goes out, so the event's listeners already find the VIP state of this
    // appearance.
    balloon->lastVip = ZStoreSections::Current().vip->IsVIPNow();
    GetEventComp()->Send(ShowBalloonEvent::Create(kind));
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
    // The letter waits only when the story's row came along too, since its id is what OnStoryEnd
    // matches; otherwise it shows right away.
    if (hasStory && story) {
        _afterStory = std::move(letter);
        _storyId = story->Id;
        return;
    }
    ShowLetter(std::move(letter));
}

void LetterLogic::OnStoryEnd(const std::string& storyId) {
    // The waiting letter goes first and ends the handling, so one story's end brings at most one
    // letter.
    if (_afterStory && storyId == _storyId) {
        _storyId.clear();
        // The exchange empties the field, so the same story ending again does not show this letter
        // again.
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
    // The last entry of the list is taken as the newest.
    const Ref<Data::LetterData::Letter>& last = letters.back().second;
    if (last && (!onlyShownBefore || last->showTimes > 0))
        ShowLetter(last);
}

// Without a letter window the call does nothing, and the letter's record is not touched here.
void LetterLogic::ShowLetter(Ref<Data::LetterData::Letter> letter) {
    if (ZPopups::HasWindow(PopupType::Letter))
        ZPopups::ShowAtHead(PopupType::Letter, std::move(letter));
}

void LetterLogic::OnFirstLoginDay() {
    ZUserMailData& mail = *ZLiveSections::Current().mail;
    // Writes only when there is a count to clear.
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
    // The advert-free offer and the daily deal exclude each other through paid, whereas the social
    // page invitation can be queued beside either. A missing config entry skips just its own
    // offer.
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
    // Queued at the tail, so offers made on the same way home keep the order of the calls above.
    ZPopups::Show(MakeRef<ShowPopupData>(popupType, std::any{}, PopupPriorityType::Critical, PopupAction::Tail, false,
                                         GameState::Room));
}

// StageLogic

void StageLogic::registerEvents() {
    GetEventComp()->Listen<GameEvents::Tile::OnEventTileSuceess>({this, &StageLogic::OnLevelWon});
}

void StageLogic::OnLevelWon() {
    ZStageData& stage = *ZLiveSections::Current().stage;
    // Adds the level's pieces to the stored total: 12 stored and 5 collected give 17. The tracked
    // total is read after this and includes them.
    stage.CollectNum(stage.CollectNum() + CollectNum);
    TAUtil::Track("stage_collect", {{"collect_num", CollectNum}, {"total", stage.CollectNum()}});
    // Cleared last, since the sum and the tracking both need the level's count, and the next win
    // must not add it again.
    CollectNum = 0;
}

// ZWinStreakLogic

void ZWinStreakLogic::registerEvents() {}
