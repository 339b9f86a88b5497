/*
 * Runs the home screen's HUD: it slides the controls in and out, opens the popups behind the
 * buttons, places the room and its camera, and keeps the entry icons up to date. OnCreated fetches
 * the user data and popup signals; OnViewStarted then gives the controls their slides, fills
 * ALL_UI_ELEMENTS and only afterwards lets events and timers act on them. DecorateModel,
 * _hiddenByStory, _olderHomeShown and _markersAwaitChoice are shared state that decides whether
 * controls and room markers may come back. Icons are polled by two repeating timers, and some are
 * also refreshed by events.
 */
#include "home/windows/main/ZViewDialogMain.h"

#include "analytics/TAUtil.h"
#include "app/StateReport.h"
#include "app/content/AssetDownloadManager.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/scene/GameObjectUtils.h"
#include "core/time/ServerTimeTranslator.h"
#include "core/time/ZTimeUtils.h"
#include "core/utils/CommonData.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/HomeScreen.h"
#include "events/PlayerData.h"
#include "events/Sharing.h"
#include "events/SideFeatures.h"
#include "events/Store.h"
#include "events/Story.h"
#include "events/Tile.h"
#include "home/ZFurnitureGroupData.h"
#include "home/ZGameHomeLogic.h"
#include "home/ZHouseData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "home/room/CameraFocus.h"
#include "home/room/ZRoomView.h"
#include "home/windows/main/ZMainDialog.h"
#include "home/windows/main/ZMainDialogUiElementF.h"
#include "live/ZLiveSections.h"
#include "platform/inject/Context.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Transition.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZUserData.h"
#include "playerdata/labels/ZUserEnergyComp.h"
#include "playerdata/labels/ZUserLevelLabel.h"
#include "playerdata/labels/ZUserResLabel.h"
#include "schema/records/Daily.h"
#include "schema/records/Profile.h"
#include "schema/tables/Client.h"
#include "schema/tables/Daily.h"
#include "schema/tables/Game.h"
#include "schema/tables/Levels.h"
#include "store/ZStoreSections.h"
#include "story/ZIntroMask.h"
#include "tables/Table.h"
#include "tile/InGameLevelSubSystem.h"
#include "ui/framework/UiTemplates.h"
#include "ui/localization/ZLocalizationManager.h"
#include "ui/popup/PopupManager.h"
#include "uibindings/Main.h"

#include <fmt/format.h>

namespace {

// The HUD's looks at a quarter of the screen's size.
constexpr float photoScale = 0.25f;
constexpr float iconCheckSeconds = 1.0f;
constexpr const char* effectFolder = "prefabs/effects/fx/";
// The glow behind the VIP entry.
constexpr const char* vipGlow = "Sfx_EC_UI_Main_wgsg";
// The checks on this shorter beat write countdown texts or go through ShowIfChanged, so a run that
// finds nothing new leaves the visibility alone.
constexpr float quickCheckSeconds = 0.5f;
// The deal cards that the VIP entries follow: the gold card opens the VIP shop, the timed VIP card's last days show
// on the VIP entry.
constexpr int shopCard = 20;
constexpr int vipCard = 22;
constexpr float cameraBlur = 1.0f;

// The general game settings are read from the row with Id 1. The result can be null, so callers
// test it before they read a level limit or a time from it.
Ref<Config::GameConfig::Row> GameConfigRow() {
    return Config::Table<Config::GameConfig>::FindBy_Id(1);
}

// A null widget is skipped, so an entry that the layout lacks needs no test at the call.
template <class W>
void Show(W* widget, bool visible) {
    if (widget)
        widget->SetVisible(visible);
}

// Writes the visibility only when it changes; these checks run twice a second.
void ShowIfChanged(Widget* widget, bool visible) {
    if (widget && widget->IsVisible() != visible)
        widget->SetVisible(visible);
}

// Accepts null so that it can be chained onto ControllerOf, which gives null for a missing widget,
// a widget that is no container or an unknown controller name.
void Select(Controller* controller, int page) {
    if (controller)
        controller->SetSelectedIndex(page);
}

// A missing field is skipped, like a missing widget in Show.
void SetText(TextField* field, const std::string& text) {
    if (field)
        field->SetText(text);
}

// The name lookup needs a container, so the widget is cast first; each failed step ends in null
// instead of a crash.
Controller* ControllerOf(Widget* widget, std::string_view name) {
    Container* container = widget ? widget->As<Container>().Get() : nullptr;
    return container ? container->GetController(name) : nullptr;
}

// Looks only for a child of the given name and gives null when that child is not a text field, so
// a picture of the same name is left untouched.
TextField* TextOf(Widget* widget, std::string_view name) {
    Container* container = widget ? widget->As<Container>().Get() : nullptr;
    Widget* child = container ? container->GetChild(name) : nullptr;
    return child ? child->As<TextField>().Get() : nullptr;
}

std::string Translate(const std::string& key) {
    return LocalizationUtil::Translate(key);
}

// Level 0 stands for absent user data, which keeps entries with a positive opening level closed.
int32_t PlayerLevel(const Ref<ZUserData>& userData) {
    return userData ? userData->GetLevel() : 0;
}

// The newest context that runs a popup queue: the game's.
Handle<Context> PopupContext() {
    // Walks the list from its end, so the last context that qualifies wins. All three signals must
    // be bound, because OnCreated fetches each of them from the context returned here without a
    // further test.
    const std::vector<Handle<Context>> contexts = Context::All();
    for (auto context = contexts.rbegin(); context != contexts.rend(); ++context)
        if (*context && (*context)->Injection().IsBound<ShowPopupSignal>() &&
            (*context)->Injection().IsBound<OnShowPopupSignal>() &&
            (*context)->Injection().IsBound<OnHidePopupSignal>())
            return *context;
    return nullptr;
}

// The result is null both without user data and without houses; callers need just one test.
Ref<ZOwnedHousesData> OwnedHouses(const Ref<ZUserData>& userData) {
    return userData ? userData->ownedHouses : nullptr;
}

} // namespace

// These two step names go together: MarkGuidance puts them on the play button's frame, and
// OnMatch3 reports the press with the same value, so the guide can match the two.
ZViewDialogMain::ZViewDialogMain() : introButton{"intro_first_play_level_2", "intro_first_play_level2_1"} {}

// Life

void ZViewDialogMain::OnCreated() {
    ZViewDialog::OnCreated();
    SetBuyPanelActive(false);
    // Has to be set before OnViewStarted, whose steps read the player's level, energy and skins
    // from it.
    _userData = ZGameRuntime::UserData();
    TakeCameraFocus();
    MarkGuidance();
    // Without such a context the three signals stay empty: OnRegister then adds no listener, and
    // RequestPopup logs a warning and opens nothing.
    if (const Handle<Context> game = PopupContext()) {
        ShowPopupSignal = game->Injection().Get<::ShowPopupSignal>();
        OnShowPopupSignal = game->Injection().Get<::OnShowPopupSignal>();
        OnHidePopupSignal = game->Injection().Get<::OnHidePopupSignal>();
    }
    // Comes after the signals are fetched, since OnRegister subscribes only to those it finds set.
    OnRegister();
}

void ZViewDialogMain::MarkGuidance() {
    Main::UI_MainDialog* root = node();
    if (!root)
        return;
    // The guidance frames lie over the coin counter and the play button; the guide lights them, and the play
    // button's frame also reports its press.
    if (root->m_GuidanceCoins)
        ZIntroHighlight::OnWidget(*root->m_GuidanceCoins, {coinsIntroStep});
    // Highlight and target share introButton, so the frame that lights up is also the one whose
    // press counts for that step.
    if (root->m_GuidanceM3) {
        ZIntroHighlight::OnWidget(*root->m_GuidanceM3, introButton);
        ZIntroTargetButton::OnWidget(*root->m_GuidanceM3, introButton);
    }
}

// Each signal is tested on its own. These two listeners slide the HUD out under the first popup
// and back in after the last.
void ZViewDialogMain::OnRegister() {
    if (OnShowPopupSignal)
        GetEventComp().AddListener<OnShowPopupData>(*OnShowPopupSignal, {this, &ZViewDialogMain::OnShowPopup});
    if (OnHidePopupSignal)
        GetEventComp().AddListener<OnHidePopupData>(*OnHidePopupSignal, {this, &ZViewDialogMain::OnHidePopup});
}

