#include "store/AdsLogic.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/time/ServerTimeTranslator.h"
#include "core/time/ZTimeUtils.h"
#include "events/PlayerData.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "store/ZStoreSections.h"
#include "tables/Table.h"
#include "tables/ZStrategyConfig.h"

// AdsLogic

void AdsLogic::registerEvents() {
    GetEventComp()->Listen<UserFirstLoginDay>({this, &AdsLogic::OnFirstLoginDay});
    CheckFirstLoginDay();
    Repeat(checkSeconds, &AdsLogic::CheckFirstLoginDay, TimeBase::Real);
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
