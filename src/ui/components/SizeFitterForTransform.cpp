/*
 * Copies the size of a target rectangle onto this object's own, axis by axis and on demand:
 * nothing here runs by itself after creation, so a caller asks for it when the target's content
 * changes. A layout group found on the target supplies its preferred size; without one the
 * target's plain size is used.
 */
#include "ui/components/SizeFitterForTransform.h"

#include "platform/base/Log.h"
#include "platform/canvas/Layout.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"

void SizeFitterForTransform::Describe(Description<SizeFitterForTransform>& type) {
    type.Field("target", &SizeFitterForTransform::target)
        .Field("horizontal", &SizeFitterForTransform::horizontal)
        .Field("vertical", &SizeFitterForTransform::vertical)
        .Field("offset", &SizeFitterForTransform::offset);
}
REGISTER_COMPONENT(SizeFitterForTransform);

void SizeFitterForTransform::OnCreated() {
    rectTransform = GetObject()->GetOrAddComponent<RectTransform>();
    // Looked up only here, so a target assigned later does not change which group is measured.
    if (target)
        contentSizeFitter = target->GetObject()->GetComponent<LayoutGroup>();
}

float SizeFitterForTransform::FittingAxisSize(int axis) {
    if (contentSizeFitter)
        return contentSizeFitter->PreferredSize()[axis];
    return target ? target->Size()[axis] : 0;
}

Vec2 SizeFitterForTransform::GetPreferredSize() {
    return {FittingAxisSize(0), FittingAxisSize(1)};
}

void SizeFitterForTransform::SyncSize() {
    // The group is arranged before its preferred size is read below.
    if (contentSizeFitter)
        contentSizeFitter->Arrange();
    const Vec2 current = rectTransform->Size();
    // From 100 x 40 with only vertical on, a fitted height of 60 and an offset of 10 x 5, the
    // result is 110 x 65.
    const Vec2 size{(horizontal ? FittingAxisSize(0) : current.x) + offset.x,
                    (vertical ? FittingAxisSize(1) : current.y) + offset.y};
    rectTransform->SetSize(size);
    Log::Info("SyncSize " + std::to_string(size.x) + " x " + std::to_string(size.y));
}
