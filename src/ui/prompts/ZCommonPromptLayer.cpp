/*
 * Turns bus events into short on-screen feedback: tips, flying reward icons, full-screen fades and
 * named images. The common layer's OnCreated has to run first, as it hides the templates, stores
 * the tip's resting height and subscribes the handlers. A flight goes from item row to counter
 * type to a counter on show, then clones a template icon and drives it with one tween sequence
 * that also runs the sender's callback and destroys the clone. Tips share one sequence id, through
 * which a running tip is stopped. Image prompts instead wait in a queue that OnFrame polls.
 */
#include "ui/prompts/ZCommonPromptLayer.h"

#include "core/scene/GameObjectUtils.h"
#include "core/utils/GameUtils.h"
#include "events/HomeScreen.h"
#include "events/Settings.h"
#include "events/Sharing.h"
#include "events/Story.h"
#include "platform/base/Log.h"
#include "platform/base/TextFormat.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/render/Font.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TreeBuilder.h"
#include "platform/tween/Tweens.h"
#include "platform/widgets/Widget.h"
#include "playerdata/labels/ZUserEnergyComp.h"
#include "playerdata/labels/ZUserResLabel.h"
#include "schema/serializer/Fields.h"
#include "tables/ZTableManager.h"
#include "ui/dialogs/ZFUIManager.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/framework/TutorialGate.h"
#include "ui/framework/UiTemplates.h"
#include "ui/localization/ZLocalizeLabel.h"

#include <algorithm>
#include <stdexcept>

void ZFlyResIcon::Describe(Description<ZFlyResIcon>& type) {
    type.Field("icon", &ZFlyResIcon::icon)
        .Field("countLabel", &ZFlyResIcon::countLabel)
        .Field("moveDelay", &ZFlyResIcon::moveDelay);
}
REGISTER_COMPONENT(ZFlyResIcon);

void ZFlyResIcon::Init(const Ref<Config::ItemConfig::Row>& entry, int64_t count) {
    if (entry && icon)
        GameUtils::SetResourceByPath(icon.Get(), entry->Icon, false);
    if (!countLabel)
        return;
    // Set both ways, so the label is right whatever state the template was saved in: a count of 1
    // hides it, a count of 3 shows "x3".
    countLabel->GetObject()->SetActive(count >= 2);
    if (count < 2)
        return;
    countLabel->text = "x" + GameUtils::ToLocalizedString(count, "F0");
    // The label's own colour tints a white face; a wood-brown rim keeps it readable over the room and the coin.
    countLabel->style.color = Color::FromBytes(255, 255, 255);
    countLabel->style.outline = COUNT_OUTLINE;
    countLabel->style.outlineColor = Color::FromBytes(92, 58, 36);
}

void ZCommonPromptLayer::ScreenFadeConfig::Describe(Description<ScreenFadeConfig>& type) {
    type.Field("type", &ScreenFadeConfig::type)
        .Field("dialog", &ScreenFadeConfig::dialog)
        .Field("fadeInAnim", &ScreenFadeConfig::fadeInAnim)
        .Field("fadeOutAnim", &ScreenFadeConfig::fadeOutAnim);
}

void ZCommonPromptLayer::Describe(Description<ZCommonPromptLayer>& type) {
    type.Field("screenFadeCfgs", &ZCommonPromptLayer::screenFadeCfgs)
        .Field("promptLabel", &ZCommonPromptLayer::promptLabel)
        .Field("tip", &ZCommonPromptLayer::tip)
        .Field("promptTipLabel", &ZCommonPromptLayer::promptTipLabel)
        .Field("coinFlyPrefab", &ZCommonPromptLayer::coinFlyPrefab)
        .Field("gemFlyPrefab", &ZCommonPromptLayer::gemFlyPrefab)
        .Field("itemFlyPrefab", &ZCommonPromptLayer::itemFlyPrefab)
        .Field("beatyFlyPrefab", &ZCommonPromptLayer::beatyFlyPrefab);
}
REGISTER_COMPONENT(ZCommonPromptLayer);

