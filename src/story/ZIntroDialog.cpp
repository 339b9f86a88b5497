/*
 * Shows a tutorial step to the player: bubble text, title, arrow, "tap to continue" mark and
 * pointing hands. SetGuideTheme picks the entry of themeUIs that the text, title, arrow and mark
 * calls then write to through ActiveTheme, so it has to come before them. SetMsg stores the text,
 * ShowMsgAnim types it out, and either the end of typing or TryFinishMsgAnim brings up the mark.
 * UpdateHand rebuilds the hands around the mask's highlight and MoveHands shifts them with it.
 * Clicks and changes of touch blocking leave as events on ZEventManager. The two small components
 * at the end pass animation events to the dialog and show a hand of their own.
 */
#include "story/ZIntroDialog.h"

#include "analytics/TAUtil.h"
#include "analytics/ZPlatformUtils.h"
#include "core/ZEventManager.h"
#include "core/scene/GameObjectUtils.h"
#include "core/utils/GameUtils.h"
#include "events/Story.h"
#include "platform/animation/Animation.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/TypeName.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/content/Settings.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TreeBuilder.h"
#include "story/ZIntroMask.h"
#include "ui/localization/ZLocalizationManager.h"

#include <algorithm>

namespace {

// Puts an object's pivot on a screen point and moves it from there by an offset in the units of its canvas; its
// layout keeps it there through the anchored position.
void PlaceOnCanvas(SceneObject& object, Vec3 point, Vec2 offset) {
    const Handle<SceneObject> parent = object.Parent();
    // Without a RectTransform parent there is no layout to anchor to, so the offset is simply
    // added to the point.
    if (!parent || !parent->GetComponent<RectTransform>()) {
        object.SetPosition(point + Vec3(offset, 0));
        return;
    }
    // The point is taken through the parent as it will be drawn: a layer made this frame has not been laid out by its
    // canvas yet and still stands where it was made, half the screen from its place.
    if (const Handle<Canvas> canvas = parent->GetComponentInParent<Canvas>())
        canvas->Layout();
    RectTransform& rect = RectOf(object);
    // anchoredPosition counts from the anchor, not from the parent's origin, so the anchor is
    // subtracted. With a parent area from (-540, -960) sized 1080 x 1920 and anchorMin (0, 0), the
    // anchor is (-540, -960), and a local point (100, 0) becomes (640, 960) before the offset.
    // Only anchorMin is read, which fits an object whose two anchors coincide.
    const Rect area = RectOf(*parent).LocalRect();
    const Vec2 anchor = area.Min() + area.Size() * rect.anchorMin;
    rect.anchoredPosition = Vec2(parent->WorldToLocal(point)) - anchor + offset;
}

// A step of screen points in the units of the canvas that lays the object out, which is scaled to the screen.
Vec2 InCanvasUnits(const SceneObject& object, Vec2 points) {
    const Handle<SceneObject> parent = object.Parent();
    if (!parent || !parent->GetComponent<RectTransform>())
        return points;
    // Subtracting the converted origin cancels the parent's position and leaves its scale and
    // rotation. Under a parent scaled by 2, a step of (100, 0) becomes (50, 0).
    return Vec2(parent->WorldToLocal(Vec3(points, 0)) - parent->WorldToLocal(Vec3(0)));
}

// Settings key of the language the player chose; SetMsg asks the system for its language when the
// stored one is empty.
constexpr const char* languageSetting = "UserSetLanguage";

// The hand's clips live on its own Animation.
void PlayHandClip(SceneObject& hand, const std::string& clip) {
    if (const Handle<Animation> animation = hand.GetComponent<Animation>())
        animation->Play(clip);
}

// A null handle is skipped, so callers can pass references that a template left unset.
void SetShown(const Handle<SceneObject>& object, bool shown) {
    if (object)
        object->SetActive(shown);
}

} // namespace

void ZIntroDialog::ThemeUI::Describe(Description<ThemeUI>& type) {
    type.Field("theme", &ThemeUI::theme)
        .Field("root", &ThemeUI::root)
        .Field("title", &ThemeUI::title)
        .Field("msg", &ThemeUI::msg)
        .Field("msgOther", &ThemeUI::msgOther)
        .Field("tapContinue", &ThemeUI::tapContinue)
        .Field("arrow", &ThemeUI::arrow);
}

