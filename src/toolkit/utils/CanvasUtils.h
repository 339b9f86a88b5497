#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Object.h"
#include "platform/canvas/PointerHandlers.h"
#include "platform/scene/Component.h"

class RectTransform;
class SceneObject;
class UiImage;

class CanvasConversionUtility {
public:
    // The main camera's view of a world point, in canvas units from the canvas's centre.
    static Vec2 WorldToCanvas(Vec3 worldPosition, SceneObject* canvas);
};

// Lets ray casts through where the image's picture is fully transparent. The whole picture is sampled, stretched
// over the tested rectangle.
class AlphaRaycastFilter : public Component, public RaycastFilter {
public:
    static void Describe(Description<AlphaRaycastFilter>& type);

    bool IsRaycastValid(Vec2 screenPoint) const override;
    bool IsRaycastLocationValid(Vec2 screenPoint) const;

    Handle<SceneObject> _rectTransform;
    Handle<UiImage> _image;
};
