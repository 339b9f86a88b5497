/*
 * Shows the current room's beauty and counts up to a raised value over a fraction of a second. A
 * resource event, or the start of the component, leads to OnBeautyValueChanged, which loads
 * _animationData with the old and new values; OnFrame redraws from it until the time is up and the
 * data resets itself. That reset sends a zero delta event which this component also listens to,
 * and this hides the gain label. With a positive amount the same event previews a gain without
 * touching bar or text. The room is looked up afresh for each use, so no room is kept between
 * calls.
 */
#include "home/room/ZBeautyValueComp.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "core/scene/GameObjectUtils.h"
#include "events/Home.h"
#include "events/PlayerData.h"
#include "home/ZFurnitureGroupData.h"
#include "home/ZHouseData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "legacy_dialogs/energy/ZMainEnergyDetailsDialog.h"
#include "platform/base/Time.h"
#include "platform/canvas/Graphics.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZUserData.h"
#include "ui/dialogs/ZUIManager.h"

#include <algorithm>

REGISTER_COMPONENT(ZBeautyValueComp);

namespace {

constexpr float decoratedFxSeconds = 2;

} // namespace

// The count-up

void ZBeautyValueComp::AnimationData::Start(int startBeautyValue, int endBeautyValue, float startProgress,
                                            float endProgress) {
    // A start time of zero or more is what makes active() true, so OnFrame draws from here on.
    _startTime = Time::Now();
    _startBeautyValue = startBeautyValue;
    _endBeautyValue = endBeautyValue;
    _startProgress = startProgress;
    _endProgress = endProgress;
    // Equal values leave both flags false, and UpdateUi then hides both delta labels.
    _isIncreasing = startBeautyValue < endBeautyValue;
    _isDecreasing = endBeautyValue < startBeautyValue;
}

// The fields are invalid again before the event goes out, so a listener already finds the count-up
// inactive.
void ZBeautyValueComp::AnimationData::Reset() {
    *this = AnimationData();
    ZEventManager::Instance()->Send(GameEvents::BeautyChangedDueToFurnitureGroupSelection::Create(0));
}

void ZBeautyValueComp::AnimationData::progress() {
    // Has to run after UpdateUi in a frame. On the first frame past the duration the percentage is
    // capped at 1, so the end values are drawn before the reset wipes them; resetting first would
    // draw the invalid -1.
    if (Time::Now() > _startTime + ANIMATION_DURATION)
        Reset();
}

float ZBeautyValueComp::AnimationData::currentPercent() const {
    // At 0.1 seconds of 0.4 this gives 0.25; the cap holds a late frame at 1, so the values cannot
    // overshoot their end.
    return std::min((Time::Now() - _startTime) / ANIMATION_DURATION, 1.0f);
}

int ZBeautyValueComp::AnimationData::currentBeautyValue() const {
    // The cast drops the fraction of the change: from 100 to 130 at 0.25 the change is 7.5, so 107
    // is shown.
    return _startBeautyValue +
           static_cast<int>(static_cast<float>(_endBeautyValue - _startBeautyValue) * currentPercent());
}

float ZBeautyValueComp::AnimationData::currentProgress() const {
    return _startProgress + (_endProgress - _startProgress) * currentPercent();
}

// The label

void ZBeautyValueComp::Describe(Description<ZBeautyValueComp>& type) {
    type.Base<ZUserResourceTarget>()
        .Handler("OnClicked", &ZBeautyValueComp::OnClicked)
        .Field("progressBar", &ZBeautyValueComp::progressBar)
        .Field("beautyDesc", &ZBeautyValueComp::beautyDesc)
        .Field("increasingBeautyDelta", &ZBeautyValueComp::increasingBeautyDelta)
        .Field("decreasingBeautyDelta", &ZBeautyValueComp::decreasingBeautyDelta)
        .Field("deltaBackground", &ZBeautyValueComp::deltaBackground)
        .Field("decoratedProgressBar", &ZBeautyValueComp::decoratedProgressBar)
        .Field("decoratedIcon", &ZBeautyValueComp::decoratedIcon)
        .Field("decoratedFx", &ZBeautyValueComp::decoratedFx);
}

void ZBeautyValueComp::OnCreated() {
    makeDeltaInvisible();
    if (decoratedFx)
        decoratedFx->GetObject()->SetActive(false);
}

