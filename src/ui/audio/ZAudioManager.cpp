/*
 * Keeps a pool of audio sources for each audio id and moves them between two queues: cacheAudios
 * for idle ones and playingAudios for those handed out. Preloading registers the table row,
 * creates the sources and puts each in the idle queue once its clip has arrived. PlayAudio takes a
 * source from there, and OnFrame or a stop call brings it back. Music runs only while its switch
 * is on and no pause is set; music requested before then is parked or remembered and started
 * later. Room music has a single source of its own outside both queues.
 */
#include "ui/audio/ZAudioManager.h"

#include "core/logs/ZLogger.h"
#include "core/scene/GameObjectUtils.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/content/Assets.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "tables/Table.h"
#include "ui/localization/ZLocalizationManager.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr float fadeInSeconds = 3.0f;
constexpr float matchMusicFadeSeconds = 0.5f;
constexpr const char* matchMusicName = "music_match";
// The Overrun value that refuses a new sound while all its copies are in use; with other values
// the oldest copy is taken over.
constexpr int dropWhenBusy = 1;
// MinInterval in the table is in milliseconds, while the clock counts seconds.
constexpr float millisecondsPerSecond = 1000.0f;

// The parameter is unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Held as a service rather than in a manager, so a loader can be set before any manager exists. An
// empty loader means clips come from Assets.
struct ClipLoaderSlot {
    ZAudioManager::ClipLoader loader;
};

} // namespace

void ZAudioManager::SetClipLoader(ClipLoader loader) {
    Service<ClipLoaderSlot>().loader = std::move(loader);
}

void ZAudioManager::Init() {}

// Preloading

void ZAudioManager::PreloadAudio(WhereAudioPlay type) {
    // Rows with Scenes 0 are loaded along with whichever scene is asked for.
    for (const Ref<AudioRow>& row : Config::Table<Config::AudioConfig>::Rows())
        if (row->Scenes == 0 || row->Scenes == static_cast<int32_t>(type))
            PreloadAudio(row->Id);
}

void ZAudioManager::PreloadAudio(int32_t audioId) {
    // True means there is nothing to do: the id is already registered or has no row. As the row is
    // registered before its clips arrive, a second call during loading creates no further sources.
    if (PreloadAudioData(audioId))
        return;
    // MaxCount sets how many times the sound can overlap. A value of 3 makes three sources, each
    // with its own clip load.
    const int32_t copies = GetAudioCacheNum(audioId);
    for (int32_t copy = 0; copy < copies; ++copy) {
        const Handle<AudioSource> source = MakeSource(*GetObject());
        if (!source)
            continue;
        LoadSourceClip(audioId, source, false);
    }
}

bool ZAudioManager::PreloadAudioData(int32_t audioId) {
    if (audioDatas.contains(audioId))
        return true;
    const Ref<AudioRow> row = Config::Table<Config::AudioConfig>::FindBy_Id(audioId);
    if (!row) {
        Log::Warning("Preload audio error! Sound data not find. id==" + std::to_string(audioId));
        return true;
    }
    audioDatas[audioId] = row;
    return false;
}

Handle<AudioSource> ZAudioManager::MakeSource(SceneObject& parent) {
    const Handle<SceneObject> object = SceneObject::Create("BaseAudio", &parent);
    return object->AddComponent<AudioSource>();
}

// The source joins the idle queue only when its clip is there, so PlayAudio cannot hand out a
// silent one. A failed load is tried once more, and a second failure destroys the source, leaving
// the pool one copy smaller.
void ZAudioManager::LoadSourceClip(int32_t audioId, Handle<AudioSource> source, bool secondTry) {
    const std::string name = GetAudioName(audioId);
    const std::string path = GetAudioPath(name);
    // The source may have been destroyed while the clip was loading, as RelaseAllAudios does with
    // all children.
    LoadClip(path, {this, [this, audioId, source, secondTry, name, path](Ref<SoundClip> clip) {
                        if (!source)
                            return;
                        if (clip) {
                            SetAudioClip(audioId, source, clip, name);
                        } else if (!secondTry) {
                            ZLogger::Warn("can't find audioClip: {0} in lang: {1}",
                                          {name, ZLocalizationManager::Instance()->CurrentLang()});
                            LoadSourceClip(audioId, source, true);
                        } else {
                            source->GetObject()->Destroy();
                            ZLogger::Warn("can't find audioClip: {0}", {path});
                        }
                    }});
}

