#pragma once

#include "events/Story.h"
#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "ui/views/ZViewBase.h"

#include <optional>
#include <string>
#include <vector>

class RectTransform;
class ZIntroDialog;
class ZIntroHighlight;
class ZIntroMask;
class ZIntroTargetButton;
template <class T>
class Description;

// One tutorial step, authored on its group's template: its gate decides from a trigger whether it may run, it cuts
// its holes into the shared mask, shows the guide bubble and hand, and finishes on a click, a board or home event or
// at once, reporting StepFinished to the tutorial logic.
class ZIntroBase : public ZComponentBase {
public:
    static void Describe(Description<ZIntroBase>& type);

    enum class GuideTheme { WHITE_AVATAR = 0, WHITE = 1, WHITE_SMALL = 2, NONE = 3 };
    enum class GuideSide { LEFT = 0, RIGHT = 1 };
    enum class HandAnim {
        Point = 0,
        MoveUpDown = 1,
        MoveLeft = 2,
        MoveRight = 3,
        MoveUp = 4,
        MoveDown = 5,
        DoubleTap = 6,
        ArrowDown = 7,
        ArrowLeft = 8,
        ArrowRight = 9,
        ArrowUp = 10,
    };

    // An extra hand: an offset in canvas units, or in fractions of the highlight's size.
    struct ZIntroOffset {
        static void Describe(Description<ZIntroOffset>& type);
        bool pixel = false;
        Vec2 offset{0, 0};
    };

    std::string stepName;
    bool tapToContinue = false;
    float delay = 0;
    bool needIntroButton = false;
    bool showHand = true;
    GuideTheme theme = GuideTheme::WHITE_AVATAR;
    bool blockTouch = true;
    bool touchableEqualToHighlight = false;
    bool canRepeat = false;
    std::string msgTID;
    Vec2 guidePosition{0, 0};
    Vec2 rectCfg{1.2f, 12};
    Vec2 guidePivot{0.5f, 0.5f};
    GuideSide guideSide = GuideSide::LEFT;
    Vec2 handPosition{0, 0};
    HandAnim handAnim = HandAnim::Point;
    bool finalStep = false;
    bool saveStep = false;
    float handRotation = 0;
    bool showArrow = false;
    float arrowOffsetX = 0;
    std::vector<ZIntroOffset> otherHand;
    Color maskColor{0, 0, 0, 0.5f};

    // The gate
    std::string conditionStepFinish;
    std::string topDialogName;
    int progressLevel = 0;
    std::vector<std::string> ftePassedOr;
    std::vector<std::string> fteNotPassed;
    std::string passedStory;
    int passedStoryOption = 0;
    int beautyValue = 0;
    int coin = 0;

    // The triggers the step requires
    bool dialogPush = false;
    bool dialogPushBegin = false;
    bool direct = false;
    bool dialogClosed = false;
    bool stepFinish = false;
    bool roomDialogLoaded = false;
    bool mainDecorationSelectOpened = false;
    bool bridgeTriggered = false;
    bool gamePageEntered = false;
    bool photoButtonShown = false;
    bool boosterItemExpanded = false;
    bool homeAnimDone = false;
    bool furnitureUpdated = false;
    bool groupFinished = false;
    bool beautyValueAchieved = false;

    std::string param;
    std::string nextFteName;
    bool finishImmediately = false;
    std::vector<int> coords;
    std::vector<Vec4> inclickableCoords;

    // Board actions allowed while the step runs
    bool allowDrag = true;
    bool allowTap = true;
    bool allowDoubleTap = true;
    bool allowSlide = true;

    // Finish conditions
    bool dialogPushed = false;
    bool photoButtonHasShown = false;
    bool mainDecorationAnimDone = false;
    bool matchedAnimDone = false;
    bool swapFinish = false;
    bool enterWaitForInputState = false;
    bool enterWaitForInputStateAfterOneMatch = false;
    bool blockEraseAfterMatch = false;
    bool matchedAnimDoneToClearHL = false;

    bool closeAllDialogWhenIsFirst = true;
    bool _findHighlightIncludeInActive = true;

    // Runtime state
    bool clearHLAndWaitFinish = false;
    bool isFirstStep = false;
    int clickCount = 0;
    bool awaitBlockTouchChange = false;
    int Group = 0;

    virtual void OnFirstFrame();
    virtual std::string Param() const;
    virtual void Prepare();
    virtual bool ShouldExec(GameEvents::IntroTrigger* evt);
    virtual void Execute();
    virtual std::string MsgTID() const;
    virtual void OnClickTarget();
    virtual void OnClickMask();
    virtual void Finish();
    virtual void ResetExecuted();
    virtual Handle<RectTransform> OnSetMask(Handle<RectTransform> origin);
    virtual void DoPreView();

    bool IsFinished() const;
    bool IsExecuted() const;
    bool IsMaskActive() const;
    void Pause();
    void Resume();
    // Counts a mask click and tells whether the step can still be reached; a step that cannot is given up.
    bool CheckException();
    static bool CheckRectInterSect(const RectTransform* btn, const RectTransform* hightLight);
    static bool CheckRectInterSect(std::optional<Rect> btn, std::optional<Rect> hightLight);
    Handle<SceneObject> UpdateMask();
    void BlockTouchChange();
    // The reasons a gate refuses, for scripts to show.
    void IntroDebugLog(const std::string& text);

    // The step's bubble and mask, while it has them.
    Handle<ZIntroMask> Mask() const;
    Handle<ZIntroDialog> Bubble() const;

protected:
    void OnCreated() override;
    void OnStarted() override;
    // Keeps looking for a highlight that was not there yet when the step showed, such as a window that opens with
    // the tap that finished the step before.
    void OnFrame() override;

private:
    bool Refuse(const std::string& reason);
    void ApplyHighlight(ZIntroMask& mask);
    void ApplyTouchable(ZIntroMask& mask);
    void PlaceHands();
    bool GateTriggers(GameEvents::IntroTrigger* evt);
    Handle<RectTransform> _FindHighlight();
    Handle<ZIntroHighlight> _FindHighlightMarker();
    Handle<RectTransform> _FindButton();
    Handle<ZIntroTargetButton> _FindButtonMarker();
    void SendAllowedActions(int actions);
    int AllowedActions() const;
    void ListenToBoard();

    bool _executed = false;
    bool _finished = false;
    bool _awaitingHighlight = false;
    bool _matchedOnce = false;
    Handle<SceneObject> _mask;
    // Areas announced by event before the step ran, in canvas units.
    std::optional<Rect> _savedMaskArea;
    std::optional<Rect> _savedTouchableArea;
    Handle<ZIntroDialog> _dialog;
};
