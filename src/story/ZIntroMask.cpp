/*
 * Shades the screen during a tutorial step, cuts holes in the shade over what the step points at,
 * and decides which touches get past it. Setters turn a marker, an area or board cells into
 * rectangles; each late frame then follows the marker, steps aside for popups, advances the fade
 * and cuts the holes. The touch test uses the separate Touchable settings, so a hole alone does
 * not let a touch through. Highlight markers supply the rectangle to follow, and target buttons
 * report clicks on the event bus. Three static hooks connect the mask to the board and popups, and
 * each may be unset.
 */
#include "story/ZIntroMask.h"

#include "core/ZEventManager.h"
#include "events/Story.h"
#include "platform/base/Time.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Selectables.h"
#include "platform/input/Colliders.h"
#include "platform/render/Camera.h"
#include "platform/render/Hosting.h"
#include "platform/render/ScreenMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/Widget.h"
#include "story/ZIntroDialog.h"
#include "ui/views/ZViewEventHandler.h"

#include <algorithm>

namespace {

// Also the divisor of the fade in OnLateFrame, so it must stay above zero.
constexpr float FADE_SECONDS = 0.5f;

// The margin is added on both sides, hence twice in the size, which keeps the centre in place.
Rect Grown(Rect rect) {
    return {rect.x - ZIntroMask::HOLE_MARGIN, rect.y - ZIntroMask::HOLE_MARGIN,
            rect.width + 2 * ZIntroMask::HOLE_MARGIN, rect.height + 2 * ZIntroMask::HOLE_MARGIN};
}

// Packs corner and size. The vectors in inclickableCoordAreas hold centre and size instead and
// must go through GetCanvasRectOfCoords first.
Vec4 AsVector(Rect rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

// Edges count as inside, so even a rectangle of zero size contains its own corner.
bool Contains(Rect rect, Vec2 point) {
    return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y && point.y <= rect.y + rect.height;
}

} // namespace

void ZIntroMask::Describe(Description<ZIntroMask>& type) {
    type.Field("IsBlockTouch", &ZIntroMask::IsBlockTouch)
        .Field("RectCfg", &ZIntroMask::RectCfg)
        .Field("TouchableArea", &ZIntroMask::TouchableArea)
        .Field("maskArea", &ZIntroMask::maskArea);
}
REGISTER_COMPONENT(ZIntroMask);

// Shared by all masks and handed out by reference so that the board's side can install it. While
// it is unset, GetCoordRects gives no rectangles.
std::function<std::optional<Vec2>(int)>& ZIntroMask::HighlightItemPosition() {
    static std::function<std::optional<Vec2>(int)> find;
    return find;
}

// An unset hook counts as a closed board.
std::function<bool()>& ZIntroMask::BoardOpen() {
    static std::function<bool()> open;
    return open;
}

// An unset hook means no popup ever hides the step.
std::function<bool(const Widget*)>& ZIntroMask::PopupOver() {
    static std::function<bool(const Widget*)> over;
    return over;
}

void ZIntroMask::OnCreated() {
    if (!GetObject()->GetComponent<ScreenMask>())
        GetObject()->AddComponent<ScreenMask>();
    // The shade is drawn by the canvas that holds the layer, over what lies beneath and under the guide.
    GetObject()->GetOrAddComponent<HostedDrawing>();
    // Comes after the ScreenMask is added, since Tint looks the component up to colour it.
    Tint(0);
    if (maskArea)
        maskRect = GetCanvasRect(maskArea.Get());
}

void ZIntroMask::OnEnabled() {
    _dialog = GetObject()->GetComponent<ZIntroDialog>();
    // The toolkit's windows take pointers before any canvas does, so the shade gates them at the stage.
    if (Stage* stage = ExistingStage())
        stage->pointerFilter = {this, [this](Vec2 point) { return !IsRaycastLocationValid(point); }};
}

// The filter captures this mask, so it must not outlive the enabled state. Stepping back in
// restores the canvas group, so the next enable does not start hidden.
void ZIntroMask::OnDisabled() {
    if (Stage* stage = ExistingStage())
        stage->pointerFilter = nullptr;
    StepAside(false);
}

// Hides the layer without disabling it: late frames keep running and can notice that the popup has
// gone.
void ZIntroMask::StepAside(bool aside) {
    if (aside == _aside)
        return;
    _aside = aside;
    const Handle<CanvasGroup> group = GetObject()->GetOrAddComponent<CanvasGroup>();
    group->alpha = aside ? 0 : 1;
    group->blocksRaycasts = !aside;
    // Reapplies the remembered alpha now that _aside has changed; Tint turns it into 0 while aside
    // and back into the real value afterwards.
    Tint(_alpha);
}

// The area is measured here once; later movement of it is not followed, unlike a marker's.
void ZIntroMask::MaskArea(Handle<RectTransform> area) {
    maskArea = std::move(area);
    maskRect = GetCanvasRect(maskArea.Get());
}

// Drops the other sources of the highlight, so FollowMarker cannot overwrite the rectangle on the
// next frame. No value gives an empty rectangle, for which SetMask cuts no hole.
void ZIntroMask::MaskRect(std::optional<Rect> rect) {
    maskArea = nullptr;
    maskMarker = nullptr;
    TouchableFollowsHighlight = false;
    maskRect = rect.value_or(Rect{});
}

// MaskRect clears the marker, so the new one has to be stored after that call. It also resets
// TouchableFollowsHighlight, which must therefore be set after this method, not before.
void ZIntroMask::MaskMarker(Handle<ZIntroHighlight> marker) {
    MaskRect(marker ? marker->CanvasRect() : std::nullopt);
    maskMarker = std::move(marker);
}

// Keeps the hole, the touchable rectangle and the guide's hands on a marker that moves. A marker
// that is no longer shown gives an empty rectangle, which closes its hole.
void ZIntroMask::FollowMarker() {
    if (!maskMarker)
        return;
    const Rect now = maskMarker->CanvasRect().value_or(Rect{});
    if (now == maskRect)
        return;
    // The shift between the two centres, taken before maskRect is replaced. From {100, 200, 50,
    // 40} to {110, 200, 70, 40} the centre goes from (125, 220) to (145, 220), so the hands move
    // by (20, 0).
    const Vec2 moved{now.x + now.width / 2 - (maskRect.x + maskRect.width / 2),
                     now.y + now.height / 2 - (maskRect.y + maskRect.height / 2)};
    maskRect = now;
    // An empty rectangle is stored as no value, so that the touch test does not accept the single
    // point at its corner.
    if (TouchableFollowsHighlight)
        TouchableRect = now.width > 0 && now.height > 0 ? std::optional(now) : std::nullopt;
    if (_dialog)
        _dialog->MoveHands(moved);
}

// Positions are looked up now and kept; if the cells move, the ids must be set again.
void ZIntroMask::CoordAreas(std::vector<int> ids) {
    coordAreas = std::move(ids);
    coordRects = GetCoordRects();
}

// A list with entries is ignored while the board is closed, and the previous one stays. An empty
// list is accepted at any time, so clearing works after the board has gone.
void ZIntroMask::InclickableCoordAreas(std::vector<Vec4> areas) {
    const bool boardOpen = BoardOpen() && BoardOpen()();
    if (!areas.empty() && !boardOpen)
        return;
    inclickableCoordAreas = std::move(areas);
    inclickableCoordRects = GetInclickableCoordRects();
}

void ZIntroMask::SetMaskColorInvisible() {
    // Ends a running fade, which would otherwise tint the shade again on the next late frame.
    _fadeLeft = 0;
    Tint(0);
}

// Only sets up the fade; OnLateFrame carries it out. Starting from the current alpha avoids a jump
// when one fade interrupts another. The alpha argument has no effect when show is false.
void ZIntroMask::SetMaskColorInvisible(bool show, float alpha) {
    _fadeFrom = _alpha;
    _fadeTo = show ? alpha : 0;
    _fadeLeft = FADE_SECONDS;
}

float ZIntroMask::MaskAlpha() const {
    return _alpha;
}

// _alpha keeps the wanted value even while the mask is aside, so a fade can go on unseen and the
// right shade returns.
void ZIntroMask::Tint(float alpha) {
    _alpha = alpha;
    if (const Handle<ScreenMask> veil = GetObject()->GetComponent<ScreenMask>())
        veil->color = veil->color.WithAlpha(_aside ? 0 : alpha);
}

// Switches the dialog's guide and hand, not the shade itself. The lookup covers calls made before
// OnEnabled has cached the dialog.
void ZIntroMask::SetMaskVisible(bool val) {
    const Handle<ZIntroDialog> dialog = _dialog ? _dialog : GetObject()->GetComponent<ZIntroDialog>();
    if (!dialog)
        return;
    dialog->SetGuideVisibility(val);
    dialog->SetHandVisibility(val);
}

Rect ZIntroMask::GetCanvasRect() const {
    return GetCanvasRect(maskArea.Get());
}

// Corners 0 and 2 are opposite and taken as the low and high ones: (10, 20) and (110, 70) give
// {10, 20, 100, 50}.
Rect ZIntroMask::GetCanvasRect(const RectTransform* rt) {
    if (!rt)
        return {};
    const std::array<Vec3, 4> corners = rt->WorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

// The input holds the centre in x and y and the size in z and w: (100, 50, 40, 20) becomes {80,
// 40, 40, 20}.
Rect ZIntroMask::GetCanvasRectOfCoords(Vec4 rect) {
    return {rect.x - rect.z / 2, rect.y - rect.w / 2, rect.z, rect.w};
}

std::vector<Rect> ZIntroMask::GetCoordRects() const {
    std::vector<Rect> rects;
    if (coordAreas.empty() || !HighlightItemPosition())
        return rects;
    const float side = M3_ITEM_WIDTH / 2;
    // A cell without a position is skipped, so the result can be shorter than coordAreas and its
    // indices need not match.
    for (const int id : coordAreas)
        if (const std::optional<Vec2> centre = HighlightItemPosition()(id))
            rects.push_back({centre->x - side / 2, centre->y - side / 2, side, side});
    return rects;
}

std::vector<Rect> ZIntroMask::GetInclickableCoordRects() const {
    std::vector<Rect> rects;
    for (const Vec4& area : inclickableCoordAreas)
        rects.push_back(GetCanvasRectOfCoords(area));
    return rects;
}

// Holes are gathered by priority: the highlight, then the item cells, then the inclickable areas
// for as long as slots remain. Cells and areas are grown by the margin; the highlight is used as
// it is.
void ZIntroMask::SetMask() {
    std::vector<Vec4> holes;
    if (maskRect.width > 0.001f && maskRect.height > 0.001f)
        holes.push_back(AsVector(maskRect));
    // The cap keeps the first two sources to 1 + 9 = 10 holes. The copy into _rectArr relies on
    // HOLE_COUNT being no smaller than that.
    const size_t items = std::min<size_t>(9, coordRects.size());
    for (size_t i = 0; i < items; ++i)
        holes.push_back(AsVector(Grown(coordRects[i])));
    for (size_t i = 0; i < inclickableCoordRects.size() && holes.size() < HOLE_COUNT; ++i)
        holes.push_back(AsVector(Grown(inclickableCoordRects[i])));
    // Clears slots left from a frame that had more holes.
    _rectArr.fill(Vec4{0});
    std::copy(holes.begin(), holes.end(), _rectArr.begin());
    _rectCfgArr.fill(Vec4{RectCfg.x, RectCfg.y, 0, 0});
    if (const Handle<ScreenMask> veil = GetObject()->GetComponent<ScreenMask>()) {
        std::vector<ScreenMask::Hole> cut;
        for (const Vec4& hole : holes)
            cut.push_back({Rect{hole.x, hole.y, hole.z, hole.w}, false, RectCfg.y});
        // This runs every late frame, so holes are handed over only when they differ from the
        // present ones.
        if (veil->Holes() != cut)
            veil->SetHoles(std::move(cut));
    }
}

// The marker is followed first and the holes cut last, so they match this frame's position.
// Stepping aside comes before the fade because Tint depends on it.
void ZIntroMask::OnLateFrame() {
    FollowMarker();
    StepAside(PopupHidesStep());
    if (_fadeLeft > 0) {
        _fadeLeft = std::max(0.0f, _fadeLeft - Time::Delta());
        // The fraction left runs from 1 to 0. Fading from 0 to 0.8 with 0.25 s left gives 0.8 + (0
        // - 0.8) * 0.5 = 0.4, and at 0 the result is exactly _fadeTo.
        Tint(_fadeTo + (_fadeFrom - _fadeTo) * (_fadeLeft / FADE_SECONDS));
    }
    SetMask();
}

// The step hides when the hook says yes for the highlighted widget and, if the touch target has a
// widget, for that one as well. A target the popup does not cover therefore keeps the step on
// screen.
bool ZIntroMask::PopupHidesStep() const {
    if (!PopupOver() || !PopupOver()(maskMarker ? maskMarker->widget.Get() : nullptr))
        return false;
    const Widget* awaited = TouchableTarget ? TouchableTarget->widget.Get() : nullptr;
    return !awaited || PopupOver()(awaited);
}

// True means the mask takes the touch, false that it goes on to what lies beneath. Stepping aside
// wins over all else, and a dialog that blocks touches wins even when IsBlockTouch is off.
bool ZIntroMask::IsRaycastLocationValid(Vec2 sp) const {
    if (_aside)
        return false;
    if (_dialog && _dialog->BlockTouch())
        return true;
    if (!IsBlockTouch)
        return false;
    // The first source that is set decides alone: the area, then the rectangle, then the list.
    // With none set, nothing is touchable and the whole screen is blocked.
    bool touchable = false;
    if (TouchableArea)
        touchable = TouchableArea->ContainsWorldPoint(sp);
    else if (TouchableRect)
        touchable = Contains(*TouchableRect, sp);
    else
        touchable = std::ranges::any_of(TouchableWorldRects, [&](const Rect& rect) { return Contains(rect, sp); });
    return !touchable || !ReachesHighlight(sp);
}

namespace {

// A highlight may be a bare frame laid over a control beside it (the guidance frame over the play button): what it
// frames is what it highlights.
bool Frames(const Widget* frame, const Widget& control) {
    // Only siblings qualify, so a control elsewhere in the tree that happens to lie under the
    // frame is not taken for the highlighted one.
    if (!frame || !frame->Parent() || control.Parent() != frame->Parent())
        return false;
    constexpr float slack = 0.5f;
    const Rect framed = frame->StageBounds();
    const Rect bounds = control.StageBounds();
    // The control must fit inside the frame within the slack: for a frame from 100 to 200, edges
    // at 99.6 and 200.3 pass, but 99.4 does not. Empty bounds are refused because they could fit
    // anywhere.
    return !bounds.IsEmpty() && glm::all(glm::greaterThanEqual(bounds.Min(), framed.Min() - slack)) &&
           glm::all(glm::lessThanEqual(bounds.Max(), framed.Max() + slack));
}

} // namespace

// Narrows a touchable point to the highlighted control when TouchableIsHighlight is set, so
// another widget lying over the same spot does not get the touch.
bool ZIntroMask::ReachesHighlight(Vec2 sp) const {
    if (!TouchableIsHighlight)
        return true;
    Stage* stage = ExistingStage();
    const Widget* hit = stage ? stage->HitTest(stage->ScreenToStage(sp)) : nullptr;
    const Widget* highlighted = maskMarker ? maskMarker->widget.Get() : nullptr;
    // Climbs from the widget hit to its ancestors, so touching a label inside the highlighted
    // button counts as touching the button.
    for (const Widget* widget = hit; widget; widget = widget->Parent().Get())
        if (widget == highlighted || Frames(highlighted, *widget))
            return true;
    // Empty space of the toolkit's windows leaves the touch to the world beneath.
    return !hit;
}

void ZIntroHighlight::Describe(Description<ZIntroHighlight>& type) {
    type.Field("bindIntroSteps", &ZIntroHighlight::bindIntroSteps);
}
REGISTER_COMPONENT(ZIntroHighlight);

// Reuses a marker already on the widget's carrier, so a second call replaces the steps instead of
// adding a marker.
void ZIntroHighlight::OnWidget(Widget& widget, std::vector<std::string> steps) {
    const Handle<ZIntroHighlight> marker = widget.Carrier().GetOrAddComponent<ZIntroHighlight>();
    marker->bindIntroSteps = std::move(steps);
    marker->widget = &widget;
}

Handle<RectTransform> ZIntroHighlight::GetRectTransform() const {
    return GetObject()->GetComponent<RectTransform>();
}

namespace {

// The screen rectangle of a widget that is shown on its stage.
std::optional<Rect> WidgetRect(const Widget& widget) {
    const Stage* stage = widget.GetStage();
    if (!stage || !widget.IsShown())
        return std::nullopt;
    const Rect bounds = widget.StageBounds();
    const Vec2 a = stage->StageToScreen(bounds.Min());
    const Vec2 b = stage->StageToScreen(bounds.Max());
    // The conversion may turn an axis round, so the corners are sorted again before the rectangle
    // is built.
    return Rect::FromCorners(glm::min(a, b), glm::max(a, b));
}

// The screen rectangle of a spot of the world, through the camera that shows its layer.
std::optional<Rect> WorldRect(const SceneObject& object) {
    if (!object.IsActiveInHierarchy())
        return std::nullopt;
    std::optional<Rect> world;
    // The collider's box is preferred; the sprite serves only when there is no collider.
    if (const Handle<BoxCollider2D> box = object.GetComponent<BoxCollider2D>())
        world = box->WorldBox();
    else if (const Handle<SpriteRenderer> sprite = object.GetComponent<SpriteRenderer>()) {
        // Taking the extremes of all corners gives an upright box that also encloses a rotated
        // sprite.
        const auto corners = sprite->WorldCorners();
        Vec2 low(corners[0]), high(corners[0]);
        for (const Vec3& corner : corners) {
            low = glm::min(low, Vec2(corner));
            high = glm::max(high, Vec2(corner));
        }
        world = Rect::FromCorners(low, high);
    }
    // With neither collider nor sprite there is nothing to measure, and the camera lookup is
    // skipped so that both cases leave by the same exit.
    const Handle<Camera> camera = world ? Camera::ForLayer(object.layer) : nullptr;
    if (!camera)
        return std::nullopt;
    const Vec2 a = camera->WorldToScreen(Vec3(world->Min(), object.Position().z));
    const Vec2 b = camera->WorldToScreen(Vec3(world->Max(), object.Position().z));
    return Rect::FromCorners(glm::min(a, b), glm::max(a, b));
}

} // namespace

// Tries the canvas rectangle, then the widget, then the object in the world. All three come out in
// the coordinates the mask cuts its holes in. No value means the thing is not shown or cannot be
// measured.
std::optional<Rect> ZIntroHighlight::CanvasRect() const {
    if (const Handle<RectTransform> rect = GetRectTransform())
        return ZIntroMask::GetCanvasRect(rect.Get());
    if (widget)
        return WidgetRect(*widget);
    return WorldRect(*GetObject());
}

void ZIntroTargetButton::Describe(Description<ZIntroTargetButton>& type) {
    type.Field("bindIntroSteps", &ZIntroTargetButton::bindIntroSteps);
}
REGISTER_COMPONENT(ZIntroTargetButton);

// Connects whichever click source the object has. The selectable unit is hooked only if enabled at
// this moment, and its callback is assigned, replacing one set before.
void ZIntroTargetButton::OnStarted() {
    if (const Handle<UiButton> button = GetObject()->GetComponent<UiButton>())
        button->onClick.AddListener({this, [this] { OnClick(); }});
    if (const Handle<ZSelectableUnit> unit = GetObject()->GetComponent<ZSelectableUnit>(); unit && unit->IsEnabled())
        unit->clickCallback = {this, [this] { OnClick(); }};
}

void ZIntroTargetButton::OnWidget(Widget& widget, std::vector<std::string> steps) {
    const Handle<ZIntroTargetButton> target = widget.Carrier().GetOrAddComponent<ZIntroTargetButton>();
    target->bindIntroSteps = std::move(steps);
    target->widget = &widget;
    widget.AddClick({target.Get(), [target = target.Get()](ClickEvent&) { target->OnClick(); }});
}

void ZIntroTargetButton::OnPointerClick(const Pointer&) {
    OnClick();
}

// Clicks from buttons, units, widgets and pointers all end here. The steps are read at the time of
// the click, so rebinding them takes effect at once. Without a bus the click is dropped.
void ZIntroTargetButton::OnClick() {
    if (const Handle<ZEventManager> bus = ZEventManager::Instance())
        bus->Send(GameEvents::IntroClickTarget::Create(bindIntroSteps, false));
}

Handle<RectTransform> ZIntroMask::MaskArea() const {
    return maskArea;
}

Rect ZIntroMask::MaskRectValue() const {
    return maskRect;
}

Handle<ZIntroHighlight> ZIntroMask::MaskMarker() const {
    return maskMarker;
}

const std::vector<int>& ZIntroMask::CoordAreas() const {
    return coordAreas;
}

const std::vector<Rect>& ZIntroMask::CoordRects() const {
    return coordRects;
}

const std::vector<Vec4>& ZIntroMask::InclickableCoordAreas() const {
    return inclickableCoordAreas;
}

const std::vector<Rect>& ZIntroMask::InclickableCoordRects() const {
    return inclickableCoordRects;
}

bool ZIntroMask::IsRaycastValid(Vec2 screenPoint) const {
    return IsRaycastLocationValid(screenPoint);
}

// Holds what the last SetMask wrote; slots past the last hole are zero.
const std::array<Vec4, ZIntroMask::HOLE_COUNT>& ZIntroMask::RectArr() const {
    return _rectArr;
}

const std::array<Vec4, ZIntroMask::HOLE_COUNT>& ZIntroMask::RectCfgArr() const {
    return _rectCfgArr;
}

// The number of slots, not of holes cut: readers of RectArr have to expect zero entries.
int ZIntroMask::ItemCnt() const {
    return HOLE_COUNT;
}
