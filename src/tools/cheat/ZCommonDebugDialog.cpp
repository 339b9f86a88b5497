/*
 * Builds a tester's panel of live values, dialog history and buttons that change player data or
 * send game events. Load creates the one instance; OnCreated fills the values, subscribes to
 * events, adds the buttons and hooks the drawing. OnGUI draws the entries in the order they were
 * added, while OnFrame refreshes some values as long as the panel is open. Input fields store what
 * was typed in captured, where buttons read it when pressed. A small component at the end labels
 * board cells with their coordinates.
 */
#include "tools/cheat/ZCommonDebugDialog.h"

#include "analytics/FirebaseLogic.h"
#include "analytics/ZNotificationLogic.h"
#include "analytics/ZPlatformUtils.h"
#include "app/context/ApplicationContext.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/scene/GameObjectUtils.h"
#include "core/time/ZTimeUtils.h"
#include "events/Daily.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/PlayerData.h"
#include "events/Settings.h"
#include "events/Sharing.h"
#include "events/Story.h"
#include "events/Tile.h"
#include "home/ZFurnitureGroupData.h"
#include "home/ZHouseData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "legacy_dialogs/features/ZMainNewFeatureDialog.h"
#include "legacy_dialogs/mail/MailRecords.h"
#include "live/ZLiveSections.h"
#include "match3/rules/board/ZEraseCell.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/session/ZEraseManager.h"
#include "match3/session/ZEraseMapController.h"
#include "platform/base/Calendar.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "platform/input/Input.h"
#include "platform/render/DebugPanels.h"
#include "platform/render/Renderer.h"
#include "platform/render/Text.h"
#include "platform/scene/Description.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "playerdata/ZUserDataLogic.h"
#include "schema/records/Common.h"
#include "schema/tables/Game.h"
#include "schema/tables/Home.h"
#include "store/AwardView.h"
#include "store/SlotType.h"
#include "store/ZPopups.h"
#include "store/ZStoreSections.h"
#include "story/ZIntroLogic.h"
#include "story/ZIntroManager.h"
#include "story/ZStoryLogic.h"
#include "tables/Table.h"
#include "tables/ZGameTableTools.h"
#include "tools/editor/LogReceiver.h"
#include "ui/dialogs/ZUIManager.h"

#include <charconv>
#include <fmt/format.h>
#include <imgui.h>
#include <memory>
#include <optional>

using namespace GameEvents;

namespace {

constexpr const char* nativeVersion = "9";
constexpr const char* toolSlot = "tool";
constexpr const char* gmReason = "gm";
constexpr int vipCard = 22;
constexpr int secondsPerDay = 86400;
constexpr int interstitialCooldown = 600;
constexpr int rouletteTime = 600;
constexpr float mailFetchDelay = 1;
constexpr int shownKeyCharacters = 4;
constexpr float panelWidth = 560;

// Asked again at each use, so that a button callback works on the player of the moment and not on
// one held since the panel was built.
Ref<ZUserData> Player() {
    return ZGameRuntime::UserData();
}

// Both the player and its document must exist. Callbacks that touch player data test this first,
// so pressing them before the data is there does nothing.
bool HasDocument() {
    const Ref<ZUserData> player = Player();
    return player && player->GetData();
}

// Accepts a number only when the text consists of nothing else: "12" gives 12 and "-3" gives -3,
// while "", "12a", " 12", "+5" and a value too large for the type give none. Callers can therefore
// treat none as "leave things alone".
template <class Number>
std::optional<Number> Whole(const std::string& text) {
    Number value{};
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || rest != end)
        return std::nullopt;
    return value;
}

// Shared by the popup buttons: critical priority and all game states, so the caller chooses only
// the popup, its context and whether it goes to the head or the tail of the queue.
void Queue(PopupType type, std::any context, PopupAction action) {
    ZPopups::Show(
        MakeRef<ShowPopupData>(type, std::move(context), PopupPriorityType::Critical, action, false, GameState::All));
}

// The count may be negative, which the buttons that take coins or gems rely on.
void Grant(Common::ItemType type, int count) {
    ZEventManager::Instance()->Send(UserAddItemWithAnim::Create(type, count, toolSlot, Vec3(0)));
}

// A system mail to oneself, as the mail button sends it: the title key with the given parameter, and the message
// and three rewards when asked.
Ref<ZJson::MailContent> SystemMail(int titleParameter, bool withRewards) {
    const auto mail = MakeRef<ZJson::MailContent>();
    mail->type = ZJson::MailContent::SystemType;
    mail->title_id = "system title {0}";
    // The parameters travel as a list under "p": for titleParameter 2 this is {"p": [2]}, which
    // fills the {0} of the title.
    mail->title_params = Json{{"p", Json::array({titleParameter})}};
    mail->data = MakeRef<ZJson::MailData>();
    // The data object is created before this return, so a mail without rewards still carries an
    // empty reward list and not a null pointer.
    if (!withRewards)
        return mail;
    mail->message = "System message";
    // Gives 100 of item 1, 200 of item 2 and 300 of item 3.
    for (const auto& [item, count] : {std::pair{1, 100}, std::pair{2, 200}, std::pair{3, 300}}) {
        const auto reward = MakeRef<ZJson::MailDataReward>();
        reward->itemId = item;
        reward->itemCount = count;
        mail->data->rewards.push_back(reward);
    }
    return mail;
}

// For events without arguments; those that carry values are made with their own Create.
template <class Event>
void SendPlain() {
    ZEventManager::Instance()->Send<Event>();
}

