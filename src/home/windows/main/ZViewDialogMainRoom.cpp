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
#include "platform/widgets/Stage.h"
#include "platform/widgets/Widget.h"

namespace {

// The bubble's rim and tail reach this far, in room units, beyond the anchor's rectangle.
constexpr float bubbleOverhang = 16;

// The bounds of the HUD's controls on screen, each with its label, in the room node's space, grown by the bubble's
// overhang: the anchor's rectangle clear of them leaves the controls clear of the bubble.
std::vector<Rect> ControlsInRoom(const std::vector<Widget*>& controls, const Camera& camera, const SceneObject& room) {
    std::vector<Rect> bounds;
    const Stage& stage = CurrentStage();
    for (const Widget* control : controls) {
        if (!control || !control->IsShown())
            continue;
        const Rect shown = control->StageBounds();
        const Vec2 a = Vec2(room.WorldToLocal(camera.ScreenToWorld(stage.StageToScreen(shown.Min()))));
        const Vec2 b = Vec2(room.WorldToLocal(camera.ScreenToWorld(stage.StageToScreen(shown.Max()))));
        const Vec2 reach(bubbleOverhang);
        bounds.push_back(Rect::FromCorners(glm::min(a, b) - reach, glm::max(a, b) + reach));
    }
    return bounds;
}

} // namespace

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
    const std::vector<Rect> hud =
        canvas ? ControlsInRoom(GetAllUiElementsBut(static_cast<int32_t>(MainIconType::None)), *canvas, *roomParentNode)
               : std::vector<Rect>{};
    const Vec2 position = BuyAnchorPosition(anchor, group, room, buyAnchorGap, hud);
    size->localPosition = Vec3(position, 0);
    _buyTail = BuyTailTowards(position, sizeRect, group);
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
    decorationBuyView->PointTail(_buyTail);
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
