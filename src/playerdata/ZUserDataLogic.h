#pragma once

#include "app/runtime/ZLogicBase.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "schema/protocol/Messages.h"
#include "schema/records/UserData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class IConnectivityService;
class IGameServerMediatorService;
class ZUserData;
class ZRoomData;
class ZHouseData;
class ZFurnitureGroupData;
class ZM3UserData;

// Keeps the player's data safe and visible. Every announced change rewrites the local save file with the whole
// document and marks the section; the marked sections go to the server at least 5 s apart while the network is
// reachable. It republishes the facade's values as bus properties, relays the home model's notices as bus events,
// grants and spends resources on request, and drives the regeneration of energy.
class ZUserDataLogic : public ZLogicBase {
public:
    // The folder and name stem of the local save files: one file per player, the id appended to the stem.
    static std::string LocalFilePath();
    // The data folder name of a player's save file; nothing for an id that could lead elsewhere than one file in
    // the data folder (a separator, "..", or NUL).
    static std::optional<std::string> SaveFileName(const std::string& userId);
    // The player's local save, or nothing when there is none or it cannot be read. A file that is empty,
    // undecodable or unreadable, or a folder in its place, is logged and set aside, so that a blank document never
    // stands in for the player's progress and the next save cannot replace it.
    static Ref<Data::UserData> ReadLocalUserData(const std::string& userId);
    // The player whose save file in the data folder was written last, for when nothing else tells who played last;
    // files kept aside and temporary files of writes are not saves. Nothing when the folder holds no save.
    static std::optional<std::string> NewestLocalUserId();
    // The name the first file that could not be read is kept under; later ones are kept under it and the time.
    static std::string SetAsideName(const std::string& fileName);

    // Writes the whole current document to the player's save file, through a temporary file, so that the old save
    // stays whole until the new one is complete. A file that cannot be written (a full or read-only disk) is logged
    // once until a write succeeds again; play goes on with the data in memory, and every change tries again.
    void SaveBinaryToLocal();
    // The same for any loaded player: the save file of the player's id. Throws when the file cannot be written.
    static void WriteLocalUserData(ZUserData& userData);
    // The same, false with the reason in `error` when the file cannot be written.
    static bool WriteLocalUserData(ZUserData& userData, std::string& error);
    static void PostUserDataLoaded(Ref<ZUserData> userData);
    // A won level: records it as finished and moves the current level on, never past the last configured one.
    void FinishM3Level(int level);
    void NotifyAll();
    void registerOnLoadEvents();
    void OnBoosterChange(std::string boosterId, int changeNum);
    // Hooks for scripts.
    void SaveForDebug();
    void LoadForDebug();
    void SaveToLocal();

    // Energy regeneration: one tick now, then one every 0.1 s of real time.
    void handleEnergy();
    void handleEnergyImpl();
    void AddUnlimitedEnergyTime(int seconds);

    // Granting and spending.
    void ApplyAddResource(int itemId, int count, std::string slot, bool delayed);
    // Turns a verified purchase of a store row into its goods: a VIP row through the VIP logic, any other through the
    // award window. A deal card named by `extendId` raises the goods by its percentage and is used up. False for an
    // unknown row.
    bool AcceptIAP(int id, std::string tranId, int extendId);
    // Opens the shop at the given slot, in front of everything.
    void ShowItemShop(std::string slot);
    // Tells the player the shop is closed; for scripts.
    void ShowShopNotOpenWindow();

    // Injected when the component starts.
    std::shared_ptr<IConnectivityService> ConnectivityService;
    std::shared_ptr<IGameServerMediatorService> ServerMediator;

    static constexpr float _SaveToServerInterval = 1.0f;
    static constexpr float uploadSpacing = 5.0f;

protected:
    void OnStarted() override;
    void OnFrame() override;
    void registerEvents() override;

private:
    void DefineProperties();
    void SubscribeFacade();
    void SubscribeBoosters();
    void ListenToBus();

    // Facade handlers
    void OnDataChanged(Ref<Config::BaseData> section);
    void OnCoinChanged(int64_t delta);
    void OnGemChanged(int64_t delta);
    void OnLoaded();
    void OnNewRoomUnlocked(Ref<ZRoomData> room, Ref<ZRoomData> previous);
    // Holds new-room notices back, or resumes them with the last room unlocked meanwhile.
    void OnPauseNewRoomNotify(bool isPause);

    // Upload
    void UploadMarkedSections();
    void OnUploadAnswered(const Ref<proto::SaveUserDataRes>& response, const std::map<int, uint64_t>& carried);

    // Spends a price in full when the player has it; otherwise, when asked, points the player to where more comes
    // from. The answer goes to the callback before this returns.
    void CheckAndCost(Common::ItemType itemType, std::string typeParam, int count, std::string slot,
                      Callback<void(bool)> callback, bool isShowEnoughtPop);
    void ShowGetCoinsWindow();
    // Grants at once, holds the counters of the kind back, and lets them count up once the icons have flown.
    void AddItemWithAnim(int itemId, Common::ItemType itemType, int count, std::string slot, Vec3 startPos);
    void OnItemFlown(Common::ItemType itemType, std::string slot);

    bool _isLoginFinished = false;
    bool _isProcessingConflict = false;
    bool _isUserDataDirty = false;
    int _newUnlockedRoomId = -1;
    bool _pauseNewRoomNotify = false;
    float _saveToServerTimer = 0;
    bool m_isUnlimitedEnergy = false;
    // The last local save failed; logged once until one succeeds.
    bool saveFailing = false;

    // When each marked section was last announced, so that an acknowledged upload keeps the marks of sections that
    // changed after it was sent.
    std::map<int, uint64_t> markStamps;
    uint64_t lastStamp = 0;
    // The match-3 record whose booster changes are republished.
    const ZM3UserData* _boostersOf = nullptr;
};
