#include "live/LiveEventLogics.h"

#include "analytics/TAUtil.h"
#include "app/context/ApplicationContext.h"
#include "app/runtime/ZGameRuntime.h"
#include "events/PlayerData.h"
#include "events/Tile.h"
#include "live/ZLiveSections.h"
#include "playerdata/ZUserData.h"
#include "playerdata/ZUserIAPData.h"
#include "schema/tables/Game.h"
#include "store/ZPopups.h"
#include "tables/Table.h"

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

void BalloonLogic::registerEvents() {}

// LetterLogic

void LetterLogic::registerEvents() {
    GetEventComp()->Listen<UserFirstLoginDay>({this, &LetterLogic::OnFirstLoginDay});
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
