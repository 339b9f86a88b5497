/*
 * Runs one booster button of the level's bar through its states: locked, out of stock, ready,
 * options open and armed. Init ties the button to its dialog and table row, and UpdateBooster then
 * redraws it from the player record, the editor flag and a shown-once setting. OnClick is the gate
 * for presses and leads to a tip, the shop, the option panel or StartBooster. StartBooster arms
 * the booster on the controller reached through the dialog, and FinishBooster undoes the arming,
 * the masks and the pause. While a blocking clip plays, _isAnimationPlaying turns presses away.
 */
#include "match3/dialogs/ZM3BoosterBtn.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/scene/GameObjectUtils.h"
#include "events/Framework.h"
#include "events/Match3.h"
#include "events/Tile.h"
#include "match3/dialogs/M3DialogKit.h"
#include "match3/dialogs/ZEraseGameDialog.h"
#include "match3/dialogs/ZM3BuyBoosterDialog.h"
#include "match3/rules/board/ZCoordinate.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/session/ZEraseMapController.h"
#include "platform/animation/Animation.h"
#include "platform/base/Service.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/Selectables.h"
#include "platform/content/Settings.h"
#include "platform/scene/Description.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "tables/Table.h"
#include "ui/dialogs/ZUIManager.h"

#include <algorithm>

namespace {

using namespace M3DialogKit;

constexpr const char* shuffleId = "in_shuffle";

// "booster" + player + booster: the unlocked booster has been shown once.
std::string ShownKey(const std::string& id) {
    // Player "42" and in_shuffle give "booster42in_shuffle". With no user data the middle part is
    // left out, so such runs share one flag per booster.
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    return "booster" + (player ? player->GetUserId() : std::string()) + id;
}

// A null handle or a clip that the animation lacks is skipped, so whatever was playing goes on.
void PlayOn(const Handle<Animation>& animation, const std::string& clip) {
    if (animation && animation->FindClip(clip))
        animation->Play(clip);
}

} // namespace

void BoosterHightlightCfg::Describe(Description<BoosterHightlightCfg>& type) {
    type.Field("boosterName", &BoosterHightlightCfg::boosterName)
        .Field("type", &BoosterHightlightCfg::type)
        .Field("introSteps", &BoosterHightlightCfg::introSteps);
}

void ZM3BoosterBtn::Describe(Description<ZM3BoosterBtn>& type) {
    type.Field("button", &ZM3BoosterBtn::button)
        .Field("icon", &ZM3BoosterBtn::icon)
        .Field("locked", &ZM3BoosterBtn::locked)
        .Field("buy", &ZM3BoosterBtn::buy)
        .Field("num", &ZM3BoosterBtn::num)
        .Field("choose", &ZM3BoosterBtn::choose)
        .Field("expand", &ZM3BoosterBtn::expand)
        .Field("mask", &ZM3BoosterBtn::mask)
        .Field("expandChooses", &ZM3BoosterBtn::expandChooses)
        .Field("subs", &ZM3BoosterBtn::subs)
        .Field("expandAnis", &ZM3BoosterBtn::expandAnis)
        .Field("ani", &ZM3BoosterBtn::ani)
        .Handler("OnClick", &ZM3BoosterBtn::OnClick);
}
REGISTER_COMPONENT(ZM3BoosterBtn);

void ZM3BoosterBtn::OnCreated() {
    ZComponentBase::OnCreated();
    if (button)
        button->onClick.AddListener({this, &ZM3BoosterBtn::OnClick});
    // The lambda copies i, so each option keeps its own index after the loop has ended.
    for (size_t i = 0; i < subs.size(); ++i)
        if (subs[i])
            WireButton(subs[i]->GetObject(), "", {this, [this, i] { OnExpandButtonClick(static_cast<int32_t>(i)); }});
}

