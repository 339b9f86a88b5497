/*
 * Turns game events into share offers: a handler or a win check prepares _message, and
 * ShowShareDialog checks the row and the player's level, composes a picture and hands text and
 * picture to a dialog whose button saves the file and calls the native share. Room photos take a
 * second path: a capture renders the room off screen and keeps it in _shareTex, and a later
 * SharePhoto event shares that texture without the dialog. _message is shared state, so it must be
 * set or cleared before each offer; an empty one means the row's own description.
 */
#include "analytics/ZShareLogic.h"

#include "analytics/ZPlatformUtils.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "core/scene/GameObjectUtils.h"
#include "events/Analytics.h"
#include "events/Home.h"
#include "events/Match3.h"
#include "events/Sharing.h"
#include "home/room/ZRoomView.h"
#include "legacy_dialogs/sharing/ZMainRateDialog.h"
#include "match3/rules/flow/ZEraseGoal.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/StableSort.h"
#include "platform/content/Assets.h"
#include "platform/content/DataFolder.h"
#include "platform/effects/Pictures.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Profile.h"
#include "schema/tables/Client.h"
#include "schema/tables/Game.h"
#include "schema/tables/Home.h"
#include "tables/Table.h"
#include "tables/ZTableManager.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizationManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <unordered_set>
#include <vector>

namespace {

// Gives 0 while no user data is loaded, so before login only rows with an UnlockLevel of 0 or less
// count as unlocked.
int32_t PlayerLevel() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    return userData && userData->GetData() ? userData->GetLevel() : 0;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

constexpr int jpegQuality = 75;
const Color captureClear = Color::FromBytes(0xef, 0xe3, 0xc8);

// Where the content build puts pictures.
constexpr std::string_view pictureFolder = "assets/arts/";

// Asks Exists before loading, so an absent picture comes back as null instead of reaching Load.
// GenFinalResult relies on that null to fall back to the English logo and to skip layers that have
// no picture.
Ref<Texture> LoadSharePicture(const std::string& name) {
    Assets& assets = Service<Assets>();
    const std::string path = std::string(pictureFolder) + name;
    if (!assets.Exists(typeid(PictureAsset), path))
        return nullptr;
    const Ref<PictureAsset> picture = assets.Load<PictureAsset>(path)->Get<PictureAsset>();
    return picture ? picture->texture : nullptr;
}

} // namespace

// Creates the share section when the player document has none, because both accessors dereference
// it without a check. They also need a non-null user with loaded data, which
// TryTriggerM3WinConstant makes sure of before it builds this object.
ZShareData::ZShareData(Ref<ZUserData> userData) : _userData(std::move(userData)) {
    if (_userData && _userData->GetData() && !_userData->GetData()->shareData)
        _userData->GetData()->shareData = MakeRef<Data::ShareData>();
}

int32_t ZShareData::lastWinShareTime() const {
    return _userData->GetData()->shareData->lastWinShareTime;
}

// The change notice follows the write, so listeners that read the section see the new time.
void ZShareData::lastWinShareTime(int32_t value) {
    _userData->GetData()->shareData->lastWinShareTime = value;
    _userData->NotifyDataChange(_userData->GetData()->shareData);
}