// A push key in the log shows only its first characters; the whole key goes to the clipboard.
std::string Masked(const std::string& key) {
    // A key of four characters or fewer is masked whole, since showing its start would show all of
    // it. "abcdef" becomes "abcd**", so the length stays visible.
    if (key.size() <= size_t(shownKeyCharacters))
        return std::string(key.size(), '*');
    return key.substr(0, size_t(shownKeyCharacters)) + std::string(key.size() - size_t(shownKeyCharacters), '*');
}

// Turns a Unix time into local civil time. The zone offset is asked for that very moment and not
// for now, so a time on the other side of a clock change is still shown right.
std::string LocalText(int64_t unixSeconds, const char* pattern, int subTicks = 0) {
    const int64_t local = unixSeconds + Time::ZoneOffsetAt(unixSeconds);
    // Rounds down rather than towards zero, for times before 1970. For local = -1 this gives day
    // -1 and second 86399, that is 23:59:59; plain division would give day 0 and second -1.
    const int64_t days = local >= 0 ? local / secondsPerDay : (local - secondsPerDay + 1) / secondsPerDay;
    CivilTime time = CivilTime::FromDays(days);
    const int64_t second = local - days * secondsPerDay;
    time.hour = int(second / 3600);
    time.minute = int(second / 60 % 60);
    time.second = int(second % 60);
    return FormatCivil(time, pattern, subTicks);
}

// Lives in the service registry and not in the component, so Load can find the standing panel and
// ObserveLog can find the observer that an earlier panel left.
struct DebugPanel {
    Handle<ZCommonDebugDialog> instance;
    // The log's observer that hands the application's messages to the panel; one for the panel that stands.
    std::optional<int> logObserver;
};

// Hands every message written on the main thread to the panel's hook point.
void ObserveLog(const Handle<ZCommonDebugDialog>& panel) {
    DebugPanel& state = Service<DebugPanel>();
    // The former observer goes first; without this a second panel would leave two observers
    // registered and the id of the first would be lost.
    if (state.logObserver)
        Log::RemoveObserver(*state.logObserver);
    // The lambda holds a handle and not a bare this, and tests it for each message, because the
    // observer can outlive the panel it was made for.
    state.logObserver = AddLogReceiver([panel](const std::string& condition, const std::string& stackTrace, int type) {
        if (panel)
            panel->HandleException(condition, stackTrace, type);
    });
}

} // namespace

void ZCommonDebugDialog::Describe(Description<ZCommonDebugDialog>& description) {
    description.Base<ZComponentBase>().Handler("OnShow", &ZCommonDebugDialog::OnShow);
}

Handle<ZCommonDebugDialog> ZCommonDebugDialog::Load() {
    // Without the IsWhite flag no panel is made, so callers must be ready for a null handle.
    if (!ApplicationContext::Instance().IsWhite)
        return nullptr;
    // A second call returns the panel that stands. Once the stored handle tests false, a new
    // object is made and replaces it.
    if (Service<DebugPanel>().instance)
        return Service<DebugPanel>().instance;
    const Handle<SceneObject> object = SceneObject::Create("Common_Debug_Dialog");
    Service<DebugPanel>().instance = object->AddComponent<ZCommonDebugDialog>();
    return Service<DebugPanel>().instance;
}

// Fills the values first, then subscribes, and hooks the drawing last, so the first draw already
// finds the text and the full list of buttons.
void ZCommonDebugDialog::OnCreated() {
    scrollInfo = true;
    scrollLog = false;
    panel = false;
    _logDict["native ver"] = nativeVersion;
    _logDict["user id"] = HasDocument() ? Player()->GetUserId() : std::string();
    _logDict["last dlg"] = LastDialog();
    _logDict["memory"] = MemoryText();
    _logDict["max texture size"] = std::to_string(Service<Renderer>().MaxTextureSize());
    // The panel can come up before the runtime exists; the story id is then empty until OnFrame
    // finds the logic.
    const Handle<ZStoryLogic> story =
        ZGameRuntime::Instance() ? ZGameRuntime::Instance()->GetLogic<ZStoryLogic>() : Handle<ZStoryLogic>();
    _logDict["story id"] = story ? story->CurrentStoryId() : std::string();
    _logDict["fte id"] = Service<ZIntroManager>().CurrentStepId;
    UpdateDict();
    ZGameEventComponent& events = GetEventComp();
    // Pushes and pops are appended to a history that grows for the panel's lifetime. Other modes
    // add no line, but the text is rebuilt for them as well, since it also shows the current
    // stack.
    events.Listen<DebugEvents::DebugUIInfo>({this, [this](DebugEvents::DebugUIInfo* event) {
                                                 if (event->uiInfoMode == DebugEvents::UIINFO_MODE::pushDlg)
                                                     _strUIHistory += "(Push) " + event->name + "\n";
                                                 else if (event->uiInfoMode == DebugEvents::UIINFO_MODE::popDlg)
                                                     _strUIHistory += "(Pop)  " + event->name + "\n";
                                                 UpdateUIInfoDebug();
                                             }});
    // Lets code elsewhere show a value in the panel without knowing it: sending key "x" and value
    // "1" adds or replaces the line "x: 1".
    events.Listen<DebugSetValue>({this, [this](DebugSetValue* event) { Refresh(event->key, event->value); }});
    events.Listen<ZSettingEvents::CurrentLanguage>(
        {this, [this](ZSettingEvents::CurrentLanguage* event) { Refresh("lang", event->lang); }});
    events.Listen<DebugAdminResponce>({this, [this](DebugAdminResponce* event) { Refresh(event->cmd, event->resp); }});
    SetupButtons();
    ObserveLog(Handle<ZCommonDebugDialog>(this));
    Service<DebugPanels>().build.AddListener({this, &ZCommonDebugDialog::OnGUI});
}