void ZCommonPromptLayer::OnCreated() {
    tipGo = tip;
    if (tipGo) {
        tipGo->SetActive(false);
        // ShowTip puts the tip back at this height each time, so it has to be read before any
        // animation moves the tip.
        tipHeight = tipGo->localPosition.y;
    }
    // These four are templates that FlyResource clones. They stay inactive themselves, and each
    // clone is switched on separately.
    for (const Handle<ZFlyResIcon>& icon : {coinFlyPrefab, gemFlyPrefab, itemFlyPrefab, beatyFlyPrefab})
        if (icon)
            icon->GetObject()->SetActive(false);
    ZGameEventComponent& events = GetEventComp();
    events.Listen<GameEvents::PromptShowTip>({this, [this](GameEvents::PromptShowTip* event) {
                                                  const std::string text = event->text;
                                                  // Ends the tip still on screen before the next one
                                                  // starts. Otherwise the older sequence would reach
                                                  // its HideTip while the newer text is showing.
                                                  // ShowTip does not do this itself, so a direct
                                                  // caller has to stop the running tip first.
                                                  Tweens::Kill(TIP_SEQUENCE, true);
                                                  ShowTip(text);
                                              }});
    events.Listen<GameEvents::CloseTip>({this, [this] {
                                             Tweens::Kill(TIP_SEQUENCE, false);
                                             // Hides the tip directly, so closing neither waits
                                             // for the closing animation nor depends on the
                                             // stopped sequence reaching its OnComplete.
                                             HideTip();
                                         }});
    events.Listen<GameEvents::FlyUserResourceAnim>({this, [this](GameEvents::FlyUserResourceAnim* event) {
                                                        FlyResource(event->itemId, event->count, event->curveType,
                                                                    event->fromPos, event->onFinish, event->isReverse);
                                                    }});
    events.Listen<GameEvents::ScreenFade>({this, [this](GameEvents::ScreenFade* event) {
                                               ScreenFade(event->fadeType, event->onFadeInFinish,
                                                          event->onFadeOutFinish);
                                           }});
}

