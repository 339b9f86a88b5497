/*
 * Draws the pieces of the board: a base view with the position, fade, bounce and pooling that the
 * piece kinds share, and one subclass for each way a piece is built from sprites. InitElement is
 * the entry point and runs again whenever a pooled view gets a new element, so it must overwrite
 * what the last element left behind. Template colours and sorting orders are recorded once, before
 * the first change to them, and later values are worked out from those records. Release takes the
 * piece out of its ground layer and hands the view to the pool, which ends any bounce.
 */
#include "match3/view/ZEraseElementView.h"

#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "match3/rules/board/ZEraseElement.h"
#include "match3/session/ZEraseManager.h"
#include "match3/view/ZEraseDropDriver.h"
#include "match3/view/ZEraseElementPool.h"
#include "match3/view/ZEraseGroundView.h"
#include "platform/animation/Animation.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/Pictures.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <charconv>

namespace {

// Piece pictures are drawn one pixel to the board unit: a cell is 128 of both.
constexpr float PIECE_PIXELS_PER_UNIT = 1;
constexpr float OPAQUE_ALPHA = 0.98f;
// The dip and the return add up to a quarter of a second, with the sound 0.15 seconds after the
// start.
constexpr float BOUNCE_DOWN_TIME = 0.15f;
constexpr float BOUNCE_UP_TIME = 0.1f;
constexpr float CURRENCY_BADGE_SCALE = 32;

// Silent when there is no event manager, for example while the game shuts down.
void PlaySound(const std::string& name) {
    if (const Handle<ZEventManager> bus = ZEventManager::Instance())
        bus->Send(GameEvents::PlaySound::Create(name, 1.0f, Action(), false));
}

// The layer in the configuration row wins; the element's own layer serves only when it has no row.
int PieceOrder(const ZEraseElement& element) {
    const auto& row = element.data();
    return ZEraseDefine::ElementLayerToOrder(row ? row->Layer : element.layer(), false);
}

// Every sprite under the view with its order as the template set it.
std::vector<std::pair<Handle<SpriteRenderer>, int>> TemplateOrders(SceneObject& root, Search search) {
    // Has to run before ApplyOrders touches the same sprites, because that overwrites the orders
    // read here.
    std::vector<std::pair<Handle<SpriteRenderer>, int>> orders;
    for (const Handle<SpriteRenderer>& sprite : root.GetComponentsInChildren<SpriteRenderer>(search))
        orders.emplace_back(sprite, sprite->sortingOrder);
    return orders;
}

// Adds the base to the recorded order and not to the current one, so repeated calls on a reused
// view do not pile up: a template order of 2 with a base of 100 gives 102 every time.
void ApplyOrders(const std::vector<std::pair<Handle<SpriteRenderer>, int>>& orders, int base) {
    for (const auto& [sprite, order] : orders) {
        if (!sprite)
            continue;
        sprite->sortingLayer = SortingLayer::Element;
        sprite->sortingOrder = order + base;
    }
}

} // namespace

void ZEraseElementView::Describe(Description<ZEraseElementView>& description) {
    description.Field("_icon", &ZEraseElementView::_icon).Field("iconPath", &ZEraseElementView::iconPath);
}

// Subclasses that override this must call it to get a body; otherwise body() stays null.
void ZEraseElementView::OnCreated() {
    _body = GetObject()->GetComponent<ZEraseElementRigidBody>();
}

Ref<Sprite> ZEraseElementView::LoadIcon(const std::string& name) const {
    if (name.empty())
        return nullptr;
    // The folder and the name are joined as they are, so iconPath has to end with a slash.
    return LoadPictureSprite(iconPath + name, PIECE_PIXELS_PER_UNIT);
}

void ZEraseElementView::InitElement(const Ref<ZEraseElement>& element, bool editor) {
    _element = element;
    _editor = editor;
    // A reused view may come back half faded, so it starts opaque again. On a new view this call
    // also records the template colours, which is why subclasses run the base version before their
    // own work.
    SetAlpha(1);
}

