/*
 * Carries the pieces on screen along the moves that the rules queue in their drop info, and lets
 * pushed pieces swing back to rest. Each frame the driver picks one controlling piece per cell,
 * turns its falling speed into a distance and spends that distance on its moves, taking the pieces
 * of the other layers along. Init must have supplied a map and the speeds before Update has an
 * effect. The push body works apart from this: fixed steps change its offset, and the late frame
 * shows it.
 */
#include "match3/view/ZEraseDropDriver.h"

#include "core/scene/GameObjectUtils.h"
#include "match3/rules/board/ZEraseCell.h"
#include "match3/rules/board/ZEraseElement.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/timeline/ZSegmentConfig.h"
#include "match3/view/ZEraseElementView.h"
#include "platform/base/Time.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace {

// The rules' fall constants are in cells per fifty steps of FALL_INTERVAL, slowed a little for the eye.
constexpr float STEPS_PER_SECOND = 50;
constexpr float FALL_SLOWDOWN = 0.97f;
constexpr float CELL = 128;
// The landing dips by the landing speed over this.
constexpr float BOUNCE_DIVISOR = 80;
// Below these squared lengths a pushed piece counts as back at rest.
constexpr float REST_OFFSET_SQ = 40;
constexpr float REST_SPEED_SQ = 200;
constexpr float IMMEDIATE_DELAY = 0.001f;

Handle<ZEraseElementView> ViewOf(const ZEraseElement& element) {
    return element.view.As<ZEraseElementView>();
}

Ref<ZEraseElement> CentreOf(const ZEraseMap& map, const ZCoordinate& co, int layer) {
    return map.GetElement(co, static_cast<ZElementLayer>(layer), ZCellShape::CENTER);
}

} // namespace

ZEraseDropDriver::ZEraseDropDriver() = default;

void ZEraseDropDriver::Init(Ref<ZEraseMap> map) {
    _map = std::move(map);
    const ZSegmentConfig& config = ZEraseConfig::segConfig();
    const float k = STEPS_PER_SECOND / static_cast<float>(config.FALL_INTERVAL);
    _initSpeed = k * static_cast<float>(config.FALL_INIT_SPEED) * FALL_SLOWDOWN;
    _maxSpeed = k * static_cast<float>(config.FALL_MAX_SPEED) * FALL_SLOWDOWN;
    _accelerate = k * static_cast<float>(config.FALL_ACCELERATION) * FALL_SLOWDOWN;
}

void ZEraseDropDriver::Update(float dt) {
    if (!_map)
        return;
    for (int32_t x = 0; x < _map->width(); ++x)
        for (int32_t y = 0; y < _map->height(); ++y)
            if (_map->GetCell(x, y))
                UpdateCell({x, y}, dt);
}

void ZEraseDropDriver::UpdateCell(const ZCoordinate& cell, float dt) {
    const Ref<ZEraseElement> control = GetDropControlElement(cell);
    if (!control || !control->dropInfo()->hasMove())
        return;
    ZDropInfo& drop = *control->dropInfo();
    // A piece at rest has speed 0, so a new fall begins at the initial speed rather than creeping
    // up from nothing.
    const float v = std::max(_initSpeed, drop.fallingSpeed);
    const float speed = std::min(_maxSpeed, v + _accelerate * dt);
    drop.fallingSpeed = speed;
    // The mean of the old and the new speed in whole units, halved as integers.
    const int64_t halvedUnits = static_cast<int64_t>(v + speed) / 2;
    // With speeds 100 and 105 the sum 205 halves to 102, so a frame of 0.02 seconds may cover 2.04
    // units.
    float budget = static_cast<float>(halvedUnits) * dt;
    while (budget > 0 && drop.hasMove()) {
        ZDropInfo::Move* const move = drop.currentMove();
        if (!move->triggered) {
            move->triggered = true;
            StartMove(*control, cell, speed);
        }
        // Read after StartMove, which may have put the piece at another starting point.
        const Vec2 p = drop.position();
        const Vec2 q = move->to.ToMapPosition();
        const float d = glm::distance(p, q);
        // A budget of 150 against a distance of 128 finishes this step and leaves 22 for the next
        // move, so no travel is lost between cells. A distance of zero never reaches the division,
        // since the budget is above zero here.
        if (budget <= d) {
            MoveToPositionWithOtherLayers(*control, p + (q - p) * std::clamp(budget / d, 0.0f, 1.0f));
            return;
        }
        budget -= d;
        FinishStep(cell, q, speed);
    }
}