void ZShareLogic::registerEvents() {
    ZLogicBase::registerEvents();
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<GameEvents::ShareNormal>({this, [this](GameEvents::ShareNormal* event) { ShareNormal(event->id); }});
    // Opened from the button on the level-complete dialog, so neither the streak nor the cool-down
    // is tested again; the text takes the streak as it stands now.
    events->Listen<GameEvents::ShareM3WinConstant>({this, [this] {
                                                        const std::string id = "m3_win_constant";
                                                        _message = GetWinContantMessage(
                                                            ZTableManager::Instance().GetShareByID(id));
                                                        ShowShareDialog(id, nullptr);
                                                    }});
    // The fail count is stored before the rows are tried, because TryTriggerM3WinChallengeTimes
    // reads it from the member and not from the event.
    events->Listen<GameEvents::ShareTryM3Win>({this, [this](GameEvents::ShareTryM3Win* event) {
                                                   _failCount = event->failedTimes;
                                                   TryTriggerM3Share(event->runtimeData);
                                               }});
    events->Listen<GameEvents::ObtainFurniture>({this, [this](GameEvents::ObtainFurniture* event) {
                                                     // The id is copied out because the delayed call runs
                                                     // after this handler has returned, when the event
                                                     // may be gone.
                                                     const int32_t id = event->furnitureId;
                                                     if (!ZTableManager::Instance().GetFurnitureByID(id))
                                                         return;
                                                     ComponentExt::Delay(*this, 1.5f,
                                                                         {this, [this, id] { ShareFurniture(id); }});
                                                 }});
    events->Listen<GameEvents::ObtainFurnitureGroup>(
        {this, [this](GameEvents::ObtainFurnitureGroup* event) {
             if (ZTableManager::Instance().GetFurnitureGroupByID(event->furnitureGroupId))
                 ShareFurnitureGroup(event->furnitureGroupId);
         }});
    events->Listen<GameEvents::ShareCaptureImage>(
        {this, [this](GameEvents::ShareCaptureImage* event) {
             // One event makes two captures. The first has the requested size and is written to
             // the requested file; the second is 1200 x 630 and ends up in _shareTex, where
             // SharePhoto finds it.
             CaptureImage(event->fileName, event->onSaveDone, event->needAdjustRoomUis, event->width, event->height,
                          false);
             CaptureImage("shareEditor.jpg", event->onSaveDone, event->needAdjustRoomUis, IMAGE_WIDTH, IMAGE_HEIGHT,
                          true);
         }});
    events->Listen<GameEvents::SharePhoto>({this, [this] {
                                                // Without an earlier ShareCaptureImage there is no
                                                // photo, and the event is ignored.
                                                if (!_shareTex)
                                                    return;
                                                // Drops text left from an earlier offer, so that
                                                // ShowShareDialog falls back to the photo row's own
                                                // description.
                                                _message.clear();
                                                ShowShareDialog(_roomPhotoShareId, _shareTex);
                                            }});
}

// An id without a row counts as locked. The level bound is inclusive: with UnlockLevel 10, level
// 10 passes and level 9 does not.
bool ZShareLogic::IsShareUnlocked(const std::string& id) const {
    const Ref<Config::ShareConfig::Row> row = ZTableManager::Instance().GetShareByID(id);
    return row && PlayerLevel() >= row->UnlockLevel;
}

void ZShareLogic::ShareNormal(const std::string& id) {
    _message.clear();
    ShowShareDialog(id, nullptr);
}

// Common end of the offer paths. The caller sets _message to a finished text or clears it; a null
// texture means that the row's own background is used. An unknown or locked id ends here without a
// dialog, leaving _message as it was.
void ZShareLogic::ShowShareDialog(const std::string& id, Ref<Texture> texture) {
    const Ref<Config::ShareConfig::Row> row = ZTableManager::Instance().GetShareByID(id);
    if (!row || !IsShareUnlocked(id))
        return;
    const std::string title = LocalizationUtil::Translate(row->Title);
    if (_message.empty())
        _message = LocalizationUtil::Translate(row->Desc);
    Image picture = GenFinalResult(texture, id);
    // The dialog shows a picture of its own: the composition target is drawn over by the next offer.
    const Ref<Texture> shown = picture.IsEmpty() ? nullptr : MakeRef<Texture>(picture);
    // The picture is moved away here, so the dialog's texture has to be made from it first.
    std::function<void()> share = MakeShareAction(id, title, _message, std::move(picture));
    // A room photo goes straight to the native share; the player gets no dialog in between.
    if (id == _roomPhotoShareId) {
        share();
        return;
    }
    const Handle<ZUIManager> ui = ZUIManager::Instance();
    const Handle<ZGameDialogBase> dialog = ui ? ui->PushDialog(ZMainShareDialog::DialogName) : nullptr;
    if (!dialog) {
        Log::Warning("no share dialog to offer " + id);
        return;
    }
    // Only the dialog keeps the offer, and the composed picture that is shared, not the background it was composed on.
    if (const Handle<ZMainShareDialog> offer = dialog.As<ZMainShareDialog>())
        offer->Init(_message, shown, {this, [share = std::move(share)] { share(); }});
}

