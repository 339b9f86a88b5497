#include "core/views/SmallViews.h"

#include "core/scene/GameObjectUtils.h"
#include "platform/base/Random.h"
#include "platform/scene/Description.h"

#include <array>
#include <fmt/format.h>

Handle<SceneObject> CachedTransformComponent::CachedTransform() {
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
    if (ID.empty())
        ID = NewGuid();
}

std::string AutomationTestObject::NewGuid() {
    std::array<uint8_t, 16> bytes{};
    for (size_t at = 0; at < bytes.size(); at += 8) {
        const uint64_t bits = Random::Bits();
        for (size_t index = 0; index < 8; ++index)
            bytes.at(at + index) = static_cast<uint8_t>(bits >> (8 * index));
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);
    std::string text;
    for (size_t index = 0; index < bytes.size(); ++index) {
        if (index == 4 || index == 6 || index == 8 || index == 10)
            text += '-';
        text += fmt::format("{:02x}", bytes[index]);
    }
    return text;
}

REGISTER_COMPONENT(AutoDestroy);
REGISTER_COMPONENT(AutomationTestObject);
REGISTER_COMPONENT(TestCompression);
