/*
 * Keeps the steps of a reset in two lists: preparations, which run first, and releases, which let
 * go of the services.
 */
#include "platform/base/Service.h"

#include <vector>

namespace {

using Steps = std::vector<std::function<void()>>;

Steps preparations;
Steps releases;

void RunNewestFirst(Steps& steps) {
    while (!steps.empty()) {
        // Taken off the list before it runs, as a step may add others.
        const auto step = std::move(steps.back());
        steps.pop_back();
        step();
    }
}

} // namespace

void detail::AtServiceReset(std::function<void()> release) {
    releases.push_back(std::move(release));
}

void BeforeServiceReset(std::function<void()> step) {
    preparations.push_back(std::move(step));
}

void ResetServices() {
    while (!preparations.empty() || !releases.empty()) {
        RunNewestFirst(preparations);
        RunNewestFirst(releases);
    }
}
