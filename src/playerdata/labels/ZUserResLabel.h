#pragma once

#include "platform/base/Geometry.h"
#include "schema/records/Common.h"
#include "ui/effects/NumberAnim.h"
#include "ui/views/ZViewBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ParticleSystem;
class TextField;
class Widget;
class UiText;
template <class T>
class Description;

// A place on screen that flying reward icons head for, which marks their arrival with a little burst.
class ZUserResourceTarget : public ZComponentBase {
public:
    static constexpr const char* ADD_EFFECT_TEMPLATE = "prefabs/Effects/FX/Fx_ADD";

    static void Describe(Description<ZUserResourceTarget>& type);

    // The object the icons fly to: `flyTarget`, else this object.
    virtual SceneObject* GetFlyTarget();
    // Where the icons land, in screen points: the middle of `anchor` for a counter that a widget carries, else the
    // fly object's position.
    Vec3 FlyPoint();
    // Plays the arrival burst at a world position; the effect is made on first use and reused.
    virtual void PlayAddEffect(Vec3 position);

    Handle<SceneObject> flyTarget;
    // The scale the counter takes while icons arrive.
    float targetScale = 1;
    // Only counters with it set are chosen as destinations.
    bool isTarget = true;
    // The widget that carries this counter, for counters of designed packages; such a counter lies outside every
    // window's tree, so it is found through `FlyTargets`.
    Handle<Widget> anchor;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Handle<ParticleSystem> _addEffect;
};

// Where flying boosters land, such as the booster button of the level's HUD.
class ZBoosterTarget : public ZUserResourceTarget {
public:
    static void Describe(Description<ZBoosterTarget>& type);
};

// Where furniture and furniture group rewards fly to; it has no behaviour of its own.
class ZFurnitureTarget : public ZUserResourceTarget {
public:
    static void Describe(Description<ZFurnitureTarget>& type);
};

// The destinations that toolkit widgets carry, in the order they were enabled.
class FlyTargets {
public:
    void Add(ZUserResourceTarget& target);
    void Remove(const ZUserResourceTarget& target);
    // The live ones, oldest first.
    std::vector<Handle<ZUserResourceTarget>> Live();

private:
    std::vector<Handle<ZUserResourceTarget>> targets;
};

// A counter of one resource. It follows the resource's property on the bus, counts changes up or down when a
// reward animation asks it to, and holds a change back while the reward is still flying towards it.
class ZUserResLabel : public ZUserResourceTarget, public ILabelAnimOwner {
public:
    // Shown before the first announcement, so that the first one always shows.
    static constexpr int64_t NO_COUNT = -111111111;

    // Starts from this value rather than the balance; set before the counter starts.
    void SetInitValue(int64_t value);
    // The item type this counter shows: 0 here, the leaves answer theirs.
    virtual int32_t GetItemType();
    void OnRunLabelSyncAnim() override;

    int64_t DisplayCount() const;

protected:
    // Starts following the reward animations.
    void Init();
    void Sync(const Handle<TextField>& textField, int64_t count);
    void Sync(const Handle<UiText>& label, int64_t count);
    // The common step of both forms: whether to show `count`, and how.
    void Sync(ILabelUpdateAnim::Label setText, int64_t count);
    // Listens to the property of the counter's kind; each announcement shows its count through `show`.
    void FollowBalance(Callback<void(int64_t)> show);
    void ShowInitValue(Callback<void(int64_t)> show);

    int64_t _currentDisplayCount = NO_COUNT;
    Ref<ILabelUpdateAnim> _anim;
    bool _syncPause = false;
    bool _hasInitValue = false;
    int64_t _initValue = 0;
};

// The coin counters: for a designed package (`F`, its text field set by the window) and for a canvas (`U`, the text
// of its own object).
class ZUserCoinLabel : public ZUserResLabel {};

class ZUserCoinLabelF : public ZUserCoinLabel {
public:
    int32_t GetItemType() override;

    Handle<TextField> textField;

protected:
    void OnStarted() override;
};

class ZUserCoinLabelU : public ZUserCoinLabel {
public:
    static void Describe(Description<ZUserCoinLabelU>& type);
    int32_t GetItemType() override;

protected:
    void OnStarted() override;
};

// The gem counters, in the same two forms.
class ZUserGemLabel : public ZUserResLabel {};

class ZUserGemLabelF : public ZUserGemLabel {
public:
    int32_t GetItemType() override;

    Handle<TextField> textField;

protected:
    void OnStarted() override;
};

class ZUserGemLabelU : public ZUserGemLabel {
public:
    static void Describe(Description<ZUserGemLabelU>& type);
    int32_t GetItemType() override;

    Handle<UiText> label;

protected:
    void OnStarted() override;
};
