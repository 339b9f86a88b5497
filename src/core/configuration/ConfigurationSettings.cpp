/*
 * Turns deployment JSON into typed settings records and serves them by exact type. A loaded root
 * holds a master and a current deployment; Settings merges them asset by asset and keeps the
 * result until the current deployment's name changes. ConfigurationManager looks records up in
 * such a source, ConfigurationInjector sets them on targets, and ConfigurationSettingsAdapter
 * overwrites some of their values from remote settings. The loaded roots, the main root and the
 * last merge are shared state in one service. DeploymentConfiguration works apart from this,
 * saving its own records as texts paired with type names.
 */
#include "core/configuration/ConfigurationSettings.h"

#include "core/toolkit/JsonUtil.h"
#include "platform/base/Service.h"
#include "platform/content/Assets.h"
#include "platform/content/Settings.h"

#include <algorithm>
#include <stdexcept>

void to_json(Json& json, const KTServerConfiguration& record) {
    json = {{"Mock", record.Mock},
            {"LoginFacebookId", record.LoginFacebookId},
            {"LoginFacebookAccessToken", record.LoginFacebookAccessToken},
            {"LoginThirdPartyId", record.LoginThirdPartyId},
            {"LoginDeviceId", record.LoginDeviceId}};
}

void from_json(const Json& json, KTServerConfiguration& record) {
    // The keys must match those in to_json. A missing key yields the default given here, so an
    // empty object makes a record with everything off or empty. A key that is present with the
    // wrong type, such as a string for Mock, throws instead.
    record.Mock = json.value("Mock", false);
    record.LoginFacebookId = json.value("LoginFacebookId", "");
    record.LoginFacebookAccessToken = json.value("LoginFacebookAccessToken", "");
    record.LoginThirdPartyId = json.value("LoginThirdPartyId", "");
    record.LoginDeviceId = json.value("LoginDeviceId", "");
}

void to_json(Json& json, const FPSMonitorConfiguration& record) {
    json = {{"Enabled", record.Enabled},
            {"FPSAlertThreshold", record.FPSAlertThreshold},
            {"FPSAverageFrameCount", record.FPSAverageFrameCount}};
}

void from_json(const Json& json, FPSMonitorConfiguration& record) {
    record.Enabled = json.value("Enabled", false);
    record.FPSAlertThreshold = json.value("FPSAlertThreshold", 0);
    record.FPSAverageFrameCount = json.value("FPSAverageFrameCount", 0);
}

void to_json(Json& json, const BuildConfiguration& record) {
    json = {{"ProductName", record.ProductName},
            {"BundleId", record.BundleId},
            {"CompanyName", record.CompanyName},
            {"BundleVersion", record.BundleVersion},
            {"AndroidVersionCode", record.AndroidVersionCode},
            {"AppleId", record.AppleId}};
}

void from_json(const Json& json, BuildConfiguration& record) {
    record.ProductName = json.value("ProductName", "");
    record.BundleId = json.value("BundleId", "");
    record.CompanyName = json.value("CompanyName", "");
    record.BundleVersion = json.value("BundleVersion", "");
    record.AndroidVersionCode = json.value("AndroidVersionCode", 0);
    record.AppleId = json.value("AppleId", "");
}

namespace ConfigurableTypes {

namespace {

template <class T>
Entry Make() {
    return {TypeName(typeid(T)), &typeid(T),
            [](const Json& json) -> std::shared_ptr<IConfigurable> { return std::make_shared<T>(json.get<T>()); },
            [](const IConfigurable& record) { return Json(dynamic_cast<const T&>(record)); }};
}

} // namespace

const std::vector<Entry>& All() {
    // Built on the first call and never changed, so the Entry pointers that Find returns stay
    // valid for the rest of the run. A class left out of this list can't be saved or loaded by
    // DeploymentConfiguration.
    static const std::vector<Entry> entries = {Make<KTServerConfiguration>(), Make<FPSMonitorConfiguration>(),
                                               Make<BuildConfiguration>()};
    return entries;
}

const Entry* Find(const std::string& name) {
    for (const Entry& entry : All())
        if (entry.name == name)
            return &entry;
    return nullptr;
}

const Entry* Find(const std::type_info& type) {
    for (const Entry& entry : All())
        if (*entry.type == type)
            return &entry;
    return nullptr;
}

} // namespace ConfigurableTypes

