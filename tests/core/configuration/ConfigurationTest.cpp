/*
 * Checks how configuration is loaded, merged, looked up and overridden. A root built from JSON
 * holds a master deployment and an optional current one, and ConfigurationSettings::Instance
 * serves the result of laying one over the other. Further tests pass these settings to the manager
 * and the injector, save and restore a deployment, and open the installed content. The last ones
 * read remote settings, where a value that was not sent must stay distinct from one that was.
 */
#include "core/configuration/ConfigurationSettings.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/DataFolder.h"
#include "platform/content/Settings.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace {

// Builds the JSON of one deployment. A configuration that is switched off is left out altogether,
// so that a merge has to take it from elsewhere. The name doubles as the device id, which shows
// which deployment a server record came from.
Json Deployment(const std::string& name, bool withServer, bool withMonitor, int window = 10) {
    Json settings = {{"configurationName", name}};
    if (withServer)
        settings["ktServerConfigurationObject"] = {{"data", {{"LoginDeviceId", name}}}};
    if (withMonitor)
        settings["fpsMonitorConfigurationObject"] = {
            {"data", {{"Enabled", true}, {"FPSAverageFrameCount", window}, {"FPSAlertThreshold", 30}}}};
    return settings;
}

// Adds nothing to its base and serves to show that a lookup does not accept a related class.
struct DerivedServer : KTServerConfiguration {};

// A target for the injector with one property that can be filled and two, off by default, that
// cannot.
struct Monitor : IConfigurationInjectable {
    void ListConfigurationProperties(ConfigurationProperties& properties) override {
        properties.ConfigurationInject<FPSMonitorConfiguration>(
            "Configuration", [this](std::shared_ptr<FPSMonitorConfiguration> record) { configuration = record; });
        // A null setter marks the property as read-only.
        if (withReadOnly)
            properties.ConfigurationInject<KTServerConfiguration>("Server", nullptr);
        // No deployment made by these tests holds a BuildConfiguration, so the injector finds
        // nothing to supply.
        if (withMissing)
            properties.ConfigurationInject<BuildConfiguration>("Build", [](auto) {});
    }
    std::shared_ptr<FPSMonitorConfiguration> configuration;
    bool withReadOnly = false;
    bool withMissing = false;
};

} // namespace

TEST(ConfigurationTest, TheCurrentDeploymentIsLaidOverTheMasterAssetByAsset) {
    // Dev has a monitor with a window of 12 but no server. The merged settings therefore carry the
    // name Dev, the server of Master, and 12 in place of the master's 10.
    const auto root = ConfigurationRoot::Load({{"isMainRoot", true},
                                               {"master", Deployment("Master", true, true)},
                                               {"current", Deployment("Dev", false, true, 12)}});
    const auto settings = ConfigurationSettings::Instance();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->DeploymentName(), "Dev");
    EXPECT_EQ(settings->GetConfigurable<KTServerConfiguration>()->LoginDeviceId, "Master");
    EXPECT_EQ(settings->GetConfigurable<FPSMonitorConfiguration>()->FPSAverageFrameCount, 12);
    // The merge is kept between calls, so the same object comes back.
    EXPECT_EQ(ConfigurationSettings::Instance(), settings);

    // An empty name is not taken as a change, and the merged settings stay in use.
    root->current->ChangeDeploymentName("");
    EXPECT_EQ(ConfigurationSettings::Instance(), settings);
    root->current->ChangeDeploymentName("Renamed");
    // The old settings are still held here, so a different pointer proves that a new merge was
    // made.
    EXPECT_NE(ConfigurationSettings::Instance(), settings);
}

TEST(ConfigurationTest, WithoutACurrentDeploymentTheMasterItselfServes) {
    const auto root = ConfigurationRoot::Load({{"isMainRoot", true}, {"master", Deployment("Master", true, false)}});
    // With nothing to lay over it, the master is returned itself and not as a copy.
    EXPECT_EQ(ConfigurationSettings::Instance(), root->master);
    EXPECT_EQ(ConfigurationSettings::Instance(), root->master);

    const ConfigurationManager manager(ConfigurationSettings::Instance());
    ConfigurationManager& asked = const_cast<ConfigurationManager&>(manager);
    EXPECT_TRUE(asked.GetConfiguration<KTServerConfiguration>());
    EXPECT_FALSE(asked.GetConfiguration<BuildConfiguration>());
    EXPECT_FALSE(asked.GetConfiguration<DerivedServer>());
    EXPECT_THROW(ConfigurationManager(nullptr), ArgumentNullError);
}