// Title, message and picture are captured by value, so the action can run long after _message has
// changed. The picture is saved first because NativeShare is given the path of that file. Each
// share writes the same share.jpg, replacing the previous one.
std::function<void()> ZShareLogic::MakeShareAction(const std::string& id, const std::string& title,
                                                   const std::string& message, Image picture) {
    // The offer keeps its own text and picture: a later offer reuses the composition target and the message. Its link
    // depends on the id alone, so it is asked for when the offer is made.
    return [id, title, message, url = GetUrl(id), picture = std::move(picture)] {
        const std::string path = SaveToImage(shareFileName, picture);
        if (const Handle<ZEventManager> manager = ZEventManager::Instance())
            manager->Send(GameEvents::ZGB_SendShareSendBi::Create(id));
        ZPlatformUtils::Instance()->NativeShare(title, message, url, path);
    };
}

// Takes the first unlocked row whose id starts with get_furniture and whose Param is the furniture
// id; a locked match is passed over and the search goes on. The group rows start with
// get_group_furniture, so this prefix does not catch them.
void ZShareLogic::ShareFurniture(int32_t furnitureId) {
    const Ref<Config::FurnitureConfig::Row> furniture = ZTableManager::Instance().GetFurnitureByID(furnitureId);
    if (!furniture)
        return;
    for (const auto& row : Config::Table<Config::ShareConfig>::Rows())
        if (row->Id.starts_with("get_furniture") && row->Param == furnitureId && IsShareUnlocked(row->Id)) {
            // The furniture's title is translated first and then put into the translated
            // description, so both parts are in the player's language.
            _message =
                LocalizationUtil::Translate(row->Desc, {FormatValue(LocalizationUtil::Translate(furniture->Title))});
            ShowShareDialog(row->Id, nullptr);
            return;
        }
}

// Same search as ShareFurniture, but Param is compared with a group id. The separate prefix
// matters: a furniture and a group may carry the same number.
void ZShareLogic::ShareFurnitureGroup(int32_t groupId) {
    const Ref<Config::FurnitureGroupConfig::Row> group = ZTableManager::Instance().GetFurnitureGroupByID(groupId);
    if (!group)
        return;
    for (const auto& row : Config::Table<Config::ShareConfig>::Rows())
        if (row->Id.starts_with("get_group_furniture") && row->Param == groupId && IsShareUnlocked(row->Id)) {
            _message = LocalizationUtil::Translate(row->Desc, {FormatValue(LocalizationUtil::Translate(group->Title))});
            ShowShareDialog(row->Id, nullptr);
            return;
        }
}

// At most one offer is made per win, even when several rows hold. The check that succeeds has
// already written _message, which the ShowShareDialog call then uses.
bool ZShareLogic::TryTriggerM3Share(Ref<ZEraseRuntimeData> runtimeData) {
    std::vector<Ref<Config::ShareConfig::Row>>& rows = Config::Table<Config::ShareConfig>::RowsInPlace();
    // Sorts the table's own rows, so the new order stays after this call. Rows with equal Order
    // keep their relative places, which makes the winner among them predictable.
    StableSort(rows, [](const auto& a, const auto& b) { return a->Order < b->Order; });
    // A copy, as an offer could change the table.
    const std::vector<Ref<Config::ShareConfig::Row>> ordered = rows;
    for (const Ref<Config::ShareConfig::Row>& row : ordered)
        if (TryTriggerM3ShareByEntry(row, runtimeData)) {
            ShowShareDialog(row->Id, nullptr);
            return true;
        }
    return false;
}

