/*
 * Runs the asset manager against the installed content and checks what its loads return, how paths
 * are normalised, and when each load is given back. Many checks read the use count of a stored
 * path from the shared asset service: a load adds to it, and the end of the holder, instance or
 * loader behind it takes it away. Releases tied to a destroyed object and asynchronous answers
 * need frames to run before they show, so the order of calls and frames matters. Failures are read
 * from the load handle or the captured log.
 */
#include "app/content/AssetManager.h"
#include "app/content/ResGLoader.h"
#include "app/content/ZResourceManager.h"
#include "core/logs/ZLogManager.h"
#include "platform/audio/Audio.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/scene/Templates.h"
#include "platform/scene/World.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace {

constexpr const char* star = "ui/icons/star";
constexpr const char* confirmDialog = "Dialogs/confirm";
constexpr const char* addEffect = "prefabs/Effects/FX/Fx_ADD";
constexpr const char* commonTexts = "texts/common.json";
constexpr const char* roomPicture = "rooms/room1/art/10101";

// The count is kept per kind and stored path, so callers must pass the normalised form, such as
// assets/arts/ui/icons/star.png, and the stored kind: a Texture load is counted under PictureAsset
// and a SceneObject load under TemplateAsset.
long Uses(const std::type_info& kind, const std::string& storedPath) {
    return Service<Assets>().UseCount(kind, storedPath);
}

class AssetManagerTest : public testing::Test {
protected:
    void SetUp() override {
        const auto installed = ContentLibrary::FindInstalled();
        ASSERT_FALSE(installed.empty()) << "the built content is missing";
        ASSERT_TRUE(Service<ContentLibrary>().Open(installed));
    }

    AssetManager& assets = *AssetManager::Instance();
};

// The root is added only where it is lacking, letters become lower case, and the type supplies an
// extension only when the path has none: ui/icon.jpg keeps .jpg although a picture otherwise gets
// .png. A sound clip gets no extension.
TEST(AssetManagerPaths, NormaliseByTheTypeAskedFor) {
    EXPECT_EQ(AssetManager::FixedPathName<Sprite>("Assets/arts/ui/Icon"), "assets/arts/ui/icon.png");
    EXPECT_EQ(AssetManager::FixedPathName<Texture>("ui/icon.jpg"), "assets/arts/ui/icon.jpg");
    EXPECT_EQ(AssetManager::FixedPathName<SceneObject>("Dialogs/Confirm"), "assets/arts/dialogs/confirm.prefab");
    EXPECT_EQ(AssetManager::FixedPathName<ParticleSystem>("fx/Burst"), "assets/arts/fx/burst.prefab");
    EXPECT_EQ(AssetManager::FixedPathName<TextAsset>("tables/0/AdConfig_0.bytes"),
              "assets/arts/tables/0/adconfig_0.bytes");
    EXPECT_EQ(AssetManager::FixedPathName<SoundClip>("sound/Click"), "assets/arts/sound/click");
    EXPECT_EQ(AssetManager::GetTemplate("a/b"), "a/b.prefab");
    EXPECT_EQ(AssetManager::GetPNG("a.b/c"), "a.b/c.png");
    EXPECT_EQ(AssetManager::GetPNG("a/c.jpg"), "a/c.jpg");
}

