#pragma once

#include "core/time/DateTime.h"
#include "platform/animation/Animator.h"
#include "platform/base/Callback.h"
#include "platform/base/Geometry.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Random.h"
#include "platform/base/Routine.h"
#include "platform/canvas/Layout.h"
#include "platform/canvas/ScrollView.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Colours that log lines may name.
NAMED_ENUM(ColorOfLog, aqua, black, blue, brown, darkblue, green, grey, lightblue, lime, magenta, maroon, navy, olive,
           orange, purple, red, silver, teal, white, yellow);

// The older family of helpers, kept beside GameUtils: objects, texts, routines, parsing, stamps and chance.
class CommonUtils {
public:
    // Objects
    template <class T>
    static Handle<T> MustGetComponent(SceneObject& owner) {
        return owner.GetOrAddComponent<T>();
    }
    static void DestroyAllChildren(SceneObject& rootTransform);
    // Nothing for an absent object.
    static void SetVisible(SceneObject* obj, bool visible);
    // Places `obj` under `parent` at its origin, unrotated and unscaled; nothing unless both are given.
    static void AddChild(SceneObject* parent, SceneObject* obj);

    // Texts. FirstCharToUpper throws std::out_of_range for an empty text.
    static std::string FirstCharToUpper(std::string_view str);
    // In linear time, whatever the text.
    static bool IsEmail(const std::optional<std::string>& email);
    static void Log(std::string_view s, ColorOfLog color);
    static void LogError(std::string_view s);
    // RRGGBBAA.
    static std::string ToHexColor(ColorOfLog color);

    // Routines, which the caller starts on one of its components.

    // Nothing when the action is absent.
    static Routine DelayWork(float delayTime, Action action);
    // Runs the action within the starting call when `delayFrame` is 0 or less.
    static Routine DelayWorkFrame(int delayFrame, Action action);
    // Reports the game time elapsed, from 0 and below `time`, once a frame, then finishes.
    static Routine ProgressWork(float time, Callback<void(float)> time_cb, Action finish_cb);
    // Moves a value from `from` to `to` in steps of a thirtieth of a second through `setValue`, then calls back.
    // A time shorter than one step sets `to` and calls back at once.
    static Routine DoProgressJump(Callback<void(float)> setValue, float from, float to, float time, Action callBack);
    static Routine SetActivityLayoutVertical();
    // Plays a state, waits for its length (at most `alter_time` when that is above 0), then plays the closing state
    // when one is named and calls `onEnd`.
    static Routine PlayAnimation(Handle<Animator> animator, std::string playAnimName, std::string endAnimName,
                                 Action onEnd, float alter_time);
    // Tweens. A delayed call logs what its callback throws and goes on; killing the tween cancels the call.
    static TweenHandle DelayedCall(float delay, Action callback, bool ignoreTimeScale);
    // Scales `transform` to 1 over the delay and calls `action` when that ends.
    static TweenHandle TransformDelayWork(SceneObject& transform, float delayTime, Action action);
    // Pops a window part open from nothing; with `adjustPad` it ends smaller on squarer screens: the one the game
    // runs on, or one of the given size.
    static SequenceHandle TweenOpen(SceneObject& t, bool adjustPad);
    static SequenceHandle TweenOpen(SceneObject& t, bool adjustPad, int screenWidth, int screenHeight);
    // A bounce, then `callback`, which must be given.
    static SequenceHandle TweenClose(SceneObject& t, Action callback);
    static SequenceHandle TweenBuyBoost(SceneObject& t);
    // The press effect, on `transform` or on the tagged objects below it. A press during a running effect starts
    // again from the scale the object had before the effect. Each target needs a parent and a grandparent, whose
    // names make up its key.
    static void DoScale(SceneObject& transform, std::string_view doScaleKey, bool checkTag);
    // The objects tagged "DoScale" in the active part of the subtree, parents first.
    static std::vector<Handle<SceneObject>> FindDoScaleChildren(SceneObject& rootTS);
    // Starts the object's rig over on its first animation, once, posed `time` seconds in. Nothing without a rig that
    // has its data.
    static void ResetSkeletonAnim(SceneObject* ts, float time);

    // Screen shape, from the screen's size in pixels and its density.
    static constexpr float padRatio = 0.62f;
    static bool IsWideScreenDevice(int width, int height);
    static bool IsFullScreenIOS();
    // The longer side at most 1.605 times the shorter: 16:10 or squarer.
    static bool IsLE_16_10(int width, int height);
    static bool IsPad(int width, int height);
    static float Px2Dp(float px, float dpi);
    static float Dp2Px(float dp, float dpi);
    // The horizontal scroll position from 0 to 1 that brings a point at `x` in the content's space into view;
    // 0 when the content is no wider than the view.
    static float CalculateHorizontalNormalizedPosition(float x, float viewWidth, float contentWidth);
    // The same for a point of the target: its left edge at `alignment` 0, its centre at 0.5, its right edge at 1.
    static float CalculateHorizontalNormalizedPosition(ScrollView& scrollRect, SceneObject& targetRectTransform,
                                                       float alignment);
    // Scrolls the view sideways to that position.
    static void HorizontallyAlign(ScrollView& scrollRect, SceneObject& targetRectTransform, float alignment);
    // The same tests of the screen that the game runs on.
    static bool IsWideScreenDevice();
    static bool IsLE_16_10();
    static bool IsPad();
    static float Px2Dp(float px);
    static float Dp2Px(float dp);

