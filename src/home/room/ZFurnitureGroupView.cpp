/*
 * Presents one furniture spot of a room: its art, the icon and outline markers over it, its rig
 * animations and its taps. SetData leads to UpdateUI, which picks a furniture entry, swaps the art
 * if its path changed, and then decides the markers from the group's data. Each swap finds the
 * image and outline inside the new art and makes them match the selection and tap handling again.
 * Taps go through ZRoomTapArea to OnClickButton and on to the room view, so Init has to supply
 * that view before a tap has an effect. Confirming runs a routine that returns the spot to its
 * normal state.
 */
#include "home/room/ZFurnitureGroupView.h"

#include "app/inject/GameContexts.h"
#include "core/ZEventManager.h"
#include "core/scene/GameObjectUtils.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "home/ZFurnitureGroupData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "home/room/ZRoomView.h"
#include "platform/base/Log.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/Rig.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TreeBuilder.h"
#include "platform/tween/Tweens.h"
#include "tables/ZGameTableTools.h"
#include "tables/ZTableManager.h"
#include "ui/framework/TutorialGate.h"
#include "ui/framework/UiTemplates.h"
#include "ui/popup/ShowPopupData.h"

#include <algorithm>

REGISTER_COMPONENT(ZFurnitureGroupView);
REGISTER_COMPONENT(ZFurnitureTag);
REGISTER_COMPONENT(ZRoomTapArea);

namespace {

// Seconds from creation until OnClickButton begins to accept taps.
constexpr float clickDelay = 0.5f;
// Seconds the build particles go on after the furniture is back in its normal state.
constexpr float effectLinger = 0.5f;
// Build and Born play on this track, while the Still and Select loops use track 0.
constexpr int buildTrack = 1;
// Art that is tested by its pixels takes a tap only where it is at least this opaque.
constexpr float pixelHitThreshold = 0.1f;

} // namespace

void ZFurnitureGroupView::Describe(Description<ZFurnitureGroupView>& type) {
    type.Field("cameraFocus", &ZFurnitureGroupView::cameraFocus)
        .Field("cameraScale", &ZFurnitureGroupView::cameraScale)
        .Field("offset", &ZFurnitureGroupView::offset);
}

void ZFurnitureGroupView::OnCreated() {
    SceneObject* object = GetObject();
    _furnitureTrans = object->Find("furniture");
    _iconButtonTrans = object->Find("icon_button");
    _outlineButtonTrans = object->Find("outline_button");
    // Read before the first bob, because the animation moves this same coordinate and needs a
    // height to return to.
    if (_iconButtonTrans)
        _iconRestY = _iconButtonTrans->localPosition.y;
    _eff = object->Find("eff");
    if (_eff)
        _eff->SetActive(false);
    _groupName = object->name;
    // A spot without a holder gets an empty one, since loaded art is parented to the holder and
    // takes over its layer.
    if (!_furnitureTrans)
        _furnitureTrans = SceneObject::Create("furniture", object);
    else
        _furnitureOutlineTrans = _furnitureTrans->Find("outline");
    SetIconVisible(false, false);
    // Only entering a state does something; the other two hooks of each state stay empty.
    fsm.AddState(States::Normal, {Action(this, &ZFurnitureGroupView::EnterNormal), {}, {}});
    fsm.AddState(States::Select, {Action(this, &ZFurnitureGroupView::EnterSelect), {}, {}});
    fsm.AddState(States::Confirm, {Action(this, &ZFurnitureGroupView::EnterConfirm), {}, {}});
    BehaviourExt::Delay(*this, clickDelay, {this, [this] { enableClick = true; }});
}

void ZFurnitureGroupView::OnStarted() {
    AddButton(_iconButtonTrans, false);
    AddButton(_outlineButtonTrans, false);
}

void ZFurnitureGroupView::Init(Handle<ZRoomView> roomView) {
    _roomView = roomView;
}

// The data is stored first because UpdateUI reads it through _data. Null data gives no row there,
// which hides the whole spot.
void ZFurnitureGroupView::SetData(Ref<ZFurnitureGroupData> data) {
    _data = std::move(data);
    UpdateUI();
    SetIcon();
}