// Picks the check by row id. Rows with other ids, such as those for furniture, return false, so
// they can stand in the same table without being offered after a win. The checks write _message
// only when they return true.
bool ZShareLogic::TryTriggerM3ShareByEntry(const Ref<Config::ShareConfig::Row>& entry,
                                           const Ref<ZEraseRuntimeData>& runtimeData) {
    if (!entry || !IsShareUnlocked(entry->Id))
        return false;
    if (entry->Id == "m3_win_constant")
        return TryTriggerM3WinConstant(entry, runtimeData);
    if (entry->Id == "m3_win_challenge_times")
        return TryTriggerM3WinChallengeTimes(entry, runtimeData);
    if (entry->Id == "m3_win_few_steps")
        return TryTriggerM3WinFewSteps(entry, runtimeData);
    if (entry->Id == "m3_win_cost_gems")
        return TryTriggerM3CostGems(entry, runtimeData);
    return false;
}

// Offers the share when the streak equals Param exactly. With Param 3, a streak of 2 does nothing,
// 3 makes the offer if the cool-down has passed, and 4 only asks for the share button. False lets
// TryTriggerM3Share go on to the next row.
bool ZShareLogic::TryTriggerM3WinConstant(const Ref<Config::ShareConfig::Row>& entry,
                                          const Ref<ZEraseRuntimeData>& runtimeData) {
    const Ref<ZM3UserData> record = ZM3UserData::Current();
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    if (!record || !userData || !userData->GetData())
        return false;
    const int32_t streak = record->GetWinCount();
    if (streak > entry->Param) {
        // Past the streak's own moment the player may still share it from the level-complete dialog.
        if (const Handle<ZEventManager> manager = ZEventManager::Instance())
            manager->Send(GameEvents::ShareShowM3WinConstantButton::Create());
        return false;
    }
    if (streak != entry->Param)
        return false;
    const Ref<Config::GameConfig::Row> config = Config::Table<Config::GameConfig>::FindBy_Id(1);
    // Without a config row there is no cool-down.
    const int32_t coolDown = config ? config->ShareWinConstantCd : 0;
    ZShareData share(userData);
    const int32_t now = LocalWallSeconds();
    // The sum is done in 64 bits so that a late time plus a long cool-down can't overflow. With a
    // last share at 1000 and a cool-down of 600, 1599 is refused and 1600 is accepted.
    if (static_cast<int64_t>(now) < static_cast<int64_t>(share.lastWinShareTime()) + coolDown)
        return false;
    // The cool-down starts when the offer is triggered, not when the player presses the share
    // button.
    share.lastWinShareTime(now);
    _message = LocalizationUtil::Translate(entry->Desc, {FormatValue(streak)});
    return true;
}

// Needs at least Param failed tries before the win: with Param 5, a count of 4 fails and 5 passes.
// The run's data is not looked at.
bool ZShareLogic::TryTriggerM3WinChallengeTimes(const Ref<Config::ShareConfig::Row>& entry,
                                                const Ref<ZEraseRuntimeData>& runtimeData) {
    if (_failCount < entry->Param)
        return false;
    _message = LocalizationUtil::Translate(entry->Desc, {FormatValue(_failCount)});
    return true;
}

bool ZShareLogic::TryTriggerM3WinFewSteps(const Ref<Config::ShareConfig::Row>& entry,
                                          const Ref<ZEraseRuntimeData>& runtimeData) {
    // A page against the clock counts no moves, so it has none to spare; "0 moves left" would not be true of it. A
    // coin level never qualifies.
    if (!runtimeData || runtimeData->goal().IsCoinGoal() || runtimeData->mode() != ZMapMode::MOVE)
        return false;
    // Few moves left is the achievement, so Param is an upper bound: with Param 3, finishing with
    // 3 or fewer moves qualifies and 4 does not.
    const int32_t spare = runtimeData->successMoveLeft();
    if (spare > entry->Param)
        return false;
    _message = LocalizationUtil::Translate(entry->Desc, {FormatValue(spare)});
    return true;
}

