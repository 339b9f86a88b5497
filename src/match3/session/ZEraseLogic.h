#pragma once

#include "app/runtime/ZLogicBase.h"
#include "match3/rules/ZEraseDefine.h"
#include "match3/session/IEraseHud.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <string>

class ZEraseMapController;
class ZEraseRuntimeData;

namespace GameEvents {
class EraseAction;
class EraseIncreaseMove;
class EraseSetActionAllowed;
class EraseStartChallenge;
class EraseStartGame;
class IsInGame;
} // namespace GameEvents

// Holds at most one classic session: starts it, routes the board's gestures to it under the action mask that the
// tutorial narrows, gives it frames and fixed steps, resumes it after a bought continuation and ends it.
class ZEraseLogic : public ZLogicBase {
public:
    // The template of the classic in-level HUD, pushed on the dialog stack at each start.
    static constexpr const char* hudDialog = "Game_Erase_Dialog";

    void registerEvents() override;
    void OnFrame() override;
    void OnFixedStep() override;

    void EndUnFinishedErase();

    uint32_t eraseActionMask = static_cast<uint32_t>(ZEraseActionType::ALL);
    const Ref<ZEraseMapController>& eraseController() const;
    const Ref<ZEraseRuntimeData>& runtime() const;

private:
    void OnStartGame(GameEvents::EraseStartGame* event);
    void OnStartChallenge(GameEvents::EraseStartChallenge* event);
    void OnEndGame();
    void OnAction(GameEvents::EraseAction* event);
    void OnIncreaseMove(GameEvents::EraseIncreaseMove* event);
    void StartSession(bool isEditor);
    // A level whose session could not be built: logged, torn down, the player told and taken home.
    void AbandonStart(int32_t levelId, bool isEditor, const std::string& reason);
    IEraseHud* PushHud();

    Ref<ZEraseMapController> _eraseController;
    EraseHudRef _gameDialog;
    Ref<ZEraseRuntimeData> _runtime;
};
