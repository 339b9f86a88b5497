#pragma once

#include "platform/base/Color.h"
#include "platform/canvas/PointerHandlers.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

#include <string>
#include <vector>

class Graphic;
class Material;
class RectTransform;
class Rig;
class UiImage;

// A reward as three numbers.
struct RewardItem {
    int Id = 0;
    int Number = 0;
    int Time = 0;
};

// A base that keeps its object's placement at hand.
class CachedTransformComponent : public Component {
public:
    Handle<SceneObject> CachedTransform();

private:
    Handle<SceneObject> _cachedTransform;
};

// Destroys its object `time` seconds after each time it is enabled (the next frame for 0).
class AutoDestroy : public Component {
public:
    static void Describe(Description<AutoDestroy>& type);

    float time = 0;

protected:
    void OnEnabled() override;

private:
    void DestroyObject();
};

// Names an object for automated tests with an identifier that stays once given.
class AutomationTestObject : public Component {
public:
    static void Describe(Description<AutomationTestObject>& type);
    // What the editor calls when it adds or resets the component: an empty ID gets a new unique one.
    void Reset();
    static std::string NewGuid();

    std::string ID;
};

// Drives the tint of a canvas graphic from `_color`, which templates and animation clips set, writing it only when
// it changed. Canvas graphics have no materials: the graphic's colour is the tint.
class AnimationMaterialColor : public Component {
public:
    static void Describe(Description<AnimationMaterialColor>& type);
    // The graphic to tint instead of the one on this object.
    void SetMaterial(Graphic* material);

    Color _color{128.f / 255, 128.f / 255, 128.f / 255, 1};
    Color _last = Color::White();

protected:
    void OnFrame() override;

private:
    Handle<Graphic> _material;
};

// Drives the dissolve of a canvas image from its fields, which templates and animation clips set, writing them into
// the image's material every frame.
class AnimationDissolution : public Component {
public:
    static void Describe(Description<AnimationDissolution>& type);
    // The material to write into instead of the target's.
    void SetMaterial(Ref<Material> material);
    // Dissolves `srcImg` from now on, through its material.
    void SetTarget(UiImage* srcImg);

    Handle<UiImage> target;
    // The edge's colour, its width, the share cut away, the width over which the edge blends into the picture, and
    // the colour that the rest of the picture is multiplied by.
    Color _bian_Color;
    float _bian_kuandu = 0;
    float _Rongjie = 0;
    float _yuanyuan_yuhua = 0;
    Color _yuan_color;

protected:
    void OnFrame() override;

private:
    Ref<Material> _material;
};

// Lets touches reach a rig shown on a canvas only inside its clickable outlines: the outlines whose names begin
// with "click" in the slot "boundbox" of its skin, as they stand when it starts. A rig without them takes touches
// anywhere in its rectangle.
class SkeletonBoundBoxRaycastMask : public Component, public RaycastFilter {
public:
    bool IsRaycastValid(Vec2 screenPoint) const override;

    // In the object's own space.
    std::vector<std::vector<Vec2>> polygons;

protected:
    void OnCreated() override;
    void OnStarted() override;

private:
    Handle<Rig> _graphic;
    Handle<RectTransform> _rectTransform;
};

// A placeholder kept for the templates that carry it; it does nothing.
class TestCompression : public Component {};