// Param is the least number of gems spent in the run: with Param 20, a cost of 20 qualifies and 19
// does not.
bool ZShareLogic::TryTriggerM3CostGems(const Ref<Config::ShareConfig::Row>& entry,
                                       const Ref<ZEraseRuntimeData>& runtimeData) {
    if (!runtimeData || runtimeData->gemCost() < entry->Param)
        return false;
    _message = LocalizationUtil::Translate(entry->Desc, {FormatValue(runtimeData->gemCost())});
    return true;
}

// Gives an empty text for a missing row; the ShowShareDialog call that follows stops on the same
// missing row. Without a match-3 record the streak is shown as 0.
std::string ZShareLogic::GetWinContantMessage(const Ref<Config::ShareConfig::Row>& entry) const {
    if (!entry)
        return {};
    const Ref<ZM3UserData> record = ZM3UserData::Current();
    return LocalizationUtil::Translate(entry->Desc, {FormatValue(record ? record->GetWinCount() : 0)});
}

// Adds the zone offset valid at that moment. UTC 1000000500 ms gives 1000000 s, and an offset of
// 7200 s makes it 1007200. Stored share times use this scale, so they must be compared with this
// value and not with plain UTC.
int32_t ZShareLogic::LocalWallSeconds() {
    const Clock& clock = Service<Clock>();
    const int64_t utcSeconds = clock.UtcMilliseconds() / 1000;
    return static_cast<int32_t>(utcSeconds + clock.ZoneOffset(utcSeconds));
}

// Cuts the extension and puts the name under Share/: "bg/room.png" becomes "Share/bg/room", and a
// name without a dot is kept whole.
std::string ZShareLogic::GetImagePath(const std::string& file) {
    const size_t dot = file.find_last_of('.');
    return "Share/" + (dot == std::string::npos ? file : file.substr(0, dot));
}

Ref<Texture> ZShareLogic::Picture(const std::string& path) const {
    return loadPicture ? loadPicture(path) : LoadSharePicture(path);
}

// x and y are the centre of the picture, not its corner. A 200 x 100 texture at (600, 315) with
// scale 0.5 covers 550 to 650 across and 290 to 340 down the y axis.
void ZShareLogic::DrawTexture(Texture& tex, float x, float y, float scale) {
    const float w = static_cast<float>(tex.Width()) * scale;
    const float h = static_cast<float>(tex.Height()) * scale;
    const Rect rect{x - w / 2, y - h / 2, w, h};
    Service<Renderer>().DrawQuad(&tex, {rect.Min(), Vec2(rect.x + w, rect.y), rect.Max(), Vec2(rect.x, rect.y + h)},
                                 {0, 0, 1, 1}, Color::White());
}