// Without an element or a row the sprite is switched off, so a reused view does not go on showing
// the last piece.
void ZEraseElementView::SetElementImg(const Ref<ZEraseElement>& element, const Handle<SpriteRenderer>& sprite) {
    if (!sprite)
        return;
    if (!element || !element->data()) {
        sprite->SetEnabled(false);
        return;
    }
    const Handle<ZEraseManager> manager = ZEraseManager::Instance();
    // With a manager present, it chooses the picture; without one, the element's own resource name
    // is used.
    const std::string resource = manager ? manager->GetElementResource(*element) : element->resource();
    const Ref<Sprite> picture = LoadIcon(resource);
    sprite->sortingOrder = ZEraseDefine::ElementLayerToOrder(element->data()->Layer, false);
    if (picture) {
        sprite->sprite = picture;
        sprite->SetEnabled(true);
    } else {
        sprite->SetEnabled(false);
    }
}

void ZEraseElementView::SetElementCurrencyImg(const Ref<ZEraseElement>& element, const Handle<SpriteRenderer>& sprite) {
    if (!sprite)
        return;
    if (element && element->data() && ZEraseDefine::IsNormalElement(element->name())) {
        const Handle<ZEraseManager> manager = ZEraseManager::Instance();
        const std::string icon = manager ? manager->GetFestivalCurrencyElementIcon() : std::string();
        // Unlike a piece picture, the badge's path comes complete and is not put behind iconPath.
        const Ref<Sprite> picture = icon.empty() ? nullptr : LoadPictureSprite(icon, PIECE_PIXELS_PER_UNIT);
        // One less in the layer numbering is the step above the piece: a piece on layer 3 gets a
        // badge with the order of layer 2.
        const auto layer = static_cast<ZElementLayer>(static_cast<int>(element->data()->Layer) - 1);
        sprite->sortingOrder = ZEraseDefine::ElementLayerToOrder(layer, false);
        if (picture) {
            sprite->sprite = picture;
            sprite->SetEnabled(true);
            return;
        }
    }
    // Reached by every case without a badge: no element or row, a piece that is not a normal
    // colour, no festival icon, or a picture that failed to load.
    sprite->SetEnabled(false);
}

void ZEraseElementView::SetGroundLayer(const Handle<ZEraseSpliceElementLayer>& layer) {
    _elementGroundLayer = layer;
    // Joins the element's cell at once, so InitElement has to come before this call. With no
    // element yet, the layer is only remembered.
    if (_element)
        ShowInGroundLayer(_element->coordinate(), true);
}

// Does nothing for a piece without a ground layer, so callers need not check for one.
void ZEraseElementView::ShowInGroundLayer(const ZCoordinate& co, bool value) {
    if (_elementGroundLayer)
        _elementGroundLayer->UpdateCoordinate(co, value);
}

Vec3 ZEraseElementView::CoordinateToPosition(const ZCoordinate& co) {
    const float cell = static_cast<float>(ZEraseDefine::CELL_SIZE);
    // The half moves the point from the cell's corner to its centre. With cells of 128 units, the
    // cell (2, 0) lies at (320, 64).
    return {(static_cast<float>(co.x) + 0.5f) * cell, (static_cast<float>(co.y) + 0.5f) * cell, 0};
}

void ZEraseElementView::SetPosition(const ZCoordinate& co) {
    SetPosition(CoordinateToPosition(co));
}

void ZEraseElementView::SetPosition(Vec3 vec) {
    GetObject()->localPosition = vec;
    // Remembers the place the piece was put. A bounce moves only the object, so this value stays
    // the same while it runs.
    _originPosition = vec;
}

void ZEraseElementView::SetVisiable(bool value) {
    GetObject()->SetActive(value);
}