void ZM3BoosterBtn::OnStarted() {
    ZComponentBase::OnStarted();
    // The add clip starts before the redraw, and UpdateBooster may still replace it with the lock
    // clip when the booster is locked or not yet revealed.
    GetEventComp().Listen<GameEvents::BoosterChange>({this, [this](GameEvents::BoosterChange* change) {
                                                          if (!change || change->boosterId != _boosterId)
                                                              return;
                                                          if (change->changeCount > 0)
                                                              PlayOn(ani, "UI_game_booster_add");
                                                          UpdateBooster(false);
                                                      }});
    // This is the one call in the class that passes true and so may play the first unlock.
    GetEventComp().Listen<GameEvents::GameTargetDisplayDialogClosed>({this, [this]() { UpdateBooster(true); }});
}

void ZM3BoosterBtn::Init(ZEraseGameDialog* dialog, const Ref<Config::BoosterConfig::Row>& entry, bool isEditor) {
    if (!entry)
        return;
    // The fields are set before the redraw, because UpdateBooster reads _entry and _isEditor, and
    // both it and InitExpand look things up by _boosterId.
    _dialog = dialog;
    _entry = entry;
    _isEditor = isEditor;
    _boosterId = entry->Id;
    Show(choose, false);
    UpdateBooster(false);
    InitExpand();
}

// With a stock of 3, the booster unlocked and no flag stored, a call with false plays the lock
// clip and leaves the flag unset. A call with true stores 1, plays the unlock clip and blocks the
// button for 1.9 seconds. The next call finds the flag and shows "3".
void ZM3BoosterBtn::UpdateBooster(bool targetDisplayDialogClosed) {
    if (!_entry)
        return;
    // An empty _origin means that the icon has to be set. UseSubItem clears it after showing an
    // option's picture, so the next redraw brings the booster's own picture back.
    if (_origin.empty()) {
        _origin = _entry->Resource;
        ShowSprite(icon, _origin);
    }
    // Stock and locks do not apply in the editor; OnClick skips the same two checks.
    if (_isEditor) {
        Show(locked, false);
        SetText(num, "9999");
        Show(num ? Handle<SceneObject>(num->GetObject()) : nullptr, true);
        Show(buy, false);
        return;
    }
    const Ref<ZM3UserData> record = ZM3UserData::Current();
    // Without a player record the booster counts as locked, with a stock of 0.
    const bool unlocked = record && record->IsBoosterUnlocked(_boosterId);
    const std::string key = ShownKey(_boosterId);
    Settings& settings = Service<Settings>();
    const bool firstShow = unlocked && settings.GetInt(key, 0) == 0;
    const int32_t stock = record ? record->GetBoosterCount(_boosterId) : 0;
    const Handle<SceneObject> numObject = num ? Handle<SceneObject>(num->GetObject()) : nullptr;
    if (stock >= 1) {
        SetText(num, std::to_string(stock));
        if (!unlocked) {
            PlayClip("UI_game_booster_lock");
            return;
        }
        if (firstShow) {
            if (targetDisplayDialogClosed) {
                // The flag is stored before the clip starts, so a redraw during the reveal takes
                // the ordinary branch and does not start it again.
                settings.SetInt(key, 1);
                if (ani)
                    ani->Stop();
                PlayClip("UI_game_booster_unlock");
                DoAnimation(UNLOCK_TIME);
            } else {
                // The booster goes on looking locked and the flag stays unset, which keeps the
                // reveal for the later call with true.
                PlayClip("UI_game_booster_lock");
            }
            return;
        }
    } else {
        SetText(num, "");
        if (!unlocked) {
            PlayClip("UI_game_booster_lock");
            return;
        }
    }
    // Only a stock of 0 gets here with firstShow set, because the branch above returns otherwise.
    // The flag is used up without the unlock clip, so a later stock of 2 simply shows its number.
    if (firstShow)
        settings.SetInt(key, 1);
    if (stock < 1) {
        Show(numObject, false);
        Show(buy, true);
    } else {
        SetText(num, std::to_string(stock));
        Show(numObject, true);
        Show(buy, false);
    }
}