namespace {

// How icons of an item type look and sound on their way.
struct FlyLook {
    // A pointer to a member rather than a handle, so LookOf can choose a template without having a
    // layer; FlyResource resolves it against itself.
    Handle<ZFlyResIcon> ZCommonPromptLayer::* prefab;
    // Played twice in a flight, when the icon pops up and when it lands; soundFly is played once
    // between them, as the icon sets off.
    const char* sound;
    const char* soundFly;
    // The icon vanishes by itself on arrival, rather than the counter bursting.
    bool selfDisappear;
    // The icon is hidden as soon as it lands.
    bool earlyHide;
    // The scale a straight flight ends at.
    float endScale;
};

FlyLook LookOf(Common::ItemType type) {
    switch (type) {
    case Common::ItemType::coin:
        return {&ZCommonPromptLayer::coinFlyPrefab, "ui_coin", "ui_coin_fly", false, false, 1.0f};
    case Common::ItemType::gem: return {&ZCommonPromptLayer::gemFlyPrefab, "ui_gem", "ui_gem_fly", false, false, 1.0f};
    case Common::ItemType::energy:
    case Common::ItemType::unlimited_energy:
        return {&ZCommonPromptLayer::itemFlyPrefab, "ui_energy", "ui_item_fly", false, true, 0.5f};
    case Common::ItemType::beauty:
        return {&ZCommonPromptLayer::beatyFlyPrefab, "ui_beauty", "ui_beauty_fly", true, false, 1.0f};
    // Item types without a look of their own, boosters among them, share the general item icon and
    // shrink to half size on a straight flight.
    default: return {&ZCommonPromptLayer::itemFlyPrefab, "ui_booster", "ui_item_fly", false, true, 0.5f};
    }
}

// The counter kind that an item flies to: its own type, but energy for a booster that fills energy.
int32_t FlyTypeOf(const Config::ItemConfig::Row& entry) {
    // Both conditions are needed: a booster with any other TypeParam keeps its own type and flies
    // to a ZBoosterTarget.
    if (entry.Type == Common::ItemType::booster && entry.TypeParam == "fill_energy")
        return static_cast<int32_t>(Common::ItemType::energy);
    return static_cast<int32_t>(entry.Type);
}

bool ServesFlyType(ZUserResourceTarget& target, int32_t type) {
    // The kind of counter is decided by its class, not by a stored type, except for beauty. A new
    // item type needs a case here, or its flights find no counter and end at once.
    switch (static_cast<Common::ItemType>(type)) {
    case Common::ItemType::coin: return dynamic_cast<ZUserCoinLabel*>(&target) != nullptr;
    case Common::ItemType::gem: return dynamic_cast<ZUserGemLabel*>(&target) != nullptr;
    case Common::ItemType::energy:
    // Both energy types are served by the same counter, so either one may be asked for.
    case Common::ItemType::unlimited_energy: return dynamic_cast<ZUserEnergyComp*>(&target) != nullptr;
    case Common::ItemType::booster: return dynamic_cast<ZBoosterTarget*>(&target) != nullptr;
    case Common::ItemType::furniture:
    case Common::ItemType::furniture_group: return dynamic_cast<ZFurnitureTarget*>(&target) != nullptr;
    case Common::ItemType::beauty: {
        // The beauty counter answers the beauty type; coin and gem counters answer theirs.
        auto* label = dynamic_cast<ZUserResLabel*>(&target);
        return label && label->GetItemType() == type;
    }
    default: return false;
    }
}

std::string ItemTypeName(int32_t type) {
    for (const EnumMember& member : EnumSchema(Common::ItemType{}).members)
        if (member.value == type)
            return std::string(member.name);
    // A value outside the enum is given as its number, so the warning in GetTargetByFlyType still
    // tells which type was asked for.
    return std::to_string(type);
}

// A widget shows when it and every container above it are visible and it stands on a stage.
bool ShownOnStage(const Widget& widget) {
    if (!widget.GetStage())
        return false;
    // The walk starts at the widget itself, so one hidden ancestor at any depth is enough to rule
    // the counter out.
    for (const Widget* shown = &widget; shown; shown = shown->Parent().Get())
        if (!shown->IsVisible())
            return false;
    return true;
}

void SendSound(ZGameEventComponent& events, const char* sound) {
    events.Send(GameEvents::PlaySound::Create(sound, 1.0f, nullptr, false));
}

// The points of a flight that bows to the left of its course.
std::vector<Vec3> CurvedPath(Vec3 start, Vec3 end) {
    const Vec3 d = end - start;
    // The control point lies half the course's length off its middle, at a right angle. From (0,
    // 0) to (100, 0), d is (100, 0) and the control point is (50, 50).
    const Vec3 control = start + d * 0.5f + Vec3(-d.y / 2, d.x / 2, 0);
    std::vector<Vec3> points;
    for (int i = 0; i < ZCommonPromptLayer::FLY_CURVE_POINTS; ++i) {
        // Dividing by one less than the number of points makes both ends part of the path: with 11
        // points t runs 0, 0.1 and so on up to 1.
        const float t = static_cast<float>(i) / (ZCommonPromptLayer::FLY_CURVE_POINTS - 1);
        points.push_back(GameUtils::CalculateCubicBezierPoint(t, start, control, end));
    }
    return points;
}

// Puts an icon at a world point. A canvas object's place comes from its anchors at every layout, so such an icon
// is moved through its anchored position.
void PlaceIcon(SceneObject& icon, Vec3 world) {
    const Handle<RectTransform> rect = icon.GetComponent<RectTransform>();
    if (!rect) {
        icon.SetPosition(world);
        return;
    }
    // Brings localPosition in line with the anchors before it is read below; a stale value would
    // give a wrong offset.
    rect->Place();
    const Handle<SceneObject> parent = icon.Parent();
    const Vec3 local = parent ? parent->WorldToLocal(world) : world;
    // Only the difference is added, so the anchors may sit anywhere. An icon at local (10, 0) that
    // has to reach (25, 5) gets (15, 5) added to its anchored position. The second Place then
    // applies it at once instead of at the next layout.
    rect->anchoredPosition += Vec2(local) - Vec2(icon.localPosition);
    rect->Place();
}

// The point a share of the way along a path of straight pieces, measured by length.
Vec3 AlongPath(const std::vector<Vec3>& points, float share) {
    // Points taken at even steps of t are not evenly spaced on the curve, so measuring by length
    // is what keeps the icon's speed steady. The path must hold at least one point, because the
    // last one is the fallback.
    float total = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        total += glm::length(points[i] - points[i - 1]);
    // For pieces of length 30 and 10 the total is 40. A share of 0.9 gives 36: the first piece
    // uses up 30, and the remaining 6 of 10 lands at 0.6 of the second piece.
    float left = std::clamp(share, 0.0f, 1.0f) * total;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const float piece = glm::length(points[i] - points[i - 1]);
        // A piece of no length is passed over, since it would divide by zero. When start and end
        // coincide all pieces are like that, and the last point is returned.
        if (left <= piece && piece > 0)
            return glm::mix(points[i - 1], points[i], left / piece);
        left -= piece;
    }
    return points.back();
}

} // namespace