Ref<Config::FurnitureGroupConfig::Row> ZFurnitureGroupView::GetRow() const {
    return _data ? _data->entry() : nullptr;
}

bool ZFurnitureGroupView::IsOwnHome() const {
    // Nobody answering means nobody shows another player's home.
    bool own = true;
    ZEventManager::Instance()->Send(
        GameEvents::IsInOwnHome::Create({Unowned, [&own](bool isOwn, Ref<ZOwnedHousesData>) { own = isOwn; }}));
    return own;
}

// Tells whether the groups listed in PreFurGroup are finished, meaning decorated and with a valid
// choice. With groups 3 and 5 listed, 3 finished and 5 undecorated, the result is false. An empty
// list gives true, and a listed group without data is passed over.
bool ZFurnitureGroupView::PrerequisitesDone(const Config::FurnitureGroupConfig::Row& row) const {
    const Ref<Config::RoomConfig::Row> roomEntry = ZGameTableTools::FindRoomForFurnitureGroup(row.Id);
    ZRoomData* room = _data ? _data->roomData() : nullptr;
    // Data of a different room cannot answer for this group's prerequisites. With room cleared,
    // each lookup below finds nothing and the result is true.
    if (roomEntry && room && room->id() != roomEntry->Id)
        room = nullptr;
    for (const int32_t id : row.PreFurGroup) {
        const Ref<ZFurnitureGroupData> group = room ? room->getFurnitureGroup(id) : nullptr;
        if (!group)
            continue;
        if (!group->decorated() || group->selectShowIdInvalid())
            return false;
    }
    return true;
}

// Brings art, markers and outline in line with the data. A call made during a pause is dropped,
// not kept for later, and lifting the pause does not refresh by itself.
void ZFurnitureGroupView::UpdateUI() {
    if (_pauseUpdateUI)
        return;
    const Ref<Config::FurnitureGroupConfig::Row> row = GetRow();
    if (!row) {
        Log::Info(fmt::format("can NOT find the furniture group data of furniture view {0}", GetObject()->name));
        GetObject()->SetActive(false);
        return;
    }
    // A row can only come from _data, so _data is not null from here on.
    if (!_data->visible()) {
        GetObject()->SetActive(false);
        return;
    }
    GetObject()->SetActive(true);
    // Null asks for the group's own entry. This has to come before the markers are set, because
    // swapping the art changes their visibility as a side effect.
    SetFurniture(nullptr);
    bool iconVisible = false;
    bool outlineVisible = false;
    // In another player's home both markers stay hidden. In the own home the outline marks an
    // unlocked spot for which neither a decorated nor a default furniture was found.
    if (IsOwnHome()) {
        const Ref<Config::FurnitureConfig::Row> entry = GetFurnitureEntry();
        const bool prerequisitesDone = PrerequisitesDone(*row);
        iconVisible = prerequisitesDone && _data->iconShowing();
        outlineVisible = prerequisitesDone && !entry && !_data->locked();
    }
    SetIconVisible(iconVisible, outlineVisible);
    // Done after SetFurniture, which may have replaced the outline object with that of the new
    // art.
    if (_furnitureOutlineTrans)
        _furnitureOutlineTrans->SetActive(_isSelected);
}

void ZFurnitureGroupView::SetIcon() {}

void ZFurnitureGroupView::SetSelected(bool selected) {
    // The choice is remembered so that art loaded later gets the right outline.
    // ShowFurnitureOutline does not remember, so its effect lasts until the next refresh or
    // selection.
    _isSelected = selected;
    if (_furnitureOutlineTrans)
        _furnitureOutlineTrans->SetActive(selected);
}

void ZFurnitureGroupView::ShowFurnitureOutline(bool show) {
    if (_furnitureOutlineTrans)
        _furnitureOutlineTrans->SetActive(show);
}

void ZFurnitureGroupView::HideAllUIs() {
    SetIconVisible(false, false);
    ShowFurnitureOutline(false);
}

