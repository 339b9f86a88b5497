#pragma once

#include "platform/base/NamedEnum.h"

// The shapes that a tween's progress can follow. Templates and tables name them as written here.
NAMED_ENUM(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InQuart,
           OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo, InCirc, OutCirc, InOutCirc,
           InBack, OutBack, InOutBack, InElastic, OutElastic, InOutElastic, InBounce, OutBounce, InOutBounce);

// How far along a curve is at `t` (0 at the start, 1 at the end). The back curves overshoot by `overshoot`, the elastic
// ones swing past the ends; nothing is clamped, so a `t` outside 0 to 1 extrapolates.
float Evaluate(Ease ease, float t, float overshoot = 1.70158f);