void ZCommonPromptLayer::FlyResource(int32_t itemId, int32_t count, FlyCurveType curveType, Vec3 fromPos,
                                     Action onFinish, bool isReverse) {
    // A flight that cannot start ends at once, inside the sender's call.
    const auto skip = [onFinish] {
        if (onFinish)
            onFinish();
    };
    const Ref<Config::ItemConfig::Row> entry = ZTableManager::Instance().GetItemByID(itemId);
    if (!entry)
        return skip();
    // The counter is looked up before anything is cloned, so a flight without a destination leaves
    // no icon behind.
    const Handle<ZUserResourceTarget> target = GetTargetByFlyType(FlyTypeOf(*entry));
    if (!target)
        return skip();
    // The look follows the item's own type, not the counter's: a booster that fills energy flies
    // to the energy counter with the booster icon and sounds.
    const FlyLook look = LookOf(entry->Type);
    const Handle<ZFlyResIcon> prefab = this->*look.prefab;
    if (!prefab)
        return skip();

    SceneObject& original = *prefab->GetObject();
    const Handle<SceneObject> copy = TreeBuilder::Clone(original, original.Parent().Get());
    // The template was switched off in OnCreated, and the clone has to be switched on to be seen.
    copy->SetActive(true);
    const Handle<ZFlyResIcon> icon = copy->GetComponent<ZFlyResIcon>();
    icon->Init(entry, count);
    // Read once, at the start. The icon flies to where the counter stood then and does not follow
    // it if it moves during the flight.
    const Vec3 counter = target->FlyPoint();
    const Vec3 start = isReverse ? counter : fromPos;
    const Vec3 end = isReverse ? fromPos : counter;
    // Places the clone before the sequence begins, so it pops up at the start of its course and
    // not where the template lies.
    PlaceIcon(*copy, start);

    // Steps run in the order they are appended. On a Line or Bezier flight the icon appears at 0
    // s, sets off at 0.5 s, lands at 1.2 s, runs onFinish at 1.3 s and is destroyed at 1.8 s.
    SequenceHandle flight = Tweens::NewSequence()
                                .AppendCallback({icon.Get(),
                                                 [this, icon, look] {
                                                     SendSound(GetEventComp(), look.sound);
                                                     icon->PlayAnimation("fx_add_coin_appear", {});
                                                 }})
                                .AppendInterval(FLY_APPEAR_SECONDS)
                                .AppendCallback({this, [this, look] { SendSound(GetEventComp(), look.soundFly); }});
    // A curve type other than Line or Bezier adds no movement: the icon stays at its start, and
    // the landing steps follow right after the wait.
    if (curveType == FlyCurveType::Line) {
        const Callback<void(float)> move = {
            icon.Get(), [copy, start, end](float share) { PlaceIcon(*copy, glm::mix(start, end, share)); }};
        // InSine starts slowly and gathers speed. The scale tween is joined, not appended, so
        // shrinking and moving take the same 0.7 s.
        flight.Append(Tweens::Value(0, 1, FLY_MOVE_SECONDS, move).SetEase(Ease::InSine))
            .Join(Tweens::Scale(*copy, Vec3(look.endScale), FLY_MOVE_SECONDS));
    } else if (curveType == FlyCurveType::Bezier) {
        // The path is worked out once and kept in the callback, so each frame only has to find its
        // point along it.
        const Callback<void(float)> move = {icon.Get(), [copy, path = CurvedPath(start, end)](float share) {
                                                PlaceIcon(*copy, AlongPath(path, share));
                                            }};
        // The easing is linear because AlongPath already turns an even share into an even
        // distance. The final size comes from the counter here, where a straight flight takes it
        // from the look.
        flight.Append(Tweens::Value(0, 1, FLY_MOVE_SECONDS, move).SetEase(Ease::Linear))
            .Join(Tweens::Scale(*copy, Vec3(target->targetScale), FLY_MOVE_SECONDS));
    }
    flight
        .AppendCallback({this,
                         [this, icon, target, look, end] {
                             SendSound(GetEventComp(), look.sound);
                             // More than a second has passed since the launch, so the icon and the
                             // counter are both tested again before use.
                             if (look.selfDisappear) {
                                 if (icon)
                                     icon->PlayAnimation("Fx_meili_disappear", {});
                             } else if (target) {
                                 target->PlayAddEffect(end);
                             }
                         }})
        .AppendInterval(FLY_LAND_SECONDS)
        .AppendCallback({this,
                         [copy, look, onFinish] {
                             // Hidden half a second before it is destroyed. Coin and gem icons
                             // stay visible for that time, and the beauty icon plays its own
                             // vanishing animation.
                             if (look.earlyHide && copy)
                                 copy->SetActive(false);
                             // Stands outside the test of the copy, so the sender's callback does
                             // not depend on the icon still being there.
                             if (onFinish)
                                 onFinish();
                         }})
        .AppendInterval(FLY_LINGER_SECONDS)
        .AppendCallback({this, [copy] {
                             if (copy)
                                 copy->Destroy();
                         }});
}

