/*
 * Runs queued effect animations against a clock that adds up frame times. Each animation is
 * stamped with the clock's reading when queued, started by the first update past its delay and
 * dropped by a later one. An animation and its stamp share an index in two lists, so both lists
 * must change together.
 */
#include "match3/view/ZAnimationPlayer.h"

#include "platform/base/Time.h"

ZTweenAnim::ZTweenAnim(TweenHandle tween) : _tween(std::move(tween)) {
    _tween.Pause();
    _delayTime = 0;
    _animTime = _tween.Delay() + _tween.Duration(true);
}

float ZTweenAnim::delayTime() const {
    return _delayTime;
}

float ZTweenAnim::animTime() const {
    return _animTime;
}

void ZTweenAnim::Play() {
    _tween.Play();
}

void ZTweenAnim::OnEnd() {}

void ZAnimationPlayer::Describe(Description<ZAnimationPlayer>& description) {}

ZAnimationPlayer& ZAnimationPlayer::AddAnim(const Ref<IEraseAnim>& anim) {
    if (!anim)
        return *this;
    _anims.push_back(anim);
    _animInfos.push_back(AnimInfo{_elpasedTime, false});
    return *this;
}

ZAnimationPlayer& ZAnimationPlayer::AddAnim(const std::vector<Ref<IEraseAnim>>& anims) {
    for (const Ref<IEraseAnim>& anim : anims)
        AddAnim(anim);
    return *this;
}

bool ZAnimationPlayer::isRunning() const {
    return !_anims.empty();
}

ZAnimationPlayer& ZAnimationPlayer::OnFinish(Action finish) {
    _onFinish = std::move(finish);
    if (!isRunning())
        DoFinish();
    return *this;
}

void ZAnimationPlayer::DoFinish() {
    if (!_onFinish)
        return;
    // Moved out and cleared before the call, so a new callback set from inside it is not wiped
    // afterwards.
    Action finish = std::move(_onFinish);
    _onFinish = {};
    finish();
}

void ZAnimationPlayer::Advance(float dt) {
    _elpasedTime += dt;
    UpdateAnims();
}

void ZAnimationPlayer::OnFrame() {
    Advance(Time::Delta());
}

void ZAnimationPlayer::UpdateAnims() {
    if (_anims.empty())
        return;
    std::vector<size_t> ended;
    // An animation that a Play adds to the queue waits for the next update.
    const size_t count = _anims.size();
    for (size_t i = 0; i < count; ++i) {
        const Ref<IEraseAnim> anim = _anims[i];
        AnimInfo& info = _animInfos[i];
        if (info.isRunning) {
            // Both times count from queuing: queued at 2.0 with delay 0.5 and length 1.0, it is
            // dropped from 3.5 on, however late it started.
            if (_elpasedTime >= info.startTime + anim->delayTime() + anim->animTime())
                ended.push_back(i);
        } else if (_elpasedTime >= info.startTime + anim->delayTime()) {
            anim->Play();
            // Indexed afresh because Play may queue an animation and reallocate the list, which
            // would leave info dangling.
            _animInfos[i].isRunning = true;
        }
    }
    // From the back, so an erase does not shift the indexes still to be visited.
    for (auto it = ended.rbegin(); it != ended.rend(); ++it) {
        const Ref<IEraseAnim> anim = _anims[*it];
        anim->OnEnd();
        _anims.erase(_anims.begin() + static_cast<std::ptrdiff_t>(*it));
        _animInfos.erase(_animInfos.begin() + static_cast<std::ptrdiff_t>(*it));
    }
    if (_anims.empty())
        DoFinish();
}

REGISTER_COMPONENT(ZAnimationPlayer);
