#pragma once

#include "match3/rules/flow/ZEraseFlow.h"
#include "match3/session/IEraseHud.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Object.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ZAnimationPlayer;
class ZEraseDropDriver;
class ZEraseElement;
class ZEraseMapBoard;
class ZPredefinedAnim;

// One classic session: the boards of all pages of a level, the turn flow that plays them, the gate on the player's
// operations and boosters, idle hints, the clock of time pages, the move from page to page and the end of the level.
// The session logic owns it and forwards frames and fixed steps to it.
class ZEraseMapController : public Object, public IEraseFlowListener {
public:
    NESTED_NAMED_ENUM(State, INIT = 0, RUNNING = 1, PAUSED = 2, BONUS_TIME = 3, ENDED = 4);

    // The HUD may be null: the session then runs without one.
    ZEraseMapController(Ref<ZEraseRuntimeData> runtime, IEraseHud* gameUI, bool isEditor);
    ~ZEraseMapController() override;

    // Builds the boards, the board view and the flow. A board view that should show but cannot be loaded leaves the
    // session unbuilt: no flow is made.
    void Init();
    // Builds the session and starts its first page; stops after the build when the session could not be built.
    void Start();
    // Init made the flow.
    bool IsBuilt() const;
    void StartGame();
    void NextPage();
    void Restart(const std::vector<std::string>& boosters, bool boosterBeside);
    void Release();
    void EndGame();
    void FinishGame(bool success);
    void ShowLevelSuccess(Action callback);
    void InitViews();

    bool Swap(const ZCoordinate& cf, const ZCoordinate& ct);
    bool DragElement(const ZCoordinate& co, ZDirection dir);
    bool Tap(const ZCoordinate& cell);
    bool DoubleTapElement(const ZCoordinate& co);
    bool BoosterTapElement(const ZCoordinate& co, std::string& boosterId);
    void OnOperate();

    bool CanUserBooster() const;
    void OnBooster(const std::string& boosterId, int32_t itemIndex);
    void OnEndBooster();
    void Pause(bool disableInput);
    void Resume();

    // The pieces appear one after another, each later the farther it lies from a cell: the board's centre, the
    // corner of its quarter, or the top-left corner. Nothing in the game calls them; scripts may.
    void Spread(const std::vector<Ref<ZEraseElement>>& eles);
    void Gather(const std::vector<Ref<ZEraseElement>>& eles);
    void ObliqueBelow(const std::vector<Ref<ZEraseElement>>& eles);

    bool IsInHintState() const;
    // The cells of the move the hint shows; none when the board has no move.
    std::vector<ZCoordinate> HintErase();

    void WaitForInput() override;
    void EraseEnd(EraseEndType type) override;
    // The add-time dialog of a coin page has closed; false ends the page as the flow reported it.
    void OnAddTimeClosed(bool continuePlay);
    // The next-page dialog has closed.
    void OnNextPageClosed();

    // A frame of dt seconds, and one fixed step.
    void Update(float dt);
    void FixedUpdate();

    bool canOperate() const;
    bool isWaitingForInput() const;
    const Ref<ZEraseRuntimeData>& eraseRuntime() const;
    const Ref<ZEraseFlow>& eraseFlow() const;
    const Ref<ZEraseMap>& eraseMap() const;
    const std::vector<Ref<ZEraseMap>>& eraseMaps() const;
    bool isEditor() const;
    State state() const;
    int32_t currentPage() const;
    bool boosterButtonPressed() const;
    const std::string& boosterId() const;
    int32_t itemIndex() const;
    float noOperationTime() const;
    // The board on screen; none in a headless session.
    const Handle<ZEraseMapBoard>& eraseMapBoard() const;
    const Ref<ZEraseDropDriver>& dropDriver() const;
    // The end waiting for the add-time dialog, if any.
    bool isEndPending() const;

    float hintTime = 5.0f;
    float initAnimationDelay = 0.3f;
    // Fired with the hint's cells when a hint is due.
    Signal<std::vector<ZCoordinate>> HintShown;

private:
    void DealEndGame(EraseEndType type);
    void StartFlow();
    NESTED_NAMED_ENUM(BoardLoad, Shown = 0, Headless = 1, Failed = 2);
    // Puts the board view on screen, fitted into the HUD's board area. Without the camera that shows the board the
    // session runs headless, as the rules' own tests run it; with it, a board template that cannot be loaded fails.
    BoardLoad LoadBoard();
    bool BoardBusy() const;
    // Adds one appearance per piece, delayed by its distance in cells from `reference(cell)` over `divisor`.
    void AddAppearances(const std::vector<Ref<ZEraseElement>>& eles,
                        const std::function<ZCoordinate(const ZCoordinate&)>& reference, int32_t divisor);

    Ref<ZEraseRuntimeData> _eraseRuntime;
    EraseHudRef _gameUI;
    bool _isEditor = false;
    Handle<ZAnimationPlayer> _animPlayer;
    Ref<ZPredefinedAnim> _predefinedAnim;
    Handle<ZEraseMapBoard> _eraseMapBoard;
    Ref<ZEraseDropDriver> _dropDriver;
    Ref<ZEraseFlow> _eraseFlow;
    std::vector<Ref<ZEraseMap>> _eraseMaps;
    bool _boosterButtonPressed = false;
    std::string _boosterId;
    int32_t _currentPage = 0;
    int32_t _itemIndex = 0;
    float _noOperationTime = 0;
    State _state = State::INIT;
    bool _inputEnabled = true;
    // Set once the flow has reported the end of the current start; a coin page waiting for its dialog hears no
    // second end.
    bool _endReported = false;
    EraseEndType _pendingEnd = EraseEndType::FAILED;
    bool _endPending = false;
};
