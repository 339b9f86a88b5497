/*
 * Shows a running classic level around its board: limit, goals, energy and boosters. Init ties the
 * dialog to a controller and its runtime, whose change events then call MoveChanged and
 * UpdateEnergy, while UpdateNewLevel redraws the HUD for a new page. Goal slots keep counts of
 * their own, which follow display events and may lag behind the runtime. Positions are handed out
 * in the board camera's world space, which needs the canvas laid out first. While a booster's mask
 * is up, the shared canvas may sit on a different sorting layer, which has to be put back when the
 * mask goes or the view is destroyed.
 */
#include "match3/dialogs/ZEraseGameDialog.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/scene/GameObjectUtils.h"
#include "events/Framework.h"
#include "events/Match3.h"
#include "match3/dialogs/ZM3BoosterBtn.h"
#include "match3/dialogs/ZM3GameSettingsDialog.h"
#include "match3/dialogs/ZM3GameTargetDisplayDialog.h"
#include "match3/rules/flow/ZEraseGoal.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/session/ZEraseManager.h"
#include "match3/session/ZEraseMapController.h"
#include "match3/view/ZEraseMapBoard.h"
#include "platform/animation/Animation.h"
#include "platform/base/Service.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/Layout.h"
#include "platform/canvas/RectTransform.h"
#include "platform/content/Settings.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/Description.h"
#include "platform/scene/TreeBuilder.h"
#include "platform/tween/Tweens.h"
#include "playerdata/ZUserData.h"
#include "story/ZIntroManager.h"
#include "story/ZIntroMask.h"
#include "tables/Table.h"
#include "ui/components/ZUICamera.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/framework/TutorialGate.h"
#include "ui/localization/ZLocalizeLabel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fmt/format.h>

namespace {

using namespace M3DialogKit;

// Seconds between two numbers while a limit counts up.
constexpr float countUpStep = 0.15f;
// A bought time counts up in steps of about five seconds: 0.03 of a step per second, over the step's length.
constexpr float timeStepShare = 0.03f;
// The same rate as the dialog kit applies to coin goals. Changed in one place alone, the HUD and
// the other dialogs would show different sums.
constexpr int32_t coinsPerPiece = 10;
constexpr float collectScale = 1.2f;
// One half of the pulse: 0.08 seconds up and 0.08 back, 0.16 in all.
constexpr float collectHalfTime = 0.08f;
constexpr float energyFillTime = 1.0f;
constexpr float coinIconSize = 128.0f;
// Shared by the start of the gauge's tween and the call that stops the previous one.
constexpr const char* energyTweenId = "UpdateEnergy";

// The side columns are laid out for a screen of 16:9 or wider, where the board is as tall as the space between them
// lets it be. On a squarer screen they shrink, each about its corner of the screen, by as much as the screen is
// squarer, and the board's area between them widens by what they give up.
constexpr float columnsAspect = 16.0f / 9.0f;
// Below this share of their size the columns' texts and buttons grow too small to read and press.
constexpr float smallestColumns = 0.7f;
// Children of the dialog's root that FitColumnsToScreen scales; one that is not found is passed
// over.
constexpr std::array<const char*, 4> columnCorners = {"topLeft", "topRight", "bottomLeft", "bottomRight"};

// Switching on an object that is active already changes nothing, so it is switched off first to
// make whatever plays on activation start over.
void RestartEffect(const Handle<SceneObject>& object) {
    if (!object)
        return;
    object->SetActive(false);
    object->SetActive(true);
}

void PlayOnly(const Handle<Animation>& animation, const std::string& clip) {
    if (!animation)
        return;
    // Stopped first, so that a clip still running does not go on beside the new one.
    animation->Stop();
    animation->Play(clip);
}

} // namespace

void ZEraseGameDialog::Describe(Description<ZEraseGameDialog>& type) {
    type.Base<ZGameDialogBase>()
        .Field("left", &ZEraseGameDialog::left)
        .Field("levelLabel", &ZEraseGameDialog::levelLabel)
        .Field("moveFlag", &ZEraseGameDialog::moveFlag)
        .Field("timeFlag", &ZEraseGameDialog::timeFlag)
        .Field("mapArea", &ZEraseGameDialog::mapArea)
        .Field("limitLabelMove", &ZEraseGameDialog::limitLabelMove)
        .Field("limitLabelTime", &ZEraseGameDialog::limitLabelTime)
        .Field("fxMove", &ZEraseGameDialog::fxMove)
        .Field("targetGrid", &ZEraseGameDialog::targetGrid)
        .Field("targetsRealTime", &ZEraseGameDialog::targetsRealTime)
        .Field("coinTarget", &ZEraseGameDialog::coinTarget)
        .Field("coinText", &ZEraseGameDialog::coinText)
        .Field("goldMuls", &ZEraseGameDialog::goldMuls)
        .Field("energyRoot", &ZEraseGameDialog::energyRoot)
        .Field("energyLocked", &ZEraseGameDialog::energyLocked)
        .Field("eneryAni", &ZEraseGameDialog::eneryAni)
        .Field("energy", &ZEraseGameDialog::energy)
        .Field("boosterGrid", &ZEraseGameDialog::boosterGrid)
        .Field("boosterTemplate", &ZEraseGameDialog::boosterTemplate)
        .Field("mask", &ZEraseGameDialog::mask)
        .Field("maskArea", &ZEraseGameDialog::maskArea)
        .Field("guidPage", &ZEraseGameDialog::guidPage)
        .Field("energyValue", &ZEraseGameDialog::energyValue)
        .Field("energyPrepareEffect", &ZEraseGameDialog::energyPrepareEffect)
        .Field("energyAnim", &ZEraseGameDialog::energyAnim)
        .Field("introHighlights", &ZEraseGameDialog::introHighlights)
        .Field("ENERGY_PREPARE_TIME", &ZEraseGameDialog::ENERGY_PREPARE_TIME)
        .Handler("OnMask", &ZEraseGameDialog::OnMask)
        .Handler("OnSetting", &ZEraseGameDialog::OnSetting);
}
REGISTER_COMPONENT(ZEraseGameDialog);