// Pictures and slots are paired by index up to the shorter list: three pictures and two slots fill
// two. The panel starts hidden, and its active flag is later read as the open state.
void ZM3BoosterBtn::InitExpand() {
    const Ref<Config::BoosterConfig::Row> row = Row();
    if (row)
        for (size_t idx = 0; idx < row->ResourceSub.size() && idx < subs.size(); ++idx)
            ShowSprite(subs[idx], row->ResourceSub[idx]);
    Show(expand, false);
}

// The order of the tests matters: a locked booster gives the tip rather than the shop, and an
// empty stock leads to the shop before the armed state is looked at. A press on an armed booster
// disarms it through FinishBooster.
void ZM3BoosterBtn::OnClick() {
    ZEraseMapController* controller = Controller();
    if (_isAnimationPlaying || !controller || !controller->CanUserBooster())
        return;
    GetEventComp().Send(GameEvents::PlaySound::Create("m_pre_booster_choose", 1.0f, nullptr, false));
    const Ref<ZM3UserData> record = ZM3UserData::Current();
    if (!_isEditor && !(record && record->IsBoosterUnlocked(_boosterId))) {
        GetEventComp().Send(
            GameEvents::PromptShowTip::Create(Translate("TID_CODE_UNLOCK_ITEM", _entry ? _entry->UnlockLevel : 0)));
        return;
    }
    const Ref<Config::BoosterConfig::Row> row = Row();
    if (!row)
        return;
    if (!_isEditor && (!record || record->GetBoosterCount(_boosterId) < 1)) {
        BuyBooster(_boosterId);
        return;
    }
    if (_boosterButtonPressed) {
        FinishBooster();
        return;
    }
    // The list may hold blank names, so it takes at least one non-empty entry, not just a
    // non-empty list, to open the panel.
    const bool hasSubs = std::ranges::any_of(row->ResourceSub, [](const std::string& sub) { return !sub.empty(); });
    if (_dialog)
        _dialog->SetBoosterGuidPage(row, true);
    if (hasSubs) {
        EnableExpandButtons();
    } else {
        DisableExpandButtons();
        StartBooster(0);
    }
}

// Opens the two-offer shop but talks to it through its base type. After a purchase the press is
// repeated, which now finds stock and arms the booster or opens its options. Shuffle is left out,
// since StartBooster would apply it at once.
void ZM3BoosterBtn::BuyBooster(const std::string& id) {
    const Handle<ZUIManager> dialogs = ZUIManager::Instance();
    const Handle<ZM3BuyBoosterDialog> shop =
        dialogs ? dialogs->PushDialog(ZM3BuyBooster2TypeDialog::dialogName).As<ZM3BuyBoosterDialog>() : nullptr;
    if (!shop)
        return;
    shop->Init(id, {this, [this, id](bool success, int32_t gems) {
                        if (!success)
                            return;
                        if (id != shuffleId)
                            OnClick();
                        if (ZEraseMapController* controller = Controller())
                            controller->eraseRuntime()->CostGemInGame(gems);
                    }});
}

// itemIndex is the chosen option, or 0 for a booster without options. Boosters other than shuffle
// stay armed and paused when this returns, until FinishBooster; shuffle runs to its end inside
// this call.
void ZM3BoosterBtn::StartBooster(int32_t itemIndex) {
    PlayClip("UI_game_booster_select");
    _boosterButtonPressed = true;
    SetUsing(true);
    ZEraseMapController* controller = Controller();
    if (_dialog) {
        _dialog->SetBoosterMask();
        _dialog->SetBoosterId(_boosterId);
    }
    if (controller)
        controller->OnBooster(_boosterId, itemIndex);
    if (_dialog)
        _dialog->SetOtherBoosterMask(_boosterId, true);
    if (_boosterId == shuffleId) {
        PlayClip("UI_game_booster_click");
        std::string used;
        // Shuffle waits for no board tap, so cell (0, 0) is passed in its place. The done event
        // goes out only if the controller accepts, but FinishBooster runs either way, so a refused
        // shuffle does not stay armed.
        if (controller && controller->BoosterTapElement(ZCoordinate(0, 0), used))
            GetEventComp().Send(GameEvents::UseBoosterItemDone::Create(true, _boosterId));
        FinishBooster();
        return;
    }
    Pause(false);
}

