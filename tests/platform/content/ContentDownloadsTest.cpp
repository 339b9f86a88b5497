/*
 * Takes content updates through a local HTTP server, from the offered manifest to the version the
 * library uses. A test fetches manifests, measures what is needed, downloads the measured items
 * and then looks at the group in the library. Work completes as frames run, so helpers run frames
 * until a condition holds. The server's handlers read the fixture's fields at each request, which
 * lets a test change what the host does between two steps by assigning a field. The last two tests
 * check signatures, paths and manifest parsing without a server.
 */
#include "platform/content/ContentDownloads.h"
#include "platform/base/Service.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/DataFolder.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestServer.h"

#include <chrono>
#include <fmt/format.h>
#include <fstream>
#include <gmock/gmock.h>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A published test key: it signs nothing but these tests.
constexpr const char* secretKey = "9d68b2611d09c6f951f6cec145ff2f35cd9047342d34e1508eb9f3485dc22c1f";

// Reads in binary so that the size and digest taken from the result are those of the file. A file
// that cannot be opened gives an empty string.
std::string ReadWhole(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// Gives up after 400 rounds of at least 5 ms, so after about two seconds or more, and does not say
// whether the condition was met. A caller that depends on it has to check for itself.
void RunUntil(const std::function<bool()>& condition) {
    for (int i = 0; i < 400 && !condition(); ++i) {
        RunFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// A content host that offers version 2 of Base: the installed bundle under a new version.
class ContentDownloadsTest : public testing::Test {
protected:
    void SetUp() override {
        installed = ContentLibrary::FindInstalled();
        ASSERT_FALSE(installed.empty());
        bundle = ReadWhole(installed / "base.zip");
        // OpenAsService returns an error text, so an empty one means success. The library is then
        // given a folder inside this one for its downloads.
        ASSERT_EQ(DataFolder::OpenAsService(data.Path()), "");
        ASSERT_TRUE(Service<ContentLibrary>().Open(installed, data.Path() / "content"));
        // Comes before the server starts, so that the handlers have a manifest, a signature and a
        // bundle to send from the first request on.
        Offer(bundle, ContentFiles::Sha256Hex(bundle));

        server.server.Get("/Base/manifest.json", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(manifest, "application/json");
        });
        server.server.Get("/Base/manifest.sig", [this](const httplib::Request&, httplib::Response& response) {
            // The line end is not part of what was signed; the client has to accept a signature
            // file that ends with one.
            response.set_content(signature + "\n", "text/plain");
        });
        server.server.Get("/Base/base.zip", [this](const httplib::Request& request, httplib::Response& response) {
            // Recorded ahead of either way of answering, so there is one entry for each request
            // for the bundle, and it is empty when no range was asked for.
            ranges.push_back(request.get_header_value("Range"));
            if (cutAfter == 0) {
                // A host that does not do ranges; the test server would otherwise cut the body to the range.
                if (ignoreRanges)
                    const_cast<httplib::Request&>(request).ranges.clear();
                response.set_content(served, "application/zip");
                return;
            }
            // The connection drops once part of the bundle has gone out.
            response.set_content_provider(served.size(), "application/zip",
                                          [this](size_t offset, size_t, httplib::DataSink& sink) {
                                              // With 1000 bytes served and cutAfter at 500, a
                                              // request from the start gets bytes 0 to 499 and
                                              // then loses its connection. A request from 500 on
                                              // would get nothing.
                                              const size_t end = std::min(served.size(), cutAfter);
                                              if (offset < end)
                                                  sink.write(served.data() + offset, end - offset);
                                              // The pause leaves time for the bytes to reach the
                                              // client before the false below makes the server
                                              // abandon the response.
                                              std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                              return false;
                                          });
        });
        server.Start();
        // The public key is derived from the key that Offer signs with; with another one, no offer
        // would pass the signature check.
        Service<ContentDownloads>().Configure(server.Url(), ContentFiles::PublicKeyOf(secretKey));
        Service<ContentDownloads>().SetManifestOverride(false);
    }

    // The digest is passed separately from the bytes so that a test can offer a bundle that does
    // not match it. The signature covers the exact JSON text that is served, so a manifest changed
    // later needs a new signature.
    void Offer(const std::string& bytes, const std::string& digest) {
        served = bytes;
        ContentManifest offered{"Base", 2, {{"base.zip", static_cast<int64_t>(bytes.size()), digest}}};
        manifest = offered.ToJson();
        signature = ContentFiles::Sign(manifest, secretKey);
    }

    // The manifests have to arrive first, because measuring compares the library with what has
    // been offered. The measurement itself completes in a later frame, hence the extra run. A
    // failed update is not reported here: it shows as a total size of 0.
    Ref<ContentMeasurement> UpdateAndMeasure() {
        const auto update = Service<ContentDownloads>().UpdateManifests();
        RunUntil([&] { return update->IsDone(); });
        const auto measurement = Service<ContentDownloads>().Measure("Base");
        RunFrames();
        EXPECT_TRUE(measurement->IsDone());
        return measurement;
    }

    // The download may have failed, or may still be running if the wait gave up, so callers look
    // at its status.
    Ref<ContentDownload> DownloadAll(const Ref<ContentMeasurement>& measurement) {
        const auto download = Service<ContentDownloads>().Download(measurement->Items());
        RunUntil([&] { return download->IsDone(); });
        return download;
    }

    TempFolder data;
    TestServer server;
    fs::path installed;
    // "bundle" keeps the installed bytes for comparison, while "served" is what the host sends.
    std::string bundle, served, manifest, signature;
    std::vector<std::string> ranges;
    // The number of bytes after which the connection drops; 0 sends the bundle in full.
    size_t cutAfter = 0;
    bool ignoreRanges = false;
};

TEST_F(ContentDownloadsTest, AVerifiedNewerGroupBecomesCurrentAndStaysSoAfterARestart) {
    const auto measurement = UpdateAndMeasure();
    EXPECT_EQ(measurement->TotalSize(), static_cast<int64_t>(bundle.size()));
    ASSERT_EQ(measurement->Items().size(), 1u);

    const auto download = DownloadAll(measurement);
    EXPECT_EQ(download->Status(), ContentDownloadStatus::Success) << download->Error();
    EXPECT_EQ(download->DownloadedBytes(), download->TotalSize());
    EXPECT_GT(Service<ContentDownloads>().CurrentSpeed(), 0);
    // Looked up after the download, since that is what moves the group from version 1 to version
    // 2.
    const ContentLibrary::Group* base = Service<ContentLibrary>().FindGroup("Base");
    EXPECT_EQ(base->version, 2);
    EXPECT_TRUE(base->downloaded);
    EXPECT_TRUE(Service<Assets>().Load<TextAsset>("assets/arts/texts/common")->Succeeded());
    EXPECT_EQ(Service<ContentDownloads>().Measure("Base")->TotalSize(), 0);

    // Stands for a restart. The folder and the library are opened again in the order SetUp uses,
    // but the downloads are not configured, so version 2 can come only from what was stored on
    // disk.
    ResetServices();
    ASSERT_EQ(DataFolder::OpenAsService(data.Path()), "");
    ASSERT_TRUE(Service<ContentLibrary>().Open(installed, data.Path() / "content"));
    EXPECT_EQ(Service<ContentLibrary>().FindGroup("Base")->version, 2);
    EXPECT_TRUE(Service<Assets>().Load<TextAsset>("assets/arts/texts/common")->Succeeded());
}

TEST_F(ContentDownloadsTest, AStoredBundleChangedAfterItsDownloadIsNotOpened) {
    ASSERT_EQ(DownloadAll(UpdateAndMeasure())->Status(), ContentDownloadStatus::Success);
    const fs::path stored = data.Path() / "content/Base/v2/base.zip";
    std::string changed = ReadWhole(stored);
    // Inverts one byte a third of the way in. The size stays the same, so only a check of the
    // contents can notice the change.
    changed[changed.size() / 3] = static_cast<char>(~changed[changed.size() / 3]);
    std::ofstream(stored, std::ios::binary | std::ios::trunc) << changed;

    ResetServices();
    // In place before the library is opened again, because the mismatch is logged during opening.
    LogCapture log;
    ASSERT_EQ(DataFolder::OpenAsService(data.Path()), "");
    ASSERT_TRUE(Service<ContentLibrary>().Open(installed, data.Path() / "content"));
    // The library falls back to the installed version instead of going without the group.
    EXPECT_EQ(Service<ContentLibrary>().FindGroup("Base")->version, 1);
    EXPECT_FALSE(Service<ContentLibrary>().FindGroup("Base")->downloaded);
    EXPECT_TRUE(Service<Assets>().Load<TextAsset>("assets/arts/texts/common")->Succeeded());
    EXPECT_THAT(log.errors, testing::Contains(testing::HasSubstr("does not match its manifest")));
}

TEST_F(ContentDownloadsTest, AnUpdateOfNamedGroupsAsksForTheirManifestsAlone) {
    // The server has no manifest for this name either, so an update that does not fail shows that
    // none was requested.
    const auto elsewhere = Service<ContentDownloads>().UpdateManifests({"Elsewhere"});
    RunUntil([&] { return elsewhere->IsDone(); });
    EXPECT_TRUE(elsewhere->IsDone());
    EXPECT_FALSE(elsewhere->Failed());
    // 0 means that no offer is known for the group.
    EXPECT_EQ(Service<ContentDownloads>().OfferedVersion("Base"), 0);
    // The unknown name is passed over and does not keep the other group from being updated; the
    // version text then lists Base alone.
    const auto base = Service<ContentDownloads>().UpdateManifests({"Elsewhere", "Base"});
    RunUntil([&] { return base->IsDone(); });
    EXPECT_EQ(Service<ContentDownloads>().OfferedVersion("Base"), 2);
    EXPECT_FALSE(base->Failed());
    EXPECT_EQ(base->Version(), "Base 2");
}

TEST_F(ContentDownloadsTest, AnUpdateFailsWhenAManifestCannotBeFetched) {
    LogCapture log;
    // The host serves no manifest for the first room.
    const auto update = Service<ContentDownloads>().UpdateManifests({"Base", "Room1"});
    RunUntil([&] { return update->IsDone(); });
    ASSERT_TRUE(update->IsDone());
    EXPECT_TRUE(update->Failed());
    // Exactly one error: the group that did arrive adds none.
    EXPECT_THAT(update->Errors(), testing::ElementsAre(testing::HasSubstr("cannot fetch the manifest of Room1")));
    EXPECT_EQ(Service<ContentDownloads>().OfferedVersion("Base"), 2) << "what did arrive is kept";
}

TEST_F(ContentDownloadsTest, AManifestThatArrivedIsHeldBackWhileTheOverrideIsOn) {
    Service<ContentDownloads>().SetManifestOverride(true);
    // The offer is known, as the next check shows, but measuring leaves it out while the override
    // is on.
    EXPECT_EQ(UpdateAndMeasure()->TotalSize(), 0);
    EXPECT_EQ(Service<ContentDownloads>().OfferedVersion("Base"), 2);
    Service<ContentDownloads>().SetManifestOverride(false);
    // No second update is made: the manifest that arrived earlier counts as soon as the override
    // is off.
    const auto measurement = Service<ContentDownloads>().Measure("Base");
    RunFrames();
    EXPECT_EQ(measurement->TotalSize(), static_cast<int64_t>(bundle.size()));
}

TEST_F(ContentDownloadsTest, AServedFileCanComeFromAnotherAddress) {
    // Returning nothing leaves a file at its usual address, which is the host's address, a slash
    // and the file's name.
    Service<ContentDownloads>().SetAddressMapper([](const std::string& file) -> std::optional<std::string> {
        if (file == "Base/manifest.json")
            return "http://elsewhere.test/Base.json";
        return std::nullopt;
    });
    EXPECT_EQ(Service<ContentDownloads>().AddressOf("Base/manifest.json"), "http://elsewhere.test/Base.json");
    EXPECT_EQ(Service<ContentDownloads>().AddressOf("Base/base.zip"), server.Url() + "/Base/base.zip");
}

TEST_F(ContentDownloadsTest, AnInterruptedBundleResumesWhereItStoppedAndBecomesCurrentOnlyWhenWhole) {
    cutAfter = bundle.size() / 2;
    const auto measurement = UpdateAndMeasure();
    const auto broken = DownloadAll(measurement);
    EXPECT_EQ(broken->Status(), ContentDownloadStatus::Failed);
    EXPECT_GT(broken->DownloadedBytes(), 0);
    // A partly stored bundle must not replace the group, and assets still load from the installed
    // one.
    EXPECT_EQ(Service<ContentLibrary>().FindGroup("Base")->version, 1);
    EXPECT_TRUE(Service<Assets>().Load<TextAsset>("assets/arts/texts/common")->Succeeded());

    cutAfter = 0;
    // Uses the same measurement again, so the items are those of the broken download.
    const auto resumed = DownloadAll(measurement);
    EXPECT_EQ(resumed->Status(), ContentDownloadStatus::Success) << resumed->Error();
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0], "");
    // The first digit may not be 0, so starting again from the beginning would not match. With 500
    // bytes already stored the header would read "bytes=500-".
    EXPECT_THAT(ranges[1], testing::MatchesRegex("bytes=[1-9][0-9]*-"));
    EXPECT_EQ(Service<ContentLibrary>().FindGroup("Base")->version, 2);
    EXPECT_EQ(resumed->DownloadedBytes(), resumed->TotalSize());
}

