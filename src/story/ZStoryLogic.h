#pragma once

#include "app/runtime/ZLogicBase.h"
#include "schema/tables/TableConfigs.h"

#include <map>
#include <string>
#include <vector>

class IStoryDialog;
class ZViewDialog;

// The kinds of story trigger that have names; others are numbers in the story table.
enum class ZStoryTriggerType {
    GameToHome = 1,
    FteDone = 2,
    Beauty = 4,
    RenameFteDone = 5,
    CoinChange = 6,
    NewRoomUnlocked = 7,
    FurnitureSet = 8,
    FurnitureShown = 9,
};

// The story scripts: listens to game events, finds the story row an event triggers, checks its preconditions,
// starts it over the home screen with the HUD hidden, plays its steps through the story dialog, ends it, records it
// and runs its next events (a follow-up story, a tutorial group, a dialog, an item). Other features ask about it
// through query events.
class ZStoryLogic : public ZLogicBase {
public:
    using StoryRow = Ref<Config::StoryConfig::Row>;
    using ContentRow = Ref<Config::StoryContentConfig::Row>;

    int MAX_TRIGGER_COUNT = 3;

    void registerEvents() override;

    bool HasStoryRunning() const;
    // A story held back for a moment, after a purchase or at a finished room, has yet to start or be dropped, or
    // the guide that an ended story hands over to has yet to be called: either takes the home in a moment.
    bool HasStoryOrGuideDue() const;
    bool TryToTriggerStory(int type, const std::string& para);
    bool TryToTriggerStory(StoryRow story);
    bool TriggerStory();
    void ForceTriggerStory(const std::string& id);

    StoryRow FindStoryForRoomFirstFinished(int roomId, int triggerType) const;
    StoryRow FindStoryForFurnitureGroupSet(int groupIdSet, int triggerType) const;
    StoryRow FindStoryForFurnitureGroupUnlocked(int groupIdUnlocked) const;
    StoryRow FindStoryForBeauty() const;

    std::string CurrentStoryId() const;
    void StoryDebug(const std::string& log) const;

    void TriggerStoryStep();
    void NextStep();
    void NextStory(int optId);
    void JumpToLastStep();
    void EndCurrentStory(bool donotTriggerNext, bool donotSave);
    void TriggerEvent(int nextEvtType, const std::string& triggerPara, bool donotTriggerNext,
                      const std::string& storyId);
    void SkipStoryChain();
    StoryRow GetStoryChain(StoryRow story, std::vector<StoryRow>& skippableList) const;
    void DoSkipStory(StoryRow story);
    std::string GetNextStoryIdIfExists(const StoryRow& story) const;
    void SaveStoryData(const std::string& storyId, int para);
    void AddRewardItemsInAStory(int itemId);
    void ReleaseCurrentStory();
    void ReleaseCurrentStep();
    bool IsOpenDialogInStoryEnd(int currentStep) const;

    // What the debug tools and tests read.
    StoryRow CurrentStory() const;
    ContentRow CurrentStoryStep() const;
    int CurrentStepIndex() const;
    bool HasHiddenUIElements() const;
    const std::map<int, int>& RewardItemsInAStory() const;

private:
    void OnHomeScreenOpened();
    void OnObtainFurnitureGroup(int furnitureGroupId);
    void OnFurnitureGroupUnlocked(int groupId);
    void OnFirstFurnitureSet(int furnitureId);
    void StartLater(float seconds, StoryRow row);
    // A level begins over the running story: the story gives the home up until it next opens.
    void StandAside();
    // Calls the guide that an ended story hands over to, once no other story plays.
    void HandOverToGuide(std::string guide);
    void StartStory(const char* logLabel);
    int PlayerLevel() const;
    IStoryDialog* CurrentDialog() const;

    std::map<int, int> m_rewardItemsInAStory;
    int _choiceInCurrentStory = 0;
    Handle<ZViewDialog> _currentDialog;
    int _currentStepIndex = -1;
    StoryRow _currentStory;
    ContentRow _currentStoryStep;
    bool _hasHiddenUIElements = false;
    int _newRoomId = 1;
    bool _newRoomUnlockedButMainDlgIsLoading = false;
    // The stories held back for a moment that have not yet started or been dropped, and the guides that ended
    // stories have yet to call.
    int _storiesDue = 0;
};
