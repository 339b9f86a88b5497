#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Signal.h"
#include "ui/dialogs/ZGameDialogBase.h"
#include "ui/popup/PopupView.h"
#include "ui/views/ZViewBase.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class UiCanvas;
class UiImage;
class UiText;
class ZLocalizeLabel;
class ZMainDialogUiElement;
class ZOwnedHousesData;
class ZRoomData;
class ZRoomView;
template <class T>
class Description;
namespace Main {
class UI_MainDialog;
}

// The older home screen on the engine's own UI: thirteen sliding elements, a fold-out menu, a level-chest button, a
// photo mode and buttons that open the older dialogs. The game's flow shows the toolkit's home screen instead; this
// one comes up when data or a script pushes "Main_Dialog" on the engine-UI dialog stack.
class ZMainDialog : public ZGameDialogBase {
public:
    static constexpr const char* kAniMenuOpen = "UI_main_bottom_left_open";
    static constexpr const char* kAniMenuClose = "UI_main_bottom_left_close";
    static constexpr const char* kAniPhoto = "UI_main_photo";
    static constexpr const char* kLsFirstTimeToShowPhoto = "mdl.ls.first.time.to.show.photo";
    static constexpr const char* kPhotoOpen = "form_mid_open";
    static constexpr const char* kPhotoClose = "form_mid_close";
    static constexpr const char* kLsFirstTimeChestOpenable = "player_first_time_chest_openable";
    static constexpr const char* DialogName = "Main_Dialog";

    static void Describe(Description<ZMainDialog>& type);

    // The sliding elements, each carrying a ZMainDialogUiElement.
    Handle<SceneObject> uiDownMenu, uiLeftMenu, uiCoin, uiGem, uiBeauty, uiHeart, uiBeginnerPack, uiHome, uiMatch3,
        uiPhotoOpen, uiPhotoClose, uiGoHome, uiChest;
    // The roots that a story hides and shows as a whole.
    std::vector<Handle<SceneObject>> uiElementsRoots;
    Handle<SceneObject> uiPhotoRoot;
    Handle<SceneObject> uiBackgroundPanelElements, uiBackgroundPanelAll;
    bool decorateModel = false;
    Handle<SceneObject> uiDecorationParent, uiMenu, uiCenter;
    Handle<SceneObject> roomParentNode;
    Handle<UiImage> uiHouseImage;
    Handle<SceneObject> goCoinFlyEnd, goGemFlyEnd;
    Handle<SceneObject> goLevelChest;
    Handle<UiImage> imgLevelChestOpen;
    Handle<UiText> txtLevelChestOpen;
    Handle<UiImage> imgLevelChestClose;
    Handle<ZLocalizeLabel> txtLevelChestClose;
    Handle<SceneObject> goLevelChestOpenable, goLevelChestNotOpenable;
    Handle<SceneObject> redMarkMainMenu, newFeatureMarkMainMenu;
    Handle<SceneObject> playHintAnim;
    Handle<UiText> txtFbCoinReward;
    Handle<SceneObject> goFbCoinReward, goFbLogin, goFriends, goDailyTaskButton, redMarkDailyTask;
    Handle<SceneObject> descTip;
    Handle<ZLocalizeLabel> decoName, decoDesc;

    // Button handlers, bound in the template.
    void OnMatch3();
    void OnMenu();
    void OnGem();
    void OnCoin();
    void OnDailyTask();
    void OnMonthlySignIn();
    void OnOpenableChestClicked();
    void OnNotOpenableChestClicked();
    void OnHome();
    void OnSetting();
    void On7Days();
    void OnBeginnerPack();
    void OnFacebook();
    void OnFriends();
    void OnMail();
    void OnPhotoOpen();
    void OnPhotoClose();
    void OnPanelElement();
    void OnGoHome();
    void OnQuit();

    void EnterUi(bool isInOwnHome, Ref<ZOwnedHousesData> ownedHousesData);
    void EnterFriendMode();
    void InitUI();
    void RefreshLevelChest();
    void RefreshMonthlyEntry();
    void RefreshDailyTaskEntry();
    void SetUiElementInvisible();
    void SetUiElementVisible();
    void EnterViewMode();
    void ExitViewMode();
    void EnterPhotoMode();
    void ExitPhotoMode();
    void RevealPhotoButton();
    void AdjustForDecorationSelectPanel(bool visible);
    void CheckNewRoomHint();
    // Runs the action behind the input blocker; the action ends with the completion, which lifts the blocker first.
    void DoSomethingWithoutInterruption(Callback<void(Action)> action, Action completion);

    void PlayUiAnimImmediately(const std::vector<Handle<SceneObject>>& list, bool visible);
    // Sends the completion event once the first element's move has had its duration, when any element moves.
    void PlayUiAnimVisually(const std::vector<Handle<SceneObject>>& list, bool visible);
    std::vector<Handle<SceneObject>> GetAllUiElementsBut(const std::vector<Handle<SceneObject>>& exceptions) const;

