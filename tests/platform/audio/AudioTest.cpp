/*
 * Loads sounds through the asset service and plays them on an AudioSource, checking the source's
 * state rather than what is heard. It also covers a machine with no usable sound device and a file
 * that holds no sound.
 */
#include "platform/audio/Audio.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/SceneObject.h"

#include <cstdlib>
#include <gmock/gmock.h>

namespace {

class AudioTest : public testing::Test {
protected:
    // A failed assertion in SetUp keeps the test body from running, so no test goes on without its
    // content.
    void SetUp() override { ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled())); }
};

TEST_F(AudioTest, PlaysPausesAndStopsTheBuiltClick) {
    // The path has no extension here, while the next test adds ".ogg"; both forms load.
    const AssetHandle load = Service<Assets>().Load<SoundClip>("assets/arts/sound/ui_click");
    ASSERT_TRUE(load->Succeeded()) << load->Error();
    const Ref<SoundClip> click = load->Get<SoundClip>();
    EXPECT_NEAR(click->Length(), 0.06f, 0.01f);

    const Handle<SceneObject> object = SceneObject::Create("Speaker");
    const Handle<AudioSource> source = object->AddComponent<AudioSource>();
    EXPECT_EQ(source->Length(), 0);
    source->SetClip(click);
    source->SetLoop(true);
    // Volume is limited to 1, so 2 reads back as 1.
    source->SetVolume(2);
    EXPECT_EQ(source->Volume(), 1);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    source->Pause();
    EXPECT_TRUE(source->IsPaused());
    EXPECT_FALSE(source->IsPlaying());
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    object->SetActive(false);
    EXPECT_FALSE(source->IsPlaying()) << "a deactivated source falls silent";
    object->SetActive(true);
    source->Play();
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, WithoutASoundDeviceTheGameRunsSilently) {
    ::setenv("SDL_AUDIODRIVER", "no-such-device", 1);
    // The result is kept in a variable so that the environment is restored before the check and
    // the setting does not carry over to later tests.
    const bool silent = Service<AudioDevice>().IsSilent();
    ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_TRUE(silent);
    const AssetHandle load = Service<Assets>().Load<SoundClip>("assets/arts/sound/ui_click.ogg");
    ASSERT_TRUE(load->Succeeded()) << load->Error();
    const Handle<AudioSource> source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(load->Get<SoundClip>());
    source->Play();
    source->Stop();
}

TEST_F(AudioTest, ADamagedSoundIsAnErrorOnItsHandle) {
    // The file exists but is JSON, so loading fails at decoding; the handle then has no asset and
    // carries the error text.
    const AssetHandle load = Service<Assets>().Load<SoundClip>("assets/arts/texts/common.json");
    EXPECT_FALSE(load->GetAsset());
    EXPECT_THAT(load->Error(), testing::HasSubstr("is damaged"));
}

} // namespace
