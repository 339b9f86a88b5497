/*
 * Small components that act on the object they sit on: timed destruction, test identifiers,
 * animated colours and a touch mask. The two animation components poll their public fields every
 * frame and push the values into a graphic or a material, which they look up late if none was set.
 * The mask works in two steps: it collects its polygons once at the start, and each touch is then
 * tested against them.
 */
#include "core/views/SmallViews.h"

#include "core/scene/GameObjectUtils.h"
#include "platform/base/Random.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/effects/Rig.h"
#include "platform/scene/Description.h"

#include <algorithm>
#include <array>
#include <fmt/format.h>

Handle<SceneObject> CachedTransformComponent::CachedTransform() {
    // Looked up on the first call and again whenever the handle is empty.
    if (!_cachedTransform)
        _cachedTransform = GetObject();
    return _cachedTransform;
}

void AutoDestroy::Describe(Description<AutoDestroy>& type) {
    type.Field("time", &AutoDestroy::time);
}

void AutoDestroy::OnEnabled() {
    ComponentExt::Delay(*this, time, {this, &AutoDestroy::DestroyObject});
}

void AutoDestroy::DestroyObject() {
    GetObject()->Destroy();
}

void AutomationTestObject::Describe(Description<AutomationTestObject>& type) {
    type.Field("ID", &AutomationTestObject::ID);
}

void AutomationTestObject::Reset() {
    // An existing ID is kept, so a reset does not break tests that already refer to it.
    if (ID.empty())
        ID = NewGuid();
}

std::string AutomationTestObject::NewGuid() {
    std::array<uint8_t, 16> bytes{};
    // Two 64-bit draws fill the 16 bytes, each lowest byte first.
    for (size_t at = 0; at < bytes.size(); at += 8) {
        const uint64_t bits = Random::Bits();
        for (size_t index = 0; index < 8; ++index)
            bytes.at(at + index) = static_cast<uint8_t>(bits >> (8 * index));
    }
    // These two lines mark a version 4 UUID: the high half of byte 6 becomes 4 (0xab turns into
    // 0x4b) and the top bits of byte 8 become 10 (0xff turns into 0xbf). The other 122 bits stay
    // random.
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);
    std::string text;
    for (size_t index = 0; index < bytes.size(); ++index) {
        // Hyphens before these bytes give the usual groups of 8, 4, 4, 4 and 12 digits.
        if (index == 4 || index == 6 || index == 8 || index == 10)
            text += '-';
        text += fmt::format("{:02x}", bytes[index]);
    }
    return text;
}

void AnimationMaterialColor::Describe(Description<AnimationMaterialColor>& type) {
    type.Field("_color", &AnimationMaterialColor::_color);
}

void AnimationMaterialColor::SetMaterial(Graphic* material) {
    _material = material;
}

void AnimationMaterialColor::OnFrame() {
    if (!_material)
        _material = GetObject()->GetComponent<UiImage>();
    // `_last` starts white and `_color` half grey, so an untouched component still writes its tint
    // on the first frame.
    if (_last != _color) {
        if (_material)
            _material->color = _color;
        _last = _color;
    }
}

void AnimationDissolution::Describe(Description<AnimationDissolution>& type) {
    type.Field("target", &AnimationDissolution::target)
        .Field("_bian_Color", &AnimationDissolution::_bian_Color)
        .Field("_bian_kuandu", &AnimationDissolution::_bian_kuandu)
        .Field("_Rongjie", &AnimationDissolution::_Rongjie)
        .Field("_yuanyuan_yuhua", &AnimationDissolution::_yuanyuan_yuhua)
        .Field("_yuan_color", &AnimationDissolution::_yuan_color);
}

void AnimationDissolution::SetMaterial(Ref<Material> material) {
    // With a target set, passing null makes the next frame take the target's material again.
    _material = std::move(material);
}

