/*
 * Shows one story step at a time: Init receives the step, InitUI lays out portraits, name and
 * line, and taps go out as events on the bus. Init may come before the view exists; the step is
 * then kept, and OnViewStarted lays it out once Build has bound the view. A tap during typing
 * completes the line, and a later one sends StoryNextStep, after which the window closes or stays
 * for the next Init. A small item window and a snapshot component follow.
 */
#include "story/ZViewDialogStory.h"

#include "core/ZEventManager.h"
#include "core/scene/GameObjectUtils.h"
#include "core/utils/GameUtils.h"
#include "events/Story.h"
#include "platform/base/Log.h"
#include "platform/base/Scheduler.h"
#include "platform/canvas/Graphics.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Transition.h"
#include "tables/ZGameTableTools.h"
#include "tables/ZTableManager.h"
#include "ui/dialogs/ZFUIManager.h"
#include "ui/localization/ZLocalizationManager.h"

#include <algorithm>

namespace {

constexpr int LISTENING = 0;
constexpr int SPEAKING = 1;
constexpr int NAME_LEFT = 1;
constexpr int NAME_RIGHT = 2;
constexpr int BLACK_SCREEN_TRIGGER = 11;

// A missing controller or a page past its end leaves the current page alone: with two pages,
// NAME_RIGHT (2) is ignored because 2 < 2 is false.
void SetPage(Controller* controller, int page) {
    if (controller && page < controller->PageCount())
        controller->SetSelectedIndex(page);
}

} // namespace

void ZViewDialogStory::Describe(Description<ZViewDialogStory>& type) {
    type.Base<ZViewDialog>();
}
REGISTER_COMPONENT(ZViewDialogStory);

void ZViewDialogStory::OnViewStarted() {
    ZViewDialog::OnViewStarted();
    Build();
    // A step given before the panel was built is laid out now.
    if (_cfg && _story)
        Init(_story, _cfg, _currentStepIndex);
}

// Without a view this returns with _built still false, so a later call tries again; once built,
// the click handlers are not bound a second time.
void ZViewDialogStory::Build() {
    Story::UI_StoryDialog10* root = node();
    if (_built || !root)
        return;
    _built = true;
    _characters = {root->m_character0, root->m_character1, root->m_character2, root->m_character3};
    for (const Handle<Story::UI_Character>& character : _characters)
        if (character)
            character->SetVisible(false);
    if (root->m_continue)
        SetOnClick(root->m_continue.Get(), {this, [this] { OnContinue(false); }});
    if (root->m_skip)
        SetOnClick(root->m_skip.Get(), {this, [this] { OnSkip(); }});
    if (root->m_skipText)
        root->m_skipText->SetText(LocalizationUtil::Translate("TID_SKIP_BTN"));
    frist = true;
}

void ZViewDialogStory::Init(Ref<Config::StoryConfig::Row> story, Ref<Config::StoryContentConfig::Row> cfg,
                            int currentStepIndex) {
    _story = std::move(story);
    _cfg = std::move(cfg);
    _currentStepIndex = currentStepIndex;
    _continued = false;
    _skipped = false;
    Build();
    if (!_built || !_story || !_cfg)
        return;
    InitTrack(_story->Id + "_" + std::to_string(currentStepIndex));
    // Only the first step laid out after Build can open in black. InitUI waits for BLACK_SECONDS,
    // so typing does not start behind the black layer, and _opened is set when m_open ends, or at
    // once if there is no such transition.
    if (frist && _story->Trigger == BLACK_SCREEN_TRIGGER) {
        frist = false;
        ShowBlack(true);
        BehaviourExt::Delay(*this, BLACK_SECONDS, {this, [this] {
                                                       if (Story::UI_StoryDialog10* root = node(); root && root->m_open)
                                                           root->m_open->Play({this, [this] { _opened = true; }});
                                                       else
                                                           _opened = true;
                                                       ShowBlack(false);
                                                       InitUI();
                                                   }});
        return;
    }
    frist = false;
    ShowBlack(false);
    // ShowBlack(false) has just hidden this layer; it is shown again but made untouchable, so that
    // it takes no taps from the continue area.
    if (Story::UI_StoryDialog10* root = node(); root && root->m_black) {
        root->m_black->SetVisible(true);
        root->m_black->SetTouchable(false);
    }
    InitUI();
}

