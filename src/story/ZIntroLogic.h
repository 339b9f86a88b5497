#pragma once

#include "app/runtime/ZLogicBase.h"
#include "events/Story.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class ZIntroBase;
class SceneObject;

// The tutorial's runtime: loads the groups' step templates under caps per class, turns bus events into tutorial
// triggers, offers each to the loaded groups' steps, keeps the one running step, records finished steps and
// finishes groups, and tells the tile board which cells the running step allows.
class ZIntroLogic : public ZLogicBase {
public:
    using Group = GameEvents::IntroTrigger::Group;

    struct GroupData {
        bool enable = true;
        bool ignoreFinish = false;
        std::vector<Handle<ZIntroBase>> steps;
    };

    static bool DebugOpen;

    int MAX_NORMAL_COUNT = 8;
    int MAX_TRIGGER_COUNT = 16;
    int MAX_LEVEL_COUNT = 10;
    int normalGroupCount = 0;
    int triggerGroupCount = 0;
    int levelGroupCount = 0;

    void registerEvents() override;

    bool IsIntroRunning() const;
    int GetRunningGroup() const;
    std::string GetRunningStepName() const;
    bool IsMaskActive() const;
    bool IsStepFinished(const std::string& stepName) const;
    bool IsCoordValid(int cellId) const;

    void ForceFinishAll();
    void ForceLoadAllIntros();

    // Offers a trigger to the loaded groups; steps report their end through it too.
    void _Trigger(GameEvents::IntroTrigger* evt);
    void _LoadIntros();

    // The groups in the order they take triggers, for the debug tools and tests.
    std::vector<int> LoadedGroups() const;
    Handle<ZIntroBase> RunningStep() const;

protected:
    void OnDestroyed() override;

private:
    void _OnStepFinish(int gp, const std::string& stepName);
    void FinishGroup(int gp, bool needSave);
    bool _LoadOneIntro(int group, bool ignoreFinish, bool enable);
    static int FindNormalGroup(const std::vector<Handle<ZIntroBase>>& steps);
    void _IntroEnable(int group, bool enable);
    void LeaveLevelStep();
    void OnDialogPushFinish(const std::string& dialogName);
    void GiveUpRunningGroup(int gp);
    void CountGroup(int gp, int delta);

    std::map<int, Handle<SceneObject>> _introObjs;
    std::vector<std::pair<int, GroupData>> _intros;
    Handle<ZIntroBase> _runningStep;
    std::map<std::string, bool> _status;
    std::vector<Handle<ZIntroBase>> _waitingDialogAppear;
    // Groups found without a template, told once.
    std::set<int> _withoutSteps;
};