// activeThemeIndex and handcopy are not described here: SetGuideTheme and UpdateHand fill them at
// run time.
void ZIntroDialog::Describe(Description<ZIntroDialog>& type) {
    type.Field("themeUIs", &ZIntroDialog::themeUIs)
        .Field("guideNode", &ZIntroDialog::guideNode)
        .Field("guideContent", &ZIntroDialog::guideContent)
        .Field("hand", &ZIntroDialog::hand)
        .Field("handRoot", &ZIntroDialog::handRoot)
        .Field("anmAvatar", &ZIntroDialog::anmAvatar)
        .Field("languageTextList", &ZIntroDialog::languageTextList)
        .Handler("OnClick", &ZIntroDialog::OnClick);
}
REGISTER_COMPONENT(ZIntroDialog);

// Stretches the dialog over its whole parent. The anchors span it from corner to corner and
// sizeDelta adds 2 units each way, so a 1080 x 1920 parent gives 1082 x 1922.
void ZIntroDialog::OnStarted() {
    RectTransform& rect = RectOf(*GetObject());
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {2, 2};
    rect.anchoredPosition = {0, 0};
}

// The value is stored before the event goes out, because the event carries none: a listener has to
// read BlockTouch() and must find the new state there. It is sent even when the value did not
// change.
void ZIntroDialog::BlockTouch(bool value) {
    _blockTouch = value;
    if (const Handle<ZEventManager> bus = ZEventManager::Instance())
        bus->Send<GameEvents::IntroBlockTouchChange>();
}

// Null when the index is outside themeUIs, which covers an empty list, so callers check the
// result. The pointer leads into the vector and must not be kept while themeUIs can change.
const ZIntroDialog::ThemeUI* ZIntroDialog::ActiveTheme() const {
    if (activeThemeIndex < 0 || activeThemeIndex >= static_cast<int>(themeUIs.size()))
        return nullptr;
    return &themeUIs[activeThemeIndex];
}

// Walks all themes so that the roots of the others are hidden. If none matches, all are hidden and
// activeThemeIndex keeps its earlier value; if several match, the last becomes the active one.
void ZIntroDialog::SetGuideTheme(ZIntroBase::GuideTheme theme) {
    for (size_t i = 0; i < themeUIs.size(); ++i) {
        const bool match = themeUIs[i].theme == theme;
        SetShown(themeUIs[i].root, match);
        if (match)
            activeThemeIndex = static_cast<int>(i);
    }
}

void ZIntroDialog::SetMsg(const std::string& tid, bool tapToContinue) {
    // Until localization is ready the text id itself is shown in place of a translation.
    const std::string text = ZLocalizationManager::IsInited() ? LocalizationUtil::Translate(tid) : tid;
    // TryFinishMsgAnim puts this text on screen when it cuts the typing short.
    _msgString = text;
    _tapToContinue = tapToContinue;
    std::string language = Service<Settings>().GetString(languageSetting, "");
    if (language.empty())
        language = ZPlatformUtils::Instance()->GetSystemLanguage();
    if (const ThemeUI* active = ActiveTheme()) {
        // The comparison is exact, case included. With the default list, "KR" selects msgOther and
        // a language not listed selects msg.
        const bool other = std::ranges::find(languageTextList, language) != languageTextList.end();
        if (const Handle<UiText> target = other ? active->msgOther : active->msg)
            target->text = text;
    }
    // The mark stays hidden for now; TypeMessage and TryFinishMsgAnim apply _tapToContinue once
    // the text is complete.
    SetTapToContinueVisibility(false);
}

// Keeps the tap setting of the previous call, which is false before the first one.
void ZIntroDialog::SetMsg(const std::string& tid) {
    SetMsg(tid, _tapToContinue);
}