TEST_F(ContentDownloadsTest, AHostThatIgnoresTheRangeSendsTheWholeBundleAgain) {
    cutAfter = bundle.size() / 3;
    const auto measurement = UpdateAndMeasure();
    DownloadAll(measurement);
    cutAfter = 0;
    // The answer now starts at byte 0 although the client asked for the rest. Appending it to the
    // stored third would give a file that is too long and has the wrong digest, so the stored part
    // has to be replaced. The byte count checked at the end must not include that third twice.
    ignoreRanges = true;
    const auto resumed = DownloadAll(measurement);
    EXPECT_EQ(resumed->Status(), ContentDownloadStatus::Success) << resumed->Error();
    EXPECT_EQ(Service<ContentLibrary>().FindGroup("Base")->version, 2);
    EXPECT_EQ(resumed->DownloadedBytes(), resumed->TotalSize());
}

TEST_F(ContentDownloadsTest, AManifestWithoutAValidSignatureIsIgnored) {
    LogCapture log;
    // A genuine signature made with the right key, but over a text that is one space longer than
    // the manifest served.
    signature = ContentFiles::Sign(manifest + " ", secretKey);
    const auto update = Service<ContentDownloads>().UpdateManifests();
    RunUntil([&] { return update->IsDone(); });
    EXPECT_TRUE(update->Failed()) << "a host may be mended, so the update is tried again";
    // A second attempt gets the same answer from the host, and without an accepted offer there is
    // nothing to download.
    EXPECT_EQ(UpdateAndMeasure()->TotalSize(), 0);
    EXPECT_EQ(Service<ContentDownloads>().OfferedVersion("Base"), 0);
    EXPECT_THAT(log.errors, testing::Contains(testing::HasSubstr("not signed with the content key")));
}