// The order matters. The slides must take their rest positions while the controls still lie where
// the layout put them, and the registry must be full before EnterUi moves anything; an empty
// registry would give it an empty list and no slide would run.
void ZViewDialogMain::OnViewStarted() {
    ZViewDialog::OnViewStarted();
    InitView();
    SetCanvasScaler();
    // Must come before the first slide: the helper made here remembers the child's present
    // position as its rest, and a child already pushed out would come back to the wrong place.
    AttachUiElements();
    PanelDecorate();
    PopulateAllUiElements();
    // Whose home it is arrives through the callback, which picks the full HUD or the friend's
    // reduced one in EnterUi.
    GetEventComp().Send(GameEvents::IsInOwnHome::Create(
        {this, [this](bool own, Ref<ZOwnedHousesData> houses) { EnterUi(own, std::move(houses)); }}));
    BindButtons();
    AttachCounters();
    ListenEvents();
    // A story may already be running when the screen starts, and its hide event would have been
    // sent before ListenEvents subscribed; asking here covers that case.
    GetEventComp().Send(GameEvents::HasStoryRunning::Create({this, [this](bool running) {
                                                                 if (running)
                                                                     SetUiElementInvisible();
                                                             }}));
    // While a ZMainDialog exists in the scene this HUD's root stays hidden, so that two sets of
    // controls do not lie over each other.
    if (FindComponent<ZMainDialog>())
        SetOlderHomeShown(true);
    CheckNewRoomHint();
    SetBackPackState();
    ReportState();
    // The loading dialog goes away only after the controls are bound, filled and in their starting
    // state.
    GetEventComp().Send<GameEvents::HideLoadingDialogEvent>();
    StartIconChecks();
}

void ZViewDialogMain::OnViewDestroyed() {
    // When the whole scene is cleared, as a change of language does to sign in again, the bus may be gone first: then
    // nobody is left to hear it.
    if (GetEventComp().EventManager())
        GetEventComp().Send<GameEvents::ZGH_MainDialogDestroyed>();
    ZViewDialog::OnViewDestroyed();
}

// The room

Handle<ZRoomView> ZViewDialogMain::SetRoom(Ref<ZRoomData> roomData) {
    // The new view is loaded before the old room is touched, so a failed load returns null and
    // leaves the present room standing.
    const Handle<ZRoomView> view = ZRoomView::LoadRoomView(std::move(roomData));
    if (!view)
        return nullptr;
    if (roomParentNode) {
        // Clears whatever hung under the node, except the new view's own object, which may already
        // be there and must survive.
        for (const Handle<SceneObject>& child : roomParentNode->Children())
            if (child && child.Get() != view->GetObject())
                child->Destroy();
        // Keep::Local keeps the view's local placement and lets it follow the parent node, instead
        // of holding its old place in the world.
        view->GetObject()->SetParent(roomParentNode.Get(), Keep::Local);
        // The home camera draws the room's layer, the interface camera the rest.
        view->GetObject()->Visit(Search::IncludeInactive, [layer = roomParentNode->layer](SceneObject& object) {
            object.layer = layer;
            return true;
        });
    }
    // Without a roomParentNode the view is still returned, but it is neither moved under a parent
    // nor given a layer.
    return view;
}

// Chooses the centre of the buy bubble beside a furniture group; y runs up, and a Rect's x and y
// are its lower left corner. Take a 200 by 100 anchor, a group at (0, 0) of 100 by 100, a gap of
// 10 and a room at (-500, -400) of 1000 by 800. The candidates are above (50, 160), right (210,
// 50), left (-110, 50) and below (50, -60). The group is far from the edges, so below is chosen.
Vec2 ZViewDialogMain::BuyAnchorPosition(const Rect& anchor, const Rect& group, const Rect& room, float gap,
                                        const std::vector<Rect>& hud) {
    const Vec2 c = group.Center();
    const Vec2 above{c.x, group.y + group.height + anchor.height * 0.5f + gap};
    const Vec2 right{group.x + group.width + anchor.width * 0.5f + gap, c.y};
    const Vec2 left{group.x - anchor.width * 0.5f - gap, c.y};
    const Vec2 below{group.x + group.width * 0.5f, group.y - anchor.height * 0.5f - gap};
    // How close the group's centre may come to a side of the room before the bubble goes beside
    // it. For an anchor 200 wide this is about 143, more than the 100 that half a bubble needs, so
    // one placed below keeps some distance from the side.
    const float w = 2 * anchor.width / 3 + 10;
    Vec2 chosen = below;
    // The bottom edge is tested first, so a group in a lower corner gets its bubble above rather
    // than beside it. At the left side the bubble goes right, at the right side it goes left, both
    // towards the middle of the room.
    if (c.y - room.y < 2 * anchor.height)
        chosen = above;
    else if (c.x - room.x < w)
        chosen = right;
    else if (room.x + room.width - c.x < w)
        chosen = left;
    // A bubble over a button would hide it and its label, and take the taps meant for it.
    const auto at = [&anchor](Vec2 place) {
        return Rect{place.x - anchor.width / 2, place.y - anchor.height / 2, anchor.width, anchor.height};
    };
    // An empty hud list makes this true for every place, and the first choice then stands.
    const auto clear = [&hud](const Rect& shown) {
        return std::none_of(hud.begin(), hud.end(),
                            [&shown](const Rect& control) { return !shown.Intersection(control).IsEmpty(); });
    };
    const auto inside = [&room](const Rect& shown) {
        return shown.x >= room.x && shown.y >= room.y && shown.x + shown.width <= room.x + room.width &&
               shown.y + shown.height <= room.y + room.height;
    };
    // The first choice is taken without the inside test; the edge distances above have already
    // steered it.
    if (clear(at(chosen)))
        return chosen;
    // The substitutes are tried in this fixed order and must both lie wholly in the room and touch
    // no control.
    for (const Vec2 place : {above, right, left, below})
        if (place != chosen && inside(at(place)) && clear(at(place)))
            return place;
    // When no place passes, the first choice is returned even though it covers a control, so the
    // caller gets a position in every case.
    return chosen;
}

// Here position is the bubble's centre and anchor its size. With a group at (0, 0) of 100 by 100
// and a 200 by 100 bubble, the centre (50, -60) has its top at -10, under the group, and gives Up;
// (50, 160) has its bottom at 110 and gives Down.
BuyBubbleTail ZViewDialogMain::BuyTailTowards(Vec2 position, Vec2 anchor, const Rect& group) {
    // y runs up here and down on screen: an anchor below its group points its tail up.
    if (position.y + anchor.y / 2 <= group.y)
        return BuyBubbleTail::Up;
    if (position.y - anchor.y / 2 >= group.y + group.height)
        return BuyBubbleTail::Down;
    // The bubble overlaps the group's height, so only the side counts: to the right of the group's
    // centre the tail points left. A bubble exactly on the centre line also gets Left.
    return position.x >= group.Center().x ? BuyBubbleTail::Left : BuyBubbleTail::Right;
}

// Takes the small picture of the room: the room's own markers are hidden, the camera draws once
// into a texture, the pixels are read back into photo, and the markers are refreshed. Listeners
// then receive the texture through CaptureImageChange.
void ZViewDialogMain::CaptureImage() {
    Handle<ZRoomView> room = roomParentNode ? roomParentNode->GetComponentInChildren<ZRoomView>() : nullptr;
    if (room)
        room->HideAllUIs();
    const IntVec2 screen = Service<Screen>().Size();
    // The cast rounds down, so 1920 becomes 480, while a side under 4 pixels would become 0; the
    // lower limit of 1 keeps the texture valid.
    const int width = std::max(1, static_cast<int>(screen.x * photoScale));
    const int height = std::max(1, static_cast<int>(screen.y * photoScale));
    // The home camera is preferred; any camera found in the scene stands in for it. With none, the
    // picture keeps the plain pixels made on the next line.
    Handle<Camera> camera = canvas ? canvas : FindComponent<Camera>();
    Image pixels(width, height);
    if (camera) {
        const Ref<Texture> target = Texture::CreateTarget(width, height);
        // The old target is put back after the one drawing; otherwise the camera would go on
        // drawing into the small texture and no longer to its former target.
        const Ref<Texture> previous = camera->targetTexture;
        camera->targetTexture = target;
        camera->Render();
        camera->targetTexture = previous;
        pixels = target->ReadBack();
    }
    // A snapshot of another screen size gets a texture of its own size, so that the copy stays inside it.
    if (!photo || photo->Width() != pixels.Width() || photo->Height() != pixels.Height())
        photo = MakeRef<Texture>(std::move(pixels));
    else
        photo->Update(std::move(pixels));
    // Undoes HideAllUIs, which was needed only while the camera drew.
    if (room)
        room->UpdateAllFurnititureIcons();
    // Sent once photo holds the new pixels, so listeners can use the texture at once.
    ZEventManager::Instance()->Send(GameEvents::CaptureImageChange::Create(photo));
}

// Modes