void ZIntroDialog::SetTitle(const std::string& tid) {
    if (const ThemeUI* active = ActiveTheme(); active && active->title)
        active->title->text = ZLocalizationManager::IsInited() ? LocalizationUtil::Translate(tid) : tid;
}

Handle<UiText> ZIntroDialog::ActiveMessageText() const {
    const ThemeUI* active = ActiveTheme();
    return active ? active->msg : nullptr;
}

RoutineHandle ZIntroDialog::ShowMsgAnim(const std::string& txt) {
    // The earlier routine has to stop first, or two of them would write their prefixes into the
    // same text in turn.
    _currentAnim.Stop();
    _currentAnim = Scheduler::Start(this, TypeMessage(txt));
    return _currentAnim;
}

// The text is taken by value because the routine outlives the call: a reference could dangle after
// the first co_await.
Routine ZIntroDialog::TypeMessage(std::string txt) {
    const Handle<UiText> target = ActiveMessageText();
    if (target)
        target->text.clear();
    size_t shown = 0;
    while (shown < txt.size()) {
        std::string closed;
        // Goes on while the closed text equals what is already on screen, so characters that
        // change nothing cost no pause. Without a target that test is off and each character takes
        // its pause, which keeps the timing of the routine.
        do {
            // For the bytes E4 B8 AD this step takes E4 and the loop below takes B8 and AD, as
            // both have 10 for their top bits.
            ++shown;
            // Whole UTF-8 characters only.
            while (shown < txt.size() && (static_cast<unsigned char>(txt[shown]) & 0xC0) == 0x80)
                ++shown;
            closed = GameUtils::CheckRichTextComplete(std::string_view(txt).substr(0, shown));
        } while (shown < txt.size() && target && closed == target->text);
        if (target)
            target->text = closed;
        // At 0.015 seconds each, 40 visible characters take about 0.6 seconds.
        co_await Seconds(CHARACTER_SECONDS);
    }
    // Dropping the handle first makes a later TryFinishMsgAnim see that nothing is left to cut
    // short.
    _currentAnim = {};
    SetTapToContinueVisibility(_tapToContinue);
}

// Returns true only when this call cut the typing short; false means nothing was running and
// nothing was changed.
bool ZIntroDialog::TryFinishMsgAnim() {
    if (!_currentAnim.IsRunning())
        return false;
    // The routine stops before the full text is written, since its next step would replace that
    // text with a prefix. The full text is the one from the last SetMsg, so ShowMsgAnim should
    // have been given the same one.
    _currentAnim.Stop();
    _currentAnim = {};
    if (const Handle<UiText> target = ActiveMessageText())
        target->text = _msgString;
    SetTapToContinueVisibility(_tapToContinue);
    return true;
}

void ZIntroDialog::SetTapToContinueVisibility(bool v) {
    const ThemeUI* active = ActiveTheme();
    if (!active || !active->tapContinue)
        return;
    active->tapContinue->SetActive(v);
    const Vec3 at = active->tapContinue->Position();
    active->tapContinue->SetPosition({at.x + 0.01f, at.y, at.z});
}

void ZIntroDialog::UpdateArrow(bool show) {
    if (const ThemeUI* active = ActiveTheme(); active && active->arrow)
        active->arrow->GetObject()->SetActive(show);
}

void ZIntroDialog::SetArrowOffset(float value) {
    if (const ThemeUI* active = ActiveTheme(); active && active->arrow)
        active->arrow->anchoredPosition.x = value;
}

void ZIntroDialog::SetGuideSideAndPovit(ZIntroBase::GuideSide side, Vec2 povit) {
    const bool right = side == ZIntroBase::GuideSide::RIGHT;
    const Vec3 scale = right ? FlipX : FlipNormal;
    if (guideContent) {
        guideContent->localScale = scale;
        RectOf(*guideContent).pivot = right ? Vec2{1 - povit.x, povit.y} : povit;
    }
    if (const ThemeUI* active = ActiveTheme()) {
        if (active->msg)
            active->msg->GetObject()->localScale = scale;
        if (active->tapContinue)
            active->tapContinue->localScale = scale;
    }
}

