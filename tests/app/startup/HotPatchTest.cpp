/*
 * Checks that Lua scripts can replace, wrap and restore C++ methods while the program runs, and
 * that scripts are held to checked arguments and a reduced set of libraries. Each test runs chunks
 * in the fixture's environment, then calls the C++ method directly to see whether the patch or the
 * body answered. Globals set by one chunk stay visible to later chunks of the same environment,
 * which is how many tests hand results from a patch to a closing assert. Hooks live as long as
 * their environment, so a patch does not leak into the next test.
 */
#include "app/runtime/ZGameLogic.h"
#include "app/startup/Lua.h"
#include "core/utils/CommonUtils.h"
#include "core/utils/GameUtils.h"
#include "match3/rules/board/ZCoordinate.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "platform/scene/SceneObject.h"
#include "platform/script/ScriptEnvironment.h"
#include "playerdata/ZGameSettings.h"
#include "support/LogCapture.h"
#include "tables/ZGameTableTools.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::HasSubstr;

// A script environment of its own for each test; its patches end with it.
class HotPatch : public testing::Test {
protected:
    // A Lua error, a failed assert included, leaves this call as script::ScriptError and so fails
    // a test that does not expect it.
    void Run(const std::string& chunk) { env.DoString(chunk, "=test"); }

    script::Environment env;
};

TEST_F(HotPatch, ReplacesAPlainConstMethodAndReadsTheObjectsFields) {
    const ZCoordinate cell(3, 4);
    ASSERT_TRUE(cell.IsInBox(5, 5));
    Run(R"(game.hook('ZCoordinate', 'IsInBox', function(self, w, h) return self.x + self.y < w end))");
    // The patch compares 3 + 4 = 7 with the width alone: 7 < 5 is false here, and 7 < 8 is true
    // below even though that box has height 0.
    EXPECT_FALSE(cell.IsInBox(5, 5));
    EXPECT_TRUE(cell.IsInBox(8, 0));
    Run("game.unhook('ZCoordinate', 'IsInBox')");
    EXPECT_TRUE(cell.IsInBox(5, 5));
}

TEST_F(HotPatch, ReplacesStaticAndPrivateMethodsAlsoWhenTheirOwnFileCallsThem) {
    ZGameSettings settings;
    // Store is private, and Bool2Int static; both are called from inside ZGameSettings.cpp.
    Run("game.hook('ZGameSettings', 'Bool2Int', function(b) return b and 7 or 3 end)");
    // The setter passes true through the patched Bool2Int, so the stored number is 7 instead of
    // the usual 1.
    settings.soundEnabled(true);
    EXPECT_EQ(Service<Settings>().GetInt(ZGameSettings::KEY_SOUND, 0), 7);
    EXPECT_EQ(ZGameSettings::Bool2Int(false), 3);

    // This patch only notes the key and does not call the original, so neither the stored setting
    // nor the value read back through the getter changes.
    Run(R"(
        stored = {}
        game.hook('ZGameSettings', 'Store', function(self, key, field, value) table.insert(stored, key) end)
    )");
    settings.musicEnabled(true);
    EXPECT_FALSE(Service<Settings>().HasKey(ZGameSettings::KEY_MUSIC));
    EXPECT_FALSE(settings.musicEnabled());
    Run("assert(stored[1] == 'settings.music')");
}

TEST_F(HotPatch, PatchesCallTheOriginalAndWriteFields) {
    ZGameSettings settings;
    // Getter and setter share one name and therefore one hook. The patch tells them apart by the
    // number of arguments, not by their value, so that a call with false still counts as a set.
    Run(R"(
        game.hook('ZGameSettings', 'soundEnabled', function(self, ...)
            if select('#', ...) == 0 then return not game.original('ZGameSettings', 'soundEnabled')(self) end
            self._soundEnabled = ...
        end)
    )");
    // The field becomes true, and the patched getter returns the opposite of what the original
    // reads, hence false until the hook is removed.
    settings.soundEnabled(true);
    EXPECT_FALSE(settings.soundEnabled());
    Run("game.unhook('ZGameSettings', 'soundEnabled')");
    EXPECT_TRUE(settings.soundEnabled());
    // The patch wrote the field and skipped the body, which would have stored the switch.
    EXPECT_FALSE(Service<Settings>().HasKey(ZGameSettings::KEY_SOUND));
}