// The decorated furniture wins. Failing that, the own home shows the default from the table row,
// while another player's home asks the group's data for an entry. Null means that there is nothing
// to show.
Ref<Config::FurnitureConfig::Row> ZFurnitureGroupView::GetFurnitureEntry() {
    if (!_data)
        return nullptr;
    if (const Ref<Config::FurnitureConfig::Row> decorated = _data->decoratedFurnitureEntry())
        return decorated;
    if (IsOwnHome()) {
        const Ref<Config::FurnitureGroupConfig::Row> row = GetRow();
        return row ? ZTableManager::Instance().GetFurnitureByID(row->DefaultShow) : nullptr;
    }
    return _data->getDecoratedFurnitureEntry(1);
}

void ZFurnitureGroupView::SetFurniture(Ref<Config::FurnitureConfig::Row> furnitureEntry) {
    if (!furnitureEntry)
        furnitureEntry = GetFurnitureEntry();
    SetFurnitureByName(furnitureEntry ? furnitureEntry->_ArtRes() : std::string());
}

void ZFurnitureGroupView::SetFurnitureByName(const std::string& resPath) {
    // The same path keeps the present object, along with its animation and tap areas, so repeated
    // refreshes are cheap.
    if (resPath == _curFurnitureName)
        return;
    _curFurnitureName = resPath;
    if (_furnitureTrans)
        for (const Handle<SceneObject>& child : _furnitureTrans->Children())
            child->DestroyImmediately();
    // Both handles belong to the art just destroyed; ChangeFurnitureObject fills them again if new
    // art arrives.
    _furnitureImage = nullptr;
    _furnitureOutlineTrans = nullptr;
    if (resPath.empty()) {
        // An empty spot offers its icon by default. UpdateUI and SetToDefaultFurniture set the
        // markers again afterwards, so there this is only an interim state.
        SetIconVisible(true, false);
        if (_furnitureTrans)
            _furnitureTrans->SetActive(false);
        return;
    }
    if (_furnitureTrans)
        _furnitureTrans->SetActive(true);
    SetIconVisible(false, false);
    ChangeFurnitureObject(UiTemplates::Instantiate(resPath));
}

void ZFurnitureGroupView::ChangeFurnitureObject(Handle<SceneObject> obj) {
    // The art may have failed to load, or this spot may be on its way out, and then nothing is
    // attached.
    if (!GetObject() || GetObject()->IsDestroyPending() || !obj)
        return;
    obj->SetParent(_furnitureTrans.Get(), Keep::Local);
    // Drawn by the camera that draws the room, whatever layer the furniture's template was made on.
    obj->Visit(Search::IncludeInactive, [layer = _furnitureTrans->layer](SceneObject& object) {
        object.layer = layer;
        return true;
    });
    _furnitureImage = obj->Find("image");
    _furnitureOutlineTrans = obj->Find("outline");
    if (_furnitureOutlineTrans) {
        // The outline is decoration around the furniture, so its box must not catch taps meant for
        // the image.
        if (const Handle<BoxCollider2D> box = _furnitureOutlineTrans->GetComponent<BoxCollider2D>())
            box->SetEnabled(false);
        _furnitureOutlineTrans->SetActive(_isSelected);
    }
    // Comes after _furnitureImage is set, because EnterNormal reaches the rig through it.
    ChangeState(States::Normal);
    AddButton(_furnitureImage, true);
    // Children named click are extra tap zones. Unless their tag asks for pixel testing, they
    // react even when the group is not decorated, unlike the image.
    for (const Handle<SceneObject>& child : obj->Children())
        if (child->name == "click")
            AddButton(child, false);
}

void ZFurnitureGroupView::UpdateDecoratedFurniture(Ref<Config::FurnitureConfig::Row> entry) {
    if (_data)
        SetFurniture(std::move(entry));
}