// `pos` is a share of the parent's size: 0.25 across a parent 1080 wide gives 270. Without a
// parent the size counts as zero and so does the offset.
void ZIntroDialog::SetGuideOffset(Vec2 pos) {
    if (!guideNode)
        return;
    const Handle<SceneObject> parent = guideNode->Parent();
    const Vec2 size = parent ? RectOf(*parent).Size() : Vec2{0};
    RectOf(*guideNode).anchoredPosition = {pos.x * size.x, pos.y * size.y};
}

std::string ZIntroDialog::HandClip(ZIntroBase::HandAnim anim) {
    using HandAnim = ZIntroBase::HandAnim;
    switch (anim) {
    case HandAnim::Point:
    case HandAnim::MoveUpDown: return "hand_move";
    case HandAnim::MoveLeft: return "hand_move_L";
    case HandAnim::MoveRight: return "hand_move_R";
    case HandAnim::MoveUp: return "hand_move_up";
    case HandAnim::MoveDown: return "hand_move_down";
    case HandAnim::DoubleTap: return "hand_double_tap";
    case HandAnim::ArrowDown: return "Sfx_WC_UI_Notice_arrow_down";
    case HandAnim::ArrowLeft: return "Sfx_WC_UI_Notice_arrow_left";
    case HandAnim::ArrowRight: return "Sfx_WC_UI_Notice_arrow_right";
    case HandAnim::ArrowUp: return "Sfx_WC_UI_Notice_arrow_up";
    }
    // Reached for a value without a case above; UpdateHand then starts no clip.
    return {};
}

void ZIntroDialog::UpdateHand(bool show, float rotation, Vec2 pos,
                              const std::vector<ZIntroBase::ZIntroOffset>& listHande, ZIntroBase::HandAnim anim) {
    // Earlier copies go even when the hand is only being hidden, so repeated calls never pile up
    // hands.
    for (const Handle<SceneObject>& copy : handcopy)
        if (copy)
            copy->Destroy();
    handcopy.clear();
    SetHandVisibility(show);
    if (!show || !handRoot || !hand)
        return;
    // The mask is looked up on the dialog's own object. Without one the highlight is an empty
    // rectangle at zero, and the hand is placed from the screen point (0, 0).
    const Handle<ZIntroMask> mask = GetObject()->GetComponent<ZIntroMask>();
    Rect highlight = mask ? mask->MaskRectValue() : Rect{};
    // A step that points at tiles only points at the first of them.
    if (mask && (highlight.width <= 0 || highlight.height <= 0) && !mask->CoordRects().empty())
        highlight = mask->CoordRects().front();
    // Only the turn about z is replaced. It does not disturb the placing below, which converts
    // through the root's parent and not the root.
    const Vec3 angles = handRoot->Rotation();
    handRoot->SetRotation({angles.x, angles.y, rotation});
    // The hand sits on the highlight's centre, taken through the root's parent, and `pos` from there in the units of
    // the canvas, as the hand and the windows it points into are laid out: it points at the same part of a window on
    // every screen.
    const Vec3 centre{highlight.x + highlight.width / 2, highlight.y + highlight.height / 2, 0};
    PlaceOnCanvas(*handRoot, centre, pos);
    RectOf(*hand).anchoredPosition = {0, 0};
    // The copies' offsets are shares of the highlight's size in the same units.
    const Vec2 size = InCanvasUnits(*handRoot, {highlight.width, highlight.height});
    for (const ZIntroBase::ZIntroOffset& offset : listHande) {
        // Copies are made under the root, so they turn with it and follow it when MoveHands shifts
        // it.
        const Handle<SceneObject> copy = TreeBuilder::Clone(*hand, handRoot.Get());
        if (!copy)
            continue;
        handcopy.push_back(copy);
        UpdateHand2(copy, offset, {highlight.x, highlight.y, size.x, size.y});
    }
    if (GetObject()->IsActiveInHierarchy()) {
        const std::string clip = HandClip(anim);
        // The clip is started through a delayed call, so the hand is checked again when that runs,
        // and the name is captured by value because the local one is gone by then. Only the
        // original hand is given the clip here, not the copies.
        if (!clip.empty())
            BehaviourExt::Delay(*this, 0, {this, [this, clip] {
                                               if (hand)
                                                   PlayHandClip(*hand, clip);
                                           }});
    }
}