void ZViewDialogMain::EnterDecorateModel(bool enter) {
    // Set before the slide is asked for: PlayUiAnimVisually ignores a request to show while this
    // flag is true, so leaving the mode with the flag still set would bring nothing back.
    DecorateModel = enter;
    // Leaving decoration mode beside an open popup (the choice of styles of a spot tapped in that mode) brings the
    // elements back only when the last popup closes, as any popup does: the play button would otherwise start a level
    // beneath it.
    if (enter || !PopupManagerModel::IsPopupUp())
        PlayUiAnimVisually(GetUiElements(static_cast<int32_t>(MainIconType::MainUI)), !enter);
    // On leaving, the button is not made invisible here; its hiding transition plays instead.
    // Touch is therefore switched separately, or the faded button could still take taps.
    if (Main::UI_MainDialog* root = node(); root && root->m_Editor) {
        if (enter)
            root->m_Editor->SetVisible(true);
        if (Transition* transition = enter ? root->m_Editor->m_show.Get() : root->m_Editor->m_hide.Get())
            transition->Play();
        root->m_Editor->SetTouchable(enter);
    }
}

// Called with true when the choice of styles opens and with false when it closes. In decoration
// mode the controls are left as they are, since that mode has already sent them out, but the
// room's markers still follow the call.
void ZViewDialogMain::AdjustUiOnDecorationSelectPanelVisibilityChanged(bool decorationSelectPanelVisible) {
    // A purchase's chain ends after its beauty has flown, by when the player may have opened the choice of styles of
    // another spot: the elements come back with the last popup's closing then, or the play button would start a level
    // beneath that choice.
    if (!DecorateModel && (decorationSelectPanelVisible || !PopupManagerModel::IsPopupUp()))
        PlayUiAnimVisually(GetAllUiElementsBut(static_cast<int32_t>(MainIconType::None)),
                           !decorationSelectPanelVisible);
    // Hiding is unconditional, and the story need not be asked about it.
    if (decorationSelectPanelVisible) {
        HideRoomMarkers();
        return;
    }
    // The answer is written into a local variable captured by reference, so it has to come during
    // Send. If nobody answers, the value stays false and the markers are shown.
    bool hiddenByStory = false;
    GetEventComp().Send(GameEvents::IsUIElementsHiddenByStory::Create(
        {this, [&hiddenByStory](bool hidden) { hiddenByStory = hidden; }}));
    if (!hiddenByStory)
        ShowRoomMarkers();
}

// Searches the popup queue for a Decoration_Select popup that is not already closing. A closing
// one counts as gone, so the markers can return while it still animates out.
bool ZViewDialogMain::ChoiceOfStylesShown() {
    const Handle<Context> game = PopupContext();
    // No popup context, or one without the popup model, means that no choice can be open.
    if (!game || !game->Injection().IsBound<PopupManagerModel>())
        return false;
    for (const Handle<PopupView>& view : game->Injection().Get<PopupManagerModel>()->popupQueue)
        if (view && !view->isClosing() && view->PopupData && view->PopupData->popupType == PopupType::Decoration_Select)
            return true;
    return false;
}

// Shows the markers now, or remembers to do so: while a choice of styles is open only
// _markersAwaitChoice is set, and OnHidePopup shows them once that choice has gone.
void ZViewDialogMain::ShowRoomMarkers() {
    _markersAwaitChoice = ChoiceOfStylesShown();
    if (!_markersAwaitChoice)
        GetEventComp().Send<GameEvents::UpdateAllRoomUis>();
}

void ZViewDialogMain::HideRoomMarkers() {
    // Cancels a pending return as well, or the next closing popup would bring back markers that
    // were just hidden.
    _markersAwaitChoice = false;
    GetEventComp().Send<GameEvents::HideAllRoomUis>();
}

// Plays the entrance once it is known whose home this is. A friend's home takes the shorter path,
// and just its Home controls come in.
void ZViewDialogMain::EnterUi(bool isInOwnHome, Ref<ZOwnedHousesData> ownedHousesData) {
    InitLift();
    if (!isInOwnHome) {
        EnterFriendMode();
        return;
    }
    const std::vector<Widget*> all = GetAllUiElementsBut(static_cast<int32_t>(MainIconType::None));
    // The controls are first put outside at once, without a slide; from their rest positions the
    // slide in would have no way to travel.
    PlayUiAnimImmediately(all, false);
    PlayUiAnimVisually(all, true);
}

void ZViewDialogMain::EnterFriendMode() {
    // All the controls go out, and only those of the Home group are called back, so the rest stay
    // off screen during a visit.
    PlayUiAnimImmediately(GetAllUiElementsBut(static_cast<int32_t>(MainIconType::None)), false);
    PlayUiAnimVisually(GetUiElements(static_cast<int32_t>(MainIconType::Home)), true);
}

// Hides the whole HUD root instead of sliding each control, so slides that run meanwhile do not
// show, and the controls keep their own in or out state for later.
void ZViewDialogMain::SetUiElementInvisible() {
    _hiddenByStory = true;
    ApplyHudVisibility();
    HideRoomMarkers();
}

// Clears only the story's reason to hide. The root stays hidden if the older home is shown, and
// the markers may still wait for a choice of styles.
void ZViewDialogMain::SetUiElementVisible() {
    _hiddenByStory = false;
    ApplyHudVisibility();
    ShowRoomMarkers();
}

void ZViewDialogMain::SetOlderHomeShown(bool shown) {
    _olderHomeShown = shown;
    ApplyHudVisibility();
}

// Two independent reasons can hide the root, and it shows only when neither holds. Writing the
// visibility elsewhere would let the end of one reason override the other.
void ZViewDialogMain::ApplyHudVisibility() {
    if (Main::UI_MainDialog* root = node())
        root->SetVisible(!_hiddenByStory && !_olderHomeShown);
}

// Only the first popup sends the controls out; those stacked on top of it find them gone already.
void ZViewDialogMain::OnShowPopup(OnShowPopupData data) {
    if (data.First)
        PlayUiAnimVisually(GetAllUiElementsBut(static_cast<int32_t>(MainIconType::None)), false);
}

void ZViewDialogMain::OnHidePopup(OnHidePopupData data) {
    // Decoration mode keeps the controls out even after the last popup, and
    // EnterDecorateModel(false) brings them back later.
    if (data.Last() && !DecorateModel)
        PlayUiAnimVisually(GetAllUiElementsBut(static_cast<int32_t>(MainIconType::None)), true);
    // Tested on each closing popup, not just the last, because the choice of styles can go while
    // others remain open. If the story hides the HUD, the wait ends without showing anything;
    // SetUiElementVisible shows the markers afterwards.
    if (_markersAwaitChoice && !ChoiceOfStylesShown()) {
        _markersAwaitChoice = false;
        if (!_hiddenByStory)
            GetEventComp().Send<GameEvents::UpdateAllRoomUis>();
    }
}

// Opens the room window on the given room, or, if the room does not qualify, sends the event that
// makes this screen bring its controls and markers back.
void ZViewDialogMain::OnOpenRoomSwitchDialog(int32_t roomId) {
    const Ref<ZOwnedHousesData> houses = OwnedHouses(_userData);
    const std::vector<Ref<Config::RoomConfig::Row>> rooms =
        houses ? houses->sortedRoomEntries() : std::vector<Ref<Config::RoomConfig::Row>>();
    // Stays -1 for an unknown room or an empty list, and the lower bound below then rejects it.
    // With 5 entries, indices 0 to 2 qualify: 4 is the placeholder, and 3 has no real room after
    // it.
    int index = -1;
    for (size_t i = 0; i < rooms.size(); ++i)
        if (rooms[i] && rooms[i]->Id == roomId) {
            index = static_cast<int>(i);
            break;
        }
    // The last entry is a placeholder, so only a room with a real room after it opens the window on that room.
    if (index >= 0 && index < static_cast<int>(rooms.size()) - 2)
        GetEventComp().Send(RoomSwitch::ShowRoomSwitch::Create(roomId));
    else
        GetEventComp().Send(GameEvents::AdjustMainDialogUiAccordingToDecorationSelectPanelVisibility::Create(false));
}

// Element registry and slides

Widget* ZViewDialogMain::GetByType(int32_t type) {
    // The enum value's name is also the child's name in the layout, so renaming either one alone
    // makes the control drop out of the slides without an error.
    Main::UI_MainDialog* root = node();
    return root ? root->GetChild(EnumName(static_cast<MainIconType>(type))) : nullptr;
}

// Gives each control its slide and the edge it leaves by. A repeated call reuses the component
// instead of adding a second one.
void ZViewDialogMain::AttachUiElements() {
    using Position = ZMainDialogUiElementF::Position;
    const std::pair<MainIconType, Position> edges[] = {{MainIconType::Top, Position::top},
                                                       {MainIconType::Bottom, Position::bottom},
                                                       {MainIconType::Right, Position::right},
                                                       {MainIconType::Left, Position::left}};
    // Each mask stands for a group of icon types and is expanded before the lookup; types without
    // a child in the layout are skipped.
    for (const auto& [mask, edge] : edges)
        for (MainIconType type : MainIconTypesHelper::IconTypes(static_cast<int32_t>(mask)))
            if (Widget* child = GetByType(static_cast<int32_t>(type)))
                child->Carrier().GetOrAddComponent<ZMainDialogUiElementF>()->Init(child, edge);
}

