#include "ui/prompts/ZCommonPromptLayer.h"
#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "events/HomeScreen.h"
#include "events/Settings.h"
#include "events/Sharing.h"
#include "events/Story.h"
#include "platform/canvas/Graphics.h"
#include "platform/scene/Templates.h"
#include "support/Frames.h"
#include "ui/framework/TutorialGate.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

class PromptLayer : public testing::Test {
protected:
    PromptLayer() {
        bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
        const Json tip = {{"name", "tip"}, {"position", {0, 120, 0}}, {"components", {{"UiText", Json::object()}}}};
        Service<TemplateLibrary>().Add(
            "Dialogs/Common_Prompt_Layer",
            {{"name", "Common_Prompt_Layer"},
             {"components", {{"ZCommonPromptLayer", {{"tip", "tip"}, {"promptTipLabel", "tip"}}}}},
             {"children", Json::array({tip})}});
        layer =
            Service<TemplateLibrary>().Instantiate("Dialogs/Common_Prompt_Layer")->GetComponent<ZCommonPromptLayer>();
        bus->Listen<GameEvents::IntroPause>({Unowned, [this] { trace.push_back("pause"); }});
        bus->Listen<GameEvents::IntroResume>({Unowned, [this] { trace.push_back("resume"); }});
    }

    void Tip(const std::string& text) { bus->Send(GameEvents::PromptShowTip::Create(text)); }
    bool TipShown() const { return layer->tip->IsActiveSelf(); }

    Handle<ZEventManager> bus;
    Handle<ZCommonPromptLayer> layer;
    std::vector<std::string> trace;
};

TEST_F(PromptLayer, NewTipEndsTheShowingOneAndCloseTipHidesAtOnce) {
    Tip("Saved");
    RunSeconds(0.5);
    Tip("Sent");
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(layer->promptTipLabel->text, "Sent");
    RunSeconds(2.0);
    EXPECT_TRUE(TipShown());
    RunSeconds(0.6);
    EXPECT_FALSE(TipShown());

    Tip("Again");
    RunSeconds(0.5);
    bus->Send(GameEvents::CloseTip::Create());
    EXPECT_FALSE(TipShown());
    RunSeconds(3);
    EXPECT_THAT(trace, ElementsAre("pause", "resume", "pause", "resume", "pause"));
}

TEST_F(PromptLayer, NoTipWhileATutorialStepRuns) {
    Service<TutorialGate>().isIntroRunning = [] { return true; };
    Tip("Hidden");
    EXPECT_FALSE(TipShown());
    EXPECT_TRUE(trace.empty());
}

} // namespace
