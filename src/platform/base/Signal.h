#pragma once

#include "platform/base/Callback.h"

#include <algorithm>
#include <memory>
#include <vector>

// A synchronous, re-entrant list of listeners, called oldest first. A listener added during a dispatch waits for the
// next one; one that is removed, or whose owner dies, is skipped at once. A listener's exception reaches the sender.
template <class... Args>
class Signal {
public:
    using Listener = Callback<void(Args...)>;

    // Adding a listener that is already there does nothing.
    void AddListener(Listener listener) { Add(std::move(listener), false); }
    void AddOnce(Listener listener) { Add(std::move(listener), true); }
    // Replaces all listeners by this one.
    void SetListener(Listener listener) {
        RemoveAllListeners();
        AddListener(std::move(listener));
    }

    void RemoveListener(const Listener& listener) {
        for (const auto& entry : entries)
            if (entry->listener == listener)
                entry->listener = nullptr;
        DropEnded();
    }
    void RemoveAllListeners() {
        for (const auto& entry : entries)
            entry->listener = nullptr;
        entries.clear();
    }

    bool HasListeners() const {
        return std::any_of(entries.begin(), entries.end(), [](const auto& entry) { return bool(entry->listener); });
    }

    void Dispatch(Args... args) const {
        // A listener may change the list or destroy the signal.
        const auto snapshot = entries;
        for (const auto& entry : snapshot) {
            const Listener listener = entry->once ? std::exchange(entry->listener, nullptr) : entry->listener;
            listener(args...);
        }
    }

private:
    struct Entry {
        Listener listener;
        bool once;
    };

    void Add(Listener listener, bool once) {
        DropEnded();
        const auto isSame = [&](const auto& entry) { return entry->listener == listener; };
        if (listener && std::none_of(entries.begin(), entries.end(), isSame))
            entries.push_back(std::make_shared<Entry>(Entry{std::move(listener), once}));
    }

    void DropEnded() {
        std::erase_if(entries, [](const auto& entry) { return !entry->listener; });
    }

    std::vector<std::shared_ptr<Entry>> entries;
};