Handle<ZUserResourceTarget> ZCommonPromptLayer::GetTargetByFlyType(int32_t type) {
    // Counters that widgets carry come first, in the order their windows opened; then those in the trees of the two
    // dialog stacks, the engine's in front.
    std::vector<Handle<ZUserResourceTarget>> found;
    // Only anchored counters are taken here and only unanchored ones from the trees below, so no
    // counter is listed twice.
    for (const Handle<ZUserResourceTarget>& target : Service<FlyTargets>().Live())
        if (target->anchor)
            found.push_back(target);
    // Entries below this index were carried by widgets. The choice below relies on that, so the
    // carried ones have to be collected first.
    const std::size_t carried = found.size();
    // Either manager may be absent; its place in the list is then null and is skipped.
    for (SceneObject* root : {ZFUIManager::Instance() ? ZFUIManager::Instance()->GetObject() : nullptr,
                              ZUIManager::Instance() ? ZUIManager::Instance()->GetObject() : nullptr})
        if (root)
            for (const Handle<ZUserResourceTarget>& target : root->GetComponentsInChildren<ZUserResourceTarget>())
                if (!target->anchor)
                    found.push_back(target);

    Handle<ZUserResourceTarget> chosen;
    bool chosenCarried = false;
    for (std::size_t i = 0; i < found.size(); ++i) {
        ZUserResourceTarget& candidate = *found[i];
        // A counter has to accept flights, be enabled, be active along with its parents and serve
        // the type; failing one of these drops it.
        if (!candidate.isTarget || !candidate.IsEnabled() || !candidate.GetObject()->IsActiveInHierarchy() ||
            !ServesFlyType(candidate, type))
            continue;
        // A counter on a widget also needs that widget to be visible on a stage, which the scene
        // object's active state does not cover.
        if (candidate.anchor && !ShownOnStage(*candidate.anchor))
            continue;
        const bool isCarried = i < carried;
        // A carried choice gives way to whichever suitable counter comes next: the window opened
        // later wins over an earlier one, and a counter in the dialog trees wins over both. Once
        // the choice is from the trees, it changes only for a counter further on in the hierarchy.
        if (!chosen || chosenCarried || GameUtils::CompareHierarchy(*chosen->GetObject(), *candidate.GetObject()) < 0) {
            chosen = found[i];
            chosenCarried = isCarried;
        }
    }
    if (!chosen)
        Log::Warning("can 't find flyToGameObject flyType is " + ItemTypeName(type));
    // Empty when nothing suits; FlyResource then runs onFinish without flying.
    return chosen;
}