TEST_F(ContentDownloadsTest, ABundleThatDoesNotMatchItsDigestLeavesTheGroupAsItWas) {
    LogCapture log;
    // Size and signature are right and only the digest is wrong, so the offer is accepted and the
    // mismatch appears once the bundle has arrived.
    Offer(bundle, ContentFiles::Sha256Hex("something else"));
    const auto download = DownloadAll(UpdateAndMeasure());
    EXPECT_EQ(download->Status(), ContentDownloadStatus::Failed);
    EXPECT_THAT(download->Error(), testing::HasSubstr("does not match its manifest"));
    EXPECT_EQ(Service<ContentLibrary>().FindGroup("Base")->version, 1);
    // Neither a manifest nor a partial file may stay behind: a later start must not find the
    // refused version, nor a later download continue from its bytes.
    EXPECT_FALSE(Service<DataFolder>().Exists("content/Base/manifest.json"));
    EXPECT_FALSE(Service<DataFolder>().Exists("content/Base/v2/base.zip.part"));
    EXPECT_TRUE(Service<Assets>().Load<TextAsset>("assets/arts/texts/common")->Succeeded());
    EXPECT_THAT(log.errors, testing::Contains(testing::HasSubstr("does not match its signed manifest")));

    // The offer is refused for this run: trying again leaves the installed group in place and goes on.
    EXPECT_EQ(Service<ContentDownloads>().OfferedVersion("Base"), 0);
    // The host still offers version 2, but it is no longer counted, so the measurement is empty
    // and downloading nothing succeeds.
    const auto again = DownloadAll(UpdateAndMeasure());
    EXPECT_EQ(again->Status(), ContentDownloadStatus::Success);
    EXPECT_EQ(Service<ContentLibrary>().FindGroup("Base")->version, 1);
}

