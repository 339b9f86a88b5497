/*
 * Plays decoded sounds through SDL_mixer. The device opens the mixer and keeps a table of the
 * source that last started on each channel. A source remembers only a channel number, which the
 * mixer may since have given to another source, so it checks the table before it acts on the
 * channel. Loading a clip brings up the device first, because the samples are converted to the
 * mixer's format.
 */
#include "platform/audio/Audio.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/scene/Description.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

namespace {

constexpr int mixerChannels = 32;
constexpr int sampleRate = 44100;
constexpr int bufferFrames = 1024;

// Leaves the audio subsystem closed on failure, so that a second call can start it with another
// driver.
bool OpenMixer() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    if (Mix_OpenAudio(sampleRate, AUDIO_S16SYS, 2, bufferFrames) == 0)
        return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

const AssetLoaderRegistration soundLoader([](Assets& assets) {
    assets.RegisterLoader<SoundClip>({"ogg", "wav"}, [](std::string bytes, const std::string&) -> Ref<Asset> {
        Service<AudioDevice>();
        // The chunk holds its own decoded samples, so `bytes` need only last for this call. The
        // final 1 has SDL close the reader.
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!chunk)
            throw std::runtime_error(Mix_GetError());
        return MakeRef<SoundClip>(chunk);
    });
});

} // namespace

AudioDevice::AudioDevice() {
    // A silent device chosen before must not stand in for a real one that has come since.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!OpenMixer()) {
        Log::Info(fmt::format("no sound device ({}); the game runs silently", SDL_GetError()));
        // The dummy driver takes the sound and discards it, so that clips still load and play.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        silent = true;
        if (!OpenMixer()) {
            Log::Error(fmt::format("cannot open even a silent sound device: {}", SDL_GetError()));
            // `opened` stays false, so Play does nothing and the destructor has nothing to close.
            return;
        }
    }
    opened = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    // The first attempt can also end up on the dummy driver, for instance when the environment
    // selects it.
    silent = silent || (driver && std::string_view(driver) == "dummy");
    // The device may run at another rate or channel count than was asked for; clip lengths are
    // worked out from these values.
    Mix_QuerySpec(&rate, &format, &channels);
    channelOwners.assign(static_cast<size_t>(Mix_AllocateChannels(mixerChannels)), nullptr);
}

AudioDevice::~AudioDevice() {
    if (!opened)
        return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundClip::SoundClip(Mix_Chunk* chunk) : chunk(chunk) {
    const AudioDevice& device = Service<AudioDevice>();
    // For 16-bit stereo this is 16 / 8 * 2 = 4 bytes, so at 44100 frames a second 176400 bytes
    // last one second.
    const int bytesPerFrame = SDL_AUDIO_BITSIZE(device.format) / 8 * device.channels;
    if (device.rate > 0 && bytesPerFrame > 0)
        length = static_cast<float>(chunk->alen) / static_cast<float>(bytesPerFrame) / static_cast<float>(device.rate);
}

SoundClip::~SoundClip() {
    Mix_FreeChunk(chunk);
}

void AudioSource::Describe(Description<AudioSource>& type) {
    type.Field("volume", &AudioSource::volume).Field("loop", &AudioSource::loop);
}
REGISTER_COMPONENT(AudioSource);

void AudioSource::SetClip(Ref<SoundClip> value) {
    // Stops before the old clip is let go, as the channel still reads its samples. Setting the
    // same clip again does not interrupt it.
    if (value != clip)
        Stop();
    clip = std::move(value);
}

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    if (OwnsChannel())
        Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
}

// Without a device nothing is owned, so Stop and the queries do nothing then.
bool AudioSource::OwnsChannel() const {
    const AudioDevice* device = ExistingService<AudioDevice>();
    return device && channel >= 0 && static_cast<size_t>(channel) < device->channelOwners.size() &&
           device->channelOwners[static_cast<size_t>(channel)] == this;
}

void AudioSource::Play() {
    Stop();
    if (!clip || !IsActiveAndEnabled())
        return;
    AudioDevice& device = Service<AudioDevice>();
    if (!device.opened)
        return;
    // The first -1 picks a free channel; a loop count of -1 repeats without end and 0 plays once.
    // `loop` is read only here, so a change takes effect at the next Play.
    channel = Mix_PlayChannel(-1, clip->Chunk(), loop ? -1 : 0);
    if (channel < 0 || static_cast<size_t>(channel) >= device.channelOwners.size()) {
        // Every channel is busy: this sound is skipped rather than cutting another off.
        channel = -1;
        return;
    }
    // Replaces a source whose sound has ended here; its later Stop then leaves this sound alone.
    device.channelOwners[static_cast<size_t>(channel)] = this;
    // A channel keeps the volume of its last user, so it is set on each start.
    Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
}

void AudioSource::Pause() {
    if (OwnsChannel())
        Mix_Pause(channel);
}

void AudioSource::UnPause() {
    if (OwnsChannel())
        Mix_Resume(channel);
}

void AudioSource::Stop() {
    if (OwnsChannel()) {
        Mix_HaltChannel(channel);
        Service<AudioDevice>().channelOwners[static_cast<size_t>(channel)] = nullptr;
    }
    channel = -1;
}

bool AudioSource::IsPlaying() const {
    // Mix_Playing also counts a paused channel as playing, hence the second test.
    return OwnsChannel() && Mix_Playing(channel) && !Mix_Paused(channel);
}

bool AudioSource::IsPaused() const {
    return OwnsChannel() && Mix_Playing(channel) && Mix_Paused(channel);
}

float AudioSource::Length() const {
    return clip ? clip->Length() : 0;
}

void AudioSource::OnDisabled() {
    Stop();
}

void AudioSource::OnDestroyed() {
    Stop();
}