    // No caller in the game's flow.
    Handle<ZRoomView> SetRoom(Ref<ZRoomData> roomData);
    void ShowDesc(bool show, Vec3 worldPosition, const std::string& name, const std::string& desc);
    // Where the tip goes in canvas units, from the point's place on the main camera's viewport (0 to 1).
    static Vec2 DescTipPosition(Vec2 viewport, Vec2 canvasSize);
    // The chest's target level as shown: the level count plus ten when the chest's row is missing.
    static int ShownChestTarget(int need, int levelRows);

    const std::vector<Handle<SceneObject>>& AllUiElements() const { return ALL_UI_ELEMENTS; }
    bool menuOpened() const { return _menuOpened; }
    bool isChestOpen = false;

protected:
    void OnCreated() override;
    void OnViewStarted() override;
    void OnViewDestroyed() override;

private:
    void ListenEvents();
    void ShowRedMarkOnHome(bool show);
    float CurrentRoomBeauty() const;
    int HideUiUnlockFurGroup() const;

    bool _menuOpened = false;
    std::vector<Handle<SceneObject>> ALL_UI_ELEMENTS;
    Handle<UiCanvas> _rootCanvas;
    Handle<SceneObject> _redMarkOnHomeButton;
};

// Slides one element of the older home screen off its edge and back, or plays the element's own clips instead.
class ZMainDialogUiElement : public ZComponentBase {
public:
    NESTED_NAMED_ENUM(Position, top = 0, bottom = 1, left = 2, right = 3);

    // Where the element rests and where it goes out; engine-UI positions grow rightwards and upwards.
    class PositionHelperBase {
    public:
        static constexpr float DURATION = 0.5f;
        static constexpr float POSITION_DELTA = 500;

        PositionHelperBase(SceneObject& object, ZMainDialogUiElement& element);
        virtual ~PositionHelperBase() = default;

        virtual Vec3 targetLocalPosition() const = 0;
        Vec3 restLocalPosition() const { return _rest; }

    protected:
        Vec3 _rest{0};
        Handle<SceneObject> _transform;
        Handle<ZMainDialogUiElement> _element;
    };
    class TopHelper : public PositionHelperBase {
    public:
        using PositionHelperBase::PositionHelperBase;
        Vec3 targetLocalPosition() const override;
    };
    class BottomHelper : public PositionHelperBase {
    public:
        using PositionHelperBase::PositionHelperBase;
        Vec3 targetLocalPosition() const override;
    };
    class LeftHelper : public PositionHelperBase {
    public:
        using PositionHelperBase::PositionHelperBase;
        Vec3 targetLocalPosition() const override;
    };
    class RightHelper : public PositionHelperBase {
    public:
        using PositionHelperBase::PositionHelperBase;
        Vec3 targetLocalPosition() const override;
    };

    static void Describe(Description<ZMainDialogUiElement>& type);

    void actImmediately(bool visible);
    void actVisually(bool visible);

    bool moved() const { return m_moved; }
    float duration() const { return 0.5f; }
    // Where the element stands in its parent: the anchored position on a canvas, else the local position.
    Vec3 Placement() const;
    void SetPlacement(Vec3 placement);
    PositionHelperBase* positionHelper() const { return m_positionHelper.get(); }

    Position uiPosition = Position::top;
    std::string visibleAnimationName;
    std::string invisibleAnimationName;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    // Plays a clip of the element's Animation; false when there is no such clip.
    bool PlayClip(const std::string& name);

    std::unique_ptr<PositionHelperBase> m_positionHelper;
    bool m_moved = false;
};

// A second binding of the toolkit's home component, with nine signals that no handler listens to.
class MainView : public FPopupView {
public:
    static void Describe(Description<MainView>& type);

    void EnterDecorateModel(bool enter);
    void SetMainIconState(int32_t mask, bool show, bool ignoreDecorate);

    Signal<> btnCoinSignal, btnDecorateSignal, btnDiamondSignal, btnEditorSignal, btnHomeSignal, btnLifeSignal,
        btnM3Signal, btnSettingSignal, btnAdShopSignal;
    bool DecorateModel = false;
    bool EditorState = false;
    std::map<int32_t, bool> iconState;
    Handle<Main::UI_MainDialog> node;

protected:
    void OnViewStarted() override;
};

// The mediator bound to MainView; it adds nothing.
class MainMediator : public Mediator {
public:
    static void Describe(Description<MainMediator>& type);
};

// An animation dialog of the engine-UI stack that lets the dialog below keep the dimming and the back key.
class ZMainAllUnlockingDialog : public ZGameDialogBase {
public:
    static void Describe(Description<ZMainAllUnlockingDialog>& type);

    void PlayAllUnlockEffect(Action callback);
    void PlayAnimDone(Action callback);

protected:
    void OnCreated() override;

private:
    void PlayThenPop(const std::string& clip, Action callback);
};
