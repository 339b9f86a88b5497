/*
 * Loads pictures from web addresses or files as routines, and keeps web pictures as PNG files with
 * a cache day in the settings store. GetTexture tries the cached file while its day is within the
 * window, otherwise drops the entry, loads from the web and stores the result. Both the file name
 * and the settings key come from StableHash of the address, so the two halves of an entry are
 * found without an index. The batch routines share LoadBatch, which starts one load per address
 * and matches results to addresses by index. UrlImageUtil wraps GetTexture in a promise for a
 * sprite.
 */
#include "server/textures/PlimsaTextureCacheManager.h"

#include "core/logs/ZLogger.h"
#include "core/toolkit/PDYieldInstruction.h"
#include "core/toolkit/PlimsaBehaviour.h"
#include "platform/base/Calendar.h"
#include "platform/base/Random.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/content/DataFolder.h"
#include "platform/content/Settings.h"
#include "platform/net/Http.h"
#include "platform/render/Texture.h"

#include <fmt/format.h>

#include <filesystem>
#include <fstream>

namespace {

// A picture of this size is what a failed decode gives, so it never counts as loaded.
constexpr int failedDecodeSide = 8;
constexpr int64_t secondsPerDay = 86400;
// Holds the day without a time, so the cache window counts in whole local days.
// GetTextureCacheDate has to be able to parse what this format writes.
constexpr const char* cacheDateFormat = "yyyy-MM-dd";

// Kept in memory through Service, so all callers share one window; nothing here writes it to the
// settings store.
struct CacheSettings {
    int _cacheWindowDays = PlimsaTextureCacheManager::DefaultCacheWindowDays;
};

// Local days since 0001-01-01 and local seconds of today.
int64_t LocalSecondsNow() {
    // Seconds since 1970 shifted by the zone offset, the same scale as LocalSecondsOfDay, so the
    // two can be compared directly.
    return Time::UtcSeconds() + Time::ZoneOffset();
}

int64_t LocalDayNow() {
    const int64_t localSeconds = LocalSecondsNow();
    // Rounds down for times before 1970 too, where plain division would round towards zero: -1
    // second gives (0 / 86400) - 1 = day -1, not day 0.
    const int64_t unixDays = localSeconds >= 0 ? localSeconds / secondsPerDay : (localSeconds + 1) / secondsPerDay - 1;
    return DaysFromCivil(1970, 1, 1) + unixDays;
}

// The local second at which the given day begins; undoes the day numbering of LocalDayNow.
int64_t LocalSecondsOfDay(int64_t day) {
    return (day - DaysFromCivil(1970, 1, 1)) * secondsPerDay;
}

constexpr const char* fileScheme = "file://";

// Nothing when the file cannot be opened; an empty file gives an empty string instead. Binary mode
// keeps the picture's bytes unchanged on platforms that translate line ends.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Nothing for bytes that do not decode, or decode to the size of a failed decode.
Ref<Texture> Decoded(const std::optional<std::string>& bytes) {
    if (!bytes)
        return nullptr;
    // Decode errors end here as a null picture, so the caller has one kind of failure to test for.
    try {
        Image image = Image::Decode(std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
        if (image.Width() == failedDecodeSide && image.Height() == failedDecodeSide)
            return nullptr;
        return MakeRef<Texture>(std::move(image));
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Counts a batch's loads as they deliver.
struct BatchState {
    int running = 0;
    int finished = 0;
    std::vector<bool> didLoad;
    std::vector<Ref<Texture>> textures;
};

// The routine that `single` returns must yield a TextureLoadDataWithIdentifier whose identifier is
// the size_t index it was given; any other type makes the any_cast below throw. The arguments are
// taken by value because the routine still uses them after its caller has returned.
template <class Single>
Routine LoadBatch(std::vector<std::string> urls, int atOnce, Ref<Texture> fallbackTexture, Single single) {
    // Shared with the listeners, so the counters and result slots live as long as a load can still
    // report to them.
    auto batch = std::make_shared<BatchState>();
    // Each slot starts as a failure with the fallback picture. A load that ends in an error writes
    // no slot, so these values are its result.
    batch->didLoad.assign(urls.size(), false);
    batch->textures.assign(urls.size(), fallbackTexture);
    for (size_t index = 0; index < urls.size(); ++index) {
        // The test comes before the count goes up: with atOnce 2, loads start at running 0, 1 and
        // 2, and the fourth waits until one of those three ends.
        while (batch->running > atOnce)
            co_yield PDYield(std::make_shared<WaitForFrame>());
        batch->running++;
        const auto handle = PDMonoHelper::HelperGameObject().StartPlimsaCoroutine<TextureLoadDataWithIdentifier>(
            single(urls[index], index));
        handle->GotValue.AddListener({Unowned, [batch](TextureLoadDataWithIdentifier loaded) {
                                          const auto at = std::any_cast<size_t>(loaded.Identifier);
                                          batch->running--;
                                          batch->finished++;
                                          batch->didLoad.at(at) = loaded.DidLoad;
                                          batch->textures.at(at) = loaded.Texture_;
                                      }});
        // A load that ends in an error delivers no value: it counts as not loaded, so the batch still ends.
        handle->CaughtException.AddListener({Unowned, [batch] {
                                                 batch->running--;
                                                 batch->finished++;
                                             }});
    }
    // All loads have been started by now, but some may still be running. Values and errors both
    // raise `finished`, so it reaches the number of addresses whichever way the loads end.
    while (batch->finished < int(urls.size()))
        co_yield PDYield(std::make_shared<WaitForFrame>());
    co_yield TexturesLoadData{batch->didLoad, batch->textures};
}

// Yields a result with both lists absent, which a caller can tell from a batch whose loads all
// failed.
Routine NoBatch() {
    co_yield TexturesLoadData{};
}

// The co_return is not reached, but it makes this function a coroutine, so the error is raised
// inside the routine and not in the plain call to GetTextures.
Routine RefusedBatch() {
    throw std::invalid_argument("GetTextures: Received invalid parameters.");
    co_return;
}

} // namespace

namespace PlimsaTextureUtil {

// A file address is read at once, without the time-out; other addresses go through Http and wait.
// A failed request leaves `body` empty and so ends in the same log line and fallback as bytes that
// do not decode.
Routine LoadTextureFromUrl(std::string textureUrl, float maxTimeoutSeconds, Ref<Texture> fallbackTexture) {
    std::optional<std::string> body;
    if (textureUrl.starts_with(fileScheme)) {
        body = ReadFile(textureUrl.substr(std::string_view(fileScheme).size()));
    } else {
        const Ref<HttpTransfer> loader = Service<Http>().Get(textureUrl);
        const auto waiting = std::make_shared<WaitForWWW>(loader, maxTimeoutSeconds);
        co_yield PDYield(waiting);
        if (waiting->DidTimeout()) {
            // Without this the transfer would go on after the routine has given its result.
            loader->Abort();
            Logger::CustomFormat("Texture loading timed out. {0}", LogLevel::Error, {textureUrl});
            co_yield TextureLoadData{false, fallbackTexture};
            co_return;
        }
        if (loader->Succeeded())
            body = loader->Body();
    }
    if (Ref<Texture> texture = Decoded(body)) {
        co_yield TextureLoadData{true, texture};
        co_return;
    }
    Logger::CustomFormat("Failed to load texture from URL. {0}", LogLevel::Error, {textureUrl});
    co_yield TextureLoadData{false, fallbackTexture};
}

// Hands the identifier back untouched beside the result, so that a receiver of many loads can tell
// which one has ended.
Routine LoadTextureFromUrlWithIdentifier(std::string textureUrl, float maxTimeoutSeconds, Ref<Texture> fallbackTexture,
                                         std::any identifier) {
    const auto single = std::make_shared<PlimsaCoroutine<TextureLoadData>>(
        LoadTextureFromUrl(std::move(textureUrl), maxTimeoutSeconds, fallbackTexture));
    co_yield PDYield(single);
    co_yield TextureLoadDataWithIdentifier{identifier, single->Value().DidLoad, single->Value().Texture_};
}

Routine LoadTexturesFromUrls(std::vector<std::string> textureUrls, float maxTimeoutSecondsPerTexture,
                             Ref<Texture> fallbackTexture, int maxTextureLoadingAtOnce) {
    // The same input that makes GetTextures throw gives an empty result here.
    if (textureUrls.empty() || maxTextureLoadingAtOnce < 1)
        return NoBatch();
    // Captures by value: LoadBatch calls this on later frames, when this function's arguments are
    // gone.
    auto single = [maxTimeoutSecondsPerTexture, fallbackTexture](const std::string& url, size_t index) {
        return LoadTextureFromUrlWithIdentifier(url, maxTimeoutSecondsPerTexture, fallbackTexture, index);
    };
    return LoadBatch(std::move(textureUrls), maxTextureLoadingAtOnce, fallbackTexture, single);
}

} // namespace PlimsaTextureUtil

namespace PlimsaTextureCacheManager {

int CacheWindowDays() {
    return Service<CacheSettings>()._cacheWindowDays;
}

void CacheWindowDays(int days) {
    if (days < 1) {
        Logger::CustomFormat("TextureCacheManager: Attempted to set negative number to CacheWindowDays",
                             LogLevel::Warn);
        return;
    }
    // Entries store the day they were cached, not the day they expire, so a new window applies at
    // once to the ones already there.
    Service<CacheSettings>()._cacheWindowDays = days;
}

int32_t StableHash(const std::string& text) {
    // FNV-1a: fixed, so that the files of earlier runs are found again.
    uint32_t hash = 2166136261u;
    for (const char c : text) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would give another hash for the same address.
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    // Values above 2147483647 come out negative: 4294967295 becomes -1, and the file is then named
    // "-1.png". File names, settings keys and the ids of GetIdFromImageUrl all depend on this
    // result.
    return static_cast<int32_t>(hash);
}

std::string GetFileNameByURL(const std::string& textureURL) {
    return fmt::format("{0}.png", StableHash(textureURL));
}

std::string GetFilePath(const std::string& textureURL) {
    return Service<DataFolder>().PathOf(GetFileNameByURL(textureURL)).string();
}

// The key is built from the file name, not the address: "-1.png" gives "-1.png_cache".
std::string GetFilePrefsKey(const std::string& textureURL) {
    return fmt::format(fmt::runtime(UNFORMATTED_CACHED_FILE_PREFS_KEY), GetFileNameByURL(textureURL));
}

std::optional<int64_t> GetTextureCacheDate(const std::string& textureURL) {
    const std::string text = Service<Settings>().GetString(GetFilePrefsKey(textureURL));
    if (text.empty())
        return std::nullopt;
    // A date that does not read counts as none, so the entry is fetched again rather than failing for ever.
    const std::optional<ParsedDate> date = ParseDate(text);
    if (!date)
        return std::nullopt;
    return date->time.Days();
}

// Stamps the entry with today's local day, which starts its window afresh.
void SetTextureCacheDate(const std::string& textureURL) {
    Logger::CustomFormat("Setting cache date for texture '{0}'.", LogLevel::Trace, {textureURL});
    Service<Settings>().SetString(GetFilePrefsKey(textureURL),
                                  FormatCivil(CivilTime::FromDays(LocalDayNow()), cacheDateFormat));
}

void ClearTextureCacheDate(const std::string& textureURL) {
    Service<Settings>().DeleteKey(GetFilePrefsKey(textureURL));
}

// Encodes the pixels as PNG whatever format the picture arrived in. Does nothing for a null
// picture or an empty address.
void StoreTexture(const Ref<Texture>& toStore, const std::string& textureURL) {
    if (!toStore || textureURL.empty())
        return;
    Logger::CustomFormat("Caching texture '{0}'.", LogLevel::Trace, {textureURL});
    try {
        const std::vector<uint8_t> png = toStore->Pixels().EncodePng();
        std::ofstream file(GetFilePath(textureURL), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        // Closing flushes what is still buffered, so the check after it also catches a write that
        // fails late, such as on a full disk.
        file.close();
        if (!file)
            throw std::runtime_error("the file could not be written");
    } catch (const std::exception& error) {
        Logger::CustomFormat("Exception while trying to cache texture:\n{0}", LogLevel::Error, {error.what()});
        return;
    }
    // Comes last, so a file that failed to write is not stamped as cached today.
    SetTextureCacheDate(textureURL);
}

void DeleteTextureCache(const std::string& textureURL) {
    // The HasKey test catches an entry whose stored date no longer parses: it has no readable date
    // but must still be removed.
    if (!GetTextureCacheDate(textureURL) && !Service<Settings>().HasKey(GetFilePrefsKey(textureURL))) {
        Logger::CustomFormat("DeleteTextureCache: Cached texture not found.", LogLevel::Trace);
        return;
    }
    // With an error code, remove does not throw, and a file that is already gone is no error. The
    // date is cleared even when the removal fails, so the entry no longer counts as cached.
    std::error_code failure;
    std::filesystem::remove(GetFilePath(textureURL), failure);
    if (failure)
        Logger::CustomFormat("Exception while trying to delete cached texture:\n{0}", LogLevel::Error,
                             {failure.message()});
    ClearTextureCacheDate(textureURL);
    Logger::CustomFormat("Deleted cached texture '{0}'.", LogLevel::Trace, {textureURL});
}

Routine GetTexture(std::string textureURL, float timeoutSeconds, Ref<Texture> fallbackTexture,
                   bool loadFromWebIfNotCachced) {
    if (textureURL.empty()) {
        co_yield TextureLoadData{false, fallbackTexture};
        co_return;
    }
    const std::optional<int64_t> cachedOn = GetTextureCacheDate(textureURL);
    // The window ends at local midnight, not at the hour of caching: with 7 days, an entry cached
    // on day 100 is used until day 107 begins, even if it was stored late on day 100.
    if (cachedOn && LocalSecondsOfDay(*cachedOn + CacheWindowDays()) > LocalSecondsNow()) {
        const auto cached = std::make_shared<PlimsaCoroutine<TextureLoadData>>(PlimsaTextureUtil::LoadTextureFromUrl(
            "file://" + GetFilePath(textureURL), timeoutSeconds, fallbackTexture));
        co_yield PDYield(cached);
        // A cached file that is missing or does not decode falls through to the web path, as if it
        // had expired.
        if (!cached->Exception() && cached->Value().DidLoad) {
            co_yield cached->Value();
            co_return;
        }
    }
    // Clears the old file and date before anything is fetched, also when the caller does not want
    // a web load.
    DeleteTextureCache(textureURL);
    Logger::CustomFormat("No cached image found for '{0}'.", LogLevel::Trace, {textureURL});
    if (!loadFromWebIfNotCachced) {
        co_yield TextureLoadData{false, fallbackTexture};
        co_return;
    }
    const auto web = std::make_shared<PlimsaCoroutine<TextureLoadData>>(
        PlimsaTextureUtil::LoadTextureFromUrl(textureURL, timeoutSeconds, fallbackTexture));
    co_yield PDYield(web);
    // Passes the error on to whoever runs this routine; in a batch, LoadBatch then counts the load
    // as finished.
    if (web->Exception()) {
        Logger::CustomFormat("Load texture coroutine failed for '{0}'.", LogLevel::Trace, {textureURL});
        std::rethrow_exception(web->Exception());
    }
    const TextureLoadData loaded = web->Value();
    // A failed load hands back the very fallback it was given, so equal refs mean failure, also
    // when both are null.
    if (loaded.Texture_ == fallbackTexture) {
        Logger::CustomFormat("Didn't receieve a texture for '{0}'.", LogLevel::Trace, {textureURL});
        ClearTextureCacheDate(textureURL);
        co_yield TextureLoadData{false, fallbackTexture};
        co_return;
    }
    if (loaded.DidLoad)
        StoreTexture(loaded.Texture_, textureURL);
    co_yield TextureLoadData{true, loaded.Texture_};
}

Routine GetTextureWithIdentifier(std::string textureURL, float timeoutSeconds, Ref<Texture> fallbackTexture,
                                 bool loadFromWebIfNotCachced, std::any identifier) {
    const auto single = std::make_shared<PlimsaCoroutine<TextureLoadData>>(
        GetTexture(std::move(textureURL), timeoutSeconds, fallbackTexture, loadFromWebIfNotCachced));
    co_yield PDYield(single);
    if (single->Exception())
        std::rethrow_exception(single->Exception());
    co_yield TextureLoadDataWithIdentifier{identifier, single->Value().DidLoad, single->Value().Texture_};
}

Routine GetTextures(std::vector<std::string> textureURLs, float timeoutSeconds, Ref<Texture> fallbackTexture,
                    bool loadFromWebIfNotCachced, int maxTextureLoadingAtOnce) {
    if (textureURLs.empty() || maxTextureLoadingAtOnce < 1)
        return RefusedBatch();
    // The index travels as the identifier, by which LoadBatch finds the slot for the result.
    auto single = [timeoutSeconds, fallbackTexture, loadFromWebIfNotCachced](const std::string& url, size_t index) {
        return GetTextureWithIdentifier(url, timeoutSeconds, fallbackTexture, loadFromWebIfNotCachced, index);
    };
    return LoadBatch(std::move(textureURLs), maxTextureLoadingAtOnce, fallbackTexture, single);
}

} // namespace PlimsaTextureCacheManager

namespace Kestrova::Utils {

// Passes no fallback, so a failure arrives as a null picture and rejects the promise. An empty
// address gives an already rejected promise, not an exception.
Promise<Ref<Sprite>> UrlImageUtil::LoadPictureByImageUrl(const std::string& imageUrl, float loadTimeout) {
    Promise<Ref<Sprite>> picture;
    if (imageUrl.empty()) {
        picture.Reject(std::runtime_error("no picture address"));
        return picture;
    }
    const auto handle = PDMonoHelper::HelperGameObject().StartPlimsaCoroutine<TextureLoadData>(
        PlimsaTextureCacheManager::GetTexture(imageUrl, loadTimeout, nullptr, true));
    handle->CaughtException.AddListener({Unowned, [picture] {
                                             // Both listeners can settle the same promise, so each
                                             // first checks that the other has not done so.
                                             if (picture.IsPending())
                                                 picture.Reject(std::runtime_error("the picture failed to load"));
                                         }});
    handle->GotValue.AddListener({Unowned, [picture](TextureLoadData loaded) {
                                      if (!picture.IsPending())
                                          return;
                                      if (!loaded.DidLoad || !loaded.Texture_)
                                          return picture.Reject(std::runtime_error("the picture did not load"));
                                      auto sprite = Sprite::Whole(loaded.Texture_);
                                      sprite->pivot = Vec2(0, 0);
                                      picture.Resolve(sprite);
                                  }});
    return picture;
}

std::string UrlUtils::CombineUriToString(const std::string& baseUri, const std::string& relativeUri) {
    return ResolveUrl(baseUri, relativeUri);
}

std::string UrlUtils::GetIdFromImageUrl(const std::string& url) {
    if (url.empty()) {
        ZLogger::Error("Value cannot be null. Parameter name: url");
        // Spreads 128 random bits over the 8-4-4-4-12 hex digits of a GUID, so each call without
        // an address draws a new id.
        RandomSource& random = Service<RandomSource>();
        const uint64_t high = random.Bits();
        const uint64_t low = random.Bits();
        return fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:012x}", uint32_t(high >> 32), uint32_t(high >> 16) & 0xFFFF,
                           uint32_t(high) & 0xFFFF, uint32_t(low >> 48), low & 0xFFFFFFFFFFFFull);
    }
    // "pics/cat.png" becomes "cat", and a hash of -5 then makes the id "cat-5". The hash covers
    // the whole address, which tells apart equal file names in different folders.
    std::string last = url.substr(url.rfind('/') == std::string::npos ? 0 : url.rfind('/') + 1);
    if (const size_t dot = last.rfind('.'); dot != std::string::npos)
        last.resize(dot);
    return last + std::to_string(PlimsaTextureCacheManager::StableHash(url));
}

} // namespace Kestrova::Utils
