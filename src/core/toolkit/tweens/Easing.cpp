/*
 * Computes a value between start and end for a progress that normally runs from 0 to 1. The
 * functions keep no state and share one signature, so GetEasingFunction can pick one from a table
 * by the number of its EaseType. The "in" curves start slowly, the "out" curves mirror them, and
 * the "inOut" curves join a half of each at the middle. Only linear and spring clamp the progress;
 * the others put it into their formula as it is, and some go past start or end on purpose.
 */
#include "core/toolkit/tweens/Easing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float backOvershoot = 1.70158f;
constexpr float elasticPeriod = 0.3f;

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// The position in this table is the number of the EaseType: 0 gives easeInQuad, 21 linear, 31
// easeInOutElastic. Reordering either side alone would silently swap curves.
constexpr std::array<EasingFunction, 32> curves = {
    Easing::easeInQuad,     Easing::easeOutQuad,     Easing::easeInOutQuad,  Easing::easeInCubic,
    Easing::easeOutCubic,   Easing::easeInOutCubic,  Easing::easeInQuart,    Easing::easeOutQuart,
    Easing::easeInOutQuart, Easing::easeInQuint,     Easing::easeOutQuint,   Easing::easeInOutQuint,
    Easing::easeInSine,     Easing::easeOutSine,     Easing::easeInOutSine,  Easing::easeInExpo,
    Easing::easeOutExpo,    Easing::easeInOutExpo,   Easing::easeInCirc,     Easing::easeOutCirc,
    Easing::easeInOutCirc,  Easing::linear,          Easing::spring,         Easing::easeInBounce,
    Easing::easeOutBounce,  Easing::easeInOutBounce, Easing::easeInBack,     Easing::easeOutBack,
    Easing::easeInOutBack,  Easing::easeInElastic,   Easing::easeOutElastic, Easing::easeInOutElastic,
};

} // namespace

void Easing::GetEasingFunction(EaseType easeType, EasingFunction& ease) {
    // Stays null for a number outside the table, so the caller must test it before calling.
    ease = nullptr;
    const int index = static_cast<int>(easeType);
    if (index >= 0 && index < static_cast<int>(curves.size()))
        ease = curves.at(static_cast<size_t>(index));
}

float Easing::linear(float start, float end, float value) {
    return start + (end - start) * Clamp01(value);
}

float Easing::spring(float start, float end, float value) {
    // The clamp matters beyond the range itself: above 1, 1 - w would be negative and std::pow
    // with the exponent 2.2 would give NaN.
    float w = Clamp01(value);
    // The factor is 0 at 0 and 1 at 1, but passes the end on the way: at 0.5 it is about 1.05.
    w = (std::sin(w * pi * (0.2f + 2.5f * w * w * w)) * std::pow(1.0f - w, 2.2f) + w) * (1.0f + 1.2f * (1.0f - w));
    return start + (end - start) * w;
}

float Easing::easeInQuad(float start, float end, float value) {
    return (end - start) * value * value + start;
}

float Easing::easeOutQuad(float start, float end, float value) {
    return -(end - start) * value * (value - 2) + start;
}

float Easing::easeInOutQuad(float start, float end, float value) {
    const float d = end - start;
    // Doubled, so each half of the move runs over a length of 1. From 0 to 10, progress 0.25 gives
    // 1.25 and 0.75 gives 8.75.
    float u = value * 2;
    if (u < 1)
        return d / 2 * u * u + start;
    u -= 1;
    return -d / 2 * (u * (u - 2) - 1) + start;
}

float Easing::easeInCubic(float start, float end, float value) {
    return (end - start) * value * value * value + start;
}

float Easing::easeOutCubic(float start, float end, float value) {
    // Runs from -1 to 0, so the cube climbs from -1 to 0 and the added 1 lifts it to 0 to 1: at
    // 0.5 the factor is 0.875.
    const float u = value - 1;
    return (end - start) * (u * u * u + 1) + start;
}