void AnimationDissolution::SetTarget(UiImage* srcImg) {
    target = srcImg;
    // The old material must be replaced here, because OnFrame asks the target only while it holds
    // none. A null image clears both, and the effect stops.
    _material = srcImg ? srcImg->GetMaterial() : nullptr;
}

void AnimationDissolution::OnFrame() {
    if (!_material && target)
        _material = target->GetMaterial();
    if (!_material)
        return;
    _material->SetColor(DissolveProperty::edgeColor, _bian_Color);
    _material->SetFloat(DissolveProperty::edgeWidth, _bian_kuandu);
    _material->SetFloat(DissolveProperty::amount, _Rongjie);
    _material->SetFloat(DissolveProperty::feather, _yuanyuan_yuhua);
    _material->SetColor(DissolveProperty::baseColor, _yuan_color);
}

namespace {

constexpr std::string_view boundBoxSlot = "boundbox";
constexpr std::string_view clickablePrefix = "click";

// Even-odd test: a point inside crosses the outline an odd number of times on its way out.
bool Contains(const std::vector<Vec2>& polygon, Vec2 point) {
    bool inside = false;
    // `j` trails `i` by one and starts at the last corner, which closes the outline.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Vec2 a = polygon[i];
        const Vec2 b = polygon[j];
        // The first half holds only for edges with one end above the point's height and one not,
        // so a level edge never reaches the division and a corner shared by two edges is not
        // counted twice. For a square from 0 to 2 and the point (1, 1), only the side at x = 2
        // lies to the right: one crossing, inside.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

} // namespace

void SkeletonBoundBoxRaycastMask::OnCreated() {
    _graphic = GetObject()->GetComponent<Rig>();
    _rectTransform = GetObject()->GetComponent<RectTransform>();
}

void SkeletonBoundBoxRaycastMask::OnStarted() {
    // Every early return in this method leaves `polygons` empty, which IsRaycastValid takes as no
    // restriction.
    if (!_graphic || !_graphic->Data())
        return;
    const RigData& data = *_graphic->Data();
    const RigSkin* skin = data.FindSkin(_graphic->Skin());
    if (!skin)
        skin = &data.DefaultSkin();
    // The number serves to find the slot's bone; the skin lists its attachments by the slot's
    // name.
    const int slot = data.FindSlot(std::string(boundBoxSlot));
    if (slot < 0)
        return;
    const auto attachments = skin->slots.find(std::string(boundBoxSlot));
    if (attachments == skin->slots.end())
        return;
    const Mat4 bone = _graphic->BoneMatrix(data.bones.at(static_cast<size_t>(data.slots.at(slot).bone)).name);
    for (const auto& [name, attachment] : attachments->second) {
        // An attachment with a picture is not an outline, and fewer than three points enclose
        // nothing.
        if (!attachment.picture.empty() || attachment.outline.size() < 3 || !name.starts_with(clickablePrefix))
            continue;
        std::vector<Vec2>& polygon = polygons.emplace_back();
        // The outline is stored relative to its bone. The 1 in the last place lets the bone's
        // translation apply as well as its rotation and scale.
        for (const Vec2 point : attachment.outline)
            polygon.push_back(Vec2(bone * Vec4(point, 0, 1)));
    }
}

bool SkeletonBoundBoxRaycastMask::IsRaycastValid(Vec2 screenPoint) const {
    if (polygons.empty())
        return true;
    // The canvas's world space is the screen's.
    const Vec2 local(GetObject()->WorldToLocal(Vec3(screenPoint, 0)));
    return std::ranges::any_of(polygons,
                               [local](const std::vector<Vec2>& polygon) { return Contains(polygon, local); });
}

REGISTER_COMPONENT(AnimationDissolution);
REGISTER_COMPONENT(AnimationMaterialColor);
REGISTER_COMPONENT(SkeletonBoundBoxRaycastMask);
REGISTER_COMPONENT(AutoDestroy);
REGISTER_COMPONENT(AutomationTestObject);
REGISTER_COMPONENT(TestCompression);
