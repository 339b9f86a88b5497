/*
 * Drives the shared download manager in two ways: with the real web helper against a local HTTP
 * server, and with a scripted helper that answers on command, so that time-outs and scheduling
 * need no network or waiting. An agent helper must be added before a download can be queued, and
 * queued work moves only when Update runs. Data is gathered in a file named after the target plus
 * .download, and the target changes only after a success. The speed counter and the scene
 * component that sets the manager up are checked on their own.
 */
#include "app/download/ZDownloadManager.h"
#include "app/download/ZDownloadComponent.h"
#include "platform/base/Service.h"
#include "platform/scene/SceneObject.h"
#include "support/Frames.h"
#include "support/TempFolder.h"
#include "support/TestServer.h"

#include <chrono>
#include <fstream>
#include <gmock/gmock.h>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// 1700 bytes whose letter changes at 1000, the offset where the resuming tests cut it, so that
// bytes joined at the wrong place do not compare equal.
const std::string fileBody = std::string(1000, 'a') + std::string(700, 'b');

std::string ReadWhole(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

void WriteWhole(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Records the manager's events.
struct Events : Object {
    void Listen(ZDownloadManager& manager) {
        manager.AddDownloadStart(
            {this, [this](ZDownloadManager*, const ZDownloadEventArgs& e) { started.push_back(e.SerialId); }});
        manager.AddDownloadSuccess({this, [this](ZDownloadManager*, const ZDownloadEventArgs& e) {
                                        succeeded.push_back(e.SerialId);
                                        lengths.push_back(e.CurrentLength);
                                    }});
        manager.AddDownloadFailure(
            {this, [this](ZDownloadManager*, const ZDownloadEventArgs& e) { failures.push_back(e.ErrorMessage); }});
    }
    std::vector<int> started, succeeded, lengths;
    std::vector<std::string> failures;
};

// A helper that answers only when a test tells it to.
class ScriptedHelper : public ZDownloadAgentHelperBase {
public:
    void AddDownloadAgentHelperUpdate(DownloadAgentHelperEvent::Listener handler) override {
        update.AddListener(std::move(handler));
    }
    void RemoveDownloadAgentHelperUpdate(const DownloadAgentHelperEvent::Listener& handler) override {
        update.RemoveListener(handler);
    }
    void AddDownloadAgentHelperComplete(DownloadAgentHelperEvent::Listener handler) override {
        complete.AddListener(std::move(handler));
    }
    void RemoveDownloadAgentHelperComplete(const DownloadAgentHelperEvent::Listener& handler) override {
        complete.RemoveListener(handler);
    }
    void AddDownloadAgentHelperError(DownloadAgentHelperEvent::Listener handler) override {
        error.AddListener(std::move(handler));
    }
    void RemoveDownloadAgentHelperError(const DownloadAgentHelperEvent::Listener& handler) override {
        error.RemoveListener(handler);
    }
    // Notes the request and answers nothing; a request that starts at an offset is noted as
    // uri@offset, so a resumed download differs from a whole one.
    void Download(const std::string& uri, const std::any&) override { asked.push_back(uri); }
    void Download(const std::string& uri, int from, const std::any&) override {
        asked.push_back(uri + "@" + std::to_string(from));
    }
    void Reset() override { ++resets; }

    void Progress(int length) { update.Dispatch(this, ZDownloadAgentHelperEventArgs(length, nullptr, 0.5f)); }
    // The claimed length is passed apart from the bytes, so that a test can make the two disagree.
    void Complete(const std::string& bytes, int length) {
        complete.Dispatch(this, ZDownloadAgentHelperEventArgs(length, std::make_shared<std::string>(bytes), 1));
    }

    DownloadAgentHelperEvent update, complete, error;
    std::vector<std::string> asked;
    int resets = 0;
};

class ZDownloadTest : public testing::Test {
protected:
    void SetUp() override {
        server.server.Get("/file", [this](const httplib::Request& request, httplib::Response& response) {
            // An absent Range header is recorded as an empty string, which is how a download from
            // the first byte shows in ranges.
            ranges.push_back(request.get_header_value("Range"));
            response.set_content(fileBody, "application/octet-stream");
        });
        server.server.Get("/whole", [this](const httplib::Request& request, httplib::Response& response) {
            // A server that does not do ranges: the whole file, whatever was asked.
            ranges.push_back(request.get_header_value("Range"));
            // httplib cuts the body to the ranges held in the request after the handler returns,
            // so emptying them makes it send all 1700 bytes; the cast is needed because handlers
            // get the request as const.
            const_cast<httplib::Request&>(request).ranges.clear();
            response.set_content(fileBody, "application/octet-stream");
        });
        server.server.Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("<html>not here</html>", "text/html");
        });
        server.Start();
        events.Listen(manager());
    }

    static ZDownloadManager& manager() { return ZDownloadManager::Instance(); }

    Handle<ScriptedHelper> AddScriptedHelper() {
        const Handle<ScriptedHelper> helper = SceneObject::Create("helper")->AddComponent<ScriptedHelper>();
        manager().AddDownloadAgentHelper(helper);
        return helper;
    }

    void AddWebHelper() {
        manager().AddDownloadAgentHelper(
            SceneObject::Create("web helper")->AddComponent<ZDownloadWebRequestAgentHelper>());
    }

    // Frames until every task has ended, as a user of the service runs them.
    void RunUntilIdle() {
        // Waiting tasks count as well as running ones, so the queue is drained and not just its
        // first task. The limit of 400 rounds, with 5 ms of sleep in each, gives up after at least
        // two seconds; the caller's checks then show what did not finish.
        for (int i = 0; i < 400 && manager().WorkingAgentCount() + manager().WaitingTaskCount() > 0; ++i) {
            RunFrames();
            // No download component is created in this fixture, so the manager is updated by hand
            // after each frame.
            manager().Update(1.0f / 60, 1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    TempFolder folder;
    TestServer server;
    Events events;
    std::vector<std::string> ranges;
};

TEST_F(ZDownloadTest, AWholeDownloadCreatesTheFolderAndReplacesTheTargetOnlyOnSuccess) {
    AddWebHelper();
    const fs::path target = folder.Path() / "new" / "deep" / "file.bin";
    const int id = manager().AddDownload(target.string(), server.Url("/file"));
    RunUntilIdle();
    EXPECT_EQ(ReadWhole(target), fileBody);
    EXPECT_FALSE(fs::exists(target.string() + ".download"));
    EXPECT_THAT(events.succeeded, testing::ElementsAre(id));
    EXPECT_THAT(events.lengths, testing::ElementsAre(static_cast<int>(fileBody.size())));
    EXPECT_THAT(ranges, testing::ElementsAre(""));

    WriteWhole(target, "old contents");
    manager().AddDownload(target.string(), server.Url("/missing"));
    RunUntilIdle();
    EXPECT_EQ(ReadWhole(target), "old contents");
}

TEST_F(ZDownloadTest, APartialFileResumesFromItsLength) {
    AddWebHelper();
    const fs::path target = folder.Path() / "file.bin";
    WriteWhole(target.string() + ".download", fileBody.substr(0, 1000));
    manager().AddDownload(target.string(), server.Url("/file"));
    RunUntilIdle();
    EXPECT_THAT(ranges, testing::ElementsAre("bytes=1000-"));
    EXPECT_EQ(ReadWhole(target), fileBody);
    // The reported length is the whole file, 1000 bytes found on disk plus 700 received, not just
    // the part that was transferred.
    EXPECT_THAT(events.lengths, testing::ElementsAre(static_cast<int>(fileBody.size())));
}

TEST_F(ZDownloadTest, AWholeAnswerToARangeRequestStartsTheFileAgain) {
    AddWebHelper();
    const fs::path target = folder.Path() / "file.bin";
    WriteWhole(target.string() + ".download", fileBody.substr(0, 1000));
    manager().AddDownload(target.string(), server.Url("/whole"));
    RunUntilIdle();
    EXPECT_THAT(ranges, testing::ElementsAre("bytes=1000-"));
    // Appending the whole answer to the 1000 bytes on disk would give 2700 bytes, so the partial
    // file has to be discarded first.
    EXPECT_EQ(ReadWhole(target), fileBody);
    EXPECT_TRUE(events.failures.empty());
}

TEST_F(ZDownloadTest, AnErrorStatusFailsAndKeepsTheTargetAndThePartialFile) {
    AddWebHelper();
    const fs::path target = folder.Path() / "file.bin";
    WriteWhole(target, "installed");
    WriteWhole(target.string() + ".download", "part");
    manager().AddDownload(target.string(), server.Url("/missing"));
    RunUntilIdle();
    EXPECT_THAT(events.failures, testing::ElementsAre(testing::HasSubstr("404")));
    EXPECT_TRUE(events.succeeded.empty());
    EXPECT_EQ(ReadWhole(target), "installed");
    // The HTML page sent with the 404 must not end up in the partial file, or a later resume would
    // continue from damaged data.
    EXPECT_EQ(ReadWhole(target.string() + ".download"), "part");
}

TEST_F(ZDownloadTest, OnlyInactivityTimesOutAndLengthsMustAgreeAtTheEnd) {
    const Handle<ScriptedHelper> helper = AddScriptedHelper();
    manager().SetTimeout(2);
    const fs::path target = folder.Path() / "file.bin";
    const int id = manager().AddDownload(target.string(), "http://host/file");
    // An update of zero length hands the queued task to the agent without letting any time count
    // towards the time-out.
    manager().Update(0, 0);
    ASSERT_EQ(manager().GetWorkTaskForSerialId(id)->Status, ZTaskStatus::Doing);
    manager().Update(1.5f, 1.5f);
    // Progress restarts the idle time. It had reached 1.5 of the 2 allowed; from 0 it goes to 1.5,
    // then 1.75, and fails at exactly 2, so reaching the limit is enough.
    helper->Progress(10);
    manager().Update(1.5f, 1.5f);
    manager().Update(0.25f, 0.25f);
    EXPECT_TRUE(events.failures.empty());
    manager().Update(0.25f, 0.25f);
    EXPECT_THAT(events.failures, testing::ElementsAre("Timeout"));
    EXPECT_EQ(helper->resets, 1);

    // Three bytes arrive but the transfer claims four.
    manager().AddDownload(target.string(), "http://host/file");
    manager().Update(0, 0);
    manager().Update(0, 0);
    helper->Complete("abc", 4);
    EXPECT_EQ(events.failures.back(), "Internal download error.");
    EXPECT_FALSE(fs::exists(target));
}

TEST_F(ZDownloadTest, TasksRunByPriorityThenOrderOnFreeAgentsOnlyWhenUpdated) {
    std::vector<Handle<ScriptedHelper>> helpers{AddScriptedHelper(), AddScriptedHelper(), AddScriptedHelper()};
    std::vector<int> ids;
    for (int i = 0; i < 5; ++i)
        ids.push_back(manager().AddDownload((folder.Path() / std::to_string(i)).string(), "http://host/f"));
    const int urgent = manager().AddDownload((folder.Path() / "urgent").string(), "http://host/u", 5);
    EXPECT_EQ(urgent, ids.back() + 1);
    EXPECT_TRUE(events.started.empty());

    manager().Update(0, 0);
    // The priority of 5 puts the last task first; those with the default priority follow in the
    // order they were added.
    EXPECT_THAT(events.started, testing::ElementsAre(urgent, ids[0], ids[1]));
    EXPECT_EQ(manager().WaitingTaskCount(), 3);

    // A removed running task ends without a failure; its agent takes the next task at the next update.
    EXPECT_TRUE(manager().RemoveDownload(ids[0]));
    EXPECT_FALSE(manager().RemoveDownload(9999));
    manager().Update(0, 0);
    EXPECT_THAT(events.started, testing::ElementsAre(urgent, ids[0], ids[1], ids[2]));
    EXPECT_TRUE(events.failures.empty());

    // A new time-out holds only for what is queued afterwards.
    manager().SetTimeout(1);
    // Five seconds exceed the new limit of 1, yet none of the earlier tasks fails, running or
    // waiting.
    manager().Update(5, 5);
    EXPECT_TRUE(events.failures.empty());
    const int late = manager().AddDownload((folder.Path() / "late").string(), "http://host/l", 9);
    manager().RemoveAllDownload();
    EXPECT_EQ(manager().WaitingTaskCount(), 0);
    EXPECT_EQ(manager().FreeAgentCount(), 3);
    EXPECT_FALSE(manager().GetTaskForSerialId(late));
}

TEST_F(ZDownloadTest, InvalidCallsSayWhatIsWrong) {
    // Returns the exception's text, or a fixed text when nothing is thrown, so that a missing
    // exception shows up as a failed comparison.
    const auto messageOf = [](const std::function<void()>& call) -> std::string {
        try {
            call();
        } catch (const std::exception& failure) {
            return failure.what();
        }
        return "no failure";
    };
    // Has to come before the helper is added, because this error appears only while the manager
    // has no agent.
    EXPECT_EQ(messageOf([] { manager().AddDownload("path", "http://host/f"); }), "You must add download agent first.");
    AddScriptedHelper();
    EXPECT_EQ(messageOf([] { manager().AddDownload("", "http://host/f"); }), "Download path is invalid.");
    EXPECT_EQ(messageOf([] { manager().AddDownload("path", ""); }), "Download uri is invalid.");
    EXPECT_EQ(messageOf([] { ZDownloadAgent agent{Handle<ZDownloadAgentHelperBase>()}; }),
              "Download agent helper is invalid.");
    EXPECT_EQ(messageOf([] { ZDownloadCounter(0, 1); }), "Update interval is invalid.");
    EXPECT_EQ(messageOf([] { ZDownloadCounter(1, -1); }), "Record interval is invalid.");
}

TEST(ZDownloadCounter, SpeedIsTheLastRecordIntervalsBytesOverTheMeasuredTime) {
    ZDownloadCounter counter(1, 30);
    // Time before the first record is not measured: with these 10 seconds the first speed would be
    // 2000 / 10.5, about 190, and not 2000 / 0.5 = 4000.
    counter.Update(10, 10);
    counter.RecordDownloadedLength(2000);
    counter.RecordDownloadedLength(0);
    counter.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(counter.CurrentSpeed(), 4000);
    // Recomputed once a second over the time measured so far.
    counter.Update(0.5f, 0.5f);
    EXPECT_FLOAT_EQ(counter.CurrentSpeed(), 2000);
    counter.Update(0.5f, 0.5f);
    // 1.5 seconds are measured by now, which would give about 1333, but a full second has not
    // passed since the last computation, so 2000 / 1 stands.
    EXPECT_FLOAT_EQ(counter.CurrentSpeed(), 2000);
    // The record is now 30.5 seconds old, past the record interval of 30, so it no longer counts
    // and the speed falls to 0.
    counter.Update(29, 29);
    EXPECT_FLOAT_EQ(counter.CurrentSpeed(), 0);
}

TEST(ZDownloadComponentTest, MakesItsHelpersUnderTheInstanceRootAndConfiguresTheManager) {
    const Handle<SceneObject> object = SceneObject::Create("Downloads");
    // Kept inactive until m_Timeout is set, so that the component starts with 12 and can hand it
    // to the manager.
    object->SetActive(false);
    const Handle<ZDownloadComponent> component = object->AddComponent<ZDownloadComponent>();
    component->m_Timeout = 12;
    object->SetActive(true);
    RunFrames();
    EXPECT_EQ(component->TotalAgentCount(), 3);
    EXPECT_EQ(ZDownloadManager::Instance().Timeout(), 12);
    const Handle<SceneObject> root = object->Find("Download Agent Instances");
    ASSERT_TRUE(root);
    EXPECT_TRUE(root->Find("Download Agent Helper - 2"));
    EXPECT_EQ(ZDownloadComponent::Instance().Get(), component.Get());
}

} // namespace