void ZBeautyValueComp::OnStarted() {
    ZGameEventComponent& events = GetEventComp();
    events.Listen<GameEvents::UserResSyncAnim>({this, [this](GameEvents::UserResSyncAnim* e) {
                                                    if (static_cast<int>(e->type) == GetItemType())
                                                        OnBeautyValueChanged();
                                                }});
    events.Listen<GameEvents::BeautyChangedDueToFurnitureGroupSelection>(
        {this,
         [this](GameEvents::BeautyChangedDueToFurnitureGroupSelection* e) { OnBeautyDelta(e->beautyValueDelta); }});
    // The mark is only remembered here. The effect waits for a redraw that finds the room
    // decorated, where PlayDecoratedEffect uses the mark up.
    events.Listen<GameEvents::RoomDecoratedMark>({this, [this](GameEvents::RoomDecoratedMark* e) {
                                                      const Ref<ZRoomData> room = CurrentRoom();
                                                      if (room && e->data && e->data->id() == room->id())
                                                          _isMarkRoomDecorated = true;
                                                  }});
    // OnBeautyValueChanged can return without drawing, so InitDesc follows and writes the text
    // from the room's current beauty.
    OnBeautyValueChanged();
    InitDesc();
}

void ZBeautyValueComp::OnFrame() {
    if (!_animationData.active())
        return;
    UpdateUi();
    _animationData.progress();
}

// Prefers the houses on display and falls back to the user's own when no listener answers. A null
// answer still counts as an answer and is returned. The lambda writes to locals that are read
// straight after Send, so this relies on listeners running within that call.
Ref<ZOwnedHousesData> ZBeautyValueComp::ownedHouses() const {
    Ref<ZOwnedHousesData> houses;
    bool answered = false;
    ZEventManager::Instance()->Send(GameEvents::IsInOwnHome::Create(
        {Unowned, [&houses, &answered](bool, Ref<ZOwnedHousesData> shown) { houses = shown, answered = true; }}));
    if (!answered)
        if (const Ref<ZUserData> user = ZGameRuntime::UserData())
            houses = user->ownedHouses;
    return houses;
}

bool ZBeautyValueComp::isInOwnHome() const {
    // Without a listener to answer, the home counts as the player's own.
    bool own = true;
    ZEventManager::Instance()->Send(
        GameEvents::IsInOwnHome::Create({Unowned, [&own](bool isOwn, Ref<ZOwnedHousesData>) { own = isOwn; }}));
    return own;
}

Ref<ZRoomData> ZBeautyValueComp::CurrentRoom() const {
    const Ref<ZOwnedHousesData> houses = ownedHouses();
    const Ref<ZHouseData> house = houses ? houses->currentHouse() : nullptr;
    return house ? house->currentRoom() : nullptr;
}

// Works out the old value from the operated group's delta. With beauty 130, a delta of 30 and
// BeautyNextRoom 200, the text counts from 100 to 130 while the bar runs from 0.5 to 0.65.
void ZBeautyValueComp::OnBeautyValueChanged() {
    const Ref<ZRoomData> room = CurrentRoom();
    const Ref<Config::RoomConfig::Row> row = room ? room->entry() : nullptr;
    if (!room || !row)
        return;
    const int end = room->beautyValue();
    const Ref<ZFurnitureGroupData>& operated = room->operatedFurnitureGroupData();
    const int delta = operated ? operated->beautyValueDelta() : 0;
    if (delta < 0)
        return;
    float startProgress = 1;
    float endProgress = 1;
    const Ref<ZOwnedHousesData> houses = ownedHouses();
    // Once the next room is open both ends stay at 1 and the bar is full throughout. Otherwise max
    // keeps a BeautyNextRoom of zero from becoming a divisor.
    if (!(houses && houses->isNextRoomUnlocked(row))) {
        const float target = static_cast<float>(std::max(row->BeautyNextRoom, 1));
        endProgress = static_cast<float>(end) / target;
        startProgress = static_cast<float>(end - delta) / target;
    }
    _animationData.Start(end - delta, end, startProgress, endProgress);
    // UpdateUi takes its numbers from the animation data, so even an unchanged value is started,
    // drawn once and then reset, which spares OnFrame the redraws.
    if (delta == 0) {
        UpdateUi();
        _animationData.Reset();
    }
}

void ZBeautyValueComp::WriteBarAndText(int beauty, float progress, bool textOnly) {
    // Each redraw begins from the plain look, so moving from a decorated room to another one needs
    // no step of its own.
    UpdateDecoratedUI(false);
    const Ref<ZRoomData> room = CurrentRoom();
    const Ref<Config::RoomConfig::Row> row = room ? room->entry() : nullptr;
    if (!room || !row)
        return;
    const Ref<ZOwnedHousesData> houses = ownedHouses();
    // With no target left to reach, the text is the bare number, such as 250 instead of 250 / 200,
    // and the bar is full. This branch ignores progress and textOnly.
    if (room->IsBeautyEnough() || (houses && houses->isRoomTheLastOne(row))) {
        Handle<UiImage> bar = progressBar;
        if (room->decorated()) {
            UpdateDecoratedUI(true);
            PlayDecoratedEffect();
            bar = decoratedProgressBar;
        }
        if (bar)
            bar->fillAmount = 1;
        if (beautyDesc)
            beautyDesc->text = std::to_string(beauty);
        return;
    }
    // textOnly keeps the fill as it was, which lets InitDesc pass a progress of 0 without emptying
    // the bar.
    if (progressBar && !textOnly)
        progressBar->fillAmount = progress;
    if (beautyDesc)
        beautyDesc->text = fmt::format("{0} / {1}", beauty, row->BeautyNextRoom);
}

