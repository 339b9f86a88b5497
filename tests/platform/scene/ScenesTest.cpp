/*
 * Checks how scenes replace each other, where input and drawing fall within a frame, and how
 * application events reach components. Listeners and component callbacks append lines to one
 * shared Notes through Note, and each test compares the whole list, so an extra, absent or
 * misplaced call fails it.
 */
#include "platform/scene/Scenes.h"
#include "platform/base/Application.h"
#include "platform/base/Service.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "support/Drawing.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

struct Notes {
    std::vector<std::string> lines;
};

void Note(std::string line) {
    Service<Notes>().lines.push_back(std::move(line));
}

TEST(Scenes, LoadByNameReplacingTheLastAndSparingKeptObjects) {
    Scenes& scenes = Service<Scenes>();
    scenes.Define("home", [] { SceneObject::Create("house"); });
    scenes.Define("level", [] { SceneObject::Create("board"); });
    scenes.BeforeFirstScene({Unowned, [] { Note("before first"); }});
    scenes.AfterFirstScene({Unowned, [] { Note("after first"); }});
    scenes.loaded.AddListener({Unowned, [](const std::string& name) { Note("loaded " + name); }});
    scenes.unloaded.AddListener(
        {Unowned, [](const std::string& name) {
             // Looks the house up at the moment of the call, which shows that the old scene's
             // objects are already gone when unloaded is announced.
             Note(fmt::format("unloaded {}, house {}", name, FindObject("house") ? "stays" : "gone"));
         }});

    scenes.Load("home");
    SceneObject::Create("music")->KeepAcrossScenes();
    scenes.Load("level");
    RunFrames(1);
    // The callbacks around the first scene enclose its loaded event and do not come again for the
    // second scene.
    EXPECT_THAT(Service<Notes>().lines,
                ElementsAre("before first", "loaded home", "after first", "unloaded home, house gone", "loaded level"));
    EXPECT_EQ(scenes.Current(), "level");
    EXPECT_TRUE(FindObject("music"));
    EXPECT_TRUE(FindObject("board"));
    EXPECT_FALSE(FindObject("house"));

    // An unknown name must be refused before anything is unloaded, so the current scene and its
    // objects stay as they were.
    EXPECT_THROW(scenes.Load("nowhere"), std::invalid_argument);
    EXPECT_EQ(scenes.Current(), "level");
    EXPECT_TRUE(FindObject("board"));
}

// Notes where in the frame it is called.
struct Witness : Drawable {
    void OnFrame() override {
        // The note appears only if the pushed key has been taken in before the updates of the same
        // frame.
        if (Service<Input>().WasBackPressed())
            Note("update sees the key");
    }
    void OnLateFrame() override { Note("late"); }
    void Draw(const DrawContext&) override { Note("draw"); }
};

Routine NoteEndOfFrame() {
    co_await EndOfFrame();
    Note("end of frame");
}

TEST(Frame, TakesInputBeforeUpdatesAndDrawsBetweenLateUpdatesAndTheEndOfFrame) {
    const SmallScreen screen;
    Witness& witness = *SceneObject::Create("witness")->AddComponent<Witness>();
    RunFrames(1);
    // Drops what the first frame noted, so that the list holds one frame alone.
    Service<Notes>().lines.clear();
    Service<Input>().Push(KeyEvent{Key::Back, true});
    witness.StartRoutine(NoteEndOfFrame());
    RunFrames(1);
    EXPECT_THAT(Service<Notes>().lines, ElementsAre("update sees the key", "late", "draw", "end of frame"));
}

TEST(Application, CallbacksReachComponentsAndQuitCarriesTheStatus) {
    // Added by its type and not named in JSON, so it needs no REGISTER_COMPONENT.
    struct Listener : Component {
        void OnAppPause(bool paused) override { Note(paused ? "paused" : "resumed"); }
        void OnAppFocus(bool focused) override { Note(focused ? "focus" : "blur"); }
        void OnAppQuit() override { Note("quit"); }
    };
    SceneObject::Create("listener")->AddComponent<Listener>();
    Application& application = Service<Application>();
    application.lowMemory.AddListener({Unowned, [] { Note("low memory"); }});
    application.SetPaused(true);
    // Setting the same state again is no change: two calls with true give one "paused".
    application.SetPaused(true);
    application.SetPaused(false);
    application.SetFocused(false);
    application.lowMemory.Dispatch();
    application.Quit(3);
    // The event is dispatched by hand here; together with Quit it must give a single "quit".
    application.quitting.Dispatch();
    EXPECT_THAT(Service<Notes>().lines, ElementsAre("paused", "resumed", "blur", "low memory", "quit"));
    EXPECT_EQ(application.ExitStatus(), 3);
}

} // namespace