void ZGameMainDialog::Describe(Description<ZGameMainDialog>& type) {
    type.Base<ZGameDialogBase>();
}
REGISTER_COMPONENT(ZGameMainDialog);

void ZEraseGameDialog::OnCreated() {
    ZGameDialogBase::OnCreated();
    // The booster row is a one-line grid; its direction is not a template field.
    if (const Handle<LayoutGroup> row = boosterGrid ? boosterGrid->GetComponent<LayoutGroup>() : nullptr)
        row->direction = LayoutGroup::Direction::Grid;
    StyleTexts(*GetObject());
    // UpdateEnergy drives the gauge by fillAmount, which shows only on an image of the filled
    // type.
    if (energy)
        energy->type = ImageType::Filled;
    // The area is stretched, so its sizeDelta.x is negative by the width the columns take: -600
    // means columns of 600. The value is kept here because FitColumnsToScreen overwrites
    // sizeDelta, and reading it back there would shrink the columns' share at each call.
    if (mapArea)
        _columnsWidth = -mapArea->sizeDelta.x;
    WireButton(GetObject(), "topRight/settings", {this, &ZEraseGameDialog::OnSetting});
    // The mask object is the button itself, hence the empty path.
    if (mask)
        WireButton(mask->GetObject(), "", {this, &ZEraseGameDialog::OnMask});
}

void ZEraseGameDialog::OnViewDestroyed() {
    // A level left while a booster waits for its cell leaves the shared canvas where the windows of home expect it.
    RestoreCanvasLayer();
    ZGameDialogBase::OnViewDestroyed();
}

void ZEraseGameDialog::OnViewStarted() {
    ZGameDialogBase::OnViewStarted();
    ZGameEventComponent& events = GetEventComp();
    // An event without data counts as a multiplier of 1.
    events.Listen<GameEvents::GoldMultiply>(
        {this, [this](GameEvents::GoldMultiply* event) { GoldMultiply(event ? event->multiply : 1); }});
    events.Listen<GameEvents::AddMoveOrTime>({this, [this]() { AddMoveOrTime(); }});
    events.Listen<GameEvents::EraseIncreaseTargetDisplay>({this, [this](GameEvents::EraseIncreaseTargetDisplay* event) {
                                                               if (event)
                                                                   IncreaseTargetDisplay(event->target);
                                                           }});
    events.Listen<GameEvents::EraseIncreaseTargetNeedDisplay>(
        {this, [this](GameEvents::EraseIncreaseTargetNeedDisplay* event) {
             if (event)
                 IncreaseTargetNeedDisplay(event->target);
         }});
    // May come before Init. The buttons are then made without a controller, and Init sets them up
    // once more.
    InitBooster();
    // First of two calls: this one puts the lock in place, and the one after the target display
    // may open it.
    CheckUnlockEnergy(true);
}

void ZEraseGameDialog::Init(ZEraseMapController& controller) {
    // The template serves only to be cloned; each clone is switched on by itself.
    Show(boosterTemplate ? Handle<SceneObject>(boosterTemplate->GetObject()) : nullptr, false);
    _controller = &controller;
    // Set before the drawing calls below, as UpdateNewLevel does nothing without a runtime and
    // LevelId would give 0.
    _runtime = controller.eraseRuntime();
    _runtime->MoveChangeEvent.AddListener({this, &ZEraseGameDialog::MoveChanged});
    _runtime->EnergyScoreUpdateEvent.AddListener({this, &ZEraseGameDialog::UpdateEnergy});
    UpdateNewLevel();
    Show(left, true);
    Show(guidPage ? Handle<SceneObject>(guidPage->GetObject()) : nullptr, false);
    if (levelLabel)
        ZLocalizeLabel::SetText(*levelLabel, "TID_CODE_LEVEL", LevelId());
    // Buttons made before the session was known learn it now.
    if (_boostersBuilt)
        InitBooster();
}

void ZEraseGameDialog::SetVisible(bool visible) {
    ZGameDialogBase::SetVisible(visible);
}