void ZBeautyValueComp::UpdateUi() {
    WriteBarAndText(_animationData.currentBeautyValue(), _animationData.currentProgress(), false);
    // What is still to be counted, so the gain shrinks as the total grows: at 107 on the way to
    // 130 it reads +23.
    const int left = _animationData.endBeautyValue() - _animationData.currentBeautyValue();
    const bool gain = _animationData.isIncreasing();
    const bool loss = _animationData.isDecreasing();
    if (increasingBeautyDelta) {
        increasingBeautyDelta->GetObject()->SetActive(gain);
        if (gain)
            increasingBeautyDelta->text = "+" + std::to_string(left);
    }
    if (decreasingBeautyDelta) {
        decreasingBeautyDelta->GetObject()->SetActive(loss);
        if (loss)
            decreasingBeautyDelta->text = std::to_string(left);
    }
    if (deltaBackground)
        deltaBackground->SetActive(gain || loss);
}

void ZBeautyValueComp::InitDesc() {
    const Ref<ZRoomData> room = CurrentRoom();
    if (room)
        WriteBarAndText(room->beautyValue(), 0, true);
}

void ZBeautyValueComp::UpdateDecoratedUI(bool isActive) {
    if (progressBar)
        progressBar->GetObject()->SetActive(!isActive);
    if (decoratedProgressBar)
        decoratedProgressBar->GetObject()->SetActive(isActive);
    if (decoratedIcon)
        decoratedIcon->GetObject()->SetActive(isActive);
}

void ZBeautyValueComp::PlayDecoratedEffect() {
    if (!_isMarkRoomDecorated)
        return;
    // A count-up redraws each frame, and without clearing the mark the effect would restart every
    // time. It is cleared before the handle check, so it is used up even where there is no effect
    // to play.
    _isMarkRoomDecorated = false;
    if (!decoratedFx)
        return;
    decoratedFx->GetObject()->SetActive(true);
    decoratedFx->Stop(true, true);
    decoratedFx->Play();
    // The handle is tested again because the effect may be gone when the delay ends.
    BehaviourExt::Delay(*this, decoratedFxSeconds, {this, [this] {
                                                        if (decoratedFx)
                                                            decoratedFx->GetObject()->SetActive(false);
                                                    }});
}

void ZBeautyValueComp::makeDeltaInvisible() {
    if (deltaBackground)
        deltaBackground->SetActive(false);
    if (increasingBeautyDelta)
        increasingBeautyDelta->GetObject()->SetActive(false);
    if (decreasingBeautyDelta)
        decreasingBeautyDelta->GetObject()->SetActive(false);
}

// Previews a gain through the labels alone. A running count-up sets the same labels in UpdateUi
// and so replaces the preview.
void ZBeautyValueComp::OnBeautyDelta(int beautyValueDelta) {
    if (beautyValueDelta == 0) {
        makeDeltaInvisible();
    } else if (beautyValueDelta > 0) {
        if (deltaBackground)
            deltaBackground->SetActive(true);
        if (increasingBeautyDelta) {
            increasingBeautyDelta->GetObject()->SetActive(true);
            increasingBeautyDelta->text = "+" + std::to_string(beautyValueDelta);
        }
        if (decreasingBeautyDelta)
            decreasingBeautyDelta->GetObject()->SetActive(false);
    }
}

void ZBeautyValueComp::OnClicked() {
    if (!isInOwnHome())
        return;
    // Init runs only if the pushed dialog turns out to be of the expected type.
    if (const Handle<ZUIManager> manager = FindComponent<ZUIManager>())
        if (const auto dialog = manager->PushDialog(ZMainBeautyDetailDialog::DialogName).As<ZMainBeautyDetailDialog>())
            dialog->Init();
}

int32_t ZBeautyValueComp::GetItemType() {
    return beautyItemType;
}

auto ZBeautyValueComp::Animation() const -> const AnimationData& {
    return _animationData;
}

bool ZBeautyValueComp::AnimationData::active() const {
    // Relies on the invalid start time being negative and on the clock not being so.
    return _startTime >= 0;
}

int ZBeautyValueComp::AnimationData::endBeautyValue() const {
    return _endBeautyValue;
}

bool ZBeautyValueComp::AnimationData::isIncreasing() const {
    return _isIncreasing;
}

bool ZBeautyValueComp::AnimationData::isDecreasing() const {
    return _isDecreasing;
}
