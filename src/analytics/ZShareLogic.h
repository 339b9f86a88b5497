#pragma once

#include "app/runtime/ZLogicBase.h"
#include "platform/base/Callback.h"
#include "platform/base/Ref.h"
#include "platform/render/Image.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Texture;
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

    void registerEvents() override;

    void ShareNormal(const std::string& id);
    // Each offer keeps the message and the picture it was made with.
    void ShowShareDialog(const std::string& id, Ref<Texture> texture);
    // What the share button of an offer runs: saves the offer's picture, records the share and opens the sheet.
    std::function<void()> MakeShareAction(const std::string& id, const std::string& title, const std::string& message,
                                          Image picture);
    void ShareFurniture(int32_t furnitureId);
    void ShareFurnitureGroup(int32_t groupId);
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
    // Saves the picture as a JPEG in the data folder and returns the path.
    static std::string SaveToImage(const std::string& fileName, const Image& picture);

    // Loads a share picture by content path; empty when there is none. Tests replace it.
    std::function<Ref<Texture>(const std::string&)> loadPicture;
    // The message of the offer being prepared.
    std::string _message;
    Ref<Texture> _finalRt;
    Ref<Texture> _shareTex;
    // The actions of the offers shown in share dialogs, in order.
    std::vector<std::function<void()>> offered;

private:
    Ref<Texture> Picture(const std::string& path) const;
};