namespace {

bool IsExactly(const std::shared_ptr<IConfigurable>& record, const std::type_info& type) {
    if (!record)
        return false;
    // typeid applied to a reference to a polymorphic class gives the class of the object itself,
    // so a record of a subclass doesn't match its base.
    const IConfigurable& held = *record;
    return typeid(held) == type;
}

} // namespace

std::shared_ptr<ConfigurationSettingsObject>
ConfigurationSettingsObject::Merge(const std::shared_ptr<ConfigurationSettingsObject>& master,
                                   const std::shared_ptr<ConfigurationSettingsObject>& current) {
    // With no current deployment the master itself is returned, not a copy, so a change to the
    // result changes the master.
    if (!current)
        return master;
    auto merged = std::make_shared<ConfigurationSettingsObject>();
    merged->configurationName = current->configurationName;
    // Whole assets are chosen, not single values: if current has a monitor asset and no server
    // asset, the result takes the monitor from current and the server from master. Only the
    // pointers are copied, so the result shares its assets with both sources. The master must not
    // be empty here; Settings checks that first.
    for (const auto field : GetConfigurationFields())
        merged.get()->*field = current.get()->*field ? current.get()->*field : master.get()->*field;
    return merged;
}

std::vector<std::shared_ptr<IConfigurationObject> ConfigurationSettingsObject::*>
ConfigurationSettingsObject::GetConfigurationFields() {
    // Merge and EnumerateConfigurations both walk this list, so an asset field that isn't in it is
    // neither merged nor found by type. from_json reads the fields by itself and has to be
    // extended as well.
    return {&ConfigurationSettingsObject::ktServerConfigurationObject,
            &ConfigurationSettingsObject::fpsMonitorConfigurationObject};
}

std::vector<std::shared_ptr<IConfigurable>> ConfigurationSettingsObject::EnumerateConfigurations() const {
    std::vector<std::shared_ptr<IConfigurable>> records;
    for (const auto field : GetConfigurationFields())
        if (const auto& asset = this->*field)
            if (auto record = asset->Record())
                records.push_back(std::move(record));
    return records;
}

std::vector<std::shared_ptr<IConfigurable>> ConfigurationSettingsObject::ConfigurationInstances() const {
    return EnumerateConfigurations();
}

std::shared_ptr<IConfigurable>
ConfigurationSettingsObject::GetConfigurableInstance(const std::type_info& configurableType) const {
    for (const auto& record : EnumerateConfigurations())
        if (IsExactly(record, configurableType))
            return record;
    return nullptr;
}

std::shared_ptr<IConfigurable>
ConfigurationSettingsObject::GetConfigurable(const std::type_info& configurationType) const {
    return GetConfigurableInstance(configurationType);
}

bool ConfigurationSettingsObject::ContainsConfiguration(const std::type_info& configurableType) const {
    return GetConfigurableInstance(configurableType) != nullptr;
}

std::string ConfigurationSettingsObject::DeploymentName() const {
    return configurationName;
}

std::string ConfigurationSettingsObject::CurrentDeployment() const {
    return configurationName;
}

void ConfigurationSettingsObject::ChangeDeploymentName(const std::string& deploymentName) {
    if (!deploymentName.empty())
        configurationName = deploymentName;
}

IConfigurationSettingsData& ConfigurationSettingsObject::Data() {
    return *this;
}

void ConfigurationSettingsObject::ApplyConfigurations() {
    for (const auto& record : ConfigurationInstances())
        if (auto* applier = dynamic_cast<IConfigurableApplier*>(record.get()))
            applier->ApplyConfiguration(record);
}

namespace {

template <class Record>
std::shared_ptr<IConfigurationObject> ReadAsset(const Json& json) {
    // A section missing from the JSON arrives as null and gives no asset, which is what lets Merge
    // fall back to the master's.
    if (!json.is_object())
        return nullptr;
    // A section without data still makes an asset, filled with defaults, and that hides the
    // master's. Example: with an alert threshold of 20 in the master and {"data": {"Enabled":
    // true}} in current, the merged threshold is 0, not 20.
    auto asset = std::make_shared<ConfigurationObject<Record>>();
    *asset->data = json.value("data", Json::object()).get<Record>();
    return asset;
}

std::shared_ptr<ConfigurationSettingsObject> ReadSettings(const Json& json) {
    if (!json.is_object())
        return nullptr;
    auto settings = std::make_shared<ConfigurationSettingsObject>();
    from_json(json, *settings);
    return settings;
}

struct LoadedRoots {
    std::vector<std::shared_ptr<ConfigurationRoot>> roots;
    std::shared_ptr<ConfigurationRoot> _mainRoot;
    std::shared_ptr<ConfigurationSettingsObject> _rootSettings;
};

LoadedRoots& Roots() {
    return Service<LoadedRoots>();
}

// The access token of a preset login stays on the developer's machine.
void FillLocalSecrets(const std::shared_ptr<ConfigurationSettingsObject>& settings) {
    if (!settings)
        return;
    if (const auto server = settings->GetConfigurable<KTServerConfiguration>();
        server && server->LoginFacebookAccessToken.empty())
        server->LoginFacebookAccessToken = Service<Settings>().GetString(KTServerConfiguration::accessTokenSetting);
}

} // namespace