// Rebuilds the registry from the layout, so old entries do not survive a second call. Types that
// the layout lacks get no entry.
void ZViewDialogMain::PopulateAllUiElements() {
    ALL_UI_ELEMENTS.clear();
    for (MainIconType type : MainIconTypesHelper::IconTypes(static_cast<int32_t>(MainIconType::MainUI)))
        if (Widget* child = GetByType(static_cast<int32_t>(type)))
            ALL_UI_ELEMENTS[type] = child;
    // Says that the registry was filled, not that it holds something; GetAllUiElementsBut gives an
    // empty list until then.
    _hasUiElements = true;
}

// The argument is a mask that may cover several types. Entries whose widget handle is empty are
// left out.
std::vector<Widget*> ZViewDialogMain::GetUiElements(int32_t iconType) {
    std::vector<Widget*> elements;
    const std::vector<MainIconType> wanted = MainIconTypesHelper::IconTypes(iconType);
    for (const auto& [type, widget] : ALL_UI_ELEMENTS)
        if (widget && std::find(wanted.begin(), wanted.end(), type) != wanted.end())
            elements.push_back(widget.Get());
    return elements;
}

// The complement of GetUiElements: everything registered except the types in the mask.
std::vector<Widget*> ZViewDialogMain::GetAllUiElementsBut(int32_t iconType) {
    std::vector<Widget*> elements;
    if (!_hasUiElements)
        return elements;
    const std::vector<MainIconType> excluded = MainIconTypesHelper::IconTypes(iconType);
    for (const auto& [type, widget] : ALL_UI_ELEMENTS)
        if (widget && std::find(excluded.begin(), excluded.end(), type) == excluded.end())
            elements.push_back(widget.Get());
    return elements;
}

namespace {

// Null for a widget that carries no engine object or no slide component, which lets the play
// methods pass over such widgets.
Handle<ZMainDialogUiElementF> ElementOf(Widget* element) {
    if (!element || !element->CarriedObject())
        return nullptr;
    return element->CarriedObject()->GetComponent<ZMainDialogUiElementF>();
}

} // namespace

// Moves the control straight to its place; a widget without a slide stays where it is.
void ZViewDialogMain::PlayUiElementAnimImmediately(Widget* element, bool visible) {
    if (const Handle<ZMainDialogUiElementF> slide = ElementOf(element))
        slide->actImmediately(visible);
}

void ZViewDialogMain::PlayUiElementAnimVisually(Widget* element, bool visible) {
    if (const Handle<ZMainDialogUiElementF> slide = ElementOf(element))
        slide->actVisually(visible);
}

void ZViewDialogMain::PlayUiAnimImmediately(const std::vector<Widget*>& list, bool visible) {
    for (Widget* element : list)
        PlayUiElementAnimImmediately(element, visible);
}

// Slides a list of controls and announces the end with one
// ZGH_AllMainDialogUiElementAnimationCompleted event, which carries the direction asked for.
void ZViewDialogMain::PlayUiAnimVisually(const std::vector<Widget*>& list, bool visible) {
    if (vipEffect)
        vipEffect->localScale = visible ? Vec3(1, 1, 1) : Vec3(0, 0, 1);
    // Decoration mode blocks only the way in; requests to hide still pass. An empty list stops
    // here as well, and no completion event follows.
    if ((visible && DecorateModel) || list.empty())
        return;
    for (Widget* element : list)
        PlayUiElementAnimVisually(element, visible);
    // The first control that has a slide lends its duration to the whole list, so the event fits
    // the others only as long as all slides last equally long.
    Handle<ZMainDialogUiElementF> first;
    for (Widget* element : list) {
        first = ElementOf(element);
        if (first)
            break;
    }
    // With no slide in the list nothing moves, and nobody is told of an end.
    if (!first)
        return;
    BehaviourExt::Delay(*this, first->duration(),
                        {this, [this, visible] {
                             GetEventComp().Send(
                                 GameEvents::ZGH_AllMainDialogUiElementAnimationCompleted::Create(visible));
                         }});
}

// Looks

void ZViewDialogMain::InitView() {
    Main::UI_MainDialog* root = node();
    if (!root)
        return;
    if (root->m_Editor)
        SetText(root->m_Editor->m_mums.Get(), Translate("TID_MAINDIALOG_EDITORBUTTON"));
    SetText(TextOf(root->m_DailyGift.Get(), "text"), Translate("TID_BUTTON_TIP"));
    // The play button's look depends on both the player's level and the next level's difficulty. A
    // level without a table row counts as difficulty 0.
    if (root->m_M3)
        Select(root->m_M3->m_ctrl_hard_skin.Get(), HardSkinPage(PlayerLevel(_userData), [] {
                   // Past the level limit the board builds the loop group's level, so that is the one to judge.
                   InGameLevelSubSystem& levels = InGameLevelSubSystem::Instance();
                   const int32_t next = levels.ReachMaxLimit() ? levels.GetMaxLimitLevel() : levels.GetCurLevelID();
                   const Ref<Config::LevelConfigConfig::Row> level =
                       Config::Table<Config::LevelConfigConfig>::FindBy_Id(next);
                   return level ? level->Difficulty : 0;
               }()));
}

// Turns a difficulty into page 0, 1 or 2 by the limits that apply to the player's level. With
// limits of easy 3 and normal 6, difficulty 3 gives page 0, 5 gives page 1 and 7 gives page 2.
int ZViewDialogMain::HardSkinPage(int32_t playerLevel, int32_t difficulty) {
    const Ref<Config::GameConfig::Row> config = GameConfigRow();
    if (!config || config->LevelDiffcultyConf.empty())
        return 0;
    // The first entry whose level is not below the player's wins, so the list must be in rising
    // order. With entries for 10, 20 and 30 a player at 15 gets the entry for 20; a player at 40
    // matches none and keeps the first.
    Ref<Common::LevelDiffculty> entry = config->LevelDiffcultyConf.front();
    for (const Ref<Common::LevelDiffculty>& candidate : config->LevelDiffcultyConf)
        if (candidate && candidate->level >= playerLevel) {
            entry = candidate;
            break;
        }
    if (!entry || difficulty <= entry->easyLevel)
        return 0;
    return difficulty <= entry->normalLevel ? 1 : 2;
}

// Applies one configured page number to the festive controller of each named control. A control
// without a ctrl_fest controller keeps its look.
void ZViewDialogMain::PanelDecorate() {
    const Ref<Config::StartupConfig::Row> startup = Config::Table<Config::StartupConfig>::FindBy_Id(1);
    if (!startup)
        return;
    for (const char* name :
         {"facebook", "Decorate", "Set", "M3", "Life", "Diamond", "Coins", "Home", "Knapsack", "Blueprint"}) {
        Main::UI_MainDialog* root = node();
        Controller* festive = root ? ControllerOf(root->GetChild(name), "ctrl_fest") : nullptr;
        // The page count is tested for each controller, since one configured number need not exist
        // on all of them.
        if (festive && startup->PanelDecorate >= 0 && startup->PanelDecorate < festive->PageCount())
            festive->SetSelectedIndex(startup->PanelDecorate);
    }
}

void ZViewDialogMain::SetCanvasScaler() {
    // Works out how much of the room the home camera shows on this screen and hands the result to
    // the camera focus, or to the camera itself if there is none.
    const IntVec2 screen = Service<Screen>().Size();
    // The room's camera is the canvas that the screen scaler table speaks of: its first row for this screen size gives
    // the reference resolution, the part of the room the camera fits into the screen, in place of the room's frame.
    // The stage, which the home's controls and every window and level after it share, keeps its design size.
    Vec2 reference{roomWidth, roomHeight};
    // A row counts only if both sides match exactly and both reference values are positive;
    // otherwise the room's own frame remains the reference.
    for (const Ref<Config::ScreenScalerConfig::Row>& row : Config::Table<Config::ScreenScalerConfig>::Rows())
        if (row && row->width == screen.x && row->height == screen.y && row->scaler.size() >= 2 && row->scaler[0] > 0 &&
            row->scaler[1] > 0) {
            reference = Vec2(row->scaler[0], row->scaler[1]);
            break;
        }
    // A screen height of 0 would divide by zero in the aspect below.
    if (!canvas || screen.y <= 0)
        return;
    // The camera fits the reference whole into the screen: all of its height on wide screens, all of its width on
    // narrow ones, and the scenery around the frame fills the rest.
    const float aspect = static_cast<float>(screen.x) / screen.y;
    // The size is half of the visible height. With a reference of 1000 by 1500, a 1920 by 1080
    // screen needs max(750, 281) = 750, so the height decides; a 1080 by 1920 screen needs
    // max(750, 889) = 889, so the width does.
    const float size = std::max(reference.y / 2, reference.x / (2 * aspect));
    // If a camera focus exists, it gets the bounds and the resting view instead of the camera
    // being set directly. The bounds are the scenery's rectangle centred on the origin, which is
    // wider than the reference frame alone.
    if (_cameraFocus) {
        _cameraFocus->SetBounds(Rect{-sceneryWidth / 2, -sceneryHeight / 2, sceneryWidth, sceneryHeight});
        _cameraFocus->SetRest(Vec2(0), size);
    } else {
        canvas->orthographicSize = size;
        canvas->GetObject()->localPosition = Vec3(0);
    }
}

