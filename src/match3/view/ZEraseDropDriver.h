#pragma once

#include "match3/rules/board/ZCoordinate.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

class ZEraseElement;
class ZEraseMap;
template <class T>
class Description;

// Plays the falls that the rules queued on the pieces, frame by frame: each cell's pieces speed up along their
// moves, fade in where they are generated or leave a wormhole, fade out and in across air, and bounce where they
// stop. It consumes the queued moves and moves views; the board itself it never changes.
class ZEraseDropDriver {
public:
    static constexpr int FIRST_LAYER = 1;
    static constexpr int LAST_LAYER = 6;

    ZEraseDropDriver();

    void Init(Ref<ZEraseMap> map);
    void Update(float dt);
    // The piece whose moves drive the cell: the first from the object layer down.
    Ref<ZEraseElement> GetDropControlElement(const ZCoordinate& cell) const;
    // Moves the pieces of every layer of the element's cell, and their views.
    void MoveToPositionWithOtherLayers(const ZEraseElement& element, Vec2 position);
    // Seconds to cover s units from `speed`, accelerating.
    float CalculateTime(float speed, float s) const;
    void DoAlpha(const ZCoordinate& c, float from, float to, float duration);

    float initSpeed() const;
    float maxSpeed() const;
    float accelerate() const;

private:
    void UpdateCell(const ZCoordinate& cell, float dt);
    void StartMove(const ZEraseElement& control, const ZCoordinate& cell, float speed);
    void FinishStep(const ZCoordinate& cell, Vec2 to, float speed);

    float _initSpeed = 0;
    float _maxSpeed = 0;
    float _accelerate = 0;
    Ref<ZEraseMap> _map;
};

// A spring on a piece's drawing: pushes from nearby blasts offset its content, which then settles back to rest.
class ZEraseElementRigidBody : public Component {
public:
    static void Describe(Description<ZEraseElementRigidBody>& description);

    // After `delay` seconds, or at once for a delay of a millisecond or less.
    void AddForce(Vec2 force, float delay);
    void AddDorce(Vec2 force);
    void Reset();

    bool isMoving() const;
    Vec2 offset() const;
    Vec2 speed() const;

    Handle<SceneObject> content;
    int ELA_RATIO = 0;
    int FRC_RATIO = 0;
    int MAX_SPEED = 0;

protected:
    void OnCreated() override;
    void OnFixedStep() override;
    void OnLateFrame() override;

private:
    Vec2 _speed{0};
    Vec2 _offset{0};
    float _mass = 1;
    bool _isMoving = false;
    bool _offsetDirty = false;
};
