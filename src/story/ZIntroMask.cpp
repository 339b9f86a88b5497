#include "story/ZIntroMask.h"

#include "core/ZEventManager.h"
#include "events/Story.h"
#include "platform/base/Time.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Selectables.h"
#include "platform/render/ScreenMask.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "story/ZIntroDialog.h"
#include "ui/views/ZViewEventHandler.h"

#include <algorithm>

namespace {

constexpr float FADE_SECONDS = 0.5f;

Rect Grown(Rect rect) {
    return {rect.x - ZIntroMask::HOLE_MARGIN, rect.y - ZIntroMask::HOLE_MARGIN,
            rect.width + 2 * ZIntroMask::HOLE_MARGIN, rect.height + 2 * ZIntroMask::HOLE_MARGIN};
}

Vec4 AsVector(Rect rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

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

std::function<std::optional<Vec2>(int)>& ZIntroMask::HighlightItemPosition() {
    static std::function<std::optional<Vec2>(int)> find;
    return find;
}

std::function<bool()>& ZIntroMask::BoardOpen() {
    static std::function<bool()> open;
    return open;
}

void ZIntroMask::OnCreated() {
    if (!GetObject()->GetComponent<ScreenMask>())
        GetObject()->AddComponent<ScreenMask>();
    Tint(0);
    if (maskArea)
        maskRect = GetCanvasRect(maskArea.Get());
}

void ZIntroMask::OnEnabled() {
    _dialog = GetObject()->GetComponent<ZIntroDialog>();
}

void ZIntroMask::MaskArea(Handle<RectTransform> area) {
    maskArea = std::move(area);
    maskRect = GetCanvasRect(maskArea.Get());
}

void ZIntroMask::MaskRect(std::optional<Rect> rect) {
    maskArea = nullptr;
    maskRect = rect.value_or(Rect{});
}

void ZIntroMask::CoordAreas(std::vector<int> ids) {
    coordAreas = std::move(ids);
    coordRects = GetCoordRects();
}

void ZIntroMask::InclickableCoordAreas(std::vector<Vec4> areas) {
    const bool boardOpen = BoardOpen() && BoardOpen()();
    if (!areas.empty() && !boardOpen)
        return;
    inclickableCoordAreas = std::move(areas);
    inclickableCoordRects = GetInclickableCoordRects();
}

void ZIntroMask::SetMaskColorInvisible() {
    _fadeLeft = 0;
    Tint(0);
}

void ZIntroMask::SetMaskColorInvisible(bool show, float alpha) {
    _fadeFrom = _alpha;
    _fadeTo = show ? alpha : 0;
    _fadeLeft = FADE_SECONDS;
}

float ZIntroMask::MaskAlpha() const {
    return _alpha;
}

void ZIntroMask::Tint(float alpha) {
    _alpha = alpha;
    if (const Handle<ScreenMask> veil = GetObject()->GetComponent<ScreenMask>())
        veil->color = veil->color.WithAlpha(alpha);
}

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

Rect ZIntroMask::GetCanvasRect(const RectTransform* rt) {
    if (!rt)
        return {};
    const std::array<Vec3, 4> corners = rt->WorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
}

Rect ZIntroMask::GetCanvasRectOfCoords(Vec4 rect) {
    return {rect.x - rect.z / 2, rect.y - rect.w / 2, rect.z, rect.w};
}

std::vector<Rect> ZIntroMask::GetCoordRects() const {
    std::vector<Rect> rects;
    if (coordAreas.empty() || !HighlightItemPosition())
        return rects;
    const float side = M3_ITEM_WIDTH / 2;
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

void ZIntroMask::SetMask() {
    std::vector<Vec4> holes;
    if (maskRect.width > 0.001f && maskRect.height > 0.001f)
        holes.push_back(AsVector(maskRect));
    const size_t items = std::min<size_t>(9, coordRects.size());
    for (size_t i = 0; i < items; ++i)
        holes.push_back(AsVector(Grown(coordRects[i])));
    for (size_t i = 0; i < inclickableCoordRects.size() && holes.size() < HOLE_COUNT; ++i)
        holes.push_back(AsVector(Grown(inclickableCoordRects[i])));
    _rectArr.fill(Vec4{0});
    std::copy(holes.begin(), holes.end(), _rectArr.begin());
    _rectCfgArr.fill(Vec4{RectCfg.x, RectCfg.y, 0, 0});
    if (const Handle<ScreenMask> veil = GetObject()->GetComponent<ScreenMask>()) {
        std::vector<ScreenMask::Hole> cut;
        for (const Vec4& hole : holes)
            cut.push_back({Rect{hole.x, hole.y, hole.z, hole.w}, false, RectCfg.y});
        if (veil->Holes() != cut)
            veil->SetHoles(std::move(cut));
    }
}

void ZIntroMask::OnLateFrame() {
    if (_fadeLeft > 0) {
        _fadeLeft = std::max(0.0f, _fadeLeft - Time::Delta());
        Tint(_fadeTo + (_fadeFrom - _fadeTo) * (_fadeLeft / FADE_SECONDS));
    }
    SetMask();
}

bool ZIntroMask::IsRaycastLocationValid(Vec2 sp) const {
    if (_dialog && _dialog->BlockTouch())
        return true;
    if (!IsBlockTouch)
        return false;
    if (TouchableArea)
        return !TouchableArea->ContainsWorldPoint(sp);
    if (TouchableRect)
        return !Contains(*TouchableRect, sp);
    if (TouchableWorldRects.empty())
        return true;
    return std::ranges::none_of(TouchableWorldRects, [&](const Rect& rect) { return Contains(rect, sp); });
}

void ZIntroHighlight::Describe(Description<ZIntroHighlight>& type) {
    type.Field("bindIntroSteps", &ZIntroHighlight::bindIntroSteps);
}
REGISTER_COMPONENT(ZIntroHighlight);

Handle<RectTransform> ZIntroHighlight::GetRectTransform() const {
    return GetObject()->GetComponent<RectTransform>();
}

void ZIntroTargetButton::Describe(Description<ZIntroTargetButton>& type) {
    type.Field("bindIntroSteps", &ZIntroTargetButton::bindIntroSteps);
}
REGISTER_COMPONENT(ZIntroTargetButton);

void ZIntroTargetButton::OnStarted() {
    if (const Handle<UiButton> button = GetObject()->GetComponent<UiButton>())
        button->onClick.AddListener({this, [this] { OnClick(); }});
    if (const Handle<ZSelectableUnit> unit = GetObject()->GetComponent<ZSelectableUnit>(); unit && unit->IsEnabled())
        unit->clickCallback = {this, [this] { OnClick(); }};
}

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

const std::array<Vec4, ZIntroMask::HOLE_COUNT>& ZIntroMask::RectArr() const {
    return _rectArr;
}

const std::array<Vec4, ZIntroMask::HOLE_COUNT>& ZIntroMask::RectCfgArr() const {
    return _rectCfgArr;
}

int ZIntroMask::ItemCnt() const {
    return HOLE_COUNT;
}
