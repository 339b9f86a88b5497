#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Description.h"
#include "platform/tween/Tween.h"

#include <vector>

// What the player sees of one effect, played on frame time beside the rules that decided it.
class IEraseAnim {
public:
    virtual ~IEraseAnim() = default;
    // Seconds between queuing and start.
    virtual float delayTime() const = 0;
    // Seconds from start to end.
    virtual float animTime() const = 0;
    virtual void Play() = 0;
    // Once, when the player drops the animation.
    virtual void OnEnd() = 0;
};

// An effect animation made of one tween, held still until the player starts it.
class ZTweenAnim : public IEraseAnim {
public:
    explicit ZTweenAnim(TweenHandle tween);

    float delayTime() const override;
    float animTime() const override;
    void Play() override;
    void OnEnd() override;

private:
    TweenHandle _tween;
    float _delayTime = 0;
    float _animTime = 0;
};

// Plays a board's effect animations in the order they were queued, each after its delay, and drops each once its
// time is over.
class ZAnimationPlayer : public Component {
public:
    static void Describe(Description<ZAnimationPlayer>& description);

    // A null animation is ignored.
    ZAnimationPlayer& AddAnim(const Ref<IEraseAnim>& anim);
    ZAnimationPlayer& AddAnim(const std::vector<Ref<IEraseAnim>>& anims);
    // Queued or playing.
    bool isRunning() const;
    // Called once when the last animation is dropped, at once when none runs; replaces an earlier one.
    ZAnimationPlayer& OnFinish(Action finish);
    void DoFinish();
    // One frame of the given length; the engine's frame calls it with the frame time.
    void Advance(float dt);

    void OnFrame() override;

private:
    struct AnimInfo {
        float startTime = 0;
        bool isRunning = false;
    };

    void UpdateAnims();

    float _elpasedTime = 0;
    std::vector<Ref<IEraseAnim>> _anims;
    std::vector<AnimInfo> _animInfos;
    Action _onFinish;
};
