/*
 * Detects the first login of a day, puts the player in an advert group, and counts furniture
 * stories towards an interstitial. AdsLogic polls the last login time and sends UserFirstLoginDay,
 * to which both AdsLogic and RouletteLogic listen to reset their daily state. The advert group
 * comes from two requests made one after the other, each matched against the group table. Counters
 * and roulette times live in ZStoreSections, so the handlers here share them with the rest of the
 * store.
 */
#include "store/AdsLogic.h"

#include "analytics/SorvellBI.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/scene/GameObjectUtils.h"
#include "core/time/ServerTimeTranslator.h"
#include "core/time/ZTimeUtils.h"
#include "events/PlayerData.h"
#include "events/Story.h"
#include "platform/base/Log.h"
#include "platform/base/NamedEnum.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "schema/tables/Home.h"
#include "schema/tables/Story.h"
#include "schema/tables/UserAdGroup.h"
#include "server/ZHttpClient.h"
#include "store/ZAdsManager.h"
#include "store/ZStoreSections.h"
#include "story/ZStoryLogic.h"
#include "tables/Table.h"
#include "tables/ZStrategyConfig.h"
#include "tables/ZTableManager.h"

#include <algorithm>

namespace {

// A furniture group whose price an advert may pay instead.
constexpr int32_t advertPriceType = 1;

} // namespace

// AdsLogic

void AdsLogic::registerEvents() {
    GetEventComp()->Listen<UserFirstLoginDay>({this, &AdsLogic::OnFirstLoginDay});
    GetEventComp()->Listen<GameEvents::StoryEnd>(
        {this, [this](GameEvents::StoryEnd* event) { OnStoryEnd(event->storyId); }});
    // Runs after the listeners are in place, so a new day found right away reaches them; the
    // repeat then catches a day that changes during play.
    CheckFirstLoginDay();
    Repeat(checkSeconds, &AdsLogic::CheckFirstLoginDay, TimeBase::Real);
    RequestUserProp(thresholdLabel, {this, &AdsLogic::OnThresholdLabels});
}

void AdsLogic::CheckFirstLoginDay() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    // User data may not be there yet; the next repeat tries again.
    if (!userData || !userData->GetData())
        return;
    if (!ZTimeUtils::IsNewDay(userData->LastUserLoginTime()))
        return;
    // Stored before the event goes out, so the next check, or one made by a listener, does not see
    // the same day as new again.
    userData->LastUserLoginTime(ServerTimeTranslator::Instance().ServerUnixTimestampSecond());
    GetEventComp()->Send(UserFirstLoginDay::Create());
}

// The callback runs for a status 200 answer that parses as JSON. In other cases it is not called:
// a bad answer is logged, while a missing host or missing user data ends quietly with no request.
void AdsLogic::RequestUserProp(const std::string& type, Callback<void(const Json&)> callback) {
    const std::string host = SorvellBI::CollectorHost();
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    if (host.empty() || !userData || !userData->GetData())
        return;
    const Json body = {{"apiKey", SorvellBI::State().apiKey}, {"uid", userData->GetUserId()}, {"type", type}};
    ZHttpClient::HttpPost(this, host + userGroupPath, body.dump(),
                          {this,
                           [type, callback](int64_t responseCode, const std::string& text) {
                               if (responseCode != 200) {
                                   Log::Error(userGroupFailure + type + ", status " + std::to_string(responseCode));
                                   return;
                               }
                               // With exceptions turned off, a parse failure comes back as a
                               // discarded value, tested next.
                               const Json answer = Json::parse(text, nullptr, false);
                               if (answer.is_discarded()) {
                                   Log::Error(userGroupFailure + type + ", an answer that is no JSON");
                                   return;
                               }
                               callback(answer);
                           }},
                          false);
}

// The second request is sent after the first answer is applied, so when both match a group, the
// media source's group is the one that stays.
void AdsLogic::OnThresholdLabels(const Json& answer) {
    UpdateUserAdGroup(answer);
    RequestUserProp(mediaSources, {this, [](const Json& sources) { UpdateUserAdGroup(sources); }});
}

