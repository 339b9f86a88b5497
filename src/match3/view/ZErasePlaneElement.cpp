/*
 * Drives three small scene components: a plane's shadow, a tile in a stack of collected pieces,
 * and a sortable HUD sprite. The shadow hangs on one number from 0 to 1, which a tween feeds into
 * ShowShadow to set both its offset and its size. The tile keeps its place in an index, and a
 * change of place first updates the sprite's sorting order and then slides the object.
 */
#include "match3/view/ZErasePlaneElement.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr float SHADOW_DROP_TIME = 0.5f;
constexpr float SHADOW_DROP = 256;
constexpr float SHADOW_SHRINK = 0.2f;
constexpr float STACK_STEP = 256;
constexpr float STACK_MOVE_TIME = 0.1f;
constexpr int STACK_ORDER = 2000;

} // namespace

void ZErasePlaneElement::Describe(Description<ZErasePlaneElement>& description) {
    description.Field("shadow", &ZErasePlaneElement::shadow)
        .Field("main", &ZErasePlaneElement::main)
        .Field("shadowSprite", &ZErasePlaneElement::shadowSprite);
}

void ZErasePlaneElement::SetShadow(float duration) {
    const auto step = [this](float t) { ShowShadow(t); };
    // The two ramps take 0.5 s each and the wait fills the rest, so a duration of 2 holds the full
    // drop for 1 s. Below 1 s the wait is clamped to 0.
    Tweens::NewSequence()
        .SetTarget(GetObject())
        .Append(Tweens::Value(0, 1, SHADOW_DROP_TIME, {this, step}))
        .AppendInterval(std::max(duration - 2 * SHADOW_DROP_TIME, 0.0f))
        .Append(Tweens::Value(1, 0, SHADOW_DROP_TIME, {this, step}));
}

void ZErasePlaneElement::ShowShadow(float t) {
    if (!shadow || !main)
        return;
    const Vec3 body = main->Position();
    // Measured from the plane's position at this call, not from the shadow's last place, so steps
    // do not add up. At t 0.5 the shadow sits 128 units below at scale 0.9.
    shadow->SetPosition({body.x, body.y - SHADOW_DROP * t, body.z});
    shadow->localScale = {1 - SHADOW_SHRINK * t, 1 - SHADOW_SHRINK * t, 1};
}

REGISTER_COMPONENT(ZErasePlaneElement);

void CollectionTileView::Describe(Description<CollectionTileView>& description) {
    description.Field("_icon", &CollectionTileView::_icon).Field("iconPath", &CollectionTileView::iconPath);
}

void CollectionTileView::InitElement(const Ref<ZEraseElement>& element, const Handle<SpriteRenderer>& icon) {
    _element = element;
}

// An offset of 2 adds 2 to the index and slides the tile 512 units down; a negative one slides it
// up. Offset 0 still reapplies the sorting order but starts no tween.
void CollectionTileView::SetIndexDoAnimation(int offset) {
    SetIndex(index + offset);
    if (offset == 0)
        return;
    SceneObject& object = *GetObject();
    const Vec3 to{object.localPosition.x, object.localPosition.y - STACK_STEP * static_cast<float>(offset),
                  object.localPosition.z};
    Tweens::Move(object, to, STACK_MOVE_TIME, TweenSpace::Local);
}

void CollectionTileView::DoDestoryAnimation(float time, Action callback) {
    Tweens::Scale(*GetObject(), Vec3(0), time).OnComplete({this, [this, callback] {
                                                               if (callback)
                                                                   callback();
                                                               // Destroyed after the callback, which can therefore
                                                               // still use the tile.
                                                               GetObject()->Destroy();
                                                           }});
}

const Ref<ZEraseElement>& CollectionTileView::Element() const {
    return _element;
}

int CollectionTileView::Index() const {
    return index;
}

void CollectionTileView::SetIndex(int value) {
    index = value;
    if (const Handle<SpriteRenderer> icon = Icon())
        icon->sortingOrder = index + STACK_ORDER;
}

// Looks the sprite up once and keeps it. Inactive children count too, so a hidden tile can be
// sorted.
Handle<SpriteRenderer> CollectionTileView::Icon() {
    if (!_icon)
        _icon = GetObject()->GetComponentInChildren<SpriteRenderer>(Search::IncludeInactive);
    return _icon;
}

REGISTER_COMPONENT(CollectionTileView);

void ZM3GameMoveObject::Describe(Description<ZM3GameMoveObject>& description) {
    description.Field("icon", &ZM3GameMoveObject::icon);
}

void ZM3GameMoveObject::SetActive(bool active) {
    GetObject()->SetActive(active);
}

void ZM3GameMoveObject::SetOrderLay(int order) {
    if (icon)
        icon->sortingOrder = order;
}

REGISTER_COMPONENT(ZM3GameMoveObject);
