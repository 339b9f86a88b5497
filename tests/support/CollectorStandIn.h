#pragma once

#include "support/TestServer.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

// A BI collector for tests on 127.0.0.1: keeps every report posted to its event path, in the order they arrive, and
// answers the user-group queries with the groups it is given. A silent one takes reports and queries and never
// answers, until it is stopped.
class CollectorStandIn {
public:
    explicit CollectorStandIn(bool silent = false);
    CollectorStandIn(const CollectorStandIn&) = delete;
    ~CollectorStandIn();

    // The address to configure the game with; the event path is added by the game.
    std::string Url() const;
    std::vector<std::string> Reports() const;
    // The bodies of the user-group queries.
    std::vector<std::string> GroupQueries() const;
    // How the user-group queries are answered from now on: a status and a body.
    void AnswerGroups(int status, std::string body);
    // The body of a good answer that names these groups.
    static std::string GroupAnswer(const std::vector<std::string>& groupIds);
    // Called with each report as it arrives, on the server's thread.
    void OnReport(std::function<void(const std::string&)> listener);
    // Called with each user-group query as it arrives, on the server's thread.
    void OnGroupQuery(std::function<void(const std::string&)> listener);

private:
    bool silent;
    bool stopping = false;
    mutable std::mutex mutex;
    std::condition_variable stopped;
    std::vector<std::string> reports;
    std::vector<std::string> groupQueries;
    int groupStatus = 200;
    std::string groupBody = GroupAnswer({});
    std::function<void(const std::string&)> listener;
    std::function<void(const std::string&)> groupListener;
    TestServer host;
};
