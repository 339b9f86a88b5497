/*
 * Keeps package descriptions by name with a holder count, and builds widgets from them. Create and
 * CreateFromUrl both resolve a component through Describe, which prefers the current branch, and
 * pass it to Build. Build picks the registered class or one chosen by "kind", then lets the widget
 * construct itself from the description. Packages must be added before their components can be
 * created, while classes may be registered earlier.
 */
#include "platform/widgets/Packages.h"

#include "platform/content/Assets.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/List.h"
#include "platform/widgets/Visuals.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

void Packages::SetBranch(std::string value) {
    branch = std::move(value);
}

void Packages::AddPackage(const std::string& name) {
    if (auto found = packages.find(name); found != packages.end()) {
        // A package already held is only counted, not loaded again, so each AddPackage needs its
        // own RemovePackage.
        ++found->second.holders;
        return;
    }
    const AssetHandle load = Service<Assets>().Load<JsonAsset>("assets/arts/ui/packages/" + name);
    const Ref<JsonAsset> built = load->Get<JsonAsset>();
    // Thrown before anything is stored, so a failed load leaves no package and no holder behind.
    if (!built)
        throw std::runtime_error("no UI package " + name + ": " + load->Error());
    packages.emplace(name, Loaded{built->value, 1});
}

void Packages::AddPackage(const std::string& name, Json description) {
    if (auto found = packages.find(name); found != packages.end()) {
        // When the name is already held, the description passed in is ignored and the first one
        // stays.
        ++found->second.holders;
        return;
    }
    packages.emplace(name, Loaded{std::move(description), 1});
}

void Packages::RemovePackage(const std::string& name) {
    const auto found = packages.find(name);
    // An unknown name does nothing. Erasing the package also ends the life of the pointers that
    // Describe and DescribeUrl returned into it.
    if (found != packages.end() && --found->second.holders <= 0)
        packages.erase(found);
}

bool Packages::HasPackage(std::string_view name) const {
    return packages.contains(name);
}

int Packages::HolderCount(std::string_view name) const {
    const auto found = packages.find(name);
    return found == packages.end() ? 0 : found->second.holders;
}

void Packages::RegisterClass(std::string url, Factory factory) {
    // A second registration for the same address replaces the first.
    classes[std::move(url)] = std::move(factory);
}

const Json* Packages::Describe(std::string_view package, std::string_view component) const {
    const auto found = packages.find(package);
    if (found == packages.end())
        return nullptr;
    const Json& description = found->second.description;
    // Each lookup that fails, from the branch list down to the component, falls through to the
    // package's own version, so a branch needs to hold only what differs.
    if (!branch.empty())
        if (auto branches = description.find("branches"); branches != description.end())
            if (auto own = branches->find(branch); own != branches->end())
                if (auto item = own->find(component); item != own->end())
                    return &*item;
    const Json& components = description.at("components");
    const auto item = components.find(component);
    return item == components.end() ? nullptr : &*item;
}

const Json* Packages::DescribeUrl(std::string_view url) const {
    for (const auto& [name, loaded] : packages) {
        const std::string id = loaded.description.at("id");
        // A matching prefix isn't final, since one package id may begin with another; if no
        // component fits the rest, the search goes on.
        if (!url.starts_with("ui://" + id))
            continue;
        const std::string_view item = url.substr(5 + id.size());
        // The item id is matched among the package's own components, then resolved by name through
        // Describe so that the branch's version can win.
        for (const auto& [component, description] : loaded.description.at("components").items())
            if (description.at("id") == item)
                return Describe(name, component);
    }
    return nullptr;
}

// Lists the package's own components only; one that exists just in a branch is not named. An
// unknown package gives an empty list.
std::vector<std::string> Packages::ComponentNames(std::string_view package) const {
    std::vector<std::string> names;
    if (const auto found = packages.find(package); found != packages.end())
        for (const auto& [component, description] : found->second.description.at("components").items())
            names.push_back(component);
    return names;
}

std::unique_ptr<Container> Packages::Create(std::string_view package, std::string_view component) {
    const Json* description = Describe(package, component);
    // The find needs no check, because a description was found only if the package is there.
    return description ? Build(packages.find(package)->second.description, *description) : nullptr;
}

std::unique_ptr<Container> Packages::CreateFromUrl(std::string_view url) {
    for (const auto& [name, loaded] : packages) {
        const std::string id = loaded.description.at("id");
        if (!url.starts_with("ui://" + id))
            continue;
        const std::string_view item = url.substr(5 + id.size());
        for (const auto& [component, description] : loaded.description.at("components").items())
            if (description.at("id") == item)
                return Create(name, component);
    }
    return nullptr;
}

std::unique_ptr<Container> Packages::Build(const Json& package, const Json& component) {
    // The address uses the id inside the chosen description, so a branch's version must carry the
    // same id as the package's own to get the same registered class.
    const std::string url = "ui://" + package.at("id").get<std::string>() + component.at("id").get<std::string>();
    std::unique_ptr<Container> built;
    // A registered class wins over "kind", which is then not read here.
    if (const auto bound = classes.find(url); bound != classes.end()) {
        built = bound->second();
    } else {
        const std::string kind = component.value("kind", std::string("component"));
        if (kind == "button")
            built = std::make_unique<Button>();
        else if (kind == "progress")
            built = std::make_unique<ProgressBar>();
        else if (kind == "slider")
            built = std::make_unique<Slider>();
        else if (kind == "label")
            built = std::make_unique<Label>();
        else
            built = std::make_unique<Container>();
    }
    // Works on a copy because the stored description is shared by later builds and must not gain
    // these keys.
    Json description = component;
    description["package"] = package.at("name");
    description["url"] = url;
    built->SetName(component.value("name", std::string()));
    built->ConstructFromDescription(description);
    return built;
}

std::unique_ptr<Loader> Packages::MakeLoader() const {
    return loaderClass ? loaderClass() : std::make_unique<Loader>();
}