// Layers are drawn in order over the cleared target: background, logo, foreground, so the
// foreground covers the logo where they meet. A layer without a picture is left out, and only an
// unknown id gives an empty image.
Image ZShareLogic::GenFinalResult(Ref<Texture> bgTexture, const std::string& id) {
    const Ref<Config::ShareConfig::Row> row = ZTableManager::Instance().GetShareByID(id);
    if (!row)
        return {};
    Ref<Texture> background = bgTexture ? bgTexture : Picture(GetImagePath("bg/" + row->Image));
    const std::string language = Lower(ZLocalizationManager::Instance()->CurrentLang());
    // Matches both the single furniture and the group rows, whose foreground has no text variant
    // per language. With FrRes "sofa" they load "Share/fg/sofa", while another row with "win"
    // loads "Share/fg/win_en" in English.
    const bool furniture = row->Id.find("furniture") != std::string::npos;
    const Ref<Texture> foreground =
        Picture(GetImagePath("fg/" + (furniture ? row->FrRes : row->FrRes + "_" + language)));
    Ref<Texture> logo = Picture(GetImagePath("fg/logo_" + language));
    if (!logo)
        logo = Picture(GetImagePath("fg/logo_en"));
    // Created on first use and kept. Its pixels are overwritten by each call, so the result is
    // read back into an image of its own.
    if (!_finalRt)
        _finalRt = Texture::CreateTarget(IMAGE_WIDTH, IMAGE_HEIGHT);
    Renderer& renderer = Service<Renderer>();
    // The renderer's target is shared with the rest of the game; it is remembered here and set
    // back below, or later drawing would land in the share picture.
    const Ref<Texture> previous = renderer.Target();
    renderer.SetTarget(_finalRt);
    // Red shows where a background is missing or too small.
    renderer.Clear(Color(1, 0, 0, 1));
    // Placing the centre at half its size puts the background's corner at the origin, unscaled. A
    // 1200 x 630 room photo therefore fills the target exactly.
    if (background)
        DrawTexture(*background, static_cast<float>(background->Width()) / 2,
                    static_cast<float>(background->Height()) / 2, 1);
    if (logo)
        DrawTexture(*logo, static_cast<float>(row->LogoX), static_cast<float>(row->LogoY), row->LogoSizeRatio);
    if (foreground)
        DrawTexture(*foreground, static_cast<float>(row->FrResX), static_cast<float>(row->FrResY), row->FrResSizeRatio);
    // Must stay between the last draw and ReadPixels, so that quads still waiting are part of the
    // pixels read.
    renderer.Flush();
    Image picture = renderer.ReadPixels();
    renderer.SetTarget(previous);
    return picture;
}

// Moves the room to the capture layer for one render, then puts it back. Changes made to the room
// before the render (hidden UIs, layers) have a matching step after it, so an early return between
// them would leave the room altered. Without a room the rig still renders, and the picture shows
// the clear colour.
void ZShareLogic::CaptureImage(const std::string& fileName, Callback<void(std::string)> onSaveDone,
                               bool needAdjustRoomUis, int width, int height, bool isShare) {
    if (width <= 0 || height <= 0)
        return;
    const Ref<Texture> target = Texture::CreateTarget(width, height);
    Handle<SceneObject> root;
    // The answer has to arrive while Send runs: the callback writes to a local, which is read
    // right afterwards.
    if (const Handle<ZEventManager> manager = ZEventManager::Instance())
        manager->Send(GameEvents::QueryRoomRootNode::Create(
            {this, [&root](Handle<SceneObject> node) { root = std::move(node); }}));
    // The rig is built once and reused by later captures; its camera is set up anew from the
    // room's camera whenever one is found.
    if (!_captureRoot)
        CreateCaptureRoot(width, height);
    Handle<ZRoomView> roomView;
    std::vector<std::pair<Handle<SceneObject>, int>> layers;
    if (root) {
        roomView = root->GetComponentInChildren<ZRoomView>(Search::IncludeInactive);
        if (roomView && needAdjustRoomUis)
            roomView->HideAllUIs();
        // The rig looks at the room as the camera that shows it does, and draws the room alone.
        if (const Handle<Camera> shown = Camera::ForLayer(root->layer)) {
            _camera->GetObject()->SetPosition(shown->GetObject()->Position());
            _camera->orthographicSize = shown->orthographicSize;
            _camera->clearColor = shown->clearColor.value_or(captureClear);
        }
        // The spots' icons stay off the picture, whether or not the room shows them now: a photo shows the room only.
        std::unordered_set<const SceneObject*> markers;
        if (roomView)
            for (const Handle<SceneObject>& marker : roomView->Markers())
                marker->Visit(Search::IncludeInactive, [&markers](SceneObject& object) {
                    markers.insert(&object);
                    return true;
                });
        // Inactive objects are moved too, and the old layer is stored with each one, because
        // objects under the root may lie on different layers.
        root->Visit(Search::IncludeInactive, [&layers, &markers](SceneObject& object) {
            if (!markers.contains(&object)) {
                layers.emplace_back(Handle<SceneObject>(&object), object.layer);
                object.layer = captureLayer;
            }
            return true;
        });
        // A picture wider than the screen shows the room's full width and less of its height, so that no edge of
        // the room shows; the room is drawn for the screen's shape.
        const IntVec2 screen = Service<Screen>().Size();
        const float screenAspect = screen.y > 0 ? static_cast<float>(screen.x) / static_cast<float>(screen.y) : 0;
        const float pictureAspect = static_cast<float>(width) / static_cast<float>(height);
        // The visible width is the size times the aspect, so shrinking the size by this ratio
        // keeps the width. On a 1920 x 1080 screen, a 1200 x 630 picture turns a size of 540 into
        // 504.
        if (screenAspect > 0 && pictureAspect > screenAspect)
            _camera->orthographicSize *= screenAspect / pictureAspect;
    }
    // The rig is active only around this one render, and the camera lets go of the target
    // afterwards, so it does not hold the texture or draw in normal frames.
    _captureRoot->SetActive(true);
    _camera->targetTexture = target;
    _camera->Render();
    _camera->targetTexture = nullptr;
    _captureRoot->SetActive(false);
    if (root) {
        if (roomView && needAdjustRoomUis)
            roomView->UpdateAllFurnititureIcons();
        // The handle is tested because an object may have been destroyed since its layer was
        // stored.
        for (const auto& [object, layer] : layers)
            if (object)
                object->layer = layer;
    }
    // The sharing capture ends here: ToJpg with false puts the pixels into _shareTex. onSaveDone
    // is not called on this path, so a ShareCaptureImage event with a valid size reports once, for
    // the saved file.
    if (isShare) {
        UploadToServer(ToJpg(target, false));
        return;
    }
    const std::string path = SaveToImage(fileName, target->ReadBack());
    onSaveDone(path);
}

