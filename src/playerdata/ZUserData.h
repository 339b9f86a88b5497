#pragma once

#include "platform/base/Json.h"
#include "platform/base/Object.h"
#include "platform/base/Ref.h"
#include "platform/base/Signal.h"
#include "schema/protocol/Messages.h"
#include "schema/records/UserData.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ZEnergyData;
class ZUserIAPData;
class ZUserVersionMap;
class ZFurnitureGroupData;
class ZRoomData;
class ZHouseData;
class ZOwnedHousesData;
class ZM3UserData;
class AdShopData;

enum class LoginState { LOGOUT = 0, LOGIN = 1, LOCAL_LOGIN = 2 };

// Section numbers waiting for upload, each once, in the order in which they were first marked.
class SaveOrderSet {
public:
    // False when the number was marked already.
    bool Add(int order);
    bool Remove(int order);
    bool Contains(int order) const;
    bool Empty() const;
    size_t Size() const;
    std::vector<int>::const_iterator begin() const;
    std::vector<int>::const_iterator end() const;

private:
    std::vector<int> orders;
};

// The one in-memory owner of the player's save document. Features read and change the player's data through it and
// announce every change of a section with NotifyDataChange; the sync logic answers the announcement by saving the
// whole document and marking the section for upload. The facade itself writes no file and talks to no server.
class ZUserData : public Object {
public:
    ZUserData();
    ~ZUserData() override;

    // Loading

    // Takes the document and builds the section map, the version map and the wrappers; for the runtime's player data
    // also the features' wrappers, whose discount offer and bonus gift announce their worked-out state. The facade
    // serves every login of the process, so what belonged to the last login (the new-player and advert flags, the
    // sections waiting for upload) starts over here, as it would in a new facade.
    void Load(Ref<Data::UserData> data);
    void InitOrderMap();
    // Raises LoadedEvent once loading has finished.
    void OnLoaded();
    // The document; empty until Load.
    const Ref<Data::UserData>& GetData() const;
    const std::map<int, Ref<Config::BaseData>>& DataMap() const;

    // Upload set and payload

    // Marks every section, so that the next upload sends the whole document.
    void MarkAllUserData();
    // The section's own encoding; throws std::out_of_range for a number without a section.
    std::string GetSaveDataByOrder(int order) const;
    // One entry per marked section, in marking order; the marks stay.
    std::vector<Ref<proto::SaveUserDataReq::Data>> GetSaveDatas() const;

    // Announces a change of one section record.
    void NotifyDataChange(Ref<Config::BaseData> baseData);

    // Upload and save bookkeeping; none of it announces a change.
    void AssignProgressID();
    int64_t processId() const;
    int64_t syncId() const;
    void syncId(int64_t value);
    int64_t addSyncId();
    void SetRencentLocalStableTime(int32_t value);
    int32_t GetRecentLocalStableTime() const;
    void IncreaseRecordVersion();

    LoginState GetLoginState() const;
    bool isLocalLogin() const;

    // Notices of the home and energy models; each only raises its event.
    void NotifyEnergyDataChanged();
    void NotifyUnlockAFurnitureGroup(Ref<ZFurnitureGroupData> furnitureGroupData);
    void NotifyCurRoomBeautyChanged();
    void NotifyNewRoomUnlocked(Ref<ZRoomData> roomData, Ref<ZRoomData> previousRoomData);
    void NotifyNewHouseUnlocked(Ref<ZHouseData> houseData, Ref<ZHouseData> previousHouseData);
    void NotifyObtainFurnitureGroup(int furnitureGroupId, bool isSpecial);
    void NotifyObtainFurniture(int furnitureId, bool isSpecial);
    void NotifyRoomDecoratedMark(Ref<ZRoomData> data);

