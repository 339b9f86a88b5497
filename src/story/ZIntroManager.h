#pragma once

#include <map>
#include <vector>

// The tutorial's groups as far as the player's progress needs them: normal groups, each with the trigger groups tied
// to it, and the trigger groups on their own. A service; the tutorial fills it when it loads its steps.
class ZIntroManager {
public:
    bool IsTriggerGroup(int groupId) const;
    bool IsNormalGroup(int groupId) const;
    // In the tutorial's order; empty for a group that is not normal.
    std::vector<int> TriggerGroupsOf(int normalGroupId) const;
    // Every group, normal and trigger, in ascending id.
    std::vector<int> AllGroups() const;

    void AddNormalGroup(int groupId, std::vector<int> triggerGroups);

private:
    std::map<int, std::vector<int>> normalGroups;
    std::vector<int> triggerGroups;
};
