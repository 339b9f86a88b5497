/*
 * Runs the older home screen and the signals and icons of the home view. ZMainDialog listens to
 * game events, refreshes its entries from the player's data and moves groups of elements in and
 * out; ZMainDialogUiElement carries out each move, by a named clip or by a slide to a hidden
 * place. Questions such as whether this is the player's own home go out as events with callbacks,
 * and several methods read the answer right after the send. ALL_UI_ELEMENTS must be filled before
 * a group move. MainView works apart from this, showing and hiding its children by the bits of
 * MainIconType.
 */
#include "home/windows/main/ZMainDialog.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/scene/GameObjectUtils.h"
#include "events/Daily.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/HomeScreen.h"
#include "events/Match3.h"
#include "events/PlayerData.h"
#include "events/Sharing.h"
#include "events/Social.h"
#include "events/Store.h"
#include "events/Story.h"
#include "home/NewRoomHint.h"
#include "home/ZHouseData.h"
#include "home/ZMenuButtonManager.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "home/room/ZRoomView.h"
#include "home/windows/main/MainIconType.h"
#include "home/windows/main/ZViewDialogMain.h"
#include "live/ZChestLogic.h"
#include "live/ZLiveSections.h"
#include "platform/animation/Animation.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/content/Settings.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Transition.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "schema/tables/Home.h"
#include "schema/tables/Levels.h"
#include "tables/Table.h"
#include "tables/ZGameTableTools.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizationManager.h"
#include "ui/localization/ZLocalizeLabel.h"
#include "ui/windows/ZCommonMessageDialog.h"
#include "uibindings/Main.h"

#include <algorithm>

REGISTER_COMPONENT(ZMainDialog);
REGISTER_COMPONENT(ZMainDialogUiElement);
REGISTER_COMPONENT(MainView);
REGISTER_COMPONENT(MainMediator);
REGISTER_COMPONENT(ZMainAllUnlockingDialog);