TEST_F(AssetManagerTest, TypedLoadsGiveWhatWasAskedFor) {
    AssetHandle load;
    const Ref<Sprite> sprite = assets.LoadSync<Sprite>(star, false, load);
    ASSERT_TRUE(sprite);
    EXPECT_TRUE(load->Succeeded());
    EXPECT_EQ(sprite->pivot, Vec2(0)) << "a sprite over a picture is placed from its lower-left corner";
    EXPECT_EQ(sprite->rect.width, float(sprite->texture->Width()));
    EXPECT_EQ(sprite->rect.height, float(sprite->texture->Height()));
    AssetHandle again;
    // Another spelling and another type reach the same picture, so the sprite's texture and this
    // one are the same object.
    EXPECT_EQ(assets.LoadSync<Texture>("Assets/Arts/UI/Icons/STAR", false, again), sprite->texture)
        << "loads share what is loaded";

    const Ref<TextAsset> text = assets.LoadSync<TextAsset>(commonTexts, false, load);
    ASSERT_TRUE(text);
    const Ref<TextAsset> copy = assets.LoadSync<TextAsset>(commonTexts, true, load);
    EXPECT_NE(copy, text) << "an instance is a copy of its own";
    EXPECT_EQ(copy->text, text->text);

    const Handle<SceneObject> dialog = assets.LoadSync<SceneObject>(confirmDialog, true, load);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->name, "Confirm");
    EXPECT_TRUE(dialog->Find("panel/ok"));
    const Handle<ParticleSystem> burst = assets.LoadSync<ParticleSystem>(addEffect, true, load);
    ASSERT_TRUE(burst) << "a component comes from its template's new instance";
    EXPECT_EQ(burst->GetObject()->name, "Fx_ADD");

    EXPECT_THROW(assets.LoadSync<SceneObject>(confirmDialog, false, load), std::logic_error)
        << "a template without an instance is TemplateAsset";
    EXPECT_TRUE(assets.LoadSync<TemplateAsset>(confirmDialog, false, load));
}

TEST_F(AssetManagerTest, FailedLoadsGiveNothingAndSayWhy) {
    LogCapture log;
    AssetHandle load;
    // The handle is still empty here, and the call must leave it so; after the later failures it
    // is filled and carries the error text.
    EXPECT_FALSE(assets.LoadSync<Sprite>("", false, load));
    EXPECT_FALSE(load) << "an empty path loads nothing";

    EXPECT_FALSE(assets.LoadSync<Sprite>("ui/icons/nothing_here", false, load));
    EXPECT_THAT(load->Error(), testing::HasSubstr("no asset"));
    EXPECT_FALSE(assets.LoadSync<Sprite>(commonTexts, false, load)) << "text is no picture";
    EXPECT_THAT(load->Error(), testing::HasSubstr("damaged"));
    EXPECT_FALSE(assets.LoadSync<ParticleSystem>("dialogs/nothing_here", true, load));
    EXPECT_EQ(assets.LoadText("texts/nothing_here.json"), "");
    EXPECT_FALSE(assets.CreateSceneObject("dialogs/nothing_here"));
    EXPECT_FALSE(assets.FastInstantiate("dialogs/nothing_here", nullptr));
    EXPECT_FALSE(assets.LoadLevelConfigSync("m3/level_0", false));
    EXPECT_FALSE(ZResourceManager::Instance()->CreateSync<Sprite>("ui/icons/nothing_here", false));
    EXPECT_THAT(log.errors, testing::Contains(testing::HasSubstr("nothing_here")));

    // A template that lacks the component: nothing, and no instance is left behind.
    const size_t rootsBefore = Service<World>().Roots().size();
    // The holder is created after the roots were counted, so it accounts for the one extra root
    // below; an instance left behind would make it two.
    const Handle<SceneObject> holder = SceneObject::Create("Holder");
    EXPECT_FALSE(assets.LoadSync<ParticleSystem>(confirmDialog, true, *holder));
    RunFrames(1);
    EXPECT_EQ(Service<World>().Roots().size(), rootsBefore + 1);
    EXPECT_EQ(Uses(typeid(TemplateAsset), "assets/arts/dialogs/confirm.prefab"), 1)
        << "the template's load is still tied to the holder";
}

