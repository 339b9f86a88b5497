/*
 * Shows the current room's drawing with its desk props, animates them in and out, and on a guided
 * first visit triggers a story after closing. The mediator passes the room id to Initialize once
 * the popup is shown. A tap on the panel goes to OnClose, then Close, whose signal reaches the
 * mediator, and that calls the base class's Close. The end of the room drawing's "disappear"
 * animation completes the closing. A count held as a service outlives the window and bridges the
 * delay until the story starts.
 */
#include "home/windows/blueprint/BluePrint.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "core/scene/GameObjectUtils.h"
#include "events/Framework.h"
#include "events/Story.h"
#include "home/ZFurnitureGroupData.h"
#include "home/ZHouseData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/Assets.h"
#include "platform/effects/Rig.h"
#include "platform/effects/RigData.h"
#include "platform/scene/Description.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Transition.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Profile.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/BluePrint.h"

#include <algorithm>

REGISTER_COMPONENT(BluePrintView);

namespace {

constexpr const char* pageTurn = "page_turn";
// The page of the panel's guide controller on which the guide shows. OnClose reads the same page
// to tell a guided visit from a plain one.
constexpr int guidePage = 1;

// The first guided visits closed whose story has not started yet.
struct FirstVisitsEnding {
    // A count, not a flag: if two guided closes overlap, the first story to start leaves it at 1,
    // so the second is still reported as due.
    int count = 0;
};

// True means that the guided visit is already over, since FinishFirstVisit sets it. Missing user
// data also gives true, so no guide is shown then.
bool FirstEnterBluePrint() {
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    return user && user->GetData() && user->GetData()->userInfo ? user->GetData()->userInfo->FirstEnterBluePrint : true;
}

// The first guided visit is over: the flag is kept and the story of the next purchase starts. It needs no window, so
// it runs even when the window has gone before it.
void FinishFirstVisit() {
    // Missing user data skips only the saving; the story is triggered in either case.
    if (const Ref<ZUserData> user = ZGameRuntime::UserData(); user && user->GetData() && user->GetData()->userInfo) {
        user->GetData()->userInfo->FirstEnterBluePrint = true;
        user->NotifyDataChange(user->GetData()->userInfo);
    }
    ZEventManager::Instance()->Send(GameEvents::ForceTriggerStory::Create(BluePrintView::firstVisitStory));
}

void PlayPageTurn() {
    ZEventManager::Instance()->Send(GameEvents::PlaySound::Create(pageTurn, 1, {}, false));
}

bool RigExists(const std::string& path) {
    // Callers pass paths relative to the art folder; the prefix is needed only for this lookup,
    // and the loader gets the path without it.
    return Service<Assets>().Exists(typeid(RigAsset), "assets/arts/" + path);
}

// Plays an animation once from its start. When the loader, its rig or the animation's entry is
// missing, onComplete runs at once, inside this call, so a caller waiting for the end is not left
// hanging; its state must therefore be ready before the call.
void PlayOnce(RigLoader* loader, const std::string& animation, Action onComplete) {
    Rig* rig = loader ? loader->GetRig().Get() : nullptr;
    if (!rig) {
        if (onComplete)
            onComplete();
        return;
    }
    // Clears what the previous animation left behind, so that "disappear" does not start from
    // parts posed by "appear".
    rig->ClearTracks();
    rig->SetToSetupPose();
    const Ref<TrackEntry> entry = rig->SetAnimation(0, animation, false);
    if (!entry) {
        if (onComplete)
            onComplete();
        return;
    }
    if (onComplete)
        entry->completed.AddListener(std::move(onComplete));
}

} // namespace

std::string BluePrintView::RoomDrawingPath(int roomId) {
    // Room 3 gives "rooms/bluePrint/blue_Paper_top03_SkeletonData" and room 12 gives "top012" in
    // the same place: the 0 is fixed text, not padding.
    return std::string(drawingFolder) + "blue_Paper_top0" + std::to_string(roomId) + "_SkeletonData";
}

float BluePrintView::FitScale(Vec2 root, Vec2 drawing) {
    // A box without area, such as that of a missing loader, would divide by zero; the margin alone
    // is used instead.
    if (drawing.x <= 0 || drawing.y <= 0)
        return fitMargin;
    // The tighter side decides: a root of 1080 x 1920 and a drawing of 1200 x 1600 give 0.9 and
    // 1.2, so the scale is 0.9 * 0.84 = 0.756.
    return std::min(root.x / drawing.x, root.y / drawing.y) * fitMargin;
}

bool BluePrintView::FirstVisitStoryDue() {
    return Service<FirstVisitsEnding>().count > 0;
}