void ZAudioManager::LoadClip(const std::string& path, Callback<void(Ref<SoundClip>)> done) {
    // A custom loader gets the path as written, while Assets gets it in lower case, such as
    // "assets/arts/sound/music_match.ogg". On failure the Assets route passes a null clip to the
    // callback.
    if (const ClipLoader& loader = Service<ClipLoaderSlot>().loader) {
        loader(path, std::move(done));
        return;
    }
    Service<Assets>().LoadAsync<SoundClip>(Lower(path),
                                           {this, [done](const AssetHandle& load) {
                                                done(load->Succeeded() ? load->Get<SoundClip>() : Ref<SoundClip>());
                                            }});
}

void ZAudioManager::SetAudioClip(int32_t audioId, Handle<AudioSource> audioSource, Ref<SoundClip> audioClip,
                                 const std::string& audioName) {
    // The first clip to arrive creates the id's idle queue. GetReadyPlayAudio takes a missing
    // queue to mean that nothing has loaded yet.
    cacheAudios[audioId].push_back(audioSource);
    audioSource->SetClip(std::move(audioClip));
    // StopAudios recognises the match music by this object name.
    audioSource->GetObject()->name = audioName;
    audioSource->GetObject()->SetParent(GetObject(), Keep::Local);
    audioSource->SetLoop(IsAudioLoop(audioId));
    // Has to come last, because it may take this very source out of the idle queue and play it.
    checkPlayLoadMusic(audioId);
}

// Starts music that was requested before any of its clips had loaded. The id stays stored
// afterwards, so further copies of it arrive here too, and the playing check keeps them from
// starting a second source. The late start uses volume 1 and no callback, whatever the first
// request asked for.
void ZAudioManager::checkPlayLoadMusic(int32_t audioId) {
    if (audioId != loadingMusicId)
        return;
    Log::Info("Audio checkPlayLoadMusic audioId:" + std::to_string(audioId));
    if (AnyMusicPlaying())
        return;
    Log::Info("Audio checkPlayLoadMusic play audioId:" + std::to_string(audioId));
    PlayAudio(loadingMusicId, 1, nullptr, false);
}

bool ZAudioManager::AnyMusicPlaying() {
    // Looks only at the handed-out queues, so room music does not count as playing here.
    for (const auto& [id, queue] : playingAudios)
        if (GetAudioType(id) == AudioType::Music)
            for (const Handle<AudioSource>& source : queue)
                if (source && source->IsPlaying())
                    return true;
    return false;
}

void ZAudioManager::LoadAudio(int32_t id, Callback<void(Ref<SoundClip>)> callback) {
    LoadClip(GetAudioPath(GetAudioName(id)), std::move(callback));
}

// Loads the clips of localized rows again and swaps them into existing sources. If a load fails,
// the sources keep the clip they have.
void ZAudioManager::PreloadAudioWhenLanguageChange() {
    for (const auto& [id, row] : audioDatas) {
        if (row->IsLocalization <= 0)
            continue;
        const int32_t audioId = id;
        // Each queue takes the clip that arrives for it, given to the sources it holds by then.
        auto giveTo = [this, audioId](bool idle) {
            LoadAudio(audioId, {this, [this, audioId, idle](Ref<SoundClip> clip) {
                                    if (!clip)
                                        return;
                                    for (const Handle<AudioSource>& source :
                                         idle ? cacheAudios[audioId] : playingAudios[audioId])
                                        if (source)
                                            source->SetClip(clip);
                                }});
        };
        if (cacheAudios.contains(audioId))
            giveTo(true);
        if (playingAudios.contains(audioId))
            giveTo(false);
    }
}

void ZAudioManager::UnLoadAudio(WhereAudioPlay type) {
    // The ids are collected first, because erasing from audioDatas inside a loop over it would
    // invalidate the loop's iterator.
    std::vector<int32_t> ids;
    for (const auto& [id, row] : audioDatas)
        if (row->Scenes == static_cast<int32_t>(type))
            ids.push_back(id);
    for (const int32_t id : ids) {
        for (auto* queues : {&cacheAudios, &playingAudios}) {
            const auto found = queues->find(id);
            if (found == queues->end())
                continue;
            for (const Handle<AudioSource>& source : found->second)
                if (source)
                    source->GetObject()->Destroy();
            found->second.clear();
        }
        // With the row gone, PreloadAudio treats the id as new and creates its sources again.
        audioDatas.erase(id);
    }
}