void ZCommonPromptLayer::HideTip() {
    if (tipGo)
        tipGo->SetActive(false);
}

void ZCommonPromptLayer::ShowTip(const std::string& text) {
    // Logged before the tutorial check, so a tip that was held back can still be found in the log.
    Log::Info(FormatText("ShowTip({0})", text));
    if (Service<TutorialGate>().IsIntroRunning())
        return;
    GetEventComp().Send(GameEvents::PlaySound::Create("ui_tips", 1.0f, nullptr, false));
    // Paired with the IntroResume sent when the tip begins to close, 1.5 s later.
    GetEventComp().Send(GameEvents::IntroPause::Create(false));
    if (promptTipLabel)
        promptTipLabel->text = text;
    if (tipGo) {
        // The open and close animations may leave the tip turned, scaled or moved, so its pose is
        // reset before it is switched on. The sideways position is always 0; only the height comes
        // from OnCreated.
        tipGo->localRotation = Vec3(0);
        tipGo->localScale = Vec3(1);
        tipGo->localPosition = {0, tipHeight, 0};
        tipGo->SetActive(true);
    }
    PlayAnimation("form_tips_open", {});
    // The tip opens and stays for 1.5 s, closes for 1 s and is hidden at 2.5 s. The id set at the
    // end is what lets the event handlers stop it in between.
    Tweens::NewSequence()
        .AppendInterval(TIP_OPEN_SECONDS)
        .AppendCallback({this,
                         [this] {
                             PlayAnimation("form_tips_close", {});
                             GetEventComp().Send(GameEvents::IntroResume::Create());
                         }})
        .AppendInterval(TIP_CLOSE_SECONDS)
        .OnComplete({this, &ZCommonPromptLayer::HideTip})
        .SetId(TIP_SEQUENCE);
}

void ZCommonPromptLayer::ShowText(PromptUnit promptUnit) {
    if (!promptLabel)
        return;
    ZLocalizeLabel::SetText(*promptLabel, promptUnit.text);
    SceneObject& label = *promptLabel->GetObject();
    label.SetActive(true);
    // The text starts at half size, grows past its full size to 1.2 in 0.3 s and settles at 1.0 in
    // 0.1 s. With the 1.6 s hold it is on screen for 2 s.
    label.localScale = Vec3(0.5f);
    label.localRotation = Vec3(0);
    Tweens::NewSequence()
        .Append(Tweens::Scale(label, Vec3(1.2f), 0.3f))
        .Append(Tweens::Scale(label, Vec3(1.0f), 0.1f))
        .AppendInterval(1.6f)
        .OnComplete({this, [this, promptUnit] {
                         // The label is tested again because two seconds have passed; the callback
                         // runs after it is hidden and gets the text as it was requested.
                         if (promptLabel)
                             promptLabel->GetObject()->SetActive(false);
                         promptUnit.callback(promptUnit.text);
                     }});
}

void ZCommonPromptLayer::OnLanguageChange(const std::string& lang) {
    // A family the text renderer does not have would leave the label without glyphs; it keeps its own then.
    const std::string family = lang == "KR" ? "Fonts/GodoB" : "Fonts/Arial";
    if (promptLabel && Service<Fonts>().HasFamily(family))
        promptLabel->style.family = family;
}

const ZCommonPromptLayer::ScreenFadeConfig& ZCommonPromptLayer::GetScreenFadeCfg(ScreenFadeType type) const {
    // Without this check, front() below would read from an empty list.
    if (screenFadeCfgs.empty())
        throw std::logic_error("The prompt layer has no screen fades");
    // The first entry of a type wins if there are several. A type without an entry falls back to
    // the first fade in the list, so the order of the list matters.
    for (const ScreenFadeConfig& config : screenFadeCfgs)
        if (config.type == type)
            return config;
    return screenFadeCfgs.front();
}