// Gives null when the effect cannot be made, so callers have to test the handle.
Handle<SceneObject> ZViewDialogMain::GetEffect(const std::string& path) {
    const Handle<SceneObject> effect = UiTemplates::Instantiate(effectFolder + path, GetObject());
    if (effect)
        effect->SetPosition(Vec3(0));
    return effect;
}

// Keeps the glow in vipEffect, because PlayUiAnimVisually scales it along with the HUD. Without
// the hosting surface in the layout the effect exists but is attached to no widget.
void ZViewDialogMain::InitVIPButton() {
    vipEffect = GetEffect(vipGlow);
    Main::UI_MainDialog* root = node();
    if (vipEffect && root && root->m_VIP && root->m_VIP->m_effectsurface && root->m_VIP->m_effectsurface->m_effcet)
        root->m_VIP->m_effectsurface->m_effcet->SetHosted(vipEffect.Get());
}

// Lights the backpack's badge when there is a skin the player has not seen as new yet; without
// skin data the badge is off.
void ZViewDialogMain::SetBackPackState() {
    Main::UI_MainDialog* root = node();
    if (!root || !root->m_Knapsack || !_userData || !_userData->GetData())
        return;
    const Ref<ZSkinData> skins = ZLiveSections::Current().skin;
    Select(root->m_Knapsack->m_ctrl_New.Get(), skins && skins->hasNewSkinState() ? 1 : 0);
}

void ZViewDialogMain::CheckNewRoomHint() {
    GetEventComp().Send(GameEvents::ZGH_CheckNewRoomHint::Create({this, [](Ref<NewRoomHint>) {}}));
}

// Buttons

void ZViewDialogMain::RequestPopup(PopupType popupType, std::any context, PopupAction action, bool noMaskColor) {
    // The single way from the buttons to the popup queue: each request is Critical and valid in
    // every game state, and only the type, context, place in the queue and mask differ.
    if (!ShowPopupSignal) {
        Log::Warning(fmt::format("No popup queue to open {0}", EnumName(popupType)));
        return;
    }
    ShowPopupSignal->Dispatch(MakeRef<ShowPopupData>(popupType, std::move(context), PopupPriorityType::Critical, action,
                                                     noMaskColor, GameState::All));
}

void ZViewDialogMain::BindButtons() {
    Main::UI_MainDialog* root = node();
    if (!root)
        return;
    SetOnClick(root->m_M3.Get(), {this, &ZViewDialogMain::OnMatch3});
    SetOnClick(root->m_Decorate.Get(), {this, &ZViewDialogMain::OnClickDecorate});
    SetOnClick(root->m_Editor.Get(), {this, &ZViewDialogMain::OnClickEditor});
    SetOnClick(root->m_Home.Get(), {this, &ZViewDialogMain::OnClickHome});
    SetOnClick(root->m_Set.Get(), {this, &ZViewDialogMain::OnClickSet});
    SetOnClick(root->m_Blueprint.Get(), {this, &ZViewDialogMain::OnClickBluePrint});
    SetOnClick(root->m_Life.Get(), {this, &ZViewDialogMain::OnClickLife});
    SetOnClick(root->m_Knapsack.Get(), {this, &ZViewDialogMain::OnClickBackpack});
    SetOnClick(root->m_DailyGift.Get(), {this, &ZViewDialogMain::OnClickDailyGift});
    SetOnClick(root->m_WinStreak.Get(), {this, &ZViewDialogMain::OnClickWinStreak});
    SetOnClick(root->m_AD.Get(), {this, &ZViewDialogMain::OnClickAdShop});
    SetOnClick(root->m_NoAd.Get(), {this, &ZViewDialogMain::OnClickNoAdButton});
    SetOnClick(root->m_Diamond.Get(), {this, &ZViewDialogMain::OnClickDiamond});
    SetOnClick(root->m_RouletteIcon.Get(), {this, &ZViewDialogMain::OnClickRoulette});
    SetOnClick(root->m_VIP.Get(), {this, &ZViewDialogMain::OnClickVip});
    InitVIPButton();
    SetOnClick(root->m_VIPShop.Get(), {this, &ZViewDialogMain::OnClickVipShop});
    SetOnClick(root->m_facebook.Get(), {this, &ZViewDialogMain::OnFacebookLink});
    SetOnClick(root->m_DailyTrading.Get(), {this, &ZViewDialogMain::OnClickDailyTrading});
    SetOnClick(root->m_Chrishtmas.Get(), {this, &ZViewDialogMain::OnclickChristmasPack});
    SetOnClick(root->m_StageReward.Get(), {this, &ZViewDialogMain::OnClickStageReward});
    SetOnClick(root->m_Download.Get(), {this, &ZViewDialogMain::OnClickDownloadIcon});
    SetOnClick(root->m_Makeover.Get(), {this, &ZViewDialogMain::OnMakeoverClick});
    // A tap on the HUD's empty space closes the buy panel.
    root->AddClick({this, [this](ClickEvent&) { HideBuyPanel(); }});
}

// Asks for the level first and tells the guide afterwards that its target was pressed, using the
// same steps that MarkGuidance set on the frame.
void ZViewDialogMain::OnMatch3() {
    GetEventComp().Send(GameEvents::Tile::TilePrepare::Create(PlayerLevel(_userData)));
    GetEventComp().Send(GameEvents::IntroClickTarget::Create(introButton, false));
}

void ZViewDialogMain::OnClickDecorate() {
    EnterDecorateModel(true);
}

void ZViewDialogMain::OnClickEditor() {
    EnterDecorateModel(false);
}

void ZViewDialogMain::OnClickHome() {
    GetEventComp().Send(RoomSwitch::ShowRoomSwitch::Create(-1));
}

void ZViewDialogMain::OnClickSet() {
    RequestPopup(PopupType::MainSettingPanel, {}, PopupAction::Head);
}

void ZViewDialogMain::OnClickBluePrint() {
    RequestPopup(PopupType::BluePrint, {}, PopupAction::Tail, true);
}

void ZViewDialogMain::OnClickLife() {
    RequestPopup(PopupType::Energy);
}

void ZViewDialogMain::OnClickBackpack() {
    // Puts out the badge lit by SetBackPackState. Only the controller's page changes here, not the
    // skin data behind it.
    if (Main::UI_MainDialog* root = node(); root && root->m_Knapsack)
        if (Controller* badge = root->m_Knapsack->m_ctrl_New.Get(); badge && badge->SelectedIndex() != 0)
            badge->SetSelectedIndex(0);
    RequestPopup(PopupType::Backpack);
}

void ZViewDialogMain::OnClickDailyGift() {
    // Runs first so that a day which has changed since the last check is reset before the popup
    // reads the gift data.
    CheckDailyGiftState();
    const Ref<Config::GameConfig::Row> config = GameConfigRow();
    // The entry can be tapped below the opening level, so the limit is tested again here.
    if (!config || PlayerLevel(_userData) < config->DailyGiftOpenLevel)
        return;
    RequestPopup(PopupType::DailyGift, config->DailyGiftIds);
}

void ZViewDialogMain::OnClickWinStreak() {
    RequestPopup(PopupType::WinStreakPanel);
}

void ZViewDialogMain::OnClickAdShop() {
    RequestPopup(PopupType::AdShop);
}

void ZViewDialogMain::OnClickNoAdButton() {
    RequestPopup(PopupType::AvoidAdvertising);
}

void ZViewDialogMain::OnClickDiamond() {
    // The context travels in std::any, which gives a value back only as the exact type put in,
    // hence the explicit int32_t. OnClickVipShop sends a std::string to the same popup, so its
    // reader must allow for both types.
    RequestPopup(PopupType::Shop, static_cast<int32_t>(28));
}

void ZViewDialogMain::OnClickRoulette() {
    GetEventComp().Send<GameEvents::RouletteOpenEvent>();
}

void ZViewDialogMain::OnClickVip() {
    RequestPopup(PopupType::VIP);
}