TEST(ConfigurationTest, TheInjectorFillsMarkedPropertiesAndNamesWhatItCannot) {
    ConfigurationRoot::Load({{"isMainRoot", true}, {"master", Deployment("Master", true, true)}});
    auto manager = std::make_shared<ConfigurationManager>(ConfigurationSettings::Instance());
    ConfigurationInjector injector(manager);
    Monitor monitor;
    injector.Inject(&monitor);
    EXPECT_TRUE(monitor.configuration);

    monitor.withReadOnly = true;
    EXPECT_THROW(injector.Inject(&monitor), std::logic_error);
    // Reset first, so that the next failure can come from the missing configuration alone.
    monitor.withReadOnly = false;
    monitor.withMissing = true;
    try {
        injector.Inject(&monitor);
        // Reached only if Inject does not throw, in which case the test must fail.
        FAIL();
    } catch (const std::logic_error& error) {
        // The text is matched letter for letter, so rewording the message means changing this line
        // too.
        EXPECT_THAT(error.what(), testing::HasSubstr(" to calss "));
    }
}

TEST(ConfigurationTest, ASerializedDeploymentSkipsClassesItDoesNotKnow) {
    DeploymentConfiguration deployment;
    deployment._configurationInstances = {std::make_shared<FPSMonitorConfiguration>(),
                                          std::make_shared<KTServerConfiguration>()};
    deployment.SaveConfigurations();
    ASSERT_EQ(deployment.SerializedConfigurationTypes.size(), 2u);
    // Overwrites the saved name of the first record, the monitor, with one no class answers to.
    // Loading then restores one record out of two, the server.
    deployment.SerializedConfigurationTypes[0] = "RemovedConfiguration";
    deployment.LoadConfigurations();
    ASSERT_EQ(deployment.ConfigurationInstances().size(), 1u);
    EXPECT_TRUE(deployment.ContainsConfiguration(typeid(KTServerConfiguration)));
}

TEST(ConfigurationTest, TheShippedRootHasAMasterWithAValidMonitorAndNoPresetSecret) {
    const TempFolder data;
    // The data folder is opened on a temporary directory before Settings is used, so the value
    // stored next is kept apart from real user data.
    DataFolder::OpenAsService(data.Path());
    Service<Settings>().SetString(KTServerConfiguration::accessTokenSetting, "local token");
    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    const auto settings = ConfigurationSettings::Instance();
    ASSERT_TRUE(settings);
    const auto server = settings->GetConfigurable<KTServerConfiguration>();
    ASSERT_TRUE(server);
    EXPECT_EQ(server->LoginFacebookId, "");
    // The value comes from the local settings written above and not from the content.
    EXPECT_EQ(server->LoginFacebookAccessToken, "local token");
    EXPECT_GE(settings->GetConfigurable<FPSMonitorConfiguration>()->FPSAverageFrameCount, 10);
}

TEST(ConfigurationTest, NoRootIsReported) {
    const LogCapture capture;
    // Neither a master nor a current deployment is given, so the lookup returns nothing and logs
    // an error.
    ConfigurationRoot::Load({{"isMainRoot", true}});
    EXPECT_FALSE(ConfigurationSettings::Instance());
    EXPECT_THAT(capture.errors, testing::Contains("Deployment configuration wasn't set"));
}

