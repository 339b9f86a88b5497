#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/base/Routine.h"
#include "platform/scene/Component.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Texture;

namespace PlimsaTools::Textures {

// A shader as materials name it.
struct Shader {
    // Any name is found: the renderer draws every atlas material the same way.
    static std::shared_ptr<Shader> Find(const std::string& name);

    std::string name;
};

class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader);

    std::shared_ptr<Shader> shader;
    Ref<Texture> mainTexture;
};

struct Mesh {
    std::vector<Vec2> uv;
};

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

class MeshRenderer : public Component {
public:
    std::shared_ptr<Material> material;
};

// Packs textures into one square texture without overlaps, each in its own rectangle, shrinking them all by the same
// factor when they do not fit. Returns one rectangle per texture, in input order, normalized to the atlas's size.
std::vector<Rect> PackTexturesInto(Texture& atlas, const std::vector<Ref<Texture>>& textures, int padding,
                                   int maximumAtlasSize);

// One atlas texture with a material, the place of every packed texture and, with keys, a lookup by key.
class PDTextureAtlas {
public:
    static constexpr int AtlasSize = 2048;

    PDTextureAtlas(std::optional<std::vector<std::string>> keys, std::vector<Ref<Texture>> textures,
                   std::shared_ptr<Shader> shaderToUse = nullptr);
    // For scripts, which cannot construct.
    static std::shared_ptr<PDTextureAtlas> Create(std::vector<Ref<Texture>> textures,
                                                  std::optional<std::vector<std::string>> keys);

    Ref<Texture> AtlasTexture() const;
    void AtlasTexture(Ref<Texture> value);
    std::shared_ptr<Material> AtlasMaterial() const;
    void AtlasMaterial(std::shared_ptr<Material> value);

    std::optional<Rect> GetRectByKey(const std::string& key) const;
    // In atlas pixels.
    std::optional<Rect> GetSpriteRectByKey(const std::string& key) const;
    void SetMeshSpriteByKey(MeshRenderer* renderer, const std::string& key);
    void SetMeshSpriteByIndex(MeshRenderer* renderer, int spriteIndex);
    void SetMeshUVAndMaterialForSprite(Rect uvRect, MeshRenderer* renderer);
    int RectCount() const;

private:
    Ref<Texture> _atlasTexture;
    std::shared_ptr<Material> _atlasMaterial;
    std::vector<Rect> _atlasRects;
    std::optional<std::map<std::string, Rect>> _atlasLookup;
};

// Remembers the texture coordinates that its object's mesh had before the first remapping.
class PDTextureAtlasMonoHelper : public Component {
public:
    void SetUV();

    std::optional<std::vector<Vec2>> OriginalUV;
};

namespace PlimsaTextureAtlasManager {

std::shared_ptr<PDTextureAtlas> PackTextures(std::vector<Ref<Texture>> textures,
                                             std::optional<std::vector<std::string>> keys = std::nullopt,
                                             std::shared_ptr<Shader> shaderToUse = nullptr);
// A routine whose last item is the atlas (a std::shared_ptr<PDTextureAtlas>); it ends without one for invalid
// parameters and fails with the loader's error when the batch load fails.
Routine LoadAndPackTextures(std::vector<std::string> textureURLs,
                            std::optional<std::vector<std::string>> keys = std::nullopt,
                            std::shared_ptr<Shader> shaderToUse = nullptr, float singleTextureLoadTimeout = 5,
                            int maxConcurrentTextureLoad = 1, Ref<Texture> fallbackTexture = nullptr,
                            bool useCache = true);

} // namespace PlimsaTextureAtlasManager

} // namespace PlimsaTools::Textures
