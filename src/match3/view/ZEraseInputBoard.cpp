/*
 * Feeds pointer events to the gesture recognizers and sends a gesture that starts on a cell of the
 * page as one EraseAction event. Init sizes the touch box and opens the board for input, and
 * RegisterGesture fills the list of recognizers. From then on a pointer event passes the Reads
 * gate, goes to every recognizer, and comes back through OnGesture, which turns the first point
 * into a cell. ZTileInput stands apart: it polls the input service itself and remembers pressed
 * pointers between calls.
 */
#include "match3/view/ZEraseInputBoard.h"

#include "core/ZGameEventComponent.h"
#include "events/Match3.h"
#include "match3/rules/ZEraseDefine.h"
#include "platform/base/Service.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "ui/components/ZUICamera.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float CELL = ZEraseDefine::CELL_SIZE;
// This is 1/128. The cell lookup multiplies by it instead of dividing by CELL, so the two have to
// change together.
constexpr float TO_CELLS = 0.0078125f;

ZEraseActionType ActionOf(ZGestureRecognizer2d::GestureType type) {
    switch (type) {
    case ZGestureRecognizer2d::GestureType::TAP: return ZEraseActionType::TAP;
    case ZGestureRecognizer2d::GestureType::DOUBLE_TAP: return ZEraseActionType::DOUBLE_TAP;
    case ZGestureRecognizer2d::GestureType::DRAG: return ZEraseActionType::DRAG;
    case ZGestureRecognizer2d::GestureType::SLIDE: return ZEraseActionType::SLIDE;
    }
    return ZEraseActionType::NONE;
}

} // namespace

void ZEraseInputBoard::Describe(Description<ZEraseInputBoard>& description) {
    description.Field("_collider", &ZEraseInputBoard::_collider);
}

void ZEraseInputBoard::OnCreated() {
    _collider = GetObject()->GetComponent<BoxCollider2D>();
}

void ZEraseInputBoard::Init(int32_t w, int32_t h, bool editor) {
    _width = w;
    _height = h;
    if (_collider) {
        _collider->size = {static_cast<float>(w) * CELL, static_cast<float>(h) * CELL};
        _collider->SetEnabled(true);
    }
    canOperation = true;
}

void ZEraseInputBoard::Offset(Vec2 offset) {
    if (_collider)
        _collider->offset = offset;
}

// The callback keeps a plain pointer to this board, which holds because the board owns the
// recognizers. Types for which no recognizer is made are left out of the list.
void ZEraseInputBoard::RegisterGesture(const std::vector<GestureType>& tps) {
    _gestures.clear();
    for (const GestureType type : tps)
        if (auto gesture = ZGestureRecognizer2d::CreateGesture(
                type, [this](GestureType recognized, Vec2 p1, Vec2 p2) { OnGesture(recognized, p1, p2); }))
            _gestures.push_back(std::move(gesture));
}

bool ZEraseInputBoard::Reads() const {
    if (!IsActiveAndEnabled() || !canOperation)
        return false;
    const auto& pointers = Service<Input>().Pointers();
    // Canceled pointers do not count, and an empty list passes too. A second live pointer holds
    // back down, drag and up alike.
    const auto down = std::count_if(pointers.begin(), pointers.end(),
                                    [](const Pointer& p) { return p.phase != PointerPhase::Canceled; });
    return down <= 1;
}

void ZEraseInputBoard::OnPointerDown(const Pointer& pointer) {
    if (Reads())
        BeginTap(pointer.position);
}

void ZEraseInputBoard::OnPointerDrag(const Pointer& pointer) {
    if (Reads())
        Move(pointer.position);
}

void ZEraseInputBoard::OnPointerUp(const Pointer& pointer) {
    if (Reads())
        EndTap(pointer.position);
}

void ZEraseInputBoard::BeginTap(Vec2 position) {
    for (const auto& gesture : _gestures)
        gesture->OnTouchBegin(position);
}

void ZEraseInputBoard::Move(Vec2 position) {
    for (const auto& gesture : _gestures)
        gesture->OnTouchMoved(position);
}

void ZEraseInputBoard::EndTap(Vec2 position) {
    for (const auto& gesture : _gestures)
        gesture->OnTouchEnd(position);
}

void ZEraseInputBoard::OnGesture(GestureType type, Vec2 p1, Vec2 p2) {
    // Only the first point has to lie on the page, so a drag may end outside it. The (−1, −1) of a
    // failed lookup is dropped by the same test.
    const ZCoordinate cell = GetTouchCoordinate(p1);
    if (cell.x < 0 || cell.y < 0 || cell.x >= _width || cell.y >= _height)
        return;
    const ZEraseActionType action = ActionOf(type);
    if (action == ZEraseActionType::NONE)
        return;
    const ZDirection direction = type == GestureType::DRAG ? ZEraseDefine::MakeDirection(p1, p2) : ZDirection::NONE;
    GetEventComp().Send(GameEvents::EraseAction::Create(action, MakeRef<ZCoordinate>(cell), direction));
}

ZCoordinate ZEraseInputBoard::GetTouchCoordinate(Vec2 position) const {
    const Handle<ZUICamera> ui = ZUICamera::Instance();
    const Handle<Camera> camera = ui ? ui->UICamera() : nullptr;
    if (!camera)
        return {-1, -1};
    const Vec3 w = camera->ScreenToWorld(position);
    // The mask has every bit set, so boxes on other layers count as hits too; the range check in
    // OnGesture is still needed.
    if (!BoxCollider2D::OverlapPoint(Vec2(w.x, w.y), ~0u))
        return {-1, -1};
    const Vec3 l = GetObject()->WorldToLocal({w.x, w.y, 0});
    // The object's origin is the middle of the page, so half the page is added first. With CELL at
    // 128 and 8 columns, l.x = 0 gives 512 / 128 = column 4. Floor matters left of the page: −0.5
    // becomes −1 and is rejected, where a plain cast would give column 0.
    const auto x = static_cast<int32_t>(std::floor((l.x + static_cast<float>(_width) * CELL * 0.5f) * TO_CELLS));
    const auto y = static_cast<int32_t>(std::floor((l.y + static_cast<float>(_height) * CELL * 0.5f) * TO_CELLS));
    return {x, y};
}

REGISTER_COMPONENT(ZEraseInputBoard);

// Returns at the first release of a tracked pointer, so one call reports at most one tap, with its
// screen position in CurInput. A release whose start was not seen is ignored.
bool ZTileInput::HasInput() {
    for (const Pointer& pointer : Service<Input>().Pointers()) {
        const auto tracked = std::find(_pressedTouches.begin(), _pressedTouches.end(), pointer.id);
        switch (pointer.phase) {
        case PointerPhase::Began:
            if (tracked == _pressedTouches.end())
                _pressedTouches.push_back(pointer.id);
            break;
        case PointerPhase::Canceled:
            if (tracked != _pressedTouches.end())
                _pressedTouches.erase(tracked);
            break;
        case PointerPhase::Ended:
            if (tracked != _pressedTouches.end()) {
                _pressedTouches.erase(tracked);
                CurInput = {pointer.position.x, pointer.position.y, 0};
                return true;
            }
            break;
        default: break;
        }
    }
    return false;
}
