#include "store/AdsLogic.h"

#include "analytics/SorvellBI.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/time/ServerTimeTranslator.h"
#include "core/time/ZTimeUtils.h"
#include "events/PlayerData.h"
#include "platform/base/Log.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "schema/tables/UserAdGroup.h"
#include "server/ZHttpClient.h"
#include "store/ZStoreSections.h"
#include "tables/Table.h"
#include "tables/ZStrategyConfig.h"

#include <algorithm>

// AdsLogic

void AdsLogic::registerEvents() {
    GetEventComp()->Listen<UserFirstLoginDay>({this, &AdsLogic::OnFirstLoginDay});
    CheckFirstLoginDay();
    Repeat(checkSeconds, &AdsLogic::CheckFirstLoginDay, TimeBase::Real);
    RequestUserProp(thresholdLabel, {this, &AdsLogic::OnThresholdLabels});
}

void AdsLogic::CheckFirstLoginDay() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    if (!userData || !userData->GetData())
        return;
    if (!ZTimeUtils::IsNewDay(userData->LastUserLoginTime()))
        return;
    userData->LastUserLoginTime(ServerTimeTranslator::Instance().ServerUnixTimestampSecond());
    GetEventComp()->Send(UserFirstLoginDay::Create());
}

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
                               const Json answer = Json::parse(text, nullptr, false);
                               if (answer.is_discarded()) {
                                   Log::Error(userGroupFailure + type + ", an answer that is no JSON");
                                   return;
                               }
                               callback(answer);
                           }},
                          false);
}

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

// RouletteLogic

void RouletteLogic::registerEvents() {
    GetEventComp()->Listen<UserFirstLoginDay>({this, &RouletteLogic::OnFirstLoginDay});
}

void RouletteLogic::OnFirstLoginDay() {
    ZStoreSections& sections = ZStoreSections::Current();
    const Ref<Config::GameConfig::Row> settings = Config::Table<Config::GameConfig>::FindBy_Id(1);
    if (settings && ZGameRuntime::UserData()->GetLevel() >= settings->RouletteSuperStartLevel) {
        showLoginRoulette = true;
        const Ref<Config::AdsItemConfig::Row> strategy = ZStrategyConfig::AdsStrategyConfig();
        if (strategy && sections.ads->_data->lastDayAdsNumber < strategy->SuperRouletteAdNumber) {
            sections.rouletteSuper->_data->startTime = ZTimeUtils::GetLocalStableTime();
            sections.rouletteSuper->ValidTime(strategy->RouletteSuperTime);
        }
    }
    sections.roulette->ResetFreeSpin();
}