    // Coins and gems. The setters announce the base section and raise the change by the difference.
    int64_t GetCoins() const;
    void SetCoins(int64_t val);
    int64_t Coins() const;
    void Coins(int64_t val);
    int64_t GetGems() const;
    void SetGems(int64_t val);
    int64_t Gems() const;
    void Gems(int64_t val);
    int64_t GetGemsDelay() const;
    // Adds a signed amount, never going below 0; the reason event carries the amount as asked.
    void ModifyCoins(int64_t delta, std::string slot);
    void ModifyGems(int64_t delta, std::string slot);
    // Holds gems back until a reward has been shown, and releases them.
    void ModifyGemsDelay(int64_t delta);
    void MergeGemsFromDelay(std::string slot);
    // Gives the document the first GameConfig row's starting balances; announces nothing.
    void InitUserData();

    // Level
    int32_t GetLevel() const;
    int32_t Level() const;
    void Level(int32_t level);
    // Stores the level, at most the highest configured one, and counts a pass of the requested level's group.
    void SetLevel(int32_t level);
    void ModifyLevel(int32_t delta);
    int32_t GetFinishedLevel() const;
    void SetFinishedLevel(int32_t level);
    // Counts one pass in the level's group; a level without a group counts nothing. Announces nothing.
    void PassLevel(int32_t levelId);

    // Tutorial and story progress
    bool IsFTEPassed(int fteId) const;
    void SetFTEPassed(int fteId);
    void SwapFTEData();
    void DebugSetAllFTEData();
    bool IsStoryPassed(const std::string& storyId) const;
    // -1 for a story not passed.
    int GetPassedStoryOptionId(const std::string& storyId) const;
    void SetStoryPassed(const std::string& storyId, int para);
    void SwapStoryAndFTEData();
    void DebugSetAllStoryPassed();
    // Hook points for scripts: nothing is stored, and the record read is always empty.
    void SetStoryExtraRecords(const std::string& storyId, const Json& extra);
    Json GetStoryExtraRecords(const std::string& storyId) const;

    // Profile and account fields. Plain setters store and announce their section every time.
    int64_t userCreatTime() const;
    void userCreatTime(int64_t value);
    int64_t LastUserLoginTime() const;
    void LastUserLoginTime(int64_t value);
    int32_t UserABGroup() const;
    void UserABGroup(int32_t value);
    int32_t UserAdGroupTag() const;
    void UserAdGroupTag(int32_t value);
    std::string FBToken() const;
    void FBToken(std::string value);
    int32_t nameChangedTimes() const;
    void nameChangedTimes(int32_t value);
    bool HasBoundFb() const;
    void HasBoundFb(bool value);
    int32_t CurrentAdFurnitrueBuyNumber() const;
    void CurrentAdFurnitrueBuyNumber(int32_t value);
    int32_t CurrentBuyId() const;
    void CurrentBuyId(int32_t value);
    std::string CurrentBuySlot() const;
    void CurrentBuySlot(std::string value);
    int32_t CurrentBuyExtendId() const;
    void CurrentBuyExtendId(int32_t value);
    int32_t NewRoomId() const;
    void NewRoomId(int32_t value);
    int32_t ChristmasBuyBum() const;
    void ChristmasBuyBum(int32_t value);
    int32_t lastRefreshNormalTime() const;
    void lastRefreshNormalTime(int32_t value);
    int32_t currentLevelChestId() const;
    void currentLevelChestId(int32_t value);
    std::string currentRunningStory() const;
    void currentRunningStory(std::string value);
    int32_t shownFeatureLevel() const;
    void shownFeatureLevel(int32_t value);
    int32_t GetTodayShowVideoAdCount() const;
    void SetTodayShowVideoAdCount(int32_t count);

    std::string GetUserId() const;
    const std::vector<std::string>& ConsumedTransactions() const;
    // The device's id, which is not stored in the document.
    std::string GetClientId() const;
    void AddTransaction(std::string transId);

