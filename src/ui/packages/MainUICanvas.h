#pragma once

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

class Camera;
class Canvas;
class RectTransform;
template <class T>
class Description;

// The main canvas of the scene as the rest of the interface sees it.
class IMainUICanvas {
public:
    virtual ~IMainUICanvas() = default;
    virtual Handle<Canvas> GetCanvas() = 0;
    // A world point as seen by a camera, in canvas units around the canvas's centre.
    virtual Vec3 GetCanvasPosition(Camera& viewPortCamera, Vec3 worldPosition) = 0;
    // The world point, seen by the main camera at that distance, behind where a canvas rectangle stands on screen.
    virtual Vec3 GetCanvasWorldPosition(RectTransform& canvasPosition, float distanceFromMainCamera) = 0;
};

// The main canvas of the scene, named "Canvas": engine-UI popups of regular priority are placed on it.
class MainUICanvas : public Component, public IMainUICanvas {
public:
    static void Describe(Description<MainUICanvas>& type);

    Handle<Canvas> GetCanvas() override;
    Handle<RectTransform> CanvasRectTransform();
    Vec3 GetCanvasPosition(Camera& viewPortCamera, Vec3 worldPosition) override;
    Vec3 GetCanvasWorldPosition(RectTransform& canvasPosition, float distanceFromMainCamera) override;

    // The camera that draws the interface; the scene's UI camera when none is set.
    Handle<Camera> _UICamera;

private:
    Handle<Canvas> _canvas;
    Handle<RectTransform> _canvasRectTransform;
};
