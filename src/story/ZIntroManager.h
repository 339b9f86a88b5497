#pragma once

#include "events/Story.h"

#include <map>
#include <string>
#include <vector>

// The tutorial's vocabulary and the few facts others read while a step runs: its groups with their step templates
// and classes (normal, trigger, level), the co-groups that finish together, the trigger groups tied to each normal
// group, and which groups the player has passed. A service, kept for the process; the runtime is ZIntroLogic.
class ZIntroManager {
public:
    using Group = GameEvents::IntroTrigger::Group;
    using Trigger = GameEvents::IntroTrigger::Trigger;

    // The step template's name under "Prefabs/Intro/"; empty for a value that names no group.
    static std::string IntroPrefabByGroup(int gp);
    // The first group, in ascending value, whose template name is exactly `pfbName`; None (logged) when there is none.
    static Group PfbNameToType(const std::string& pfbName);
    static bool IsGroupNormalGroup(int gp);
    static bool IsGroupTriggerGroup(int gp);
    static bool IsGroupLevelFTE(int gp);
    // The level after the template name's last "_", 0 when that is not a number.
    static int GetLevelFTELevel(int gp);
    // Every group, None first, in ascending value.
    static std::vector<Group> SortedGroups();

    bool IsGroupFinished(int gp) const;
    // A "save step" finished before its group's last step: the group is recorded at once, and no group counts as
    // finished until the next FinishGroup.
    void SetSaveBeforeFinish(int gp);
    // Records the group as passed and announces FteEnd with its template name.
    void FinishGroup(int gp);

    void LinkTriggerStepWithNormalStep(int triggerStep, int normalStep);
    std::vector<int> GetTriggerGroups(int normalTrigger) const;
    void InitCoGroup();
    // The groups that finish with `gp`, itself included; empty when it has none.
    std::vector<int> CoGroups(int gp) const;

    // What the player data asks when it records a passed group.
    bool IsTriggerGroup(int groupId) const;
    bool IsNormalGroup(int groupId) const;
    std::vector<int> TriggerGroupsOf(int normalGroupId) const;
    std::vector<int> AllGroups() const;

    bool IsIntroRunning() const;
    void IsIntroRunning(bool running);

    std::string CurrentStepId;
    int CurrentRunningGroupValue = 0;
    bool IntroEnable = true;

private:
    bool _currentSaveBeforeFinish = false;
    std::map<int, std::vector<int>> _triggerNormalGroupMap;
    bool _isIntroRunning = false;
    std::vector<std::pair<int, std::vector<int>>> _coGroupCheckPointList;
    std::vector<std::pair<int, std::vector<int>>> _coGroupSaveGroupList;
};