void ZEraseElementView::Release() {
    // The element is still needed at this point, both for the cell to leave and for the template
    // name that serves as the pool's key.
    if (_element)
        ShowInGroundLayer(_element->coordinate(), false);
    const Handle<ZEraseManager> manager = ZEraseManager::Instance();
    const std::string prefab = _element && manager ? manager->GetElementPrefab(*_element) : std::string();
    ZEraseElementPool::Instance()->Put(Handle<ZEraseElementView>(this), prefab);
}

// Only y moves; x and z are read once at the start and held. With a targetY of 64 and a bounceDown
// of 10 the piece goes to 54 and then back up to 64.
void ZEraseElementView::DoBounce(float targetY, float bounceDown) {
    // Two sequences on one piece would both write its position, so the earlier one goes first.
    EndBounce();
    SceneObject& object = *GetObject();
    const Vec3 down{object.localPosition.x, targetY - bounceDown, object.localPosition.z};
    const Vec3 up{object.localPosition.x, targetY, object.localPosition.z};
    _bounceSequence = Tweens::NewSequence().SetTarget(&object);
    _bounceSequence.Append(Tweens::Move(object, down, BOUNCE_DOWN_TIME, TweenSpace::Local).SetEase(Ease::OutSine))
        .AppendCallback({this, [] { PlaySound("m_drop"); }})
        .Append(Tweens::Move(object, up, BOUNCE_UP_TIME, TweenSpace::Local).SetEase(Ease::OutSine));
}

// Called before every new bounce and on each return to the pool, so it also has to cope with a
// handle that has no running sequence.
void ZEraseElementView::EndBounce() {
    if (_bounceSequence.IsActive())
        _bounceSequence.Kill(false);
    _bounceSequence = {};
}

// The tween runs a progress from 0 to 1 and the callback maps it onto the range: from 1 to 0.2, a
// progress of 0.5 gives an alpha of 0.6. The easing bends the progress, so the fade is quick at
// first and slows towards the end.
TweenHandle ZEraseElementView::DoAlpha(float from, float to, float duration) {
    return Tweens::Value(0, 1, duration, {this, [this, from, to](float p) { SetAlpha(from + (to - from) * p); }})
        .SetEase(Ease::OutQuad)
        .SetTarget(GetObject());
}

void ZEraseElementView::SetAlpha(float alpha) {
    // Collected once, on the first call, while the colours are still those of the template;
    // drawables added later do not fade with the piece. Inactive ones are included, so a part that
    // is switched on later has its colour on record.
    if (!_rendersCollected) {
        _rendersCollected = true;
        for (const Handle<Drawable>& drawable : GetObject()->GetComponentsInChildren<Drawable>(Search::IncludeInactive))
            if (const auto* tinted = dynamic_cast<const Tinted*>(drawable.Get()))
                renders.push_back({drawable, tinted->GetColor()});
    }
    for (const Tint& tint : renders) {
        // A drawable may have been destroyed since it was collected, so each handle is checked on
        // every call.
        auto* tinted = tint.renderer ? dynamic_cast<Tinted*>(tint.renderer.Get()) : nullptr;
        if (!tinted)
            continue;
        // Starts from the template colour each time, so that fades do not build on one another.
        // The alpha replaces the template's own instead of scaling it: a sprite drawn at 0.5 shows
        // 0.7 when the piece is at 0.7, and gets its 0.5 back from the threshold on.
        Color color = tint.original;
        if (alpha < OPAQUE_ALPHA)
            color.a = alpha;
        tinted->SetColor(color);
    }
}

void ZEraseElementView::DebugColor() {}

const Ref<ZEraseElement>& ZEraseElementView::element() const {
    return _element;
}

bool ZEraseElementView::editor() const {
    return _editor;
}

const Handle<ZEraseSpliceElementLayer>& ZEraseElementView::elementViewLayer() const {
    return _elementGroundLayer;
}

const Handle<ZEraseElementRigidBody>& ZEraseElementView::body() const {
    return _body;
}

