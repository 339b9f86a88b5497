/*
 * Builds the opening scene from generated shapes and text, then answers presses on its one button.
 * Build makes the camera, the decoration and last the button, whose face, shade and label are
 * child objects, so scaling the button scales all three. The pointer handlers and the back key
 * share the tap count: a click raises it and rewrites the label, and the back key resets both.
 */
#include "app/WelcomeScene.h"

#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Shapes.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/scene/SceneObject.h"

namespace {

const Color cream = Color::FromBytes(0xf7, 0xef, 0xdc);
const Color wood = Color::FromBytes(0x9c, 0x6b, 0x43);
const Color terracotta = Color::FromBytes(0xc8, 0x6b, 0x4a);
const Color teal = Color::FromBytes(0x2f, 0x8f, 0x88);
const Color gold = Color::FromBytes(0xe9, 0xb8, 0x3a);
const Color ink = Color::FromBytes(0x4a, 0x34, 0x28);

constexpr float viewHalfHeight = 3.6f;
constexpr int pixelsPerUnit = 100;
// A home screen idles at 30 frames per second.
constexpr int homeFrameRate = 30;

// Takes the size and radius in world units and draws the texture at the same density that the
// sprite is given, so the panel appears at the size asked for: {9, 0.4} with radius 0.2 becomes
// 900 by 40 pixels with corners of 20.
Ref<Sprite> Panel(Vec2 size, float radius) {
    const IntVec2 pixels = size * float(pixelsPerUnit);
    return Sprite::Whole(MakeRef<Texture>(Shapes::RoundedRect(pixels.x, pixels.y, int(radius * pixelsPerUnit), 1.5f)),
                         pixelsPerUnit);
}

Handle<SpriteRenderer> AddShape(const std::string& name, Ref<Sprite> sprite, Vec3 position, Color color, int order,
                                SceneObject* parent = nullptr) {
    const Handle<SceneObject> object = SceneObject::Create(name, parent);
    object->localPosition = position;
    const Handle<SpriteRenderer> shape = object->AddComponent<SpriteRenderer>();
    shape->sprite = std::move(sprite);
    shape->color = color;
    shape->sortingLayer = SortingLayer::Ground;
    shape->sortingOrder = order;
    return shape;
}

Handle<TextRenderer> AddText(const std::string& name, const std::string& text, Vec3 position, float size, Color color,
                             SceneObject* parent = nullptr) {
    const Handle<SceneObject> object = SceneObject::Create(name, parent);
    object->localPosition = position;
    const Handle<TextRenderer> label = object->AddComponent<TextRenderer>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->sortingLayer = SortingLayer::UI;
    return label;
}

// The texture's width is fixed, so the density sets the size: a width of 90 pixels and a diameter
// of 0.9 would give 100 pixels per unit.
Ref<Sprite> Disc(float diameter) {
    auto sprite = Sprite::Whole(Shapes::DiscTexture());
    sprite->pixelsPerUnit = Shapes::DiscTexture()->Width() / diameter;
    return sprite;
}

} // namespace

void WelcomeScene::Build() {
    // The cap belongs to the application, not to this scene, so it stays in force until other code
    // sets another.
    Service<Application>().frameRateCap = homeFrameRate;
    const Handle<SceneObject> eye = SceneObject::Create("Camera");
    eye->localPosition = {0, 0, -10};
    const Handle<Camera> camera = eye->AddComponent<Camera>();
    camera->orthographicSize = viewHalfHeight;
    camera->clearColor = cream;

    // A wooden shelf with pots on it, and the sun above.
    AddShape("Shadow", Panel({9.2f, 0.5f}, 0.25f), {0.1f, -2.1f, 0}, ink.WithAlpha(0.15f), 0);
    AddShape("Shelf", Panel({9, 0.4f}, 0.2f), {0, -2, 0}, wood, 1);
    // The order puts the pot (2) over its leaf (1): the pot's top is at -0.8 and the leaf reaches
    // down to -0.95, so the overlap is hidden.
    AddShape("Pot", Panel({1.1f, 1}, 0.3f), {-3.2f, -1.3f, 0}, terracotta, 2);
    AddShape("Leaf", Disc(0.9f), {-3.2f, -0.5f, 0}, teal, 1);
    AddShape("Pot", Panel({0.8f, 0.7f}, 0.25f), {3.4f, -1.45f, 0}, terracotta, 2);
    AddShape("Bloom", Disc(0.6f), {3.4f, -0.85f, 0}, gold, 1);
    AddShape("Sun", Disc(1.4f), {4.8f, 2.5f, 0}, gold.WithAlpha(0.85f), 0);

    AddText("Title", "Dovecroft", {0, 1.3f, 0}, 1.3f, ink)->outline = 0;
    AddText("Subtitle", "A little house of puzzles", {0, 0.2f, 0}, 0.42f, wood);

    const Handle<SceneObject> button = SceneObject::Create("PlayButton");
    button->localPosition = {0, -1.1f, 0};
    // The same size as the face below, so that the area that takes presses matches what is seen;
    // change them together.
    button->AddComponent<BoxCollider2D>()->size = {2.6f, 0.9f};
    const Handle<WelcomeButton> welcome = button->AddComponent<WelcomeButton>();
    welcome->face = AddShape("Face", Panel({2.6f, 0.9f}, 0.45f), {0, 0, 0}, teal, 3, button);
    // One order below the face and shifted right and down, so only a thin edge of it shows.
    AddShape("Shade", Panel({2.6f, 0.9f}, 0.45f), {0.04f, -0.07f, 0}, ink.WithAlpha(0.2f), 2, button);
    welcome->label = AddText("Label", "Play", {0, 0, 0}, 0.45f, Color::White(), button);
}

void WelcomeButton::OnFrame() {
    // Polled on each frame, because the back key does not arrive through the pointer handlers.
    if (!Service<Input>().WasBackPressed())
        return;
    Log::Info("the back key was pressed");
    taps = 0;
    if (label)
        label->text = "Play";
}

void WelcomeButton::OnPointerDown(const Pointer& pointer) {
    GetObject()->localScale = Vec3(0.94f, 0.94f, 1);
}

void WelcomeButton::OnPointerUp(const Pointer& pointer) {
    GetObject()->localScale = Vec3(1);
}

// The first tap shows "Soon!", the second "Soon! (2)"; after the back key the next tap shows
// "Soon!" again.
void WelcomeButton::OnPointerClick(const Pointer& pointer) {
    ++taps;
    Log::Info(fmt::format("the play button was pressed ({})", taps));
    if (label)
        label->text = taps == 1 ? "Soon!" : fmt::format("Soon! ({})", taps);
}
