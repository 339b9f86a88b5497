/*
 * Loads assets from the built content and checks the handles that come back. A handle ends up with
 * an asset or an error text, and it counts as one use of a shared asset until it is released.
 * Asynchronous loads finish only while frames run, so those tests ask first, run frames, and then
 * look at what a receiver collected. The library has to be opened before anything is loaded; the
 * last test opens a damaged one from a temporary folder.
 */
#include "platform/content/Assets.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <fstream>
#include <gmock/gmock.h>

namespace {

struct Receiver : Object {
    void Take(const AssetHandle& load) { loads.push_back(load); }
    std::vector<AssetHandle> loads;
};

class AssetsTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes the test framework skip the test body, so no test runs
        // against a library that did not open.
        const auto installed = ContentLibrary::FindInstalled();
        ASSERT_FALSE(installed.empty()) << "the built content is missing";
        ASSERT_TRUE(Service<ContentLibrary>().Open(installed));
    }

    // Bound while the fixture is constructed, which is before SetUp opens the library.
    Assets& assets = Service<Assets>();
};

TEST_F(AssetsTest, FindsBuiltContentWithoutCaseOrExtension) {
    const auto& groups = Service<ContentLibrary>().Groups();
    // Has to be fatal, because the next check indexes the first group.
    ASSERT_GE(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, "Base");
    for (const auto& group : groups)
        EXPECT_EQ(group.error, "") << group.name;

    // Asked for in mixed case and without an extension; the handle then reports the lower-case
    // path with ".json" added.
    const AssetHandle table = assets.Load<JsonAsset>("Assets/Arts/Tables/Rewards");
    ASSERT_TRUE(table->Succeeded()) << table->Error();
    EXPECT_EQ(table->Path(), "assets/arts/tables/rewards.json");
    EXPECT_EQ(table->Get<JsonAsset>()->value.at(0).at("icon"), "ui/icons/star");
    EXPECT_FALSE(table->Get<TextAsset>()) << "a load gives only the kind it was asked for";

    EXPECT_THAT(assets.LoadText("assets/arts/luas/hotfix.lua.txt"), testing::HasSubstr("return"));
    EXPECT_TRUE(assets.Exists(typeid(TemplateAsset), "assets/arts/dialogs/CONFIRM"));
    const AssetHandle picture = assets.Load<BytesAsset>("assets/arts/ui/icons/star.png");
    ASSERT_TRUE(picture->Succeeded());
    // A PNG file starts with one byte that is not text, so the letters are at indexes 1 to 3.
    EXPECT_EQ(picture->Get<BytesAsset>()->bytes.substr(1, 3), "PNG");
}

TEST_F(AssetsTest, SharesAnAssetWhileHandlesHoldIt) {
    const AssetHandle first = assets.Load<TextAsset>("assets/arts/texts/common.json");
    // Another spelling of the same path must reach the same object, and the use count under the
    // full path goes from 2 to 1 to 0 as the handles are released.
    const AssetHandle second = assets.Load<TextAsset>("ASSETS/arts/texts/common");
    EXPECT_EQ(first->GetAsset(), second->GetAsset());
    EXPECT_EQ(assets.UseCount(typeid(TextAsset), "assets/arts/texts/common.json"), 2);
    first->Release();
    EXPECT_TRUE(first->IsReleased());
    EXPECT_EQ(assets.UseCount(typeid(TextAsset), "assets/arts/texts/common.json"), 1);
    second->Release();
    EXPECT_EQ(assets.UseCount(typeid(TextAsset), "assets/arts/texts/common.json"), 0);
}