void BluePrintView::Describe(Description<BluePrintView>& type) {
    type.Base<FPopupView>();
}

void BluePrintView::OnCreated() {
    FPopupView::OnCreated();
    bluePrintPanel = uiNode ? uiNode->As<BluePrint::UI_BluePrintPanel>() : nullptr;
    if (!bluePrintPanel) {
        Log::Error("The blueprint window needs the designed blueprint panel as its panel.");
        // The panel handle stays null from here on, which is why the other methods test it before
        // use.
        return;
    }
    _backLoader = bluePrintPanel->m_back;
    _roomLoader = bluePrintPanel->m_room;
    _pencilLoader = bluePrintPanel->m_pencil;
    _coffeLoader = bluePrintPanel->m_coffe;
    _bookLoader = bluePrintPanel->m_book;
    _paperLoader = bluePrintPanel->m_paper;
    // The whole panel acts as the close button, so a tap anywhere on it ends up in OnClose.
    SetOnClick(bluePrintPanel.Get(), {this, &BluePrintView::OnClose});
    // The guide page is selected here, before Initialize, which plays the guide's entrance only
    // when it finds that page selected.
    if (!FirstEnterBluePrint()) {
        InitView();
        if (bluePrintPanel->m_ctrl_guide)
            bluePrintPanel->m_ctrl_guide->SetSelectedIndex(guidePage);
    }
    PlayPageTurn();
}

void BluePrintView::InitView() {
    if (bluePrintPanel && bluePrintPanel->m_guide && bluePrintPanel->m_guide->m_text &&
        bluePrintPanel->m_guide->m_text->m_content)
        bluePrintPanel->m_guide->m_text->m_content->SetText(
            ZLocalizationManager::Instance()->Translate("TID_BLUEPRINTPANEL"));
}

bool BluePrintView::ShowDrawing(RigLoader* loader, const std::string& path, float scale, bool scaleLoader) {
    // Checked before the loader is touched, so a missing drawing leaves the loader as it was and
    // the caller skips its animation.
    if (!loader || !RigExists(path))
        return false;
    loader->SetUrl(path);
    loader->SetPivot({0.5f, 0.5f});
    // Multiplies the scale that the loader already has: 1.5 with s = 0.756 becomes 1.134. With
    // scaleLoader false the scale argument has no effect.
    if (scaleLoader)
        loader->SetScale(loader->Scale() * scale);
    return loader->GetRig() != nullptr;
}

void BluePrintView::Initialize(int currentRoomIndex) {
    if (!bluePrintPanel)
        return;
    Controller* guide = bluePrintPanel->m_ctrl_guide.Get();
    if (guide && guide->SelectedIndex() == guidePage && bluePrintPanel->m_guide && bluePrintPanel->m_guide->m_appear)
        bluePrintPanel->m_guide->m_appear->Play();
    const Vec2 root = bluePrintPanel->Size();
    const Vec2 drawing = _roomLoader ? _roomLoader->Size() : Vec2(0);
    const float s = FitScale(root, drawing);
    // The size is multiplied in place, so Initialize should run once per panel; another call would
    // apply the scale again.
    if (bluePrintPanel->m_fitObj)
        bluePrintPanel->m_fitObj->SetSize(bluePrintPanel->m_fitObj->Size() * s);
    if (ShowDrawing(_roomLoader.Get(), RoomDrawingPath(currentRoomIndex), s, false)) {
        // Set before PlayOnce, which may run the callback immediately. Set afterwards, it would
        // stay true in that case and OnClose would refuse every tap.
        _drawingAppears = true;
        _roomLoader->SetScale({s, s});
        PlayOnce(_roomLoader.Get(), "appear", {this, [this] {
                                                   _drawingAppears = false;
                                                   if (!bluePrintPanel)
                                                       return;
                                                   if (!FirstEnterBluePrint() && bluePrintPanel->m_ctrl_guide)
                                                       bluePrintPanel->m_ctrl_guide->SetSelectedIndex(guidePage);
                                               }});
    }
    if (ShowDrawing(_backLoader.Get(), std::string(drawingFolder) + "blue_Paper_bot_SkeletonData", s, true))
        PlayOnce(_backLoader.Get(), "appear", {});
    // Loaders may be null here, since ShowDrawing turns them down. The props keep the scale that
    // the panel gives them.
    const std::pair<RigLoader*, const char*> props[] = {
        {_pencilLoader.Get(), "blue_Paper_botpencil_SkeletonData"},
        {_coffeLoader.Get(), "blue_Paper_botcof_SkeletonData"},
        {_bookLoader.Get(), "blue_Paper_botbook_SkeletonData"},
        {_paperLoader.Get(), "blue_Paper_botpaper_SkeletonData"},
    };
    for (const auto& [loader, name] : props)
        if (ShowDrawing(loader, std::string(drawingFolder) + name, 1, false))
            PlayOnce(loader, "appear", {});
    // Hidden until the zero delay fires, so that the half-prepared panel is not seen; the callback
    // tests the handle because the panel may be gone by then.
    bluePrintPanel->SetVisible(false);
    BehaviourExt::Delay(*this, 0, {this, [this] {
                                       if (bluePrintPanel)
                                           bluePrintPanel->SetVisible(true);
                                   }});
}