// The camera's mask holds just the bit of layer 30, so it sees only what CaptureImage moves there.
// An orthographic size of half the height maps one unit to one pixel: 315 for a height of 630.
void ZShareLogic::CreateCaptureRoot(int width, int height) {
    _captureRoot = SceneObject::Create("CaptureRoot", GetObject());
    const Handle<SceneObject> eye = SceneObject::Create("CaptureCamera", _captureRoot.Get());
    eye->layer = captureLayer;
    _camera = eye->AddComponent<Camera>();
    _camera->cullingMask = 1u << captureLayer;
    _camera->clearColor = captureClear;
    _camera->orthographicSize = static_cast<float>(height) / 2;
    _canvas = SceneObject::Create("CaptureCanvas", _captureRoot.Get());
    _canvas->layer = captureLayer;
    _captureRoot->SetActive(false);
}

std::vector<uint8_t> ZShareLogic::ToJpg(Ref<Texture> rt, bool destroy) {
    if (!rt)
        return {};
    Image picture = rt->ReadBack();
    // Encoding comes first because the picture is moved into _shareTex below.
    std::vector<uint8_t> bytes = picture.EncodeJpeg(jpegQuality);
    if (!destroy)
        _shareTex = MakeRef<Texture>(std::move(picture));
    return bytes;
}

void ZShareLogic::UploadToServer(const std::vector<uint8_t>& data) {}

// An empty name becomes capture.jpg. The path is returned whether or not the save worked, so a
// caller can't tell from it that the file exists.
std::string ZShareLogic::SaveToImage(const std::string& fileName, const Image& picture) {
    const std::filesystem::path path = Service<DataFolder>().PathOf(fileName.empty() ? "capture.jpg" : fileName);
    Log::Guard([&] { picture.Save(path); });
    return path.string();
}

std::string ZShareLogic::GetUrl(const std::string& id) const {
    return {};
}