// Shows the default furniture even when the group has a decorated one, which SetFurniture would
// prefer. The markers are hidden last, since an empty path turns the icon on.
void ZFurnitureGroupView::SetToDefaultFurniture() {
    if (!_data)
        return;
    const Ref<Config::FurnitureGroupConfig::Row> row = GetRow();
    const Ref<Config::FurnitureConfig::Row> entry =
        row ? ZTableManager::Instance().GetFurnitureByID(row->DefaultShow) : nullptr;
    SetFurnitureByName(entry ? entry->_ArtRes() : std::string());
    HideAllUIs();
}

void ZFurnitureGroupView::UpdateRoomView() {
    if (_roomView)
        _roomView->UpdateFurnitureGroups(this);
}

// Markers

void ZFurnitureGroupView::SetIconVisible(bool iconVisible, bool outlineVisible) {
    // The former visibility is read before it is changed, so the red point and the bob start when
    // the icon appears and not on each refresh.
    const bool iconWasShown = _iconButtonTrans && _iconButtonTrans->IsActiveSelf();
    const bool outlineWasShown = _outlineButtonTrans && _outlineButtonTrans->IsActiveSelf();
    if (_iconButtonTrans)
        _iconButtonTrans->SetActive(iconVisible);
    if (_outlineButtonTrans)
        _outlineButtonTrans->SetActive(outlineVisible);
    if (_iconButtonTrans && iconVisible && !iconWasShown) {
        UpdateRedPoint();
        PlayIconAnim();
    } else if (_outlineButtonTrans && outlineVisible && !outlineWasShown) {
        PlayIconAnim();
    }
    // A hidden icon rests, so that it shows again where the room places it.
    if (!iconVisible && iconWasShown)
        StopIconAnim();
    // Reached on each call that leaves the icon visible; OfferAdvertOnce itself prevents repeats.
    if (iconVisible && _iconButtonTrans)
        if (const Ref<Config::FurnitureGroupConfig::Row> row = GetRow())
            OfferAdvertOnce(*row);
}

// Queues the advert popup at most once for a room state: the first group that qualifies moves the
// state from 0 to 1, and the room's other groups then stop at the check.
void ZFurnitureGroupView::OfferAdvertOnce(const Config::FurnitureGroupConfig::Row& row) {
    ZRoomData* room = _data ? _data->roomData() : nullptr;
    if (!room || _data->IsIconFirstShow() || row.PriceType != 1 || room->RoomAdFurnitureShowState() != 0)
        return;
    Log::Info(fmt::format("furniture first show>>>>>{0}", row.Name));
    // Both marks are set before the dispatch, so a refresh caused by the popup finds them and does
    // not queue a second one.
    _data->IsIconFirstShow(true);
    room->RoomAdFurnitureShowState(1);
    // A failure in the popup chain is logged here so that showing the icon can still finish.
    try {
        KTGameRoot::GetInstance<ShowPopupSignal>()->Dispatch(
            MakeRef<ShowPopupData>(PopupType::ADFornitrueFirstShow, Handle<ZFurnitureGroupView>(this),
                                   PopupPriorityType::Critical, PopupAction::Tail, false, GameState::All));
    } catch (const std::exception& error) {
        Log::Error(fmt::format("The advert offer could not be queued: {}", error.what()));
    }
}

void ZFurnitureGroupView::UpdateRedPoint() {
    if (!_roomView || !_roomView->iconRedPoint)
        return;
    // The point marks a group that is decorated but has no valid choice. It is cloned from the
    // room view's template when first needed, then kept and switched on and off.
    if (_data && _data->decorated() && _data->selectShowIdInvalid()) {
        if (!redPoint && _iconButtonTrans)
            redPoint = TreeBuilder::Clone(*_roomView->iconRedPoint, _iconButtonTrans.Get());
        if (redPoint)
            redPoint->SetActive(true);
    } else if (redPoint) {
        redPoint->SetActive(false);
    }
}

void ZFurnitureGroupView::PlayIconAnim() {
    // A tween already running is left alone; a second one would move the same coordinate.
    if (!_iconButtonTrans || !_iconButtonTrans->IsActiveSelf() || iconTweener.IsActive())
        return;
    _iconButtonTrans->localPosition.y = _iconRestY;
    MyPingPong(_iconRestY, _iconRestY + iconBobHeight, _iconRestY);
}

