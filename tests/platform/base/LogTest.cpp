/*
 * Checks that a failure in one log outlet, be it an unwritable stream, a throwing observer or a
 * throwing handler, reaches neither the code that logs nor the other outlets. Handler and
 * observers are registered through Log itself, so each test keeps the handler it replaces and puts
 * it back before it ends.
 */
#include "platform/base/Log.h"
#include "platform/base/LogLine.h"

#include <gmock/gmock.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <unistd.h>

using testing::ElementsAre;

namespace {

using File = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

// A stream whose every write fails, as the standard error does on a full disk or once it is closed.
File Unwritable(bool closed) {
    File file(closed ? std::tmpfile() : std::fopen("/dev/full", "w"), &std::fclose);
    if (file) {
        // Without a buffer each write goes straight to the descriptor, so it fails during the
        // write and not at a later flush.
        std::setvbuf(file.get(), nullptr, _IONBF, 0);
        // Only the descriptor is closed; the FILE object stays allocated, so WriteLine still gets
        // a valid pointer whose writes fail.
        if (closed)
            ::close(::fileno(file.get()));
    }
    return file;
}

TEST(Log, AnOutletThatCannotWriteKeepsItsFailureAndTheOthersStillSeeTheLine) {
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "full");
        const File out = Unwritable(closed);
        ASSERT_TRUE(out);
        std::vector<std::string> seen;
        const int first = Log::AddObserver([&](const Log::Entry& entry) { Log::WriteLine(out.get(), entry); });
        const int throwing = Log::AddObserver([](const Log::Entry&) { throw std::runtime_error("observer failed"); });
        const int counting = Log::AddObserver([&](const Log::Entry& entry) { seen.push_back(entry.text); });
        std::vector<std::string> handled;
        Log::Handler before = Log::SetHandler([&](const Log::Entry& entry) {
            handled.push_back(entry.text);
            Log::WriteLine(out.get(), entry);
        });

        EXPECT_NO_THROW(Log::Error("the disk is full"));
        EXPECT_NO_THROW(Log::Info("and the game plays on"));
        EXPECT_NO_THROW(Log::Exception(std::runtime_error("even for a failure")));

        // The handler and two observers capture locals of this iteration by reference, so they
        // have to go before those locals do.
        Log::SetHandler(std::move(before));
        for (const int id : {first, throwing, counting})
            Log::RemoveObserver(id);
        EXPECT_THAT(seen,
                    ElementsAre("the disk is full", "and the game plays on", "runtime_error: even for a failure"));
        EXPECT_EQ(handled, seen);
    }
}

TEST(Log, AHandlerThatThrowsDoesNotReachTheWriter) {
    Log::Handler before = Log::SetHandler([](const Log::Entry&) { throw std::runtime_error("handler failed"); });
    EXPECT_NO_THROW(Log::Warning("a warning"));
    Log::SetHandler(std::move(before));
}

} // namespace