void ZViewDialogStory::OnAppearFinished() {
    ZViewDialog::OnAppearFinished();
    _opened = true;
}

void ZViewDialogStory::ShowBlack(bool show) {
    Story::UI_StoryDialog10* root = node();
    if (!root)
        return;
    if (root->m_root)
        root->m_root->SetVisible(!show);
    if (root->m_continue)
        root->m_continue->SetVisible(!show);
    if (root->m_black) {
        root->m_black->SetVisible(show);
        root->m_black->SetTouchable(show);
    }
}

void ZViewDialogStory::RefreshUI() {
    Story::UI_StoryDialog10* root = node();
    if (root && root->m_skipGroup && _story && _story->SkipType == 0)
        root->m_skipGroup->SetVisible(false);
    // The group hides its members through visibility; the skip parts follow it.
    if (root && _story && _story->SkipType == 0) {
        if (root->m_skip)
            root->m_skip->SetVisible(false);
        if (root->m_skipText)
            root->m_skipText->SetVisible(false);
    }
}

void ZViewDialogStory::InitUI() {
    Story::UI_StoryDialog10* root = node();
    if (!root || !_cfg)
        return;
    RefreshUI();
    // The speaker moves to the highest child index that any portrait holds, which puts it before
    // the other portraits but not above unrelated elements: with portraits at 3 to 6, it goes to
    // 6.
    int highest = -1;
    for (const Handle<Story::UI_Character>& character : _characters)
        if (character)
            highest = std::max(highest, root->ChildIndex(*character));
    bool speakerFound = false;
    // The first usable entry is the speaker, the rest listen. With RolePosition {2, 0}, slot 2
    // speaks with its name on the right and takes RolePrefab[0], while slot 0 listens and takes
    // RolePrefab[1]. Pictures go by entry, not by slot.
    for (size_t i = 0; i < _cfg->RolePosition.size(); ++i) {
        const int slot = _cfg->RolePosition[i];
        if (slot < 0 || slot >= POSITION_COUNT)
            continue;
        const Handle<Story::UI_Character> character = _characters[slot];
        if (!character)
            continue;
        if (character->m_imageLoader && i < _cfg->RolePrefab.size())
            character->m_imageLoader->SetUrl(_cfg->RolePrefab[i]);
        character->SetVisible(true);
        SetPage(character->m_say.Get(), LISTENING);
        if (speakerFound)
            continue;
        speakerFound = true;
        if (highest >= 0)
            root->SetChildIndex(*character, highest);
        const std::string name = GameUtils::LocalizationForStory(_cfg->RoleName);
        const bool left = slot == 0 || slot == 1;
        SetPage(root->m_nameLableCtrl.Get(), left ? NAME_LEFT : NAME_RIGHT);
        if (const Handle<Label> label = left ? root->m_leftNameLabel : root->m_rightNameLabel)
            label->SetTitle(name);
        SetPage(character->m_say.Get(), SPEAKING);
    }
    _fullText = GameUtils::LocalizationForStory(_cfg->Content);
    if (root->m_storyText)
        root->m_storyText->SetText("");
    // The previous step's routine must end first, or it could still write its own line into the
    // field.
    _typingEffect.Stop();
    _typingEffect = Scheduler::Start(this, TypeText(_fullText));
}

// The text is taken by value because the routine outlives the call that starts it. It stays
// running through the delay and the typing, which is how OnContinue knows that a tap should
// complete the line.
Routine ZViewDialogStory::TypeText(std::string text) {
    co_await Seconds(TEXT_DELAY);
    Story::UI_StoryDialog10* root = node();
    if (!root || !root->m_storyText)
        co_return;
    const Handle<TextField> field = root->m_storyText;
    field->SetText(text);
    // 1 / 0.01 gives 100 characters a second.
    field->StartTyping(1 / CHARACTER_SECONDS);
    co_await Until([field] { return !field || !field->IsTyping(); });
}

