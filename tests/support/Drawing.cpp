/*
 * Gives drawing tests a small screen with a camera, squares to place before it, a colour
 * comparison and a way to paint into a picture in memory. A test makes a SmallScreen, adds squares
 * to the scene and reads the result with Capture. PaintOffscreen uses no camera and draws straight
 * through the shared renderer.
 */
#include "support/Drawing.h"

#include "platform/base/Service.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Painter.h"

#include <cmath>

SmallScreen::SmallScreen() {
    Service<Screen>().Open({"test", {width, height}, false, true});
    const Handle<SceneObject> eye = SceneObject::Create("Camera");
    eye->localPosition = {0, 0, -10};
    camera = eye->AddComponent<Camera>().Get();
    // Half the view's height in world units: 60 pixels over 2 * 3 units gives 10 pixels per unit.
    camera->orthographicSize = 3;
    camera->clearColor = Color::Black();
}

Image SmallScreen::Capture() const {
    return Service<Screen>().Capture();
}

SpriteRenderer& AddSquare(const std::string& name, Vec3 position, Color color, float side, SortingLayer layer,
                          int order) {
    const Handle<SceneObject> object = SceneObject::Create(name);
    object->localPosition = position;
    SpriteRenderer& square = *object->AddComponent<SpriteRenderer>();
    // The scale is the inverse of the side, so a side of 2 gives 0.5; the side must not be zero.
    square.sprite = Sprite::Whole(Texture::White(), 1.f / side);
    square.color = color;
    square.sortingLayer = layer;
    square.sortingOrder = order;
    return square;
}

bool Near(Color a, Color b, float tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

Image PaintOffscreen(IntVec2 size, Color ground, const std::function<void(Painter&)>& draw) {
    Renderer& renderer = Service<Renderer>();
    const Ref<Texture> target = Texture::CreateTarget(size.x, size.y);
    const Ref<Texture> previous = renderer.Target();
    renderer.SetTarget(target);
    renderer.Clear(ground);
    {
        // The inner block ends the painter's life before the pixels are read, so whatever its
        // destructor does comes first.
        Painter painter(DrawContext{renderer, nullptr, Mat4(1), {0, 0, float(size.x), float(size.y)}}, Mat4(1));
        draw(painter);
    }
    // Must run while the offscreen target is still set, before the earlier one is put back.
    Image picture = renderer.ReadPixels();
    renderer.SetTarget(previous);
    return picture;
}
