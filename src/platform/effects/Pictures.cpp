#include "platform/effects/Pictures.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"

#include <fmt/format.h>

namespace {

const AssetLoaderRegistration pictureLoader([](Assets& assets) {
    assets.RegisterLoader<PictureAsset>({"png", "jpg", "jpeg"}, [](std::string bytes, const std::string&) {
        auto asset = MakeRef<PictureAsset>();
        // The file's bytes stay, far smaller than its pixels, so that the texture can let its pixels go once drawn.
        auto file = std::make_shared<const std::string>(std::move(bytes));
        auto decode = [file] { return Image::Decode({reinterpret_cast<const uint8_t*>(file->data()), file->size()}); };
        asset->texture = MakeRef<Texture>(decode(), decode);
        return asset;
    });
});

constexpr std::string_view pictureFolder = "assets/arts/";
constexpr int dotSide = 32;

} // namespace

Ref<Sprite> LoadPictureSprite(std::string_view name, float pixelsPerUnit, Vec2 pivot) {
    const AssetHandle load = Service<Assets>().Load<PictureAsset>(fmt::format("{}{}", pictureFolder, name));
    const Ref<PictureAsset> picture = load->Get<PictureAsset>();
    if (!picture) {
        Log::Error(fmt::format("no picture '{}': {}", name, load->Error()));
        return nullptr;
    }
    // The sprite keeps its picture's asset, so that the picture is loaded again from memory, not decoded again,
    // while anything still shows it: pooled pieces and effects load theirs each time they come back.
    struct Kept {
        Ref<PictureAsset> picture;
        Sprite sprite;
    };
    auto kept = std::make_shared<Kept>(Kept{picture, *Sprite::Whole(picture->texture, pixelsPerUnit)});
    kept->sprite.pivot = pivot;
    return Ref<Sprite>(std::shared_ptr<Sprite>(kept, &kept->sprite));
}

const Ref<Sprite>& SoftDot() {
    struct Dot {
        Dot() {
            Image image(dotSide, dotSide);
            const float middle = (dotSide - 1) / 2.f;
            for (int y = 0; y < dotSide; ++y)
                for (int x = 0; x < dotSide; ++x) {
                    const float distance = glm::length(Vec2(x - middle, y - middle)) / (dotSide / 2.f);
                    const float falloff = std::clamp(1 - distance, 0.f, 1.f);
                    image.SetPixel(x, y, Color::White().WithAlpha(falloff * falloff * (3 - 2 * falloff)));
                }
            sprite = Sprite::Whole(MakeRef<Texture>(std::move(image)), dotSide);
        }
        Ref<Sprite> sprite;
    };
    return Service<Dot>().sprite;
}