void from_json(const Json& json, ConfigurationSettingsObject& settings) {
    settings.configurationName = json.value("configurationName", ConfigurationSettingsObject::DEFAULT_CONFIG_NAME);
    settings.ktServerConfigurationObject =
        ReadAsset<KTServerConfiguration>(json.value("ktServerConfigurationObject", Json()));
    settings.fpsMonitorConfigurationObject =
        ReadAsset<FPSMonitorConfiguration>(json.value("fpsMonitorConfigurationObject", Json()));
}

std::shared_ptr<ConfigurationRoot> ConfigurationRoot::Load(const Json& json) {
    auto root = std::make_shared<ConfigurationRoot>();
    root->isMainRoot = json.value("isMainRoot", false);
    root->master = ReadSettings(json.value("master", Json()));
    root->current = ReadSettings(json.value("current", Json()));
    FillLocalSecrets(root->master);
    FillLocalSecrets(root->current);
    // Each call adds a root, but being listed doesn't make it the main one: MainRoot picks that by
    // its flag, or a caller sets it with SetMainRoot.
    Roots().roots.push_back(root);
    return root;
}

std::shared_ptr<ConfigurationRoot> ConfigurationRoot::MainRoot() {
    LoadedRoots& loaded = Roots();
    // The first flagged root is remembered, so one loaded later doesn't replace it. When none is
    // flagged nothing is remembered, and the next call searches again.
    if (!loaded._mainRoot) {
        for (const auto& root : loaded.roots)
            if (root->isMainRoot) {
                loaded._mainRoot = root;
                break;
            }
    }
    return loaded._mainRoot;
}

void ConfigurationRoot::SetMainRoot(std::shared_ptr<ConfigurationRoot> root) {
    Roots()._mainRoot = std::move(root);
}

std::shared_ptr<ConfigurationSettingsObject> ConfigurationRoot::Settings() {
    // The JSON asset is read only when no root is flagged or set. Its root becomes the main one
    // even if its own isMainRoot is false; without SetMainRoot such a root would be loaded and
    // listed again on each call.
    if (!MainRoot()) {
        const AssetHandle load = Service<Assets>().Load<JsonAsset>(resourcePath);
        if (const Ref<JsonAsset> asset = load->Get<JsonAsset>())
            SetMainRoot(Load(asset->value));
    }
    const std::shared_ptr<ConfigurationRoot> root = MainRoot();
    if (!root) {
        Log::Error("Configuration doesn't exist");
        return nullptr;
    }
    if (!root->master) {
        Log::Error("Deployment configuration wasn't set");
        return nullptr;
    }
    LoadedRoots& loaded = Roots();
    // Reuses the last merge while the current deployment's name is unchanged. Example: after a
    // merge for A, a call with A returns the same object, and a call with B merges anew. With no
    // current deployment Merge is called each time, but it only returns the master.
    if (loaded._rootSettings && root->current &&
        root->current->DeploymentName() == loaded._rootSettings->DeploymentName())
        return loaded._rootSettings;
    loaded._rootSettings = ConfigurationSettingsObject::Merge(root->master, root->current);
    return loaded._rootSettings;
}

namespace ConfigurationSettings {

std::shared_ptr<ConfigurationSettingsObject> Instance() {
    return ConfigurationRoot::Settings();
}

} // namespace ConfigurationSettings

ConfigurationManager::ConfigurationManager(std::shared_ptr<IConfigurationSettingsData> configurationSource)
    : ConfigurationSource(std::move(configurationSource)) {
    // The member is checked because the parameter has already been moved from and is empty by now.
    ArgumentValidator::AssertNotNull(ConfigurationSource, "configurationSource");
}

