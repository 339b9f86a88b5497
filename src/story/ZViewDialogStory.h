#pragma once

#include "schema/tables/TableConfigs.h"
#include "ui/dialogs/ZGameDialogBase.h"
#include "ui/dialogs/ZViewDialog.h"
#include "uibindings/Story.h"

#include <string>
#include <vector>

class UiImage;
class UiText;

// What the story logic fills a story window with: one step of a story.
class IStoryDialog {
public:
    virtual ~IStoryDialog() = default;
    virtual void Init(Ref<Config::StoryConfig::Row> story, Ref<Config::StoryContentConfig::Row> cfg,
                      int currentStepIndex) = 0;
};

// The window of one story step: up to four portraits, the speaker's name, the typed line, a continue area and a
// skip button. Opened as "Main_Story_Type_10" on the toolkit stack and reused for the steps that follow.
class ZViewDialogStory : public ZViewDialogOf<Story::UI_StoryDialog10>, public IStoryDialog {
public:
    static void Describe(Description<ZViewDialogStory>& type);

    static constexpr int POSITION_COUNT = 4;
    static constexpr float BLACK_SECONDS = 2;
    static constexpr float TEXT_DELAY = 0.1f;
    static constexpr float CHARACTER_SECONDS = 0.01f;

    void Init(Ref<Config::StoryConfig::Row> story, Ref<Config::StoryContentConfig::Row> cfg,
              int currentStepIndex) override;
    void OnAppearFinished() override;
    void ShowBlack(bool show);
    void RefreshUI();
    void OnSkip();
    void OnContinue(bool force);

    bool IsTyping() const;
    bool IsOpened() const;
    const std::vector<Handle<Story::UI_Character>>& Characters() const;

protected:
    void OnViewStarted() override;

private:
    void Build();
    void InitUI();
    Routine TypeText(std::string text);

    std::vector<Handle<Story::UI_Character>> _characters;
    Ref<Config::StoryContentConfig::Row> _cfg;
    Ref<Config::StoryConfig::Row> _story;
    bool _continued = false;
    bool _skipped = false;
    int _currentStepIndex = 0;
    bool _opened = false;
    bool frist = true;
    bool _built = false;
    std::string _fullText;
    RoutineHandle _typingEffect;
};

// The small window that shows an item granted at a story's end.
class ZStoryItemDialog : public ZGameDialogBase {
public:
    static void Describe(Description<ZStoryItemDialog>& type);
    void Init(int itemId, int itemCount);

    Handle<UiImage> imgItem;
    Handle<UiText> txtItemCount;
};

// A hook for chapter snapshots; nothing drives it.
class ZTimelineSnapshot : public Component {
public:
    static void Describe(Description<ZTimelineSnapshot>& type);
    void* Snapshot();

    int Chapter = 0;
    std::string Name;
    Handle<UiImage> background;
    std::vector<Handle<UiImage>> front;
};
