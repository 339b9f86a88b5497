// The HUD's work in the room's space: the buy anchor beside a furniture group and the home camera's focus. The room's
// headers bring the tweens' easing vocabulary, which the HUD's widget transitions name otherwise, so they stay apart.
#include "home/room/CameraFocus.h"
#include "home/room/ZFurnitureGroupView.h"
#include "home/windows/decoration/DecorationBuy.h"
#include "home/windows/main/ZViewDialogMain.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"

void ZViewDialogMain::Describe(Description<ZViewDialogMain>& type) {
    type.Base<ZViewDialog>()
        .Field("roomParentNode", &ZViewDialogMain::roomParentNode)
        .Field("size", &ZViewDialogMain::size)
        .Field("sizeRect", &ZViewDialogMain::sizeRect)
        .Field("buyAnchorGap", &ZViewDialogMain::buyAnchorGap)
        .Field("roomWidth", &ZViewDialogMain::roomWidth)
        .Field("roomHeight", &ZViewDialogMain::roomHeight)
        .Field("sceneryWidth", &ZViewDialogMain::sceneryWidth)
        .Field("sceneryHeight", &ZViewDialogMain::sceneryHeight)
        .Field("canvas", &ZViewDialogMain::canvas)
        .Field("decorationBuyView", &ZViewDialogMain::decorationBuyView)
        .Field("superBlur", &ZViewDialogMain::superBlur)
        .Field("introButton", &ZViewDialogMain::introButton);
}
REGISTER_COMPONENT(ZViewDialogMain);

void ZViewDialogMain::DoScaleAndPosition(Handle<ZFurnitureGroupView> furnitureGroupView) {
    if (!_cameraFocus)
        return;
    if (!furnitureGroupView)
        _cameraFocus->FocusOff();
    else
        _cameraFocus->FocusOn(furnitureGroupView);
}

void ZViewDialogMain::TakeCameraFocus() {
    _cameraFocus = superBlur ? superBlur->GetComponent<CameraFocus>() : nullptr;
}

void ZViewDialogMain::InitPositionBuy(Handle<ZFurnitureGroupView> view) {
    if (!view || !size || !roomParentNode)
        return;
    const Vec3 at = size->localPosition;
    const Rect anchor{at.x - sizeRect.x / 2, at.y - sizeRect.y / 2, sizeRect.x, sizeRect.y};
    const Rect group = view->GetBoundRect(*roomParentNode);
    const IntVec2 screen = Service<Screen>().Size();
    // The room node spans the screen around the camera, in the room's units.
    const float half = canvas ? canvas->orthographicSize : screen.y / 2.0f;
    const float aspect = screen.y > 0 ? static_cast<float>(screen.x) / screen.y : 1.0f;
    const Vec3 eye = canvas ? canvas->GetObject()->localPosition : Vec3(0);
    const Rect room{eye.x - half * aspect, eye.y - half, 2 * half * aspect, 2 * half};
    const Vec2 position = BuyAnchorPosition(anchor, group, room, buyAnchorGap);
    size->localPosition = Vec3(position, 0);
}

void ZViewDialogMain::ShowDecorationBuyView(Handle<ZFurnitureGroupView> furnitureGroupView) {
    InitPositionBuy(furnitureGroupView);
    if (!decorationBuyView || !size)
        return;
    Vec2 screenPoint{0};
    if (canvas)
        screenPoint = canvas->WorldToScreen(size->Position());
    decorationBuyView->GetObject()->SetActive(true);
    decorationBuyView->Initialize(furnitureGroupView, screenPoint);
    decorationBuyView->PlayShowAnimation();
}

void ZViewDialogMain::SetBuyPanelActive(bool active) {
    if (decorationBuyView)
        decorationBuyView->GetObject()->SetActive(active);
}

void ZViewDialogMain::HideBuyPanel() {
    if (decorationBuyView)
        decorationBuyView->PlayHideAnimation();
}