// Empty as long as there is no dialog manager. OnFrame compares this with the stored entry to
// notice a change.
std::string ZCommonDebugDialog::LastDialog() const {
    const Handle<ZUIManager> dialogs = ZUIManager::Instance();
    return dialogs ? dialogs->lastTimePushDialogName : std::string();
}

std::string ZCommonDebugDialog::MemoryText() const {
    return std::to_string(ZPlatformUtils::Instance()->GetTotalMemory());
}

void ZCommonDebugDialog::Refresh(const std::string& key, const std::string& value) {
    _logDict[key] = value;
    UpdateDict();
}

// The whole text is rebuilt from the map on each change, so logLabel is derived and must not be
// edited by itself: the next Refresh would overwrite it.
void ZCommonDebugDialog::UpdateDict() {
    std::string text;
    for (const auto& [key, value] : _logDict)
        text += key + ": " + value + "\n";
    logLabel = text;
}

// Called on dialog events and when the panel opens, not per frame. The intro part therefore shows
// the state at the last of those moments and can lag behind a running intro.
void ZCommonDebugDialog::UpdateUIInfoDebug() {
    std::string text = "Histroy UI status ===> \n" + _strUIHistory + "\n" + "Current UI Stack ===> \n";
    if (const Handle<ZUIManager> dialogs = ZUIManager::Instance())
        text += dialogs->DumpUIStack();
    text += "\nIntro Status ===> \n";
    const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance();
    if (runtime && runtime->IsIntroRunning())
        text += fmt::format("intro group is : {0}\nintro step is : {1}\nis mask active : {2}\n",
                            runtime->GetIntroRunningGroup(), runtime->GetIntroRunningStepName(),
                            runtime->IsIntroMaskActive() ? "True" : "False");
    else
        text += "There is no intro\n";
    uiInfoText = text;
}

void ZCommonDebugDialog::OnFrame() {
    // Nothing is polled while the panel is closed, so the entries may be old until the first frame
    // after it opens.
    if (!panel)
        return;
    // After "清除" an entry may be missing; a missing entry counts as changed.
    const std::string lastDialog = LastDialog();
    // The text is rebuilt only when the value differs, which spares that work on frames where
    // nothing changed.
    if (!_logDict.contains("last dlg") || _logDict.at("last dlg") != lastDialog)
        Refresh("last dlg", lastDialog);
    const std::string memory = MemoryText();
    if (!_logDict.contains("memory") || _logDict.at("memory") != memory)
        Refresh("memory", memory);
    const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance();
    const Handle<ZStoryLogic> story = runtime ? runtime->GetLogic<ZStoryLogic>() : Handle<ZStoryLogic>();
    // These two work the other way round: they are refreshed only if their key still exists. After
    // "清除" the dialog and memory lines come back on the next frame, while the story and intro
    // lines stay away.
    if (_logDict.contains("story id") && story)
        Refresh("story id", story->CurrentStoryId());
    if (_logDict.contains("fte id"))
        Refresh("fte id", Service<ZIntroManager>().CurrentStepId);
}

// Toggles the panel, whatever the name suggests: called on an open panel, it closes it. A caller
// that wants the panel open has to look at the panel flag first.
void ZCommonDebugDialog::OnShow() {
    // Kept before the flip because the mask call needs both the new state and the old one.
    const bool wasShown = panel;
    panel = !panel;
    // A clear mask over the game while the panel is open, so that a tap beside the panel reaches nothing below it.
    ApplicationContext::SetMaskVisible(panel, Color::Clear(), wasShown);
    if (panel)
        UpdateUIInfoDebug();
}

void ZCommonDebugDialog::OnClientCmd(const std::string& cmd) {
    const size_t colon = cmd.find(':');
    if (colon == std::string::npos)
        return;
    const std::string first = cmd.substr(0, colon);
    const std::string rest = cmd.substr(colon + 1);
    // When no further colon follows, find gives npos and substr takes the whole rest. So
    // "client:command" and "client:command:x" both match, while a text without a colon has already
    // been turned away.
    const std::string second = rest.substr(0, rest.find(':'));
    if (first == "client" && second == "command")
        UpdateDict();
}

void ZCommonDebugDialog::HandleException(const std::string& condition, const std::string& stackTrace, int type) {}

// Entries are drawn in the order they are added. The label is also the key by which Press finds
// the button, so two buttons with one label would leave the second out of its reach.
void ZCommonDebugDialog::AddButton(const std::string& text, Action callback) {
    _entries.push_back(Entry{text, std::move(callback)});
    _buttonLabels.push_back(text);
    Service<DebugPanels>().UseGlyphs(text);
}

// With onEditEnd the callback runs once when editing is finished, otherwise on each change. Fields
// have no label, so TypeInto addresses them by their position among the fields.
void ZCommonDebugDialog::AddInputField(Callback<void(std::string)> callback, bool onEditEnd) {
    Entry entry;
    entry.field = true;
    entry.onEditEnd = onEditEnd;
    entry.typed = std::move(callback);
    _entries.push_back(std::move(entry));
}

// Presses a button by its label without any drawing, and thus also while the panel is closed.
// False means that no button has that label; input fields are passed over.
bool ZCommonDebugDialog::Press(const std::string& label) {
    for (Entry& entry : _entries)
        if (!entry.field && entry.label == label) {
            // The copy keeps the callback alive while it runs, even if it changes _entries and so
            // destroys or moves the entry it came from.
            Action pressed = entry.pressed;
            pressed();
            return true;
        }
    return false;
}

