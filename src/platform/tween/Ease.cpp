/*
 * Turns a progress from 0 to 1 into an eased one by choosing a formula for the curve. The
 * in-curves are the base: most out-curves are the same curve turned round, 1 - in(1 - t), and
 * InOut joins two half-size copies at the middle. Nothing keeps state between calls.
 */
#include "platform/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float elasticPeriod = 0.3f;

// Four parabolas that each reach 1 where they meet: at t = 1 / 2.75 the first gives 7.5625 /
// 7.5625 = 1, and at t = 1 the last gives 0.125 squared + 0.984375 = 1. Changing one constant
// alone opens a gap between the arcs.
float OutBounce(float t) {
    constexpr float scale = 7.5625f;
    constexpr float width = 2.75f;
    if (t < 1 / width)
        return scale * t * t;
    if (t < 2 / width) {
        t -= 1.5f / width;
        return scale * t * t + 0.75f;
    }
    if (t < 2.5f / width) {
        t -= 2.25f / width;
        return scale * t * t + 0.9375f;
    }
    t -= 2.625f / width;
    return scale * t * t + 0.984375f;
}

float InElastic(float t) {
    // The formula alone gives about -0.0005 at 0, so the ends are pinned. Outside 0 to 1 the curve
    // holds its end value.
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0 : 1;
    const float shift = elasticPeriod / 4;
    return -std::pow(2.f, 10 * (t - 1)) * std::sin((t - 1 - shift) * 2 * pi / elasticPeriod);
}

float OutElastic(float t) {
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0 : 1;
    const float shift = elasticPeriod / 4;
    return std::pow(2.f, -10 * t) * std::sin((t - shift) * 2 * pi / elasticPeriod) + 1;
}

// Runs an in-curve over the first half and its mirror over the second.
template <class In>
float InOut(float t, In in) {
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

} // namespace

float Evaluate(Ease ease, float t, float overshoot) {
    const auto power = [](float exponent) { return [exponent](float x) { return std::pow(x, exponent); }; };
    const auto inSine = [](float x) { return 1 - std::cos(x * pi / 2); };
    // The power alone is about 0.001 at 0, so the start is set exactly.
    const auto inExpo = [](float x) { return x == 0 ? 0.f : std::pow(2.f, 10 * (x - 1)); };
    const auto inCirc = [](float x) { return 1 - std::sqrt(std::max(0.f, 1 - x * x)); };
    const auto inBack = [](float s) { return [s](float x) { return x * x * ((s + 1) * x - s); }; };
    const auto inBounce = [](float x) { return 1 - OutBounce(1 - x); };
    const auto out = [t](auto in) { return 1 - in(1 - t); };

    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return inSine(t);
    case Ease::OutSine: return out(inSine);
    case Ease::InOutSine: return InOut(t, inSine);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return InOut(t, power(2));
    case Ease::InCubic: return power(3)(t);
    case Ease::OutCubic: return out(power(3));
    case Ease::InOutCubic: return InOut(t, power(3));
    case Ease::InQuart: return power(4)(t);
    case Ease::OutQuart: return out(power(4));
    case Ease::InOutQuart: return InOut(t, power(4));
    case Ease::InQuint: return power(5)(t);
    case Ease::OutQuint: return out(power(5));
    case Ease::InOutQuint: return InOut(t, power(5));
    case Ease::InExpo: return inExpo(t);
    case Ease::OutExpo: return t == 1 ? 1 : 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo: return InOut(t, inExpo);
    case Ease::InCirc: return inCirc(t);
    case Ease::OutCirc: return out(inCirc);
    case Ease::InOutCirc: return InOut(t, inCirc);
    case Ease::InBack: return inBack(overshoot)(t);
    case Ease::OutBack: return out(inBack(overshoot));
    // InOut halves the dip below 0, so the overshoot is raised to make up for it: with the default
    // 1.70158, InBack and InOutBack both dip to about -0.1.
    case Ease::InOutBack: return InOut(t, inBack(overshoot * 1.525f));
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return OutElastic(t);
    case Ease::InOutElastic: return InOut(t, InElastic);
    case Ease::InBounce: return inBounce(t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return InOut(t, inBounce);
    }
    return t;
}
