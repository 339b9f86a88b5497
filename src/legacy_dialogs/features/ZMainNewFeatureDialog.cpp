/*
 * Runs two popups, one announcing a newly opened feature and one a newly opened room. An init call
 * fills a popup from a table row and then plays its sound. The feature popup keeps its row,
 * refuses to close until it has finished appearing, and then sends the row out in an event. The
 * room popup takes the room number from the story row's trigger text, announces the unlock as soon
 * as it is filled, and sends the event that leads to the room list from its pop callback.
 */
#include "legacy_dialogs/features/ZMainNewFeatureDialog.h"

#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/Story.h"
#include "platform/canvas/Graphics.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "schema/tables/Home.h"
#include "tables/Table.h"
#include "ui/dialogs/ZUIManager.h"

#include <charconv>
#include <optional>

REGISTER_COMPONENT(ZMainNewFeatureDialog);
REGISTER_COMPONENT(ZMainNewRoomDialog);

namespace {

void PlaySoundEvent(ZGameEventComponent& events, const std::string& name) {
    events.Send(GameEvents::PlaySound::Create(name, 1, Action(), false));
}

// The whole text as a whole number, nothing otherwise.
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    // from_chars stops at the first character it can't use, so the end pointer has to reach the
    // end of the text: "3" gives 3, while "3a", " 3" and "+3" give nothing. A number too large for
    // int sets the error and is refused too.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

} // namespace

// ZMainNewFeatureDialog

void ZMainNewFeatureDialog::Describe(Description<ZMainNewFeatureDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("iconImage", &ZMainNewFeatureDialog::iconImage)
        .Field("titleLabel", &ZMainNewFeatureDialog::titleLabel)
        .Field("descLabel", &ZMainNewFeatureDialog::descLabel)
        .Handler("OnClose", &ZMainNewFeatureDialog::OnClose);
}

void ZMainNewFeatureDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    // Both buttons go through OnClose, so a tap made while the panel is still appearing has no
    // effect and isn't remembered.
    WireButton("panel/ok", {this, [this] { OnClose(); }});
    WireButton("panel/close", {this, [this] { OnClose(); }});
}

void ZMainNewFeatureDialog::InitByName() {
    // The first row serves as the content when the dialog is opened by name. With an empty table
    // Init isn't called, so no sound plays and the entry stays unset.
    const auto& rows = Config::Table<Config::NewFeatureConfig>::Rows();
    if (!rows.empty())
        Init(rows.front());
}

void ZMainNewFeatureDialog::Init(const Ref<Config::NewFeatureConfig::Row>& entry) {
    _entry = entry;
    if (_entry) {
        if (iconImage)
            iconImage->overrideArt = _entry->FeatureIcon;
        SetLabel(titleLabel, _entry->FeatureTitle);
        SetLabel(descLabel, _entry->FeatureDesc);
    }
    PlaySoundEvent(GetEventComp(), Sound);
}

void ZMainNewFeatureDialog::OnAppearFinished() {
    ZLegacyDialog::OnAppearFinished();
    _appearFinished = true;
}

void ZMainNewFeatureDialog::OnClose() {
    // The popup queue waits for this dialog; it closes only once it has fully appeared, and announces itself once.
    if (!_appearFinished || _shown)
        return;
    // Set before the event goes out, so that a listener which calls OnClose again during the send
    // is turned away above.
    _shown = true;
    GetEventComp().Send(GameEvents::NewFeatureShown::Create(_entry));
    ZLegacyDialog::OnClose();
}

auto ZMainNewFeatureDialog::entry() const -> const Ref<Config::NewFeatureConfig::Row>& {
    return _entry;
}

bool ZMainNewFeatureDialog::appearFinished() const {
    return _appearFinished;
}

// ZMainNewRoomDialog

