/*
 * Covers what the game reads before it starts: the JSON file that names its servers, keys and
 * store ids, and the options on the command line. Each test writes its files into a scratch folder
 * of its own. A config that cannot be used has to end in a LaunchError of one line, a bad argument
 * in the parser's own error.
 */
#include "app/LaunchOptions.h"

#include <CLI/CLI.hpp>
#include <gmock/gmock.h>

#include <fstream>

namespace {

using testing::HasSubstr;

// The process id and the test's name keep runs side by side and the tests of this file apart.
// Leftovers under the same name are removed first.
std::filesystem::path Scratch() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        fmt::format("launch-{}-{}", ::getpid(), testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The stream is a temporary and closes at the end of its statement, so the text is complete on
// disk before the path is returned. Writing to the same file again replaces its content.
std::filesystem::path Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
    return file;
}

TEST(LaunchOptions, ReadsAConfigAndRefusesADamagedOne) {
    const std::filesystem::path folder = Scratch();
    const ServiceConfig config = ReadServiceConfig(
        Write(folder / "good.json", R"({"server": "https://example.org/game", "keys": {"bundles": "AAAA"}})"));
    EXPECT_EQ(config.server, "https://example.org/game");
    EXPECT_EQ(config.collector, "");
    EXPECT_EQ(config.keys.at("bundles"), "AAAA");
    const std::string key(64, 'a');
    const ServiceConfig servers = ReadServiceConfig(Write(
        folder / "servers.json",
        R"({"servers": {"Dev": "http://10.0.0.5:8002", "Pre": "https://pre.example"}, "keys": {"contentPublicKey": ")" +
            key + R"("}})"));
    // Each named server has a fixed place among the four: Dev is the first and Pre the last.
    // Places without an entry stay empty.
    EXPECT_EQ(servers.servers, (std::array<std::string, 4>{"http://10.0.0.5:8002", "", "", "https://pre.example"}));
    EXPECT_EQ(servers.keys.at("contentPublicKey"), key);
    EXPECT_EQ(config.store.AppleID, StoreUrlSettings().AppleID) << "the game's own store ids without a store entry";
    const ServiceConfig stores = ReadServiceConfig(
        Write(folder / "stores.json", R"({"store": {"appleId": "123456", "googlePlayHost": "play.example.org"}})"));
    EXPECT_EQ(stores.store.AppleID, "123456");
    EXPECT_EQ(stores.store.googlePlayHost, "play.example.org");
    // A store entry changes just the fields it names; the others keep their defaults.
    EXPECT_EQ(stores.store.packName, StoreUrlSettings().packName);

    struct Bad {
        const char* text;
        const char* complaint;
    };
    const Bad cases[] = {
        {"{\"server\": ", "damaged"},
        {R"({"server": 1E99999})", "damaged"},
        {"[1, 2]", "JSON object"},
        {R"({"server": 5})", "\"server\" must be a text"},
        {R"({"content": "ftp://files"})", "not an http or https address"},
        {R"({"keys": {"bundles": 1}})", "\"keys\" must map names to texts"},
        {R"({"server": "http://game.example\u0000.evil"})", "not an http or https address"},
        {R"({"collector": "http://collector.example/ report"})", "not an http or https address"},
        {R"({"servers": ["http://dev"]})", "\"servers\" must map server names"},
        {R"({"servers": {"Staging": "http://staging"}})", "names no server \"Staging\""},
        {R"({"servers": {"Dev": "ftp://dev"}})", "\"servers.Dev\" is not an http or https address"},
        {R"({"keys": {"contentPublicKey": "not a key"}})", "is not a public key"},
        {R"({"keys": {"contentPublicKey": "abcd"}})", "is not a public key"},
        {R"({"store": "apps"})", "\"store\" must be an object"},
        {R"({"store": {"appStoreHost": "evil.example/app?x="}})",
         "\"store.appStoreHost\" must be a host name or an id"},
    };
    for (const Bad& bad : cases)
        try {
            // The line after this one is reached only if nothing was thrown. An exception of
            // another type would leave the loop and fail the test.
            ReadServiceConfig(Write(folder / "bad.json", bad.text));
            ADD_FAILURE() << bad.text;
        } catch (const LaunchError& error) {
            EXPECT_THAT(error.what(), HasSubstr(bad.complaint));
            EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos) << "one line";
        }
    EXPECT_THROW(ReadServiceConfig(folder / "missing.json"), LaunchError);
    // A folder exists, so a check for existence alone would let it through.
    EXPECT_THROW(ReadServiceConfig(folder), LaunchError) << "a folder";
}

TEST(LaunchOptions, ParsesTheCommandLineAndChecksTheDataFolder) {
    const std::filesystem::path folder = Scratch();
    const auto parse = [&](std::vector<std::string> arguments) {
        CLI::App app;
        LaunchOptions options;
        AddLaunchOptions(app, options);
        // CLI11 takes a vector of arguments from its back, so they have to be handed over in
        // reverse.
        std::reverse(arguments.begin(), arguments.end());
        app.parse(arguments);
        return options;
    };
    const LaunchOptions options = parse({"--size", "1024x768", "--server", "http://localhost:8080", "--start",
                                         "tile-editor", "--tester", "--data-dir", (folder / "data").string()});
    EXPECT_EQ(options.size, IntVec2(1024, 768));
    EXPECT_EQ(options.start, "tile-editor");
    EXPECT_TRUE(options.tester);
    // Completing a copy moves the server's address into the services. The scratch folder had no
    // data folder in it, so its presence afterwards shows that it was created on the way.
    LaunchOptions completed = options;
    CompleteLaunchOptions(completed);
    EXPECT_EQ(completed.services.server, "http://localhost:8080");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "data"));

    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"--size", "big"}, {"--size", "10x10"}, {"--start", "moon"}, {"--server", "file:///etc"}, {"--nope"}})
        EXPECT_THROW(parse(bad), CLI::ParseError) << bad[0];

    // A plain file where a parent folder should be makes it impossible to create the data folder;
    // this too must come out as a LaunchError.
    Write(folder / "file", "in the way");
    EXPECT_THROW(OpenDataDir(folder / "file" / "data"), LaunchError);
}

} // namespace
