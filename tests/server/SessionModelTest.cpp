/*
 * Checks what SessionModel and LongLiveTokenUtility remember from one start of the game to the
 * next. A start is played by making a new object and initializing it, so whatever a later object
 * knows has to come from stored settings and not from the memory of an earlier one. The fixture
 * opens its own data folder before a test body runs, which the settings need.
 */
#include "server/SessionModel.h"

#include "core/configuration/Configurable.h"
#include "core/logs/ZLogManager.h"
#include "core/toolkit/PlimsaUniqueIdentifierUtil.h"
#include "platform/base/Service.h"
#include "platform/content/DataFolder.h"
#include "platform/content/Settings.h"
#include "schema/protocol/Messages.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>

namespace {

// A deployment that holds only its server settings.
struct ServerOnly : IConfigurationManager {
    std::shared_ptr<IConfigurable> GetConfiguration(const std::type_info& type) override {
        // Any other type gets null, so the model has to cope with a deployment that lacks the
        // rest.
        return type == typeid(KTServerConfiguration) ? server : nullptr;
    }
    std::shared_ptr<KTServerConfiguration> server = std::make_shared<KTServerConfiguration>();
};

class Session : public testing::Test {
protected:
    // Members are built before the constructor body runs, so the folder exists by the time it is
    // opened.
    Session() { DataFolder::OpenAsService(folder.Path()); }

    std::unique_ptr<SessionModel> Started(Ref<IConfigurationManager> configuration = nullptr) {
        auto model = std::make_unique<SessionModel>();
        // Set by hand in place of injection, and before Initialize(), so that initialization can
        // already see it.
        model->ConfigurationManager = std::move(configuration);
        model->Initialize();
        return model;
    }

    TempFolder folder;
};

TEST_F(Session, CountsOneSessionPerStart) {
    EXPECT_EQ(Started()->ClientSessionNumber(), 1);
    const auto next = Started();
    EXPECT_EQ(next->ClientSessionNumber(), 2);
    // Reading again gives 2 again: the count moves with a start, not with the getter.
    EXPECT_EQ(next->ClientSessionNumber(), 2);
    EXPECT_EQ(Service<Settings>().GetInt(SessionModel::CLIENT_SESSION_NUMBER_KEY), 2);
}

TEST_F(Session, TakesThePresetDeviceIdOfTheDeploymentOnceInjected) {
    const auto configuration = MakeRef<ServerOnly>();
    EXPECT_EQ(Started(configuration)->PlayerIdentifier().UniqueDeviceId,
              PlimsaUniqueIdentifierUtil::GetUniqueIdentifier());
    // The deployment shares this object with the test, so the next model started sees the change.
    configuration->server->LoginDeviceId = "preset-device";
    EXPECT_EQ(Started(configuration)->PlayerIdentifier().UniqueDeviceId, "preset-device");

    // As the game context makes it: the identity is there once injection has finished.
    Binder binder;
    binder.Bind<IConfigurationManager>().ToValue(Ref<IConfigurationManager>(configuration));
    binder.Bind<ISessionModel>().ToSingleton<SessionModel>();
    // Initialize() is not called here, so the identity has to be set up by the binder's own work.
    EXPECT_EQ(binder.Get<ISessionModel>()->PlayerIdentifier().UniqueDeviceId, "preset-device");
}

TEST_F(Session, KeepsTheLastLoginAndItsServerTime) {
    ZLogManager::Init(LogLevel::Error);
    const LogCapture log;
    const auto model = Started();
    EXPECT_FALSE(model->IsInitialized());
    EXPECT_EQ(model->UserId(), "");
    EXPECT_EQ(model->SessionCode(), "");
    // Reading the user id and the session code before a login leaves two errors in the log between
    // them.
    EXPECT_EQ(log.errors.size(), 2u);
    EXPECT_FALSE(model->FetchLastLoginTime());

    auto login = MakeRef<proto::LoginRes>();
    login->userId = "p1";
    login->publicUserId = "public-p1";
    login->sessionCode = "code";
    login->_serverTimestamp = 1768392000123;
    model->Initalize(login);
    EXPECT_EQ(model->UserId(), "p1");
    EXPECT_EQ(model->PublicUserId(), "public-p1");
    EXPECT_EQ(model->SessionCode(), "code");
    // Asks a new model, which never saw the login, so the time must have been stored.
    EXPECT_EQ(Started()->FetchLastLoginTime(), 1768392000123);

    // A stored text that is not a number reads as no time at all, rather than as zero or an
    // exception.
    Service<Settings>().SetString(SessionModel::LAST_LOGIN_TIME_KEY, "yesterday");
    EXPECT_FALSE(Started()->FetchLastLoginTime());
}

TEST_F(Session, ExpiresTheAccessTokenADayEarly) {
    LongLiveTokenUtility fresh;
    fresh.OnInjected();
    // With no expiry stored yet, the token counts as expired.
    EXPECT_TRUE(fresh.IsExpired);

    fresh.WillExpiresIn(60);
    // A new object is needed for each check, as the stored expiry is looked at in OnInjected().
    // The 60 minutes given above fall within the one-day margin, so the token already counts as
    // expired.
    LongLiveTokenUtility soon;
    soon.OnInjected();
    EXPECT_TRUE(soon.IsExpired);

    // 3 * 24 * 60 = 4320 minutes are three days, which leaves two after the margin.
    fresh.WillExpiresIn(3 * 24 * 60);
    LongLiveTokenUtility later;
    later.OnInjected();
    EXPECT_FALSE(later.IsExpired);

    LongLiveTokenUtility::Clear();
    EXPECT_FALSE(Service<Settings>().HasKey(LongLiveTokenUtility::FACEBOOK_TOKEN_EXPIRATION_KEY));
}

TEST(LoginData, WritesItsIdsButNeverTheToken) {
    RequestLoginData data;
    data.UDID = "u1";
    data.TPID = "t1";
    data.FBID = "f1";
    data.FBAccessToken = "secret";
    // The exact match shows that the token is left out, and also fixes the spacing: a blank stands
    // before FBID but none before TPID.
    EXPECT_EQ(data.ToString(), "UDID:u1TPID:t1 FBID:f1");
}

} // namespace