TEST(ConfigurationTest, RemoteSettingsOverrideTheMonitorOnlyWhereSent) {
    const auto root = ConfigurationRoot::Load({{"isMainRoot", true}, {"master", Deployment("Master", true, true)}});
    auto remote = std::make_shared<RemoteConfig>();
    // The remote flag disables while the local field enables, so false here means Enabled stays
    // true.
    remote->FPSMonitorDisableAlerts = false;
    remote->FPSMonitorLowValueThreshold = 12;
    ConfigurationSettingsAdapter(nullptr, remote).UpdateConfiguration();
    const auto monitor = ConfigurationSettings::Instance()->GetConfigurable<FPSMonitorConfiguration>();
    EXPECT_TRUE(monitor->Enabled);
    // The deployment set 30, and the value that was sent replaces it.
    EXPECT_EQ(monitor->FPSAlertThreshold, 12);
    remote->FPSMonitorDisableAlerts = true;
    ConfigurationSettingsAdapter(nullptr, remote).UpdateConfiguration();
    // The record is updated in place: the pointer fetched before the second update already shows
    // the new state.
    EXPECT_FALSE(monitor->Enabled);
}

TEST(ConfigurationTest, RemoteSettingsDocumentKeepsUnsentValuesAbsent) {
    const auto remote = Json::parse(R"({"FPSMonitorLowValueThreshold": 20, "RewardVideoTimeout": 1.5,
        "FacebookOpenGraph": null, "DevEnvUrls": ["a", "b"], "QRVTrackURL": "t", "AnalyticsExcludedErrorCodes": [3]})")
                            .get<RemoteConfig>();
    EXPECT_EQ(remote.FPSMonitorLowValueThreshold, 20);
    EXPECT_EQ(remote.RewardVideoTimeout, 1.5f);
    // An explicit null and a key that is not there both leave the value absent.
    EXPECT_FALSE(remote.FacebookOpenGraph);
    EXPECT_FALSE(remote.FPSMonitorDisableAlerts);
    EXPECT_FALSE(remote.RequestTimeoutSecs);
    EXPECT_EQ(remote.DevEnvUrls, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(remote.AnalyticsExcludedErrorCodes, std::vector<int32_t>{3});
    EXPECT_EQ(remote.QRVTrackURL, "t");
    EXPECT_TRUE(remote.LoadingTips.empty());

    const Json written = remote;
    // Absent values are still written, as null, so the document has its 38 keys however few were
    // sent.
    EXPECT_TRUE(written.at("FacebookOpenGraph").is_null());
    EXPECT_EQ(written.at("FPSMonitorLowValueThreshold"), 20);
    // Keys are written in a fixed order and not by name, or AnalyticsExcludedErrorCodes would come
    // before this one.
    EXPECT_EQ(written.begin().key(), "InfraLoggingGameId");
    EXPECT_EQ(written.size(), 38u);
    EXPECT_EQ(written.get<RemoteConfig>().FPSMonitorLowValueThreshold, 20);
    // An empty list is written as an empty array, unlike the other absent values, which become
    // null.
    EXPECT_TRUE(Json(RemoteConfig{}).at("DevEnvUrls").is_array());
}

TEST(ConfigurationTest, RemoteNumbersThatTheirFieldsCannotHoldAreLeftOut) {
    // 2.0 is a whole number; the others do not fit an integer or a float.
    const auto remote = Json::parse(R"({"FPSMonitorLowValueThreshold": 1.15078e116, "RequestMaxRetries": 2.0,
        "RequestTimeoutSecs": 4294967296, "InitialLookAhead": 2.5, "RewardVideoTimeout": 1e300,
        "AnalyticsExcludedErrorCodes": [11505, 1.15077e116, -4294967296, 3.0]})")
                            .get<RemoteConfig>();
    EXPECT_FALSE(remote.FPSMonitorLowValueThreshold);
    EXPECT_EQ(remote.RequestMaxRetries, 2);
    // 4294967296 is beyond the largest 32-bit integer, 2147483647. It must be left absent and not
    // wrapped, which would turn it into 0.
    EXPECT_FALSE(remote.RequestTimeoutSecs);
    // 2.5 is in range but not whole, and it is not rounded.
    EXPECT_FALSE(remote.InitialLookAhead);
    EXPECT_FALSE(remote.RewardVideoTimeout);
    // Entries are judged one by one: the two that do not fit are dropped, while 11505 and 3.0 stay
    // in their order.
    EXPECT_EQ(remote.AnalyticsExcludedErrorCodes, (std::vector<int32_t>{11505, 3}));
    // Anything but a number is refused as before.
    EXPECT_THROW(Json::parse(R"({"AnalyticsExcludedErrorCodes": ["x"]})").get<RemoteConfig>(), Json::exception);
}