Vec3 ZEraseElementView::originPosition() const {
    return _originPosition;
}

REGISTER_COMPONENT(ZEraseElementView);

// Plain

void ZErasePlainElementView::Describe(Description<ZErasePlainElementView>& description) {
    description.Base<ZEraseElementView>().Field("icon", &ZErasePlainElementView::icon);
}

void ZErasePlainElementView::OnCreated() {
    ZEraseElementView::OnCreated();
    // The sorting layer is the same for every element, so it is set once here; the order within it
    // depends on the element and follows in InitElement.
    if (icon)
        icon->sortingLayer = SortingLayer::Element;
}

void ZErasePlainElementView::InitElement(const Ref<ZEraseElement>& element, bool editor) {
    ZEraseElementView::InitElement(element, editor);
    SetElementImg(element, icon);
}

REGISTER_COMPONENT(ZErasePlainElementView);

// Has ground

void ZEraseHasGroundElementView::Describe(Description<ZEraseHasGroundElementView>& description) {
    description.Base<ZEraseElementView>()
        .Field("elementImg", &ZEraseHasGroundElementView::elementImg)
        .Field("groundImg", &ZEraseHasGroundElementView::groundImg);
}

void ZEraseHasGroundElementView::OnCreated() {
    // No push body: a piece on its own ground does not sway.
    if (elementImg)
        elementImg->sortingLayer = SortingLayer::Element;
    if (groundImg)
        groundImg->sortingLayer = SortingLayer::Element;
}

void ZEraseHasGroundElementView::InitElement(const Ref<ZEraseElement>& element, bool editor) {
    ZEraseElementView::InitElement(element, editor);
    SetElementImg(element, elementImg);
    // The flag asks for the ground's order within the layer, where SetElementImg passes false for
    // the piece, so both sprites follow the same row.
    if (groundImg && element && element->data())
        groundImg->sortingOrder = ZEraseDefine::ElementLayerToOrder(element->data()->Layer, true);
}

REGISTER_COMPONENT(ZEraseHasGroundElementView);

// Special

void ZEraseSpecialElementView::Describe(Description<ZEraseSpecialElementView>& description) {
    description.Base<ZEraseElementView>();
}

void ZEraseSpecialElementView::InitElement(const Ref<ZEraseElement>& element, bool editor) {
    ZEraseElementView::InitElement(element, editor);
    // The orders are read only on the first use. By the second, ApplyOrders has changed them, and
    // reading them again would add the base twice.
    if (!_collected) {
        _collected = true;
        initOrder = TemplateOrders(*GetObject(), Search::IncludeInactive);
    }
    // Without an element the base is 0 and the sprites fall back to their template orders.
    const int base = element ? PieceOrder(*element) : 0;
    ApplyOrders(initOrder, base);
    // Particles keep no offset of their own: all those found share the base order.
    for (const Handle<ParticleSystem>& particles : GetObject()->GetComponentsInChildren<ParticleSystem>()) {
        particles->sortingLayer = SortingLayer::Element;
        particles->sortingOrder = base;
    }
}

REGISTER_COMPONENT(ZEraseSpecialElementView);

// Currency

void ZEraseCurrencyElementView::Describe(Description<ZEraseCurrencyElementView>& description) {
    description.Base<ZEraseElementView>()
        .Field("icon", &ZEraseCurrencyElementView::icon)
        .Field("currencyIcon", &ZEraseCurrencyElementView::currencyIcon);
}

void ZEraseCurrencyElementView::OnCreated() {
    ZEraseElementView::OnCreated();
    if (icon)
        icon->sortingLayer = SortingLayer::Element;
    if (currencyIcon)
        currencyIcon->sortingLayer = SortingLayer::Element;
}

