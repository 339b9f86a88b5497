/*
 * Slides a toolkit widget off one edge of the screen and back, and splits an icon bit mask into
 * single flags. Init ties an element to its widget and picks the helper for the edge.
 * actImmediately jumps to the end position, while actVisually first tries the widget's named
 * transition and falls back to a tween when there is none. Both then record the new state and
 * switch touch. The tweens use the widget as their target, and that is how a later move or the
 * element's destruction finds and stops them.
 */
#include "home/windows/main/ZMainDialogUiElementF.h"

#include "home/windows/main/MainIconType.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Container.h"
#include "platform/widgets/Transition.h"
#include "platform/widgets/Widget.h"

// MainIconTypesHelper

std::vector<MainIconType> MainIconTypesHelper::IconTypes(int32_t iconType) {
    std::vector<MainIconType> types;
    // The flag is 64 bits wide so that the shift can pass the top bit of a 32-bit mask without
    // overflowing. End itself is excluded, and bits at or above it are ignored. With 5, the values
    // 1 and 4 come out in that order, as long as both lie below End.
    for (int64_t flag = 1; flag < static_cast<int64_t>(MainIconType::End); flag <<= 1)
        if ((iconType & flag) == flag)
            types.push_back(static_cast<MainIconType>(flag));
    return types;
}

// PositionHelperBase

PositionHelperBase::PositionHelperBase(Widget& transform, ZMainDialogUiElementF* uiElement)
    : m_originalLocalPosition(transform.Position(), 0), m_transform(&transform), m_uiElement(uiElement) {}

void PositionHelperBase::goOutImmediately() {
    // A tween still running would overwrite the placed position on its next update, so it has to
    // be killed first.
    Tweens::KillTarget(m_transform.Get());
    Place(targetLocalPosition());
}

void PositionHelperBase::comeInImmediately() {
    Tweens::KillTarget(m_transform.Get());
    Place(m_originalLocalPosition);
}

void PositionHelperBase::goOutWithTween() {
    TweenTo(targetLocalPosition(), true);
}

void PositionHelperBase::comeInWithTween() {
    TweenTo(m_originalLocalPosition, false);
}

bool PositionHelperBase::goOutWithAnimation() {
    return PlayTransition(invisibleAnimationName());
}

bool PositionHelperBase::comeInWithAnimation() {
    return PlayTransition(visibleAnimationName());
}

// Read from the element at each move, so a name set after Init still counts. Without an element
// the name is empty, which PlayTransition answers with false.
std::string PositionHelperBase::visibleAnimationName() const {
    return m_uiElement ? m_uiElement->visibleAnimationName : std::string();
}

std::string PositionHelperBase::invisibleAnimationName() const {
    return m_uiElement ? m_uiElement->invisibleAnimationName : std::string();
}

void PositionHelperBase::Place(Vec3 position) {
    if (m_transform)
        m_transform->SetPosition(Vec2(position));
}

void PositionHelperBase::TweenTo(Vec3 position, bool easeIn) {
    if (!m_transform)
        return;
    Widget* widget = m_transform.Get();
    // Only one slide may drive the widget at a time. The new one starts from wherever the widget
    // stands now, so a reversal halfway doesn't jump, though it still takes the full DURATION.
    Tweens::KillTarget(widget);
    Tweens::To<Vec2>({widget, [widget] { return widget->Position(); }},
                     {widget, [widget](Vec2 value) { widget->SetPosition(value); }}, Vec2(position), DURATION)
        .SetEase(easeIn ? Ease::InCubic : Ease::OutCubic)
        .SetTarget(widget);
}

// False means that nothing was played: the name is empty, the widget is gone or is no container,
// or it has no transition of that name. The callers rely on this to choose the tween.
bool PositionHelperBase::PlayTransition(const std::string& name) {
    if (name.empty() || !m_transform)
        return false;
    Container* container = m_transform->As<Container>().Get();
    Transition* transition = container ? container->GetTransition(name) : nullptr;
    if (!transition)
        return false;
    transition->Play();
    return true;
}

// Toolkit positions grow downwards, so leaving by the top subtracts from y: a rest at (40, 20)
// goes out to (40, 20 - POSITION_DELTA).
Vec3 TopHelper::targetLocalPosition() const {
    return m_originalLocalPosition - Vec3(0, POSITION_DELTA, 0);
}

