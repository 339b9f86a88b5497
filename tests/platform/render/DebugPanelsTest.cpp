/*
 * Builds one ImGui panel in the left half of a small screen, then taps on it and beside it. The
 * panel's button and a receiver of priority 0 each count what they get, so every tap must raise
 * exactly one of the two counts.
 */
#include "platform/render/DebugPanels.h"
#include "platform/base/Service.h"
#include "platform/input/Input.h"
#include "support/Drawing.h"
#include "support/Frames.h"

#include <gmock/gmock.h>
#include <imgui.h>

namespace {

// Takes whatever reaches it.
struct Below : Object, PointerReceiver {
    Below() { Service<Input>().AddReceiver(this, *this); }
    int PointerPriority() const override { return 0; }
    // The comma counts the pointer first and then answers true.
    bool TakePointer(const Pointer&) override { return ++taken, true; }
    int taken = 0;
};

TEST(DebugPanels, DrawThroughOurRendererAndTakeOnlyPointersOverTheirWindows) {
    const SmallScreen screen;
    DebugPanels panels;
    Below below;
    int clicks = 0;
    panels.build.AddListener({Unowned, [&] {
                                  ImGui::SetNextWindowPos({0, 0});
                                  ImGui::SetNextWindowSize({40, 60});
                                  ImGui::Begin("panel", nullptr, ImGuiWindowFlags_NoDecoration);
                                  if (ImGui::Button("go", {30, 30}))
                                      ++clicks;
                                  ImGui::End();
                              }});
    RunFrames(2);
    const Image image = screen.Capture();
    EXPECT_FALSE(Near(image.Pixel(20, 20), Color::Black())) << "the panel shows";
    EXPECT_TRUE(Near(image.Pixel(70, 30), Color::Black()));

    Input& input = Service<Input>();
    // Hovers a frame ahead of the press, as a mouse does, so ImGui knows where the pointer is when
    // the button goes down.
    const auto tap = [&](Vec2 point) {
        input.Push(HoverEvent{point});
        RunFrames(1);
        input.Push(PointerEvent{0, PointerPhase::Began, point});
        RunFrames(1);
        input.Push(PointerEvent{0, PointerPhase::Ended, point});
        RunFrames(2);
    };
    // Input counts y from the bottom: 40 on a screen 60 high is 20 from the top, which is on the
    // button.
    tap({20, 40});
    EXPECT_EQ(below.taken, 0);
    EXPECT_EQ(clicks, 1);
    tap({70, 30});
    EXPECT_EQ(below.taken, 1);
    EXPECT_EQ(clicks, 1);

    // A touch screen has no hover: right after a press on the panel, a press beside it still reaches the game.
    const auto touch = [&](Vec2 point) {
        input.Push(PointerEvent{0, PointerPhase::Began, point});
        RunFrames(1);
        input.Push(PointerEvent{0, PointerPhase::Ended, point});
        RunFrames(2);
    };
    touch({20, 40});
    EXPECT_EQ(clicks, 2);
    // Comes with no hover, so the panel must judge this press by its own position and not by the
    // last touch.
    touch({70, 30});
    EXPECT_EQ(below.taken, 2);
}

} // namespace