void ZEraseCurrencyElementView::InitElement(const Ref<ZEraseElement>& element, bool editor) {
    ZEraseElementView::InitElement(element, editor);
    SetElementImg(element, icon);
    // Called for every piece, because a reused view may still show the badge of its last one.
    SetElementCurrencyImg(element, currencyIcon);
    if (currencyIcon)
        currencyIcon->GetObject()->localScale = {CURRENCY_BADGE_SCALE, CURRENCY_BADGE_SCALE, 1};
}

REGISTER_COMPONENT(ZEraseCurrencyElementView);

// Numbers

void ZEraseNumView::Describe(Description<ZEraseNumView>& description) {
    description.Field("tenDigit", &ZEraseNumView::tenDigit).Field("unitDigit", &ZEraseNumView::unitDigit);
}

// Numbers up to 10 use a single picture, since 10 has one of its own, and negative ones show as 0.
// From 11 on the number is split into two pictures, so 25 becomes 2 and 5.
void ZEraseNumView::SetNum(int num) {
    static constexpr int SINGLE_SPRITE_LIMIT = 11;
    const auto digit = [](int value) {
        return LoadPictureSprite("Match3/Texture/elements/m3_num_" + std::to_string(value), PIECE_PIXELS_PER_UNIT);
    };
    if (!unitDigit)
        return;
    if (num < SINGLE_SPRITE_LIMIT) {
        if (tenDigit)
            tenDigit->GetObject()->SetActive(false);
        unitDigit->sprite = digit(std::max(num, 0));
        // An earlier number with two digits may have pushed this sprite aside, so it goes back to
        // the centre.
        unitDigit->GetObject()->localPosition = {0, 0, 0};
        return;
    }
    if (!tenDigit)
        return;
    tenDigit->GetObject()->SetActive(true);
    unitDigit->sprite = digit(num % 10);
    tenDigit->sprite = digit(num / 10);
    const float t = tenDigit->sprite ? tenDigit->sprite->rect.width : 0;
    const float u = unitDigit->sprite ? unitDigit->sprite->rect.width : 0;
    // The left edge of the pair when it is centred on 0. Pictures are one pixel to the unit, so
    // their widths serve as distances: widths of 40 and 60 give an edge at -50, the tens digit
    // centred at -30 and the units digit at 20.
    const float g = -(t + u) / 2;
    tenDigit->GetObject()->localPosition = {g + t / 2, 0, 0};
    unitDigit->GetObject()->localPosition = {g + t + u / 2, 0, 0};
}

REGISTER_COMPONENT(ZEraseNumView);

// Energy bomb

void ZEraseEnergyBombView::Describe(Description<ZEraseEnergyBombView>& description) {
    description.Base<ZEraseElementView>()
        .Field("icon", &ZEraseEnergyBombView::icon)
        .Field("numView", &ZEraseEnergyBombView::numView)
        .Field("childName", &ZEraseEnergyBombView::childName);
}

void ZEraseEnergyBombView::InitElement(const Ref<ZEraseElement>& element, bool editor) {
    ZEraseElementView::InitElement(element, editor);
    SetElementImg(element, icon);
    if (!element || !element->data())
        return;
    // A child with the given name takes the place of the number view bound in the template; if
    // there is none, the bound one stays.
    if (const Handle<SceneObject> child = GetObject()->FindDescendant(childName))
        numView = child->GetComponent<ZEraseNumView>();
    InitLayer(*element->data());
    // Comes last because it needs both the element and the number view found above.
    EnergyChanged();
}

void ZEraseEnergyBombView::InitLayer(const Config::M3ElementConfig::Row& entry) {
    const int base = ZEraseDefine::ElementLayerToOrder(entry.Layer, false);
    int index = 0;
    for (const Handle<SpriteRenderer>& sprite : GetObject()->GetComponentsInChildren<SpriteRenderer>()) {
        sprite->sortingLayer = SortingLayer::Element;
        // Counts up in the order the sprites are found, so three sprites on a base of 100 get 100,
        // 101 and 102. This also replaces the order that SetElementImg gave the icon, so InitLayer
        // has to run after it.
        sprite->sortingOrder = base + index++;
    }
}