void ZViewDialogMain::OnClickVipShop() {
    RequestPopup(PopupType::Shop, std::string("ClickVipShopIcon"));
}

void ZViewDialogMain::OnFacebookLink() {
    RequestPopup(PopupType::FaceBook);
}

void ZViewDialogMain::OnClickDailyTrading() {
    RequestPopup(PopupType::DailyTrading);
}

void ZViewDialogMain::OnclickChristmasPack() {
    RequestPopup(PopupType::ChristmasSale);
}

void ZViewDialogMain::OnClickStageReward() {
    RequestPopup(PopupType::StageRewardPanel);
}

void ZViewDialogMain::OnClickDownloadIcon() {
    RequestPopup(PopupType::DownloadTips);
}

void ZViewDialogMain::OnMakeoverClick() {
    RequestPopup(PopupType::MakeoverMain);
}

// Counters and events

namespace {

// The level button's text, with the level as its argument.
constexpr const char* LEVEL_TEXT = "TID_MAINDIALOG_LEVEL";

// Puts a counter on the engine object of a HUD anchor, once; the anchor itself stays invisible and is where reward
// icons land.
template <class Counter>
Counter* AttachCounter(Widget* anchor) {
    if (!anchor)
        return nullptr;
    anchor->SetAlpha(0);
    SceneObject& carrier = anchor->Carrier();
    // Null here means that the counter already exists, and the caller then skips the wiring; a
    // repeated AttachCounters therefore leaves the existing counters alone.
    if (carrier.GetComponent<Counter>())
        return nullptr;
    Counter& counter = *carrier.AddComponent<Counter>();
    counter.anchor = anchor;
    return &counter;
}

} // namespace

// Coins, energy and gems get their counters on the fly anchors, while the numbers are written into
// separate text fields of the same button.
void ZViewDialogMain::AttachCounters() {
    Main::UI_MainDialog* root = node();
    if (!root)
        return;
    if (root->m_Coins)
        if (ZUserCoinLabelF* coins = AttachCounter<ZUserCoinLabelF>(root->m_Coins->m_flyPos.Get()))
            coins->textField = root->m_Coins->m_mums;
    if (root->m_Life)
        if (ZUserEnergyCompF* energy = AttachCounter<ZUserEnergyCompF>(root->m_Life->m_flyPos.Get())) {
            energy->textNum = root->m_Life->m_mums;
            energy->textField = root->m_Life->m_times;
        }
    if (root->m_Diamond)
        if (ZUserGemLabelF* gems = AttachCounter<ZUserGemLabelF>(root->m_Diamond->m_flyPos.Get()))
            gems->textField = root->m_Diamond->m_mums;
    // The level label sits on the play button itself, which must stay visible, so AttachCounter
    // with its fading is not used and the test for an existing label is repeated here.
    if (root->m_M3 && !root->m_M3->Carrier().GetComponent<ZUserLevelLabelF>()) {
        ZUserLevelLabelF& level = *root->m_M3->Carrier().AddComponent<ZUserLevelLabelF>();
        level.usedTid = LEVEL_TEXT;
        level._levelText = root->m_M3->m_mums;
    }
    // Sets the energy pages at once instead of leaving them to the first Energy event or timer
    // run.
    RefreshEnergyButton();
}

// Unlimited and full energy switch two separate controllers, so both states can show together. It
// runs on the Energy event and once a second from the icon timer.
void ZViewDialogMain::RefreshEnergyButton() {
    Main::UI_MainDialog* root = node();
    if (!root || !root->m_Life || !_userData || !_userData->ZEnergyData)
        return;
    const ZEnergyData& energy = *_userData->ZEnergyData;
    Select(root->m_Life->m_ctrl_mums.Get(), energy.hasUnlimitedEnergy() ? 1 : 0);
    Select(root->m_Life->m_ctrl_add.Get(), energy.hasFullEnergy() ? 1 : 0);
}

// Subscribes this screen to the requests that other parts send over the event bus. Some of them
// are questions, answered through a callback in the event before the handler returns.
void ZViewDialogMain::ListenEvents() {
    ZGameEventComponent& events = GetEventComp();
    events.Listen<GameEvents::SetAllMainDialogUiElementInvisible>({this, [this] { SetUiElementInvisible(); }});
    events.Listen<GameEvents::SetAllMainDialogUiElementVisible>({this, [this] { SetUiElementVisible(); }});
    events.Listen<GameEvents::HomeEnterViewMode>({this, [this] {
                                                      PlayUiAnimVisually(GetAllUiElementsBut(0), false);
                                                      HideRoomMarkers();
                                                  }});
    events.Listen<GameEvents::HomeExitViewMode>({this, [this] {
                                                     PlayUiAnimVisually(GetAllUiElementsBut(0), true);
                                                     GetEventComp().Send<GameEvents::UpdateAllRoomUis>();
                                                 }});
    events.Listen<GameEvents::AdjustMainDialogUiAccordingToDecorationSelectPanelVisibility>(
        {this, [this](GameEvents::AdjustMainDialogUiAccordingToDecorationSelectPanelVisibility* event) {
             AdjustUiOnDecorationSelectPanelVisibilityChanged(event->decorationSelectPanelVisible);
         }});
    // The handle may be empty if the scene has no node for the room, so whoever asks has to test
    // it.
    events.Listen<GameEvents::QueryRoomRootNode>(
        {this, [this](GameEvents::QueryRoomRootNode* event) { event->callback(roomParentNode); }});
    // The picture is kept and reused; a new one is taken only on request or when there is none
    // yet. In that case CaptureImageChange goes out before the asker's callback runs.
    events.Listen<GameEvents::GetRoomTexture>({this, [this](GameEvents::GetRoomTexture* event) {
                                                   if (event->refresh || !photo)
                                                       CaptureImage();
                                                   event->cb(photo);
                                               }});
    events.Listen<GameEvents::OpenRoomSwitchDialogEvent>(
        {this, [this](GameEvents::OpenRoomSwitchDialogEvent* event) { OnOpenRoomSwitchDialog(event->roomId); }});
    events.Listen<GameEvents::MoveRoomDialogEvent>(
        {this, [this](GameEvents::MoveRoomDialogEvent* event) { DoScaleAndPosition(event->furnitureGroupView); }});
    events.Listen<GameEvents::DecorationCameraBlurEvent>({this, [this](GameEvents::DecorationCameraBlurEvent* event) {
                                                              if (canvas)
                                                                  canvas->blur = event->blur ? cameraBlur : 0;
                                                          }});
    events.Listen<GameEvents::ZGTP_ExitPhotoMode>({this, [this] { ExitPhotoMode(); }});
    events.Listen<UserDataProps::Energy>({this, [this] { RefreshEnergyButton(); }});
    // Both offers depend on conditions that a new level or a purchase can change, so they are
    // tested at once instead of up to half a second later.
    events.Listen<UserDataProps::Level>({this, [this] {
                                             InitAvoidAdvertisingButton();
                                             InitDailyTradingButton();
                                         }});
    events.Listen<GameEvents::IAP_PurchaseSuccessFinal>({this, [this] {
                                                             InitAvoidAdvertisingButton();
                                                             InitDailyTradingButton();
                                                         }});
    events.Listen<GameEvents::MakeoverDataChange>({this, [this] { InitMakeoverIcon(); }});
    events.Listen<GameEvents::MakeoverIconStateChange>({this, [this] { InitMakeoverIcon(); }});
    events.Listen<GameEvents::LoginFinished>({this, [] {}});
    events.Listen<UserDataProps::Beauty>({this, [] {}});
    events.Listen<GameEvents::ZGH_NewRoomHintChanged>({this, [] {}});
    events.Listen<GameEvents::ZGH_ProtectMainDialogFromInterrupting>({this, [] {}});
}

// What a driver reads of the home: the player's level, room, coins, gems and energy, while the home screen lives.
void ZViewDialogMain::ReportState() {
    // Each value is a function that is called when the report is read, so the figures are current
    // at that time. Missing user data reads as 0.
    StateReport& report = Service<StateReport>();
    report.Provide("level", {this, [this] { return Json(PlayerLevel(_userData)); }});
    report.Provide("coins", {this, [this] { return Json(_userData ? _userData->GetCoins() : 0); }});
    report.Provide("gems", {this, [this] { return Json(_userData ? _userData->GetGems() : 0); }});
    report.Provide(
        "energy",
        {this, [this] { return Json(_userData && _userData->ZEnergyData ? _userData->ZEnergyData->curValue() : 0); }});
    // Follows the chain from houses to house to room, and a gap at any link gives room 0.
    report.Provide("room", {this, [this] {
                                const Ref<ZOwnedHousesData> houses = OwnedHouses(_userData);
                                const Ref<ZHouseData> house = houses ? houses->currentHouse() : nullptr;
                                const Ref<ZRoomData> room = house ? house->currentRoom() : nullptr;
                                return Json(room ? room->id() : 0);
                            }});
}