void AdsLogic::UpdateUserAdGroup(const Json& answer) {
    if (!answer.is_object() || !answer.contains("data") || !answer["data"].is_object())
        return;
    const Json& data = answer["data"];
    if (!data.contains("groupIds") || !data["groupIds"].is_array())
        return;
    const Json& groupIds = data["groupIds"];
    std::optional<int32_t> group;
    // The loop does not stop at a match, so the last matching row wins: if the rows with Id 3 and
    // then Id 5 both match, the group is 5. With no match the user's current group is kept.
    for (const Ref<Config::UserAdGroupConfig::Row>& row : Config::Table<Config::UserAdGroupConfig>::Rows()) {
        if (row && std::ranges::any_of(groupIds, [&row](const Json& id) {
                return id.is_string() && id.get<std::string>() == row->PublishId;
            }))
            group = row->Id;
    }
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    if (group && userData && userData->GetData())
        userData->UserAdGroup(*group);
}

void AdsLogic::OnFirstLoginDay() {
    ZStoreSections::Current().ads->StartNewDay();
}

// Counts a finished story when it was triggered by a furniture set and its trigger parameter is
// the number of a known group.
void AdsLogic::OnStoryEnd(const std::string& storyId) {
    const Ref<Config::StoryConfig::Row> story = ZTableManager::Instance().GetStoryByID(storyId);
    if (!story || story->Trigger != static_cast<int32_t>(ZStoryTriggerType::FurnitureSet))
        return;
    const std::optional<int> groupId = EnumTable::ReadNumber(story->TriggerPara);
    const Ref<Config::FurnitureGroupConfig::Row> group =
        groupId ? ZTableManager::Instance().GetFurnitureGroupByID(*groupId) : nullptr;
    // Groups priced for an advert are the ones an advert may buy; their stories are not counted.
    if (!group || group->PriceType == advertPriceType)
        return;
    const Ref<Config::AdsItemConfig::Row> strategy = ZStrategyConfig::AdsStrategyConfig();
    ZAdsData& ads = *ZStoreSections::Current().ads;
    ads.CurrentFurnitureNumber(ads.CurrentFurnitureNumber() + 1);
    // With a FurnitureNumber of 3, the first two stories just count and the third schedules the
    // advert. Without a strategy or a positive number the count still grows, but no advert
    // follows.
    if (!strategy || strategy->FurnitureNumber <= 0 || ads.CurrentFurnitureNumber() < strategy->FurnitureNumber)
        return;
    ComponentExt::Delay(*this, furnitureInterstitialDelay, Action(this, &AdsLogic::ShowFurnitureInterstitial));
}

void AdsLogic::ShowFurnitureInterstitial() {
    // The count starts again once the advert has shown; one that could not show leaves the next story to try.
    ZAdsManager::ShowInterstitial(SlotType::None,
                                  {this, [] { ZStoreSections::Current().ads->CurrentFurnitureNumber(0); }},
                                  {this, [] {
                                       ZAdsData& ads = *ZStoreSections::Current().ads;
                                       // Takes back the last story: a count of 3 drops to 2, and
                                       // the next story brings it to 3 and tries again. The max
                                       // keeps the count from going below 0 if it was reset in the
                                       // meantime.
                                       ads.CurrentFurnitureNumber(std::max(0, ads.CurrentFurnitureNumber() - 1));
                                   }});
}

// RouletteLogic

void RouletteLogic::registerEvents() {
    GetEventComp()->Listen<UserFirstLoginDay>({this, &RouletteLogic::OnFirstLoginDay});
}

void RouletteLogic::OnFirstLoginDay() {
    ZStoreSections& sections = ZStoreSections::Current();
    const Ref<Config::GameConfig::Row> settings = Config::Table<Config::GameConfig>::FindBy_Id(1);
    // The start level itself qualifies: with a RouletteSuperStartLevel of 10, a level 10 player
    // gets the login roulette.
    if (settings && ZGameRuntime::UserData()->GetLevel() >= settings->RouletteSuperStartLevel) {
        showLoginRoulette = true;
        const Ref<Config::AdsItemConfig::Row> strategy = ZStrategyConfig::AdsStrategyConfig();
        // The super roulette needs a strategy row as well, and a lastDayAdsNumber strictly below
        // its limit; it then runs for RouletteSuperTime from now.
        if (strategy && sections.ads->_data->lastDayAdsNumber < strategy->SuperRouletteAdNumber) {
            sections.rouletteSuper->_data->startTime = ZTimeUtils::GetLocalStableTime();
            sections.rouletteSuper->ValidTime(strategy->RouletteSuperTime);
        }
    }
    // Outside the conditions above, so the free spin comes back each new day whatever the level or
    // strategy.
    sections.roulette->ResetFreeSpin();
}