// Ends both a completed shuffle and a booster disarmed by a second press. The redraw also restores
// an icon that UseSubItem replaced. Resume comes last, after the controller has ended the booster
// and the masks are off.
void ZM3BoosterBtn::FinishBooster() {
    // Shuffle has just started its click clip in StartBooster, and the idle clip would replace it.
    if (_boosterId != shuffleId)
        PlayClip("UI_game_booster_idle");
    _boosterButtonPressed = false;
    SetUsing(false);
    UpdateBooster(false);
    DisableExpandButtons();
    if (_dialog) {
        _dialog->SetMaskDisable();
        _dialog->SetBoosterId("");
    }
    if (ZEraseMapController* controller = Controller())
        controller->OnEndBooster();
    if (_dialog) {
        _dialog->SetOtherBoosterMask(_boosterId, false);
        _dialog->SetBoosterGuidPage(Row(), false);
    }
    Resume();
}

// Works as a toggle. With the panel open, a press closes it, takes off the masks and the guide
// page and resumes. FinishBooster is not needed there, because no option has been armed yet.
void ZM3BoosterBtn::EnableExpandButtons() {
    if (expand && expand->IsActiveSelf()) {
        DisableExpandButtons();
        if (_dialog) {
            _dialog->SetMaskDisable();
            _dialog->SetOtherBoosterMask(_boosterId, false);
            _dialog->SetBoosterGuidPage(Row(), false);
        }
        Resume();
        return;
    }
    PlayClip("UI_game_booster_open");
    DoAnimation(OPEN_TIME);
    // The event waits for the clip's own length, while the press block above lasts OPEN_TIME, so
    // the two can end at different moments. Without the clip no event is sent.
    if (ani && ani->FindClip("UI_game_booster_open"))
        ComponentExt::Delay(*this, ani->Length("UI_game_booster_open"),
                            {this, [this] { GetEventComp().Send<GameEvents::EraseBoosterItemExpanded>(); }});
    Pause(false);
    if (_dialog) {
        _dialog->SetExpandMask();
        _dialog->SetBoosterId(_boosterId);
        _dialog->SetOtherBoosterMask(_boosterId, true);
    }
}

// May be called with the panel shut, as FinishBooster and OnClick do; it then plays nothing and
// starts no block. The lists can differ in length, hence the separate index tests.
void ZM3BoosterBtn::DisableExpandButtons() {
    if (!expand || !expand->IsActiveSelf())
        return;
    PlayClip("UI_game_booster_close");
    DoAnimation(CLOSE_TIME);
    for (size_t i = 0; i < subs.size(); ++i) {
        if (i < expandAnis.size())
            PlayOn(expandAnis[i], "UI_game_booster_idle");
        if (i < expandChooses.size())
            Show(expandChooses[i], false);
    }
}

// With index 1 of two, option 0 goes idle and loses its mark, and option 1 is selected and marked.
// An option pressed while another is armed moves the mark and arms again with the new index.
void ZM3BoosterBtn::OnExpandButtonClick(int32_t index) {
    // DoAnimation disables only the main button, so the options have to test the flag themselves.
    if (_isAnimationPlaying)
        return;
    GetEventComp().Send(GameEvents::PlaySound::Create("m_pre_booster_choose", 1.0f, nullptr, false));
    for (size_t i = 0; i < subs.size(); ++i) {
        const bool chosen = static_cast<int32_t>(i) == index;
        if (i < expandAnis.size())
            PlayOn(expandAnis[i], chosen ? "UI_game_booster_select" : "UI_game_booster_idle");
        if (!chosen && i < expandChooses.size())
            Show(expandChooses[i], false);
        else if (chosen && i < expandChooses.size())
            Show(expandChooses[i], true);
    }
    StartBooster(index);
}