// Places the pieces where the move begins. Generated and transferred pieces enter from one cell
// above their target while fading in; an air move fades out in state 1 and in otherwise. The fade
// lasts about as long as falling one cell.
void ZEraseDropDriver::StartMove(const ZEraseElement& control, const ZCoordinate& cell, float speed) {
    const ZDropInfo::Move& move = *control.dropInfo()->currentMove();
    switch (move.dropType) {
    case ZEraseDropType::GENERATE:
    case ZEraseDropType::TRANS:
        MoveToPositionWithOtherLayers(control, (move.to + ZDirection::TOP).ToMapPosition());
        DoAlpha(cell, 0, 1, CalculateTime(speed, CELL));
        break;
    case ZEraseDropType::AIR: {
        const float t = CalculateTime(speed, CELL);
        MoveToPositionWithOtherLayers(control, move.from.ToMapPosition());
        if (move.state == 1)
            DoAlpha(cell, 1, 0, t);
        else
            DoAlpha(cell, 0, 1, t);
        break;
    }
    default: MoveToPositionWithOtherLayers(control, move.from.ToMapPosition()); break;
    }
}

// Ends the current move on all layers of the cell together, so their queues stay in step with the
// controlling piece. Pieces without a view still advance. The landing bounce comes only after a
// piece's last move, not between cells.
void ZEraseDropDriver::FinishStep(const ZCoordinate& cell, Vec2 to, float speed) {
    for (int layer = FIRST_LAYER; layer <= LAST_LAYER; ++layer) {
        const Ref<ZEraseElement> element = CentreOf(*_map, cell, layer);
        if (!element)
            continue;
        ZDropInfo& drop = *element->dropInfo();
        drop.finishCurrentMove();
        drop.SetPosition(to);
        const Handle<ZEraseElementView> view = ViewOf(*element);
        if (view)
            view->GetObject()->localPosition = {to.x, to.y, 0};
        if (!drop.hasMove()) {
            drop.fallingSpeed = 0;
            if (view)
                view->DoBounce(to.y, speed / BOUNCE_DIVISOR);
        }
    }
}

void ZEraseDropDriver::MoveToPositionWithOtherLayers(const ZEraseElement& element, Vec2 position) {
    if (!_map)
        return;
    for (int layer = FIRST_LAYER; layer <= LAST_LAYER; ++layer) {
        const Ref<ZEraseElement> piece = CentreOf(*_map, element.coordinate(), layer);
        if (!piece)
            continue;
        piece->dropInfo()->SetPosition(position);
        if (const Handle<ZEraseElementView> view = ViewOf(*piece)) {
            view->EndBounce();
            view->GetObject()->localPosition = {position.x, position.y, 0};
        }
    }
}

// Solves s = speed * t + acceleration * t * t / 2 for t. Speed 100, acceleration 200 and 128 units
// give (247.4 - 100) / 200, about 0.74 seconds. At full speed there is no acceleration left, so a
// plain division serves.
float ZEraseDropDriver::CalculateTime(float speed, float s) const {
    if (speed >= _maxSpeed)
        return CELL / speed;
    return (std::sqrt(speed * speed + 2 * _accelerate * s) - speed) / _accelerate;
}

void ZEraseDropDriver::DoAlpha(const ZCoordinate& c, float from, float to, float duration) {
    if (!_map)
        return;
    for (int layer = FIRST_LAYER; layer <= LAST_LAYER; ++layer)
        if (const Ref<ZEraseElement> piece = CentreOf(*_map, c, layer))
            if (const Handle<ZEraseElementView> view = ViewOf(*piece))
                view->DoAlpha(from, to, duration);
}

