/*
 * Tests the data folder and the settings file stored in it, on real files in temporary folders.
 * Opening gives either a folder or an error text, and names passed to the folder are relative to
 * it. Settings read their file when they are constructed, keep changes in memory and write them on
 * a flush or when the application quits. A settings file that cannot be used is renamed, not
 * overwritten. Tests that reach the folder through its service open it as one first.
 */
#include "platform/content/DataFolder.h"
#include "platform/base/Application.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "support/FullDisk.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <fmt/format.h>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(DataFolder, ReplacesAFileWholeAndRefusesNamesOutsideItself) {
    TempFolder temp;
    const auto opened = DataFolder::Open(temp.Path() / "data");
    ASSERT_TRUE(opened.folder) << opened.error;
    const DataFolder& folder = *opened.folder;

    EXPECT_TRUE(folder.WriteAtomically("saves/userData42", "first"));
    EXPECT_TRUE(folder.WriteAtomically("saves/userData42", "second"));
    EXPECT_EQ(folder.Read("saves/userData42"), "second");
    // Also shows that replacing the file left no temporary file beside it.
    EXPECT_THAT(folder.List("saves"), testing::ElementsAre("userData42"));
    EXPECT_TRUE(folder.Append("saves/log", "a"));
    EXPECT_TRUE(folder.Append("saves/log", "b"));
    EXPECT_EQ(folder.Read("saves/log"), "ab");
    // The folder "old" does not exist yet, so moving has to create it; Delete then removes it
    // together with the file inside.
    EXPECT_TRUE(folder.Move("saves/log", "old/log"));
    EXPECT_FALSE(folder.Exists("saves/log"));
    EXPECT_TRUE(folder.Delete("old"));
    EXPECT_FALSE(folder.Read("old/log"));

    // The third name goes down one level and up two, so it ends outside although it starts inside.
    for (const char* name : {"../outside", "/etc/passwd", "saves/../../outside", ""})
        EXPECT_THROW(folder.PathOf(name), std::invalid_argument) << name;
    EXPECT_FALSE(fs::exists(temp.Path() / "outside"));
}

TEST(DataFolder, RemovesWhatInterruptedWritesOfEndedProcessesLeftBehind) {
    TempFolder temp;
    // A process that has ended, as one killed in the middle of a write has.
    const pid_t ended = fork();
    ASSERT_GE(ended, 0);
    // The child leaves through _exit so that it neither runs the exit handlers nor writes out the
    // buffered output it inherited from the test program.
    if (ended == 0)
        _exit(0);
    // Until it is waited for, an ended child still holds its process number and could pass for a
    // running process.
    waitpid(ended, nullptr, 0);
    const std::string endedTemporary = fmt::format("userData42.{}.tmp", ended);
    // The parent process is still running while the test runs, so its number marks a temporary
    // file that may be in use.
    const std::string liveTemporary = fmt::format("userData42.{}.tmp", getppid());
    const fs::path data = temp.Path() / "data";
    // Only a name with a process number before ".tmp" belongs to an interrupted write. "notes.tmp"
    // has no such part and "userData42.old.tmp" has a word there, so both must stay. The file in
    // LocalData shows that subfolders are searched too.
    for (const fs::path& file : {data / endedTemporary, data / "LocalData" / endedTemporary, data / liveTemporary,
                                 data / "userData42", data / "notes.tmp", data / "userData42.old.tmp"}) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "kept";
    }
    const auto opened = DataFolder::Open(data);
    ASSERT_TRUE(opened.folder) << opened.error;
    EXPECT_FALSE(fs::exists(data / endedTemporary));
    EXPECT_FALSE(fs::exists(data / "LocalData" / endedTemporary));
    // Whatever a running process may still rename, and every other file, stays.
    for (const fs::path& file :
         {data / liveTemporary, data / "userData42", data / "notes.tmp", data / "userData42.old.tmp"})
        EXPECT_TRUE(fs::exists(file)) << file;
}