void BluePrintView::OnClose() {
    if (!show || _drawingAppears)
        return;
    // Read before Close, because its signal sets off the closing of the popup and the panel may
    // not be there afterwards.
    const bool guided =
        bluePrintPanel && bluePrintPanel->m_ctrl_guide && bluePrintPanel->m_ctrl_guide->SelectedIndex() == guidePage;
    Close();
    if (bluePrintPanel && bluePrintPanel->m_guide && bluePrintPanel->m_guide->m_disappear)
        bluePrintPanel->m_guide->m_disappear->Play();
    // The step after the guide runs on the game's timers, not the window's, which may be gone by then.
    if (guided)
        ++Service<FirstVisitsEnding>().count;
    // The lambda holds only a copy of guided and nothing of the window. The page-turn sound
    // follows every close after 0.8 seconds, guided or not.
    Scheduler::Delay(guideStepDelay, {Unowned, [guided] {
                                          if (guided) {
                                              // Lowered before the story is triggered, so with one
                                              // visit pending the count is 0 again and
                                              // FirstVisitStoryDue is false when the story event
                                              // is sent.
                                              --Service<FirstVisitsEnding>().count;
                                              FinishFirstVisit();
                                          }
                                          PlayPageTurn();
                                      }});
}

// Only announces the wish to close; the mediator does the closing. The flag falls before the
// signal, so a repeated call or a second tap returns early.
void BluePrintView::Close() {
    if (!show)
        return;
    show = false;
    closeBtnClicked.Dispatch();
}

void BluePrintView::DoShowAnimation() {
    FPopupView::DoShowAnimation();
}

void BluePrintView::DoCloseAnimation() {
    _isClosing = true;
    for (RigLoader* loader :
         {_paperLoader.Get(), _bookLoader.Get(), _coffeLoader.Get(), _pencilLoader.Get(), _backLoader.Get()})
        PlayOnce(loader, "disappear", {});
    // Without a room drawing nothing would report the end, so the window closes at once.
    if (!_roomLoader || !_roomLoader->GetRig()) {
        OnCloseAnimComplete();
        return;
    }
    // The room drawing alone times the end of the closing; the props' animations are not waited
    // for. If it has no "disappear", PlayOnce reports the end at once.
    PlayOnce(_roomLoader.Get(), "disappear", {this, [this] { OnCloseAnimComplete(); }});
}

// BluePrintMediator

Handle<PopupView> BluePrintMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void BluePrintMediator::Inject(Injector&) {
    // Has to run before OnRegister and OnPopupShown, which use this handle; while it is null the
    // close signal has no listener and the window is not filled.
    view = GetView().As<BluePrintView>();
}

void BluePrintMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    if (view)
        view->closeBtnClicked.AddListener({this, &BluePrintMediator::onClickCloseBtn});
}

void BluePrintMediator::OnRemove() {
    BasePopupMediator::OnRemove();
    if (view)
        view->closeBtnClicked.RemoveListener({this, &BluePrintMediator::onClickCloseBtn});
}

void BluePrintMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    const Ref<ZOwnedHousesData> houses = user ? user->ownedHouses : nullptr;
    const Ref<ZHouseData> house = houses ? houses->currentHouse() : nullptr;
    const Ref<ZRoomData> room = house ? house->currentRoom() : nullptr;
    // Any missing link from user to room gives id 0, so the window still opens, with a room
    // drawing only if one exists for 0.
    if (view)
        view->Initialize(room ? room->id() : 0);
}

void BluePrintMediator::onClickCloseBtn() {
    // The qualified call bypasses BluePrintView::Close, which would return at once because show is
    // already false.
    if (view)
        view->PopupView::Close();
}

bool BluePrintView::IsShowing() const {
    // Turns false as soon as closing is asked for, while the "disappear" animations may still be
    // playing.
    return show;
}

auto BluePrintMediator::GetPopupType() const -> PopupType {
    return PopupType::BluePrint;
}
