/*
 * Runs the coin and gem counters and keeps the list of places that flying rewards can head for. A
 * counter starts with Init, then FollowBalance, then ShowInitValue; after that, balance
 * announcements reach Sync through the `show` callback. Sync drops the count, writes it as plain
 * text or hands it to a waiting animation. Pause and animation events only leave state behind for
 * a later Sync, so they have to arrive before the balance change they concern.
 */
#include "playerdata/labels/ZUserResLabel.h"

#include "app/content/ZResourceManager.h"
#include "core/utils/GameUtils.h"
#include "events/PlayerData.h"
#include "platform/base/Service.h"
#include "platform/canvas/Graphics.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/Visuals.h"
#include "platform/widgets/Widget.h"

namespace {

std::string WholeNumber(int64_t count) {
    return GameUtils::ToLocalizedString(count, "F0");
}

} // namespace

// Fly destinations

void ZUserResourceTarget::Describe(Description<ZUserResourceTarget>& type) {
    type.Field("flyTarget", &ZUserResourceTarget::flyTarget)
        .Field("targetScale", &ZUserResourceTarget::targetScale)
        .Field("isTarget", &ZUserResourceTarget::isTarget);
}

void ZBoosterTarget::Describe(Description<ZBoosterTarget>& type) {
    type.Base<ZUserResourceTarget>();
}
REGISTER_COMPONENT(ZBoosterTarget);

void ZFurnitureTarget::Describe(Description<ZFurnitureTarget>& type) {
    type.Base<ZUserResourceTarget>();
}
REGISTER_COMPONENT(ZFurnitureTarget);

SceneObject* ZUserResourceTarget::GetFlyTarget() {
    return flyTarget ? flyTarget.Get() : GetObject();
}

Vec3 ZUserResourceTarget::FlyPoint() {
    if (anchor) {
        if (const Stage* stage = anchor->GetStage()) {
            // An anchor of 80 by 40 gives the local point (40, 20), which is taken to the stage
            // and from there to the screen. An anchor that is on no stage falls through to the fly
            // object instead.
            const Vec2 middle = stage->StageToScreen(anchor->LocalToStage(anchor->Size() * 0.5f));
            return {middle, 0};
        }
    }
    const SceneObject* object = GetFlyTarget();
    return object ? object->Position() : Vec3(0);
}

void ZUserResourceTarget::OnEnabled() {
    ZComponentBase::OnEnabled();
    Service<FlyTargets>().Add(*this);
}

void ZUserResourceTarget::OnDisabled() {
    Service<FlyTargets>().Remove(*this);
    ZComponentBase::OnDisabled();
}

void FlyTargets::Add(ZUserResourceTarget& target) {
    // Removing first keeps a single entry per target, and a target enabled again moves to the end,
    // which keeps the list in the order of enabling.
    Remove(target);
    targets.emplace_back(&target);
}

void FlyTargets::Remove(const ZUserResourceTarget& target) {
    // Handles whose target is gone are swept out in the same pass.
    std::erase_if(targets,
                  [&target](const Handle<ZUserResourceTarget>& kept) { return !kept || kept.Get() == &target; });
}

std::vector<Handle<ZUserResourceTarget>> FlyTargets::Live() {
    std::erase_if(targets, [](const Handle<ZUserResourceTarget>& kept) { return !kept; });
    // The caller gets a copy, so targets that come or go while it walks the list do not disturb
    // it.
    return targets;
}

void ZUserResourceTarget::PlayAddEffect(Vec3 position) {
    if (!GetObject())
        return;
    if (!_addEffect) {
        const Handle<SceneObject> effect =
            ZResourceManager::Instance()->CreateSync<SceneObject>(ADD_EFFECT_TEMPLATE, true);
        if (!effect)
            return;
        effect->SetParent(GetObject(), Keep::Local);
        _addEffect = effect->GetComponentInChildren<ParticleSystem>(Search::IncludeInactive);
        if (!_addEffect)
            return;
    }
    SceneObject& effect = *_addEffect->GetObject();
    effect.SetPosition(position);
    effect.SetActive(true);
    // Stopping first lets a burst that is still running start afresh when rewards arrive close
    // together.
    _addEffect->Stop(true, true);
    _addEffect->Play();
}

// Counters

void ZUserResLabel::SetInitValue(int64_t value) {
    // A separate flag marks the value as set, so 0 is a valid start too.
    _hasInitValue = true;
    _initValue = value;
}

int32_t ZUserResLabel::GetItemType() {
    return 0;
}

void ZUserResLabel::OnRunLabelSyncAnim() {}

// Has to run before ShowInitValue: it resets the display count, and would otherwise wipe out the
// value just recorded there.
void ZUserResLabel::Init() {
    _syncPause = false;
    _currentDisplayCount = NO_COUNT;
    ZGameEventComponent& events = GetEventComp();
    events.Listen<GameEvents::UserResSyncPause>({this, [this](GameEvents::UserResSyncPause* pause) {
                                                     // The event names a resource type, so a coin counter
                                                     // ignores a pause meant for gems.
                                                     if (static_cast<int32_t>(pause->type) == GetItemType())
                                                         _syncPause = true;
                                                 }});
    events.Listen<GameEvents::UserResSyncAnim>({this, [this](GameEvents::UserResSyncAnim* sync) {
                                                    if (static_cast<int32_t>(sync->type) != GetItemType())
                                                        return;
                                                    // Nothing moves yet; the animation waits for the
                                                    // next count that differs from the one shown.
                                                    _anim = sync->animInfo;
                                                    // The notice goes out after the animation is stored,
                                                    // so a balance announcement made in answer to it
                                                    // already finds the animation in place.
                                                    if (sync->notify)
                                                        GetEventComp().Send(
                                                            GameEvents::UserResNotify::Create(sync->type));
                                                }});
}

