#pragma once

#include "legacy_dialogs/ZLegacyDialog.h"
#include "platform/base/Ref.h"
#include "schema/tables/Gifts.h"
#include "schema/tables/Story.h"

#include <string>

class UiImage;
class UiText;
template <class T>
class Description;

// Announces a feature that opened at the level just reached. It cannot close before it has fully appeared, and its
// closing tells the feature that it was shown.
class ZMainNewFeatureDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_New_System_Open_Dialog";
    static constexpr const char* Sound = "ui_new_feature";

    static void Describe(Description<ZMainNewFeatureDialog>& type);

    void Init(const Ref<Config::NewFeatureConfig::Row>& entry);
    void InitByName() override;
    void OnAppearFinished() override;
    void OnClose() override;

    const Ref<Config::NewFeatureConfig::Row>& entry() const;
    bool appearFinished() const;

    Handle<UiImage> iconImage;
    Handle<UiText> titleLabel;
    Handle<UiText> descLabel;

protected:
    void OnCreated() override;

private:
    Ref<Config::NewFeatureConfig::Row> _entry;
    bool _appearFinished = false;
    bool _shown = false;
};

// Announces a room that a story has just opened, and leads to the room list.
class ZMainNewRoomDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_New_Room_Dialog";
    static constexpr const char* Sound = "ui_room_unlock";
    // The story whose end opens the second room.
    static constexpr const char* SecondRoomStory = "room1_unlock_room2";
    static constexpr int SecondRoom = 2;

    static void Describe(Description<ZMainNewRoomDialog>& type);
    // The story row of that id; where the table has none, a row of that id for the room its name ends with
    // ("room1_unlock_room3" opens room 3).
    static Ref<Config::StoryConfig::Row> StoryEntry(const std::string& storyId);

    void initialize(const Ref<Config::StoryConfig::Row>& storyEntry);
    void InitForFTE(const std::string& storyId) override;
    void InitByName() override;
    // Buttons
    void onGoRoomList();
    void onGoBackToRoom();

    int roomId() const;

    Handle<UiImage> icon;
    Handle<UiText> title;
    Handle<UiText> desc;
    Handle<SceneObject> commonButtonsGo;
    Handle<SceneObject> buttonForRoom2Go;
    Handle<UiImage> background;

protected:
    void OnCreated() override;

private:
    int m_roomId = -1;
};
