/*
 * Gives each easing curve a name and a plain function, so that a component can store its curve as
 * an EaseType and look up the function when it needs it. PlimsaTween does so once per run, after
 * its delay, and keeps the pointer. On each running frame it then calls the curve with 0 and 1 as
 * the ends and gets back a fraction, which it applies to its own start and target. The functions
 * share one signature and need no object, so one can stand in for another.
 */
#pragma once

#include "platform/base/NamedEnum.h"

// Apart from punch, each entry has a function of the same name in Easing. A new curve needs an
// entry here, a function with the EasingFunction signature and a case in GetEasingFunction.
NAMED_ENUM(EaseType, easeInQuad, easeOutQuad, easeInOutQuad, easeInCubic, easeOutCubic, easeInOutCubic, easeInQuart,
           easeOutQuart, easeInOutQuart, easeInQuint, easeOutQuint, easeInOutQuint, easeInSine, easeOutSine,
           easeInOutSine, easeInExpo, easeOutExpo, easeInOutExpo, easeInCirc, easeOutCirc, easeInOutCirc, linear,
           spring, easeInBounce, easeOutBounce, easeInOutBounce, easeInBack, easeOutBack, easeInOutBack, easeInElastic,
           easeOutElastic, easeInOutElastic, punch);

// A curve from `start` to `end` over a progress `value` that normally runs from 0 to 1.
using EasingFunction = float (*)(float start, float end, float value);

// The toolkit's easing curves, in single precision. Only linear and spring clamp their progress; the others go on
// past 0 and 1.
class Easing {
public:
    // Nothing for punch, which has no curve, and for values outside the enumeration.
    static void GetEasingFunction(EaseType easeType, EasingFunction& ease);

    // PlimsaTween also falls back to this one when the lookup yields no function. From 10 to 20, a
    // progress of 0.25 gives 12.5.
    static float linear(float start, float end, float value);
    static float spring(float start, float end, float value);
    // In curves start slowly, Out curves end slowly and InOut curves do both.
    static float easeInQuad(float start, float end, float value);
    static float easeOutQuad(float start, float end, float value);
    static float easeInOutQuad(float start, float end, float value);
    static float easeInCubic(float start, float end, float value);
    static float easeOutCubic(float start, float end, float value);
    static float easeInOutCubic(float start, float end, float value);
    static float easeInQuart(float start, float end, float value);
    static float easeOutQuart(float start, float end, float value);
    static float easeInOutQuart(float start, float end, float value);
    static float easeInQuint(float start, float end, float value);
    static float easeOutQuint(float start, float end, float value);
    static float easeInOutQuint(float start, float end, float value);
    static float easeInSine(float start, float end, float value);
    static float easeOutSine(float start, float end, float value);
    static float easeInOutSine(float start, float end, float value);
    static float easeInExpo(float start, float end, float value);
    static float easeOutExpo(float start, float end, float value);
    static float easeInOutExpo(float start, float end, float value);
    static float easeInCirc(float start, float end, float value);
    static float easeOutCirc(float start, float end, float value);
    static float easeInOutCirc(float start, float end, float value);
    static float easeInBounce(float start, float end, float value);
    static float easeOutBounce(float start, float end, float value);
    static float easeInOutBounce(float start, float end, float value);
    // Back and elastic curves can leave the range from `start` to `end` even while the progress is
    // within 0..1, so a caller that needs a bounded result has to clamp it.
    static float easeInBack(float start, float end, float value);
    static float easeOutBack(float start, float end, float value);
    static float easeInOutBack(float start, float end, float value);
    static float easeInElastic(float start, float end, float value);
    static float easeOutElastic(float start, float end, float value);
    static float easeInOutElastic(float start, float end, float value);
};
