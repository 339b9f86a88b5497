/*
 * Packs many textures into one atlas and points meshes at single sprites in it. Packing places the
 * sizes on shelves, halves them all until they fit, copies the pixels and returns normalized
 * rectangles in input order. PDTextureAtlas keeps these rectangles with the atlas texture and its
 * material, and finds them by index or key. To show a sprite, it remaps a mesh's texture
 * coordinates from the originals that a helper component recorded on the same object. The loading
 * routine fetches textures from URLs first, drops the missing ones with their keys and then packs
 * the rest.
 */
#include "toolkit/textures/TextureAtlas.h"

#include "core/logs/ZLogger.h"
#include "core/toolkit/PlimsaBehaviour.h"
#include "platform/base/StableSort.h"
#include "platform/render/Image.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "server/textures/PlimsaTextureCacheManager.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace PlimsaTools::Textures {

namespace {

// A position and size in atlas pixels, after any shrinking.
struct Placement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Shelves: the tallest textures first, left to right, a new shelf below when a row is full.
std::optional<std::vector<Placement>> PlaceOnShelves(const std::vector<std::pair<int, int>>& sizes, int padding,
                                                     int side) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Indices are sorted instead of the sizes, so each result can be written back at its input
    // position. The stable sort keeps textures of equal height in input order, which makes the
    // layout repeatable.
    StableSort(order, [&sizes](size_t a, size_t b) { return sizes[a].second > sizes[b].second; });
    std::vector<Placement> placed(sizes.size());
    int x = 0, y = 0, shelfHeight = 0;
    for (const size_t index : order) {
        const auto [width, height] = sizes[index];
        if (width > side || height > side)
            return std::nullopt;
        // The x > 0 test keeps the first texture of a shelf from opening yet another one. With
        // side 2048, no padding and three 1024x1024 textures, the second ends exactly at 2048 and
        // stays at (1024, 0); the third would end at 3072 and moves to (0, 1024).
        if (x > 0 && x + width > side) {
            x = 0;
            y += shelfHeight + padding;
            shelfHeight = 0;
        }
        // No shelf above is revisited for free space; the whole attempt fails and the caller
        // retries with smaller sizes.
        if (y + height > side)
            return std::nullopt;
        placed[index] = {x, y, width, height};
        x += width + padding;
        shelfHeight = std::max(shelfHeight, height);
    }
    return placed;
}

// Scales by picking the nearest lower source pixel, without blending: shrinking 4 rows to 2 takes
// rows 0 and 2. Pixels are four bytes each. The placement must lie inside the target, and its
// height and width must not be zero because both serve as divisors.
void CopyScaled(const Image& source, Image& target, const Placement& at) {
    for (int row = 0; row < at.height; ++row) {
        const int sourceRow = row * source.Height() / at.height;
        uint8_t* out = target.Data() + (static_cast<size_t>(at.y + row) * target.Width() + at.x) * 4;
        // With an unchanged width a whole row can be copied at once; the height may still be
        // scaled through sourceRow.
        if (at.width == source.Width()) {
            std::memcpy(out, source.Data() + static_cast<size_t>(sourceRow) * source.Width() * 4,
                        static_cast<size_t>(at.width) * 4);
            continue;
        }
        for (int column = 0; column < at.width; ++column) {
            const int sourceColumn = column * source.Width() / at.width;
            std::memcpy(out + static_cast<size_t>(column) * 4,
                        source.Data() + (static_cast<size_t>(sourceRow) * source.Width() + sourceColumn) * 4, 4);
        }
    }
}

} // namespace

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    auto shader = std::make_shared<Shader>();
    shader->name = name;
    return shader;
}

Material::Material(std::shared_ptr<Shader> shader) : shader(std::move(shader)) {}

std::vector<Rect> PackTexturesInto(Texture& atlas, const std::vector<Ref<Texture>>& textures, int padding,
                                   int maximumAtlasSize) {
    // The square must fit the atlas in both directions as well as the caller's limit.
    const int side = std::min({atlas.Width(), atlas.Height(), maximumAtlasSize});
    std::vector<std::pair<int, int>> sizes;
    // A null texture becomes a 0x0 entry instead of being skipped, so rectangle i still belongs to
    // texture i.
    for (const Ref<Texture>& texture : textures)
        sizes.emplace_back(texture ? texture->Width() : 0, texture ? texture->Height() : 0);
    std::optional<std::vector<Placement>> placed;
    // Each failed attempt halves the scale for all textures. Five 1024x1024 textures do not fit a
    // side of 2048; at 512x512 without padding, four fill the first shelf and the fifth goes to
    // (0, 512).
    for (double scale = 1; !placed; scale /= 2) {
        std::vector<std::pair<int, int>> scaled;
        // A texture that has pixels keeps at least one: a width of 3 at scale 0.25 gives 0.75,
        // which the cast cuts to 0 and max raises to 1.
        for (const auto& [width, height] : sizes)
            scaled.emplace_back(width == 0 ? 0 : std::max(1, static_cast<int>(width * scale)),
                                height == 0 ? 0 : std::max(1, static_cast<int>(height * scale)));
        placed = PlaceOnShelves(scaled, padding, side);
    }
    Image pixels(atlas.Width(), atlas.Height());
    std::vector<Rect> rects;
    for (size_t i = 0; i < textures.size(); ++i) {
        const Placement& at = (*placed)[i];
        if (textures[i] && at.width > 0 && at.height > 0)
            CopyScaled(textures[i]->Pixels(), pixels, at);
        // Divides by the real atlas size, not by side, so the values stay valid texture
        // coordinates when the limit is smaller than the atlas. In a 2048 atlas, x = 512 becomes
        // 0.25.
        rects.push_back({static_cast<float>(at.x) / atlas.Width(), static_cast<float>(at.y) / atlas.Height(),
                         static_cast<float>(at.width) / atlas.Width(), static_cast<float>(at.height) / atlas.Height()});
    }
    atlas.Update(std::move(pixels));
    return rects;
}