void ZEraseGameDialog::UpdateNewLevel() {
    if (!_runtime)
        return;
    // Each page has its own limit: a timed page may follow a page of moves.
    const ZMapMode mode = _runtime->mode();
    // Only the label and flag of the page's mode are shown; a mode that is neither hides both
    // pairs.
    Show(limitLabelMove ? Handle<SceneObject>(limitLabelMove->GetObject()) : nullptr, mode == ZMapMode::MOVE);
    Show(moveFlag, mode == ZMapMode::MOVE);
    Show(limitLabelTime ? Handle<SceneObject>(limitLabelTime->GetObject()) : nullptr, mode == ZMapMode::TIME);
    Show(timeFlag, mode == ZMapMode::TIME);
    // Follows the switch of labels, since the text goes to the label of the current mode and would
    // otherwise be left over from the page before.
    MoveChanged();
    InitTarget();
    UpdateEnergy();
}

void ZEraseGameDialog::AppearWithTargetDisplay(Action callback) {
    Appear({});
    const Handle<ZUIManager> dialogs = ZUIManager::Instance();
    const Handle<ZM3GameTargetDisplayDialog> display =
        dialogs ? dialogs->PushDialog(ZM3GameTargetDisplayDialog::dialogName).As<ZM3GameTargetDisplayDialog>()
                : nullptr;
    // Runs by one of two routes, at once or when the display closes. The energy unlock and the
    // event come before the caller's callback, so listeners have heard of the closing by the time
    // the caller goes on.
    const auto closed = [this, callback] {
        CheckUnlockEnergy(false);
        GetEventComp().Send<GameEvents::GameTargetDisplayDialogClosed>();
        if (callback)
            callback();
    };
    if (!display) {
        // Without the display the level starts at once.
        closed();
        return;
    }
    // Added before Init, so a close raised from within Init would be heard too.
    display->ClosedEvent.AddListener({this, closed});
    display->Init(_runtime, _controller && _controller->isEditor());
}

void ZEraseGameDialog::FinishBooster(const std::string& id, bool success) {
    // The button is released whatever the outcome; success decides only about the tip.
    if (const Handle<ZM3BoosterBtn> button = GetBoosterBtnById(id))
        button->FinishBooster();
    // OnMask also passes true, so calling a booster off shows no tip.
    if (success)
        return;
    std::string key;
    // The single-cell and the line booster share one tip, the bomb has another.
    if (id == "in_one_erase" || id == "in_line_erase")
        key = "TID_CODE_ONE_INCORRECT_USE";
    else if (id == "in_bomb_set")
        key = "TID_CODE_BOMB_INCORRECT_USE";
    GetEventComp().Send(GameEvents::PromptShowTip::Create(Translate(key)));
}

// The order of the steps matters. The first layout brings the canvas to the viewport's size, the
// columns are then fitted to that size, and only a second layout makes the corners of the area
// follow the new width. Corners 0 and 2 lie opposite each other, so the two span the rectangle.
// Without an area or a canvas the result is empty.
Rect ZEraseGameDialog::BoardScreenArea() const {
    const Handle<Canvas> found = GetObject()->GetComponentInParent<Canvas>();
    if (!mapArea || !found)
        return {};
    const Vec2 origin = LaidOutCanvasOrigin(*found);
    FitColumnsToScreen();
    found->Layout();
    const auto corners = mapArea->WorldCorners();
    return Rect::FromCorners(origin + Vec2(corners[0]), origin + Vec2(corners[2]));
}

void ZEraseGameDialog::FitColumnsToScreen() const {
    const Vec2 size = RectOf(*GetObject()).Size();
    if (!mapArea || size.x <= 0 || size.y <= 0)
        return;
    // 16:9 gives 1 and wider screens are held there. 4:3 gives 0.75; a square screen would give
    // 0.5625 and is held at 0.7.
    const float scale = std::clamp(size.x / size.y / columnsAspect, smallestColumns, 1.0f);
    for (const char* corner : columnCorners)
        if (const Handle<SceneObject> column = GetObject()->Find(corner))
            column->localScale = {scale, scale, 1};
    // Worked out from the width saved in OnCreated, so repeated calls agree: columns of 600 at
    // 0.75 take 450, and the area gains 150.
    mapArea->sizeDelta.x = -_columnsWidth * scale;
}

void ZEraseGameDialog::UpdateEnergy() {
    if (!_runtime)
        return;
    const auto settings = GameConfig();
    const int32_t maxEnergy = settings ? settings->M3MaxEnergy : 0;
    const int32_t score = _runtime->energyScore();
    // 50 of 200 fills a quarter, and a score above the maximum stays at a full gauge. Without a
    // maximum the gauge is full, which also avoids dividing by zero.
    const float target =
        maxEnergy > 0 ? std::min(1.0f, static_cast<float>(score) / static_cast<float>(maxEnergy)) : 1.0f;
    // Two tweens would both write the fill. The new one starts from the amount on screen, so an
    // interrupted fill carries on without a jump.
    Tweens::Kill(energyTweenId);
    if (energy) {
        // The lambdas hold their own handle and test it at each step, as the image may go while
        // the tween runs.
        const Handle<UiImage> gauge = energy;
        Tweens::To<float>({this, [gauge] { return gauge ? gauge->fillAmount : 0.0f; }},
                          {this,
                           [gauge](float value) {
                               if (gauge)
                                   gauge->fillAmount = value;
                           }},
                          target, energyFillTime)
            .SetEase(Ease::OutSine)
            .SetId(energyTweenId)
            .SetTarget(energy.Get());
    }
    // The number shows the real score at once, uncapped, while the gauge takes a second to get
    // there.
    SetText(energyValue, std::to_string(score));
}

