/*
 * Answers the board's questions about skin, gold-piece event and win streak, and loads its
 * pictures and effects. With a player loaded and the matching live section present, answers come
 * from that section; otherwise they come from the shared Facts. The choice is made anew on each
 * call, so answers can change once a player is loaded.
 */
#include "tile/M3TileLook.h"

#include "app/runtime/ZGameRuntime.h"
#include "live/ZLiveSections.h"
#include "platform/base/Random.h"
#include "platform/base/Service.h"
#include "platform/effects/Pictures.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "tables/Table.h"
#include "tile/M3Const.h"
#include "ui/framework/UiTemplates.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// Tile faces are drawn 100 pixels to the board unit.
constexpr float FACE_PIXELS_PER_UNIT = 100;

} // namespace

M3TileLook::Facts& M3TileLook::Current() {
    return Service<Facts>();
}

// Needs both the user object and its data; the object alone is not enough.
bool M3TileLook::PlayerLoaded() {
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    return user && user->GetData();
}

int M3TileLook::SkinId() {
    const Ref<ZSkinData>& skin = ZLiveSections::Current().skin;
    // A player's skin id below 1 is raised to 1, so 0 still leads to the folder Style1.
    return PlayerLoaded() && skin ? std::max(1, skin->curSkinId()) : Current().curSkinId;
}

bool M3TileLook::StageOpen() {
    const Ref<ZStageData>& stage = ZLiveSections::Current().stage;
    return PlayerLoaded() && stage ? stage->IsOpen() : Current().stageOpen;
}

bool M3TileLook::CanCollection() {
    const Ref<ZStageData>& stage = ZLiveSections::Current().stage;
    return PlayerLoaded() && stage ? stage->CanCollection() : Current().canCollection;
}

int M3TileLook::ItemLife() {
    const Ref<ZStageData>& stage = ZLiveSections::Current().stage;
    return PlayerLoaded() && stage ? stage->ItemLife() : Current().itemLife;
}

int M3TileLook::GoldPieceCount() {
    const Ref<ZStageData>& stage = ZLiveSections::Current().stage;
    if (PlayerLoaded() && stage)
        return stage->GetRandomNum();
    const Facts& facts = Current();
    // A range of 2 to 5 gives 2, 3 or 4; an empty or reversed range gives the minimum. Calls can
    // differ, so draw once per level and keep the number.
    return facts.itemNumMax > facts.itemNumMin ? Random::Range(facts.itemNumMin, facts.itemNumMax) : facts.itemNumMin;
}

bool M3TileLook::WinStreakPreItem() {
    // Returning here also guards the UserData() access further down.
    if (!PlayerLoaded())
        return Current().winStreakPreItem;
    const Ref<ZWinStreakData>& streak = ZLiveSections::Current().winStreak;
    const auto settings = Config::Table<Config::GameConfig>::FindBy_Id(1);
    const auto& rule = settings ? settings->WinStreakConf : nullptr;
    return streak && streak->winStreakRound() > 0 && rule && rule->isOpen &&
           rule->OpenLevel < ZGameRuntime::UserData()->GetLevel();
}

// Skin 2 and kind 4 give "tile/Textures/CellStyle/Style2/100005".
std::string M3TileLook::FacePath(int skin, int kind) {
    return fmt::format("tile/Textures/CellStyle/Style{}/{}", skin, kind + M3Const::M3_ITEM_TYPE_OFFSET);
}

Ref<Sprite> M3TileLook::FacePicture(int kind) {
    return LoadPictureSprite(FacePath(SkinId(), kind), FACE_PIXELS_PER_UNIT);
}

Ref<Sprite> M3TileLook::GoldPiecePicture(int life) {
    return LoadPictureSprite(fmt::format("tile/Textures/CellStyle/Piece/GoldPiece_{}", life), FACE_PIXELS_PER_UNIT);
}

void M3TileLook::PutOnLayer(SceneObject& object, int layer) {
    // Inactive children are included, so parts switched on later are already on the right layer.
    object.Visit(Search::IncludeInactive, [layer](SceneObject& each) {
        each.layer = layer;
        return true;
    });
}

Handle<SceneObject> M3TileLook::MakeEffect(const std::string& path, SceneObject* parent) {
    // Tested first, so a missing template gives null, which callers must check.
    if (!UiTemplates::Exists(path))
        return nullptr;
    const Handle<SceneObject> effect = UiTemplates::Instantiate(path, parent);
    if (effect && parent)
        PutOnLayer(*effect, parent->layer);
    return effect;
}