// Counts input fields only, from 0, and skips buttons. The callback runs at once even for a field
// that otherwise waits for the end of editing. A number beyond the last field does nothing.
void ZCommonDebugDialog::TypeInto(int field, const std::string& text) {
    int index = 0;
    for (Entry& entry : _entries) {
        if (!entry.field)
            continue;
        if (index++ != field)
            continue;
        entry.text = text;
        Callback<void(std::string)> typed = entry.typed;
        typed(text);
        return;
    }
}

// Draws two windows: the small toggle, which is there in both states, and the panel itself. ImGui
// keeps no widgets between frames, so all entries are submitted again on each call.
void ZCommonDebugDialog::OnGUI() {
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos({screen.x - 70, screen.y - 40});
    ImGui::Begin("##cheatToggle", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove);
    // The press is handled before panel is tested below, so the panel appears or disappears in the
    // same frame.
    if (DebugPanels::Button("Debug"))
        OnShow();
    // ImGui wants an End for each Begin whatever Begin returned, so the early return must stay
    // behind this line.
    ImGui::End();
    if (!panel)
        return;
    ImGui::SetNextWindowPos({screen.x - panelWidth - 10, 10});
    ImGui::SetNextWindowSize({panelWidth, screen.y - 60});
    ImGui::Begin("Common_Debug_Dialog", nullptr,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                     ImGuiWindowFlags_NoTitleBar);
    ImGui::BeginChild("##info", {panelWidth * 0.45f, 0}, true);
    Service<DebugPanels>().UseGlyphs(logLabel);
    // Passed through "%s" because the text holds arbitrary values; a percent sign in one of them
    // would otherwise be read as a format.
    ImGui::TextWrapped("%s", logLabel.c_str());
    ImGui::Separator();
    Service<DebugPanels>().UseGlyphs(uiInfoText);
    ImGui::TextWrapped("%s", uiInfoText.c_str());
    ImGui::EndChild();
    ImGui::SameLine();
    ImGui::BeginChild("##buttons", {0, 0}, true);
    int fieldIndex = 0;
    for (size_t i = 0; i < _entries.size(); ++i) {
        Entry& entry = _entries[i];
        if (!entry.field) {
            // ImGui hides what follows "##" but uses it for the widget's id. The index keeps ids
            // apart, so two entries with equal labels would not share one click state.
            if (DebugPanels::Button(entry.label + "##b" + std::to_string(i), -1)) {
                // Copied for the same reason as in Press. The entry is not used after the call,
                // since the reference may no longer be valid by then.
                Action pressed = entry.pressed;
                pressed();
            }
            continue;
        }
        // ImGui edits this buffer, which is filled anew from the entry on each frame. It holds 63
        // bytes and a final zero that the initialisation provides; longer text from TypeInto is
        // shown cut but stays whole in the entry until it is edited here.
        char buffer[64] = {};
        entry.text.copy(buffer, sizeof buffer - 1);
        ImGui::SetNextItemWidth(-1);
        // Numbered by field and not by entry, so the ids run "##field0", "##field1" and so on,
        // matching the numbers TypeInto takes. Adding a button between two fields changes none of
        // them.
        const std::string id = "##field" + std::to_string(fieldIndex++);
        const bool changed = ImGui::InputText(id.c_str(), buffer, sizeof buffer);
        Service<DebugPanels>().NoteItem("field" + id);
        if (changed)
            entry.text = buffer;
        // IsItemDeactivatedAfterEdit asks about the last widget submitted, so no other widget may
        // come between InputText and this test. The text was stored just above, so the callback
        // gets the final state.
        if ((entry.onEditEnd && ImGui::IsItemDeactivatedAfterEdit()) || (!entry.onEditEnd && changed)) {
            Callback<void(std::string)> typed = entry.typed;
            typed(entry.text);
        }
    }
    ImGui::EndChild();
    ImGui::End();
}

// Buttons

void ZCommonDebugDialog::SetupButtons() {
    // Clears the values only; the dialog history and uiInfoText stay. Lines without a poll in
    // OnFrame, such as the user id, come back only when an event sets them.
    AddButton("清除", {this, [this]() {
                           _logDict.clear();
                           logLabel.clear();
                       }});
    // The order of these four calls sets the panel's layout and the field numbers: 0 task id, 1
    // level, 2 coins, 3 activity, 4 time offset, 5 stage count. TypeInto(2, "500") thus reaches
    // the coin field; moving a call would renumber them.
    SetupPlayerButtons();
    SetupFeatureButtons();
    SetupHomeButtons();
    SetupOfferButtons();
}

