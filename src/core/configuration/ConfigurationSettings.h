#pragma once

#include "core/configuration/Configurable.h"
#include "core/configuration/RemoteConfig.h"
#include "core/toolkit/ArgumentValidator.h"
#include "core/toolkit/PDIocContainer.h"
#include "platform/base/Log.h"
#include "platform/base/TypeName.h"

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

class IConfigurationSettingsData {
public:
    virtual ~IConfigurationSettingsData() = default;
    virtual std::string CurrentDeployment() const = 0;
    virtual std::string DeploymentName() const = 0;
    virtual std::shared_ptr<IConfigurable> GetConfigurable(const std::type_info& configurationType) const = 0;
    template <class T>
    std::shared_ptr<T> GetConfigurable() const {
        return std::dynamic_pointer_cast<T>(GetConfigurable(typeid(T)));
    }
};

class IConfigurationSettings {
public:
    virtual ~IConfigurationSettings() = default;
    virtual IConfigurationSettingsData& Data() = 0;
};

class IDeploymentConfiguration {
public:
    virtual ~IDeploymentConfiguration() = default;
    virtual std::string DeploymentName() const = 0;
    virtual std::vector<std::shared_ptr<IConfigurable>> ConfigurationInstances() const = 0;
    virtual void ChangeDeploymentName(const std::string& deploymentName) = 0;
    virtual std::shared_ptr<IConfigurable> GetConfigurableInstance(const std::type_info& configurableType) const = 0;
    virtual bool ContainsConfiguration(const std::type_info& configurableType) const = 0;
};

class IConfigurationObject {
public:
    virtual ~IConfigurationObject() = default;
    virtual std::shared_ptr<IConfigurable> Record() const = 0;
};

// An asset that holds one record.
template <class T>
class ConfigurationObject : public IConfigurationObject {
public:
    std::shared_ptr<IConfigurable> Record() const override { return data; }

    std::shared_ptr<T> data = std::make_shared<T>();
};

using KTServerConfigurationObject = ConfigurationObject<KTServerConfiguration>;
using FPSMonitorConfigurationObject = ConfigurationObject<FPSMonitorConfiguration>;

// The records of one deployment. Either asset may be missing.
class ConfigurationSettingsObject : public IDeploymentConfiguration,
                                    public IConfigurationSettingsData,
                                    public IConfigurationSettings {
public:
    static constexpr const char* DEFAULT_CONFIG_NAME = "NewConfig";

    // `current` laid over `master` asset by asset; `master` itself when there is no current deployment.
    static std::shared_ptr<ConfigurationSettingsObject>
    Merge(const std::shared_ptr<ConfigurationSettingsObject>& master,
          const std::shared_ptr<ConfigurationSettingsObject>& current);
    // The asset fields in declaration order.
    static std::vector<std::shared_ptr<IConfigurationObject> ConfigurationSettingsObject::*> GetConfigurationFields();

    std::vector<std::shared_ptr<IConfigurable>> EnumerateConfigurations() const;
    std::vector<std::shared_ptr<IConfigurable>> ConfigurationInstances() const override;
    // Exact class only: a derived class does not match.
    std::shared_ptr<IConfigurable> GetConfigurableInstance(const std::type_info& configurableType) const override;
    std::shared_ptr<IConfigurable> GetConfigurable(const std::type_info& configurationType) const override;
    using IConfigurationSettingsData::GetConfigurable;
    bool ContainsConfiguration(const std::type_info& configurableType) const override;
    std::string DeploymentName() const override;
    std::string CurrentDeployment() const override;
    // An empty name is ignored.
    void ChangeDeploymentName(const std::string& deploymentName) override;
    IConfigurationSettingsData& Data() override;
    void ApplyConfigurations();

    std::shared_ptr<IConfigurationObject> ktServerConfigurationObject;
    std::shared_ptr<IConfigurationObject> fpsMonitorConfigurationObject;
    std::string configurationName = DEFAULT_CONFIG_NAME;
};

void from_json(const Json& json, ConfigurationSettingsObject& settings);

// The asset that names the master deployment and the current one.
class ConfigurationRoot {
public:
    // The content path of the built-in root.
    static constexpr const char* resourcePath = "assets/arts/configuration/_ConfigurationRoot";

    // The loaded root marked as main; see Settings for how the built-in one is found.
    static std::shared_ptr<ConfigurationRoot> MainRoot();
    static void SetMainRoot(std::shared_ptr<ConfigurationRoot> root);
    // The merged settings, kept while the current deployment keeps its name; nothing without a root or a master.
    static std::shared_ptr<ConfigurationSettingsObject> Settings();
    // Reads a root from its JSON form and keeps it among the loaded roots.
    static std::shared_ptr<ConfigurationRoot> Load(const Json& json);