namespace {

// The frame rate that the older home screen asks for.
constexpr int legacyFrameRate = 30;
constexpr int shopSlot = 2;

// Null for an empty table or a null first row; both callers then fall back to 0.
Ref<Config::GameConfig::Row> FirstGameConfig() {
    const auto& rows = Config::Table<Config::GameConfig>::Rows();
    return rows.empty() ? nullptr : rows.front();
}

// Lets callers pass optional scene objects without testing them first.
void SetActive(const Handle<SceneObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

// Plays a clip of the object's Animation; `done` runs when it ends. False, and nothing runs, without such a clip.
bool PlayClipOn(const Handle<SceneObject>& object, const std::string& clip, Action done = {}) {
    const Handle<Animation> animation = object ? object->GetComponent<Animation>() : nullptr;
    if (!animation || !animation->FindClip(clip))
        return false;
    // Stopping first cuts a clip already under way, so the same clip can be started again from its
    // beginning.
    animation->Stop();
    animation->Play(clip, 1, std::move(done));
    return true;
}

// A null object and one without the component both give null, which the group moves take as
// nothing to do.
Handle<ZMainDialogUiElement> ElementOf(const Handle<SceneObject>& object) {
    return object ? object->GetComponent<ZMainDialogUiElement>() : nullptr;
}

bool Contains(const std::vector<Handle<SceneObject>>& list, const Handle<SceneObject>& object) {
    return std::find(list.begin(), list.end(), object) != list.end();
}

// Follows user, owned houses, current house and current room, and gives null at the first one that
// is absent. It reads the player's own data, so for a friend's house on show OnHome takes the room
// from the event's answer instead.
Ref<ZRoomData> CurrentRoom() {
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    const Ref<ZOwnedHousesData> houses = user ? user->ownedHouses : nullptr;
    const Ref<ZHouseData> house = houses ? houses->currentHouse() : nullptr;
    return house ? house->currentRoom() : nullptr;
}

// Without user data the level reads as 1, so entries that open at a higher level stay hidden.
int PlayerLevel() {
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    return user ? user->GetLevel() : 1;
}

Handle<ZChestLogic> ChestLogic() {
    const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance();
    return runtime ? runtime->GetLogic<ZChestLogic>() : nullptr;
}

// No runtime counts as offline, which keeps the monthly and daily entries hidden.
bool IsOffline() {
    const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance();
    return !runtime || runtime->isOffline();
}

// Null without a dialog manager, so a caller that goes on to initialise the dialog has to test the
// result.
Handle<ZGameDialogBase> Push(const std::string& name) {
    const Handle<ZUIManager> dialogs = ZUIManager::Instance();
    return dialogs ? dialogs->PushDialog(name) : nullptr;
}

} // namespace

// ZMainDialog

void ZMainDialog::Describe(Description<ZMainDialog>& type) {
    // Fields and handlers are registered under plain strings, so the compiler does not notice a
    // string that no longer matches the data using it.
    type.Base<ZGameDialogBase>()
        .Field("uiDownMenu", &ZMainDialog::uiDownMenu)
        .Field("uiLeftMenu", &ZMainDialog::uiLeftMenu)
        .Field("uiCoin", &ZMainDialog::uiCoin)
        .Field("uiGem", &ZMainDialog::uiGem)
        .Field("uiBeauty", &ZMainDialog::uiBeauty)
        .Field("uiHeart", &ZMainDialog::uiHeart)
        .Field("uiBeginnerPack", &ZMainDialog::uiBeginnerPack)
        .Field("uiHome", &ZMainDialog::uiHome)
        .Field("uiMatch3", &ZMainDialog::uiMatch3)
        .Field("uiPhotoOpen", &ZMainDialog::uiPhotoOpen)
        .Field("uiPhotoClose", &ZMainDialog::uiPhotoClose)
        .Field("uiGoHome", &ZMainDialog::uiGoHome)
        .Field("uiChest", &ZMainDialog::uiChest)
        .Field("uiElementsRoots", &ZMainDialog::uiElementsRoots)
        .Field("uiPhotoRoot", &ZMainDialog::uiPhotoRoot)
        .Field("uiBackgroundPanelElements", &ZMainDialog::uiBackgroundPanelElements)
        .Field("uiBackgroundPanelAll", &ZMainDialog::uiBackgroundPanelAll)
        .Field("decorateModel", &ZMainDialog::decorateModel)
        .Field("uiDecorationParent", &ZMainDialog::uiDecorationParent)
        .Field("uiMenu", &ZMainDialog::uiMenu)
        .Field("uiCenter", &ZMainDialog::uiCenter)
        .Field("roomParentNode", &ZMainDialog::roomParentNode)
        .Field("uiHouseImage", &ZMainDialog::uiHouseImage)
        .Field("goCoinFlyEnd", &ZMainDialog::goCoinFlyEnd)
        .Field("goGemFlyEnd", &ZMainDialog::goGemFlyEnd)
        .Field("goLevelChest", &ZMainDialog::goLevelChest)
        .Field("imgLevelChestOpen", &ZMainDialog::imgLevelChestOpen)
        .Field("txtLevelChestOpen", &ZMainDialog::txtLevelChestOpen)
        .Field("imgLevelChestClose", &ZMainDialog::imgLevelChestClose)
        .Field("txtLevelChestClose", &ZMainDialog::txtLevelChestClose)
        .Field("goLevelChestOpenable", &ZMainDialog::goLevelChestOpenable)
        .Field("goLevelChestNotOpenable", &ZMainDialog::goLevelChestNotOpenable)
        .Field("redMarkMainMenu", &ZMainDialog::redMarkMainMenu)
        .Field("newFeatureMarkMainMenu", &ZMainDialog::newFeatureMarkMainMenu)
        .Field("playHintAnim", &ZMainDialog::playHintAnim)
        .Field("txtFbCoinReward", &ZMainDialog::txtFbCoinReward)
        .Field("goFbCoinReward", &ZMainDialog::goFbCoinReward)
        .Field("goFbLogin", &ZMainDialog::goFbLogin)
        .Field("goFriends", &ZMainDialog::goFriends)
        .Field("goDailyTaskButton", &ZMainDialog::goDailyTaskButton)
        .Field("redMarkDailyTask", &ZMainDialog::redMarkDailyTask)
        .Field("descTip", &ZMainDialog::descTip)
        .Field("decoName", &ZMainDialog::decoName)
        .Field("decoDesc", &ZMainDialog::decoDesc)
        .Handler("OnMatch3", &ZMainDialog::OnMatch3)
        .Handler("OnMenu", &ZMainDialog::OnMenu)
        .Handler("OnGem", &ZMainDialog::OnGem)
        .Handler("OnCoin", &ZMainDialog::OnCoin)
        .Handler("OnDailyTask", &ZMainDialog::OnDailyTask)
        .Handler("OnMonthlySignIn", &ZMainDialog::OnMonthlySignIn)
        .Handler("OnOpenableChestClicked", &ZMainDialog::OnOpenableChestClicked)
        .Handler("OnNotOpenableChestClicked", &ZMainDialog::OnNotOpenableChestClicked)
        .Handler("OnHome", &ZMainDialog::OnHome)
        .Handler("OnSetting", &ZMainDialog::OnSetting)
        .Handler("On7Days", &ZMainDialog::On7Days)
        .Handler("OnBeginnerPack", &ZMainDialog::OnBeginnerPack)
        .Handler("OnFacebook", &ZMainDialog::OnFacebook)
        .Handler("OnFriends", &ZMainDialog::OnFriends)
        .Handler("OnMail", &ZMainDialog::OnMail)
        .Handler("OnPhotoOpen", &ZMainDialog::OnPhotoOpen)
        .Handler("OnPhotoClose", &ZMainDialog::OnPhotoClose)
        .Handler("OnPanelElement", &ZMainDialog::OnPanelElement)
        .Handler("OnGoHome", &ZMainDialog::OnGoHome)
        .Handler("OnQuit", &ZMainDialog::OnQuit);
}

void ZMainDialog::OnCreated() {
    ZGameDialogBase::OnCreated();
    // The mark is looked up once as a child of the home button. It may stay null, which
    // ShowRedMarkOnHome passes over.
    _redMarkOnHomeButton = uiHome ? uiHome->Find("redMark") : nullptr;
}

void ZMainDialog::OnViewStarted() {
    ZGameDialogBase::OnViewStarted();
    Service<Application>().frameRateCap = legacyFrameRate;
    // Filled before the question below is sent, because its answer leads to EnterUi, which moves
    // this whole list. Null entries do no harm: ElementOf gives null for them and the group moves
    // skip them.
    ALL_UI_ELEMENTS = {uiDownMenu, uiLeftMenu, uiCoin,      uiGem,        uiBeauty, uiHeart, uiBeginnerPack,
                       uiHome,     uiMatch3,   uiPhotoOpen, uiPhotoClose, uiGoHome, uiChest};
    GetEventComp().Send(GameEvents::IsInOwnHome::Create(
        {this, [this](bool own, Ref<ZOwnedHousesData> houses) { EnterUi(own, std::move(houses)); }}));
    ListenEvents();
    bool storyRunning = false;
    // The callback writes to a local variable, so the answer has to come during Send. Without an
    // answer the value stays false and the elements stay on.
    GetEventComp().Send(
        GameEvents::HasStoryRunning::Create({this, [&storyRunning](bool running) { storyRunning = running; }}));
    // Asked after the entrance, so that a running story has the last word and switches the
    // elements' roots off.
    if (storyRunning)
        SetUiElementInvisible();
    CheckNewRoomHint();
    // Paired with the false in OnViewDestroyed, so the other home dialog knows for how long this
    // one is up.
    if (const Handle<ZViewDialogMain> home = FindComponent<ZViewDialogMain>())
        home->SetOlderHomeShown(true);
}

void ZMainDialog::OnViewDestroyed() {
    ZGameDialogBase::OnViewDestroyed();
    if (const Handle<ZViewDialogMain> home = FindComponent<ZViewDialogMain>())
        home->SetOlderHomeShown(false);
    GetEventComp().Send<GameEvents::ZGH_MainDialogDestroyed>();
}

// Level and chest changes go through the full InitUI; the narrower events refresh one entry or
// start one move. Some events carry a question and are answered through their callback.
void ZMainDialog::ListenEvents() {
    ZGameEventComponent& events = GetEventComp();
    events.Listen<GameEvents::AdjustMainDialogUiAccordingToDecorationSelectPanelVisibility>(
        {this, [this](GameEvents::AdjustMainDialogUiAccordingToDecorationSelectPanelVisibility* event) {
             AdjustForDecorationSelectPanel(event->decorationSelectPanelVisible);
         }});
    events.Listen<UserDataProps::Level>({this, [this] { InitUI(); }});
    events.Listen<GameEvents::ChestStatusUpdated>({this, [this] { InitUI(); }});
    // The play button's hint is its animation's own clip, played from its start.
    events.Listen<GameEvents::MainAnimHintPlay>(
        {this, [this] {
             const Handle<Animation> animation = playHintAnim ? playHintAnim->GetComponent<Animation>() : nullptr;
             if (animation && !animation->clips.empty())
                 PlayClipOn(playHintAnim, animation->clips.front().name);
         }});
    // The asker gets roomParentNode as it stands, null included.
    events.Listen<GameEvents::QueryRoomRootNode>(
        {this, [this](GameEvents::QueryRoomRootNode* event) { event->callback(roomParentNode); }});
    events.Listen<SocialProps::IsLoggedIn>({this, [] {}});
    events.Listen<GameEvents::LoginFinished>({this, [this] {
                                                  // Both entries depend on IsOffline, so their
                                                  // visibility is worked out again once login has
                                                  // finished.
                                                  RefreshMonthlyEntry();
                                                  RefreshDailyTaskEntry();
                                              }});
    // A change in beauty may lift the room over the threshold that brings in the photo button.
    events.Listen<UserDataProps::Beauty>({this, [this] { RevealPhotoButton(); }});
    events.Listen<GameEvents::ZGTP_ExitPhotoMode>({this, [this] { ExitPhotoMode(); }});
    events.Listen<GameEvents::MonthlySignInBonusClaimed>({this, [this] { RefreshMonthlyEntry(); }});
    events.Listen<GameEvents::MonthlySignInDataClaimed>({this, [this] { RefreshMonthlyEntry(); }});
    events.Listen<GameEvents::DailyTaskListRefreshAll>({this, [this] { RefreshDailyTaskEntry(); }});
    events.Listen<GameEvents::DailyTaskActivityRefreshed>({this, [this] { RefreshDailyTaskEntry(); }});
    events.Listen<GameEvents::DailyTaskProgressAccomplished>({this, [this] { RefreshDailyTaskEntry(); }});
    events.Listen<GameEvents::SetAllMainDialogUiElementInvisible>({this, [this] { SetUiElementInvisible(); }});
    events.Listen<GameEvents::SetAllMainDialogUiElementVisible>({this, [this] { SetUiElementVisible(); }});
    events.Listen<GameEvents::HomeEnterViewMode>({this, [this] { EnterViewMode(); }});
    events.Listen<GameEvents::HomeExitViewMode>({this, [this] { ExitViewMode(); }});
    events.Listen<GameEvents::ZGH_NewRoomHintChanged>(
        {this, [this](GameEvents::ZGH_NewRoomHintChanged* event) {
             ShowRedMarkOnHome(event->newRoomHint && event->newRoomHint->shouldShowHintInMainDialog());
         }});
    // The panel is a plain switch shared with view mode and DoSomethingWithoutInterruption. Nobody
    // counts the requests, so the last call decides.
    events.Listen<GameEvents::ZGH_ProtectMainDialogFromInterrupting>(
        {this, [this](GameEvents::ZGH_ProtectMainDialogFromInterrupting* event) {
             SetActive(uiBackgroundPanelAll, event->protecting);
         }});
}

// Entrance and refresh

void ZMainDialog::EnterUi(bool isInOwnHome, Ref<ZOwnedHousesData> ownedHousesData) {
    // Contents are filled in before anything slides into view, for the player's own home and a
    // friend's alike.
    InitUI();
    if (!isInOwnHome) {
        EnterFriendMode();
        return;
    }
    // Everything first jumps to its hidden place, so that the animated entrance starts from there.
    // The three exceptions stay hidden: uiGoHome is brought in by EnterFriendMode, uiPhotoClose by
    // RevealPhotoButton and uiPhotoOpen by EnterPhotoMode.
    PlayUiAnimImmediately(ALL_UI_ELEMENTS, false);
    PlayUiAnimVisually(GetAllUiElementsBut({uiPhotoClose, uiPhotoOpen, uiGoHome}), true);
}

// Hides everything in one step, as at home, then brings in the home button, the beauty and the way
// back.
void ZMainDialog::EnterFriendMode() {
    PlayUiAnimImmediately(ALL_UI_ELEMENTS, false);
    PlayUiAnimVisually({uiHome, uiBeauty, uiGoHome}, true);
    // Photo mode uses this panel too, and there OnPanelElement leaves the mode. In a friend's
    // house that handler returns early, so the panel stays active.
    SetActive(uiBackgroundPanelElements, true);
}

// Runs at the entrance and again on level and chest events, so it sets values from the current
// data and registers no listeners.
void ZMainDialog::InitUI() {
    _menuOpened = false;
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    const Ref<ZOwnedHousesData> houses = user ? user->ownedHouses : nullptr;
    const Ref<ZHouseData> house = houses ? houses->currentHouse() : nullptr;
    // The image keeps its present art when there is no current house or the house has no table
    // entry.
    if (uiHouseImage && house && house->entry())
        uiHouseImage->art = house->entry()->Avatar;
    RefreshLevelChest();
    const Ref<Config::GameConfig::Row> config = FirstGameConfig();
    // A configured reward of 20 reads as +20; without a config the text is +0.
    if (txtFbCoinReward)
        txtFbCoinReward->text = "+" + std::to_string(config ? config->FbGemReward : 0);
    // The reward is hidden only once the account is known to be bound, so it also shows while
    // there is no user data.
    SetActive(goFbCoinReward, !(user && user->HasBoundFb()));
    ZMenuButtonManager& menu = ZMenuButtonManager::Instance();
    SetActive(redMarkMainMenu, menu.menuNotify);
    // The manager receives this dialog's marks before the two refreshes below report their notices
    // to it.
    menu.SetNewFeatureObj(newFeatureMarkMainMenu);
    menu.mainMenuRedPoint = redMarkMainMenu;
    RefreshMonthlyEntry();
    RefreshDailyTaskEntry();
}

// Turns the code for an absent row into a target beyond the last level and passes other values
// through. With 500 level rows, -2 gives 510, while 37 stays 37. The code -1 for an openable chest
// would pass through as well, so RefreshLevelChest deals with it first.
int ZMainDialog::ShownChestTarget(int need, int levelRows) {
    constexpr int missingRow = -2;
    constexpr int beyondTheLevels = 10;
    return need == missingRow ? levelRows + beyondTheLevels : need;
}

// Brings the chest button in line with the chest logic: hidden while the feature is locked,
// otherwise in its openable or its waiting form. The clips depend on two memories, isChestOpen for
// a click since the last closing and a stored id for the last chest announced.
void ZMainDialog::RefreshLevelChest() {
    const Handle<ZChestLogic> chests = ChestLogic();
    if (!chests || !chests->IsLevelChestUnlocked()) {
        SetActive(goLevelChest, false);
        return;
    }
    SetActive(goLevelChest, true);
    constexpr int openable = -1;
    // The result is either a level still to reach, -1 when the chest can be opened now, or -2,
    // which ShownChestTarget resolves.
    int need = chests->LevelToOpenCurrentLevelChest();
    const int id = chests->CurrentLevelChestId();
    // The two objects take opposite values, so one form of the button replaces the other.
    SetActive(goLevelChestOpenable, need == openable);
    SetActive(goLevelChestNotOpenable, need != openable);
    if (need != openable) {
        // Set by OnOpenableChestClicked. The closing clip therefore plays once, at the first
        // refresh after a click that finds a level still to reach.
        if (isChestOpen) {
            PlayClipOn(goLevelChest, "UI_main_chest_close");
            isChestOpen = false;
        }
        need = ShownChestTarget(need, static_cast<int>(Config::Table<Config::M3LevelConfig>::Rows().size()));
    } else if (!isChestOpen && id != Service<Settings>().GetInt(kLsFirstTimeChestOpenable, 0)) {
        // Announces each chest once by comparing its id with the stored one. With 4 stored and
        // chest 5 openable, the clip plays and 5 is stored; the next refresh finds 5 and stays
        // quiet. While isChestOpen is set, after a click, the clip is held back too.
        PlayClipOn(goLevelChestOpenable, "Main_chest_open");
        Service<Settings>().SetInt(kLsFirstTimeChestOpenable, id);
    }
    Log::Info("set txtLevelChestClose " + std::to_string(need));
    if (txtLevelChestClose)
        ZLocalizeLabel::SetText(*txtLevelChestClose, "TID_CODE_LEVEL_CHEST_TARGET", static_cast<int32_t>(need));
}

// Showing the entry takes both a connection and the opening level. With an opening level of 10, a
// player at level 9 or one offline gets neither the entry nor its mark, whatever is unclaimed.
void ZMainDialog::RefreshMonthlyEntry() {
    const Ref<ZMonthlySignInData> monthly = ZLiveSections::Current().monthlySignIn;
    const bool visible = !IsOffline() && PlayerLevel() >= ZGameTableTools::MonthlySignInOpenLevel();
    ZMenuButtonManager& menu = ZMenuButtonManager::Instance();
    menu.SetVisible(ZMenuButtonManager::MenuButtonId::MONTHLY, visible);
    // The notice includes visible, so a hidden entry cannot raise a mark that the player could not
    // follow.
    menu.SetNotify(ZMenuButtonManager::MenuButtonId::MONTHLY, visible && monthly && monthly->HasUnclaimed());
}

void ZMainDialog::RefreshDailyTaskEntry() {
    const Ref<ZDailyTaskData> daily = ZLiveSections::Current().dailyTask;
    // Either a chest or a leftover activity is enough for the notice. Without daily data nothing
    // counts as unclaimed.
    const bool unclaimed = daily && (daily->HasChestUnclaimed() || daily->HasLeftActivitiesUnclaimed());
    const bool visible = !IsOffline() && PlayerLevel() >= ZGameTableTools::DailyTaskOpenLevel();
    ZMenuButtonManager& menu = ZMenuButtonManager::Instance();
    menu.SetVisible(ZMenuButtonManager::MenuButtonId::DAILYTASK, visible);
    menu.SetNotify(ZMenuButtonManager::MenuButtonId::DAILYTASK, visible && unclaimed);
}

// Asks for the present hint when the view starts. Later changes arrive through
// ZGH_NewRoomHintChanged, which applies the same test; no hint means no mark.
void ZMainDialog::CheckNewRoomHint() {
    GetEventComp().Send(GameEvents::ZGH_CheckNewRoomHint::Create(
        {this, [this](Ref<NewRoomHint> hint) { ShowRedMarkOnHome(hint && hint->shouldShowHintInMainDialog()); }}));
}

void ZMainDialog::ShowRedMarkOnHome(bool show) {
    SetActive(_redMarkOnHomeButton, show);
}

// Stories, view mode and the decoration panel

void ZMainDialog::SetUiElementInvisible() {
    // Switches whole roots off instead of moving elements, so the elements keep their places and
    // m_moved state for when the roots come back.
    for (const Handle<SceneObject>& root : uiElementsRoots)
        SetActive(root, false);
    GetEventComp().Send<GameEvents::HideAllRoomUis>();
}

// Remembers no earlier state: the roots in the list all become active, also one that was inactive
// before the hiding.
void ZMainDialog::SetUiElementVisible() {
    for (const Handle<SceneObject>& root : uiElementsRoots)
        SetActive(root, true);
    GetEventComp().Send<GameEvents::UpdateAllRoomUis>();
}

// The exceptions must be the same as in ExitViewMode. An element hidden here but excepted there
// would not come back, and without the exceptions the return would slide in uiPhotoOpen and
// uiGoHome, which the entrance to the own home leaves out.
void ZMainDialog::EnterViewMode() {
    SetActive(uiBackgroundPanelAll, true);
    PlayUiAnimVisually(GetAllUiElementsBut({uiPhotoOpen, uiGoHome}), false);
    GetEventComp().Send<GameEvents::HideAllRoomUis>();
}

void ZMainDialog::ExitViewMode() {
    SetActive(uiBackgroundPanelAll, false);
    PlayUiAnimVisually(GetAllUiElementsBut({uiPhotoOpen, uiGoHome}), true);
    GetEventComp().Send<GameEvents::UpdateAllRoomUis>();
}

// Beauty the current room needs before the photo button is offered. Without a config it is 0,
// which a room of any beauty from 0 up meets.
int ZMainDialog::HideUiUnlockFurGroup() const {
    const Ref<Config::GameConfig::Row> config = FirstGameConfig();
    return config ? config->HideUiUnlockFurGroup : 0;
}

// No current room reads as beauty 0, which is below any positive threshold.
float ZMainDialog::CurrentRoomBeauty() const {
    const Ref<ZRoomData> room = CurrentRoom();
    return room ? static_cast<float>(room->beautyValue()) : 0;
}

// The kept elements do not move at all. The photo button joins them while the room's beauty is too
// low, so closing the panel cannot bring it in early: with a threshold of 50, beauty 49 keeps it
// out of the move and 50 lets it slide with the rest.
void ZMainDialog::AdjustForDecorationSelectPanel(bool visible) {
    std::vector<Handle<SceneObject>> kept{uiCoin, uiGem, uiBeauty, uiGoHome, uiPhotoOpen};
    if (CurrentRoomBeauty() < static_cast<float>(HideUiUnlockFurGroup()))
        kept.push_back(uiPhotoClose);
    // The elements do the opposite of the panel, leaving when it opens and returning when it
    // closes.
    PlayUiAnimVisually(GetAllUiElementsBut(kept), !visible);
    if (visible) {
        GetEventComp().Send<GameEvents::HideAllRoomUis>();
        return;
    }
    // A story may still want the room's controls hidden when the panel closes, so they return only
    // if it does not. Without an answer they return.
    bool hiddenByStory = false;
    GetEventComp().Send(GameEvents::IsUIElementsHiddenByStory::Create(
        {this, [&hiddenByStory](bool hidden) { hiddenByStory = hidden; }}));
    if (!hiddenByStory)
        GetEventComp().Send<GameEvents::UpdateAllRoomUis>();
}

// Group moves

void ZMainDialog::PlayUiAnimImmediately(const std::vector<Handle<SceneObject>>& list, bool visible) {
    // Jumps without sending a completion event, unlike PlayUiAnimVisually. Objects without the
    // element component are skipped.
    for (const Handle<SceneObject>& object : list)
        if (const Handle<ZMainDialogUiElement> element = ElementOf(object))
            element->actImmediately(visible);
}

// Starts the moves together and reports their end with one event carrying the direction.
void ZMainDialog::PlayUiAnimVisually(const std::vector<Handle<SceneObject>>& list, bool visible) {
    Handle<ZMainDialogUiElement> first;
    for (const Handle<SceneObject>& object : list)
        if (const Handle<ZMainDialogUiElement> element = ElementOf(object)) {
            element->actVisually(visible);
            if (!first)
                first = element;
        }
    // The wait is the duration of the first element found in the list. A list without such an
    // element sends no event, so nothing should wait for one after an empty move.
    if (first)
        BehaviourExt::Delay(*this, first->duration(),
                            {this, [this, visible] {
                                 GetEventComp().Send(
                                     GameEvents::ZGH_AllMainDialogUiElementAnimationCompleted::Create(visible));
                             }});
}

// Compares handles and keeps the order of ALL_UI_ELEMENTS, so the first element left over also
// sets the waiting time in PlayUiAnimVisually.
std::vector<Handle<SceneObject>>
ZMainDialog::GetAllUiElementsBut(const std::vector<Handle<SceneObject>>& exceptions) const {
    std::vector<Handle<SceneObject>> elements;
    for (const Handle<SceneObject>& element : ALL_UI_ELEMENTS)
        if (!Contains(exceptions, element))
            elements.push_back(element);
    return elements;
}

// The action has to call the Action it is given when it ends, on every path, because the panel
// stays active until then. The completion runs after the panel is off. It is captured by value,
// since an animated action ends long after this method has returned.
void ZMainDialog::DoSomethingWithoutInterruption(Callback<void(Action)> action, Action completion) {
    SetActive(uiBackgroundPanelAll, true);
    action({this, [this, completion] {
                SetActive(uiBackgroundPanelAll, false);
                completion();
            }});
}

// Photo mode

void ZMainDialog::EnterPhotoMode() {
    SetActive(uiBackgroundPanelElements, true);
    GetEventComp().Send<GameEvents::ZGH_EnterPhotoMode>();
    // The two photo buttons are left out because the clips below swap them.
    PlayUiAnimVisually(GetAllUiElementsBut({uiPhotoClose, uiPhotoOpen}), false);
    // Puts the button in its resting place at zero size, so it is there for its clip but not seen
    // before it.
    if (const Handle<ZMainDialogUiElement> open = ElementOf(uiPhotoOpen)) {
        open->actImmediately(true);
        uiPhotoOpen->localScale = {0, 0, 1};
    }
    DoSomethingWithoutInterruption({this,
                                    [this](Action done) {
                                        const Handle<SceneObject> close = uiPhotoClose;
                                        const Handle<SceneObject> open = uiPhotoOpen;
                                        // The last step of the swap. Only now does uiPhotoClose
                                        // leave its place, and its scale goes back to 1 so that it
                                        // has its full size when next brought in.
                                        const Action finish{this, [this, done] {
                                                                if (const Handle<ZMainDialogUiElement> element =
                                                                        ElementOf(uiPhotoClose)) {
                                                                    element->actImmediately(false);
                                                                    uiPhotoClose->localScale = Vec3(1);
                                                                }
                                                                done();
                                                            }};
                                        // The steps are built from last to first because each one
                                        // holds the next. When PlayClipOn returns false its action
                                        // will not run, so the next step is called directly. In
                                        // this way done is reached with or without the clips, and
                                        // the panel is released.
                                        const Action second{this, [open, finish] {
                                                                if (!PlayClipOn(open, kPhotoOpen, finish))
                                                                    finish();
                                                            }};
                                        if (!PlayClipOn(close, kPhotoClose, second))
                                            second();
                                    }},
                                   {});
    // Sent without waiting for the clips, which may still be playing at this point.
    GetEventComp().Send<GameEvents::HideAllRoomUis>();
    GetEventComp().Send<GameEvents::ZGTP_ShowFtueWhenFirstEnterPhotoMode>();
}

void ZMainDialog::ExitPhotoMode() {
    SetActive(uiBackgroundPanelElements, false);
    // The mirror of EnterPhotoMode. The exceptions are those of the entrance to the own home: the
    // swap below handles the photo buttons, and uiGoHome stays hidden.
    PlayUiAnimVisually(GetAllUiElementsBut({uiPhotoClose, uiPhotoOpen, uiGoHome}), true);
    if (const Handle<ZMainDialogUiElement> close = ElementOf(uiPhotoClose)) {
        close->actImmediately(true);
        uiPhotoClose->localScale = {0, 0, 1};
    }
    DoSomethingWithoutInterruption({this,
                                    [this](Action done) {
                                        const Handle<SceneObject> close = uiPhotoClose;
                                        const Handle<SceneObject> open = uiPhotoOpen;
                                        const Action finish{this, [this, done] {
                                                                if (const Handle<ZMainDialogUiElement> element =
                                                                        ElementOf(uiPhotoOpen)) {
                                                                    element->actImmediately(false);
                                                                    uiPhotoOpen->localScale = Vec3(1);
                                                                }
                                                                // Sent when the swap is complete, whereas
                                                                // ZGH_EnterPhotoMode goes out before the moves
                                                                // begin.
                                                                GetEventComp().Send<GameEvents::ZGH_ExitPhotoMode>();
                                                                done();
                                                            }};
                                        // The clip names describe the movement, not the button: in
                                        // both directions kPhotoClose plays on the button that
                                        // leaves and kPhotoOpen on the one that arrives.
                                        const Action second{this, [close, finish] {
                                                                if (!PlayClipOn(close, kPhotoOpen, finish))
                                                                    finish();
                                                            }};
                                        if (!PlayClipOn(open, kPhotoClose, second))
                                            second();
                                    }},
                                   {});
    GetEventComp().Send<GameEvents::UpdateAllRoomUis>();
}

void ZMainDialog::RevealPhotoButton() {
    // Stays at -1 in a friend's house or without an answer. That is below even the fallback
    // threshold of 0, so the button is not revealed there.
    float beauty = -1;
    GetEventComp().Send(GameEvents::IsInOwnHome::Create({this, [this, &beauty](bool own, Ref<ZOwnedHousesData>) {
                                                             if (own)
                                                                 beauty = CurrentRoomBeauty();
                                                         }}));
    if (beauty < static_cast<float>(HideUiUnlockFurGroup()))
        return;
    const Handle<ZMainDialogUiElement> close = ElementOf(uiPhotoClose);
    if (close)
        close->actVisually(true);
    // Without the element component nothing slides, and the default duration keeps the steps below
    // in time.
    const float wait = close ? close->duration() : ZMainDialogUiElement::PositionHelperBase::DURATION;
    Settings& settings = Service<Settings>();
    // The first-time show has already been given, so the button just slides in, and the event
    // follows when the slide is over.
    if (settings.HasKey(kLsFirstTimeToShowPhoto)) {
        BehaviourExt::Delay(*this, wait, {this, [this] { GetEventComp().Send<GameEvents::PhotoCloseButtonShowUp>(); }});
        return;
    }
    // Stored before the clip starts, so that another beauty change during it, or a show cut short,
    // does not start it a second time.
    settings.SetInt(kLsFirstTimeToShowPhoto, 1);
    DoSomethingWithoutInterruption(
        {this,
         [this, wait](Action done) {
             // Leaves one more slide's length after the clip before the screen is released and the
             // photo objects are put in their normal state.
             const Action afterClip{this, [this, wait, done] {
                                        BehaviourExt::Delay(*this, wait,
                                                            {this, [this, done] {
                                                                 // Releases the panel and, through the completion,
                                                                 // sends PhotoCloseButtonShowUp. Listeners therefore
                                                                 // run before the lines below tidy the photo objects.
                                                                 done();
                                                                 // Active first: an inactive element has not
                                                                 // yet learnt where it rests.
                                                                 SetActive(uiPhotoOpen, true);
                                                                 if (const Handle<ZMainDialogUiElement> open =
                                                                         ElementOf(uiPhotoOpen))
                                                                     open->actImmediately(false);
                                                                 if (uiPhotoOpen)
                                                                     uiPhotoOpen->localScale = Vec3(1);
                                                                 if (uiPhotoRoot) {
                                                                     SetActive(uiPhotoRoot->Find("add"), false);
                                                                     SetActive(uiPhotoRoot->Find("light"), false);
                                                                 }
                                                             }});
                                    }};
             // Without the clip the next step is called directly, so the panel is released either
             // way.
             if (!PlayClipOn(uiPhotoRoot, kAniPhoto, afterClip))
                 afterClip();
         }},
        {this, [this] { GetEventComp().Send<GameEvents::PhotoCloseButtonShowUp>(); }});
}

// Buttons

void ZMainDialog::OnMatch3() {
    GetEventComp().Send(GameEvents::ErasePrepare::Create(PlayerLevel()));
}

// The clip is chosen by the state before the tap, then the flag flips. From closed, a tap plays
// the opening clip and clears the menu state; the next tap plays the closing clip and clears
// nothing.
void ZMainDialog::OnMenu() {
    PlayClipOn(uiMenu, _menuOpened ? kAniMenuClose : kAniMenuOpen);
    _menuOpened = !_menuOpened;
    if (_menuOpened)
        ZMenuButtonManager::Instance().ClearMenuState();
}

void ZMainDialog::OnGem() {
    // The older dialogs take what they open on through their initialisation hook: here the shop's gem slot.
    if (const Handle<ZGameDialogBase> shop = Push("Main_Shop_Dialog"))
        shop->InitForDailyTask(shopSlot);
}

void ZMainDialog::OnCoin() {
    Push("Main_Get_Coin_Dialog");
}

void ZMainDialog::OnDailyTask() {
    if (const Handle<ZGameDialogBase> dialog = Push("Main_Daily_Quest_Dialog"))
        dialog->InitForDailyTask(0);
}

void ZMainDialog::OnMonthlySignIn() {
    if (const Handle<ZGameDialogBase> dialog = Push("Main_Monthly_Login_Dialog"))
        dialog->InitForDailyTask(0);
}

void ZMainDialog::OnOpenableChestClicked() {
    if (goLevelChest)
        if (const Handle<SceneObject> fx = goLevelChest->Find("fx_click"))
            if (const Handle<ParticleSystem> particles = fx->GetComponent<ParticleSystem>()) {
                // Stopping first lets quick repeated clicks restart the effect.
                particles->Stop();
                particles->Play();
            }
    if (const Handle<ZGameDialogBase> dialog = Push("Main_Chest_Open_Dialog"))
        dialog->InitForDailyTask(0);
    // Tells RefreshLevelChest to hold back the opening clip and to play the closing one when it
    // next finds a level still to reach.
    isChestOpen = true;
}

// Works out the target in the same way as the label on the button, so the message and the label
// name the same level. Without chest logic the number is 0.
void ZMainDialog::OnNotOpenableChestClicked() {
    const Handle<ZChestLogic> chests = ChestLogic();
    const int need = chests ? ShownChestTarget(chests->LevelToOpenCurrentLevelChest(),
                                               static_cast<int>(Config::Table<Config::M3LevelConfig>::Rows().size()))
                            : 0;
    const Handle<ZCommonMessageImageDialog> message = ZCommonMessageImageDialog::Show();
    if (!message)
        return;
    // The level for the go button is read when it is pressed, not when the message is shown.
    message->SetImage("Icon/common/pic_go_m3", true)
        .SetTitle(LocalizationUtil::Translate("TID_CODE_LEVEL_CHEST"))
        .SetDesc(LocalizationUtil::Translate("TID_CODE_CHEER_LEVEL_UP", static_cast<int32_t>(need)))
        .SetButtonText(LocalizationUtil::Translate("TID_CODE_GO"))
        .SetDoneAction({this, [this] { GetEventComp().Send(GameEvents::ErasePrepare::Create(PlayerLevel())); }});
}

// Chooses the room for the chapter dialog, with -1 for none. In a friend's house it is that
// house's current room; at home a hinted room comes before the current one. With a hint for room 7
// while room 3 is current, 7 is sent, and without the hint 3. Both questions have to be answered
// during Send, because room is a local variable that is read at the end.
void ZMainDialog::OnHome() {
    int room = -1;
    GetEventComp().Send(GameEvents::IsInOwnHome::Create(
        {this, [this, &room](bool own, Ref<ZOwnedHousesData> shown) {
             if (!own) {
                 const Ref<ZHouseData> house = shown ? shown->currentHouse() : nullptr;
                 const Ref<ZRoomData> current = house ? house->currentRoom() : nullptr;
                 room = current ? current->id() : -1;
                 return;
             }
             // A hint meant for the room list counts here too, while the red mark on the button
             // shows only for one meant for the main dialog.
             GetEventComp().Send(GameEvents::ZGH_CheckNewRoomHint::Create(
                 {this, [&room](Ref<NewRoomHint> hint) {
                      if (hint && (hint->shouldShowHintInMainDialog() || hint->shouldShowHintInRoomListDialog()))
                          room = hint->roomId();
                  }}));
             if (room < 0)
                 if (const Ref<ZRoomData> current = CurrentRoom())
                     room = current->id();
         }}));
    GetEventComp().Send(GameEvents::ZGH_EnterMainRoomChapterDialog::Create(room, false));
}

void ZMainDialog::OnSetting() {
    GetEventComp().Send<GameEvents::ShowSettingDialog>();
}

void ZMainDialog::On7Days() {
    GetEventComp().Send<GameEvents::SevenShowDialog>();
}

void ZMainDialog::OnBeginnerPack() {
    GetEventComp().Send<GameEvents::BeginnerPackShowDialog>();
}

void ZMainDialog::OnFacebook() {
    GetEventComp().Send(GameEvents::SocialManualLogin::Create(GameEvents::SocialManualLogin::FromWhere::main));
}

void ZMainDialog::OnFriends() {
    GetEventComp().Send<GameEvents::ShowFriendsDialog>();
}

void ZMainDialog::OnMail() {
    GetEventComp().Send<GameEvents::MailShowDialog>();
}

void ZMainDialog::OnPhotoOpen() {
    GetEventComp().Send<GameEvents::ZGTP_ShowMainRoomPhotoDialog>();
}

// Enters photo mode; the way back is OnPanelElement or the ZGTP_ExitPhotoMode event.
void ZMainDialog::OnPhotoClose() {
    EnterPhotoMode();
}

void ZMainDialog::OnPanelElement() {
    // The panel is active in a friend's house as well, where there is no photo mode to leave. No
    // answer counts as not being at home.
    bool own = false;
    GetEventComp().Send(
        GameEvents::IsInOwnHome::Create({this, [&own](bool inOwnHome, Ref<ZOwnedHousesData>) { own = inOwnHome; }}));
    if (!own)
        return;
    ExitPhotoMode();
    GetEventComp().Send(GameEvents::PlaySound::Create("ui_camera_close", 1, {}, false));
}

void ZMainDialog::OnGoHome() {
    GetEventComp().Send<GameEvents::GoBackToOwnHome>();
}

void ZMainDialog::OnQuit() {
    GetEventComp().Send<GameEvents::GameAskForQuit>();
}

// Without a caller in the game's flow

Handle<ZRoomView> ZMainDialog::SetRoom(Ref<ZRoomData> roomData) {
    // The new view is loaded before the old children are destroyed, so a failed load leaves the
    // present room in place. Without a parent node the view is returned unattached.
    const Handle<ZRoomView> view = ZRoomView::LoadRoomView(std::move(roomData));
    if (!view)
        return nullptr;
    if (roomParentNode) {
        for (const Handle<SceneObject>& child : roomParentNode->Children())
            child->Destroy();
        view->GetObject()->SetParent(roomParentNode.Get(), Keep::Local);
    }
    return view;
}

// Shifts the tip sideways by a fifth of the canvas width so that it stands beside the object, to
// the right as a rule and to the left from 0.8 on, where it would run over the edge. On a canvas
// of 1000 by 500, a viewport point of (0.5, 0.5) gives (700, 250) and (0.8, 0.5) gives (600, 250).
Vec2 ZMainDialog::DescTipPosition(Vec2 viewport, Vec2 canvasSize) {
    constexpr float sideShift = 0.2f;
    constexpr float rightLimit = 0.8f;
    const float offset = viewport.x < rightLimit ? sideShift : -sideShift;
    return {(viewport.x + offset) * canvasSize.x, viewport.y * canvasSize.y};
}

void ZMainDialog::ShowDesc(bool show, Vec3 worldPosition, const std::string& name, const std::string& desc) {
    if (!descTip)
        return;
    const std::vector<Handle<Camera>> cameras = Camera::ScreenCameras();
    const Handle<RectTransform> canvas = GetObject()->GetComponent<RectTransform>();
    const Vec2 screen = Service<Screen>().Size();
    // Placing the tip needs a camera, a canvas and a screen size that can be divided by. Without
    // them the tip keeps its last place but still takes its texts and visibility.
    if (!cameras.empty() && canvas && screen.x > 0 && screen.y > 0) {
        // Dividing by the screen size gives the range from 0 to 1 that DescTipPosition works in.
        const Vec2 viewport = cameras.front()->WorldToScreen(worldPosition) / screen;
        if (const Handle<RectTransform> tip = descTip->GetComponent<RectTransform>()) {
            // With both anchors at the canvas origin, the anchored position counts from there, as
            // DescTipPosition assumes.
            tip->anchorMin = {0, 0};
            tip->anchorMax = {0, 0};
            tip->anchoredPosition = DescTipPosition(viewport, canvas->Size());
        }
    }
    descTip->SetActive(show);
    if (decoName)
        ZLocalizeLabel::SetText(*decoName, name);
    if (decoDesc)
        ZLocalizeLabel::SetText(*decoDesc, desc);
}

// ZMainDialogUiElement

ZMainDialogUiElement::PositionHelperBase::PositionHelperBase(SceneObject& object, ZMainDialogUiElement& element)
    : _rest(element.Placement()), _transform(&object), _element(&element) {}

// The hidden place lies POSITION_DELTA away from the rest place, across the element's own edge, so
// the top adds to y and the bottom subtracts. With a delta of 100, a rest of (10, 20, 0) would
// give (10, 120, 0).
Vec3 ZMainDialogUiElement::TopHelper::targetLocalPosition() const {
    return _rest + Vec3(0, POSITION_DELTA, 0);
}

Vec3 ZMainDialogUiElement::BottomHelper::targetLocalPosition() const {
    return _rest - Vec3(0, POSITION_DELTA, 0);
}

// The same on x: the left edge subtracts and the right edge adds, while y and z keep their rest
// values.
Vec3 ZMainDialogUiElement::LeftHelper::targetLocalPosition() const {
    return _rest - Vec3(POSITION_DELTA, 0, 0);
}

Vec3 ZMainDialogUiElement::RightHelper::targetLocalPosition() const {
    return _rest + Vec3(POSITION_DELTA, 0, 0);
}

void ZMainDialogUiElement::Describe(Description<ZMainDialogUiElement>& type) {
    type.Field("uiPosition", &ZMainDialogUiElement::uiPosition)
        .Field("visibleAnimationName", &ZMainDialogUiElement::visibleAnimationName)
        .Field("invisibleAnimationName", &ZMainDialogUiElement::invisibleAnimationName);
}

void ZMainDialogUiElement::OnCreated() {
    ZComponentBase::OnCreated();
    SceneObject& transform = *GetObject();
    // The helper records the element's present placement as its rest place. It therefore has to be
    // built before the first move; built later, it would take a shifted place for the resting one.
    switch (uiPosition) {
    case Position::top: m_positionHelper = std::make_unique<TopHelper>(transform, *this); break;
    case Position::bottom: m_positionHelper = std::make_unique<BottomHelper>(transform, *this); break;
    case Position::left: m_positionHelper = std::make_unique<LeftHelper>(transform, *this); break;
    case Position::right: m_positionHelper = std::make_unique<RightHelper>(transform, *this); break;
    // Without a helper the element cannot slide, but it can still play its named clips.
    default: break;
    }
}

void ZMainDialogUiElement::OnDestroyed() {
    // The slide reads and writes through this component, so it is stopped before the component
    // goes.
    Tweens::KillTarget(GetObject());
    ZComponentBase::OnDestroyed();
}

// An empty name is a normal setting and gives false, which makes actVisually slide the element
// instead.
bool ZMainDialogUiElement::PlayClip(const std::string& name) {
    return !name.empty() && PlayClipOn(GetObject(), name);
}

// On a canvas the place is the anchored position with the local z, elsewhere the local position.
// SetPlacement writes in the same terms, so a value read here can be handed back unchanged; the
// slide and the recorded rest place depend on that.
Vec3 ZMainDialogUiElement::Placement() const {
    const SceneObject& object = *GetObject();
    if (const Handle<RectTransform> rect = object.GetComponent<RectTransform>())
        return Vec3(rect->anchoredPosition, object.localPosition.z);
    return object.localPosition;
}

void ZMainDialogUiElement::SetPlacement(Vec3 placement) {
    SceneObject& object = *GetObject();
    const Handle<RectTransform> rect = object.GetComponent<RectTransform>();
    if (!rect) {
        object.localPosition = placement;
        return;
    }
    // The canvas places the object from its anchors at every layout.
    rect->anchoredPosition = Vec2(placement);
    // The anchored position has no z, so z is written on its own.
    object.localPosition.z = placement.z;
    rect->Place();
}

// m_moved is true while the element is meant to be away from its rest place. It is updated even
// when there is no helper to move the element.
void ZMainDialogUiElement::actImmediately(bool visible) {
    m_moved = !visible;
    if (!m_positionHelper)
        return;
    SetPlacement(visible ? m_positionHelper->restLocalPosition() : m_positionHelper->targetLocalPosition());
}

void ZMainDialogUiElement::actVisually(bool visible) {
    m_moved = !visible;
    // The clip is tried first, so it plays also for an element without a helper. The slide is the
    // fallback for elements that have no such clip.
    if (PlayClip(visible ? visibleAnimationName : invisibleAnimationName) || !m_positionHelper)
        return;
    // Ends an earlier slide, so that two of them do not pull at the same element when the
    // direction changes halfway.
    Tweens::KillTarget(GetObject());
    const Vec3 to = visible ? m_positionHelper->restLocalPosition() : m_positionHelper->targetLocalPosition();
    // Slows down on arrival and speeds up on leaving. The target set at the end is what lets
    // KillTarget find this slide, here and in OnDestroyed.
    Tweens::To<Vec3>({this, [this] { return Placement(); }},
                     {this, [this](Vec3 placement) { SetPlacement(placement); }}, to, duration())
        .SetEase(visible ? Ease::OutCubic : Ease::InCubic)
        .SetTarget(GetObject());
}

// MainView

void MainView::Describe(Description<MainView>& type) {
    type.Base<FPopupView>();
}

void MainView::OnViewStarted() {
    FPopupView::OnViewStarted();
    node = uiNode ? uiNode->As<Main::UI_MainDialog>() : nullptr;
    if (!node) {
        Log::Error("The home view needs the designed home component as its panel.");
        return;
    }
    const std::pair<Widget*, Signal<>*> buttons[] = {{node->m_Life.Get(), &btnLifeSignal},
                                                     {node->m_Diamond.Get(), &btnDiamondSignal},
                                                     {node->m_Coins.Get(), &btnCoinSignal},
                                                     {node->m_Set.Get(), &btnSettingSignal},
                                                     {node->m_M3.Get(), &btnM3Signal},
                                                     {node->m_Home.Get(), &btnHomeSignal},
                                                     {node->m_Decorate.Get(), &btnDecorateSignal},
                                                     {node->m_Editor.Get(), &btnEditorSignal},
                                                     {node->m_AD.Get(), &btnAdShopSignal}};
    // Each listener copies the pointer to a signal of this view, not a reference into the local
    // array, which is gone by the time of a tap.
    for (const auto& [button, signal] : buttons)
        if (button)
            button->onClick.AddListener({this, [signal] { signal->Dispatch(); }});
    // Everything starts out as shown, so the first hide plays its transition and a first show is
    // skipped as no change.
    for (const MainIconType value : EnumValues<MainIconType>())
        iconState[static_cast<int32_t>(value)] = true;
}

// The flag is set first because SetMainIconState reads it for the editor, and ignoreDecorate is
// false so that the flag does not block this very call. MainUI is ALL less 256, so it leaves
// FurnitureIcon alone but contains Editor, whose own branch runs as well.
void MainView::EnterDecorateModel(bool enter) {
    DecorateModel = enter;
    SetMainIconState(static_cast<int32_t>(MainIconType::MainUI), !enter, false);
}

// Shows or hides the children named by the bits of mask. Callers that pass true for ignoreDecorate
// give way while decoration is on.
void MainView::SetMainIconState(int32_t mask, bool show, bool ignoreDecorate) {
    if (DecorateModel && ignoreDecorate)
        return;
    const int32_t editor = static_cast<int32_t>(MainIconType::Editor);
    for (const MainIconType value : EnumValues<MainIconType>()) {
        const int32_t bits = static_cast<int32_t>(value);
        // A value takes part when all its bits are in the mask: 6 covers Coins (2) and Diamond (4)
        // but not Bottom (1584). Combined values are tracked in the same way as single ones. An
        // unchanged state is skipped so that its transition does not play twice, and the editor is
        // left to the branch below.
        if (bits == editor || (bits & mask) != bits || iconState[bits] == show)
            continue;
        // Recorded before the child is looked up, so the state changes even when there is no
        // transition to play.
        iconState[bits] = show;
        auto* child = node ? dynamic_cast<Container*>(node->GetChild(EnumName(value))) : nullptr;
        if (Transition* transition = child ? child->GetTransition(show ? "show" : "hide") : nullptr)
            transition->Play();
    }
    // The editor follows DecorateModel and not show. Entering decoration hides the other icons and
    // plays the editor's show transition; leaving brings them back and plays its hide transition,
    // but only if EditorState says that it was shown.
    if ((mask & editor) == 0)
        return;
    auto* editorChild = node ? dynamic_cast<Container*>(node->GetChild(EnumName(MainIconType::Editor))) : nullptr;
    if (DecorateModel) {
        if (Transition* transition = editorChild ? editorChild->GetTransition("show") : nullptr)
            transition->Play();
        EditorState = true;
    } else if (EditorState) {
        if (Transition* transition = editorChild ? editorChild->GetTransition("hide") : nullptr)
            transition->Play();
        EditorState = false;
    }
}

void MainMediator::Describe(Description<MainMediator>& type) {
    type.Base<Mediator>();
}

// ZMainAllUnlockingDialog

void ZMainAllUnlockingDialog::Describe(Description<ZMainAllUnlockingDialog>& type) {
    type.Base<ZGameDialogBase>();
}

void ZMainAllUnlockingDialog::OnCreated() {
    ZGameDialogBase::OnCreated();
    SetIgnoreMask(true);
}

void ZMainAllUnlockingDialog::PlayThenPop(const std::string& clip, Action callback) {
    // The dialog takes itself off when the clip ends and only then calls back, so the callback can
    // go on to the next step after the pop. It is held by value because the clip outlasts this
    // call.
    PlayAnimation(clip, {this, [this, callback] {
                             if (const Handle<ZUIManager> dialogs = ZUIManager::Instance())
                                 dialogs->PopDialog(Handle<ZGameDialogBase>(this));
                             callback();
                         }});
}

// Ends by popping the dialog, as PlayAnimDone does, so one pushed dialog serves one effect and the
// other needs a new push.
void ZMainAllUnlockingDialog::PlayAllUnlockEffect(Action callback) {
    PlayThenPop("Main_all_unlocking_1", std::move(callback));
}

void ZMainAllUnlockingDialog::PlayAnimDone(Action callback) {
    PlayThenPop("Main_all_unlocking_2", std::move(callback));
}
