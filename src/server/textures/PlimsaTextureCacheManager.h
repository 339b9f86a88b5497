#pragma once

#include "platform/base/Promise.h"
#include "platform/base/Ref.h"
#include "platform/base/Routine.h"

#include <any>
#include <optional>
#include <string>
#include <vector>

class Texture;
struct Sprite;

// Pictures loaded from addresses by toolkit routines, with a time-out and a fallback picture, and a cache of them
// in the data folder for a number of days. Each routine's result is the last item it yields.

struct TextureLoadData {
    bool DidLoad = false;
    // The fallback when nothing loaded.
    Ref<Texture> Texture_;
};

struct TextureLoadDataWithIdentifier {
    std::any Identifier;
    bool DidLoad = false;
    Ref<Texture> Texture_;
};

// One entry per address asked for, in the same order; both absent for a batch that could not start.
struct TexturesLoadData {
    std::optional<std::vector<bool>> DidLoad;
    std::optional<std::vector<Ref<Texture>>> Textures;
};

namespace PlimsaTextureUtil {

// 0 seconds waits without limit. A picture of exactly 8 by 8 pixels counts as one that did not decode.
Routine LoadTextureFromUrl(std::string textureUrl, float maxTimeoutSeconds, Ref<Texture> fallbackTexture);
Routine LoadTextureFromUrlWithIdentifier(std::string textureUrl, float maxTimeoutSeconds, Ref<Texture> fallbackTexture,
                                         std::any identifier);
// At most `maxTextureLoadingAtOnce` + 1 loads at a time.
Routine LoadTexturesFromUrls(std::vector<std::string> textureUrls, float maxTimeoutSecondsPerTexture,
                             Ref<Texture> fallbackTexture, int maxTextureLoadingAtOnce);

} // namespace PlimsaTextureUtil

// The picture cache: a PNG per address in the data folder, named by a stable hash of the address, and the day it
// was cached in the settings store. A picture is read from its file until the cache window has passed.
namespace PlimsaTextureCacheManager {

inline constexpr const char* UNFORMATTED_CACHED_FILE_PREFS_KEY = "{0}_cache";
inline constexpr int DefaultCacheWindowDays = 7;

int CacheWindowDays();
// Below 1 is refused with a warning.
void CacheWindowDays(int days);

Routine GetTexture(std::string textureURL, float timeoutSeconds, Ref<Texture> fallbackTexture,
                   bool loadFromWebIfNotCachced);
Routine GetTextureWithIdentifier(std::string textureURL, float timeoutSeconds, Ref<Texture> fallbackTexture,
                                 bool loadFromWebIfNotCachced, std::any identifier);
// Throws for no addresses or fewer than one load at a time.
Routine GetTextures(std::vector<std::string> textureURLs, float timeoutSeconds, Ref<Texture> fallbackTexture,
                    bool loadFromWebIfNotCachced, int maxTextureLoadingAtOnce);

void StoreTexture(const Ref<Texture>& toStore, const std::string& textureURL);
// Local days since 0001-01-01; nothing when none is stored or the stored text is no date.
std::optional<int64_t> GetTextureCacheDate(const std::string& textureURL);
void SetTextureCacheDate(const std::string& textureURL);
void ClearTextureCacheDate(const std::string& textureURL);
void DeleteTextureCache(const std::string& textureURL);

// Inside the data folder.
std::string GetFilePath(const std::string& textureURL);
// The address's hash in signed decimal, then ".png".
std::string GetFileNameByURL(const std::string& textureURL);
std::string GetFilePrefsKey(const std::string& textureURL);
// A 32-bit hash of the text that is the same in every run.
int32_t StableHash(const std::string& text);

} // namespace PlimsaTextureCacheManager

namespace Kestrova::Utils {

class UrlImageUtil {
public:
    // A sprite over the whole picture, from the cache or the web; fails for an empty address or a failed load.
    static Promise<Ref<Sprite>> LoadPictureByImageUrl(const std::string& imageUrl, float loadTimeout);
};

class UrlUtils {
public:
    static std::string CombineUriToString(const std::string& baseUri, const std::string& relativeUri);
    // The last part of the address without its extension, then the address's hash; a random id for none.
    static std::string GetIdFromImageUrl(const std::string& url);
};

} // namespace Kestrova::Utils
