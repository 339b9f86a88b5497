#pragma once

#include "platform/base/Json.h"

#include "platform/base/Object.h"
#include "platform/base/Service.h"
#include "platform/widgets/Container.h"
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

// The designed packages of the widget toolkit and the classes bound to their items. A package is added by name and
// counted: each window that shows it holds it, and it goes when the last lets go. Packages are built content, read
// through Assets from "ui/packages/<name>"; a language branch replaces the components it has its own version of.
class Loader;

class Packages : public Object {
public:
    using Factory = std::function<std::unique_ptr<Container>()>;

    // A branch such as "chs"; components of the branch win over the package's own from now on.
    void SetBranch(std::string branch);
    const std::string& Branch() const { return branch; }

    // Throws std::runtime_error when the package cannot be read.
    void AddPackage(const std::string& name);
    // Adds a package from a description already read, as bundles and tests hand them over.
    void AddPackage(const std::string& name, Json description);
    void RemovePackage(const std::string& name);
    bool HasPackage(std::string_view name) const;
    int HolderCount(std::string_view name) const;

    // Every object made for the item from now on is of the class, whether or not its package is there yet.
    void RegisterClass(std::string url, Factory factory);
    template <class T>
    void Register(std::string url) {
        RegisterClass(std::move(url), [] { return std::make_unique<T>(); });
    }

    // The class of every loader made from now on, which decides how loaders fetch their pictures; the toolkit's own
    // Loader while none is set.
    void SetLoaderClass(std::function<std::unique_ptr<Loader>()> factory) { loaderClass = std::move(factory); }
    std::unique_ptr<Loader> MakeLoader() const;

    // A built component, or null when its package or the component is absent.
    std::unique_ptr<Container> Create(std::string_view package, std::string_view component);
    std::unique_ptr<Container> CreateFromUrl(std::string_view url);
    // The same as its bound class; throws WidgetCastError when the item is built as another class.
    template <class T>
    std::unique_ptr<T> CreateAs(std::string_view package, std::string_view component) {
        std::unique_ptr<Container> made = Create(package, component);
        if (!made)
            return nullptr;
        T& typed = made->Cast<T>();
        // The typed pointer takes the ownership over.
        [[maybe_unused]] Container* const released = made.release();
        return std::unique_ptr<T>(&typed);
    }
    // The description of a component, or null.
    const Json* Describe(std::string_view package, std::string_view component) const;
    const Json* DescribeUrl(std::string_view url) const;
    // The names of a package's components in order.
    std::vector<std::string> ComponentNames(std::string_view package) const;

private:
    struct Loaded {
        Json description;
        int holders = 0;
    };
    std::unique_ptr<Container> Build(const Json& package, const Json& component);

    std::string branch;
    std::map<std::string, Loaded, std::less<>> packages;
    std::map<std::string, Factory, std::less<>> classes;
    std::function<std::unique_ptr<Loader>()> loaderClass;
};