void ZFurnitureGroupView::StopIconAnim() {
    iconTweener.Kill();
    if (_iconButtonTrans)
        _iconButtonTrans->localPosition.y = _iconRestY;
}

// Runs one leg of the bob and, on completion, starts the next with the ends swapped. With a rest
// height of 10 and a bob of 5 it goes 10 to 15, then 15 to 10, and so on until it is killed. The
// value in last stays the rest height through all legs.
void ZFurnitureGroupView::MyPingPong(float from, float to, float last) {
    if (!_iconButtonTrans)
        return;
    SceneObject* target = _iconButtonTrans.Get();
    iconTweener = Tweens::Value(from, to, iconBobSeconds, {target, [target](float y) { target->localPosition.y = y; }})
                      .SetTarget(target);
    // The update callback keeps a handle to its own leg, so it does not depend on what iconTweener
    // holds later.
    const TweenHandle tween = iconTweener;
    // While the tutorial intro runs, the icon is put back at its rest height and the bob ends.
    iconTweener.OnUpdate({this, [target, last, tween] {
                              if (!Service<TutorialGate>().IsIntroRunning())
                                  return;
                              target->localPosition = {target->localPosition.x, last, 0};
                              tween.Kill();
                          }});
    iconTweener.OnComplete({this, [this, from, to, last] { MyPingPong(to, from, last); }});
}

// Rig states

Rig* ZFurnitureGroupView::FurnitureRig() const {
    // Null when the art has no image child or that child has no rig. The animation methods then
    // skip their rig part.
    return _furnitureImage ? _furnitureImage->GetComponent<Rig>().Get() : nullptr;
}

void ZFurnitureGroupView::ChangeState(States state) {
    fsm.ChangeState(state);
}

ZFurnitureGroupView::States ZFurnitureGroupView::CurrentState() const {
    // Before the first state change there is no current state, and the spot counts as normal.
    return fsm.Current().value_or(States::Normal);
}

void ZFurnitureGroupView::EnterNormal() {
    if (Rig* rig = FurnitureRig()) {
        StopLoop(rig);
        rig->SetAnimation(0, "Still", true);
    }
}

void ZFurnitureGroupView::EnterSelect() {
    if (Rig* rig = FurnitureRig()) {
        StopLoop(rig);
        // Clears the build track too, so a Build or Born animation does not play on over the
        // selection.
        rig->ClearTracks();
        rig->SetAnimation(0, "Select", true);
    }
}

void ZFurnitureGroupView::EnterConfirm() {
    confirming = StartRoutine(ConfirmRoutine());
}

// Plays Build together with the particles, waits for it, returns to the normal state and then lets
// the particles linger before hiding them. Without a rig there is no wait for the animation, and
// only the linger remains.
Routine ZFurnitureGroupView::ConfirmRoutine() {
    Ref<TrackEntry> build;
    if (Rig* rig = FurnitureRig()) {
        StopLoop(rig);
        build = rig->SetAnimation(buildTrack, "Build", false);
    }
    if (_eff) {
        _eff->SetActive(true);
        // Each particle system below the effect is stopped and started individually, so the effect
        // begins anew on a repeated confirm.
        for (const Handle<ParticleSystem>& particles : _eff->GetComponentsInChildren<ParticleSystem>()) {
            particles->Stop(false, true);
            particles->Play(false);
        }
    }
    if (build) {
        bool done = false;
        // The flag lives in the routine's own frame, which persists while the routine is
        // suspended, so the listener can set it during the wait.
        build->completed.AddListener({this, [&done] { done = true; }});
        co_await Until([&done] { return done; });
    }
    ChangeState(States::Normal);
    co_await Seconds(effectLinger);
    if (_eff)
        _eff->SetActive(false);
}

// Plays Born without a state change, so CurrentState stays what it was.
void ZFurnitureGroupView::PlayFinishAnimation() {
    if (Rig* rig = FurnitureRig()) {
        StopLoop(rig);
        rig->SetAnimation(buildTrack, "Born", false);
    }
}

