#pragma once

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

class LayoutGroup;
class RectTransform;
template <class T>
class Description;

// Sizes this object's rectangle to what its target holds, plus an offset on both axes.
class SizeFitterForTransform : public Component {
public:
    static void Describe(Description<SizeFitterForTransform>& type);

    Vec2 GetPreferredSize();
    // 0 horizontal, 1 vertical.
    float FittingAxisSize(int axis);
    // Lays the target out now and takes its size; an axis that is not fitted still grows by its offset.
    void SyncSize();

    Handle<RectTransform> target;
    bool horizontal = false;
    bool vertical = false;
    Vec2 offset{0};

protected:
    void OnCreated() override;

private:
    Handle<LayoutGroup> contentSizeFitter;
    Handle<RectTransform> rectTransform;
};