void ZCommonPromptLayer::ScreenFade(ScreenFadeType type, Callback<void(Action)> onFadeInFinish,
                                    Action onFadeOutFinish) {
    // The screen is uncovered only through the continuation handed to this callback. Without a
    // receiver it would stay covered, so the request is refused before anything is created.
    if (!onFadeInFinish)
        throw std::invalid_argument("onFadeInFinish");
    // Copied rather than kept as a reference, because the callbacks below read it long after this
    // call has returned.
    const ScreenFadeConfig config = GetScreenFadeCfg(type);
    const Handle<SceneObject> screen = UiTemplates::Instantiate(config.dialog, GetObject());
    if (!screen)
        return;
    screen->name = EnumName(type);
    // The template may come without a component to play animations on, so one is added when
    // needed.
    const Handle<ZComponentBase> fade = screen->GetOrAddComponent<ZComponentBase>();
    // Control passes through three hands: the fade-in ends and calls onFadeInFinish, its receiver
    // does its work under the cover and calls uncover, and that starts the fade-out. The screen
    // stays covered for as long as the receiver takes.
    fade->PlayAnimation(config.fadeInAnim,
                        {fade.Get(), [fade, config, onFadeInFinish, onFadeOutFinish] {
                             const Action uncover{fade.Get(), [fade, config, onFadeOutFinish] {
                                                      fade->PlayAnimation(config.fadeOutAnim,
                                                                          {Unowned, [fade, onFadeOutFinish] {
                                                                               // This callback has no owner, so it tests the fade
                                                                               // itself; onFadeOutFinish runs whether or not the
                                                                               // screen still exists.
                                                                               if (fade)
                                                                                   fade->GetObject()->Destroy();
                                                                               onFadeOutFinish();
                                                                           }});
                                                  }};
                             onFadeInFinish(uncover);
                         }});
}

// ZImagePromptLayer

REGISTER_COMPONENT(ZImagePromptLayer);

void ZImagePromptLayer::OnCreated() {
    // All images start hidden, since OnFrame takes an active target as one still being shown.
    for (const Handle<SceneObject>& child : GetObject()->Children())
        child->SetActive(false);
}

void ZImagePromptLayer::OnStarted() {
    GetEventComp().Listen<GameEvents::PromptShowImage>({this, [this](GameEvents::PromptShowImage* event) {
                                                            const Callback<void()> done = event->callback;
                                                            // The event's callback takes no text while a
                                                            // PromptUnit's does, so a small wrapper drops the
                                                            // argument. The event's text is the name of the
                                                            // child to show.
                                                            ShowText({{Unowned, [done] { done(); }}, event->text});
                                                        }});
}

void ZImagePromptLayer::ShowText(PromptUnit promptUnit) {
    // Only queues the request; OnFrame shows it when the earlier ones are done.
    _promptTextQueue.push_back(std::move(promptUnit));
}

void ZImagePromptLayer::OnFrame() {
    // The target is kept after it has been hidden, so its active state, not its presence, tells
    // whether an image is still up.
    if (_promptTextQueue.empty() || (target && target->IsActiveSelf()))
        return;
    PromptUnit unit = std::move(_promptTextQueue.front());
    // Taken off the queue before the child is looked up, so a name that matches no child cannot
    // block the ones behind it; the next entry is tried on the following frame.
    _promptTextQueue.pop_front();
    target = GetObject()->Find(unit.text);
    if (!target)
        return;
    target->SetActive(true);
    // Each image holds the queue for 4 s: of three requests made together, the second appears
    // after about 4 s and the third after about 8 s.
    ComponentExt::Delay(*this, SHOW_SECONDS, {this, [this, unit] { EndShowing(unit); }});
}

void ZImagePromptLayer::EndShowing(PromptUnit unit) {
    // Switching the image off is what lets OnFrame take the next entry.
    if (target)
        target->SetActive(false);
    unit.callback(unit.text);
}