TEST(DataFolder, ReportsAFolderThatCannotBeWritten) {
    TempFolder temp;
    fs::create_directories(temp.Path() / "locked");
    fs::permissions(temp.Path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const auto opened = DataFolder::Open(temp.Path() / "locked");
    // Root may write anywhere; the check is only meaningful for other users.
    if (::geteuid() != 0) {
        EXPECT_FALSE(opened.folder);
        EXPECT_THAT(opened.error, testing::HasSubstr("cannot write"));
    }
    // /dev/null is not a folder, so nothing can be created below it, whichever user runs the test.
    const auto underFile = DataFolder::Open("/dev/null/data");
    EXPECT_FALSE(underFile.folder);
    EXPECT_THAT(underFile.error, testing::HasSubstr("cannot create"));
    EXPECT_THAT(DataFolder::OpenAsService("/dev/null/data"), testing::HasSubstr("cannot create"));
}

// A disk that is full at launch lets the probe be made but not written: the folder is refused, and nothing is left.
TEST(DataFolder, AFullDiskIsReportedAtOpeningWithoutLeavingItsProbe) {
    TempFolder temp;
    fs::create_directories(temp.Path() / "data");
    {
        // Lasts only for this block, so the disk is usable again when the folder is inspected and
        // removed.
        const FullDisk full;
        const auto opened = DataFolder::Open(temp.Path() / "data");
        EXPECT_FALSE(opened.folder);
        EXPECT_THAT(opened.error, testing::HasSubstr("cannot write"));
    }
    EXPECT_TRUE(fs::is_empty(temp.Path() / "data"));
}

TEST(DataFolder, KeepsFilesAndFoldersAsideWithoutReplacingEarlierOnes) {
    TempFolder temp;
    const auto opened = DataFolder::Open(temp.Path());
    ASSERT_TRUE(opened.folder) << opened.error;
    const DataFolder& folder = *opened.folder;
    ASSERT_TRUE(folder.WriteAtomically("save", "one"));
    EXPECT_EQ(folder.KeepAside("save", ".old"), "save.old");
    ASSERT_TRUE(folder.WriteAtomically("save", "two"));
    // The first name is taken, so a number is added, starting at 2.
    EXPECT_EQ(folder.KeepAside("save", ".old"), "save.old-2");
    // Possible because the file "save" has just been moved away, which frees the name for a
    // folder.
    ASSERT_TRUE(folder.MakeFolder("save/inside"));
    EXPECT_TRUE(folder.IsFolder("save"));
    EXPECT_FALSE(folder.Read("save")) << "a folder is not an empty file";
    EXPECT_EQ(folder.KeepAside("save", ".old"), "save.old-3");
    EXPECT_EQ(folder.Read("save.old"), "one");
    EXPECT_EQ(folder.Read("save.old-2"), "two");
    EXPECT_TRUE(folder.IsFolder("save.old-3/inside"));
    const LogCapture log;
    // Nothing is called "save" any more, so there is no new name to return, and the failure is
    // logged once.
    EXPECT_FALSE(folder.KeepAside("save", ".old"));
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST(Settings, KeepsKindsApartAndWritesAnOwnerOnlyFileOnFlush) {
    TempFolder temp;
    ASSERT_EQ(DataFolder::OpenAsService(temp.Path()), "");
    {
        Settings settings;
        settings.SetString("UserSetLanguage", "de");
        settings.SetInt("settings.sound", 1);
        settings.SetFloat("volume", 0.25f);
        // The key exists, but as a string: asking for another kind gives the default instead of
        // converting.
        EXPECT_EQ(settings.GetInt("UserSetLanguage", -1), -1);
        EXPECT_EQ(settings.GetString("settings.sound", "none"), "none");
        EXPECT_FALSE(Service<DataFolder>().Exists(Settings::fileName));
        EXPECT_TRUE(settings.Flush());
    }
    struct stat info{};
    ASSERT_EQ(::stat((temp.Path() / Settings::fileName).c_str(), &info), 0);
    // The mask keeps the permission bits alone; 0600 lets the owner read and write and gives
    // others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0600);

    Settings again;
    EXPECT_EQ(again.GetString("UserSetLanguage"), "de");
    EXPECT_EQ(again.GetInt("settings.sound"), 1);
    // 0.25 has an exact binary form, so it can be compared for equality after passing through the
    // file.
    EXPECT_EQ(again.GetFloat("volume"), 0.25f);
    again.DeleteKey("volume");
    EXPECT_FALSE(again.HasKey("volume"));
}

TEST(Settings, SetsADamagedFileAsideAndStartsFromDefaults) {
    TempFolder temp;
    ASSERT_EQ(DataFolder::OpenAsService(temp.Path()), "");
    // The JSON stops after a comma, as a file cut short would.
    ASSERT_TRUE(Service<DataFolder>().WriteAtomically(Settings::fileName, "{\"settings.sound\": 1,"));
    LogCapture log;
    // The service is first asked for here, after the damaged file and the log capture are in
    // place, because the file is read at that moment.
    Settings& settings = Service<Settings>();
    EXPECT_FALSE(settings.HasKey("settings.sound"));
    EXPECT_THAT(log.lines, testing::Contains(testing::HasSubstr("damaged")));
    EXPECT_THAT(Service<DataFolder>().List(""), testing::Contains(testing::StartsWith("settings.json.damaged-")));

    settings.SetInt("settings.music", 0);
    // No flush is called in this test: quitting has to write the new value by itself.
    Service<Application>().quitting.Dispatch();
    EXPECT_TRUE(Service<DataFolder>().Exists(Settings::fileName));
}

// Within one second two damaged files, and one that cannot be read at all (a folder where the file belongs), are
// all kept, each under its own name, and each is logged.
TEST(Settings, EveryDamagedOrUnreadableFileIsKept) {
    TempFolder temp;
    ASSERT_EQ(DataFolder::OpenAsService(temp.Path()), "");
    const DataFolder& folder = Service<DataFolder>();
    const std::function<void()> damage[] = {
        [&] { ASSERT_TRUE(folder.WriteAtomically(Settings::fileName, "first")); },
        [&] { ASSERT_TRUE(folder.WriteAtomically(Settings::fileName, "second")); },
        [&] { ASSERT_TRUE(folder.MakeFolder(std::string(Settings::fileName) + "/inside")); },
    };
    // Each round needs the file name to be free again, which holds because the settings made in
    // the round before moved the damaged file away.
    for (const auto& makeDamage : damage) {
        makeDamage();
        const LogCapture log;
        const Settings settings(folder);
        EXPECT_THAT(log.lines, testing::ElementsAre(testing::HasSubstr("set aside as settings.json.damaged-")));
        EXPECT_FALSE(folder.Exists(Settings::fileName));
    }
    std::vector<std::string> kept = folder.List("");
    ASSERT_EQ(kept.size(), 3u);
    std::vector<std::optional<std::string>> contents;
    for (const std::string& name : kept)
        contents.push_back(folder.Read(name));
    // Compared in any order, as the kept names do not tell which round they came from. The entry
    // without contents is the folder, which cannot be read as a file.
    EXPECT_THAT(contents, testing::UnorderedElementsAre("first", "second", std::nullopt));
}

} // namespace