PDTextureAtlas::PDTextureAtlas(std::optional<std::vector<std::string>> keys, std::vector<Ref<Texture>> textures,
                               std::shared_ptr<Shader> shaderToUse) {
    // An empty input leaves an object with no texture, material or rectangles; key and index
    // lookups on it then find nothing.
    if (textures.empty()) {
        Logger::CustomFormat("PDTextureAtlas: Tried to pack a null or empty texture array.", LogLevel::Warn);
        return;
    }
    _atlasTexture = MakeRef<Texture>(Image(AtlasSize, AtlasSize));
    _atlasRects = PackTexturesInto(*_atlasTexture, textures, 0, AtlasSize);
    _atlasMaterial = std::make_shared<Material>(shaderToUse ? shaderToUse : Shader::Find("Diffuse"));
    _atlasMaterial->mainTexture = _atlasTexture;
    // Keys are paired with rectangles by index, so a differing count builds no lookup at all and
    // sprites can be reached by index alone. A repeated key keeps its first rectangle, since
    // emplace does not overwrite.
    if (keys && keys->size() == _atlasRects.size()) {
        _atlasLookup.emplace();
        for (size_t i = 0; i < keys->size(); ++i)
            _atlasLookup->emplace((*keys)[i], _atlasRects[i]);
    }
}

std::shared_ptr<PDTextureAtlas> PDTextureAtlas::Create(std::vector<Ref<Texture>> textures,
                                                       std::optional<std::vector<std::string>> keys) {
    return std::make_shared<PDTextureAtlas>(std::move(keys), std::move(textures));
}

Ref<Texture> PDTextureAtlas::AtlasTexture() const {
    return _atlasTexture;
}

// Swaps the texture held here; the material's mainTexture and the rectangles are not updated with
// it.
void PDTextureAtlas::AtlasTexture(Ref<Texture> value) {
    _atlasTexture = std::move(value);
}

std::shared_ptr<Material> PDTextureAtlas::AtlasMaterial() const {
    return _atlasMaterial;
}

void PDTextureAtlas::AtlasMaterial(std::shared_ptr<Material> value) {
    _atlasMaterial = std::move(value);
}

int PDTextureAtlas::RectCount() const {
    return static_cast<int>(_atlasRects.size());
}

std::optional<Rect> PDTextureAtlas::GetRectByKey(const std::string& key) const {
    if (!_atlasTexture || _atlasRects.empty() || !_atlasLookup)
        return std::nullopt;
    const auto found = _atlasLookup->find(key);
    if (found == _atlasLookup->end())
        return std::nullopt;
    return found->second;
}

// Scales the normalized rectangle by the current atlas texture: x = 0.25 in a 2048-pixel-wide
// atlas gives 512.
std::optional<Rect> PDTextureAtlas::GetSpriteRectByKey(const std::string& key) const {
    std::optional<Rect> rect = GetRectByKey(key);
    if (!rect)
        return std::nullopt;
    const float width = static_cast<float>(_atlasTexture->Width());
    const float height = static_cast<float>(_atlasTexture->Height());
    return Rect{rect->x * width, rect->y * height, rect->width * width, rect->height * height};
}

void PDTextureAtlas::SetMeshSpriteByKey(MeshRenderer* renderer, const std::string& key) {
    if (const std::optional<Rect> rect = GetRectByKey(key))
        SetMeshUVAndMaterialForSprite(*rect, renderer);
    else
        Logger::CustomFormat("SetMeshSpriteByKey: No such key found {0}.", LogLevel::Warn, {key});
}

// The index follows the order of the textures given to the constructor, not their places in the
// atlas.
void PDTextureAtlas::SetMeshSpriteByIndex(MeshRenderer* renderer, int spriteIndex) {
    if (!_atlasRects.empty() && spriteIndex >= 0 && spriteIndex < static_cast<int>(_atlasRects.size()))
        SetMeshUVAndMaterialForSprite(_atlasRects[static_cast<size_t>(spriteIndex)], renderer);
    else
        Logger::CustomFormat("SetMeshSpriteByIndex: No such index found {0}.", LogLevel::Warn, {spriteIndex});
}