void ZEraseGameDialog::EnergyPrepare() {
    RestartEffect(energyPrepareEffect);
    PlayOnly(energyAnim, "zhifeiji_A");
    UpdateEnergy();
    // Hides the animated object when the preparation is over; EnergyEnd switches it on again. The
    // handle is tested because it may have gone empty during the delay.
    ComponentExt::Delay(*this, ENERGY_PREPARE_TIME, {this, [this] {
                                                         if (energyAnim)
                                                             energyAnim->GetObject()->SetActive(false);
                                                     }});
}

void ZEraseGameDialog::EnergyEnd() {
    if (!energyAnim)
        return;
    // The delay in EnergyPrepare has switched the object off, so it has to be active again before
    // the clip is played.
    energyAnim->GetObject()->SetActive(true);
    PlayOnly(energyAnim, "zhifeiji_B");
}

Vec3 ZEraseGameDialog::GetEnergyPosition() const {
    return energyRoot ? BoardWorld(energyRoot->Position()) : Vec3{0};
}

float ZEraseGameDialog::energyPrepareTime() const {
    return ENERGY_PREPARE_TIME;
}

// The label is chosen by the argument, not by the mode of the running page.
Vec3 ZEraseGameDialog::GetLimitLabelPosition(bool timeMode) const {
    const Handle<UiText>& label = timeMode ? limitLabelTime : limitLabelMove;
    return label ? BoardWorld(label->GetObject()->Position()) : Vec3{0};
}

void ZEraseGameDialog::PlayTargetCollect(ZLvTarget target) {
    if (M3Target* slot = FindSlot(target); slot && slot->icon)
        PlayCollectAnim(*slot->icon->GetObject());
}

void ZEraseGameDialog::PlayCollectAnim(SceneObject& transform) {
    // Pieces can arrive faster than a pulse lasts, and two pulses on one object would both write
    // its scale.
    Tweens::KillTarget(&transform);
    const auto sequence = Tweens::NewSequence().SetTarget(&transform);
    sequence.Append(Tweens::Scale(transform, Vec3(collectScale, collectScale, 1), collectHalfTime));
    sequence.Append(Tweens::Scale(transform, Vec3(1), collectHalfTime));
}

// Searches from the back, so of equal goals the last one wins, and it covers goals that have no
// slot. SlotIndex differs on both counts: it takes the first match and stops at the last slot.
int32_t ZEraseGameDialog::GetTargetIndex(ZLvTarget target) const {
    if (!_runtime)
        return -1;
    const auto& targets = _runtime->goal().targets();
    for (int32_t i = static_cast<int32_t>(targets.size()) - 1; i >= 0; --i)
        if (targets[static_cast<size_t>(i)].target == target)
            return i;
    return -1;
}

// Coins have no slot count to run out, so they are not reported as finished. A goal without a slot
// has nothing left to show and counts as finished.
bool ZEraseGameDialog::IsTargetDisplayFinished(ZLvTarget target) const {
    if (target == ZLvTarget::COIN)
        return false;
    const M3Target* slot = FindSlot(target);
    return !slot || slot->displayNum < 1;
}

void ZEraseGameDialog::IncreaseTargetDisplay(ZLvTarget target) {
    if (!_runtime || !_runtime->goal().HasTarget(target))
        return;
    if (target == ZLvTarget::COIN) {
        // Coins count up from 0 by pieces: the third one makes the label read "30".
        ++coinLevelDisplayNum;
        SetText(coinText, std::to_string(coinsPerPiece * coinLevelDisplayNum));
        return;
    }
    M3Target* slot = FindSlot(target);
    if (!slot)
        return;
    const auto& targets = _runtime->goal().targets();
    // The runtime decides whether the goal is reached, not the slot's own count, which may still
    // be behind.
    const auto data = std::ranges::find(targets, target, &ZLevelTargetData::target);
    if (data != targets.end() && data->isFinished()) {
        slot->displayNum = 0;
        Show(slot->reach, true);
        SetText(slot->num, "");
        // More pieces can arrive after the goal is met and come through here again; the flag keeps
        // the sound to one per goal type.
        if (!targetSoundPlayed[target]) {
            targetSoundPlayed[target] = true;
            PlaySound("m_goal_finish");
        }
        return;
    }
    // The count never runs below one while the goal still wants pieces.
    slot->displayNum = std::max(1, slot->displayNum - 1);
    // A count of 5 has become 4. A count of 1 stays 1 until the runtime reports the goal finished
    // and the branch above clears the label.
    ShowSlotCount(*slot);
}

void ZEraseGameDialog::IncreaseTargetNeedDisplay(ZLvTarget target) {
    if (!_runtime || target == ZLvTarget::COIN)
        return;
    M3Target* slot = FindSlot(target);
    if (!slot)
        return;
    // The goal asks for one piece more. From 0 the count goes to 1, and ShowSlotCount then also
    // takes the reached mark away.
    ++slot->displayNum;
    ShowSlotCount(*slot);
}