// Takes the looping off track 0, both for the entry now playing and for those queued behind it, so
// that none of them repeats endlessly.
void ZFurnitureGroupView::StopLoop(Rig* anim) {
    if (!anim)
        return;
    if (const Ref<TrackEntry> current = anim->Current(0))
        current->SetLooping(false);
    for (const Ref<TrackEntry>& queued : anim->Queued(0))
        queued->SetLooping(false);
}

// Lets a caller drive the rig directly; without a rig the action is not called.
void ZFurnitureGroupView::PlayFurAnim(Callback<void(Rig&)> action) {
    if (Rig* rig = FurnitureRig())
        action(*rig);
}

// Taps

void ZFurnitureGroupView::AddButton(Handle<SceneObject> root, bool pixelClick) {
    if (!root)
        return;
    const Handle<SpriteRenderer> sprite = root->GetComponent<SpriteRenderer>();
    const Handle<Rig> rig = root->GetComponent<Rig>();
    if (!sprite && !rig && !root->GetComponent<BoxCollider2D>())
        return;
    bool pixel = pixelClick;
    // A tag can ask for pixel testing where the caller did not; it cannot switch off what the
    // caller asked for.
    if (!pixel)
        if (const Handle<ZFurnitureTag> tag = root->GetComponent<ZFurnitureTag>())
            pixel = tag->pixelClick;
    // A box that came with the object is kept. A new one takes the sprite's explicit size first
    // and the natural size of its picture second; with a rig alone it keeps the default size.
    if (!root->GetComponent<BoxCollider2D>()) {
        const Handle<BoxCollider2D> box = root->AddComponent<BoxCollider2D>();
        if (sprite && sprite->size)
            box->size = *sprite->size;
        else if (sprite && sprite->sprite)
            box->size = sprite->sprite->WorldSize();
    }
    // Sprite art is tested by its pixels, so that a tap on its transparent corners reaches what lies behind; a rig
    // keeps its box.
    root->GetComponent<BoxCollider2D>()->alphaHitTestMinimumThreshold = pixel && sprite ? pixelHitThreshold : 0;
    const Handle<ZRoomTapArea> area = root->GetOrAddComponent<ZRoomTapArea>();
    area->onClick =
        pixel ? Action(this, &ZFurnitureGroupView::OnClickImage) : Action(this, &ZFurnitureGroupView::OnClickButton);
}

void ZFurnitureGroupView::OnClickImage() {
    // Before the group is decorated a tap on the art is ignored, and the spot is opened through
    // its markers or extra tap zones.
    if (_data && _data->decorated())
        OnClickButton();
}

void ZFurnitureGroupView::OnClickButton() {
    if (!enableClick || !_data || _data->locked() || !_roomView)
        return;
    _roomView->SelectFurniture(this);
}

// Where the spot is

Vec3 ZFurnitureGroupView::GetIconWorldPos() const {
    // Without an icon this is the world origin, not the position of the spot.
    return _iconButtonTrans ? _iconButtonTrans->Position() : Vec3(0);
}

Vec3 ZFurnitureGroupView::GetIconScreenPos() const {
    const SceneObject* shown = _iconButtonTrans ? _iconButtonTrans.Get() : GetObject();
    // The camera is chosen by layer, so the point is projected by the one that draws the icon.
    // With no such camera the world position is returned unconverted.
    const Handle<Camera> camera = shown ? Camera::ForLayer(shown->layer) : nullptr;
    const Vec3 world = GetIconWorldPos();
    return camera ? Vec3(camera->WorldToScreen(world), 0) : world;
}

namespace {

// The world box of what an object shows: its tap box, else its sprite.
std::optional<Rect> WorldBoxOf(const SceneObject& object) {
    if (const Handle<BoxCollider2D> box = object.GetComponent<BoxCollider2D>())
        return box->WorldBox();
    if (const Handle<SpriteRenderer> sprite = object.GetComponent<SpriteRenderer>()) {
        const auto corners = sprite->WorldCorners();
        // The corners are compared one by one because a turned or mirrored sprite need not list
        // its lowest corner first.
        Vec2 low(corners[0]), high(corners[0]);
        for (const Vec3& corner : corners) {
            low = glm::min(low, Vec2(corner));
            high = glm::max(high, Vec2(corner));
        }
        return Rect::FromCorners(low, high);
    }
    return std::nullopt;
}

} // namespace

