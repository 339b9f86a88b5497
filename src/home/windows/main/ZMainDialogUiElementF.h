#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/NamedEnum.h"
#include "ui/views/ZViewBase.h"

#include <memory>
#include <string>

class Widget;
class ZMainDialogUiElementF;
template <class T>
class Description;

// Where one home screen child goes when it slides out, and where it rests when it is in. The rest position is taken
// once, when the helper is made; later layout changes are not followed.
class PositionHelperBase {
public:
    static constexpr float DURATION = 0.5f;
    static constexpr float POSITION_DELTA = 500;

    PositionHelperBase(Widget& transform, ZMainDialogUiElementF* uiElement);
    virtual ~PositionHelperBase() = default;

    // Where the child is when it is out, in its parent's space (y grows downwards).
    virtual Vec3 targetLocalPosition() const = 0;
    Vec3 originalLocalPosition() const;

    void goOutImmediately();
    void comeInImmediately();
    // Each kills the child's running slide first, so the newest command wins.
    void goOutWithTween();
    void comeInWithTween();
    // Plays the child's transition named by the element; false when there is no name or no such transition.
    bool goOutWithAnimation();
    bool comeInWithAnimation();

    std::string visibleAnimationName() const;
    std::string invisibleAnimationName() const;

protected:
    Vec3 m_originalLocalPosition{0};
    Handle<Widget> m_transform;
    Handle<ZMainDialogUiElementF> m_uiElement;

private:
    void Place(Vec3 position);
    void TweenTo(Vec3 position, bool easeIn);
    bool PlayTransition(const std::string& name);
};

class TopHelper : public PositionHelperBase {
public:
    using PositionHelperBase::PositionHelperBase;
    Vec3 targetLocalPosition() const override;
};

class BottomHelper : public PositionHelperBase {
public:
    using PositionHelperBase::PositionHelperBase;
    Vec3 targetLocalPosition() const override;
};

class LeftHelper : public PositionHelperBase {
public:
    using PositionHelperBase::PositionHelperBase;
    Vec3 targetLocalPosition() const override;
};

class RightHelper : public PositionHelperBase {
public:
    using PositionHelperBase::PositionHelperBase;
    Vec3 targetLocalPosition() const override;
};

// Slides one home screen child off its screen edge and back. It sits on the child's carrier object and lives as long
// as the child.
class ZMainDialogUiElementF : public ZComponentBase {
public:
    NESTED_NAMED_ENUM(Position, top = 0, bottom = 1, left = 2, right = 3);

    static void Describe(Description<ZMainDialogUiElementF>& type);

    // Called right after the component is added; an edge outside the four makes no helper, and nothing moves.
    void Init(Widget* obj, Position uiPosition);

    void actImmediately(bool visible);
    void actVisually(bool visible);
    void comeInImmediately();
    void goOutImmediately();
    void comeInVisually();
    void goOutVisually();

    // True after the last command sent the child out, whatever the slide's progress.
    bool moved() const;
    float duration() const;
    Widget* obj() const;
    Position uiPosition() const;
    PositionHelperBase* positionHelper() const;

    // Transitions of the child to play instead of the slide; nothing sets them, so the slide runs.
    std::string visibleAnimationName;
    std::string invisibleAnimationName;

protected:
    void OnDestroyed() override;

private:
    // Records the last command; a child sent out stops taking taps until it is sent in.
    void SetMoved(bool out);

    Handle<Widget> _obj;
    Position _uiPosition = Position::top;
    std::unique_ptr<PositionHelperBase> m_positionHelper;
    bool _moved = false;
};
