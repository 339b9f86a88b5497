// A BI collector for journeys: listens on 127.0.0.1, writes its address to a file once it listens and appends every
// report it is sent to a file, one line each, until it is stopped. It answers user-group queries with the groups it
// is given, and can append the queries to a file of their own. A silent one never answers.

#include "support/CollectorStandIn.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

namespace {

std::atomic<bool> stopping = false;

constexpr int collectorFailure = 1;

// Reads the options and takes reports until a signal comes; returns the exit status.
int Collect(int argc, char** argv) {
    CLI::App app("Takes BI reports like the collector", "dovecroft-test-collector");
    std::string addressFile, recordFile, groupsFile;
    std::vector<std::string> groups;
    bool silent = false;
    app.add_option("--address-file", addressFile, "Where to write the address once listening")->required();
    app.add_option("--record", recordFile, "Where to append the reports")->required();
    app.add_option("--record-groups", groupsFile, "Where to append the user-group queries");
    app.add_option("--groups", groups, "The group ids that user-group answers name")->delimiter(',');
    app.add_flag("--silent", silent, "Take reports without ever answering");
    CLI11_PARSE(app, argc, argv);

    std::ofstream record(recordFile, std::ios::app);
    CollectorStandIn collector(silent);
    collector.OnReport([&record](const std::string& body) { record << body << std::endl; });
    collector.AnswerGroups(200, CollectorStandIn::GroupAnswer(groups));
    std::ofstream groupRecord;
    if (!groupsFile.empty()) {
        groupRecord.open(groupsFile, std::ios::app);
        collector.OnGroupQuery([&groupRecord](const std::string& body) { groupRecord << body << std::endl; });
    }
    std::ofstream(addressFile) << collector.Url() << std::endl;
    std::signal(SIGTERM, [](int) { stopping = true; });
    std::signal(SIGINT, [](int) { stopping = true; });
    while (!stopping)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return 0;
}

} // namespace

// Whatever escapes the collector, of any kind, ends it with a line and a failure status rather than an abort.
int main(int argc, char** argv) {
    try {
        return Collect(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "dovecroft-test-collector: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "dovecroft-test-collector: the collector stopped on an unknown error\n");
    }
    return collectorFailure;
}
