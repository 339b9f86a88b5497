#pragma once

#include "app/runtime/ZLogicBase.h"
#include "platform/base/Callback.h"
#include "platform/base/Object.h"
#include "platform/base/Ref.h"
#include "platform/render/Image.h"
#include "schema/tables/Client.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Camera;
class SceneObject;
class Texture;
class ZEraseRuntimeData;
class ZUserData;

// The share section of the player document: when the win streak was last shared.
class ZShareData {
public:
    explicit ZShareData(Ref<ZUserData> userData);
    int32_t lastWinShareTime() const;
    void lastWinShareTime(int32_t value);

private:
    Ref<ZUserData> _userData;
};

// Offers a composed 1200 x 630 picture with a text to the device's share sheet when something worth showing happens.
class ZShareLogic : public ZLogicBase {
public:
    static constexpr int IMAGE_WIDTH = 1200;
    static constexpr int IMAGE_HEIGHT = 630;
    static constexpr const char* shareFileName = "share.jpg";
    // The object layer that the capture rig draws.
    static constexpr int captureLayer = 30;
    static constexpr const char* captureLayerName = "CaptureImage";

    void registerEvents() override;

    void ShareNormal(const std::string& id);
    // Each offer keeps the message and the picture it was made with.
    void ShowShareDialog(const std::string& id, Ref<Texture> texture);
    // What the share button of an offer runs: saves the offer's picture, records the share and opens the sheet.
    std::function<void()> MakeShareAction(const std::string& id, const std::string& title, const std::string& message,
                                          Image picture);
    void ShareFurniture(int32_t furnitureId);
    void ShareFurnitureGroup(int32_t groupId);

    // Match-3 wins worth sharing: the rows are tried by Order, and the first that holds is offered.
    bool TryTriggerM3Share(Ref<ZEraseRuntimeData> runtimeData);
    bool TryTriggerM3ShareByEntry(const Ref<Config::ShareConfig::Row>& entry,
                                  const Ref<ZEraseRuntimeData>& runtimeData);
    bool TryTriggerM3WinConstant(const Ref<Config::ShareConfig::Row>& entry, const Ref<ZEraseRuntimeData>& runtimeData);
    bool TryTriggerM3WinChallengeTimes(const Ref<Config::ShareConfig::Row>& entry,
                                       const Ref<ZEraseRuntimeData>& runtimeData);
    bool TryTriggerM3WinFewSteps(const Ref<Config::ShareConfig::Row>& entry, const Ref<ZEraseRuntimeData>& runtimeData);
    bool TryTriggerM3CostGems(const Ref<Config::ShareConfig::Row>& entry, const Ref<ZEraseRuntimeData>& runtimeData);
    // The row's message with the current win streak.
    std::string GetWinContantMessage(const Ref<Config::ShareConfig::Row>& entry) const;
    // The wall clock read as if it were UTC, in seconds: what the win-streak cool-down counts.
    static int32_t LocalWallSeconds();

    bool IsShareUnlocked(const std::string& id) const;
    // No link is sent with a share.
    std::string GetUrl(const std::string& id) const;
    // Composes the share picture of the row into the kept target and returns its pixels.
    Image GenFinalResult(Ref<Texture> bgTexture, const std::string& id);
    static std::string GetImagePath(const std::string& file);
    void DrawTexture(Texture& tex, float x, float y, float scale);
    // Renders what the screen's first camera sees into a width x height picture: saved under the file name and
    // reported to onSaveDone, or kept for sharing.
    void CaptureImage(const std::string& fileName, Callback<void(std::string)> onSaveDone, bool needAdjustRoomUis,
                      int width, int height, bool isShare);
    // The rig that draws the room alone: a camera and a canvas on the capture layer, left inactive.
    void CreateCaptureRoot(int width, int height);
    // The target's pixels as a JPEG at quality 75; kept for sharing unless destroyed.
    std::vector<uint8_t> ToJpg(Ref<Texture> rt, bool destroy);
    // A share picture could be uploaded here; nothing is.
    void UploadToServer(const std::vector<uint8_t>& data);
    // Saves the picture as a JPEG in the data folder and returns the path.
    static std::string SaveToImage(const std::string& fileName, const Image& picture);

    // Loads a share picture by content path; empty when there is none. Tests replace it.
    std::function<Ref<Texture>(const std::string&)> loadPicture;
    // The message of the offer being prepared.
    std::string _message;
    Ref<Texture> _finalRt;
    Ref<Texture> _shareTex;

    Handle<SceneObject> _captureRoot;
    Handle<SceneObject> _canvas;
    Handle<Camera> _camera;
    // Failed tries of the level just won.
    int32_t _failCount = 0;
    static constexpr const char* _roomPhotoShareId = "room_photo_share";

private:
    Ref<Texture> Picture(const std::string& path) const;
};