TEST_F(HotPatch, ReplacesAVirtualOverrideThatCanStillCallItsBase) {
    // The override's patch calls the base through game.base, and that call lands in the base's own
    // patch. Both run, the override first.
    Run(R"(
        calls = {}
        game.hook('ZLogicBase', 'registerEvents', function(self) table.insert(calls, 'base') end)
        game.hook('ZLoadingLogic', 'registerEvents', function(self)
            table.insert(calls, 'override')
            game.base('ZLoadingLogic', 'registerEvents')(self)
        end)
    )");
    // The base's OnCreated calls registerEvents through the table of virtual methods.
    SceneObject::Create("logic")->AddComponent<ZLoadingLogic>();
    // The joined list is the assert's message, so a failure shows which patches ran and in what
    // order.
    Run("assert(#calls == 2 and calls[1] == 'override' and calls[2] == 'base', table.concat(calls, ','))");
}

TEST_F(HotPatch, FillsAnEmptyMethodAndAddsToAConstructor) {
    // The name 'new' stands for the constructor. Its patch runs after the body has set the fields:
    // y is already 2 when it is multiplied, giving 20, and x keeps its 1.
    Run(R"(
        setups = 0
        game.hook('Lua', 'Setup', function(self) setups = setups + 1 end)
        game.hook('ZCoordinate', 'new', function(self) self.y = self.y * 10 end)
    )");
    Lua::Instance()->Setup();
    Run("assert(setups == 1)");
    const ZCoordinate cell(1, 2);
    EXPECT_EQ(cell.x, 1);
    EXPECT_EQ(cell.y, 20);
}

TEST_F(HotPatch, ReplacesARoutineAndCallsTheCallbackItWasGiven) {
    // The patch ignores the delay and calls the C++ callback at once, so done is true without a
    // single frame being run. It returns nothing, and the caller still receives a Routine.
    Run(R"(game.hook('CommonUtils', 'DelayWork', function(delay, action) action() end))");
    bool done = false;
    Routine routine = CommonUtils::DelayWork(5.0f, {Unowned, [&done] { done = true; }});
    EXPECT_TRUE(done);
}

TEST_F(HotPatch, ScriptsCallMethodsWithListsEnumerationsAndFunctions) {
    // Only the third weight is above zero, so the pick is certain. The answer is 2 because the C++
    // index counts from 0, while Lua would call that entry 3.
    Run(R"(
        assert(game.GameUtils.RandomIndexByWeight({0, 0, 5}) == 2)
        assert(game.enum('Common::ItemType').coin == 1)
        assert(game.ZCoordinate == nil or game.ZCoordinate.MakeDirection ~= nil)
        ran = false
        kept = game.CommonUtils.DelayWork(0, function() ran = true end)
    )");
    // The routine returned to the script is held in a global, so it is still there for a second
    // chunk.
    Run("assert(kept ~= nil)");
}

// The worked patch of the scripting guide, as it stands there.
TEST_F(HotPatch, TheGuidesWorkedPatchMendsOneGroupAndLeavesTheOthers) {
    // The answer for the other group is read before the patch and compared afterwards, so the test
    // does not depend on what the tables say about it.
    const bool other = ZGameTableTools::IsFurnitureGroupDefault(4013);
    ASSERT_FALSE(ZGameTableTools::IsFurnitureGroupDefault(4012));
    // Calling the original from inside the patch runs the C++ body and not the patch again, so
    // this does not recurse.
    Run(R"(
        local original = game.original('ZGameTableTools', 'IsFurnitureGroupDefault')
        game.hook('ZGameTableTools', 'IsFurnitureGroupDefault', function(groupId)
            if groupId == 4012 then
                return true
            end
            return original(groupId)
        end)
        return {}
    )");
    EXPECT_TRUE(ZGameTableTools::IsFurnitureGroupDefault(4012));
    EXPECT_EQ(ZGameTableTools::IsFurnitureGroupDefault(4013), other);
}