TEST_F(ContentDownloadsTest, WithoutAHostEveryGroupIsCurrentAndAnEmptyDownloadEndsInTheNextFrame) {
    Service<ContentDownloads>().Configure("", ContentFiles::PublicKeyOf(secretKey));
    EXPECT_TRUE(Service<ContentDownloads>().IsOffline());
    // The update is done at once when there is no host, whereas a measurement and a download stay
    // open until a frame has run, even with nothing to do.
    EXPECT_TRUE(Service<ContentDownloads>().UpdateManifests()->IsDone());
    const auto measurement = Service<ContentDownloads>().Measure("Base");
    EXPECT_FALSE(measurement->IsDone());
    const auto download = Service<ContentDownloads>().Download({});
    EXPECT_FALSE(download->IsDone());
    RunFrames();
    EXPECT_TRUE(measurement->IsDone());
    EXPECT_EQ(measurement->TotalSize(), 0);
    EXPECT_EQ(download->Status(), ContentDownloadStatus::Success);
}

TEST(ContentFiles, SignaturesAndPathsHoldTheirRules) {
    const std::string key = ContentFiles::PublicKeyOf(secretKey);
    const std::string signature = ContentFiles::Sign("manifest", secretKey);
    EXPECT_TRUE(ContentFiles::VerifySignature("manifest", signature, key));
    EXPECT_FALSE(ContentFiles::VerifySignature("manifesto", signature, key));
    // A signature that has lost its first two characters has to be refused by returning false, as
    // does the empty key below.
    EXPECT_FALSE(ContentFiles::VerifySignature("manifest", signature.substr(2), key));
    EXPECT_FALSE(ContentFiles::VerifySignature("manifest", signature, ""));
    // The widely known SHA-256 result for "abc", which checks the digest independently of this
    // code.
    EXPECT_EQ(ContentFiles::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    // Backslashes become slashes, letters become lower case, and the doubled slash and the "."
    // step disappear.
    EXPECT_EQ(ContentFiles::Normalize("Assets\\Arts//UI/./Icon"), "assets/arts/ui/icon");
    EXPECT_FALSE(ContentManifest::Parse(R"({"group":"Base","version":2,"bundles":[{"file":"../x.zip","size":1,)"
                                        R"("sha256":"00"}]})"));
}

TEST(ContentFiles, AManifestWhoseNumbersDoNotFitIsRefused) {
    const std::string digest(64, 'a');
    // Takes the numbers as text so that a case can write forms an integer could not carry, such as
    // "3.0" or "1e300". Bundles are named b0.zip, b1.zip and so on, with a comma before each but
    // the first.
    const auto manifest = [&](std::string_view version, std::vector<std::string_view> sizes) {
        std::string bundles;
        for (size_t i = 0; i < sizes.size(); ++i)
            bundles +=
                fmt::format(R"({}{{"file":"b{}.zip","size":{},"sha256":"{}"}})", i ? "," : "", i, sizes[i], digest);
        return fmt::format(R"({{"group":"Base","version":{},"bundles":[{}]}})", version, bundles);
    };
    // "3.0" is accepted as the whole number 3, while 2.5 is not. 4294967296 is one more than 32
    // unsigned bits can hold, and 18446744073709551615 is too large for a signed 64-bit size. In
    // the last case each size is the largest signed 64-bit value, so adding them must be refused
    // before it overflows.
    const struct {
        std::string text;
        bool read;
    } cases[] = {
        {manifest("3", {"10", "20"}), true},
        {manifest("3.0", {"10"}), true},
        {manifest("1e300", {"10"}), false},
        {manifest("2.5", {"10"}), false},
        {manifest("4294967296", {"10"}), false},
        {manifest("3", {"1e300"}), false},
        {manifest("3", {"18446744073709551615"}), false},
        // Each fits, their sum does not.
        {manifest("3", {"9223372036854775807", "9223372036854775807"}), false},
    };
    for (const auto& [text, read] : cases) {
        std::string error;
        const std::optional<ContentManifest> parsed = ContentManifest::Parse(text, &error);
        EXPECT_EQ(parsed.has_value(), read) << text;
        // The error text is filled exactly when nothing was parsed, so a caller may rely on either
        // one.
        EXPECT_EQ(error.empty(), read) << text;
        if (parsed)
            EXPECT_EQ(parsed->version, 3) << text;
    }
}

} // namespace