float Easing::easeInOutCubic(float start, float end, float value) {
    const float d = end - start;
    float u = value * 2;
    if (u < 1)
        return d / 2 * u * u * u + start;
    // Shifts the second half to -1 to 0. At its start the bracket below is -1 + 2 = 1, which gives
    // d / 2, where the first half ended.
    u -= 2;
    return d / 2 * (u * u * u + 2) + start;
}

float Easing::easeInQuart(float start, float end, float value) {
    return (end - start) * value * value * value * value + start;
}

float Easing::easeOutQuart(float start, float end, float value) {
    const float u = value - 1;
    // An even power loses the sign of u, so the term is subtracted here where the cubic and
    // quintic curves add it: at 0.5 the factor is 1 - 0.0625 = 0.9375.
    return -(end - start) * (u * u * u * u - 1) + start;
}

float Easing::easeInOutQuart(float start, float end, float value) {
    const float d = end - start;
    float u = value * 2;
    if (u < 1)
        return d / 2 * u * u * u * u + start;
    u -= 2;
    return -d / 2 * (u * u * u * u - 2) + start;
}

float Easing::easeInQuint(float start, float end, float value) {
    return (end - start) * value * value * value * value * value + start;
}

float Easing::easeOutQuint(float start, float end, float value) {
    const float u = value - 1;
    return (end - start) * (u * u * u * u * u + 1) + start;
}

float Easing::easeInOutQuint(float start, float end, float value) {
    const float d = end - start;
    float u = value * 2;
    if (u < 1)
        return d / 2 * u * u * u * u * u + start;
    u -= 2;
    return d / 2 * (u * u * u * u * u + 2) + start;
}

float Easing::easeInSine(float start, float end, float value) {
    const float d = end - start;
    // A quarter of a cosine wave, turned over: at 0 the terms -d and d cancel, at 1 the cosine is
    // 0 and d remains.
    return -d * std::cos(value * (pi / 2)) + d + start;
}

float Easing::easeOutSine(float start, float end, float value) {
    return (end - start) * std::sin(value * (pi / 2)) + start;
}

float Easing::easeInOutSine(float start, float end, float value) {
    return -(end - start) / 2 * (std::cos(pi * value) - 1) + start;
}

float Easing::easeInExpo(float start, float end, float value) {
    // The power never reaches 0: at progress 0 the factor is 1/1024, so a move from 0 to 1024
    // begins at 1. It is exact at 1.
    return (end - start) * std::pow(2.0f, 10 * (value - 1)) + start;
}

float Easing::easeOutExpo(float start, float end, float value) {
    return (end - start) * (1 - std::pow(2.0f, -10 * value)) + start;
}

float Easing::easeInOutExpo(float start, float end, float value) {
    const float d = end - start;
    float u = value * 2;
    if (u < 1)
        return d / 2 * std::pow(2.0f, 10 * (u - 1)) + start;
    u -= 1;
    return d / 2 * (2 - std::pow(2.0f, -10 * u)) + start;
}

float Easing::easeInCirc(float start, float end, float value) {
    // A quarter circle: at 0.6 the root is 0.8 and the factor 0.2. Progress must stay within -1 to
    // 1, or the root of a negative number gives NaN.
    return -(end - start) * (std::sqrt(1 - value * value) - 1) + start;
}

float Easing::easeOutCirc(float start, float end, float value) {
    const float u = value - 1;
    return (end - start) * std::sqrt(1 - u * u) + start;
}

float Easing::easeInOutCirc(float start, float end, float value) {
    const float d = end - start;
    float u = value * 2;
    if (u < 1)
        return -d / 2 * (std::sqrt(1 - u * u) - 1) + start;
    // Brings u back to -1 to 0, which also keeps the root below real for progress up to 1.
    u -= 2;
    return d / 2 * (std::sqrt(1 - u * u) + 1) + start;
}