// Reads the charge afresh from the element, so it has to be called after each change of energy;
// before InitElement it does nothing.
void ZEraseEnergyBombView::EnergyChanged() {
    if (numView && _element)
        numView->SetNum(_element->energy());
}

REGISTER_COMPONENT(ZEraseEnergyBombView);

// Rainbow cake

void ZEraseRainbowCakeView::Describe(Description<ZEraseRainbowCakeView>& description) {
    description.Base<ZEraseElementView>()
        .Field("colorSprites", &ZEraseRainbowCakeView::colorSprites)
        .Field("effects", &ZEraseRainbowCakeView::effects)
        .Field("towelParent", &ZEraseRainbowCakeView::towelParent)
        .Field("animation", &ZEraseRainbowCakeView::animation);
}

void ZEraseRainbowCakeView::OnCreated() {
    ZEraseElementView::OnCreated();
    // Taken at creation, before InitElement first shifts the orders. Only sprites active at that
    // moment are recorded, so the others keep their template order.
    sortingOrders = TemplateOrders(*GetObject(), Search::ActiveOnly);
    if (!towelParent)
        return;
    childCount = towelParent->ChildCount();
    if (childCount > 0)
        beginX = towelParent->Child(0)->localPosition.x;
    // Takes the even spacing from the outer towels alone: six towels from -50 to 50 give a step of
    // 20. This has to be measured here, before FixTowelPosition moves them. With a single towel
    // the step stays 0.
    if (childCount > 1)
        step = (towelParent->Child(childCount - 1)->localPosition.x - beginX) / static_cast<float>(childCount - 1);
}

void ZEraseRainbowCakeView::InitElement(const Ref<ZEraseElement>& element, bool editor) {
    ZEraseElementView::InitElement(element, editor);
    ApplyOrders(sortingOrders, element ? PieceOrder(*element) : 0);
    UpdateColor(true);
}

void ZEraseRainbowCakeView::UpdateColor(bool fixTowelPosition) {
    if (!_element || _element->param().empty())
        return;
    // The element's current colour value comes first; a value of 0 counts as not set, and the mask
    // is then read from the start of the parameter text. Text that does not begin with a number
    // leaves the mask at 0, which hides every towel.
    int mask = _element->GetCommonValue(CommonIntKey::COLOR);
    if (mask == 0) {
        const std::string& text = _element->param();
        std::from_chars(text.data(), text.data() + text.size(), mask);
    }
    // The position in this table links a colour to its sprite, so colorSprites has to be filled in
    // the same order. It also matches the numbering from 1 in PlayFx and GetTowelPostion, less
    // one.
    static constexpr std::array<RainBowColor, 6> colours = {RainBowColor::Blue,  RainBowColor::Yellow,
                                                            RainBowColor::White, RainBowColor::Green,
                                                            RainBowColor::Red,   RainBowColor::Purple};
    for (size_t i = 0; i < colorSprites.size() && i < colours.size(); ++i)
        if (colorSprites[i])
            colorSprites[i]->GetObject()->SetActive((mask & static_cast<int>(colours[i])) != 0);
    // Has to follow the loop above, because the towels are placed by their active state. With
    // false, the gap of a removed towel stays open until FixTowelPosition is called.
    if (fixTowelPosition)
        FixTowelPosition();
}

void ZEraseRainbowCakeView::FixTowelPosition() {
    if (!towelParent)
        return;
    int k = 0;
    // Only active towels take a place, and hidden ones are passed over without leaving a gap. With
    // a start of -50 and a step of 20, the first, third and last of six towels move to -50, -30
    // and -10.
    for (const Handle<SceneObject>& towel : towelParent->Children())
        if (towel->IsActiveSelf())
            towel->localPosition = {beginX + step * static_cast<float>(k++), 0, 0};
}