    bool isMainRoot = false;
    std::shared_ptr<ConfigurationSettingsObject> master;
    std::shared_ptr<ConfigurationSettingsObject> current;
};

namespace ConfigurationSettings {

std::shared_ptr<ConfigurationSettingsObject> Instance();

} // namespace ConfigurationSettings

class IConfigurationManager {
public:
    virtual ~IConfigurationManager() = default;
    virtual std::shared_ptr<IConfigurable> GetConfiguration(const std::type_info& configurationType) = 0;
    template <class T>
    std::shared_ptr<T> GetConfiguration() {
        return std::dynamic_pointer_cast<T>(GetConfiguration(typeid(T)));
    }
};

// Hands out a deployment's records by class; nothing for a class it does not hold.
class ConfigurationManager : public IConfigurationManager {
public:
    explicit ConfigurationManager(std::shared_ptr<IConfigurationSettingsData> configurationSource);

    std::shared_ptr<IConfigurable> GetConfiguration(const std::type_info& configurationType) override;
    using IConfigurationManager::GetConfiguration;

    std::shared_ptr<IConfigurationSettingsData> ConfigurationSource;
};

// The configuration properties of a class, each with its setter; a property without one cannot be filled.
class ConfigurationProperties {
public:
    struct Property {
        std::string name;
        const std::type_info* type;
        std::function<void(const std::shared_ptr<IConfigurable>&)> set;
    };

    template <class T>
    ConfigurationProperties& ConfigurationInject(std::string name, std::function<void(std::shared_ptr<T>)> setter) {
        std::function<void(const std::shared_ptr<IConfigurable>&)> set;
        if (setter)
            set = [setter](const std::shared_ptr<IConfigurable>& record) {
                setter(std::dynamic_pointer_cast<T>(record));
            };
        properties.push_back({std::move(name), &typeid(T), std::move(set)});
        return *this;
    }

    std::vector<Property> properties;
};

// An object whose configuration properties the injector fills.
class IConfigurationInjectable : public IInjectionTarget {
public:
    virtual void ListConfigurationProperties(ConfigurationProperties& properties) = 0;
};

// Fills the configuration properties of what a toolkit container makes. The first failure ends the filling.
class ConfigurationInjector : public IPropertyInjector {
public:
    explicit ConfigurationInjector(std::shared_ptr<IConfigurationManager> configurationSource);

    void Inject(IInjectionTarget* injectionTarget) override;

private:
    std::shared_ptr<IConfigurationManager> _configurationSource;
};

// Lays the server's remote settings over the deployment's records. Steps without a body are there for scripts.
class ConfigurationSettingsAdapter {
public:
    // Without a manager, one over the merged settings; without remote settings, empty ones.
    ConfigurationSettingsAdapter(std::shared_ptr<IConfigurationManager> configurationManager,
                                 std::shared_ptr<RemoteConfig> remoteConfig);

    void UpdateConfiguration();

    void ApplyLoadingTips();
    void ApplyAnalyticsConfiguration();
    void ApplyInfraConfigurationData();
    void ApplyFpsMonitoringConfiguration();
    void ApplyAssetBundleBaseConfiguration();
    void ApplyBuildingAssetBundleConfiguration();
    void ApplyRootBuildingCacheConfiguration();
    void ApplyVideoRewardConfigurationData();
    void ApplyFacebookConfiguration();
    void ApplyServerConfiguration();
    void ApplyCommunityLinks();
    void ApplyFeatureFlags();

private:
    std::shared_ptr<IConfigurationManager> _configurationManager;
    std::shared_ptr<RemoteConfig> _remoteConfig;
};

// A deployment kept as JSON texts with their class names, for scripts and tools.
class DeploymentConfiguration : public IDeploymentConfiguration {
public:
    std::string DeploymentName() const override;
    std::vector<std::shared_ptr<IConfigurable>> ConfigurationInstances() const override;
    void ChangeDeploymentName(const std::string& deploymentName) override;
    std::shared_ptr<IConfigurable> GetConfigurableInstance(const std::type_info& configurableType) const override;
    bool ContainsConfiguration(const std::type_info& configurableType) const override;
    void SaveConfigurations();
    void LoadConfigurations();

    std::string _deploymentName;
    std::vector<std::string> SerializedConfigurations;
    std::vector<std::string> SerializedConfigurationTypes;
    std::vector<std::shared_ptr<IConfigurable>> _configurationInstances;
};

template <class T>
void BaseConfigurableApplier<T>::ApplyConfiguration(const std::shared_ptr<IConfigurable>& configurable) {
    ArgumentValidator::AssertNotNull(configurable, "configurable");
    T* typed = dynamic_cast<T*>(configurable.get());
    if (!typed) {
        Log::Error("Unable to cast provided configurable to desirable configurable type " + TypeName(typeid(T)));
        return;
    }
    ApplyConfiguration(*typed);
}