Vec3 ZEraseGameDialog::GetTargetPosition(ZLvTarget target) const {
    if (target == ZLvTarget::COIN)
        return coinTarget ? BoardWorld(coinTarget->Position()) : Vec3{0};
    const M3Target* slot = FindSlot(target);
    // A goal without a slot borrows the first slot's place, so callers still get a spot in the
    // HUD. With no slots at all the result is zero.
    if (!slot && !targetsRealTime.empty())
        slot = &targetsRealTime.front();
    return slot && slot->icon ? BoardWorld(slot->icon->GetObject()->Position()) : Vec3{0};
}

Vec2 ZEraseGameDialog::GetTargetSize(ZLvTarget target) const {
    if (target == ZLvTarget::COIN) {
        // Coins keep the size of a piece on the board.
        const Handle<ZEraseMapBoard> board = _controller ? _controller->eraseMapBoard() : nullptr;
        // A square: at a content scale of 0.5 it is 64 each way.
        return Vec2(coinIconSize * (board ? board->contentScale() : 1.0f));
    }
    const M3Target* slot = FindSlot(target);
    if (!slot && !targetsRealTime.empty())
        slot = &targetsRealTime.front();
    if (!slot || !slot->icon)
        return Vec2{0};
    return BoardWorldSize(*slot->icon->GetObject());
}

// Goes from the canvas to screen pixels by adding the canvas's origin, then into the world through
// the board's camera; z is carried over unchanged. Without a canvas or that camera the point comes
// back as it was, still in canvas terms.
Vec3 ZEraseGameDialog::BoardWorld(Vec3 canvasPoint) const {
    const Handle<Canvas> found = GetObject()->GetComponentInParent<Canvas>();
    const Handle<ZEraseManager> manager = ZEraseManager::Instance();
    const Handle<Camera> camera = manager ? manager->match3Camera() : nullptr;
    if (!found || !camera)
        return canvasPoint;
    const Vec3 world = camera->ScreenToWorld(LaidOutCanvasOrigin(*found) + Vec2(canvasPoint));
    return {world.x, world.y, canvasPoint.z};
}

Vec2 ZEraseGameDialog::BoardWorldSize(SceneObject& object) const {
    const auto corners = RectOf(object).WorldCorners();
    // The canvas origin is in both corners and cancels out, which leaves width and height in board
    // units.
    return Vec2(BoardWorld(corners[2]) - BoardWorld(corners[0]));
}

void ZEraseGameDialog::OnLoseTop() {
    ZGameDialogBase::OnLoseTop();
    // A window over the HUD, such as the settings, halts the board; OnBecomeTop lets it go on.
    // There is no controller before Init.
    if (_controller)
        _controller->Pause(true);
}

void ZEraseGameDialog::OnBecomeTop() {
    ZGameDialogBase::OnBecomeTop();
    if (_controller)
        _controller->Resume();
}

void ZEraseGameDialog::OnBackKey() {
    // While the mask is up, the back key calls the booster off and does not reach the dialog.
    // During a tutorial the key is swallowed altogether.
    if (!mask || !mask->GetObject()->IsActiveInHierarchy()) {
        ZGameDialogBase::OnBackKey();
        return;
    }
    if (!Service<TutorialGate>().IsIntroRunning())
        OnMask();
}

// _from below 0 means that no count-up is due and the label jumps to the new value. Otherwise the
// label climbs from _from: AddMoveOrTime stores 3, the runtime then grants 5 moves, and this
// method starts a count from 3 to 8.
void ZEraseGameDialog::MoveChanged() {
    if (!_runtime)
        return;
    if (_from < 0 || !GetObject()->IsActiveInHierarchy()) {
        SetMoveText(ShownMoveOrTime());
        return;
    }
    // An earlier count still running would write to the same label in turn with the new one.
    _countUp.Stop();
    _countUp = StartRoutine(UpdateMove(_from));
    // Used up by this one change. The routine has its own copy of the value, so resetting it here
    // does not disturb the count.
    _from = -1;
}

// Has to be called before the runtime's value changes, as it keeps the old number for the count-up
// that MoveChanged starts.
void ZEraseGameDialog::AddMoveOrTime() {
    if (_runtime)
        _from = ShownMoveOrTime();
}

Routine ZEraseGameDialog::UpdateMove(int32_t fromValue) {
    const int32_t to = ShownMoveOrTime();
    // Nothing was gained, so there is nothing to count.
    if (fromValue >= to) {
        SetMoveText(to);
        co_return;
    }
    const bool timed = _runtime->mode() == ZMapMode::TIME;
    // Moves go one by one. Time takes 0.03 / 0.15 = 0.2 steps per second, cut to a whole number:
    // 17 seconds give 3 steps, and from 10 the label reads 10, 15, 21 and then 27. A gain of 4
    // seconds gives no step; the loop, with its division by steps, is then not entered and the
    // label jumps.
    const int32_t steps =
        timed ? static_cast<int32_t>(static_cast<float>(to - fromValue) * timeStepShare / countUpStep) : to - fromValue;
    Show(fxMove, true);
    const Handle<ParticleSystem> particles = fxMove ? fxMove->GetComponentInChildren<ParticleSystem>() : nullptr;
    for (int32_t i = 0; i < steps; ++i) {
        const int32_t shown = timed ? static_cast<int32_t>(static_cast<float>(fromValue) +
                                                           static_cast<float>(to - fromValue) * static_cast<float>(i) /
                                                               static_cast<float>(steps))
                                    : fromValue + i;
        SetMoveText(shown);
        if (particles) {
            // Stopped first so that the burst starts again with each number.
            particles->Stop();
            particles->Play();
        }
        PlaySound("m_add_steps");
        co_await Seconds(countUpStep);
    }
    // The loop ends one step short of the target, so the final value is written here.
    SetMoveText(to);
}

