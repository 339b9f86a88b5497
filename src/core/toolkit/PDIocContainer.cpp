/*
 * Resolves types to objects and runs the property injectors. A lookup falls back to the mapping's
 * construct function, which resolves its dependencies through the same container and stores what
 * it makes.
 */
#include "core/toolkit/PDIocContainer.h"

#include <algorithm>
#include <typeindex>

void PDIocContainer::RegisterPropertyInjector(std::shared_ptr<IPropertyInjector> injector) {
    ArgumentValidator::AssertNotNull(injector, "injector");
    if (std::find(_propertyInjectors.begin(), _propertyInjectors.end(), injector) == _propertyInjectors.end())
        _propertyInjectors.push_back(std::move(injector));
}

std::any PDIocContainer::GetObject(const std::type_info& sourceType) {
    // A kept object wins, so a mapping registered after the first resolution changes nothing for
    // that type.
    if (const auto created = _createdConcretes.find(std::type_index(sourceType)); created != _createdConcretes.end())
        return created->second;
    const auto mapping = _registeredTypes.find(std::type_index(sourceType));
    if (mapping == _registeredTypes.end())
        throw std::logic_error("Unable to create since " + TypeName(sourceType) + " it is not registered");
    // Copied: resolving a dependency may add mappings.
    const auto construct = mapping->second.construct;
    return construct(*this);
}

// True does not promise success: construction may still throw over a dependency further down.
bool PDIocContainer::CouldHaveInstance(const std::type_info& requestedType) const {
    return _createdConcretes.contains(std::type_index(requestedType)) ||
           _registeredTypes.contains(std::type_index(requestedType));
}

void PDIocContainer::InjectProperties(IInjectionTarget* injectionTarget) {
    if (!injectionTarget)
        return;
    // Copied, so an injector that registers another one while running does not disturb this loop;
    // the new one serves later objects.
    const auto injectors = _propertyInjectors;
    for (const auto& injector : injectors)
        injector->Inject(injectionTarget);
}
