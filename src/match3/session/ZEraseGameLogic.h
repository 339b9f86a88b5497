#pragma once

#include "app/runtime/ZLogicBase.h"
#include "match3/rules/ZEraseDefine.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Ref.h"

#include "events/Framework.h"

#include <cstdint>
#include <string>
#include <vector>

class ZEraseRuntimeData;

namespace GameEvents {
class EraseGameFailed;
class TryPopDialog;
class EraseGameFinish;
class ErasePlayLevel;
class ErasePrepare;
class PurchaseContinue;
class UseBoosterItemDone;
} // namespace GameEvents

// The classic level's place in the game's economy and the player's progress: booster unlocks by player level, the
// pre-game step, paying for used boosters, selling continuations and the end-of-content check. The dynamic
// difficulty's performance rating and ability change live here too.
class ZEraseGameLogic : public ZLogicBase {
public:
    NESTED_NAMED_ENUM(M3Performence, EXCELLENT = 0, GOOD = 1, NORMAL = 2, SOSO = 3, BAD = 4, TERRIBLE = 5);

    void registerEvents() override;

    // Unlocks, in table order, every booster whose unlock level the player has reached and hands out its first
    // stock. Both puzzle modes rely on it.
    static void CheckBoosterUnlock();
    // The player has finished the last configured level.
    static bool IsM3Finished();
    // How a won level went, from its fail allowance, its expected pass rate and the tries it took.
    static M3Performence GetPerformence(int32_t constantFailTimes, float standardPassRate, int32_t count);
    static float GetAbilityDt(M3Performence per, float standardPassRate, int32_t count);
    // After a win: moves the player's ability by how the level went.
    static void UpdateUserAbility(const ZEraseRuntimeData& runtimeData);
    // The moves (a move page) or seconds (a time page) that one continuation adds, from the game settings that the
    // server sends at login; 0 or less when a continuation cannot be sold for a page of this mode, in which case
    // the continue dialogs charge nothing.
    static int32_t ContinueAmount(ZMapMode mode);
    // The boosters a continuation adds, each id as often as its count says.
    static std::vector<std::string> ContinueBoosters(const std::vector<std::string>& ids,
                                                     const std::vector<int32_t>& counts);

    // The roads out of the classic dialogs, which call them once they have closed.
    // The level-complete dialog was closed: fade out to home and let the home screen's pass pop-ups follow.
    void OnLevelCompleteClosed();
    // The continue offer was answered; a declined one, or one that left the level ended, fails the level.
    void OnContinueAnswered(const Ref<ZEraseRuntimeData>& runtime, bool watchVideoContinue);

    bool isM3ClearedWhenEnter = false;
    bool isUnlimitEnergy = false;
    // The running session's id, which booster reports carry.
    std::string sessionFlag;

private:
    void OnErasePrepare(GameEvents::ErasePrepare* event);
    void OnErasePlayLevel(GameEvents::ErasePlayLevel* event);
    void OnEraseGameFinish(GameEvents::EraseGameFinish* event);
    void OnEraseGameFailed(GameEvents::EraseGameFailed* event);
    void OnGameToHome();
    void OnHomeReached();
    void OnHomeEntered();
    // Nothing stands over the home screen or is about to: no window of either dialog stack but the home screen and
    // the older home screen, no story playing or due, no window of the popup queue up, no guide's step running or
    // due, and no pop-up of the home's chain between one window and the next.
    static bool IsHomeClear();
    void OnTryPopDialog(GameEvents::TryPopDialog* event);
    // Fades over the board; at full cover the level is left for home, and at the end of the fade the home screen's
    // pop-ups of `condition` follow, with the failed-level advert when asked.
    void FadeHome(bool resumeMusic, Common::PopCondition condition, bool showInterstitial);
    void OnUseBoosterItemDone(GameEvents::UseBoosterItemDone* event);
    void OnPurchaseContinue(GameEvents::PurchaseContinue* event);
    void AddDailyTask(int32_t taskType, int32_t progress);
    // The analytics record of a level's end: how long it took, what it paid and what the player has after it.
    void SendSettleReport(const ZEraseRuntimeData& runtime, bool success, int32_t coinAward);

protected:
    void OnFrame() override;

private:
    // A launch into the classic mode asks for the next pre-game once the home screen it returns to has been entered.
    bool _prepareOnHome = false;
    // ... and sends it once the home is clear, the pop-ups, stories and guides that greet the player there over, as
    // a player would press the home's play button only then.
    bool _prepareWhenHomeClear = false;
};