void ZEraseGameDialog::SetMoveText(int32_t value) {
    if (!_runtime)
        return;
    switch (_runtime->mode()) {
    case ZMapMode::MOVE: SetText(limitLabelMove, std::to_string(value)); break;
    case ZMapMode::TIME:
        // 65 seconds read "1 : 05". A negative remainder is shown as 00.
        SetText(limitLabelTime, fmt::format("{0} : {1:02}", value / 60, std::max(value % 60, 0)));
        break;
    default: break;
    }
}

int32_t ZEraseGameDialog::ShownMoveOrTime() const {
    if (!_runtime)
        return 0;
    switch (_runtime->mode()) {
    case ZMapMode::MOVE: return _runtime->moveLeft();
    // Rounded up, so 0.2 seconds left still read as 1 and the label reaches 0 only when the time
    // is up.
    case ZMapMode::TIME: return static_cast<int32_t>(std::ceil(_runtime->timeLeft()));
    default: return 0;
    }
}

void ZEraseGameDialog::InitTarget() {
    if (!_runtime)
        return;
    const ZEraseGoal& goal = _runtime->goal();
    // Every page decides afresh which counter it shows.
    const bool coinGoal = goal.IsCoinGoal();
    Show(targetGrid, !coinGoal);
    Show(coinTarget, coinGoal);
    if (coinGoal) {
        // The HUD's coin count starts over with each coin page.
        coinLevelDisplayNum = 0;
        SetText(coinText, "0");
        return;
    }
    // Clears what the page before left, which may have used more slots.
    for (M3Target& slot : targetsRealTime)
        Show(slot.root, false);
    const auto& targets = goal.targets();
    // A page with more goals than slots shows the first ones; the others still count towards its end.
    for (size_t j = 0; j < targets.size() && j < targetsRealTime.size(); ++j) {
        const ZLevelTargetData& target = targets[j];
        M3Target& slot = targetsRealTime[j];
        Show(slot.root, true);
        ShowGoalIcon(slot.icon, target.target);
        // The slot counts what is still missing: with 5 of 20 done it starts at 15.
        slot.displayNum = target.need - target.current;
        ShowSlotCount(slot);
        // Comes after ShowSlotCount, which can hide the mark but does not show it.
        Show(slot.reach, target.isFinished());
    }
    std::vector<SceneObject*> row;
    for (const M3Target& slot : targetsRealTime)
        row.push_back(slot.root.Get());
    // The goals stand in the HUD's side column, two to a row.
    constexpr size_t goalColumns = 2;
    // Placed last, because hidden slots take no room in the grid.
    CentreGrid(row, goalColumns);
}

// Below one the label is emptied and the mark is left as it is; showing the mark is up to the
// caller, who knows whether the goal is finished.
void ZEraseGameDialog::ShowSlotCount(M3Target& slot) {
    SetText(slot.num, slot.displayNum >= 1 ? std::to_string(slot.displayNum) : std::string());
    if (slot.displayNum >= 1)
        Show(slot.reach, false);
}

// Slot k shows goal k, as InitTarget fills them in that order, so one index serves both lists. The
// bound on the slots is what lets FindSlot index without a check of its own.
int32_t ZEraseGameDialog::SlotIndex(ZLvTarget target) const {
    if (!_runtime)
        return -1;
    const auto& targets = _runtime->goal().targets();
    for (size_t i = 0; i < targets.size() && i < targetsRealTime.size(); ++i)
        if (targets[i].target == target)
            return static_cast<int32_t>(i);
    return -1;
}

// The pointer leads into targetsRealTime and holds only as long as that list is not resized.
M3Target* ZEraseGameDialog::FindSlot(ZLvTarget target) {
    const int32_t index = SlotIndex(target);
    return index < 0 ? nullptr : &targetsRealTime[static_cast<size_t>(index)];
}

const M3Target* ZEraseGameDialog::FindSlot(ZLvTarget target) const {
    const int32_t index = SlotIndex(target);
    return index < 0 ? nullptr : &targetsRealTime[static_cast<size_t>(index)];
}