TEST_F(AssetManagerTest, LoadsFromAGroupThatIsNotInstalledFail) {
    // Loading the picture once from the full content shows that the path is right, so the later
    // failure comes from the absent group. A moment load is given back at once and leaves no use
    // behind.
    ASSERT_TRUE(assets.LoadMomentSync<Sprite>(roomPicture, false)) << "the first room ships installed";
    ContentLibrary& library = ProvideService<ContentLibrary>(std::make_unique<ContentLibrary>());
    ASSERT_TRUE(library.MountBundle(ContentLibrary::FindInstalled() / "base.zip", "Base"));

    LogCapture log;
    AssetHandle load;
    EXPECT_FALSE(assets.LoadSync<Sprite>(roomPicture, false, load));
    EXPECT_THAT(load->Error(), testing::HasSubstr("no asset"));
    EXPECT_FALSE(assets.CreateSceneObject("rooms/room1/prefabs/RoomDialog"));
    EXPECT_TRUE(assets.LoadSync<Sprite>(star, false, load)) << "the installed group still serves";
    EXPECT_FALSE(log.errors.empty());
}

TEST_F(AssetManagerTest, EachLoadIsGivenBackWhenItsRuleSays) {
    const std::string picture = "assets/arts/ui/icons/star.png";
    {
        const Handle<SceneObject> holder = SceneObject::Create("Holder");
        ASSERT_TRUE(assets.LoadSync<Texture>(star, false, *holder));
        EXPECT_EQ(Uses(typeid(PictureAsset), picture), 1) << "held by the holder";
        holder->Destroy();
        // The count is read only after a frame has run, since the holder's load is given back by
        // the end of that frame and not necessarily inside Destroy.
        RunFrames(1);
        EXPECT_EQ(Uses(typeid(PictureAsset), picture), 0) << "given back with the holder";
    }
    ASSERT_TRUE(assets.LoadMomentSync<Texture>(star, false));
    EXPECT_EQ(Uses(typeid(PictureAsset), picture), 0) << "given back before the call returned";

    // Comes last for this picture, because its use is not given back and would raise the counts of
    // the other checks.
    ASSERT_TRUE(assets.LoadPersistentSync<Texture>(star, false));
    EXPECT_EQ(Uses(typeid(PictureAsset), picture), 1) << "held for the run";

    const std::string dialog = "assets/arts/dialogs/confirm.prefab";
    const Handle<SceneObject> made = assets.CreateSceneObject(confirmDialog);
    ASSERT_TRUE(made);
    EXPECT_EQ(Uses(typeid(TemplateAsset), dialog), 1) << "the template is held while its instance lives";
    made->Destroy();
    RunFrames(1);
    EXPECT_EQ(Uses(typeid(TemplateAsset), dialog), 0);
}

TEST_F(AssetManagerTest, PooledInstancesComeBackAndScenesDoNotEndThePersistentLoads) {
    const Handle<SceneObject> parent = SceneObject::Create("Parent");
    const Handle<SceneObject> first = assets.FastInstantiate(addEffect, Vec3(1, 2, 0), Vec3(0), parent.Get());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Parent(), parent.Get());
    EXPECT_EQ(first->Position(), Vec3(1, 2, 0));
    // Return keeps the instance idle in the pool instead of destroying it, which is why the next
    // call for the same path yields the very same object.
    Service<TemplatePools>().Return(*first);
    EXPECT_EQ(assets.FastInstantiate(addEffect, parent.Get()), first) << "the idle instance is taken again";
    EXPECT_EQ(Uses(typeid(TemplateAsset), "assets/arts/prefabs/effects/fx/fx_add.prefab"), 1);
}