    // Scrolls a grid list down or up to the row of the first visible cell that `isTargetCell` picks, over
    // `scrollFrames` sixtieths of a second (at once for 0), no further than the end of the content. `content` is the
    // view's content and carries the grid layout; `colsPerRow` is at least 1.
    template <class Controller, class Target>
    static void ScrollVertically2Cell(const std::vector<Controller>& controllers, const Target& target,
                                      const std::function<bool(const Controller&)>& isCellVisible,
                                      const std::function<bool(const Controller&, const Target&)>& isTargetCell,
                                      ScrollView& scrollRect, SceneObject& content, float viewportHeight,
                                      int colsPerRow, int scrollFrames) {
        const int visible = static_cast<int>(std::ranges::count_if(controllers, isCellVisible));
        const int rows = (visible + colsPerRow - 1) / colsPerRow;
        const LayoutGroup& grid = *content.GetComponent<LayoutGroup>();
        const float cellHeight = grid.cellSize.y;
        const int shownRows = static_cast<int>(viewportHeight / cellHeight);
        int e = 0;
        for (const Controller& controller : controllers) {
            if (!isCellVisible(controller))
                continue;
            if (isTargetCell(controller, target)) {
                const int targetRow = std::min(e / colsPerRow, std::max(rows - shownRows, 0));
                float height = RectOf(content).Size().y;
                if (height <= 1)
                    height = static_cast<float>(rows) * (cellHeight + grid.spacing);
                const float y = std::min(static_cast<float>(targetRow) * (cellHeight + grid.spacing),
                                         std::max(0.f, height - viewportHeight));
                ScrollToOffset(scrollRect, y, static_cast<float>(scrollFrames) / framesPerSecond);
                return;
            }
            ++e;
        }
    }

    // Parsing. RewardStringToData throws std::invalid_argument for a part that is not a number.
    static std::map<int, int> RewardStringToData(std::string_view rewardString, char splitChar1, char splitChar2);
    // 0, with the failure logged, for anything that is not a 32-bit number; 0 for nothing.
    static int StringToInt(std::optional<std::string_view> x);
    static std::vector<int> StringToIntList(std::optional<std::string_view> str);
    // Adds the entries of `second` whose keys `first` lacks.
    template <class Map>
    static void Merge(Map* first, const Map* second) {
        if (!first || !second)
            return;
        for (const auto& [key, value] : *second)
            if (!first->contains(key))
                first->emplace(key, value);
    }

    // Stamps in milliseconds. GetCurTime counts the local wall-clock reading as if it were UTC.
    static int64_t GetTimeStamp();
    static int64_t GetUTCTime();
    static int64_t GetCurTime();
    static int64_t ConvertDateTimeToTimeStamp(DateTime date);
    static DateTime ConvertFromUnixTimestamp(int64_t timestamp);
    // Whether the date of `cur_day` lies before that of `n_day`.
    static bool IsDateTimeNextDayLeast(DateTime n_day, DateTime cur_day);
    // The boundary is `next_clock` o'clock on the day after the stamp's date.
    static bool IsTimeOverNextClock(int64_t timestamp, int next_clock);
    static TimeSpan TimeDiffToNextClock(int64_t timestamp, int next_clock);
    static std::string ConvertMSDiff2Time(int64_t diff);
    static std::string GetLeftTimeString(TimeSpan ts);
    static std::string FormatLongToTimeStr(int64_t l, bool usingFullFormat);
    static std::string ConvertDateNumber(int number);

    // Chance
    template <class T>
    static std::vector<T> RandomSortList(const std::vector<T>& ListT) {
        RandomSource random(ClockSeed());
        std::vector<T> sorted;
        for (const T& item : ListT)
            sorted.insert(sorted.begin() + random.Range(0, static_cast<int>(sorted.size()) + 1), item);
        return sorted;
    }
    // `count` distinct numbers from `min` up to but excluding `max`; throws std::out_of_range when impossible.
    static std::vector<int> GenerateRandom(int count, int min, int max);
    static RandomSource& GetRandomer();
    static bool IsLevelUnlocked(int lid);

private:
    static uint64_t ClockSeed();
    static constexpr float framesPerSecond = 60;
    // Moves the view's vertical scroll offset to `y`, over `seconds` or at once for 0.
    static void ScrollToOffset(ScrollView& scrollRect, float y, float seconds);
};

// Moves objects over time.
class CommonCoroutine {
public:
    // In a straight line to the world position over `sec` seconds of game time.
    static Routine MoveToForSec(Handle<SceneObject> trans, Vec3 worldPosition, float sec);
};

// Screen tests by their older name.
class OYUtils {
public:
    static bool isPadSize(int width, int height);
    static bool isPadSize();
};
