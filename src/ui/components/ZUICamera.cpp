/*
 * Scene-level parts for showing the interface: a singleton that finds or builds the interface
 * camera, another that holds shared pictures, and a component that widens a scene camera on narrow
 * screens. They share no state.
 */
#include "ui/components/ZUICamera.h"

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"

namespace {

// Above the room and board cameras.
constexpr float uiCameraDepth = 10;
// The home's room, the tile board and its background, which their own cameras draw.
constexpr uint32_t boardLayers = (1u << 8) | (1u << 9) | (1u << 10);

} // namespace

void ZUICamera::OnCreated() {
    ZSingleton::OnCreated();
    // A scene built from a template gets its camera here, drawing the interface over the world's cameras.
    _camera = GetObject()->GetComponent<Camera>();
    // A camera already on the object keeps its own settings; the values below go only to one made
    // here.
    if (!_camera) {
        _camera = GetObject()->AddComponent<Camera>();
        _camera->depth = uiCameraDepth;
        _camera->clearColor.reset();
        // Clears just bits 8, 9 and 10, so the other layers stay as the new camera had them.
        _camera->cullingMask &= ~boardLayers;
    }
}
REGISTER_COMPONENT(ZUICamera);

Handle<Camera> ZUICamera::UICamera() {
    // Looks again while no camera is held, for example before OnCreated has run. It adds none, so
    // the result can be null.
    if (!_camera)
        _camera = GetObject()->GetComponent<Camera>();
    return _camera;
}

void ZUICommonConfig::KeySprite::Describe(Description<KeySprite>& type) {
    type.Field("name", &KeySprite::name).Field("image", &KeySprite::image);
}

void ZUICommonConfig::Describe(Description<ZUICommonConfig>& type) {
    type.Field("clubColorBgs", &ZUICommonConfig::_clubColorBgs)
        .Field("clubColorIconBgs", &ZUICommonConfig::_clubColorIconBgs)
        .Field("clubShadows", &ZUICommonConfig::_clubShadows);
}
REGISTER_COMPONENT(ZUICommonConfig);

std::string ZUICommonConfig::GetClubShadow(const std::string& type) const {
    for (const KeySprite& shadow : _clubShadows)
        if (shadow.name == type)
            return shadow.image;
    return {};
}

void AdaptiveScreen::Describe(Description<AdaptiveScreen>& type) {
    type.Field("standardScreenHeight", &AdaptiveScreen::standardScreenHeight)
        .Field("standardScreenWidth", &AdaptiveScreen::standardScreenWidth)
        .Field("sceneCameras", &AdaptiveScreen::sceneCameras);
}
REGISTER_COMPONENT(AdaptiveScreen);

void AdaptiveScreen::OnStarted() {
    const IntVec2 screen = Service<Screen>().Size();
    // A height of zero would otherwise be a divisor below.
    if (screen.y <= 0 || !sceneCameras)
        return;
    const float ratio = static_cast<float>(screen.x) / static_cast<float>(screen.y);
    // A 500 x 1000 screen has a ratio of 0.5, so the size grows by 0.5626374 / 0.5, about 1.125,
    // which keeps the width seen at the narrowest unscaled shape. The size is multiplied in place,
    // so a second run would widen the view again.
    if (ratio < NARROWEST_RATIO)
        sceneCameras->orthographicSize *= NARROWEST_RATIO / ratio;
}
