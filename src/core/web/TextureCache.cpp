/*
 * Keeps pictures by id in memory, backed by one file each. Opening a cache only lists its files;
 * Peek decodes one when it is first wanted, and Push stores new pictures. An entry's `Source_`
 * steers this: Disk means that its file has not been tried yet, and Peek changes it before trying.
 * Entries are shared pointers, so callers may hold one after the cache has dropped it. Once the
 * whole cache is disposed of, `_dict` has no value and requests return nothing.
 */
#include "core/web/TextureCache.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/content/DataFolder.h"
#include "platform/render/Texture.h"

#include <chrono>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>

namespace fs = std::filesystem;

namespace {

constexpr int64_t secondsPerDay = int64_t{24} * 60 * 60;
constexpr int argb32 = 5;

struct TextureFormats {
    int SupportedFormat = 0;
};

int64_t UnixSecondsOf(fs::file_time_type time) {
    // The file clock's epoch is up to the library, so the time is converted to the system clock
    // before seconds are counted.
    const auto system = std::chrono::file_clock::to_sys(time);
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("could not read " + file.generic_string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

FetchingImageData::FetchingImageData(std::string url) : Url(std::move(url)) {}

FetchingImageData::FetchingImageData(Ref<Sprite> sprite)
    : _sprite(sprite), _texture(sprite ? sprite->texture : nullptr) {}

Ref<Sprite> FetchingImageData::GetSprite() {
    if (!_sprite && _texture)
        _sprite = TextureManagement::CreateSprite(_texture);
    return _sprite;
}

Ref<Texture> FetchingImageData::GetTexture() const {
    return _texture;
}

TextureSource FetchingImageData::Source() const {
    return Source_;
}

void FetchingImageData::SetTexture(Ref<Texture> texture) {
    _texture = std::move(texture);
    // A sprite made earlier still shows the old texture; dropping it lets GetSprite build one over
    // the new.
    _sprite = nullptr;
}

void FetchingImageData::SetData(Ref<Texture> texture, TextureSource source) {
    _texture = std::move(texture);
    Source_ = source;
    _sprite = nullptr;
}

void FetchingImageData::Dispose() {
    _sprite = nullptr;
    _texture = nullptr;
}

namespace TextureManagement {

void Init() {
    // The renderer takes pictures as 32-bit colour only, so none of the compressed formats is supported.
    const auto supported = [](int) { return false; };
    int chosen = argb32;
    for (const int format : _attemptingFormats)
        if (supported(format)) {
            chosen = format;
            break;
        }
    Service<TextureFormats>().SupportedFormat = chosen;
}

int SupportedFormat() {
    return Service<TextureFormats>().SupportedFormat;
}

Ref<Texture> GetEmptyTexture() {
    return Ref<Texture>(std::make_shared<Texture>(Image(2, 2)));
}

bool LoadImage(const std::string& data, Ref<Texture>& tex) {
    // The caller's reference gets a new texture before decoding, so a failure leaves the 2 by 2
    // one and other holders of the previous texture see no change.
    tex = GetEmptyTexture();
    try {
        tex->Update(Image::Decode(std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size())));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

Ref<Sprite> CreateSprite(const Ref<Texture>& tex) {
    return Sprite::Whole(tex);
}

} // namespace TextureManagement

std::string CacheTextures::GetCacheRootDirectory() {
    return (Service<DataFolder>().Root() / CacheRootDirectory).string();
}

std::string CacheTextures::GetCacheDirectory(const std::string& cacheName) {
    return (fs::path(GetCacheRootDirectory()) / cacheName).string();
}

bool CacheTextures::IsPlainFileName(const std::string& name) {
    // Both kinds of slash are refused on every platform, so "a.b" passes and "../a" does not. A
    // zero character would end the name early where the system reads it as a C string.
    return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
           name.find('\0') == std::string::npos;
}

CacheTextures::CacheTextures(const std::string& name, int cacheDays) {
    _dict.emplace();
    if (!IsPlainFileName(name)) {
        Log::Error("CacheTexture initialization exception: refused the cache name '" + name + "'");
        // The folder path stays empty, and GetOrCreate then returns nothing for every id.
        return;
    }
    _directoryPath = GetCacheDirectory(name);
    try {
        fs::create_directories(_directoryPath);
        const int64_t now = Time::UtcSeconds();
        for (const auto& entry : fs::directory_iterator(_directoryPath)) {
            // Other files are neither listed nor deleted. The comparison is exact, so ".PNG"
            // counts as another file.
            if (!entry.is_regular_file() || entry.path().extension() != ImageFileExtension)
                continue;
            const std::string id = entry.path().stem().string();
            const int64_t created = UnixSecondsOf(fs::last_write_time(entry.path()));
            // With 7 days a file goes once it is more than 604,800 seconds old. The product is
            // taken in 64 bits, since 30,000 days in seconds would overflow an int.
            if (created + int64_t{cacheDays} * secondsPerDay < now || _dict->contains(id)) {
                FileDelete(entry.path().string());
                continue;
            }
            auto item = std::make_shared<FetchingImageData>();
            item->Id = id;
            item->FilePath = entry.path().string();
            // Nothing is decoded here; this value tells Peek that a file is waiting.
            item->Source_ = TextureSource::Disk;
            _dict->emplace(id, std::move(item));
        }
    } catch (const std::exception& error) {
        // Entries listed before the error stay usable.
        Log::Error(fmt::format("CacheTexture initialization exception: {}", error.what()));
    }
}

std::shared_ptr<FetchingImageData> CacheTextures::GetOrCreate(const std::string& id) {
    if (!_dict || _directoryPath.empty())
        return nullptr;
    if (!IsPlainFileName(id)) {
        Log::Error("Refused the cached picture id '" + id + "'");
        return nullptr;
    }
    // A missing id is inserted as a null pointer and filled in below through the reference. Asking
    // for an unknown id therefore adds an entry, which Count includes.
    auto& item = (*_dict)[id];
    if (!item) {
        item = std::make_shared<FetchingImageData>();
        item->FilePath = (fs::path(_directoryPath) / (id + ImageFileExtension)).string();
        item->Id = id;
        item->Source_ = TextureSource::Disk;
    }
    return item;
}

std::shared_ptr<FetchingImageData> CacheTextures::Peek(const std::string& id) {
    const auto item = GetOrCreate(id);
    if (!item || item->Source_ != TextureSource::Disk)
        return item;
    // Set before the attempt, so a missing or broken file is tried once and later calls return the
    // entry without touching the disk.
    item->Source_ = TextureSource::Undefined;
    if (!fs::exists(item->FilePath))
        return item;
    try {
        Ref<Texture> texture;
        if (TextureManagement::LoadImage(ReadAll(item->FilePath), texture))
            item->SetData(texture, TextureSource::Ram);
        else
            FileDelete(item->FilePath);
    } catch (const std::exception&) {
        // An unreadable file ends here through the exception from ReadAll and is removed like one
        // that does not decode.
        FileDelete(item->FilePath);
    }
    return item;
}

std::shared_ptr<FetchingImageData> CacheTextures::Push(const std::string& id, RawTexture& texture,
                                                       TextureSource textureSource) {
    const auto item = GetOrCreate(id);
    if (item) {
        try {
            Ref<Texture> decoded;
            if (TextureManagement::LoadImage(texture.Data, decoded)) {
                // Memory comes first: if the write throws, the error is logged and the picture can
                // still be shown in this run. Bytes that do not decode reach neither memory nor
                // disk, and the entry keeps what it had.
                item->SetData(decoded, textureSource);
                WriteTextureToDisk(item->FilePath, texture.Data);
            } else {
                Log::Error("the data can not be loaded");
            }
        } catch (const std::exception& error) {
            Log::Error(error.what());
        }
    }
    // Runs on every path, also for a refused id, so the caller must not use the bytes afterwards.
    texture.Dispose();
    return item;
}

std::shared_ptr<FetchingImageData> CacheTextures::Push(const std::string& id, const Ref<Texture>& texture,
                                                       TextureSource source) {
    const auto item = GetOrCreate(id);
    // A null texture leaves the entry unchanged, though it may just have been created.
    if (item && texture)
        item->SetData(texture, source);
    return item;
}

void CacheTextures::Unload(const std::shared_ptr<FetchingImageData>& item) {
    if (!item || !item->GetTexture())
        return;
    // Only pictures downloaded or loaded from file are emptied. The texture is changed in place,
    // so everyone who shares it loses the picture too.
    switch (item->Source_) {
    case TextureSource::WWW:
    case TextureSource::Ram:
        // The pixels go; the entry keeps its texture, now empty.
        item->GetTexture()->Update(Image());
        break;
    default: break;
    }
}

void CacheTextures::Dispose(const std::shared_ptr<FetchingImageData>& item) {
    if (!item)
        return;
    // Unload needs the texture that the entry's own Dispose lets go, so it runs first. The file
    // stays on disk for the next run.
    Unload(item);
    item->Dispose();
    if (_dict)
        _dict->erase(item->Id);
}

void CacheTextures::Dispose() {
    if (!_dict)
        return;
    // Disposing of an entry erases it from the map, which would break a loop over the map itself;
    // the copies also keep the entries alive meanwhile.
    std::vector<std::shared_ptr<FetchingImageData>> items;
    for (const auto& [id, item] : *_dict)
        items.push_back(item);
    for (const auto& item : items)
        Dispose(item);
    _dict.reset();
}

void CacheTextures::UnloadAll() {
    Dispose();
}

void CacheTextures::WriteTextureToDisk(const std::string& filePath, const std::string& data) {
    // Storing a picture again does not make its file younger.
    const bool existed = fs::exists(filePath);
    const fs::file_time_type created = existed ? fs::last_write_time(filePath) : fs::file_time_type();
    {
        // The block closes the stream before the time is restored; a later flush would set the
        // file's time to now again.
        std::ofstream out(filePath, std::ios::binary | std::ios::trunc);
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out)
            throw std::runtime_error("could not write " + filePath);
    }
    if (existed)
        fs::last_write_time(filePath, created);
}

void CacheTextures::FileDelete(const std::string& filePath) {
    std::error_code ignored;
    // The overload with an error code does not throw for a missing or locked file, so one such
    // file cannot stop the constructor's scan or escape from Peek's handler.
    fs::remove(filePath, ignored);
}

int CacheTextures::Count() const {
    return _dict ? static_cast<int>(_dict->size()) : 0;
}
