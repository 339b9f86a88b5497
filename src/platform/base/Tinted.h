#pragma once

#include "platform/base/Color.h"

// Something drawn in a colour that tweens and fades may drive: sprites, text and the like.
class Tinted {
public:
    virtual ~Tinted() = default;

    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;
};