void ZUserResLabel::Sync(const Handle<TextField>& textField, int64_t count) {
    Sync({this,
          [textField](const std::string& text) {
              // The setter may be called by an animation after Sync has returned, so it holds its
              // own handle and tests it on each call.
              if (textField)
                  textField->SetText(text);
          }},
         count);
}

void ZUserResLabel::Sync(const Handle<UiText>& label, int64_t count) {
    Sync({this,
          [label](const std::string& text) {
              if (label)
                  label->text = text;
          }},
         count);
}

// With 100 shown, a count of 150 runs the waiting animation from 100 to 150, or is written at once
// if there is none.
void ZUserResLabel::Sync(ILabelUpdateAnim::Label setText, int64_t count) {
    // A pause swallows one update. If 150 is dropped while 100 is shown, the display count stays
    // at 100, so a later announcement of 150 still counts as a change. The test comes before the
    // comparison, so even an unchanged count uses up the pause.
    if (_syncPause) {
        _syncPause = false;
        return;
    }
    if (count == _currentDisplayCount)
        return;
    const int64_t from = _currentDisplayCount;
    // Recorded before the animation runs, so DisplayCount already gives the final count and a
    // repeated announcement does not start a second run.
    _currentDisplayCount = count;
    if (_anim)
        _anim->Run(this, setText, from, count);
    else
        setText(WholeNumber(count));
    // An animation serves one change. The early returns above skip this line, so a paused or
    // unchanged count leaves it waiting.
    _anim.reset();
}

void ZUserResLabel::FollowBalance(Callback<void(int64_t)> show) {
    ZGameEventComponent& events = GetEventComp();
    // The kind is decided once, at this call; a counter of another type listens to nothing here.
    if (GetItemType() == static_cast<int32_t>(Common::ItemType::coin))
        events.Listen<UserDataProps::Coin>({this, [show](UserDataProps::Coin* coin) { show(coin->count); }});
    else if (GetItemType() == static_cast<int32_t>(Common::ItemType::gem))
        events.Listen<UserDataProps::Gem>({this, [show](UserDataProps::Gem* gem) { show(gem->count); }});
}

void ZUserResLabel::ShowInitValue(Callback<void(int64_t)> show) {
    // The value takes the same path as an announcement, so it also becomes the number from which
    // the next change is counted.
    if (_hasInitValue)
        show(_initValue);
}

// Coins

int32_t ZUserCoinLabelF::GetItemType() {
    return static_cast<int32_t>(Common::ItemType::coin);
}

void ZUserCoinLabelF::OnStarted() {
    // The window has to set the field before the start; without it the counter never listens.
    if (!textField)
        return;
    Init();
    const Callback<void(int64_t)> show = {this, [this](int64_t count) { Sync(textField, count); }};
    FollowBalance(show);
    ShowInitValue(show);
}

void ZUserCoinLabelU::Describe(Description<ZUserCoinLabelU>& type) {
    type.Base<ZUserResourceTarget>();
}
REGISTER_COMPONENT(ZUserCoinLabelU);

int32_t ZUserCoinLabelU::GetItemType() {
    return static_cast<int32_t>(Common::ItemType::coin);
}

void ZUserCoinLabelU::OnStarted() {
    // This class has no field for the text, so the callback below keeps the handle.
    const Handle<UiText> label = GetObject()->GetComponent<UiText>();
    if (!label)
        return;
    Init();
    const Callback<void(int64_t)> show = {this, [this, label](int64_t count) { Sync(label, count); }};
    FollowBalance(show);
    ShowInitValue(show);
}

// Gems

int32_t ZUserGemLabelF::GetItemType() {
    return static_cast<int32_t>(Common::ItemType::gem);
}

void ZUserGemLabelF::OnStarted() {
    if (!textField)
        return;
    Init();
    // The callback reads `textField` when a count arrives, not now, so it writes to whichever
    // field is set at that moment.
    const Callback<void(int64_t)> show = {this, [this](int64_t count) { Sync(textField, count); }};
    FollowBalance(show);
    ShowInitValue(show);
}

void ZUserGemLabelU::Describe(Description<ZUserGemLabelU>& type) {
    type.Base<ZUserResourceTarget>();
}
REGISTER_COMPONENT(ZUserGemLabelU);

int32_t ZUserGemLabelU::GetItemType() {
    return static_cast<int32_t>(Common::ItemType::gem);
}

void ZUserGemLabelU::OnStarted() {
    label = GetObject()->GetComponent<UiText>();
    if (!label)
        return;
    Init();
    const Callback<void(int64_t)> show = {this, [this](int64_t count) { Sync(label, count); }};
    FollowBalance(show);
    ShowInitValue(show);
}

int64_t ZUserResLabel::DisplayCount() const {
    return _currentDisplayCount;
}