// With a highlight of 100 x 50 units, an offset of (0.5, 1) places the copy at (50, 50); with
// `pixel` set the offset is used as it stands.
void ZIntroDialog::UpdateHand2(const Handle<SceneObject>& copy, const ZIntroBase::ZIntroOffset& info, Rect highlight) {
    RectOf(*copy).anchoredPosition =
        info.pixel ? info.offset : Vec2{info.offset.x * highlight.width, info.offset.y * highlight.height};
}

// The highlight moves in screen points; the hands' layout is in the units of their canvas, which is scaled to the
// screen, so the step is taken through the root's parent as the hands were placed.
void ZIntroDialog::MoveHands(Vec2 moved) {
    if (!handRoot)
        return;
    // The same test as in PlaceOnCanvas, and the two must agree: a root placed by its anchored
    // position has to be moved by it too.
    const Handle<SceneObject> parent = handRoot->Parent();
    if (!parent || !parent->GetComponent<RectTransform>()) {
        handRoot->SetPosition(handRoot->Position() + Vec3(moved, 0));
        return;
    }
    RectOf(*handRoot).anchoredPosition += InCanvasUnits(*handRoot, moved);
}

void ZIntroDialog::SetHandVisibility(bool v) {
    SetShown(handRoot, v);
}

void ZIntroDialog::SetGuideVisibility(bool v) {
    SetShown(guideNode, v);
}

// introName has to be set before this call, or the tracked event and the log carry an empty name.
void ZIntroDialog::Init() {
    TAUtil::Track("onInit_view",
                  Json{{"view", ShortTypeName(typeid(*this))}, {"name", GetObject()->name}, {"param", introName}});
    Log::Info("init_view " + introName);
}

// Only reports the click, with BindIntro as its target; the dialog does not advance the tutorial
// itself.
void ZIntroDialog::OnClick() {
    if (const Handle<ZEventManager> bus = ZEventManager::Instance())
        bus->Send(GameEvents::IntroClickTarget::Create({BindIntro}, true));
}

void ZIntroDialogEvents::Describe(Description<ZIntroDialogEvents>& type) {
    type.Field("Dialog", &ZIntroDialogEvents::Dialog)
        .Handler("BlockEvents", &ZIntroDialogEvents::BlockEvents)
        .Handler("RespondEvents", &ZIntroDialogEvents::RespondEvents);
}
REGISTER_COMPONENT(ZIntroDialogEvents);

// Needs a RespondEvents later in the animation, as the block has no time limit of its own.
void ZIntroDialogEvents::BlockEvents() {
    if (Dialog)
        Dialog->BlockTouch(true);
}

void ZIntroDialogEvents::RespondEvents() {
    if (Dialog)
        Dialog->BlockTouch(false);
}

void ZGuideHand::Describe(Description<ZGuideHand>& type) {
    type.Field("content", &ZGuideHand::content).Field("show", &ZGuideHand::show);
}
REGISTER_COMPONENT(ZGuideHand);

void ZGuideHand::OnEnabled() {
    _UpdateUI();
}

// The content is hidden first so that each enabling starts the appearance anew. `show` is read
// once, before the wait, so changing it during the half second does not stop the hand.
void ZGuideHand::_UpdateUI() {
    SetShown(content, false);
    if (!show)
        return;
    BehaviourExt::Delay(*this, 0.5f, {this, [this] {
                                          SetShown(content, true);
                                          // "hand" is played from the callback of "hand_appear",
                                          // so the two clips do not start together.
                                          PlayAnimation("hand_appear", {this, [this] { PlayAnimation("hand", {}); }});
                                      }});
}

bool ZIntroDialog::BlockTouch() const {
    return _blockTouch;
}

// The full text from the last SetMsg, even while only a part of it has been typed.
const std::string& ZIntroDialog::Message() const {
    return _msgString;
}

bool ZIntroDialog::IsTyping() const {
    return _currentAnim.IsRunning();
}