void ZCommonDebugDialog::SetupPlayerButtons() {
    AddButton("加能量", {this, []() {
                             // Adds a point only below the maximum, so this button does not push
                             // energy above it.
                             if (HasDocument() && Player()->ZEnergyData->curValue() < ZEnergyData::MaxEnergy())
                                 Grant(Common::ItemType::energy, 1);
                         }});
    AddButton("减能量", {this, []() {
                             if (HasDocument())
                                 Player()->ZEnergyData->DecreaseEnergy(1);
                         }});
    // Adding and taking away use the same grant event, with the sign of the count as the only
    // difference.
    AddButton("加金币", {this, []() { Grant(Common::ItemType::coin, 100000); }});
    AddButton("减金币", {this, []() { Grant(Common::ItemType::coin, -100000); }});
    AddButton("加钻石", {this, []() { Grant(Common::ItemType::gem, 10000); }});
    AddButton("减钻石", {this, []() { Grant(Common::ItemType::gem, -10000); }});
    AddButton("加等级", {this, []() { ZEventManager::Instance()->Send(ChangeUserLevel::Create(1, toolSlot)); }});
    AddButton("减等级", {this, []() { ZEventManager::Instance()->Send(ChangeUserLevel::Create(-1, toolSlot)); }});
    AddButton("金币钻石清0", {this, []() {
                                  if (!HasDocument())
                                      return;
                                  // Both balances go to zero, as the label says.
                                  const Ref<ZUserData> player = Player();
                                  // The change is the negated balance: with 250 coins it is -250.
                                  // Going through ModifyCoins with a reason, it is an ordinary
                                  // change of the balance, unlike SetCoins further down.
                                  player->ModifyCoins(-player->GetCoins(), gmReason);
                                  player->ModifyGems(-player->GetGems(), gmReason);
                              }});
    AddButton("清空三消道具", {this, []() {
                                   if (const Ref<ZM3UserData> record = ZM3UserData::Current())
                                       record->ClearBoosters();
                               }});
    AddButton("恢复能量数据", {this, []() {
                                   if (HasDocument())
                                       Player()->ZEnergyData->StuffUpEnergy();
                               }});
    // One callback serves three buttons. It captures seconds by value, because the loop variable
    // is long gone when the button is pressed.
    for (const auto& [label, seconds] :
         {std::pair{"加5秒无限能量", 5}, {"加1分钟无限能量", 60}, {"加10分钟无限能量", 600}})
        AddButton(label, {this, [seconds]() {
                              const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance();
                              if (const Handle<ZUserDataLogic> logic =
                                      runtime ? runtime->GetLogic<ZUserDataLogic>() : Handle<ZUserDataLogic>())
                                  logic->AddUnlimitedEnergyTime(seconds);
                          }});
    AddButton("模拟Gen2Coin操作",
              {this, [this]() {
                   // Asks whether 1100 coins can be paid; the answer comes to the callback, which
                   // only writes to the log whether they were enough.
                   ZEventManager::Instance()->Send(UserCheckAndCostItem::Create(
                       Common::ItemType::coin, 1100,
                       {this, [](bool paid) { Log::Info(paid ? "测试 钱够了" : "测试 钱不够"); }}, "", true));
               }});
    AddButton("清空房屋数据", {this, []() { SendPlain<ClearCurrentRoomData>(); }});
    // Stored on each change, so the button below can be pressed without leaving the field first.
    // The text is kept raw and parsed only at the press.
    AddInputField({this, [this](std::string text) { captured.taskId = std::move(text); }}, false);
    AddButton("任务进度+1", {this, [this]() {
                                 Log::Warning("Task " + captured.taskId);
                                 // Text that is no whole number sends nothing, but the warning
                                 // above has already logged what was typed.
                                 if (const std::optional<int> task = Whole<int>(captured.taskId))
                                     ZEventManager::Instance()->Send(DailyTaskProgressAdded::Create(*task, 1));
                             }});
    AddInputField({this, [this](std::string text) { captured.level = std::move(text); }}, false);
    AddButton("设置当前等级", {this, [this]() {
                                   const std::optional<int> level = Whole<int>(captured.level);
                                   if (!level || !HasDocument())
                                       return;
                                   // Sets an absolute level directly on the player, where the two
                                   // level buttons above send a change of one. The notification
                                   // must follow the write, so that listeners read the new level.
                                   Player()->SetLevel(*level);
                                   Player()->NotifyDataChange(Player()->GetData()->userInfo);
                               }});
    AddButton("体力全满道具+1", {this, []() {
                                     if (const Ref<ZM3UserData> record = ZM3UserData::Current())
                                         record->AddBoosterCount("fill_energy", 1);
                                 }});
    AddButton("加一天normal", {this, []() {
                                   Settings& settings = Service<Settings>();
                                   const std::string key(ZTimeUtils::KEY_NORMAL_TIME_OFFSET_DAY);
                                   // The offset is stored in the settings and adds up: three
                                   // presses from 0 leave 3.
                                   settings.SetInt(key, settings.GetInt(key, 0) + 1);
                               }});
    AddButton("清除本地时间检查", {this, []() { ZTimeUtils::ClearLocalTimeOffsetCache(); }});
    AddButton("重置改名次数", {this, []() {
                                   if (HasDocument())
                                       Player()->nameChangedTimes(0);
                               }});
}