// Remaps from the recorded original coordinates and not from the current ones, so a mesh can
// switch sprites repeatedly without the rectangles compounding. Without a mesh or a material
// nothing is changed.
void PDTextureAtlas::SetMeshUVAndMaterialForSprite(Rect uvRect, MeshRenderer* renderer) {
    if (!renderer || !_atlasMaterial)
        return;
    SceneObject* object = renderer->GetObject();
    const Handle<MeshFilter> filter = object->GetComponent<MeshFilter>();
    if (!filter || !filter->mesh)
        return;
    renderer->material = _atlasMaterial;
    std::vector<Vec2> source;
    Handle<PDTextureAtlasMonoHelper> helper = object->GetComponent<PDTextureAtlasMonoHelper>();
    // The helper has to record the coordinates before they are overwritten at the end of this
    // method.
    if (!helper) {
        helper = object->AddComponent<PDTextureAtlasMonoHelper>();
        helper->SetUV();
        source = filter->mesh->uv;
    } else {
        // A helper added elsewhere before it recorded anything records the mesh as it is now.
        if (!helper->OriginalUV)
            helper->SetUV();
        source = helper->OriginalUV.value_or(filter->mesh->uv);
    }
    // Maps the 0 to 1 range onto the sprite's rectangle. With x 0.25, y 0.5 and both sizes 0.25,
    // the point (1, 0.5) becomes (0.5, 0.625).
    for (Vec2& uv : source)
        uv = Vec2(uv.x * uvRect.width + uvRect.x, uv.y * uvRect.height + uvRect.y);
    // The mesh object itself is modified, so other filters holding the same mesh see the new
    // coordinates too.
    filter->mesh->uv = std::move(source);
}

// The first recording wins, which keeps remapped coordinates from replacing the originals. If the
// object has no mesh yet, nothing is stored and a later call can still record.
void PDTextureAtlasMonoHelper::SetUV() {
    if (OriginalUV)
        return;
    if (const Handle<MeshFilter> filter = GetObject()->GetComponent<MeshFilter>(); filter && filter->mesh)
        OriginalUV = filter->mesh->uv;
}

namespace PlimsaTextureAtlasManager {

std::shared_ptr<PDTextureAtlas> PackTextures(std::vector<Ref<Texture>> textures,
                                             std::optional<std::vector<std::string>> keys,
                                             std::shared_ptr<Shader> shaderToUse) {
    return std::make_shared<PDTextureAtlas>(std::move(keys), std::move(textures), std::move(shaderToUse));
}

// Parameters are taken by value because the routine keeps using them after it has been suspended.
Routine LoadAndPackTextures(std::vector<std::string> textureURLs, std::optional<std::vector<std::string>> keys,
                            std::shared_ptr<Shader> shaderToUse, float singleTextureLoadTimeout,
                            int maxConcurrentTextureLoad, Ref<Texture> fallbackTexture, bool useCache) {
    // Keys are matched to URLs by index, so a count mismatch is refused before anything is loaded.
    if (textureURLs.empty() || (keys && keys->size() != textureURLs.size())) {
        Logger::CustomFormat("LoadAndPackTextures: Invalid parameters received!", LogLevel::Warn);
        co_return;
    }
    Routine batch = useCache ? PlimsaTextureCacheManager::GetTextures(textureURLs, singleTextureLoadTimeout,
                                                                      fallbackTexture, true, maxConcurrentTextureLoad)
                             : PlimsaTextureUtil::LoadTexturesFromUrls(textureURLs, singleTextureLoadTimeout,
                                                                       fallbackTexture, maxConcurrentTextureLoad);
    const auto load = PDMonoHelper::HelperGameObject().StartPlimsaCoroutine<TexturesLoadData>(std::move(batch));
    // Waits frame by frame until the load leaves these three states; its error and value are read
    // after that.
    while (load->State() == YieldStateType::NotRunning || load->State() == YieldStateType::Running ||
           load->State() == YieldStateType::Paused)
        co_await NextFrame{};
    if (load->Exception())
        std::rethrow_exception(load->Exception());
    const TexturesLoadData& loaded = load->Value();
    std::vector<Ref<Texture>> kept;
    std::optional<std::vector<std::string>> keptKeys;
    if (keys)
        keptKeys.emplace();
    // A batch that could not start has no arrays: nothing to pack.
    const std::vector<Ref<Texture>> textures = loaded.Textures.value_or(std::vector<Ref<Texture>>{});
    // A texture and its key are dropped together, because the atlas constructor needs equal counts
    // to build its lookup. If the second of the keys a, b and c has no texture, two textures
    // remain with the keys a and c, and c moves to index 1.
    for (size_t i = 0; i < textures.size(); ++i) {
        if (!textures[i])
            continue;
        kept.push_back(textures[i]);
        if (keys && i < keys->size())
            keptKeys->push_back((*keys)[i]);
    }
    // An atlas is yielded even when no texture was kept; it is then the empty one, and the
    // constructor logs a warning.
    co_yield PackTextures(std::move(kept), std::move(keptKeys), std::move(shaderToUse));
}

} // namespace PlimsaTextureAtlasManager

} // namespace PlimsaTools::Textures