void ZAudioManager::RelaseAllAudios() {
    StopAudios();
    audioDatas.clear();
    cacheAudios.clear();
    playingAudios.clear();
    // Clearing the queues drops only the handles, so the objects are destroyed here. Going through
    // the children also catches the room source and sources still waiting for a clip. The list is
    // a copy, which destroying children cannot change.
    const std::vector<Handle<SceneObject>> children = GetObject()->Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        if (*child)
            (*child)->Destroy();
    curRoomObj = nullptr;
    curRoomAudio = nullptr;
}

// Playing

Handle<AudioSource> ZAudioManager::PlayAudio(int32_t audioId, float volume, Action callback, bool loop) {
    // A registered row is enough to pass; whether a clip has arrived is settled in
    // GetReadyPlayAudio. None of the early returns in this method runs the callback.
    if (!IsAudioLoad(audioId))
        return nullptr;
    const AudioType type = GetAudioType(audioId);
    bool looping = loop;
    if (type == AudioType::Music) {
        if (!isPlayMusic || isMusicPaused) {
            // Parked: the source waits in the handed-out queue and starts when the music resumes.
            GetReadyPlayAudio(audioId, AudioType::Music);
            // The caller gets null although the music may start later. SetAudioClip has already
            // made music sources loop, which stops OnFrame from reclaiming the parked one.
            return nullptr;
        }
        looping = true;
    } else if (!isPlaySound) {
        return nullptr;
    }
    const Ref<AudioRow> row = GetAudioData(audioId);
    const float now = Time::Now();
    // With MinInterval 100 and a last start at 2.00 s, a request at 2.05 s is 50 ms later and is
    // dropped. An id not started before counts from time 0.
    if (row->MinInterval > 0) {
        const auto last = audioPlayTimestamps.find(audioId);
        const float lastStart = last == audioPlayTimestamps.end() ? 0.0f : last->second;
        if ((now - lastStart) * millisecondsPerSecond < static_cast<float>(row->MinInterval))
            return nullptr;
    }
    const Handle<AudioSource> source = GetReadyPlayAudio(audioId, type);
    if (!source)
        return nullptr;
    // Noted only once a source has been found, so refused requests do not lengthen the wait.
    if (row->MinInterval > 0)
        audioPlayTimestamps[audioId] = now;
    // The requested volume is scaled by the volume of its type: 0.5 with a music volume of 0.8
    // gives 0.4.
    source->SetVolume(volume * (type == AudioType::Music ? musicVolume : soundVolume));
    float length = source->Length();
    source->SetLoop(looping);
    // This test comes first, so the fade-in track starts without its fade when it was also the
    // last id played.
    if (CheckPlayDelay(audioId)) {
        const float delay = GetAudioDelay(audioId);
        source->Play();
        length += delay;
    } else if (audioId == FADE_IN_AUDIO_ID) {
        // Replaces the volume set above: the track starts silent and climbs to 1.0 over three
        // seconds.
        source->SetVolume(0);
        source->Play();
        Tweens::To<float>({source, [source] { return source->Volume(); }},
                          {source, [source](float value) { source->SetVolume(value); }}, 1.0f, fadeInSeconds);
    } else {
        source->Play();
    }
    // Timed by the clip's length rather than by watching the source, so StopAudio does not cancel
    // the callback. Looping audio has no end and never runs it.
    if (!looping && callback)
        ComponentExt::Delay(*this, length, {this, [callback] { callback(); }});
    return source;
}