void ZCommonDebugDialog::SetupFeatureButtons() {
    AddButton("7days清除", {this, []() {
                                if (const Ref<ZSevenDaysRewardData> days = ZLiveSections::Current().sevenDays)
                                    days->Reset();
                            }});
    // Does not move the clock. It zeroes the time of the last refresh and the dates of two popups,
    // so that what they record looks long past.
    AddButton("下一天", {this, []() {
                             if (HasDocument())
                                 Player()->lastRefreshNormalTime(0);
                             Service<Settings>().SetInt("beginner_pack_pop_date", 0);
                             Service<Settings>().SetInt("seven_days_pop_date", 0);
                         }});
    AddButton("测试notify",
              {this, []() {
                   const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance();
                   if (const Handle<ZNotificationLogic> logic =
                           runtime ? runtime->GetLogic<ZNotificationLogic>() : Handle<ZNotificationLogic>())
                       logic->OnApplicationPause(true);
               }});
    AddButton("屏蔽引导剧情", {this, [this]() {
                                   // The player's records are marked first, then the events tell
                                   // the running intro and story to finish. The events are sent
                                   // even without player data.
                                   if (HasDocument()) {
                                       Player()->DebugSetAllFTEData();
                                       Player()->DebugSetAllStoryPassed();
                                   }
                                   SendPlain<FteForceFinishAll>();
                                   SendPlain<StoryForceFinishAll>();
                                   // Closes the panel, as OnShow toggles and a click can only come
                                   // from an open one. Called through Press on a closed panel,
                                   // this opens it instead.
                                   OnShow();
                               }});
    AddButton("加载所有引导", {this, []() {
                                   const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance();
                                   if (const Handle<ZIntroLogic> intro =
                                           runtime ? runtime->GetLogic<ZIntroLogic>() : Handle<ZIntroLogic>())
                                       intro->ForceLoadAllIntros();
                               }});
    AddButton("清除引导和剧情数据", {this, []() {
                                         if (HasDocument())
                                             Player()->SwapStoryAndFTEData();
                                     }});
    AddButton("最后一步", {this, []() { SendPlain<StoryJumpToLastStep>(); }});
    AddButton("清空等级宝箱", {this, []() {
                                   if (HasDocument())
                                       Player()->currentLevelChestId(-1);
                               }});
    AddButton("打印评分条件信息", {this, []() { SendPlain<DumpRateInfo>(); }});
    AddButton("清空日常", {this, []() {
                               if (const Ref<ZDailyTaskData> daily = ZLiveSections::Current().dailyTask)
                                   daily->RefreshDailyTask(true);
                           }});
    AddButton("打印广告信息", {this, []() { SendPlain<ZGA_DumpAdInfo>(); }});
    AddButton("+BannerTest", {this, []() { SendPlain<ZGA_AddTestAdmobBannerAd>(); }});
    AddButton("清理fb绑定领奖状态", {this, []() {
                                         if (HasDocument())
                                             Player()->HasBoundFb(false);
                                     }});
    AddButton("Save", {this, []() { SendPlain<DebugSaveData>(); }});
    AddButton("Load", {this, []() { SendPlain<DebugLoadData>(); }});
    AddButton("发系统邮件", {this, [this]() {
                                 // The mails are addressed to the player's own id, which is empty
                                 // when there is no player document.
                                 const std::string self = HasDocument() ? Player()->GetUserId() : std::string();
                                 ZEventManager::Instance()->Send(MailSend::Create(SystemMail(1, true), self));
                                 ZEventManager::Instance()->Send(MailSend::Create(SystemMail(2, false), self));
                                 // The fetch waits a second because sending only starts the
                                 // delivery; asked for at once, the mailbox might not hold the new
                                 // mails yet.
                                 ComponentExt::Delay(*this, mailFetchDelay,
                                                     {this, []() { SendPlain<MailFetchFromServer>(); }});
                             }});
    AddButton("发体力邮件", {this, [this]() {
                                 const std::string self = HasDocument() ? Player()->GetUserId() : std::string();
                                 // The recipients are a list, here with the player's own id as its
                                 // one entry. The delayed fetch follows for the same reason as
                                 // with the system mails.
                                 ZEventManager::Instance()->Send(MailSendEnergy::Create({self}));
                                 ComponentExt::Delay(*this, mailFetchDelay,
                                                     {this, []() { SendPlain<MailFetchFromServer>(); }});
                             }});
    AddButton("分享给FB好友", {this, []() { SendPlain<ShareToFbMessenger>(); }});
    AddButton("清空月度签到", {this, []() {
                                   if (const Ref<ZMonthlySignInData> monthly = ZLiveSections::Current().monthlySignIn)
                                       monthly->ForceRefreshMonth();
                                   Service<Settings>().SetInt("MONTHLY_SIGNIN_POPPED", 0);
                               }});
    AddButton("一键过关",
              {this, []() {
                   // Sends the win for both kinds of level, tile and match-3, without asking which
                   // is being played. Without player data the level number sent is 0.
                   SendPlain<Tile::OnEventTileSuceess>();
                   ZEventManager::Instance()->Send(FinishM3Level::Create(HasDocument() ? Player()->GetLevel() : 0));
               }});
    AddButton("减步数", {this, []() {
                             const Handle<ZEraseManager> erase = ZEraseManager::Instance();
                             // Works only while a match-3 level has its controller. One press
                             // costs 10 moves or 10 units of time, depending on what the level
                             // counts.
                             if (erase && erase->eraseController())
                                 erase->eraseController()->eraseRuntime()->CostMoveOrTime(10);
                         }});
    AddInputField({this,
                   [this](std::string text) {
                       // Parsed when editing ends, and text that is no number leaves the former
                       // value. Typing 500 and then "abc" means that the button below still sets
                       // 500.
                       if (const std::optional<int64_t> value = Whole<int64_t>(text))
                           captured.coinVal = *value;
                   }},
                  true);
    AddButton("设置金币", {this, [this]() {
                               if (HasDocument())
                                   Player()->SetCoins(captured.coinVal);
                           }});
    AddButton("清空拍照教程标记", {this, []() { SendPlain<ZGTP_ClearFtueShowFlag>(); }});
}

