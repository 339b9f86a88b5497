#include "story/ZIntroManager.h"

#include <algorithm>
#include <set>

bool ZIntroManager::IsTriggerGroup(int groupId) const {
    return std::ranges::find(triggerGroups, groupId) != triggerGroups.end();
}

bool ZIntroManager::IsNormalGroup(int groupId) const {
    return normalGroups.contains(groupId);
}

std::vector<int> ZIntroManager::TriggerGroupsOf(int normalGroupId) const {
    const auto found = normalGroups.find(normalGroupId);
    return found == normalGroups.end() ? std::vector<int>{} : found->second;
}

std::vector<int> ZIntroManager::AllGroups() const {
    std::set<int> all(triggerGroups.begin(), triggerGroups.end());
    for (const auto& [group, triggers] : normalGroups)
        all.insert(group);
    return {all.begin(), all.end()};
}

void ZIntroManager::AddNormalGroup(int groupId, std::vector<int> triggers) {
    for (const int trigger : triggers)
        if (!IsTriggerGroup(trigger))
            triggerGroups.push_back(trigger);
    normalGroups[groupId] = std::move(triggers);
}