// Called twice for a level: with init true as the view starts, and with false when the target
// display has closed. A player who sees the energy for the first time gets the lock from the first
// call and the unlock animation from the second; later levels show it open from the start. The
// editor skips the level and the stored flag and goes through both steps each time.
void ZEraseGameDialog::CheckUnlockEnergy(bool init) {
    const bool editor = _controller && _controller->isEditor();
    const auto settings = GameConfig();
    const int32_t openLevel = settings ? settings->M3EnergyOpenLevel : 0;
    bool firstTime = true;
    if (!editor) {
        // LevelId is 0 until Init has run, so a call before that shows the lock whenever the open
        // level is above 0.
        if (LevelId() < openLevel) {
            Show(energyLocked, true);
            return;
        }
        const Ref<ZUserData> player = ZGameRuntime::UserData();
        // The key contains the user's id, so different accounts on one device each see the unlock.
        const std::string key = "energyItem" + (player ? player->GetUserId() : std::string());
        const int stored = Service<Settings>().GetInt(key, 0);
        // Written only by the second call; written by the first, it would make the second take the
        // animation for already seen. The local value stays 0, so the animation below still plays
        // this time.
        if (stored == 0 && !init)
            Service<Settings>().SetInt(key, 1);
        if (stored != 0) {
            Show(energyLocked, false);
            return;
        }
        firstTime = stored == 0;
    }
    if (!firstTime)
        return;
    // The lock must be on screen first for the animation to have something to open.
    if (init)
        Show(energyLocked, true);
    else if (eneryAni)
        eneryAni->Play("Game_energy_unlock");
}

void ZEraseGameDialog::GoldMultiply(int32_t multiply) {
    for (const Handle<SceneObject>& mark : goldMuls)
        Show(mark, false);
    if (_runtime)
        _runtime->SetGlodMultiply(multiply);
    // Multiplier 1 belongs to the first mark. A value of 0 or one beyond the list shows no mark,
    // though the runtime has received it all the same.
    const int32_t index = multiply - 1;
    if (index >= 0 && index < static_cast<int32_t>(goldMuls.size()))
        Show(goldMuls[static_cast<size_t>(index)], true);
}

void ZEraseGameDialog::InitBooster() {
    // Set ahead of the early return, so Init knows that this step has been tried and repeats it
    // with the controller.
    _boostersBuilt = true;
    if (!boosterTemplate || !boosterGrid)
        return;
    std::vector<Ref<Config::BoosterConfig::Row>> rows;
    // Only ids beginning with "in" get a button here; other boosters in the table are passed over.
    for (const auto& row : Config::Table<Config::BoosterConfig>::Rows())
        if (row && row->Id.starts_with("in"))
            rows.push_back(row);
    // Rows of equal order may come out in either sequence, as this sort does not keep them in
    // table order.
    std::ranges::sort(rows, {}, [](const auto& row) { return row->Order; });
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        // Clones are made on the first run only. A second run finds one entry per row and just
        // sets the buttons up again.
        if (boosterBtnList.size() < i + 1) {
            const Handle<SceneObject> copy = TreeBuilder::Clone(*boosterTemplate->GetObject(), boosterGrid.Get());
            StyleTexts(*copy);
            // The template may be hidden by Init, and a copy of it has to be switched on by
            // itself.
            copy->SetActive(true);
            // Stored even when the component is missing, so that entry i keeps belonging to row i;
            // the check below skips such an entry.
            boosterBtnList.push_back(copy->GetComponent<ZM3BoosterBtn>());
        }
        const Handle<ZM3BoosterBtn>& button = boosterBtnList[i];
        if (!button)
            continue;
        for (const BoosterHightlightCfg& entry : introHighlights) {
            if (entry.boosterName != row->Id)
                continue;
            // Type 0 highlights the whole button, type 1 its first sub-booster, any other type the
            // second.
            const Handle<SceneObject> target = entry.type == 0 ? Handle<SceneObject>(button->GetObject())
                                                               : button->GetSubBooster(entry.type == 1 ? 0 : 1);
            if (!target)
                continue;
            // Fetched or added, so a repeated run updates the same component and does not stack a
            // second one.
            target->GetOrAddComponent<ZIntroHighlight>()->bindIntroSteps = entry.introSteps;
            target->GetOrAddComponent<ZIntroTargetButton>()->bindIntroSteps = entry.introSteps;
        }
        button->Init(this, row, _controller && _controller->isEditor());
    }
}

Handle<ZM3BoosterBtn> ZEraseGameDialog::GetBoosterBtnById(const std::string& id) const {
    for (const Handle<ZM3BoosterBtn>& button : boosterBtnList)
        if (button && button->boosterId() == id)
            return button;
    return nullptr;
}

// Looked up once and kept, so that setting and restoring the layer work on the same canvas.
Handle<Canvas> ZEraseGameDialog::DialogCanvas() {
    if (!canvas)
        canvas = GetObject()->GetComponentInParent<Canvas>();
    return canvas;
}