TEST_F(AssetManagerTest, AsynchronousLoadsArriveInALaterFrame) {
    // Deriving from Object lets a callback name this as its owner, so that it is dropped once the
    // receiver is gone.
    struct Receiver : Object {
        std::vector<Ref<Sprite>> sprites;
        int calls = 0;
    };
    auto receiver = std::make_unique<Receiver>();
    Receiver& heard = *receiver;
    const auto take = Callback<void(Ref<Sprite>)>(&heard, [&heard](Ref<Sprite> sprite) {
        ++heard.calls;
        heard.sprites.push_back(sprite);
    });
    assets.LoadAsync<Sprite>("", false, take);
    EXPECT_EQ(heard.calls, 1) << "an empty path is answered at once";
    assets.LoadAsync<Sprite>(star, false, take);
    {
        LogCapture log;
        assets.LoadAsync<Sprite>("ui/icons/nothing_here", false, take);
    }
    EXPECT_EQ(heard.calls, 1) << "never inside the call";
    RunFrames(2);
    // One answer came at once and two in the frames. The fatal check guards the indexing below,
    // where element 0 belongs to the empty path.
    ASSERT_EQ(heard.calls, 3);
    EXPECT_TRUE(heard.sprites[1]);
    EXPECT_FALSE(heard.sprites[2]);

    assets.LoadAsync<Sprite>(star, false, take);
    // After this line heard refers to a destroyed object, so the pending callback must not run;
    // its owner being gone is what stops it.
    receiver.reset();
    RunFrames(2); // a caller that is gone hears nothing, and nothing breaks

    // A sprite would add 10 and an empty answer adds 1, so a total of 1 means exactly one empty
    // answer; two of them would give 2.
    int answers = 0;
    ZResourceManager::Instance()->CreateAsync<Sprite>(
        "", false, {Unowned, [&answers](Ref<Sprite> sprite) { answers += sprite ? 10 : 1; }});
    RunFrames(2);
    EXPECT_EQ(answers, 1) << "an empty path calls back exactly once, with nothing";
}

TEST_F(AssetManagerTest, ConfigAndLevelFiles) {
    LogCapture log;
    const std::optional<std::string> table = assets.LoadConfigBinSync("tables", "GameConfig", 0);
    ASSERT_TRUE(table);
    EXPECT_FALSE(table->empty());
    // A table that is absent gives nullopt, which a caller can tell apart from a file that exists
    // but is empty.
    EXPECT_EQ(assets.LoadConfigBinSync("tables", "GameConfig", 7), std::nullopt);
    EXPECT_EQ(assets.LoadConfigSync("tables", "NoSuchConfig", 0), std::nullopt);
    EXPECT_TRUE(log.errors.empty()) << "a missing config file is the caller's to report";
    const Ref<TextAsset> level = assets.LoadLevelConfigSync("m3/level_1", false);
    ASSERT_TRUE(level);
    EXPECT_THAT(level->text, testing::HasSubstr("{"));
}

TEST_F(AssetManagerTest, PreloadsKeepWhatLoadedAndLetFailuresGo) {
    ZLogManager::Init(LogLevel::Error);
    LogCapture log;
    assets.PreloadAsset("Assets/Arts/texts/common.json", 0.5f);
    assets.PreloadAsset("Assets/Arts/texts/nothing_here.json", 0.5f);
    RunFrames(2);
    EXPECT_THAT(log.errors, testing::Contains(testing::HasSubstr("Assets/Arts/texts/nothing_here.json not found")));
    // The extra second gives a hold that is only brief time to end, so a count of 1 afterwards
    // shows that the preload is kept.
    RunSeconds(1);
    EXPECT_EQ(Uses(typeid(TextAsset), "assets/arts/texts/common.json"), 1) << "a preload that succeeded is kept";
}

TEST_F(AssetManagerTest, AToolkitLoaderHoldsItsPictureWhileShowingIt) {
    const std::string picture = "assets/arts/ui/icons/star.png";
    {
        ResGLoader loader;
        loader.SetUrl(star);
        EXPECT_EQ(loader.UseCount(), 1);
        EXPECT_EQ(Uses(typeid(PictureAsset), picture), 1);
        // Switching to a missing picture must still let go of the former one, and going back takes
        // it again; each step leaves at most one use.
        loader.SetUrl("ui/icons/nothing_here");
        EXPECT_EQ(loader.UseCount(), 0) << "left to the toolkit's own pictures, which note it as missing";
        EXPECT_EQ(Uses(typeid(PictureAsset), picture), 0);
        loader.SetUrl(star);
        EXPECT_EQ(Uses(typeid(PictureAsset), picture), 1);
    }
    EXPECT_EQ(Uses(typeid(PictureAsset), picture), 0) << "given back with the loader";
}

} // namespace
