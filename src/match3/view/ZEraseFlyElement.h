#pragma once

#include "platform/scene/Component.h"

#include <string>

class SpriteRenderer;
class ZEraseElement;
class ZEraseMapBoard;
template <class T>
class Description;

// The picture of a piece in flight: the piece over its shadow, lifted on a parabola while its effect object carries
// it across the screen.
class ZEraseFlyElement : public Component {
public:
    static void Describe(Description<ZEraseFlyElement>& description);

    void SetElement(const ZEraseElement& e);
    void SetCurrencyElement(const ZEraseElement& e);
    void SetSortingOrder(int layer, int order);
    // The lift peaks at `height` units halfway through; the board is not used.
    void FlyUpWithDuration(float duration, float height, const ZEraseMapBoard* mapBoard);
    // Shows the lift at progress t from 0 to 1.
    void ShowLift(float t, float height);

    Handle<SpriteRenderer> mainIcon;
    Handle<SpriteRenderer> shadowIcon;
    std::string IconPath = "Match3/Texture/elements/";

private:
    void SetSprite(const std::string& path);
};