void ZEraseGameDialog::SetBoosterMask() {
    const Handle<Canvas> found = DialogCanvas();
    if (found) {
        // Remembers only the first layer. A second call with the mask up would otherwise store
        // Default and lose the layer to go back to.
        if (!_layerBeforeMask)
            _layerBeforeMask = found->sortingLayer;
        found->sortingLayer = SortingLayer::Default;
    }
    const Handle<ZUICamera> ui = ZUICamera::Instance();
    const Handle<Camera> camera = ui ? ui->UICamera() : nullptr;
    const Handle<ZEraseMapBoard> board = _controller ? _controller->eraseMapBoard() : nullptr;
    if (maskArea && found && camera && board) {
        // The hole over the board lets taps through to it: the board's corners, from the camera that shows it, in the
        // canvas's space.
        const Vec2 origin = LaidOutCanvasOrigin(*found);
        std::array<Vec3, 4> corners = board->GetMapBoardRect();
        // The way back from BoardWorld: from the world to screen pixels, then less the canvas's
        // origin.
        for (Vec3& corner : corners)
            corner = Vec3(camera->WorldToScreen(corner) - origin, 0);
        SceneObject& hole = *maskArea->GetObject();
        // Corners 0 and 3 differ in x and corners 0 and 1 in y, so these pairs give the middle.
        const Vec3 centre((corners[0].x + corners[3].x) / 2, (corners[0].y + corners[1].y) / 2, 0);
        // Measured in the hole's own space, so the scaling of the canvas and of the parents above
        // it is already taken out of the size.
        const Vec3 low = hole.WorldToLocal(corners[0]);
        const Vec3 high = hole.WorldToLocal(corners[2]);
        // With both anchors in one point, the size no longer depends on the parent's, and the
        // position counts from the parent's middle.
        maskArea->anchorMin = maskArea->anchorMax = Vec2(0.5f);
        maskArea->SetSize(Vec2(std::abs(high.x - low.x), std::abs(high.y - low.y)));
        if (const Handle<SceneObject> parent = hole.Parent())
            maskArea->anchoredPosition = Vec2(parent->WorldToLocal(centre));
    }
    if (mask) {
        mask->TouchableArea = maskArea;
        mask->GetObject()->SetActive(true);
    }
}

void ZEraseGameDialog::SetExpandMask() {
    if (!mask)
        return;
    // No touchable area means no hole: the mask covers the board as well. Unlike SetBoosterMask,
    // this leaves the canvas's layer alone.
    mask->TouchableArea = nullptr;
    mask->GetObject()->SetActive(true);
}

void ZEraseGameDialog::SetMaskDisable() {
    // Done even when there is no mask, as the layer may have been changed without one.
    RestoreCanvasLayer();
    if (mask)
        mask->GetObject()->SetActive(false);
}

void ZEraseGameDialog::RestoreCanvasLayer() {
    // Nothing remembered means nothing to undo, so the calls from SetMaskDisable and
    // OnViewDestroyed may follow each other in either order.
    if (!_layerBeforeMask)
        return;
    if (const Handle<Canvas> found = DialogCanvas())
        found->sortingLayer = *_layerBeforeMask;
    _layerBeforeMask.reset();
}

// Covers or frees the buttons other than the one in use, which stays as it is.
void ZEraseGameDialog::SetOtherBoosterMask(const std::string& id, bool enable) {
    for (const Handle<ZM3BoosterBtn>& button : boosterBtnList)
        if (button && button->boosterId() != id)
            button->SetMask(enable);
}

void ZEraseGameDialog::SetBoosterGuidPage(const Ref<Config::BoosterConfig::Row>& entry, bool enable) {
    if (!guidPage)
        return;
    SceneObject& page = *guidPage->GetObject();
    if (enable) {
        // The last booster's guide may have shrunk away to nothing as it left.
        page.localScale = Vec3(1);
        // Off and on again, so whatever the page starts on activation runs for this booster too,
        // even if the page was still open.
        page.SetActive(false);
        page.SetActive(true);
        guidPage->Init(entry);
        return;
    }
    // The shuffle's page goes at once; the others play their leaving clip first and are switched
    // off when it ends.
    if (entry && entry->Id == "in_shuffle") {
        page.SetActive(false);
        return;
    }
    // The callback holds its own handle, since the page may be gone by the time the clip ends.
    const Handle<ZM3BoosterGuidPage> guide = guidPage;
    guidPage->PlayAnimation("UI_game_booster_guide_disappear", {this, [guide] {
                                                                    if (guide)
                                                                        guide->GetObject()->SetActive(false);
                                                                }});
}

// A tap on the mask calls the pending booster off. Passing true keeps FinishBooster from showing
// the tip for a wrong use; with no booster chosen the tap does nothing.
void ZEraseGameDialog::OnMask() {
    if (!_boosterId.empty())
        FinishBooster(_boosterId, true);
}

void ZEraseGameDialog::OnSetting() {
    // The settings stay shut while a tutorial group is running, so no window gets between its
    // steps.
    if (Service<ZIntroManager>().CurrentRunningGroupValue >= 1)
        return;
    const Handle<ZUIManager> dialogs = ZUIManager::Instance();
    if (!dialogs)
        return;
    if (const auto settings = dialogs->PushDialog(ZM3GameSettingsDialog::dialogName).As<ZM3GameSettingsDialog>())
        settings->Init(_runtime);
}

ZEraseMapController* ZEraseGameDialog::controller() const {
    return _controller.Get();
}

const Ref<ZEraseRuntimeData>& ZEraseGameDialog::runtime() const {
    return _runtime;
}

// 0 stands for no session yet.
int32_t ZEraseGameDialog::LevelId() const {
    return _runtime ? _runtime->levelId() : 0;
}

const std::string& ZEraseGameDialog::boosterId() const {
    return _boosterId;
}

void ZEraseGameDialog::SetBoosterId(std::string id) {
    _boosterId = std::move(id);
}

// The value the next count-up starts from; negative when none is due.
int32_t ZEraseGameDialog::from() const {
    return _from;
}

// Entries can be empty handles, because InitBooster stores one for a clone without the component,
// so test each before use.
const std::vector<Handle<ZM3BoosterBtn>>& ZEraseGameDialog::boosterButtons() const {
    return boosterBtnList;
}