// Finds a source for the id and leaves it at the back of the handed-out queue, or returns null.
// Music requested before it has an idle queue is remembered for checkPlayLoadMusic; a sound
// requested that early is simply lost.
Handle<AudioSource> ZAudioManager::GetReadyPlayAudio(int32_t audioId, AudioType type) {
    const auto idle = cacheAudios.find(audioId);
    if (idle == cacheAudios.end()) {
        Log::Warning("not found cache AudioId:" + std::to_string(audioId));
        if (GetAudioType(audioId) == AudioType::Music)
            loadingMusicId = audioId;
        return nullptr;
    }
    if (idle->second.empty()) {
        // An empty idle queue means the music's sources are already handed out, playing or parked,
        // so a repeated request does not restart them.
        if (type == AudioType::Music)
            return nullptr;
        if (GetAudioData(audioId)->Overrun == dropWhenBusy)
            return nullptr;
        // The oldest copy is taken over and goes to the back of the queue.
        const Handle<AudioSource> oldest = GetPlayingAudio(audioId);
        // With copies A and B handed out in that order, a third request takes A and leaves the
        // queue as B, A, so B is the next to be taken over.
        if (oldest)
            Cache2PlayingAudios(audioId, oldest);
        return oldest;
    }
    const Handle<AudioSource> source = idle->second.front();
    idle->second.pop_front();
    Cache2PlayingAudios(audioId, source);
    return source;
}

void ZAudioManager::Cache2PlayingAudios(int32_t audioId, Handle<AudioSource> source) {
    playingAudios[audioId].push_back(std::move(source));
}

void ZAudioManager::Recycle2CacheAudios(int32_t audioId, Handle<AudioSource> source) {
    const auto idle = cacheAudios.find(audioId);
    // Without an idle queue the source ends up in neither queue and can no longer be handed out.
    if (idle == cacheAudios.end()) {
        Log::Error("Recycle to cache audios error! name==" + std::to_string(audioId));
        return;
    }
    idle->second.push_back(std::move(source));
}

// Removes the source from the handed-out queue as well as returning it, so the caller has to put
// it into one of the queues again.
Handle<AudioSource> ZAudioManager::GetPlayingAudio(int32_t audioId) {
    const auto playing = playingAudios.find(audioId);
    if (playing == playingAudios.end() || playing->second.empty())
        return nullptr;
    const Handle<AudioSource> oldest = playing->second.front();
    playing->second.pop_front();
    return oldest;
}

// Tells whether the id is the same as in the previous call and remembers it. Ids 5, 5, 7 give
// false, true, false.
bool ZAudioManager::CheckPlayDelay(int32_t audioId) {
    if (audioId == lastPlayAudioId)
        return true;
    lastPlayAudioId = audioId;
    return false;
}

// Returns finished sources to the idle queue, looking at the front of each queue and moving at
// most one per id and frame. A sound that has ended behind one still playing waits its turn.
void ZAudioManager::OnFrame() {
    for (auto& [id, queue] : playingAudios) {
        if (queue.empty())
            continue;
        const Handle<AudioSource> oldest = queue.front();
        if (!oldest) {
            queue.pop_front();
            continue;
        }
        // Looping and paused sources stay handed out, or paused music would be reclaimed before it
        // could resume.
        if (oldest->Loop() || oldest->IsPlaying() || oldest->IsPaused())
            continue;
        queue.pop_front();
        Recycle2CacheAudios(id, oldest);
    }
}

// Stopping

void ZAudioManager::StopAudio(int32_t audioId) {
    while (const Handle<AudioSource> source = GetPlayingAudio(audioId)) {
        source->Stop();
        Recycle2CacheAudios(audioId, source);
    }
}

// Room music is not in playingAudios and plays on; StopRoomAudio ends it.
void ZAudioManager::StopAudios() {
    for (auto& [id, queue] : playingAudios)
        for (const Handle<AudioSource>& source : queue)
            if (source && source->GetObject()->name == matchMusicName)
                Tweens::To<float>({source, [source] { return source->Volume(); }},
                                  {source, [source](float value) { source->SetVolume(value); }}, 0.0f,
                                  matchMusicFadeSeconds);
    StopWhere([](int32_t) { return true; });
}

void ZAudioManager::StopAudios(AudioType type) {
    StopWhere([this, type](int32_t id) { return GetAudioType(id) == type; });
}

void ZAudioManager::StopAudios(WhereAudioPlay type) {
    StopWhere([this, type](int32_t id) { return GetAutioScenes(id) == type; });
}

void ZAudioManager::StopWhere(const std::function<bool(int32_t)>& matches) {
    // Matching ids are collected before anything is stopped, so the queues are not changed while
    // they are being examined.
    std::vector<int32_t> ids;
    for (const auto& [id, queue] : playingAudios)
        if (!queue.empty() && matches(id))
            ids.push_back(id);
    for (const int32_t id : ids)
        StopAudio(id);
}