float Easing::easeOutBounce(float start, float end, float value) {
    const float d = end - start;
    float v = value;
    // Four parabolas with equal curvature. 7.5625 is 2.75 squared, so the first reaches the end
    // exactly at 1 / 2.75; each later one is centred on its own stretch and dips to 0.75, 0.9375
    // and 0.984375 of the way.
    if (v < 1 / 2.75f)
        return d * (7.5625f * v * v) + start;
    if (v < 2 / 2.75f) {
        v -= 1.5f / 2.75f;
        return d * (7.5625f * v * v + 0.75f) + start;
    }
    if (static_cast<double>(v) < 2.5 / 2.75) {
        v -= 2.25f / 2.75f;
        return d * (7.5625f * v * v + 0.9375f) + start;
    }
    v -= 2.625f / 2.75f;
    return d * (7.5625f * v * v + 0.984375f) + start;
}

float Easing::easeInBounce(float start, float end, float value) {
    const float d = end - start;
    // The "out" bounce with time and distance both reversed: from 0 to 10 at 0.5 it is 10 -
    // 7.65625 = 2.34375.
    return d - easeOutBounce(0, d, 1 - value) + start;
}

float Easing::easeInOutBounce(float start, float end, float value) {
    const float d = end - start;
    // Each half plays a whole bounce at double speed over half the distance; the second starts
    // from d * 0.5.
    if (value < 0.5f)
        return easeInBounce(0, d, value * 2) * 0.5f + start;
    return easeOutBounce(0, d, value * 2 - 1) * 0.5f + d * 0.5f + start;
}

float Easing::easeInBack(float start, float end, float value) {
    const float s = backOvershoot;
    // Negative while value is below s / (s + 1), so the move first backs away from start, by about
    // a tenth of the distance near 0.42.
    return (end - start) * value * value * ((s + 1) * value - s) + start;
}

float Easing::easeOutBack(float start, float end, float value) {
    const float s = backOvershoot;
    const float u = value - 1;
    return (end - start) * (u * u * ((s + 1) * u + s) + 1) + start;
}

float Easing::easeInOutBack(float start, float end, float value) {
    // Each half covers only d / 2, so a larger s is needed to keep the swing near a tenth of the
    // whole distance.
    const float s = backOvershoot * 1.525f;
    const float d = end - start;
    float u = value * 2;
    if (u < 1)
        return d / 2 * (u * u * ((s + 1) * u - s)) + start;
    u -= 2;
    return d / 2 * (u * u * ((s + 1) * u + s) + 2) + start;
}

float Easing::easeInElastic(float start, float end, float value) {
    const float d = end - start;
    const float p = elasticPeriod;
    // A quarter period. It puts the sine at -1 when u is 0, which makes the formula land on the
    // end.
    const float s = p / 4;
    // Returned directly because the formula gives a small remainder here, about d / 2048.
    if (value == 0)
        return start;
    if (value == 1)
        return start + d;
    const float u = value - 1;
    return -(d * std::pow(2.0f, 10 * u) * std::sin((u - s) * (2 * pi) / p)) + start;
}

float Easing::easeOutElastic(float start, float end, float value) {
    const float d = end - start;
    const float p = elasticPeriod;
    const float s = p / 4;
    if (value == 0)
        return start;
    if (value == 1)
        return start + d;
    // A swing around the end that shrinks as the power falls; at 0 it is -d and cancels the added
    // d.
    return d * std::pow(2.0f, -10 * value) * std::sin((value - s) * (2 * pi) / p) + d + start;
}

float Easing::easeInOutElastic(float start, float end, float value) {
    const float d = end - start;
    const float p = elasticPeriod;
    const float s = p / 4;
    if (value == 0)
        return start;
    float u = value * 2;
    // An exact comparison is enough: progress 1 doubled is exactly 2.
    if (u == 2)
        return start + d;
    if (u < 1) {
        u -= 1;
        return -0.5f * (d * std::pow(2.0f, 10 * u) * std::sin((u - s) * (2 * pi) / p)) + start;
    }
    // At the middle u is 0 and the sine -1, so this half begins at d - d / 2, where the first one
    // stops.
    u -= 1;
    return d * std::pow(2.0f, -10 * u) * std::sin((u - s) * (2 * pi) / p) * 0.5f + d + start;
}