void ZM3BoosterBtn::Pause(bool disableInput) {
    if (ZEraseMapController* controller = Controller())
        controller->Pause(disableInput);
}

void ZM3BoosterBtn::Resume() {
    if (ZEraseMapController* controller = Controller())
        controller->Resume();
}

// While masked, the button's graphic also stops taking pointer hits.
void ZM3BoosterBtn::SetMask(bool enable) {
    Show(mask, enable);
    if (button && button->targetGraphic)
        button->targetGraphic->raycastTarget = !enable;
}

void ZM3BoosterBtn::SetUsing(bool isUsing) {
    Show(choose, isUsing);
}

// Blocks for the given time, whether or not a clip really plays, so the duration constants must be
// kept in step with the clips.
void ZM3BoosterBtn::DoAnimation(float duration) {
    _isAnimationPlaying = true;
    if (button)
        button->interactable = false;
    ComponentExt::Delay(*this, duration, {this, [this] {
                                              if (button)
                                                  button->interactable = true;
                                              _isAnimationPlaying = false;
                                          }});
}

// Shows an option's picture on the main icon. With two entries, index 1 works if its name is not
// blank, while -1, 2 or a blank name changes nothing and returns false.
bool ZM3BoosterBtn::UseSubItem(int32_t index) {
    const Ref<Config::BoosterConfig::Row> row = Row();
    if (!row || index < 0 || index >= static_cast<int32_t>(row->ResourceSub.size()) ||
        row->ResourceSub[static_cast<size_t>(index)].empty())
        return false;
    ShowSprite(icon, row->ResourceSub[static_cast<size_t>(index)]);
    _origin.clear();
    return true;
}

// A bad index or an empty slot gives null, so callers need a test.
Handle<SceneObject> ZM3BoosterBtn::GetSubBooster(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(subs.size()) || !subs[static_cast<size_t>(index)])
        return nullptr;
    return subs[static_cast<size_t>(index)]->GetObject();
}

const std::string& ZM3BoosterBtn::boosterId() const {
    return _boosterId;
}

// True from StartBooster to FinishBooster; an open option panel alone does not count.
bool ZM3BoosterBtn::isArmed() const {
    return _boosterButtonPressed;
}

bool ZM3BoosterBtn::isAnimationPlaying() const {
    return _isAnimationPlaying;
}

void ZM3BoosterBtn::PlayClip(const std::string& clip) {
    PlayOn(ani, clip);
}

// Null before Init or when the dialog handle is empty, so each use in this class tests it.
ZEraseMapController* ZM3BoosterBtn::Controller() const {
    return _dialog ? _dialog->controller() : nullptr;
}

// Looked up by id on each call, independently of the _entry given to Init.
Ref<Config::BoosterConfig::Row> ZM3BoosterBtn::Row() const {
    return Config::Table<Config::BoosterConfig>::FindBy_Id(_boosterId);
}

// ZM3BoosterGuidPage

void ZM3BoosterGuidPage::Describe(Description<ZM3BoosterGuidPage>& type) {
    type.Field("boosterName", &ZM3BoosterGuidPage::boosterName)
        .Field("boosterDesc", &ZM3BoosterGuidPage::boosterDesc)
        .Field("icon", &ZM3BoosterGuidPage::icon);
}
REGISTER_COMPONENT(ZM3BoosterGuidPage);

// Title and UseDesc are text keys that go through Translate, and the icon is the booster's main
// picture, not an option's.
void ZM3BoosterGuidPage::Init(const Ref<Config::BoosterConfig::Row>& row) {
    if (!row)
        return;
    SetText(boosterName, Translate(row->Title));
    SetText(boosterDesc, Translate(row->UseDesc));
    ShowSprite(icon, row->Resource);
}