// Switches, pause and volumes

void ZAudioManager::MusicSetting(bool isPlaying) {
    isPlayMusic = isPlaying;
    // The switch and the pause are separate conditions, and both must allow music. Turning the
    // switch on during a pause gives !true || true, so the music stays paused.
    PauseAndUnPauseAudios(!isPlaying || isMusicPaused);
}

void ZAudioManager::MusicPause(bool isPause) {
    isMusicPaused = isPause;
    PauseAndUnPauseAudios(!isPlayMusic || isPause);
}

void ZAudioManager::SoundSetting(bool isPlaying) {
    // Affects new requests only; sounds already playing run to their end.
    isPlaySound = isPlaying;
}

void ZAudioManager::PauseAndUnPauseAudios(bool isPause) {
    if (curRoomAudio) {
        if (isPause)
            curRoomAudio->Pause();
        else
            curRoomAudio->UnPause();
    }
    for (const auto& [id, queue] : playingAudios) {
        // Only sounds are left out, so an id without a row, whose type is None, is handled like
        // music.
        if (GetAudioType(id) == AudioType::Sound)
            continue;
        for (const Handle<AudioSource>& source : queue) {
            if (!source)
                continue;
            if (isPause) {
                source->Pause();
                continue;
            }
            source->UnPause();
            // A parked source has never been started, so UnPause has nothing to resume and Play is
            // needed.
            if (!source->IsPlaying())
                source->Play();
        }
    }
}

void ZAudioManager::AddOrSubAudiosVolume(AudioType type, float volume) {
    if (type == AudioType::Sound) {
        // Applies from the next PlayAudio on, whereas a new music volume also reaches sources
        // already handed out.
        soundVolume = volume;
    } else if (type == AudioType::Music) {
        musicVolume = volume;
        SettingMusicAudioVolume(volume);
    }
}

// Sets the value outright instead of scaling: a track started at 0.4 goes to 0.6 when the music
// volume becomes 0.6.
void ZAudioManager::SettingMusicAudioVolume(float volume) {
    for (const auto& [id, queue] : playingAudios)
        if (GetAudioType(id) != AudioType::Sound)
            for (const Handle<AudioSource>& source : queue)
                if (source)
                    source->SetVolume(volume);
}

void ZAudioManager::FadeOutAudioVolume(float time) {
    const bool anyHandedOut =
        std::ranges::any_of(playingAudios, [](const auto& entry) { return !entry.second.empty(); });
    if (!anyHandedOut || !isPlayMusic || isMusicPaused)
        return;
    for (const auto& [id, queue] : playingAudios)
        if (GetAudioType(id) != AudioType::Sound && !queue.empty() && queue.front() && queue.front()->IsPlaying())
            StartRoutine(FadeOutAudioVolume(queue.front(), time));
}

// Lowers the volume in a straight line and then stops the source. From 0.8 over 2 seconds with
// frames of 0.5 seconds, each step takes off 0.2 and the fourth reaches 0. The starting volume is
// put back after the stop, because the source will be used again.
Routine ZAudioManager::FadeOutAudioVolume(Handle<AudioSource> audioSource, float time) {
    const float startVolume = audioSource->Volume();
    // The handle is tested again after each frame, since the source can be destroyed during the
    // fade.
    while (audioSource && audioSource->Volume() > 0) {
        const float lowered = audioSource->Volume() - startVolume * Time::Delta() / time;
        if (lowered <= 0) {
            audioSource->Stop();
            audioSource->SetVolume(startVolume);
            co_return;
        }
        audioSource->SetVolume(lowered);
        co_await NextFrame{};
    }
    if (audioSource) {
        audioSource->Stop();
        audioSource->SetVolume(startVolume);
    }
}

// Room music

void ZAudioManager::LoadRoomAudioAndPlay(const std::string& name, const std::string& audioPath) {
    // One source serves all rooms. The old clip plays on until the new one arrives, and also when
    // the new one fails to load.
    if (!curRoomObj || !curRoomAudio) {
        curRoomAudio = MakeSource(*GetObject());
        curRoomObj = curRoomAudio->GetObject();
    }
    LoadClip(audioPath, {this, [this, name](Ref<SoundClip> clip) {
                             if (!clip || !curRoomAudio)
                                 return;
                             curRoomAudio->SetClip(clip);
                             curRoomObj->name = name;
                             curRoomAudio->SetLoop(true);
                             curRoomAudio->Play();
                         }});
}