Vec3 BottomHelper::targetLocalPosition() const {
    return m_originalLocalPosition + Vec3(0, POSITION_DELTA, 0);
}

Vec3 LeftHelper::targetLocalPosition() const {
    return m_originalLocalPosition - Vec3(POSITION_DELTA, 0, 0);
}

Vec3 RightHelper::targetLocalPosition() const {
    return m_originalLocalPosition + Vec3(POSITION_DELTA, 0, 0);
}

// ZMainDialogUiElementF

void ZMainDialogUiElementF::Describe(Description<ZMainDialogUiElementF>& type) {
    type.Field("visibleAnimationName", &ZMainDialogUiElementF::visibleAnimationName)
        .Field("invisibleAnimationName", &ZMainDialogUiElementF::invisibleAnimationName);
}
REGISTER_COMPONENT(ZMainDialogUiElementF);

// The helper stores the widget's current position as its rest, so call this while the widget
// stands where it should come back to.
void ZMainDialogUiElementF::Init(Widget* obj, Position uiPosition) {
    _obj = obj;
    _uiPosition = uiPosition;
    // Dropped before the null check, so an element without a widget has no helper; its moves then
    // change nothing but the flag.
    m_positionHelper.reset();
    if (!obj)
        return;
    switch (uiPosition) {
    case Position::top: m_positionHelper = std::make_unique<TopHelper>(*obj, this); break;
    case Position::bottom: m_positionHelper = std::make_unique<BottomHelper>(*obj, this); break;
    case Position::left: m_positionHelper = std::make_unique<LeftHelper>(*obj, this); break;
    case Position::right: m_positionHelper = std::make_unique<RightHelper>(*obj, this); break;
    }
}

void ZMainDialogUiElementF::actImmediately(bool visible) {
    if (visible)
        comeInImmediately();
    else
        goOutImmediately();
    SetMoved(!visible);
}

void ZMainDialogUiElementF::actVisually(bool visible) {
    if (visible)
        comeInVisually();
    else
        goOutVisually();
    // Set as the slide starts, not when it ends, so moved() already tells where the element is
    // heading.
    SetMoved(!visible);
}

// A child on its way out takes no tap: a play button pressed as it slides away behind a window would start a level
// beneath that window. One on its way in takes taps at once.
void ZMainDialogUiElementF::SetMoved(bool out) {
    _moved = out;
    if (_obj && m_positionHelper)
        _obj->SetTouchable(!out);
}

void ZMainDialogUiElementF::comeInImmediately() {
    if (m_positionHelper)
        m_positionHelper->comeInImmediately();
}

void ZMainDialogUiElementF::goOutImmediately() {
    if (m_positionHelper)
        m_positionHelper->goOutImmediately();
}

void ZMainDialogUiElementF::comeInVisually() {
    if (m_positionHelper && !m_positionHelper->comeInWithAnimation())
        m_positionHelper->comeInWithTween();
}

void ZMainDialogUiElementF::goOutVisually() {
    if (m_positionHelper && !m_positionHelper->goOutWithAnimation())
        m_positionHelper->goOutWithTween();
}

void ZMainDialogUiElementF::OnDestroyed() {
    // The tween's callbacks hold the bare widget pointer, so it must not outlive this element's
    // hold on the widget.
    if (_obj)
        Tweens::KillTarget(_obj.Get());
    ZComponentBase::OnDestroyed();
}

auto PositionHelperBase::originalLocalPosition() const -> Vec3 {
    return m_originalLocalPosition;
}

bool ZMainDialogUiElementF::moved() const {
    return _moved;
}

// The tween's length; a named transition played in its place may last longer or shorter.
float ZMainDialogUiElementF::duration() const {
    return PositionHelperBase::DURATION;
}

auto ZMainDialogUiElementF::obj() const -> Widget* {
    return _obj.Get();
}

auto ZMainDialogUiElementF::uiPosition() const -> Position {
    return _uiPosition;
}

// Owned by the element and replaced by the next Init, so don't keep the pointer; null before Init
// or without a widget.
auto ZMainDialogUiElementF::positionHelper() const -> PositionHelperBase* {
    return m_positionHelper.get();
}