std::shared_ptr<IConfigurable> ConfigurationManager::GetConfiguration(const std::type_info& configurationType) {
    return ConfigurationSource->GetConfigurable(configurationType);
}

ConfigurationInjector::ConfigurationInjector(std::shared_ptr<IConfigurationManager> configurationSource)
    : _configurationSource(std::move(configurationSource)) {
    ArgumentValidator::AssertNotNull(_configurationSource, "configurationSource");
}

void ConfigurationInjector::Inject(IInjectionTarget* injectionTarget) {
    auto* target = dynamic_cast<IConfigurationInjectable*>(injectionTarget);
    if (!target || !_configurationSource)
        return;
    ConfigurationProperties properties;
    target->ListConfigurationProperties(properties);
    const std::string targetName = TypeName(typeid(*target));
    for (const auto& property : properties.properties) {
        // Properties are handled one by one, and a failure throws without undoing the earlier
        // ones. Example: if the second of three has no record, the first is already set and the
        // third stays untouched.
        if (!property.set)
            throw std::logic_error("Configuration injection was requested for non settable property " + property.name +
                                   " in class " + targetName);
        const std::shared_ptr<IConfigurable> record = _configurationSource->GetConfiguration(*property.type);
        if (!record)
            throw std::logic_error("Unable to inject configuration of type " + TypeName(*property.type) + " to calss " +
                                   targetName + " on property " + property.name);
        property.set(record);
    }
}

bool KTFacebookConfiguration::IsOpenGraphEnabled() const {
    return openGraphEnabled;
}

void KTFacebookConfiguration::IsOpenGraphEnabled(bool value) {
    openGraphEnabled = value;
}

const std::string& KTFacebookConfiguration::FacebookOpenGraphInviteId() const {
    return openGraphInviteId;
}

void KTFacebookConfiguration::FacebookOpenGraphInviteId(std::string value) {
    openGraphInviteId = std::move(value);
}

bool KTFacebookConfiguration::FacebookLocationPermission() const {
    return locationPermission;
}

void KTFacebookConfiguration::FacebookLocationPermission(bool value) {
    locationPermission = value;
}

ConfigurationSettingsAdapter::ConfigurationSettingsAdapter(std::shared_ptr<IConfigurationManager> configurationManager,
                                                           std::shared_ptr<RemoteConfig> remoteConfig)
    : _configurationManager(std::move(configurationManager)), _remoteConfig(std::move(remoteConfig)) {
    if (!_remoteConfig)
        _remoteConfig = std::make_shared<RemoteConfig>();
    // The global settings are asked for only when no manager is given, so passing one avoids
    // loading them here.
    if (!_configurationManager)
        _configurationManager = std::make_shared<ConfigurationManager>(ConfigurationSettings::Instance());
}

// Runs the Apply steps in order. They write into the records that the manager returns, and a
// remote value that is absent changes nothing, so it doesn't bring back a value that an earlier
// call has overwritten in the same record.
void ConfigurationSettingsAdapter::UpdateConfiguration() {
    ApplyLoadingTips();
    ApplyAnalyticsConfiguration();
    ApplyInfraConfigurationData();
    ApplyFpsMonitoringConfiguration();
    ApplyAssetBundleBaseConfiguration();
    ApplyBuildingAssetBundleConfiguration();
    ApplyRootBuildingCacheConfiguration();
    ApplyVideoRewardConfigurationData();
    ApplyFacebookConfiguration();
    ApplyServerConfiguration();
    ApplyCommunityLinks();
    ApplyFeatureFlags();
}

void ConfigurationSettingsAdapter::ApplyLoadingTips() {}
void ConfigurationSettingsAdapter::ApplyAnalyticsConfiguration() {}
void ConfigurationSettingsAdapter::ApplyInfraConfigurationData() {}

void ConfigurationSettingsAdapter::ApplyFpsMonitoringConfiguration() {
    const auto monitor = _configurationManager->GetConfiguration<FPSMonitorConfiguration>();
    if (!monitor)
        return;
    // Works one way: the remote setting can switch the monitor off, but false or absent leaves
    // Enabled as it was.
    if (_remoteConfig->FPSMonitorDisableAlerts.value_or(false))
        monitor->Enabled = false;
    // Presence is tested, not the value, so a remote threshold of 0 is applied. With 20
    // configured, a remote 15 gives 15 and no remote value leaves 20.
    if (_remoteConfig->FPSMonitorLowValueThreshold)
        monitor->FPSAlertThreshold = *_remoteConfig->FPSMonitorLowValueThreshold;
}