void ZCommonDebugDialog::SetupHomeButtons() {
    for (const auto& [label, story] :
         {std::pair{"解锁新房间2", "room1_unlock_room2"}, std::pair{"解锁新房间3", "room1_unlock_room3"}})
        AddButton(label, {this, [story]() {
                              const Handle<ZUIManager> dialogs = ZUIManager::Instance();
                              const Handle<ZMainNewRoomDialog> dialog =
                                  dialogs ? dialogs->PushDialog(ZMainNewRoomDialog::DialogName).As<ZMainNewRoomDialog>()
                                          : nullptr;
                              // Null when there is no dialog manager, when the push gives nothing
                              // or when the dialog is of another type. It is tested before
                              // initialize, which gives the dialog its story row.
                              if (!dialog) {
                                  Log::Warning(fmt::format("{0} could not be opened for the story row {1}",
                                                           ZMainNewRoomDialog::DialogName, story));
                                  return;
                              }
                              dialog->initialize(ZMainNewRoomDialog::StoryEntry(story));
                          }});
    AddButton("Test", {this, []() { SendPlain<RoomDecoratedDebug>(); }});
    AddInputField({this, [this](std::string text) { captured.delta = std::move(text); }}, false);
    AddButton("任务活跃度", {this, [this]() {
                                 const std::optional<int> delta = Whole<int>(captured.delta);
                                 const Ref<ZDailyTaskData> daily = ZLiveSections::Current().dailyTask;
                                 // Both a readable number and the daily task data are needed. The
                                 // refresh events go out after the activity was added, so that
                                 // what they redraw shows the new amount.
                                 if (!delta || !daily)
                                     return;
                                 daily->AddActivity(*delta);
                                 SendPlain<DailyTaskListRefreshAll>();
                                 SendPlain<DailyTaskActivityRefreshed>();
                             }});
    AddInputField({this, [this](std::string text) { captured.deltaTime = std::move(text); }}, false);
    AddButton("localTimeOffset",
              {this, [this]() {
                   // The clocks are logged before a new offset is set, so a press shows the state
                   // it started from. To see the clocks after the change, press again.
                   const int64_t server = ZTimeUtils::ServerTime();
                   Log::Info("localTimeOffset ServerTime:" + LocalText(server, "yyyy-MM-dd HH:mm:ss:ff"));
                   Log::Info("localTimeOffset GetSystemUpTime:" + std::to_string(ZTimeUtils::GetSystemUpTime()));
                   Log::Info("localTimeOffset GetLocalStableTime:" +
                             LocalText(ZTimeUtils::GetLocalStableTime(), "yyyy-MM-dd HH:mm:ss:ff"));
                   Log::Info("localTimeOffset StableServerTime:" +
                             LocalText(ZTimeUtils::StableServerTime(), "yyyy-MM-dd HH:mm:ss:ffff"));
                   // An empty field makes the button a pure printout and leaves the offset alone;
                   // text that is no whole number does the same.
                   if (captured.deltaTime.empty())
                       return;
                   if (const std::optional<int> offset = Whole<int>(captured.deltaTime))
                       ZTimeUtils::SetDebugServerLocalTimeOffset(*offset);
               }});
    AddButton("测试插屏广告",
              {this, []() { ZEventManager::Instance()->Send(ZGA_ShowInterstitial::Create("test", {})); }});
    AddButton("重置钻石优惠数据",
              {this, []() {
                   if (const Ref<ZDiscountDiamondData> discount = ZStoreSections::Current().discountDiamond)
                       discount->ResetData();
               }});
    AddButton("增加皮肤碎片",
              {this, []() { ZEventManager::Instance()->Send(UserAddItem::Create(50, 10, "", false)); }});
    AddButton("装修完成动画", {this, []() {
                                   const Ref<ZHouseData> house =
                                       HasDocument() ? Player()->ownedHouses->currentHouse() : nullptr;
                                   if (house)
                                       ZEventManager::Instance()->Send(RoomDecoratedMark::Create(house->currentRoom()));
                               }});
    AddButton("完成房间", {this, []() {
                               // No document, no house or no current room each end in a null room,
                               // which is tested once below.
                               const Ref<ZHouseData> house =
                                   HasDocument() ? Player()->ownedHouses->currentHouse() : nullptr;
                               const Ref<ZRoomData> room = house ? house->currentRoom() : nullptr;
                               if (!room)
                                   return;
                               // Walks the table's furniture groups for the current room and skips
                               // those the player's data does not hold. Each group is unlocked
                               // before it is decorated.
                               for (const auto& row : ZGameTableTools::GetFurGroupsByRoomId(room->id()))
                                   if (const Ref<ZFurnitureGroupData> group = room->getFurnitureGroup(row->Id)) {
                                       group->unlock(true);
                                       group->decorate();
                                       group->decorateWith(1);
                                   }
                           }});
    AddButton("跳下一房间", {this, []() {
                                 const Ref<ZHouseData> house =
                                     HasDocument() ? Player()->ownedHouses->currentHouse() : nullptr;
                                 const Ref<ZRoomData> room = house ? house->currentRoom() : nullptr;
                                 // Asks for the next id after the current one: in room 3 it opens
                                 // the switch dialog for room 4.
                                 if (room)
                                     ZEventManager::Instance()->Send(OpenRoomSwitchDialogEvent::Create(room->id() + 1));
                             }});
    AddButton("评价", {this, []() { Queue(PopupType::RateUs, {}, PopupAction::Tail); }});
}