void ZViewDialogStory::OnSkip() {
    Log::Warning("OnSkip");
    if (const Handle<ZEventManager> bus = ZEventManager::Instance())
        bus->Send<GameEvents::StorySkip>();
    if (dialogManager)
        dialogManager->PopDialog(Handle<ZViewDialog>(this));
}

// While the line is typing, a tap only completes it, even with force. After that a step advances
// once, since _continued and _skipped stay set until the next Init; force merely lifts the wait
// for _opened.
void ZViewDialogStory::OnContinue(bool force) {
    if (_typingEffect.IsRunning()) {
        _typingEffect.Stop();
        if (Story::UI_StoryDialog10* root = node(); root && root->m_storyText) {
            root->m_storyText->SetText(_fullText);
            root->m_storyText->FinishTyping();
        }
        return;
    }
    if (_continued || (!_opened && !force))
        return;
    _continued = true;
    if (_skipped)
        return;
    _skipped = true;
    Log::Warning("OnContinue");
    const Handle<ZEventManager> bus = ZEventManager::Instance();
    if (!bus || !_cfg)
        return;
    bool opensDialog = false;
    // The answer is written into a local by reference, so a listener has to reply before Send
    // returns; without a reply it counts as false.
    bus->Send(GameEvents::IsOpenDialogInStoryEnd::Create(_cfg->Id, {this, [&](bool value) { opensDialog = value; }}));
    const Ref<Config::StoryConfig::Row> story = _story;
    bool keepOpen = false;
    if (!opensDialog && story) {
        // Decided before StoryNextStep goes out, as handling it may call Init and replace the
        // step. At step 2, index 3 is looked up: a content row with Type -1 keeps the window for
        // reuse, while no id or no row lets it close.
        const int nextId = story->GetDialogByIndex(_currentStepIndex + 1);
        const auto next = nextId > 0 ? ZTableManager::Instance().GetStoryContentByID(nextId) : nullptr;
        keepOpen = next && next->Type < 0;
    }
    // Checked again after the event, whose handling may already have removed this window.
    const Handle<ZViewDialog> self(this);
    bus->Send<GameEvents::StoryNextStep>();
    if (!keepOpen && self && dialogManager)
        dialogManager->PopDialog(self);
}

void ZStoryItemDialog::Describe(Description<ZStoryItemDialog>& type) {
    type.Base<ZGameDialogBase>()
        .Field("imgItem", &ZStoryItemDialog::imgItem)
        .Field("txtItemCount", &ZStoryItemDialog::txtItemCount);
}
REGISTER_COMPONENT(ZStoryItemDialog);

void ZStoryItemDialog::Init(int itemId, int itemCount) {
    if (imgItem)
        imgItem->art = ZGameTableTools::GetItemIcon(itemId);
    if (txtItemCount) {
        txtItemCount->text = std::to_string(itemCount);
        // The number is hidden for a single item; 0 or 5 would be shown.
        txtItemCount->GetObject()->SetActive(itemCount != 1);
    }
}

void ZTimelineSnapshot::Describe(Description<ZTimelineSnapshot>& type) {
    type.Field("Chapter", &ZTimelineSnapshot::Chapter)
        .Field("Name", &ZTimelineSnapshot::Name)
        .Field("background", &ZTimelineSnapshot::background)
        .Field("front", &ZTimelineSnapshot::front);
}
REGISTER_COMPONENT(ZTimelineSnapshot);

void* ZTimelineSnapshot::Snapshot() {
    return nullptr;
}

bool ZViewDialogStory::IsTyping() const {
    return _typingEffect.IsRunning();
}

// Once true it stays true, because Init does not reset it: later steps in the same window need not
// wait for an opening.
bool ZViewDialogStory::IsOpened() const {
    return _opened;
}

const std::vector<Handle<Story::UI_Character>>& ZViewDialogStory::Characters() const {
    return _characters;
}