// Gives the bounds of what marks the spot at present, in the parent's coordinates: a visible icon
// first, then the furniture image, then the outline button if there is no image. The rectangle is
// empty when there is no such object or it has neither box nor sprite.
Rect ZFurnitureGroupView::GetBoundRect(const SceneObject& parentTrans) const {
    const SceneObject* element = nullptr;
    if (_iconButtonTrans && _iconButtonTrans->IsActiveInHierarchy())
        element = _iconButtonTrans.Get();
    else if (!_furnitureImage)
        element = _outlineButtonTrans.Get();
    else
        element = _furnitureImage.Get();
    if (!element)
        return {};
    const std::optional<Rect> world = WorldBoxOf(*element);
    if (!world)
        return {};
    const Vec3 low = parentTrans.WorldToLocal(Vec3(world->Min(), 0));
    const Vec3 high = parentTrans.WorldToLocal(Vec3(world->Max(), 0));
    // A mirrored parent can swap the two ends: at an x scale of -1, world 2 to 5 becomes -2 and
    // -5, and min and max put them back in order as -5 to -2.
    return Rect::FromCorners(glm::min(Vec2(low), Vec2(high)), glm::max(Vec2(low), Vec2(high)));
}

void ZFurnitureGroupView::PlayAppearFx(const std::string& soundName) {
    // Sends a sound request and nothing else; no particles are started here.
    GetEventComp().Send(GameEvents::PlaySound::Create(soundName, 1, {}, false));
}

// Small components

void ZFurnitureTag::Describe(Description<ZFurnitureTag>& type) {
    type.Field("pixelClick", &ZFurnitureTag::pixelClick);
}

void ZRoomTapArea::Describe(Description<ZRoomTapArea>&) {}

void ZRoomTapArea::OnPointerClick(const Pointer&) {
    // Tap is separate from the pointer event, so code can trigger the same action without a
    // pointer.
    Tap();
}

void ZRoomTapArea::Tap() {
    if (onClick)
        onClick();
}

auto ZFurnitureGroupView::GetRoomView() const -> Handle<ZRoomView> {
    return _roomView;
}

auto ZFurnitureGroupView::GetData() const -> const Ref<ZFurnitureGroupData>& {
    return _data;
}

bool ZFurnitureGroupView::IsSelected() const {
    return _isSelected;
}

const std::string& ZFurnitureGroupView::groupName() const {
    // Taken from the object's name at creation, so a later renaming does not show here.
    return _groupName;
}

bool ZFurnitureGroupView::pauseUpdateUI() const {
    return _pauseUpdateUI;
}

void ZFurnitureGroupView::pauseUpdateUI(bool pause) {
    _pauseUpdateUI = pause;
}

bool ZFurnitureGroupView::isEmtpty() const {
    // Judged by the recorded art path, not by the objects in the holder.
    return _curFurnitureName.empty();
}

bool ZFurnitureGroupView::EnableClick() const {
    return enableClick;
}

auto ZFurnitureGroupView::FurnitureImage() const -> Handle<SceneObject> {
    // Changes with each art swap and is null when there is no art, so ask again instead of keeping
    // the result.
    return _furnitureImage;
}

auto ZFurnitureGroupView::IconButton() const -> Handle<SceneObject> {
    return _iconButtonTrans;
}

auto ZFurnitureGroupView::OutlineButton() const -> Handle<SceneObject> {
    return _outlineButtonTrans;
}

auto ZFurnitureGroupView::FurnitureOutline() const -> Handle<SceneObject> {
    return _furnitureOutlineTrans;
}

auto ZFurnitureGroupView::RedPoint() const -> Handle<SceneObject> {
    // Null until UpdateRedPoint has first needed the point.
    return redPoint;
}

const std::string& ZFurnitureGroupView::CurrentFurnitureName() const {
    return _curFurnitureName;
}
