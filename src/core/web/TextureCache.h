#pragma once

#include "core/web/WebRequestExtension.h"
#include "platform/base/NamedEnum.h"
#include "platform/base/Ref.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

class Texture;
struct Sprite;

NAMED_ENUM(TextureSource, Undefined, WWW, Disk, Ram, Resources, AssetBundles);

class IFetchingImageData {
public:
    virtual ~IFetchingImageData() = default;
    virtual Ref<Sprite> GetSprite() = 0;
    virtual Ref<Texture> GetTexture() const = 0;
    virtual TextureSource Source() const = 0;
};

// One cached picture and where it came from.
class FetchingImageData : public IFetchingImageData {
public:
    FetchingImageData() = default;
    explicit FetchingImageData(std::string url);
    explicit FetchingImageData(Ref<Sprite> sprite);

    // Made over the whole texture on first request.
    Ref<Sprite> GetSprite() override;
    Ref<Texture> GetTexture() const override;
    TextureSource Source() const override;
    void SetTexture(Ref<Texture> texture);
    void SetData(Ref<Texture> texture, TextureSource source);
    void Dispose();

    std::string FilePath;
    std::string Id;
    TextureSource Source_ = TextureSource::Undefined;
    std::string Url;

private:
    Ref<Sprite> _sprite;
    Ref<Texture> _texture;
};

namespace TextureManagement {

// Block-compressed formats tried in turn (DXT5, then ETC2 RGBA); 32-bit colour when the device has none.
inline constexpr int _attemptingFormats[] = {12, 47, 47};

void Init();
int SupportedFormat();
Ref<Texture> GetEmptyTexture();
// `tex` is the empty texture when the bytes do not decode.
bool LoadImage(const std::string& data, Ref<Texture>& tex);
Ref<Sprite> CreateSprite(const Ref<Texture>& tex);

} // namespace TextureManagement

// Downloaded pictures kept as files between runs, one per id, under the data folder's "CacheTextures/<name>". Files
// older than the given days go when the cache opens. Names and ids must be plain file names: anything with a folder
// step is refused, so that no id reaches outside the cache.
class CacheTextures {
public:
    static constexpr const char* CacheRootDirectory = "CacheTextures";
    static constexpr const char* ImageFileExtension = ".png";

    CacheTextures(const std::string& name, int cacheDays);

    static std::string GetCacheRootDirectory();
    static std::string GetCacheDirectory(const std::string& cacheName);
    // True for a name that stays inside its folder.
    static bool IsPlainFileName(const std::string& name);

    // Nothing for an id that is not a plain file name.
    std::shared_ptr<FetchingImageData> GetOrCreate(const std::string& id);
    // Loads the entry's file the first time it is asked for; a file that does not decode is deleted.
    std::shared_ptr<FetchingImageData> Peek(const std::string& id);
    // Decodes downloaded bytes and keeps them as they came, in memory and on disk.
    std::shared_ptr<FetchingImageData> Push(const std::string& id, RawTexture& texture, TextureSource textureSource);
    // Keeps a decoded texture in memory only.
    std::shared_ptr<FetchingImageData> Push(const std::string& id, const Ref<Texture>& texture, TextureSource source);

    void Unload(const std::shared_ptr<FetchingImageData>& item);
    void Dispose(const std::shared_ptr<FetchingImageData>& item);
    void Dispose();
    void UnloadAll();

    static void WriteTextureToDisk(const std::string& filePath, const std::string& data);
    static void FileDelete(const std::string& filePath);

    int Count() const;

private:
    std::string _directoryPath;
    std::optional<std::map<std::string, std::shared_ptr<FetchingImageData>>> _dict;
};