// Feature icons

void ZViewDialogMain::StartIconChecks() {
    // The listed checks share one callback so that the start and the one-second timer run the same
    // set. A new check of this kind needs only one more listener here.
    _iconStateCheckCallback.AddListener({this, &ZViewDialogMain::CheckVipIconState});
    _iconStateCheckCallback.AddListener({this, &ZViewDialogMain::CheckAdShopIcon});
    _iconStateCheckCallback.AddListener({this, &ZViewDialogMain::CheckDailyGiftState});
    _iconStateCheckCallback.AddListener({this, &ZViewDialogMain::CheckRouletteIconState});
    _iconStateCheckCallback.AddListener({this, &ZViewDialogMain::CheckChristmasIconState});
    _iconStateCheckCallback.AddListener({this, &ZViewDialogMain::CheckWinStreakIconState});
    _iconStateCheckCallback.AddListener({this, &ZViewDialogMain::CheckDownloadIcon});
    _iconStateCheckCallback.Dispatch();
    if (Main::UI_MainDialog* root = node(); root && root->m_AD)
        SetText(root->m_AD->m_time.Get(), Translate("TID_MAINDIALOG_ICONTXT"));
    _iconStateCheckCallback.Dispatch();
    // Energy is refreshed on this beat too, since its pages can change as time passes.
    _iconTimer = Repeat(iconCheckSeconds, [this] {
        _iconStateCheckCallback.Dispatch();
        RefreshEnergyButton();
    });
    CheckDailyGiftState();
    // Not part of either timer: after this first call the makeover icon changes only on its two
    // events.
    InitMakeoverIcon();
    // The first pass is made by hand, so the entries are right before the half-second timer first
    // fires.
    UpdateForSeconds();
    _secondsTimer = Repeat(quickCheckSeconds, [this] { UpdateForSeconds(); });
}

// The two entries have separate rules: the VIP shop depends on the gold card, the VIP entry only
// on the player's level. Without card data the shop entry hides and the countdown is off.
void ZViewDialogMain::CheckVipIconState() {
    Main::UI_MainDialog* root = node();
    const Ref<Config::GameConfig::Row> config = GameConfigRow();
    if (!root || !config)
        return;
    const Ref<ZDealCardData> cards = ZStoreSections::Current().dealCard;
    Show(root->m_VIPShop.Get(), cards && cards->CheckNumberCanUseItem(shopCard));
    Show(root->m_VIP.Get(), PlayerLevel(_userData) >= config->VIPLevel);
    if (!root->m_VIP)
        return;
    if (root->m_VIP->m_icon)
        Select(ControllerOf(root->m_VIP->m_icon.Get(), "show"), 1);
    const int32_t secondsLeft = cards ? cards->GetCardValidTime(vipCard) : 0;
    // The countdown shows only near the end. With a VIPTipTime of 86400, 5000 seconds left shows
    // "1h", while exactly 86400 left, or 0, shows no time.
    if (secondsLeft >= 1 && secondsLeft < config->VIPTipTime) {
        Select(root->m_VIP->m_show.Get(), 1);
        SetText(root->m_VIP->m_txt.Get(), GetRemainTime(secondsLeft));
    } else {
        Select(root->m_VIP->m_show.Get(), 0);
    }
}

// Gives only the largest whole unit and drops the rest: 90000 seconds become "1day", 7199 become
// "1h", 60 become "1m" and 59 become "59s".
std::string ZViewDialogMain::GetRemainTime(int32_t second) {
    if (second >= 86400)
        return fmt::format("{0}day", second / 86400);
    if (second >= 3600)
        return fmt::format("{0}h", second / 3600);
    if (second >= 60)
        return fmt::format("{0}m", second / 60);
    return fmt::format("{0}s", second);
}

void ZViewDialogMain::CheckAdShopIcon() {
    Main::UI_MainDialog* root = node();
    // The first row of the AdShop type sets the schedule; later rows of that type are not looked
    // at.
    Ref<Config::ActivityConfig::Row> shop;
    for (const Ref<Config::ActivityConfig::Row>& row : Config::Table<Config::ActivityConfig>::Rows())
        if (row && row->Type == Common::ActivityType::AdShop) {
            shop = row;
            break;
        }
    if (!root || !shop || !_userData)
        return;
    // The shop repeats a cycle of OpenTime open and CdTime closed, counted from StartTime on the
    // server's clock. With 3600 open and 7200 closed, 25000 seconds after the start is turn 2,
    // 3400 seconds into it, so the shop is still open.
    const int64_t start = ZTimeUtils::DateToSecond(shop->StartTime);
    const int64_t elapsed = ZTimeUtils::StableServerTime() - start;
    // Widened before the addition, so the sum is made in 64 bits.
    const int64_t period = static_cast<int64_t>(shop->OpenTime) + shop->CdTime;
    // The turns of the shop divide the time since its start; without a positive period it stays in its first.
    if (period < 0)
        Log::Error(
            fmt::format("the advert shop's OpenTime + CdTime is {0}, not positive; it keeps its first turn", period));
    const int64_t turn = period <= 0 ? 0 : elapsed / period;
    // The turn number is stored with the user data, so the shop's data is cleared once on entering
    // a new turn and not again on each check within it.
    if (turn != _userData->ADShopTurnNumber()) {
        _userData->ADShopTurnNumber(static_cast<int32_t>(turn));
        if (_userData->ADShopData)
            _userData->ADShopData->ClearData();
    }
    // The same test of the period keeps the remainder from dividing by zero. Without a cycle the
    // whole time since the start counts, so the shop is open for one OpenTime.
    const int64_t phase = period <= 0 ? elapsed : elapsed % period;
    Show(root->m_AD.Get(), PlayerLevel(_userData) >= shop->StartLevel && phase < shop->OpenTime);
}

// Compares calendar dates, not a distance of 24 hours: 23:59 and 00:01 two minutes later are
// different days, while 00:01 and 23:59 of one date are the same day.
bool ZViewDialogMain::IsSameLocalDay(int64_t first, int64_t second) {
    const ServerTimeTranslator& clock = ServerTimeTranslator::Instance();
    const DateTime a = clock.TimestampToDateTime(first);
    const DateTime b = clock.TimestampToDateTime(second);
    return a.Year() == b.Year() && a.Month() == b.Month() && a.Day() == b.Day();
}

void ZViewDialogMain::CheckDailyGiftState() {
    Main::UI_MainDialog* root = node();
    const Ref<Data::DailyGiftData> gift =
        _userData && _userData->GetData() ? _userData->GetData()->dailyGiftData : nullptr;
    // Without gift data there is neither a day to reset nor a state to show.
    if (!gift)
        return;
    const Ref<ZDailyGiftData> day = ZLiveSections::Current().dailyGift;
    const int64_t now = ServerTimeTranslator::Instance().ServerUnixTimestampSecond();
    // A new local calendar day, in whatever month, starts a new daily-gift day.
    if (day && gift->hasOpen && !IsSameLocalDay(now, gift->lastRefreshTime))
        day->ResetData();
    // Tested only after the reset above, so the day still changes when the layout has no gift
    // entry.
    if (!root || !root->m_DailyGift)
        return;
    Show(root->m_DailyGift.Get(), gift->hasOpen);
    // A level's reward still waiting keeps the gift looking unfinished.
    if (gift->hasOpen)
        Select(ControllerOf(root->m_DailyGift.Get(), "Finished"),
               gift->allStageFinished && !(day && day->hasUnclaimedLevelReward()) ? 1 : 0);
}

// The player's level decides whether the entry shows, and a running super roulette only changes
// its icon.
void ZViewDialogMain::CheckRouletteIconState() {
    Main::UI_MainDialog* root = node();
    const Ref<Config::GameConfig::Row> config = GameConfigRow();
    if (!root || !config || !root->m_RouletteIcon)
        return;
    Show(root->m_RouletteIcon.Get(), PlayerLevel(_userData) >= config->RouletteSuperStartLevel);
    const Ref<Data::RouletteSuperData> super =
        _userData && _userData->GetData() ? _userData->GetData()->rouletteSuperData : nullptr;
    // The end moment itself no longer counts: a start of 1000 with 600 valid seconds runs up to
    // 1599.
    const bool running = super && super->startTime + super->validTime > ZTimeUtils::StableServerTime();
    // An "icon" of another kind, such as the button's own picture, keeps its look.
    Widget* icon = root->m_RouletteIcon->GetChild("icon");
    if (Main::UI_RoulettteIcon* roulette = icon ? icon->As<Main::UI_RoulettteIcon>().Get() : nullptr)
        Select(roulette->m_show.Get(), running ? 1 : 0);
}