    std::string GetUserName() const;
    // Does nothing for the stored name.
    void SetUserName(std::string name);
    // Always stores and counts the change.
    void UserChangedName(std::string name);
    int32_t GetUserPictureId() const;
    void SetUserPictureId(int32_t userPictureId);
    void SetHasRated(bool hasRated);
    void SetMessageDown(bool messageDown);
    std::string FacebookName() const;
    void FacebookName(std::string value);
    std::string FacebookId() const;
    // Binds the account: records the level and time of the binding and reports them.
    void FacebookId(std::string value);
    std::string GetAvatarUrl() const;
    // Raises AvatarUrlChangedEvent; does not announce the section.
    void SetAvatarUrl(std::string url);
    // Empty before loading; an empty stored country is first taken from the device.
    std::string ServerCountry();
    void ServerCountry(std::string value);
    // 1 before loading and while none is stored.
    int32_t UserAdGroup() const;
    void UserAdGroup(int32_t value);
    int32_t ADShopTurnNumber() const;
    // Announces nothing: the callers clear the advert shop next, which does.
    void ADShopTurnNumber(int32_t value);

    // Wrappers of the sections this subsystem keeps; created by Load, replaceable without announcement.
    Ref<::ZEnergyData> ZEnergyData;
    Ref<ZUserIAPData> iapData;
    Ref<ZUserVersionMap> versionMap;
    // The match-3 record of both puzzle modes.
    Ref<ZM3UserData> m3UserData;
    // The home: houses, rooms and furniture.
    Ref<ZOwnedHousesData> ownedHouses;
    // The advert shop's offers of the current cycle.
    Ref<::AdShopData> ADShopData;

    SaveOrderSet SaveOrders;
    // Whether the player of this login is new; memory only, false again at each Load.
    bool NewUser = false;
    bool alreadyShowDecorationRewardsAd = false;

    // Events
    Signal<Ref<Config::BaseData>> DataChangedEvent;
    Signal<> LoadedEvent;
    Signal<> NameChangedEvent;
    Signal<> AvatarUrlChangedEvent;
    Signal<int64_t> CoinChangedEvent;
    Signal<int64_t> GemChangedEvent;
    Signal<int64_t, std::string> CoinChangedReasonEvent;
    Signal<int64_t, std::string> GemChangedReasonEvent;
    Signal<> LevelChangedEvent;
    Signal<> EnergyChangedEvent;
    Signal<Ref<ZFurnitureGroupData>> UnlockAFurnitureGroupEvent;
    Signal<> CurRoomBeautyChangedEvent;
    Signal<Ref<ZRoomData>, Ref<ZRoomData>> NewRoomUnlockedEvent;
    Signal<Ref<ZHouseData>, Ref<ZHouseData>> NewHouseUnlockedEvent;
    Signal<int, bool> ObtainFurnitureGroupEvent;
    Signal<int, bool> ObtainFurnitureEvent;
    Signal<Ref<ZRoomData>> RoomDecoratedMarkEvent;

private:
    Data::UserBaseData& Base() const;
    Data::UserInfoData& Info() const;
    void AnnounceBase();
    void AnnounceInfo();
    // The largest level number of the level sequence table.
    static int32_t HighestLevel();

    std::map<int, Ref<Config::BaseData>> _dataMap;
    LoginState _loginState = LoginState::LOCAL_LOGIN;
    Ref<Data::UserData> _data;
};

// The random player name offered by the rename dialog.
class ZUserDataUtils {
public:
    // A random row's name in the current language, or in English where the row has no such column.
    static std::string GetRandomName();
};

// Plain JSON records of a player and of a player's data in brief.
namespace ZJson {

struct User {
    std::string Uid;
    std::string SocialID;
    std::string DeviceID;
    int64_t CreateTime = 0;
    int64_t UpdateTime = 0;
    int64_t ServerTime = 0;
    std::map<std::string, int64_t> VerMap;
};

struct UserBrief {
    std::string Uid;
    Json Data;
};

} // namespace ZJson