Handle<AudioSource> ZAudioManager::PlayRoomAudio(float volume) {
    // Null until LoadRoomAudioAndPlay has created the source.
    if (!curRoomAudio)
        return nullptr;
    curRoomAudio->SetVolume(musicVolume * volume);
    curRoomAudio->Play();
    return curRoomAudio;
}

void ZAudioManager::StopRoomAudio() {
    if (curRoomAudio)
        curRoomAudio->Stop();
}

// Lookups

Ref<ZAudioManager::AudioRow> ZAudioManager::GetAudioData(int32_t audioId) {
    // Searches the registered rows, not the whole table, so an id that was not preloaded gives
    // null and a warning. The lookups below turn that null into a default of their own.
    const auto found = audioDatas.find(audioId);
    if (found == audioDatas.end()) {
        Log::Warning("Can't get audio info name==" + std::to_string(audioId));
        return nullptr;
    }
    return found->second;
}

bool ZAudioManager::IsAudioLoad(int32_t audioId) {
    return audioDatas.contains(audioId);
}

std::string ZAudioManager::GetAudioName(int32_t audioId) {
    const Ref<AudioRow> row = GetAudioData(audioId);
    return row ? row->Resource : std::string();
}

bool ZAudioManager::GetAudioIsLocalization(int32_t audioId) {
    const Ref<AudioRow> row = GetAudioData(audioId);
    return row && row->IsLocalization > 0;
}

int32_t ZAudioManager::GetAudioCacheNum(int32_t audioId) {
    const Ref<AudioRow> row = GetAudioData(audioId);
    return row ? row->MaxCount : 0;
}

AudioType ZAudioManager::GetAudioType(int32_t audioId) {
    const Ref<AudioRow> row = GetAudioData(audioId);
    return row ? static_cast<AudioType>(row->Type) : AudioType::None;
}

bool ZAudioManager::IsAudioLoop(int32_t audioId) {
    const Ref<AudioRow> row = GetAudioData(audioId);
    return row && row->Type == static_cast<int32_t>(AudioType::Music);
}

float ZAudioManager::GetAudioDelay(int32_t audioId) {
    // With a delay of 0, the repeat branch in PlayAudio adds nothing to the length.
    return 0;
}

WhereAudioPlay ZAudioManager::GetAutioScenes(int32_t audioId) {
    const Ref<AudioRow> row = GetAudioData(audioId);
    return row ? static_cast<WhereAudioPlay>(row->Scenes) : WhereAudioPlay::Commom;
}

std::string ZAudioManager::GetAudioPath(const std::string& audioName) {
    // The name "music_match" becomes "Assets/Arts/sound/music_match.ogg".
    return "Assets/Arts/sound/" + audioName + ".ogg";
}

std::string ZAudioManager::GetSuffix(int32_t id) {
    // Localized rows give the current language in lower case, all others "en".
    return GetAudioIsLocalization(id) ? Lower(ZLocalizationManager::Instance()->CurrentLang()) : "en";
}

size_t ZAudioManager::IdleCount(int32_t audioId) const {
    // Uses find, because operator[] would add an empty queue and GetReadyPlayAudio would then take
    // the id as loaded.
    const auto found = cacheAudios.find(audioId);
    return found == cacheAudios.end() ? 0 : found->second.size();
}

// Counts all handed-out sources, including parked and paused ones.
size_t ZAudioManager::PlayingCount(int32_t audioId) const {
    const auto found = playingAudios.find(audioId);
    return found == playingAudios.end() ? 0 : found->second.size();
}

bool ZAudioManager::IsPlayMusic() const {
    return isPlayMusic;
}

bool ZAudioManager::IsMusicPaused() const {
    return isMusicPaused;
}

bool ZAudioManager::IsPlaySound() const {
    return isPlaySound;
}

int32_t ZAudioManager::LoadingMusicId() const {
    // Keeps the last music id requested too early, even after that music has started.
    return loadingMusicId;
}

auto ZAudioManager::RoomAudio() const -> Handle<AudioSource> {
    return curRoomAudio;
}