void ZViewDialogMain::CheckChristmasIconState() {
    Main::UI_MainDialog* root = node();
    const Ref<Config::GameConfig::Row> config = GameConfigRow();
    // Both numbers of the sale time are needed below, so a shorter list leaves the entry as it is.
    if (!root || !config || config->ChristmasSaleTime.size() < 2)
        return;
    // The first number is a moment and the second a length; with 1000 and 500 the sale ends at
    // 1500. The entry still shows at 1500 and is hidden from 1501 on.
    const int64_t end = static_cast<int64_t>(config->ChristmasSaleTime[0]) + config->ChristmasSaleTime[1];
    const int64_t left = end - ServerTimeTranslator::Instance().ServerUnixTimestampSecond();
    Show(root->m_Chrishtmas.Get(), left >= 0 && PlayerLevel(_userData) >= config->ChristmasSaleLevel);
}

void ZViewDialogMain::CheckWinStreakIconState() {
    Main::UI_MainDialog* root = node();
    const Ref<Config::GameConfig::Row> config = GameConfigRow();
    if (!root || !config || !root->m_WinStreak)
        return;
    // The feature must be switched on and the level reached; a missing configuration counts as
    // closed.
    const bool open = config->WinStreakConf && config->WinStreakConf->isOpen &&
                      PlayerLevel(_userData) >= config->WinStreakConf->OpenLevel;
    Show(root->m_WinStreak.Get(), open);
    const Ref<Data::WinStreakData> streak =
        _userData && _userData->GetData() ? _userData->GetData()->winStreakData : nullptr;
    if (open && streak) {
        Controller* reward = root->m_WinStreak->m_ctrl_reward_icon.Get();
        // The current round picks the reward's picture. A round beyond the controller's pages
        // keeps the last picture instead of selecting a page that does not exist.
        if (reward && streak->currentWinStreakRound >= 0 && streak->currentWinStreakRound < reward->PageCount())
            reward->SetSelectedIndex(streak->currentWinStreakRound);
    }
}

// Shown as long as the download manager reports resources, so the entry disappears by itself
// within a second of that changing.
void ZViewDialogMain::CheckDownloadIcon() {
    if (Main::UI_MainDialog* root = node())
        Show(root->m_Download.Get(), Service<AssetDownloadManager>().HaveDownloadResources());
}

// These entries carry countdowns or can change at any moment, so they run on the half-second timer
// instead of the slower icon list.
void ZViewDialogMain::UpdateForSeconds() {
    InitAvoidAdvertisingButton();
    InitFacebookButton();
    InitDailyTradingButton();
    InitStageRewardButton();
}

void ZViewDialogMain::InitAvoidAdvertisingButton() {
    Main::UI_MainDialog* root = node();
    if (!root || !root->m_NoAd)
        return;
    const auto [show, secondsLeft] = ZStoreSections::Current().activityExtra->CheckShowAvoidAdsIcon();
    // The time is written before the entry is shown, so it does not appear with an old text.
    if (secondsLeft > 0)
        root->m_NoAd->m_time->SetText(ZTimeUtils::SecondFormat_Activity(secondsLeft));
    ShowIfChanged(root->m_NoAd.Get(), show);
}

void ZViewDialogMain::InitFacebookButton() {
    Main::UI_MainDialog* root = node();
    const Ref<Config::GameConfig::Row> config = GameConfigRow();
    if (!root || !config || !_userData || !_userData->GetData() || !_userData->GetData()->userBase)
        return;
    // The entry needs a configured link and level, and it goes away for good once the player's
    // data says that the page was liked.
    const bool show = config->fbLink && PlayerLevel(_userData) >= config->fbLink->openLevel &&
                      !_userData->GetData()->userBase->facebookLike;
    ShowIfChanged(root->m_facebook.Get(), show);
}

void ZViewDialogMain::InitDailyTradingButton() {
    Main::UI_MainDialog* root = node();
    if (!root || !root->m_DailyTrading)
        return;
    ZActivityExtraData& deal = *ZStoreSections::Current().activityExtra;
    const auto [show, secondsLeft] = deal.CheckShowDailyTradingIcon();
    if (secondsLeft > 0)
        root->m_DailyTrading->m_time->SetText(ZTimeUtils::SecondFormat_Activity(secondsLeft));
    // Nothing below runs unless the visibility changes. Without this return an entry that stays
    // visible would be counted twice a second.
    if (show == root->m_DailyTrading->IsVisible())
        return;
    // Every hidden-to-shown change counts once.
    if (show) {
        // Raised before tracking, so the reported open_times includes this opening.
        deal.DaylyTradingIconShowTime(deal.DaylyTradingIconShowTime() + 1);
        TAUtil::Track("daily_sale_open", {{"open_times", deal.DaylyTradingIconShowTime()}});
    }
    ShowIfChanged(root->m_DailyTrading.Get(), show);
}

void ZViewDialogMain::InitStageRewardButton() {
    Main::UI_MainDialog* root = node();
    const Ref<ZStageData> stage = ZLiveSections::Current().stage;
    if (!root || !root->m_StageReward || !stage)
        return;
    // The stage is brought up to date first, because the configuration, end time and reward item
    // read below all depend on it.
    stage->CheckCurrentStage();
    const bool running = stage->currentConfig() != nullptr;
    ShowIfChanged(root->m_StageReward.Get(), running);
    // Without a running stage the entry is hidden, and its time and picture are not touched.
    if (!running)
        return;
    Main::UI_ButtonStageReward& entry = *root->m_StageReward;
    const int64_t left = stage->currentActivityEnd() - ServerTimeTranslator::Instance().ServerUnixTimestampSecond();
    SetText(entry.m_time.Get(), ZTimeUtils::SecondFormat_Activity(left));
    // The entry pictures the current stage's reward: a page per reward item, named by its id, and the plain gift of
    // the first page for an item without one.
    Controller* icon = entry.m_ctrl_icon.Get();
    const Ref<Config::StageRewardItemConfig::Row> item = stage->GetCurrentStageRewardItem();
    if (icon && item) {
        const std::vector<std::string>& pages = icon->Pages();
        // Pages are found by name, not by number. With the pages "gift", "101" and "205", item 205
        // selects page 2 and item 999 falls back to page 0.
        const auto page = std::find(pages.begin(), pages.end(), std::to_string(item->award->ItemId));
        icon->SetSelectedIndex(page == pages.end() ? 0 : static_cast<int>(page - pages.begin()));
    }
}

// Called at the start and from the two makeover events. Missing makeover data hides the icon.
void ZViewDialogMain::InitMakeoverIcon() {
    const Ref<ZMakeoverData> makeover = ZLiveSections::Current().makeover;
    if (Main::UI_MainDialog* root = node())
        Show(root->m_Makeover.Get(), makeover && makeover->ShowIcon());
}

// Kept for scripts

void ZViewDialogMain::ChinesPackCloseIcon() {
    // Hides the entries only for the moment: the timers judge them again on their next run, and
    // those whose conditions hold come back.
    Main::UI_MainDialog* root = node();
    if (!root)
        return;
    Show(root->m_VIP.Get(), false);
    Show(root->m_NoAd.Get(), false);
    Show(root->m_facebook.Get(), false);
    Show(root->m_DailyTrading.Get(), false);
    Show(root->m_VIPShop.Get(), false);
}

// Builds its own request because it needs the Head place and a CommonData with title, message and
// one button. Without a popup queue it does nothing.
void ZViewDialogMain::ShowShopNotOpenWindow() {
    if (!ShowPopupSignal)
        return;
    auto data =
        MakeRef<CommonData>(Translate("TID_UI_SHOP_NOT_OPEN_TITLE"), Translate("TID_UI_SHOP_NOT_OPEN_MESSAGE"),
                            BtnData(Translate("TID_UI_SHOP_NOT_OPEN_BUTTON_TITLE"), 0, Action()), nullptr, false);
    ShowPopupSignal->Dispatch(MakeRef<ShowPopupData>(PopupType::Common, data, PopupPriorityType::Critical,
                                                     PopupAction::Head, false, GameState::All));
}

void ZViewDialogMain::InitLift() {}

void ZViewDialogMain::EnterPhotoMode() {}

void ZViewDialogMain::ExitPhotoMode() {}

// Null until the first CaptureImage; GetRoomTexture takes a picture if none exists, but this
// getter does not.
auto ZViewDialogMain::Photo() const -> Ref<Texture> {
    return photo;
}

// True from the tap on the decorate button until the editor button is tapped; during that time the
// HUD refuses to slide in.
bool ZViewDialogMain::IsDecorateModel() const {
    return DecorateModel;
}

// True once PopulateAllUiElements has run, even if the layout held none of the controls.
bool ZViewDialogMain::HasUiElements() const {
    return _hasUiElements;
}
