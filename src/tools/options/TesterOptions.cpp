/*
 * Moves debug option containers on and off the shared options panel at four points of a run:
 * start-up, start of loading, end of loading, and teardown. The containers live in one service, so
 * that a later call can remove the very objects an earlier call added. The tester flag is read
 * afresh at each step that needs it, and a device without it leaves start-up before any container
 * is made.
 */
#include "tools/options/TesterOptions.h"

#include "app/context/ApplicationContext.h"
#include "platform/base/Service.h"
#include "platform/scene/Scenes.h"
#include "tools/cheat/ZCommonDebugDialog.h"
#include "tools/options/Options.h"

namespace TesterOptions {

namespace {

struct Containers : Object {
    Ref<OptionsInit> init;
    std::map<std::string, Ref<OptionContainer>> scenes = MakeSceneOptions();
    Ref<OptionsAfterLoad> afterLoad;
    bool listening = false;
};

bool IsTester() {
    return ApplicationContext::Instance().IsWhite;
}

} // namespace

void AtStartup(bool waitForTester) {
    OptionsPanel& panel = Service<OptionsPanel>();
    if (!IsTester()) {
        panel.SetOpeningGesture(false);
        return;
    }
    Containers& containers = Service<Containers>();
    containers.init = MakeRef<OptionsInit>();
    panel.AddContainer(containers.init);
    if (waitForTester)
        panel.Show();
}

void AtLoadStart() {
    Containers& containers = Service<Containers>();
    OptionsPanel& panel = Service<OptionsPanel>();
    if (containers.init)
        panel.RemoveContainer(containers.init.get());
    if (!IsTester())
        return;
    for (const auto& [scene, container] : containers.scenes)
        panel.AddContainer(container);
    // Loading can start more than once in a run, while the listener below must be added once; it
    // looks up the scene's container when a scene unloads.
    if (containers.listening)
        return;
    containers.listening = true;
    Service<Scenes>().unloaded.AddListener({&containers, [&containers](std::string scene) {
                                                if (containers.scenes.contains(scene))
                                                    Service<OptionsPanel>().RemoveContainer(
                                                        containers.scenes.at(scene).get());
                                            }});
}

void AtLoadingFinished(bool loggedIn) {
    Containers& containers = Service<Containers>();
    if (!containers.afterLoad)
        containers.afterLoad = MakeRef<OptionsAfterLoad>();
    Service<OptionsPanel>().AddContainer(containers.afterLoad);
    if (loggedIn && IsTester())
        ZCommonDebugDialog::Load();
}

void AtRuntimeDestroyed() {
    // Neither service is created here: if one is gone or was never made, there is nothing to
    // remove.
    if (Containers* containers = ExistingService<Containers>(); containers && containers->afterLoad)
        if (OptionsPanel* panel = ExistingService<OptionsPanel>())
            panel->RemoveContainer(containers->afterLoad.get());
}

} // namespace TesterOptions
