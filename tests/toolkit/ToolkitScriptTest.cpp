/*
 * Drives toolkit classes from Lua chunks run in a script environment, so a failure here can lie in
 * a class or in its script binding. One test leaves its results in script globals, lets game time
 * pass and then asserts on those globals from further chunks. Another asserts inside a single
 * chunk, where a false assertion surfaces as an exception out of Run. The last one expects a
 * script error.
 */
#include "platform/base/Service.h"
#include "platform/content/DataFolder.h"
#include "platform/script/ScriptEnvironment.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

namespace {

// Scripts reach the dormant modules through the bridge alone: each chunk makes one class of a module and uses it.
class ToolkitScripts : public testing::Test {
protected:
    void Run(const std::string& chunk) { env.DoString(chunk, "=toolkit"); }
    void Check(const std::string& expression) {
        // The expression is pasted twice, once as code and once in long brackets as the assert
        // message, so its single quotes need no escaping. An expression containing two closing
        // square brackets in a row would end that message early.
        EXPECT_NO_THROW(Run("assert(" + expression + ", [[" + expression + "]])")) << expression;
    }

    // The test framework builds a new fixture for each test, so globals survive from one Run to
    // the next within a test but do not leak into another.
    script::Environment env;
};

TEST_F(ToolkitScripts, EachModuleCanBeMadeAndUsedFromAScript) {
    const LogCapture capture;
    // Names assigned without local stay behind as globals once the chunk ends, and that is how the
    // checks below can read them. Billing is local because only this chunk needs it.
    Run(R"(
        local Billing = 'PlimsaTools::Billing::'
        manager = game[Billing .. 'BillingManager'].Create()
        manager:Initialize(game[Billing .. 'EditorVerifier'].Create(),
            function(args) initialized = args.IsInitializedSuccessfully end,
            game[Billing .. 'EditorBillingEngine'].Create(), nil, 5)
        manager:UpdateProductList({'gems'}, nil)

        push = game['PlimsaTools::PushNotifications::EditorPushNotificationsService'].Create()
        push:Initialize(function(args) pushAnswered = args:Success() end, 1)

        social = game['PlimsaTools::SocialGameServices::SocialGameServicesManager'].Create()
        social:TryToAuthenticate(function(success) signedIn = success end)

        atlas = game['PlimsaTools::Textures::PDTextureAtlas'].Create({}, nil)
        atlasRects = atlas:RectCount()

        remote = game['PlimsaTools::InfraClient::InfraLogging'].Create(game.enum('LogLevel').Error, '', 'kt', 100)
        remote.PlayerId = 'p-1'
        remoteLevel = remote:MinLogLevel()

        analytics = game['PlimsaTools::Analytics::AnalyticsManager'].Create()
        analytics:SubmitAllPendingEvents()
        pipeOk, pipeError = pcall(function() analytics:AddAnalyticsPipe(nil, nil, nil) end)
    )");
    // Callbacks may answer on a later frame, so time has to pass before the globals they set are
    // read.
    RunSeconds(1.5);
    Check("initialized == true");
    Check("manager:IsBillingInitialized()");
    Check("pushAnswered == false and push:IsInitialized()");
    // This also proves that the callback ran: an unset signedIn would be nil, and in Lua nil ==
    // false is not true.
    Check("signedIn == false");
    Check("atlasRects == 0");
    Check("remoteLevel == game.enum('LogLevel').Error and remote.PlayerId == 'p-1'");
    // All three arguments were nil, and the error has to name the batcher. pcall turns the error
    // into a false result, so the rest of the chunk is unaffected.
    Check("pipeOk == false and string.find(tostring(pipeError), 'batcher') ~= nil");
}

TEST_F(ToolkitScripts, MakeAndUseAClassOfEachModule) {
    LogCapture capture;
    // Everything is local and asserted on the spot. The figures pin behaviour: 1500 becomes 2K, so
    // the short format rounds instead of cutting off, and moving up from y -2 gives -1, so up is
    // positive.
    Run(R"(
        -- Economy: amounts and their texts.
        local price = game.KTResource.new(100, 2, 5, 0)
        assert(price:ToString() == 'Cash: 100 Keys: 2 Premium: 5 Energy: 0', price:ToString())
        assert(game.KTResource.Add(price, price).Cash == 200)
        assert(game.StringFormattingUtils.GetShortFormatCash(1500) == '2K')

        -- Utilities: grid points and text.
        local point = game.Point.new(3, -2)
        assert(point:ToString() == 'x:3,y:-2')
        assert(game.Point.Add(point, game.Point.Up()).y == -1)
        assert(game.RTLHelper.ReverseIfRTL('abc') == 'abc')

        -- Timers: a cyclic timer on the clock.
        local cycles = game.PassiveCyclicTimer.new(25, 10)
        assert(cycles:CyclesSinceBase() == 2)

        -- Analytics: the serializer's endpoints.
        local serializer = game.MixPanelAnalyticsSerializer.new('https://collector.invalid')
        serializer:SetSettings('player', 'token')
        assert(serializer:API_TRACK_URL_FORMAT() == 'https://collector.invalid/track/?data={0}&ip=1')

        -- Attribution: the mock provider.
        local provider = game.MockAppsflyerProvider.new()
        assert(provider:GetAppsFlyerId():sub(1, 16) == 'FakeAppsFlyerId:')

        -- HTTP helpers: a request with a header.
        local answers = {}
        local request = game.ZNetworkHttpRequest.new('https://example.invalid/api', '{}', true,
            function(ok, text) table.insert(answers, text) end, 60)
        request:SetHeader('X-Game', 'dovecroft')
        assert(request:NeedToken() and request:Param() == '{}')

        -- Remote assets: where an address's text would come from.
        assert(game.ZTextManager.ResourceNameOf('https://cdn.invalid/texts/greeting.txt') == 'greeting')

        -- Scroll lists: the demonstration provider.
        local rows = game.TestDynamicListProvider.new('TestRow', 7)
        assert(rows:Count() == 7)

        -- Scene and animation: an easing curve.
        local curve = game.ValueCurve.EaseInOut(0, 0, 1, 1)
        assert(math.abs(curve:Evaluate(0.5) - 0.5) < 1e-6)
    )");
    EXPECT_TRUE(capture.errors.empty());
}

TEST_F(ToolkitScripts, CannotMakeAComponentOffItsObject) {
    // The call has to fail as a ScriptError, the form in which script failures reach C++; any
    // other exception type fails the test.
    EXPECT_THROW(Run("game.TestDynamicListItem.new()"), script::ScriptError);
}

} // namespace
