#include "toolkit/social/SocialGameServices.h"

#include "platform/sdk/SignIn.h"
#include "support/ToolkitLog.h"

#include <gmock/gmock.h>

namespace {

using namespace PlimsaTools::SocialGameServices;
using testing::ElementsAre;
using testing::HasSubstr;

// Game services whose sign-in answers as scripted and that remember every report.
class ScriptedGameServices : public GameServices {
public:
    bool IsAvailable() const override { return true; }
    void SignIn(Callback<void(SignInResult)> done) override {
        ++signIns;
        // The state must be set before done runs, because SignInResult is the same empty value for
        // success and failure: the outcome can only be read from IsSignedIn.
        signedIn = allowSignIn;
        done(SignInResult{});
    }
    bool IsSignedIn() const override { return signedIn; }
    void ReportScore(const std::string& board, int64_t score) override { scores.emplace_back(board, score); }
    void UnlockAchievement(const std::string& id) override { unlocked.push_back(id); }

    bool allowSignIn = false;
    bool signedIn = false;
    int signIns = 0;
    std::vector<std::pair<std::string, int64_t>> scores;
    std::vector<std::string> unlocked;
};

// The platform service of a test: the engine's platform over the scripted services.
class TestPlatformService : public SocialGameServiceAbstract {
public:
    explicit TestPlatformService(GameServices* services) : services(services) {}
    void SetupPlatform() override { Active = std::make_shared<SocialPlatform>(services); }

    GameServices* services;
};

class SocialServices : public testing::Test {
protected:
    SocialServices() {
        auto settings = std::make_shared<SocialGameServicesSettings>();
        // The map has one key without an Android id and lacks others altogether, since the two
        // cases log different messages.
        settings->_socialGameServicesSettings = {
            {"best_score", {{TargetPlatformType::Android, "CgkI_board"}}},
            {"first_win", {{TargetPlatformType::Android, "CgkI_win"}}},
            {"ios_only", {{TargetPlatformType::iOS, "ios.board"}}},
        };
        manager.Settings(settings);
    }

    Callback<void(bool)> Record() {
        // Each call appends one entry, so an empty vector means that nobody was called back, which
        // is not the same as an answer of false.
        return {Unowned, [this](bool success) { answers.push_back(success); }};
    }

    // Declared before the manager, which is built with its address and must be destroyed first.
    ScriptedGameServices services;
    SocialGameServicesManager manager{nullptr, std::make_shared<TestPlatformService>(&services)};
    std::vector<bool> answers;
};

TEST_F(SocialServices, ReportsGoOutUnderThePlatformIdsOnceSignedIn) {
    const ToolkitLog log;
    services.allowSignIn = true;
    // The score is cut to a whole number on its way out, 1234.9 becoming 1234, while the log keeps
    // the fraction. This report also triggers the sign-in that the next one reuses.
    manager.ReportScore(1234.9f, "best_score", Record());
    manager.ReportProgress("first_win", 100, Record());
    EXPECT_EQ(services.signIns, 1);
    EXPECT_THAT(services.scores, ElementsAre(std::pair<std::string, int64_t>("CgkI_board", 1234)));
    EXPECT_THAT(services.unlocked, ElementsAre("CgkI_win"));
    EXPECT_THAT(answers, ElementsAre(true, true));
    EXPECT_THAT(log.All(), HasSubstr("Social.ReportScore for best_score/CgkI_board of 1234.9 succeeded"));
    EXPECT_THAT(log.All(), HasSubstr("Social Authentication succeeded"));
}

TEST_F(SocialServices, AFailedSignInDropsLaterReportsSilentlyUntilAScreenSignsInAgain) {
    const ToolkitLog log;
    manager.ReportScore(10, "best_score", Record());
    // The second report does not try to sign in again after the failure, so the count stays at 1.
    manager.ReportScore(20, "best_score", Record());
    EXPECT_EQ(services.signIns, 1);
    EXPECT_TRUE(answers.empty());

    // An explicit request does sign in again, the second attempt, and it reports its failure.
    // Showing the leaderboard below makes the third.
    manager.TryToAuthenticate(Record());
    EXPECT_THAT(answers, ElementsAre(false));
    services.allowSignIn = true;
    manager.ShowLeaderboardUI();
    EXPECT_EQ(services.signIns, 3);
    manager.ReportScore(30, "best_score", Record());
    EXPECT_THAT(services.scores, ElementsAre(std::pair<std::string, int64_t>("CgkI_board", 30)));

    // Unmapped keys log why and call nobody back.
    manager.ReportScore(1, "ios_only", Record());
    manager.ReportProgress("unknown", 1, Record());
    EXPECT_THAT(log.All(), HasSubstr("SocialGameServicesSettings: No ID Defined @Android for key: ios_only"));
    EXPECT_THAT(log.All(), HasSubstr("SocialGameServicesSettings: No ID Defined for key: unknown"));
    // The false comes from TryToAuthenticate and the true from the score of 30; the two unmapped
    // keys added nothing.
    EXPECT_THAT(answers, ElementsAre(false, true));
}

TEST(SocialServicesSetup, WithoutSettingsOrAGivenServiceTheManagerUsesTheDevicePlatformAndReportsNothing) {
    const ToolkitLog log;
    SocialGameServicesManager manager(nullptr);
    ASSERT_TRUE(manager.Active());
    EXPECT_EQ(manager.Active(), SocialPlatform::Active());
    bool called = false;
    // The callback stays uncalled here too: without settings no key can be resolved, and only the
    // log tells of it.
    manager.ReportScore(5, "best_score", {Unowned, [&called](bool) { called = true; }});
    EXPECT_FALSE(called);
    EXPECT_THAT(log.All(), HasSubstr("SocialGameServicesSettings: No Settings Defined"));
}

} // namespace
