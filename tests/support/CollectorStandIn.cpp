#include "support/CollectorStandIn.h"

CollectorStandIn::CollectorStandIn(bool silent) : silent(silent) {
    host.server.Post("/api/eventReport", [this](const httplib::Request& request, httplib::Response& response) {
        std::unique_lock lock(mutex);
        reports.push_back(request.body);
        if (listener)
            listener(request.body);
        if (this->silent)
            stopped.wait(lock, [this] { return stopping; });
        response.set_content("{\"code\":0}", "application/json");
    });
    host.Start();
}

CollectorStandIn::~CollectorStandIn() {
    {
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