// The piece on the highest occupied layer leads; its moves and speed decide for the whole cell.
// Null when no layer holds a piece.
Ref<ZEraseElement> ZEraseDropDriver::GetDropControlElement(const ZCoordinate& cell) const {
    if (!_map)
        return nullptr;
    for (int layer = LAST_LAYER; layer >= FIRST_LAYER; --layer)
        if (const Ref<ZEraseElement> piece = CentreOf(*_map, cell, layer))
            return piece;
    return nullptr;
}

float ZEraseDropDriver::initSpeed() const {
    return _initSpeed;
}

float ZEraseDropDriver::maxSpeed() const {
    return _maxSpeed;
}

float ZEraseDropDriver::accelerate() const {
    return _accelerate;
}

// Push body

void ZEraseElementRigidBody::Describe(Description<ZEraseElementRigidBody>& description) {
    description.Field("content", &ZEraseElementRigidBody::content);
}

void ZEraseElementRigidBody::OnCreated() {
    const ZSegmentConfig& config = ZEraseConfig::segConfig();
    ELA_RATIO = config.PUSH_ELA_RATIO;
    FRC_RATIO = config.PUSH_FRC_RATIO;
    MAX_SPEED = config.PUSH_MAX_SPEED;
    _mass = 1;
}

void ZEraseElementRigidBody::AddForce(Vec2 force, float delay) {
    if (delay > IMMEDIATE_DELAY)
        ComponentExt::Delay(*this, delay, {this, [this, force] { AddDorce(force); }});
    else
        AddDorce(force);
}

// Acts as an impulse: the force changes the speed at once, without a time step. Too high a speed
// keeps its direction and is cut to the limit, so (30, 40) under a limit of 25 becomes (15, 20).
void ZEraseElementRigidBody::AddDorce(Vec2 force) {
    _speed += force / _mass;
    const float limit = static_cast<float>(MAX_SPEED);
    if (glm::length(_speed) > limit)
        _speed = glm::normalize(_speed) * limit;
    _isMoving = true;
}

void ZEraseElementRigidBody::OnFixedStep() {
    if (!_isMoving)
        return;
    const auto lengthSq = [](Vec2 v) { return glm::dot(v, v); };
    // Both must be small: at the far end of a swing the speed is near zero, and at the centre the
    // offset is. A push from rest that gives a speed of 14 (196 squared) ends here without
    // showing.
    if (lengthSq(_offset) <= REST_OFFSET_SQ && lengthSq(_speed) <= REST_SPEED_SQ) {
        Reset();
        return;
    }
    const Vec2 spring = -_offset / _mass * static_cast<float>(ELA_RATIO);
    // Normalizing a zero vector would divide by zero.
    const Vec2 direction = lengthSq(_speed) > 0 ? glm::normalize(_speed) : Vec2(0);
    const Vec2 friction = -direction / _mass * static_cast<float>(FRC_RATIO);
    const float step = Time::fixedStep;
    // Friction and spring act together on the way out, or while the spring is the stronger. On the
    // way back, a friction at least as strong as the spring would brake the piece short of its
    // place, so the speed is then left alone.
    if (glm::dot(spring, friction) > 0 || lengthSq(friction) < lengthSq(spring))
        _speed += (spring + friction) * step;
    _offset += _speed * step;
    _offsetDirty = true;
}

void ZEraseElementRigidBody::OnLateFrame() {
    // Several fixed steps may fall into one frame; the content is moved once, to the latest
    // offset.
    if (!_offsetDirty)
        return;
    _offsetDirty = false;
    if (content)
        content->localPosition = {_offset.x, _offset.y, 0};
}

void ZEraseElementRigidBody::Reset() {
    _speed = Vec2(0);
    _offset = Vec2(0);
    _isMoving = false;
    _offsetDirty = false;
    if (content)
        content->localPosition = Vec3(0);
}

bool ZEraseElementRigidBody::isMoving() const {
    return _isMoving;
}

Vec2 ZEraseElementRigidBody::offset() const {
    return _offset;
}

Vec2 ZEraseElementRigidBody::speed() const {
    return _speed;
}

REGISTER_COMPONENT(ZEraseElementRigidBody);