TEST_F(HotPatch, AFailingPatchIsLoggedAndTheBodyRuns) {
    LogCapture log;
    // The first patch raises an error and the second returns a string where an integer is needed.
    // In both cases the body answers instead, giving 1 for true, and each failed call logs one
    // error.
    Run("game.hook('ZGameSettings', 'Bool2Int', function(b) error('broken patch') end)");
    EXPECT_EQ(ZGameSettings::Bool2Int(true), 1);
    Run("game.hook('ZGameSettings', 'Bool2Int', function(b) return 'seven' end)");
    EXPECT_EQ(ZGameSettings::Bool2Int(true), 1);
    ASSERT_EQ(log.errors.size(), 2u);
    EXPECT_THAT(log.errors[0], HasSubstr("broken patch"));
    EXPECT_THAT(log.errors[0], HasSubstr("stack traceback"));
    EXPECT_THAT(log.errors[1], HasSubstr("an integer expected"));
}

TEST_F(HotPatch, WrongArgumentsAndDeadObjectsAreScriptErrors) {
    // Each chunk must raise an error containing the given text. The last one relies on the global
    // that the lines below fill in before the loop starts.
    const struct {
        const char* chunk;
        const char* error;
    } cases[] = {
        {"game.ZGameSettings.Bool2Int('yes')", "a boolean expected, got string"},
        {"game.GameUtils.RandomIndexByWeight(5)", "a list expected"},
        {"game.hook('ZGameSettings', 'NoSuchMethod', print)", "has no method NoSuchMethod"},
        {"game.hook('NoSuchClass', 'Run', print)", "no class NoSuchClass"},
        // The room designers' markers get no slots.
        {"game.hook('RoomEditor::RoomEditor', 'Describe', print)", "no class RoomEditor::RoomEditor"},
        {"kept:Setup()", "is dead"},
    };
    const Handle<Lua> lua = Lua::Instance();
    // The patch stores the object itself in a global. The script's reference outlasts the object,
    // and using it after the destruction must end in an error, not in a call on freed memory.
    Run("game.hook('Lua', 'Setup', function(self) kept = self end)");
    lua->Setup();
    lua->GetObject()->DestroyImmediately();
    for (const auto& c : cases)
        EXPECT_THAT([&] { Run(c.chunk); }, testing::ThrowsMessage<script::ScriptError>(HasSubstr(c.error))) << c.chunk;
}

TEST_F(HotPatch, ScriptsReachNoFilesProcessesNativeCodeOrPrecompiledChunks) {
    // The tables os and package must still exist, since indexing nil would raise an error of its
    // own. Text chunks still load; the escape character followed by "Lua" is how a precompiled
    // chunk begins, and load answers that with nil and a message.
    Run(R"(
        assert(io == nil and debug == nil and os.execute == nil and os.getenv == nil and os.remove == nil)
        assert(dofile == nil and loadfile == nil and package.loadlib == nil and string.dump == nil)
        assert(load('return 1')() == 1)
        local chunk, problem = load('\27Lua', 'x')
        assert(chunk == nil and problem:find('binary'), problem)
    )");
}

TEST_F(HotPatch, ModulesComeFromTheLoadersOnly) {
    // A loader answers with the module's source text, which require runs to get 42, or with
    // nullopt when it does not know the name.
    env.AddLoader([](std::string& module) -> std::optional<std::string> {
        if (module != "answers.deep")
            return std::nullopt;
        return "return 42";
    });
    Run("assert(require('answers.deep') == 42)");
    // The error has to name 'nowhere', which shows that requiring 'os' before it succeeded.
    EXPECT_THAT([&] { Run("require 'os'; require 'nowhere'"); },
                testing::ThrowsMessage<script::ScriptError>(HasSubstr("no module 'nowhere'")));
}

TEST_F(HotPatch, AnEnvironmentThatGoesEmptiesItsSlots) {
    {
        // A second environment beside the fixture's own. Method slots are shared by the whole
        // program, so its patch changes the C++ call at once, and its destruction must empty the
        // slot again: 9 inside the block, 1 after it.
        script::Environment other;
        other.DoString("game.hook('ZGameSettings', 'Bool2Int', function(b) return 9 end)", "=other");
        EXPECT_EQ(ZGameSettings::Bool2Int(true), 9);
    }
    EXPECT_EQ(ZGameSettings::Bool2Int(true), 1);
}

} // namespace
