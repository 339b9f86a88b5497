#pragma once

#include "support/TestServer.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// A BI collector for tests on 127.0.0.1: keeps every report posted to its event path, in the order they arrive. A
// silent one takes the reports and never answers, until it is stopped.
class CollectorStandIn {
public:
    explicit CollectorStandIn(bool silent = false);
    CollectorStandIn(const CollectorStandIn&) = delete;
    ~CollectorStandIn();

    // The address to configure the game with; the event path is added by the game.
    std::string Url() const;
    std::vector<std::string> Reports() const;
    // Called with each report as it arrives, on the server's thread.
    void OnReport(std::function<void(const std::string&)> listener);

private:
    bool silent;
    bool stopping = false;
    mutable std::mutex mutex;
    std::condition_variable stopped;
    std::vector<std::string> reports;
    std::function<void(const std::string&)> listener;
    TestServer host;
};
