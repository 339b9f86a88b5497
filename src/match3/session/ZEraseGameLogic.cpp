#include "match3/session/ZEraseGameLogic.h"

#include "app/runtime/ZGameRuntime.h"
#include "events/Analytics.h"
#include "events/Daily.h"
#include "events/Framework.h"
#include "events/Match3.h"
#include "events/Store.h"
#include "events/Tile.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "schema/tables/Match3.h"
#include "schema/tables/Store.h"
#include "tables/Table.h"
#include "tables/ZGameTableTools.h"
#include "ui/dialogs/ZUIManager.h"

#include <cmath>

namespace {

constexpr size_t continueBoosterCapacity = 5;

Ref<Config::GameConfig::Row> Settings() {
    return Config::Table<Config::GameConfig>::FindBy_Id(1);
}

void SendMusic(ZGameEventComponent& events, bool pause) {
    auto music = GameEvents::PauseMusic::Create();
    music->pause = pause;
    music->where = WhereSwitchMusic::game;
    events.Send(std::move(music));
}

} // namespace

void ZEraseGameLogic::registerEvents() {
    ZLogicBase::registerEvents();
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<GameEvents::ErasePrepare>(
        {this, [this](GameEvents::ErasePrepare* event) { OnErasePrepare(event); }});
    events->Listen<GameEvents::GameToHome>({this, [this]() { OnGameToHome(); }});
    events->Listen<GameEvents::EraseIncreaseMove>({this, [this]() { SendMusic(*GetEventComp(), false); }});
    events->Listen<GameEvents::UseBoosterItemDone>(
        {this, [this](GameEvents::UseBoosterItemDone* event) { OnUseBoosterItemDone(event); }});
    events->Listen<GameEvents::PurchaseContinue>(
        {this, [this](GameEvents::PurchaseContinue* event) { OnPurchaseContinue(event); }});
}

void ZEraseGameLogic::CheckBoosterUnlock() {
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    const Ref<ZM3UserData> record = ZM3UserData::Current();
    if (!player || !record)
        return;
    const int32_t level = player->GetLevel();
    for (const auto& row : Config::Table<Config::BoosterConfig>::Rows()) {
        if (!row || record->IsBoosterUnlocked(row->Id) || row->UnlockLevel > level)
            continue;
        record->UnlockBooster(row->Id);
        record->AddBoosterCount(row->Id, row->UnlockNum);
    }
}

bool ZEraseGameLogic::IsM3Finished() {
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    const auto& rows = Config::Table<Config::M3LevelConfig>::Rows();
    if (!player || rows.empty() || !rows.back())
        return false;
    const int32_t level = player->GetLevel();
    return level == player->GetFinishedLevel() && level == rows.back()->Id;
}

ZEraseGameLogic::M3Performence ZEraseGameLogic::GetPerformence(int32_t constantFailTimes, float standardPassRate,
                                                               int32_t count) {
    const float r = standardPassRate;
    if (count > constantFailTimes + 2)
        return M3Performence::TERRIBLE;
    if (count > constantFailTimes)
        return M3Performence::BAD;
    if (std::ceil(1.1f / r) < static_cast<float>(count))
        return M3Performence::SOSO;
    if (r <= 0.250001f && std::floor(0.250001f / r) >= static_cast<float>(count))
        return M3Performence::EXCELLENT;
    if (r <= 0.450001f && static_cast<float>(count) < std::floor(0.90001f / r))
        return M3Performence::GOOD;
    return M3Performence::NORMAL;
}

float ZEraseGameLogic::GetAbilityDt(M3Performence per, float standardPassRate, int32_t count) {
    const float inverse = 1.0f / standardPassRate;
    const float d = (inverse - static_cast<float>(count)) / inverse;
    switch (per) {
    case M3Performence::EXCELLENT: return d >= 0.95f ? 0.25f : d * 0.25f;
    case M3Performence::GOOD: return d * 0.25f;
    case M3Performence::NORMAL: return 0.0f;
    case M3Performence::SOSO:
    case M3Performence::BAD: return std::max(-0.5f, d * 0.3f);
    default: return std::max(-0.5f, d * 0.4f);
    }
}

std::vector<std::string> ZEraseGameLogic::ContinueBoosters(const std::vector<std::string>& ids,
                                                           const std::vector<int32_t>& counts) {
    std::vector<std::string> boosters;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (ids[i].empty() || i >= counts.size())
            continue;
        for (int32_t n = 0; n < counts[i] && boosters.size() < continueBoosterCapacity; ++n)
            boosters.push_back(ids[i]);
    }
    return boosters;
}

void ZEraseGameLogic::OnErasePrepare(GameEvents::ErasePrepare* event) {
    if (!event)
        return;
    CheckBoosterUnlock();
    if (const Handle<ZUIManager> dialogs = ZUIManager::Instance())
        dialogs->PushDialog("Game_Start_Dialog");
}

void ZEraseGameLogic::OnGameToHome() {
    CheckBoosterUnlock();
    SendMusic(*GetEventComp(), false);
}

void ZEraseGameLogic::AddDailyTask(int32_t taskType, int32_t progress) {
    // A table without a task of that kind simply has nothing to advance.
    const auto row = ZGameTableTools::GetDailyTaskCfg(taskType);
    if (!row)
        return;
    auto added = GameEvents::DailyTaskProgressAdded::Create();
    added->taskId = row->Id;
    added->deltaProgress = progress;
    GetEventComp()->Send(std::move(added));
}

void ZEraseGameLogic::OnUseBoosterItemDone(GameEvents::UseBoosterItemDone* event) {
    if (!event || !event->success)
        return;
    const std::string& id = event->boosterId;
    if (id.starts_with("pre_"))
        AddDailyTask(static_cast<int32_t>(ZDailyTaskType::UsePreBoosterNTimes), 1);
    else if (id.starts_with("in_"))
        AddDailyTask(static_cast<int32_t>(ZDailyTaskType::UseInGameBoosterNTimes), 1);
    const Ref<ZM3UserData> record = ZM3UserData::Current();
    if (!record)
        return;
    record->CostBooster(id, 1);
    const int32_t afterNum = record->GetBoosterCount(id);
    auto report = GameEvents::ZGB_SendBoosterUseBi::Create();
    report->flag = sessionFlag;
    report->itemType = id;
    report->beforeNum = afterNum + 1;
    report->afterNum = afterNum;
    GetEventComp()->Send(std::move(report));
}

void ZEraseGameLogic::OnPurchaseContinue(GameEvents::PurchaseContinue* event) {
    if (!event || !event->entry)
        return;
    const auto settings = Settings();
    int32_t amount = 0;
    if (event->mode == ZMapMode::MOVE)
        amount = settings ? settings->M3BuyStepNum : 0;
    else if (event->mode == ZMapMode::TIME)
        amount = settings ? settings->M3BuyTimeNum : 0;
    if (amount <= 0)
        return;
    auto boosters = ContinueBoosters(event->entry->ExtraBooster, event->entry->ExtraBoosterNum);
    const int32_t randomNum = settings ? settings->ItemRandomNum : 0;
    const bool beside = event->entry->IsAdjacent == 1 && randomNum < static_cast<int32_t>(boosters.size());
    auto increase = GameEvents::EraseIncreaseMove::Create();
    increase->move = amount;
    increase->booster = std::move(boosters);
    increase->boosterBeside = beside;
    GetEventComp()->Send(std::move(increase));
}
