#pragma once

#include "app/runtime/InitTaskMgr.h"
#include "app/runtime/ZLogicBase.h"
#include "core/ZSingleton.h"
#include "platform/base/Ref.h"
#include "schema/tables/Game.h"
#include "ui/views/ZViewBase.h"

#include <functional>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

// The registry of logic components: each lives on an object of its own under the root. The root is a view, so its
// opening and closing are reported like any window's.
template <class T>
class ZGameRuntimeBase : public ZSingletonView<T, ZViewBase> {
public:
    // Makes an inactive object named after the type under the root, with a component of that type, and registers
    // the component (replacing an earlier one of the type). Its creation step waits for the object to be activated.
    template <class Logic>
    Handle<Logic> AddLogicInactive() {
        const Handle<SceneObject> object = SceneObject::Create(ShortTypeName(typeid(Logic)), this->GetObject());
        object->SetActive(false);
        const Handle<Logic> logic = object->template AddComponent<Logic>();
        Register(typeid(Logic), logic.template As<ZLogicBase>());
        return logic;
    }
    // Empty when no logic of the type is registered.
    template <class Logic>
    Handle<Logic> GetLogic() const {
        for (const auto& [type, logic] : _logics)
            if (type == std::type_index(typeid(Logic)))
                return logic.template As<Logic>();
        return nullptr;
    }
    // A child with an active logic, which is not registered.
    template <class Logic>
    Handle<Logic> AddLogic() {
        return SceneObject::Create(ShortTypeName(typeid(Logic)), this->GetObject())->template AddComponent<Logic>();
    }

protected:
    // In the order of registration, which is the order of activation.
    std::vector<std::pair<std::type_index, Handle<ZLogicBase>>> _logics;

private:
    void Register(std::type_index type, Handle<ZLogicBase> logic) {
        for (auto& [registered, existing] : _logics)
            if (registered == type) {
                existing = logic;
                return;
            }
        _logics.emplace_back(type, logic);
    }
};

class ZMainLoginDialog;
class ZUserData;

// The root of the game layer in the main scene. It stays inactive until the login sequence activates it; then it
// makes the game's logic components one per two frames, activates them together and starts the game. The main scene
// holds it; it is never made on demand.
class ZGameRuntime : public ZGameRuntimeBase<ZGameRuntime>, public NeverMadeOnDemand {
public:
    // Makes one logic in the order of creation.
    using LogicMaker = std::function<void(ZGameRuntime&)>;

    // The logic kinds of each game mode, in the order in which they are made.
    static std::vector<LogicMaker> MainLogics();

    // The player data facade that nearly every feature reads; made on first use and kept for the process.
    static Ref<ZUserData> UserData();
    static void SetUserData(Ref<ZUserData> userData);
    static std::vector<LogicMaker> EditorLogics();

    // The global game constants: the GameConfig row 1.
    Ref<Config::GameConfig::Row> GameConfig() const;

    bool hasLoggedIn() const;
    void SetHasLoggedIn(bool value);
    // Offline while the device reaches no network, or until a login is recorded through SetHasLoggedIn.
    bool isOffline() const;

    // Tutorial queries; with no tutorial logic they have fixed answers.
    bool IsIntroRunning() const;
    int GetIntroRunningGroup() const;
    std::string GetIntroRunningStepName() const;
    bool IsIntroMaskActive() const;
    // A step of a group that the player has finished counts as finished whatever the tutorial logic has seen of it.
    bool IsIntroStepFinished(int gp, const std::string& step) const;

    void UpdateLoadingUI(float progress);
    // A line of the debug dialog's info list.
    void ConsolePrint(const std::string& key, const std::string& value);
    // The sign-in screen over the loading, for scripts: nothing in the game shows it, so without a script the game
    // signs in straight after loading.
    void CreateLoginDialog();
    void DestroyLoginDialog();
    // The sign-in screen while it is open.
    Handle<ZMainLoginDialog> loginDialog() const;
    void SetLoginDialog(Handle<ZMainLoginDialog> dialog);
    // Hook points for scripts.
    void RateApp();

    // The privacy consent: the device's consent dialog, and its answers. Agreeing is kept under KEY_GDPR_AGREED.
    static constexpr const char* KEY_GDPR_AGREED = "privacy.gdpr.agreed";
    void ShowSystemGdpr();
    void OnGdprAgreed();
    void OnGdprCancel();
    void OnGdprOpenUlr();

    // The logics in order of registration.
    std::vector<Handle<ZLogicBase>> Logics() const;

    bool IsTestPayLost = false;
    bool FailWithAdRevive = false;

protected:
    void OnCreated() override;
    void OnViewStarted() override;
    void OnViewDestroyed() override;

private:
    void AddLogicTasks();
    void _OnLoadingFinished();

    InitTaskMgr _initTaskMgr;
    // The sign-in screen a script asked for, if any.
    Handle<ZMainLoginDialog> _loginDialog;
    bool _isOffline = true;
};
