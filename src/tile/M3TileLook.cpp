#include "tile/M3TileLook.h"

#include "platform/base/Service.h"
#include "platform/effects/Pictures.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "tile/M3Const.h"
#include "ui/framework/UiTemplates.h"

#include <fmt/format.h>

namespace {

// Tile faces are drawn 100 pixels to the board unit.
constexpr float FACE_PIXELS_PER_UNIT = 100;

} // namespace

M3TileLook::Facts& M3TileLook::Current() {
    return Service<Facts>();
}

bool M3TileLook::StageOpen() {
    return Current().stageOpen;
}

std::string M3TileLook::FacePath(int skin, int kind) {
    return fmt::format("tile/Textures/CellStyle/Style{}/{}", skin, kind + M3Const::M3_ITEM_TYPE_OFFSET);
}

Ref<Sprite> M3TileLook::FacePicture(int kind) {
    return LoadPictureSprite(FacePath(Current().curSkinId, kind), FACE_PIXELS_PER_UNIT);
}

Ref<Sprite> M3TileLook::GoldPiecePicture(int life) {
    return LoadPictureSprite(fmt::format("tile/Textures/CellStyle/Piece/GoldPiece_{}", life), FACE_PIXELS_PER_UNIT);
}

void M3TileLook::PutOnLayer(SceneObject& object, int layer) {
    object.Visit(Search::IncludeInactive, [layer](SceneObject& each) {
        each.layer = layer;
        return true;
    });
}

Handle<SceneObject> M3TileLook::MakeEffect(const std::string& path, SceneObject* parent) {
    if (!UiTemplates::Exists(path))
        return nullptr;
    const Handle<SceneObject> effect = UiTemplates::Instantiate(path, parent);
    if (effect && parent)
        PutOnLayer(*effect, parent->layer);
    return effect;
}
