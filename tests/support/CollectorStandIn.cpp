/*
 * Runs a local HTTP server that notes the body of each event report and group query and answers
 * it, or, when silent, holds the request until destruction. Server threads and the test share the
 * notes, listeners and prepared answer under one mutex, so the getters return copies.
 */
#include "support/CollectorStandIn.h"

#include <nlohmann/json.hpp>

CollectorStandIn::CollectorStandIn(bool silent) : silent(silent) {
    host.server.Post("/api/eventReport", [this](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex);
        reports.push_back(request.body);
        // Called with the lock held, so a listener must not call Reports or any other method that
        // takes it.
        if (listener)
            listener(request.body);
        // The constructor's parameter of the same name hides the member and is not captured, hence
        // the explicit this.
        if (this->silent)
            stopped.wait(lock, [this] { return stopping; });
        response.set_content("{\"code\":0}", "application/json");
    });
    host.server.Post("/api/getUserGroup", [this](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex);
        groupQueries.push_back(request.body);
        if (groupListener)
            groupListener(request.body);
        if (this->silent)
            stopped.wait(lock, [this] { return stopping; });
        response.status = groupStatus;
        response.set_content(groupBody, "application/json");
    });
    host.Start();
}

CollectorStandIn::~CollectorStandIn() {
    {
        // Set under the lock, so that a handler about to wait cannot miss the wake-up and hang.
        const std::lock_guard lock(mutex);
        stopping = true;
    }
    stopped.notify_all();
}

std::string CollectorStandIn::Url() const {
    return host.Url();
}

std::vector<std::string> CollectorStandIn::Reports() const {
    const std::lock_guard lock(mutex);
    return reports;
}

void CollectorStandIn::OnReport(std::function<void(const std::string&)> listener) {
    const std::lock_guard lock(mutex);
    this->listener = std::move(listener);
}

std::vector<std::string> CollectorStandIn::GroupQueries() const {
    const std::lock_guard lock(mutex);
    return groupQueries;
}

void CollectorStandIn::AnswerGroups(int status, std::string body) {
    const std::lock_guard lock(mutex);
    groupStatus = status;
    groupBody = std::move(body);
}

// For the group "a" this gives {"code":0,"data":{"groupIds":["a"]}}.
std::string CollectorStandIn::GroupAnswer(const std::vector<std::string>& groupIds) {
    return nlohmann::json{{"code", 0}, {"data", {{"groupIds", groupIds}}}}.dump();
}

void CollectorStandIn::OnGroupQuery(std::function<void(const std::string&)> listener) {
    const std::lock_guard lock(mutex);
    groupListener = std::move(listener);
}
