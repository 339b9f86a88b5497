/*
 * Checks the shared application context: its server address, mode, state, run id and the static
 * calls that pass popups and mask changes on to signals. The signals are members that must be set
 * first; until then each such call logs one error instead.
 */
#include "app/context/ApplicationContext.h"

#include "platform/base/Service.h"
#include "support/LogCapture.h"
#include "ui/popup/ShowPopupData.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

TEST(ApplicationContext, StartsOnTheProductionServerInTheMainModeAndKeepsAStateThatIsWrittenAgain) {
    ApplicationContext& context = ApplicationContext::Instance();
    // The third address is the one in use at the start, and HeartUrl appends its own path to that
    // same address.
    context.Servers = {"http://dev:8002", "http://lan:8002", "https://prod.example", "https://pre.example"};
    EXPECT_EQ(context.ServerUrl(), "https://prod.example");
    EXPECT_EQ(context.HeartUrl(), "https://prod.example/account/heartbeat");
    EXPECT_TRUE(ApplicationContext::IsMainMode());
    EXPECT_FALSE(ApplicationContext::IsLevelEditorMode());
    context.Mode = GameMode::LevelEditor;
    EXPECT_TRUE(ApplicationContext::IsLevelEditorMode());
    EXPECT_FALSE(ApplicationContext::IsMainMode());
    context.SetState(GameState::Match3);
    context.SetState(GameState::Match3);
    EXPECT_EQ(context.State(), GameState::Match3);
}

TEST(ApplicationContext, NamesTheRunWithAShortGuid) {
    const std::string id = ApplicationContext::Instance().StartupId;
    EXPECT_GE(id.size(), 22u);
    EXPECT_LE(id.size(), 26u);
    EXPECT_EQ(id.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"),
              std::string::npos);
    // A second context gets an id of its own, so the id is made per object and not fixed for the
    // program.
    EXPECT_NE(ApplicationContext().StartupId, id);
}

// Code on the event bus reaches the game context's popup queue and mask through the context's injected signals.
TEST(ApplicationContext, HandsPopupsAndTheMaskToTheInjectedSignalsAndDropsThemBeforeTheInjection) {
    LogCapture log;
    ApplicationContext::ShowPopup(MakeRef<ShowPopupData>(PopupType::Shop));
    ApplicationContext::SetMaskVisible(true, Color{0, 0, 0, 0.5f}, false);
    // One error for each of the two calls, since the signals are still unset.
    EXPECT_EQ(log.errors.size(), 2u);

    ApplicationContext& context = ApplicationContext::Instance();
    context.ShowPopupSignal = MakeRef<ShowPopupSignal>();
    context.ChangeMaskVisible = MakeRef<ChangeMaskVisibleSignal>();
    context.ChangeMaskColorSignal = MakeRef<ChangeMaskColorSignal>();
    std::vector<PopupType> popups;
    std::vector<std::string> mask;
    context.ShowPopupSignal->AddListener(
        {Unowned, [&](const Ref<ShowPopupData>& data) { popups.push_back(data->popupType); }});
    context.ChangeMaskVisible->AddListener({Unowned, [&](bool show, bool second) {
                                                mask.push_back(std::string("visible ") + (show ? "1" : "0") +
                                                               (second ? "1" : "0"));
                                            }});
    context.ChangeMaskColorSignal->AddListener(
        {Unowned, [&](Color color, bool normal) {
             mask.push_back(std::string("colour ") + std::to_string(color.a).substr(0, 3) + (normal ? " normal" : ""));
         }});

    ApplicationContext::ShowPopup(MakeRef<ShowPopupData>(PopupType::Shop));
    ApplicationContext::SetMaskVisible(true, Color{0, 0, 0, 0.5f}, false);
    ApplicationContext::SetMaskVisible(false, Color{0, 0, 0, 0}, true);
    EXPECT_THAT(popups, ElementsAre(PopupType::Shop));
    // The third argument of SetMaskVisible reaches the colour signal as its normal flag, while the
    // second flag of the visibility signal stays 0 in both calls. Each call sends visibility
    // before colour: the first gives visible 10 and then colour 0.5, cut from 0.500000.
    EXPECT_THAT(mask, ElementsAre("visible 10", "colour 0.5", "visible 00", "colour 0.0 normal"));
    // Still the two errors from before the signals were set, so the later calls logged none.
    EXPECT_EQ(log.errors.size(), 2u);
}

} // namespace
