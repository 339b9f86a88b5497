/*
 * Finds, makes and shares what keys are bound to. A lookup tries this binder's own entries first
 * and then the shared table, and Resolve turns the entry into an instance. A shared entry sits in
 * both lists as the same object, so a singleton made through one context is the one that the
 * others receive.
 */
#include "platform/inject/Binder.h"

#include <algorithm>

void Binder::Unbind(const std::type_info& type, std::string_view name) {
    const auto matches = [&](const std::shared_ptr<Entry>& entry) {
        return entry->type == std::type_index(type) && entry->name == name;
    };
    const auto mine = std::find_if(own.begin(), own.end(), matches);
    if (mine == own.end())
        return;
    // Compares pointers, not keys, so a shared binding that another binder made under the same key
    // stays. It must come before the erase below, which invalidates the iterator.
    std::erase(shared->entries, *mine);
    own.erase(mine);
}

Binder::Entry* Binder::Find(const std::type_info& type, std::string_view name) const {
    const auto matches = [&](const std::shared_ptr<Entry>& entry) {
        return entry->type == std::type_index(type) && entry->name == name;
    };
    if (const auto mine = std::find_if(own.begin(), own.end(), matches); mine != own.end())
        return mine->get();
    const auto& entries = shared->entries;
    const auto found = std::find_if(entries.rbegin(), entries.rend(), matches);
    return found == entries.rend() ? nullptr : found->get();
}

Binder::Entry& Binder::Require(const std::type_info& type, std::string_view name) const {
    Entry* entry = Find(type, name);
    if (!entry) {
        std::string key = TypeName(type);
        if (!name.empty())
            key += " named " + std::string(name);
        throw InjectionError("Nothing is bound to " + key);
    }
    return *entry;
}

std::shared_ptr<void> Binder::Resolve(Entry& entry) {
    // Fixed values have no maker and return as they are, and so does a key bound to nothing yet,
    // whose instance is still empty.
    if (!entry.make || (entry.singleton && entry.made))
        return entry.instance;
    std::shared_ptr<void> made = entry.make();
    if (entry.singleton) {
        // Kept before it is injected, so that what it is injected with may ask for it in turn.
        entry.instance = made;
        entry.made = true;
    }
    // The entry may be replaced while the instance is injected; the maker's copy stays valid.
    if (const auto inject = entry.inject)
        inject(*this, made.get());
    return made;
}

void Binder::Share(const std::shared_ptr<Entry>& entry) {
    // Whoever shares a key last wins in the table; the earlier binder still finds its own entry
    // first.
    std::erase_if(shared->entries, [&](const std::shared_ptr<Entry>& other) {
        return other->type == entry->type && other->name == entry->name;
    });
    shared->entries.push_back(entry);
}