TEST_F(AssetsTest, FailuresAreErrorsOnTheirHandles) {
    LogCapture log;
    struct Case {
        std::string path;
        std::string error;
    };
    // The fourth path climbs as far as it went down and would end at "x" inside the root, yet it
    // is refused too. The last path names a file that loads as text but does not parse as JSON.
    for (const Case& test : std::vector<Case>{
             {"assets/arts/none", "no asset"},
             {"../../etc/passwd", "leaves the content root"},
             {"/etc/passwd", "leaves the content root"},
             {"assets/arts/../../x", "leaves the content root"},
             {"", "names nothing"},
             {"assets/arts/luas/hotfix.lua.txt", "is damaged"},
         }) {
        const AssetHandle load = assets.Load<JsonAsset>(test.path);
        EXPECT_TRUE(load->IsDone());
        EXPECT_FALSE(load->GetAsset()) << test.path;
        EXPECT_THAT(load->Error(), testing::HasSubstr(test.error)) << test.path;
    }
    // One error for each of the six cases, so a new case changes this number. It is counted before
    // the next load, which may log as well.
    EXPECT_EQ(log.errors.size(), 6u);
    // The path is one that loads as text, so the failure can come only from the asset type.
    struct Unknown : Asset {};
    EXPECT_THAT(assets.Load<Unknown>("assets/arts/texts/common.json")->Error(), testing::HasSubstr("no loader"));
}

TEST_F(AssetsTest, AnAsynchronousLoadCompletesInALaterFrame) {
    Receiver receiver;
    const AssetHandle load = assets.LoadAsync<TextAsset>("assets/arts/texts/common", {&receiver, &Receiver::Take});
    EXPECT_FALSE(load->IsDone());
    EXPECT_TRUE(receiver.loads.empty());
    RunFrames();
    ASSERT_EQ(receiver.loads.size(), 1u);
    EXPECT_EQ(receiver.loads[0], load);
    EXPECT_THAT(load->Get<TextAsset>()->text, testing::HasSubstr("TID_REWARD_STAR"));

    LogCapture log;
    // A load that fails still calls back, which takes the count of received handles from 1 to 2.
    const AssetHandle missing = assets.LoadAsync<TextAsset>("nothing", {&receiver, &Receiver::Take});
    RunFrames();
    EXPECT_EQ(receiver.loads.size(), 2u);
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->Succeeded());
}

// A plain test without the fixture, whose member would ask for the Assets service before the step
// below could be added.
TEST(Assets, ALoadAskedForDuringThePollWaitsForTheNextFrame) {
    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    Receiver receiver;
    AssetHandle load;
    // This step comes before the one of the Assets service, which is made inside it.
    FrameLoop::AddStep(FramePhase::Poll, {&receiver, [&] {
                                              // The step may run in every frame; the check keeps
                                              // it to a single request.
                                              if (!load)
                                                  load = Service<Assets>().LoadAsync<TextAsset>(
                                                      "assets/arts/texts/common", {&receiver, &Receiver::Take});
                                          }});
    RunFrames();
    ASSERT_TRUE(load);
    EXPECT_FALSE(load->IsDone());
    RunFrames();
    EXPECT_TRUE(load->Succeeded());
    EXPECT_EQ(receiver.loads.size(), 1u);
}

TEST(ContentLibrary, ADamagedBundleIsLoggedAndItsGroupKeepsTheError) {
    TempFolder temp;
    std::ofstream(temp.Path() / "groups.json") << R"(["Broken"])";
    std::ofstream(temp.Path() / "Broken.manifest.json")
        << R"({"group": "Broken", "version": 1, "bundles": [{"file": "broken.zip", "size": 5, "sha256": ")"
        << std::string(64, '0') << R"("}]})";
    std::ofstream(temp.Path() / "broken.zip") << "PK\x03\x04garbage";
    LogCapture log;
    ContentLibrary& library = Service<ContentLibrary>();
    // Opening succeeds although the only group is unusable: the failure stays with the group.
    EXPECT_TRUE(library.Open(temp.Path()));
    ASSERT_NE(library.FindGroup("Broken"), nullptr);
    EXPECT_THAT(library.FindGroup("Broken")->error, testing::HasSubstr("cannot open the bundle"));
    EXPECT_FALSE(log.errors.empty());
    EXPECT_FALSE(Service<Assets>().Load<TextAsset>("anything")->Succeeded());
}

} // namespace
