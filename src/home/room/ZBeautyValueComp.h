#pragma once

#include "playerdata/labels/ZUserResLabel.h"

class ParticleSystem;
class SceneObject;
class UiImage;
class UiText;
class ZOwnedHousesData;
class ZRoomData;
template <class T>
class Description;

// The current room's beauty against the beauty that opens the next room, on a canvas screen: "{0} / {1}" and a bar,
// counting up briefly after a choice raised it, with the gain beside it, a decorated look once the room is done, and
// the beauty detail dialog on a tap. Beauty points fly to it.
class ZBeautyValueComp : public ZUserResLabel {
public:
    static void Describe(Description<ZBeautyValueComp>& type);

    // The item type of beauty.
    static constexpr int beautyItemType = 4;

    // The running count-up.
    class AnimationData {
    public:
        static constexpr int INVALID_INT_VALUE = -1;
        static constexpr float INVALID_FLOAT_VALUE = -1.0f;
        static constexpr float ANIMATION_DURATION = 0.4f;

        void Start(int startBeautyValue, int endBeautyValue, float startProgress, float endProgress);
        // Back to the invalid values; announces that the shown gain is over.
        void Reset();
        // Resets once the count-up has run its time.
        void progress();

        bool active() const;
        float currentPercent() const;
        int currentBeautyValue() const;
        int endBeautyValue() const;
        float currentProgress() const;
        bool isIncreasing() const;
        bool isDecreasing() const;

    private:
        float _startTime = INVALID_FLOAT_VALUE;
        int _startBeautyValue = INVALID_INT_VALUE;
        int _endBeautyValue = INVALID_INT_VALUE;
        float _startProgress = INVALID_FLOAT_VALUE;
        float _endProgress = INVALID_FLOAT_VALUE;
        bool _isIncreasing = false;
        bool _isDecreasing = false;
    };

    Ref<ZOwnedHousesData> ownedHouses() const;
    bool isInOwnHome() const;
    int32_t GetItemType() override;

    void OnBeautyValueChanged();
    void InitDesc();
    void UpdateUi();
    void UpdateDecoratedUI(bool isActive);
    void PlayDecoratedEffect();
    void makeDeltaInvisible();
    void OnClicked();
    const AnimationData& Animation() const;

    Handle<UiImage> progressBar;
    Handle<UiText> beautyDesc;
    Handle<UiText> increasingBeautyDelta;
    Handle<UiText> decreasingBeautyDelta;
    Handle<SceneObject> deltaBackground;
    Handle<UiImage> decoratedProgressBar;
    Handle<UiImage> decoratedIcon;
    Handle<ParticleSystem> decoratedFx;

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;

private:
    Ref<ZRoomData> CurrentRoom() const;
    // Steps 1 to 3 of a refresh; gives whether the bar and text were written from the final look.
    void WriteBarAndText(int beauty, float progress, bool textOnly);
    void OnBeautyDelta(int beautyValueDelta);

    AnimationData _animationData;
    bool _isMarkRoomDecorated = false;
};
