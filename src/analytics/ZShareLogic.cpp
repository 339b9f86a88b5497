#include "analytics/ZShareLogic.h"

#include "analytics/ZPlatformUtils.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "events/Analytics.h"
#include "events/Home.h"
#include "events/Sharing.h"
#include "legacy_dialogs/sharing/ZMainRateDialog.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/Assets.h"
#include "platform/content/DataFolder.h"
#include "platform/effects/Pictures.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Profile.h"
#include "schema/tables/Client.h"
#include "schema/tables/Home.h"
#include "tables/Table.h"
#include "tables/ZTableManager.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizationManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace {

int32_t PlayerLevel() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    return userData && userData->GetData() ? userData->GetLevel() : 0;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

Ref<Texture> LoadSharePicture(const std::string& path) {
    Assets& assets = Service<Assets>();
    if (!assets.Exists(typeid(PictureAsset), path))
        return nullptr;
    const Ref<PictureAsset> picture = assets.Load<PictureAsset>(path)->Get<PictureAsset>();
    return picture ? picture->texture : nullptr;
}

} // namespace

ZShareData::ZShareData(Ref<ZUserData> userData) : _userData(std::move(userData)) {
    if (_userData && _userData->GetData() && !_userData->GetData()->shareData)
        _userData->GetData()->shareData = MakeRef<Data::ShareData>();
}

int32_t ZShareData::lastWinShareTime() const {
    return _userData->GetData()->shareData->lastWinShareTime;
}

void ZShareData::lastWinShareTime(int32_t value) {
    _userData->GetData()->shareData->lastWinShareTime = value;
    _userData->NotifyDataChange(_userData->GetData()->shareData);
}

void ZShareLogic::registerEvents() {
    ZLogicBase::registerEvents();
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<GameEvents::ShareNormal>({this, [this](GameEvents::ShareNormal* event) { ShareNormal(event->id); }});
    events->Listen<GameEvents::ObtainFurniture>({this, [this](GameEvents::ObtainFurniture* event) {
                                                     const int32_t id = event->furnitureId;
                                                     if (!ZTableManager::Instance().GetFurnitureByID(id))
                                                         return;
                                                     Delay(1.5f, [this, id] { ShareFurniture(id); });
                                                 }});
    events->Listen<GameEvents::ObtainFurnitureGroup>(
        {this, [this](GameEvents::ObtainFurnitureGroup* event) {
             if (ZTableManager::Instance().GetFurnitureGroupByID(event->furnitureGroupId))
                 ShareFurnitureGroup(event->furnitureGroupId);
         }});
    events->Listen<GameEvents::ShareCaptureImage>(
        {this, [this](GameEvents::ShareCaptureImage* event) {
             CaptureImage(event->fileName, event->onSaveDone, event->needAdjustRoomUis, event->width, event->height,
                          false);
             CaptureImage("shareEditor.jpg", event->onSaveDone, event->needAdjustRoomUis, IMAGE_WIDTH, IMAGE_HEIGHT,
                          true);
         }});
    events->Listen<GameEvents::SharePhoto>({this, [this] {
                                                if (!_shareTex)
                                                    return;
                                                _message.clear();
                                                ShowShareDialog("room_photo_share", _shareTex);
                                            }});
}

bool ZShareLogic::IsShareUnlocked(const std::string& id) const {
    const Ref<Config::ShareConfig::Row> row = ZTableManager::Instance().GetShareByID(id);
    return row && PlayerLevel() >= row->UnlockLevel;
}

void ZShareLogic::ShareNormal(const std::string& id) {
    _message.clear();
    ShowShareDialog(id, nullptr);
}

void ZShareLogic::ShowShareDialog(const std::string& id, Ref<Texture> texture) {
    const Ref<Config::ShareConfig::Row> row = ZTableManager::Instance().GetShareByID(id);
    if (!row || !IsShareUnlocked(id))
        return;
    const std::string title = LocalizationUtil::Translate(row->Title);
    if (_message.empty())
        _message = LocalizationUtil::Translate(row->Desc);
    std::function<void()> share = MakeShareAction(id, title, _message, GenFinalResult(texture, id));
    if (id == "room_photo_share") {
        share();
        return;
    }
    const Handle<ZUIManager> ui = ZUIManager::Instance();
    const Handle<ZGameDialogBase> dialog = ui ? ui->PushDialog(ZMainShareDialog::DialogName) : nullptr;
    if (!dialog) {
        Log::Warning("no share dialog to offer " + id);
        return;
    }
    offered.push_back(share);
    if (const Handle<ZMainShareDialog> offer = dialog.As<ZMainShareDialog>())
        offer->Init(_message, texture, {this, [share] { share(); }});
}

std::function<void()> ZShareLogic::MakeShareAction(const std::string& id, const std::string& title,
                                                   const std::string& message, Image picture) {
    // The offer keeps its own text and picture: a later offer reuses the composition target and the message.
    return [id, title, message, picture = std::move(picture)] {
        const std::string path = SaveToImage(shareFileName, picture);
        if (const Handle<ZEventManager> manager = ZEventManager::Instance())
            manager->Send(GameEvents::ZGB_SendShareSendBi::Create(id));
        ZPlatformUtils::Instance()->NativeShare(title, message, std::string(), path);
    };
}