void ZCommonDebugDialog::SetupOfferButtons() {
    AddButton("加VIP时间", {this, []() {
                                if (const Ref<ZVIPData> vip = ZStoreSections::Current().vip)
                                    vip->AddVIPTime(secondsPerDay);
                            }});
    AddButton("清空VIP时间", {this, []() {
                                  if (const Ref<ZDealCardData> cards = ZStoreSections::Current().dealCard)
                                      cards->ClearItem(vipCard);
                              }});
    for (const auto& [label, itemId] : {std::pair{"添加额外券", 20}, std::pair{"添加额外金币券", 21}})
        AddButton(label, {this, [itemId]() {
                              // A new item is made at each press, so two queued award popups do
                              // not share one object. It goes to the head of the queue, while the
                              // plain popup buttons use the tail.
                              auto item = MakeRef<Common::Item>();
                              item->ItemId = itemId;
                              item->Num = 1;
                              item->Time = 0;
                              Queue(PopupType::Award, AwardContext({item}, SlotType::Tools), PopupAction::Head);
                          }});
    AddButton("清空每日奖励数据", {this, []() {
                                       if (const Ref<ZDailyGiftData> gift = ZLiveSections::Current().dailyGift)
                                           gift->ResetData();
                                   }});
    AddButton("每日奖励弹窗", {this, []() {
                                   const auto config = Config::Table<Config::GameConfig>::FindBy_Id(1);
                                   // The ids come from row 1 of the game table. If that row is
                                   // missing, the popup is still queued, with an empty list.
                                   Queue(PopupType::DailyGift, config ? config->DailyGiftIds : std::vector<int32_t>{},
                                         PopupAction::Tail);
                               }});
    AddButton("清空日常弹出奖励数据",
              {this, []() {
                   if (const Ref<ZDailyPopRewardsData> rewards = ZLiveSections::Current().dailyPopRewards)
                       rewards->ResetData();
               }});
    AddButton("清空信件数据", {this, []() {
                                   if (const Ref<ZLetterData> letters = ZLiveSections::Current().letter)
                                       letters->ResetData();
                               }});
    AddButton("添加高级转盘时间",
              {this, []() {
                   if (const Ref<ZRouletteSuperData> roulette = ZStoreSections::Current().rouletteSuper) {
                       // The period is a start and a length: it begins now and lasts 600 seconds.
                       // Pressing again starts it afresh instead of adding to it.
                       roulette->StartTime(ZTimeUtils::ServerTime());
                       roulette->ValidTime(rouletteTime);
                   }
               }});
    AddButton("设置广告保护CD", {this, []() {
                                     if (HasDocument())
                                         Player()->LastUserLoginTime(ZTimeUtils::ServerTime());
                                 }});
    AddButton("弹出标记广告商城",
              {this, []() { Queue(PopupType::AdShop, std::vector<int32_t>{1, 2, 3}, PopupAction::Tail); }});
    AddButton("清除高级转盘时间",
              {this, []() {
                   if (const Ref<ZRouletteSuperData> roulette = ZStoreSections::Current().rouletteSuper) {
                       // Same start as the button that adds time, but with length 0, so the period
                       // is over as it begins.
                       roulette->StartTime(ZTimeUtils::ServerTime());
                       roulette->ValidTime(0);
                   }
               }});
    AddButton("清除插屏广告CD", {this, []() {
                                     if (const Ref<ZAdsData> ads = ZStoreSections::Current().ads)
                                         ads->LastInterstitalTime(ZTimeUtils::ServerTime() - interstitialCooldown);
                                 }});
    AddButton("选择转盘", {this, []() { Queue(PopupType::RouletteSelect, {}, PopupAction::Tail); }});
    AddInputField({this,
                   [this](std::string text) {
                       // Like the coin field, it is read when editing ends and keeps its former
                       // number if the text is unreadable.
                       if (const std::optional<int32_t> value = Whole<int32_t>(text))
                           captured.CollectVal = *value;
                   }},
                  true);
    AddButton("阶段清空", {this, []() {
                               if (const Ref<ZStageData> stage = ZLiveSections::Current().stage) {
                                   // The current stage is worked out only after the old data is
                                   // gone; in the other order the check would still see it.
                                   stage->Clear();
                                   stage->CheckCurrentStage();
                               }
                           }});
    AddButton("阶段奖励测试", {this, [this]() {
                                   if (const Ref<ZStageData> stage = ZLiveSections::Current().stage)
                                       stage->CollectNum(captured.CollectVal);
                                   // Queued even when there is no stage data, so the popup can be
                                   // looked at by itself.
                                   Queue(PopupType::StageAward, {}, PopupAction::Tail);
                               }});
    AddButton("发送FBToken", {this, []() {
                                  // The key is a credential: the tester gets it on the clipboard, the log shows it
                                  // masked.
                                  const std::string key =
                                      HasDocument() ? ZFirebaseData(Player()).PushKey() : std::string();
                                  // Replaces what the clipboard held. Without player data the key
                                  // is empty, and the log line then ends after its arrows.
                                  Service<Input>().SetClipboard(key);
                                  Log::Error("当前token>>>" + Masked(key));
                              }});
    AddButton("清除换装数据", {this, []() {
                                   if (const Ref<ZMakeoverData> makeover = ZLiveSections::Current().makeover)
                                       makeover->Clear();
                               }});
}

// DebugView

void DebugView::Describe(Description<DebugView>& description) {
    // Describes the cell coordinates as named fields, so they can be set from outside the code;
    // OnFrame only reads them.
    description.Field("x", &DebugView::x).Field("y", &DebugView::y);
}

// Puts the lock mark on a second line: cell 3,4 reads "3,4" with "锁" below it when blocked. The
// line break is there in both cases.
std::string DebugView::LabelOf(int x, int y, bool blocked) {
    return fmt::format("{0},{1}\n", x, y) + (blocked ? "锁" : "");
}

void DebugView::OnStarted() {
    // Looked up once at the start. If the object has no text component, OnFrame gives up at its
    // first test and the label stays as it is.
    _text = GetObject()->GetComponent<TextRenderer>();
}

void DebugView::OnFrame() {
    // The map must have been set as well; until then the text is left untouched.
    if (!_text || !EraseMap)
        return;
    const Ref<ZEraseCell>& cell = EraseMap->GetCell(x, y);
    // Written on each frame, so the mark follows the board as cells are blocked and freed. A place
    // without a cell counts as not blocked.
    _text->text = LabelOf(x, y, cell && cell->IsBlocked());
}

void ZDebugFPS::Describe(Description<ZDebugFPS>& description) {}

REGISTER_COMPONENT(ZCommonDebugDialog);
REGISTER_COMPONENT(DebugView);
REGISTER_COMPONENT(ZDebugFPS);
