#pragma once

#include "core/views/SmallViews.h"
#include "match3/rules/ZEraseDefine.h"
#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/tween/Tween.h"
#include "schema/tables/Match3.h"

#include <string>
#include <vector>

class Animation;
class Drawable;
class ParticleSystem;
class SpriteRenderer;
class ZEraseElement;
class ZEraseElementRigidBody;
class ZEraseSpliceElementLayer;
struct Sprite;
template <class T>
class Description;

// One piece on the classic board, drawn from its element's template: it knows its element, sorts its sprites by the
// element's layer, fades, bounces when it lands, joins its cells to the element's ground layer and goes back to the
// element pool when its element leaves the board.
class ZEraseElementView : public CachedTransformComponent {
public:
    static void Describe(Description<ZEraseElementView>& description);

    virtual void InitElement(const Ref<ZEraseElement>& element, bool editor);
    virtual void ShowInGroundLayer(const ZCoordinate& co, bool value);
    virtual Vec3 CoordinateToPosition(const ZCoordinate& co);

    // The element's own sprite on `sprite`, ordered for its layer; a missing row or picture switches it off.
    void SetElementImg(const Ref<ZEraseElement>& element, const Handle<SpriteRenderer>& sprite);
    // The festival-currency badge of a normal colour, one layer step above the piece.
    void SetElementCurrencyImg(const Ref<ZEraseElement>& element, const Handle<SpriteRenderer>& sprite);
    void SetGroundLayer(const Handle<ZEraseSpliceElementLayer>& layer);
    void SetPosition(const ZCoordinate& co);
    void SetPosition(Vec3 vec);
    void SetVisiable(bool value);
    // Back to the pool under its element's template name.
    void Release();

    // Dips to targetY − bounceDown and comes back, with the landing sound at the bottom.
    void DoBounce(float targetY, float bounceDown);
    void EndBounce();
    TweenHandle DoAlpha(float from, float to, float duration);
    // At 0.98 and above every renderer shows its template colour again.
    void SetAlpha(float alpha);
    void DebugColor();

    const Ref<ZEraseElement>& element() const;
    bool editor() const;
    const Handle<ZEraseSpliceElementLayer>& elementViewLayer() const;
    const Handle<ZEraseElementRigidBody>& body() const;
    Vec3 originPosition() const;

    Handle<SpriteRenderer> _icon;
    std::string iconPath = "Match3/Texture/elements/";

protected:
    void OnCreated() override;
    // Loads a piece picture from the element folder: 128 units to a cell.
    Ref<Sprite> LoadIcon(const std::string& name) const;

    Ref<ZEraseElement> _element;
    bool _editor = false;

private:
    struct Tint {
        Handle<Drawable> renderer;
        Color original;
    };

    SequenceHandle _bounceSequence;
    std::vector<Tint> renders;
    bool _rendersCollected = false;
    Handle<ZEraseSpliceElementLayer> _elementGroundLayer;
    Handle<ZEraseElementRigidBody> _body;
    Vec3 _originPosition{0};
};

// One sprite of the element.
class ZErasePlainElementView : public ZEraseElementView {
public:
    static void Describe(Description<ZErasePlainElementView>& description);
    void InitElement(const Ref<ZEraseElement>& element, bool editor) override;

    Handle<SpriteRenderer> icon;

protected:
    void OnCreated() override;
};

// A piece sprite standing on a ground sprite of its layer.
class ZEraseHasGroundElementView : public ZEraseElementView {
public:
    static void Describe(Description<ZEraseHasGroundElementView>& description);
    void InitElement(const Ref<ZEraseElement>& element, bool editor) override;

    Handle<SpriteRenderer> elementImg;
    Handle<SpriteRenderer> groundImg;

protected:
    void OnCreated() override;
};

// Several sprites and particles, each keeping its template order above the layer's base.
class ZEraseSpecialElementView : public ZEraseElementView {
public:
    static void Describe(Description<ZEraseSpecialElementView>& description);
    void InitElement(const Ref<ZEraseElement>& element, bool editor) override;

private:
    std::vector<std::pair<Handle<SpriteRenderer>, int>> initOrder;
    bool _collected = false;
};

// A normal colour carrying a festival-currency badge.
class ZEraseCurrencyElementView : public ZEraseElementView {
public:
    static void Describe(Description<ZEraseCurrencyElementView>& description);
    void InitElement(const Ref<ZEraseElement>& element, bool editor) override;

    Handle<SpriteRenderer> icon;
    Handle<SpriteRenderer> currencyIcon;

protected:
    void OnCreated() override;
};

// Two digits built from the number sprites, centred on the view.
class ZEraseNumView : public Component {
public:
    static void Describe(Description<ZEraseNumView>& description);
    void SetNum(int num);

    Handle<SpriteRenderer> tenDigit;
    Handle<SpriteRenderer> unitDigit;
};

// An energy bomb with its charge as a number.
class ZEraseEnergyBombView : public ZEraseElementView {
public:
    static void Describe(Description<ZEraseEnergyBombView>& description);
    void InitElement(const Ref<ZEraseElement>& element, bool editor) override;
    void InitLayer(const Config::M3ElementConfig::Row& entry);
    void EnergyChanged();

    Handle<SpriteRenderer> icon;
    Handle<ZEraseNumView> numView;
    std::string childName = "Num";
};

// A rainbow cake: one towel stripe per colour still on it, closed up from the left.
class ZEraseRainbowCakeView : public ZEraseElementView {
public:
    static void Describe(Description<ZEraseRainbowCakeView>& description);
    void InitElement(const Ref<ZEraseElement>& element, bool editor) override;
    void UpdateColor(bool fixTowelPosition);
    void FixTowelPosition();
    // eraseColor 1 … 6 is Blue … Purple.
    void PlayFx(int eraseColor);
    Vec3 GetTowelPostion(int eraseColor);
    void PlayAniamtion(const std::string& animationName);

    std::vector<Handle<SpriteRenderer>> colorSprites;
    std::vector<Handle<ParticleSystem>> effects;
    Handle<SceneObject> towelParent;
    Handle<Animation> animation;

protected:
    void OnCreated() override;

private:
    std::vector<std::pair<Handle<SpriteRenderer>, int>> sortingOrders;
    int childCount = 0;
    float beginX = 0;
    float step = 0;
};

// A bubble machine showing its stage objects by level.
class ZEraseBubbleMachineView : public ZEraseElementView {
public:
    static void Describe(Description<ZEraseBubbleMachineView>& description);
    void InitElement(const Ref<ZEraseElement>& element, bool editor) override;
    void ShowLevel(int level);

    Handle<SceneObject> level1;
    Handle<SceneObject> level2;

private:
    std::vector<std::pair<Handle<SpriteRenderer>, int>> originalOrders;
    bool _collected = false;
};

// A dish with one plant sprite per stage.
class ZEraseDishView : public ZEraseElementView {
public:
    static void Describe(Description<ZEraseDishView>& description);
    void InitElement(const Ref<ZEraseElement>& element, bool editor) override;
    void ActiveChild(int level, bool active);

    Handle<SpriteRenderer> dish;
    std::vector<Handle<SpriteRenderer>> child;
};