void ZMainNewRoomDialog::Describe(Description<ZMainNewRoomDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("icon", &ZMainNewRoomDialog::icon)
        .Field("title", &ZMainNewRoomDialog::title)
        .Field("desc", &ZMainNewRoomDialog::desc)
        .Field("commonButtonsGo", &ZMainNewRoomDialog::commonButtonsGo)
        .Field("buttonForRoom2Go", &ZMainNewRoomDialog::buttonForRoom2Go)
        .Field("background", &ZMainNewRoomDialog::background)
        .Handler("onGoRoomList", &ZMainNewRoomDialog::onGoRoomList)
        .Handler("onGoBackToRoom", &ZMainNewRoomDialog::onGoBackToRoom);
}

void ZMainNewRoomDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    for (const char* buttons : {"panel/common", "panel/room2"}) {
        WireButton(std::string(buttons) + "/rooms", {this, &ZMainNewRoomDialog::onGoRoomList});
        WireButton(std::string(buttons) + "/stay", {this, &ZMainNewRoomDialog::onGoBackToRoom});
    }
    WireButton("panel/close", {this, &ZMainNewRoomDialog::onGoBackToRoom});
}

Ref<Config::StoryConfig::Row> ZMainNewRoomDialog::StoryEntry(const std::string& storyId) {
    if (Ref<Config::StoryConfig::Row> story = Config::Table<Config::StoryConfig>::FindBy_Id(storyId))
        return story;
    // The digits at the end of the id become the trigger text. In "room1_unlock_room2" the last
    // non-digit is at index 16, so the text starts at 17 and is "2". An id of digits only gives
    // npos, and npos + 1 wraps to 0, which takes the whole id. An id without digits at its end
    // gives an empty text and so no room.
    const size_t digits = storyId.find_last_not_of("0123456789") + 1;
    auto story = std::make_shared<Config::StoryConfig::Row>();
    story->Id = storyId;
    story->TriggerPara = storyId.substr(digits);
    return story;
}

void ZMainNewRoomDialog::InitByName() {
    initialize(StoryEntry(SecondRoomStory));
}

void ZMainNewRoomDialog::InitForFTE(const std::string& storyId) {
    ZLegacyDialog::InitForFTE(storyId);
    // Unlike InitByName this has no fallback row: an id that the table lacks passes null on.
    initialize(Config::Table<Config::StoryConfig>::FindBy_Id(storyId));
}

void ZMainNewRoomDialog::initialize(const Ref<Config::StoryConfig::Row>& storyEntry) {
    // A null row or a trigger text that isn't a whole number gives -1: no unlock event is sent and
    // the common buttons are shown.
    const std::optional<int> room = storyEntry ? WholeNumber(storyEntry->TriggerPara) : std::nullopt;
    m_roomId = room.value_or(-1);
    if (room)
        GetEventComp().Send(GameEvents::ZGH_UnlockANewRoom::Create(m_roomId));
    SetActive(commonButtonsGo, m_roomId != SecondRoom);
    SetActive(buttonForRoom2Go, m_roomId == SecondRoom);
    if (const Ref<Config::RoomConfig::Row> entry = Config::Table<Config::RoomConfig>::FindBy_Id(m_roomId)) {
        SetLabel(title, entry->Title);
        SetLabel(desc, entry->Desc);
        if (background && !entry->BackgroundUnlock.empty())
            background->overrideArt = entry->BackgroundUnlock;
    }
    PlaySoundEvent(GetEventComp(), Sound);
}

void ZMainNewRoomDialog::onGoRoomList() {
    const Handle<ZUIManager> manager = ZUIManager::Instance();
    if (!manager || isClosing())
        return;
    // Copied, because the callback has no owner and must not reach back into a dialog that may be
    // gone by then.
    const int roomId = m_roomId;
    manager->PopDialog(Handle<ZGameDialogBase>(this),
                       {Unowned, [roomId] {
                            if (const Handle<ZEventManager> bus = ZEventManager::Instance())
                                bus->Send(GameEvents::ZGH_EnterMainRoomChapterDialog::Create(roomId, false));
                        }});
}

void ZMainNewRoomDialog::onGoBackToRoom() {
    if (const Handle<ZUIManager> manager = ZUIManager::Instance(); manager && !isClosing())
        manager->PopDialog(Handle<ZGameDialogBase>(this));
}

int ZMainNewRoomDialog::roomId() const {
    return m_roomId;
}