void ZShareLogic::ShareFurniture(int32_t furnitureId) {
    const Ref<Config::FurnitureConfig::Row> furniture = ZTableManager::Instance().GetFurnitureByID(furnitureId);
    if (!furniture)
        return;
    for (const auto& row : Config::Table<Config::ShareConfig>::Rows())
        if (row->Id.starts_with("get_furniture") && row->Param == furnitureId && IsShareUnlocked(row->Id)) {
            _message =
                LocalizationUtil::Translate(row->Desc, {FormatValue(LocalizationUtil::Translate(furniture->Title))});
            ShowShareDialog(row->Id, nullptr);
            return;
        }
}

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

std::string ZShareLogic::GetImagePath(const std::string& file) {
    const size_t dot = file.find_last_of('.');
    return "Share/" + (dot == std::string::npos ? file : file.substr(0, dot));
}

Ref<Texture> ZShareLogic::Picture(const std::string& path) const {
    return loadPicture ? loadPicture(path) : LoadSharePicture(path);
}

void ZShareLogic::DrawTexture(Texture& tex, float x, float y, float scale) {
    const float w = static_cast<float>(tex.Width()) * scale;
    const float h = static_cast<float>(tex.Height()) * scale;
    const Rect rect{x - w / 2, y - h / 2, w, h};
    Service<Renderer>().DrawQuad(&tex, {rect.Min(), Vec2(rect.x + w, rect.y), rect.Max(), Vec2(rect.x, rect.y + h)},
                                 {0, 0, 1, 1}, Color::White());
}

Image ZShareLogic::GenFinalResult(Ref<Texture> bgTexture, const std::string& id) {
    const Ref<Config::ShareConfig::Row> row = ZTableManager::Instance().GetShareByID(id);
    if (!row)
        return {};
    Ref<Texture> background = bgTexture ? bgTexture : Picture(GetImagePath("bg/" + row->Image));
    const std::string language = Lower(ZLocalizationManager::Instance()->CurrentLang());
    const bool furniture = row->Id.find("furniture") != std::string::npos;
    const Ref<Texture> foreground =
        Picture(GetImagePath("fg/" + (furniture ? row->FrRes : row->FrRes + "_" + language)));
    Ref<Texture> logo = Picture(GetImagePath("fg/logo_" + language));
    if (!logo)
        logo = Picture(GetImagePath("fg/logo_en"));
    if (!_finalRt)
        _finalRt = Texture::CreateTarget(IMAGE_WIDTH, IMAGE_HEIGHT);
    Renderer& renderer = Service<Renderer>();
    const Ref<Texture> previous = renderer.Target();
    renderer.SetTarget(_finalRt);
    // Red shows where a background is missing or too small.
    renderer.Clear(Color(1, 0, 0, 1));
    if (background)
        DrawTexture(*background, static_cast<float>(background->Width()) / 2,
                    static_cast<float>(background->Height()) / 2, 1);
    if (logo)
        DrawTexture(*logo, static_cast<float>(row->LogoX), static_cast<float>(row->LogoY), row->LogoSizeRatio);
    if (foreground)
        DrawTexture(*foreground, static_cast<float>(row->FrResX), static_cast<float>(row->FrResY), row->FrResSizeRatio);
    renderer.Flush();
    Image picture = renderer.ReadPixels();
    renderer.SetTarget(previous);
    return picture;
}

void ZShareLogic::CaptureImage(const std::string& fileName, Callback<void(std::string)> onSaveDone,
                               bool needAdjustRoomUis, int width, int height, bool isShare) {
    if (width <= 0 || height <= 0)
        return;
    const Ref<Texture> target = Texture::CreateTarget(width, height);
    Renderer& renderer = Service<Renderer>();
    const Ref<Texture> previous = renderer.Target();
    renderer.SetTarget(target);
    renderer.Clear(Color::Black());
    renderer.SetTarget(previous);
    const std::vector<Handle<Camera>> cameras = Camera::ScreenCameras();
    for (const Handle<Camera>& camera : cameras) {
        const Ref<Texture> kept = camera->targetTexture;
        camera->targetTexture = target;
        camera->Render();
        camera->targetTexture = kept;
    }
    renderer.SetTarget(target);
    Image picture = renderer.ReadPixels();
    renderer.SetTarget(previous);
    if (isShare) {
        _shareTex = MakeRef<Texture>(std::move(picture));
        return;
    }
    const std::string path = SaveToImage(fileName, picture);
    onSaveDone(path);
}

std::string ZShareLogic::SaveToImage(const std::string& fileName, const Image& picture) {
    const std::filesystem::path path = Service<DataFolder>().PathOf(fileName.empty() ? "capture.jpg" : fileName);
    Log::Guard([&] { picture.Save(path); });
    return path.string();
}

std::string ZShareLogic::GetUrl(const std::string& id) const {
    return {};
}