void ZEraseRainbowCakeView::PlayFx(int eraseColor) {
    const size_t index = static_cast<size_t>(eraseColor - 1);
    // Colour 2, yellow, plays the second effect. Numbers below 1 or beyond the list are ignored,
    // as is an empty slot.
    if (eraseColor >= 1 && index < effects.size() && effects[index])
        effects[index]->Play(true);
}

Vec3 ZEraseRainbowCakeView::GetTowelPostion(int eraseColor) {
    const size_t index = static_cast<size_t>(eraseColor - 1);
    // A colour without a towel sprite gets the cake's own position, so the caller still has a
    // place to aim at.
    if (eraseColor < 1 || index >= colorSprites.size() || !colorSprites[index])
        return GetObject()->Position();
    return colorSprites[index]->GetObject()->Position();
}

void ZEraseRainbowCakeView::PlayAniamtion(const std::string& animationName) {
    if (!animation)
        return;
    animation->Stop();
    animation->Play(animationName);
}

REGISTER_COMPONENT(ZEraseRainbowCakeView);

// Bubble machine

void ZEraseBubbleMachineView::Describe(Description<ZEraseBubbleMachineView>& description) {
    description.Base<ZEraseElementView>()
        .Field("level1", &ZEraseBubbleMachineView::level1)
        .Field("level2", &ZEraseBubbleMachineView::level2);
}

void ZEraseBubbleMachineView::InitElement(const Ref<ZEraseElement>& element, bool editor) {
    // Alpha and the editor flag stay as they are: a machine never fades.
    _element = element;
    if (!_collected) {
        _collected = true;
        // Includes the stage objects that are hidden at the time, so that they are already sorted
        // when ShowLevel turns them on.
        originalOrders = TemplateOrders(*GetObject(), Search::IncludeInactive);
    }
    ApplyOrders(originalOrders, element ? PieceOrder(*element) : 0);
    if (element && element->data())
        ShowLevel(element->data()->Level);
}

// At most one stage object is shown for the levels handled here: level 1 shows the first, level 2
// the second and level 3 neither. Any other level leaves both as they were.
void ZEraseBubbleMachineView::ShowLevel(int level) {
    const auto show = [](const Handle<SceneObject>& stage, bool value) {
        if (stage)
            stage->SetActive(value);
    };
    switch (level) {
    case 3: show(level1, false), show(level2, false); break;
    case 2: show(level2, true), show(level1, false); break;
    case 1: show(level1, true), show(level2, false); break;
    default: break;
    }
}

REGISTER_COMPONENT(ZEraseBubbleMachineView);

// Dish

void ZEraseDishView::Describe(Description<ZEraseDishView>& description) {
    description.Base<ZEraseElementView>().Field("dish", &ZEraseDishView::dish).Field("child", &ZEraseDishView::child);
}

void ZEraseDishView::InitElement(const Ref<ZEraseElement>& element, bool editor) {
    // Sets the element without the base version, so the alpha and the editor flag stay as they
    // are.
    _element = element;
    const int base = element ? PieceOrder(*element) : 0;
    if (dish) {
        dish->sortingLayer = SortingLayer::Element;
        dish->sortingOrder = base;
    }
    for (const Handle<SpriteRenderer>& plant : child) {
        if (!plant)
            continue;
        plant->sortingLayer = SortingLayer::Element;
        // All plants share one order just above the dish, so none of them can slip behind it.
        plant->sortingOrder = base + 1;
        // ActiveChild may have hidden plants while the view served an earlier dish, so each one is
        // shown again.
        plant->GetObject()->SetActive(true);
    }
}

void ZEraseDishView::ActiveChild(int level, bool active) {
    // Levels count from 0, so with three plants a level of 3 is ignored. The check for a negative
    // level comes first, because the cast would turn it into a huge index.
    if (level >= 0 && static_cast<size_t>(level) < child.size() && child[static_cast<size_t>(level)])
        child[static_cast<size_t>(level)]->GetObject()->SetActive(active);
}

REGISTER_COMPONENT(ZEraseDishView);