void ConfigurationSettingsAdapter::ApplyAssetBundleBaseConfiguration() {}
void ConfigurationSettingsAdapter::ApplyBuildingAssetBundleConfiguration() {}
void ConfigurationSettingsAdapter::ApplyRootBuildingCacheConfiguration() {}
void ConfigurationSettingsAdapter::ApplyVideoRewardConfigurationData() {}

void ConfigurationSettingsAdapter::ApplyFacebookConfiguration() {
    const auto facebook = _configurationManager->GetConfiguration<KTFacebookConfiguration>();
    if (!facebook)
        return;
    if (_remoteConfig->FacebookOpenGraph)
        facebook->IsOpenGraphEnabled(*_remoteConfig->FacebookOpenGraph);
    // The invite id is a plain string, so empty stands for not given and the configured id is
    // kept.
    if (!_remoteConfig->FacebookOpenGraphInviteId.empty())
        facebook->FacebookOpenGraphInviteId(_remoteConfig->FacebookOpenGraphInviteId);
    if (_remoteConfig->FacebookUseLocation)
        facebook->FacebookLocationPermission(*_remoteConfig->FacebookUseLocation);
}

void ConfigurationSettingsAdapter::ApplyServerConfiguration() {}
void ConfigurationSettingsAdapter::ApplyCommunityLinks() {}
void ConfigurationSettingsAdapter::ApplyFeatureFlags() {}

std::string DeploymentConfiguration::DeploymentName() const {
    return _deploymentName;
}

std::vector<std::shared_ptr<IConfigurable>> DeploymentConfiguration::ConfigurationInstances() const {
    // The list is copied but the records are shared, so editing a record through the result
    // changes this deployment, while adding to the list doesn't.
    return _configurationInstances;
}

void DeploymentConfiguration::ChangeDeploymentName(const std::string& deploymentName) {
    if (!deploymentName.empty())
        _deploymentName = deploymentName;
}

std::shared_ptr<IConfigurable>
DeploymentConfiguration::GetConfigurableInstance(const std::type_info& configurableType) const {
    for (const auto& record : _configurationInstances)
        if (IsExactly(record, configurableType))
            return record;
    return nullptr;
}

bool DeploymentConfiguration::ContainsConfiguration(const std::type_info& configurableType) const {
    return GetConfigurableInstance(configurableType) != nullptr;
}

void DeploymentConfiguration::SaveConfigurations() {
    std::vector<std::string> texts;
    std::vector<std::string> types;
    for (const auto& record : _configurationInstances) {
        if (!record)
            continue;
        // Each record has its own try, so one that can't be written is logged and the rest are
        // still saved. Example: of three records, if the second has no entry in ConfigurableTypes,
        // two texts and two names result.
        try {
            const IConfigurable& held = *record;
            const ConfigurableTypes::Entry* entry = ConfigurableTypes::Find(typeid(held));
            if (!entry)
                throw std::invalid_argument("no JSON form for " + TypeName(typeid(held)));
            const std::string text = entry->write(*record).dump();
            if (!text.empty()) {
                // Both lists grow together, because LoadConfigurations pairs text and type name by
                // index.
                texts.push_back(text);
                types.push_back(entry->name);
            }
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
    SerializedConfigurations = std::move(texts);
    SerializedConfigurationTypes = std::move(types);
}

void DeploymentConfiguration::LoadConfigurations() {
    std::vector<std::shared_ptr<IConfigurable>> records;
    for (size_t index = 0; index < SerializedConfigurations.size(); ++index) {
        try {
            // A text without a type name is skipped: with three texts and two names, the third is
            // dropped.
            if (index >= SerializedConfigurationTypes.size())
                continue;
            const ConfigurableTypes::Entry* entry = ConfigurableTypes::Find(SerializedConfigurationTypes[index]);
            // Names are matched exactly, so a text saved under a class name that the table doesn't
            // hold is skipped without a log line.
            if (!entry)
                continue;
            const std::optional<Json> json = JsonUtil::Deserialize(SerializedConfigurations[index], nullptr);
            if (json)
                records.push_back(entry->read(*json));
        } catch (const std::exception& error) {
            Log::Exception(error);
        }
    }
    // The whole list is replaced: records held before are dropped, and with no serialized texts
    // the deployment ends up with none.
    _configurationInstances = std::move(records);
}
