/*
 * Draws a flying piece as a main picture with a shadow below it. SetElement or SetCurrencyElement
 * picks the sprite and depth, and FlyUpWithDuration then runs a 0 to 1 tween that feeds ShowLift.
 * The icons share one sprite, and either may be absent.
 */
#include "match3/view/ZEraseFlyElement.h"

#include "core/scene/GameObjectUtils.h"
#include "match3/rules/board/ZEraseElement.h"
#include "match3/session/ZEraseManager.h"
#include "platform/effects/Pictures.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr int FLIGHT_ORDER = 1000;
constexpr float TOWEL_SORT_TIME = 0.15f;
// Divisors that turn lift into scale: a lift of 200 draws the piece at 1.2 and the shadow at about
// 0.87.
constexpr float MAIN_GROWTH = 1000;
constexpr float SHADOW_SHRINK = 1500;

} // namespace

void ZEraseFlyElement::Describe(Description<ZEraseFlyElement>& description) {
    description.Field("mainIcon", &ZEraseFlyElement::mainIcon)
        .Field("shadowIcon", &ZEraseFlyElement::shadowIcon)
        .Field("IconPath", &ZEraseFlyElement::IconPath);
}

void ZEraseFlyElement::SetSprite(const std::string& path) {
    const Ref<Sprite> sprite = LoadPictureSprite(path, 1);
    for (const Handle<SpriteRenderer>& icon : {mainIcon, shadowIcon})
        if (icon)
            icon->sprite = sprite;
}

void ZEraseFlyElement::SetSortingOrder(int layer, int order) {
    if (mainIcon) {
        mainIcon->sortingLayer = static_cast<SortingLayer>(layer);
        mainIcon->sortingOrder = order;
    }
    if (shadowIcon) {
        shadowIcon->sortingLayer = static_cast<SortingLayer>(layer);
        // One below the piece, so the shadow never covers it.
        shadowIcon->sortingOrder = order - 1;
    }
}

void ZEraseFlyElement::SetElement(const ZEraseElement& e) {
    const Handle<ZEraseManager> manager = ZEraseManager::Instance();
    std::string name = manager ? manager->GetElementResource(e) : e.resource();
    if (e.name() == ZElementName::TOWEL) {
        const int index = e.GetCommonValue(CommonIntKey::COLOR);
        const auto& colours = EnumValues<RainBowColor>();
        // A colour outside the enum leaves the name without a suffix.
        if (index >= 0 && static_cast<size_t>(index) < colours.size())
            name += EnumName(colours[static_cast<size_t>(index)]);
        const auto& towelOrders = ZEraseDefine::GetTowelColors();
        // The order table is read from 1 while the colour names are read from 0: index 3 takes
        // colours[3] but towelOrders[2]. Anything outside the table adds 0.
        const int entry = index >= 1 && static_cast<size_t>(index - 1) < towelOrders.size()
                              ? towelOrders[static_cast<size_t>(index - 1)]
                              : 0;
        SetSortingOrder(static_cast<int>(SortingLayer::Element),
                        ZEraseDefine::ElementLayerToOrder(ZElementLayer::OBJECT, false) + entry);
        // A towel starts at its board depth and rises to flight depth after this delay, which
        // overrides any order set meanwhile.
        ComponentExt::Delay(*this, TOWEL_SORT_TIME,
                            {this, [this] { SetSortingOrder(static_cast<int>(SortingLayer::GameUI), FLIGHT_ORDER); }});
    } else {
        SetSortingOrder(static_cast<int>(SortingLayer::GameUI), FLIGHT_ORDER);
        if (e.group() == ZElementGroup::STATUE)
            name = "STATUE_DIAMOND";
    }
    SetSprite(IconPath + name);
}

void ZEraseFlyElement::SetCurrencyElement(const ZEraseElement& e) {
    SetSortingOrder(static_cast<int>(SortingLayer::GameUI), FLIGHT_ORDER);
    const Handle<ZEraseManager> manager = ZEraseManager::Instance();
    // This path is used whole, without IconPath. With no manager the old sprite stays.
    if (manager)
        SetSprite(manager->GetCurrencyTargetElementResource(e));
}

void ZEraseFlyElement::FlyUpWithDuration(float duration, float height, const ZEraseMapBoard* mapBoard) {
    Tweens::Value(0, 1, duration, {this, [this, height](float t) { ShowLift(t, height); }}).SetTarget(GetObject());
}

void ZEraseFlyElement::ShowLift(float t, float height) {
    // A parabola that is zero at both ends: for height 100, t = 0.25 gives 75, 0.5 gives 100 and 1
    // gives 0.
    const float h = 4 * height * t * (1 - t);
    if (mainIcon) {
        mainIcon->GetObject()->localScale = {1 + h / MAIN_GROWTH, 1 + h / MAIN_GROWTH, 0};
        mainIcon->GetObject()->localPosition = {0, h, 0};
    }
    // The shadow shrinks but does not move, so the gap to the piece reads as height.
    if (shadowIcon)
        shadowIcon->GetObject()->localScale = {1 - h / SHADOW_SHRINK, 1 - h / SHADOW_SHRINK, 0};
}

REGISTER_COMPONENT(ZEraseFlyElement);
