#pragma once

#include "platform/base/Log.h"
#include "platform/base/Object.h"
#include "platform/base/Ref.h"
#include "schema/protocol/Envelope.h"
#include "schema/records/Common.h"
#include "schema/serializer/BackendSerializer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The values of the local data store that scripts may change at run time.
struct CommonDefine {
    // Seconds between periodic saves.
    int SaveNetlessLocalDataTime = 120;
    // Most messages in one message file; read each time a message is queued.
    int PlayerMsgDataStoreMaxCountByOneFile = 50;
};

namespace Tobrin::DataStore {

// A store of the local data folder. Its files are enciphered with DES (CBC, PKCS#7) and hold one length-prefixed
// record each. File names are data folder names under "LocalData", built from the current user id.
class LocalDataBaseStore {
public:
    // The settings that hold the cipher's key and initialisation vector; files written earlier need the same pair.
    static constexpr std::string_view keySetting = "localdata.key";
    static constexpr std::string_view ivSetting = "localdata.iv";
    static std::string key();
    static std::string iv();

    virtual ~LocalDataBaseStore() = default;

    std::string GetDataBinPath() const;
    std::string GetDataBinPath(const std::string& curUid) const;
    std::string GetDataBinPathBranch(int fileIndex) const;
    std::string GetDataBinPathNotUid() const;
    std::string GetDataBinDefinePath(const std::string& curFileName, uint64_t curUid) const;
    // The server-corrected time in milliseconds since 1970.
    static int64_t GameCurTime();

    virtual bool IsFileExist() const;
    virtual bool DealFileExist(bool isSaved) const;
    virtual int GetCurFilePlatform() const;
    virtual int GetCurPlatform() const;
    virtual void LoadDataBin();
    virtual bool SaveDataBin();
    virtual void ClearLocalData();
    virtual void ReLogin();

    // Reads one record; nothing for a missing file or one that cannot be deciphered or decoded.
    template <class T>
    Ref<T> LoadLocalTemplateBin(const std::string& path);
    // Writes one record through a temporary file; false when the file could not be written, which leaves the old
    // one as it was.
    template <class T>
    bool SaveLocalTemplateBin(const std::string& path, const Ref<T>& serializeT, bool notNeedSaveMark);

    std::string fileName;
    bool isFileExist = true;
    int localDataType = 0;

private:
    std::optional<std::string> ReadFile(const std::string& path);
    bool WriteFile(const std::string& path, const std::string& plain, bool notNeedSaveMark);
};

// Records, per store type, whether the store's file was last written (1) or last read back or deleted (0).
class LocalDataFileInfo : public LocalDataBaseStore {
public:
    LocalDataFileInfo();

    void LoadDataBin() override;
    bool SaveDataBin() override;
    void SetFileData(int dataType, bool fileWrite);
    Ref<Common::LocalDataInfo> GetDataInfo(int dataType) const;
    void ClearLocalData() override;
    void ReLogin() override;

    Ref<Common::LocalDataListInfo> localDataListInfo;
    int preSaveDataType = 0;
    int preSavefileWrite = 0;
};

// One message file of the offline queue and its number.
struct PlayerMsgListInfo {
    int index = 0;
    Ref<proto::MsgList> playerMsgList;
};

// The offline message queue: numbered message files of a limited size and an info file that lists their numbers.
class LocalPlayerMsgDataStore : public LocalDataBaseStore {
public:
    LocalPlayerMsgDataStore();

    // Queues one message and writes its file at once; the time queued in milliseconds, or 0 without a payload.
    int64_t SetPlayerMsgData(int64_t seq, proto::MessageType messageType, std::optional<std::string> data);
    const std::vector<PlayerMsgListInfo>& GetLocalPlayerMsgList() const;
    void LoadDataBin() override;
    // Writes nothing: messages are written when queued. A hook for scripts.
    bool SaveDataBin() override;
    void ClearLocalData() override;
    void ReLogin() override;
    void CommitMsgFinishDeleteInfo();
    void SetCommitNotFinish(bool isCommitNotFinish);
    bool IsPreCommitNotFinish() const;
    bool IsHasOfflineLocalData() const;
    int GetLastMsgIndex() const;
    PlayerMsgListInfo* GetPlayerMsgListInfo(int index);
    void DeleteMsgListInfo(int index);
    void DeletePlayerMsgFiles(int fileIndex);
    Ref<Common::LocalPlayerMsgInfo> LoadPlayerMsgInfoBin(const std::string& nowUid);
    void SavePlayerMsgInfoBin();
    Ref<proto::MsgList> LoadPlayerMsgBinByOneFile(int fileIndex);
    void SavePlayerMsgByOneFile(int fileIndex, bool isWriteNewFile);
    int GetCurFilePlatform() const override;

    std::vector<PlayerMsgListInfo> localPlayerMsgList;
    Ref<Common::LocalPlayerMsgInfo> localPlayerMsgInfo;

private:
    void LoadPlayerMsgBin(bool isSaved);
    void DeleteAllPlayerMsgFiles();
};

// The per-user local data store and its offline message queue. A process-wide service.
class LocalDataMgr : public Object {
public:
    static constexpr std::string_view folderName = "LocalData";

    static LocalDataMgr& Instance();
    // Whether an id can name files of the store: no separator, no "..", no NUL.
    static bool IsSafeUid(const std::string& uid);

    LocalDataMgr();

    // Loads the last user's queue before the login request.
    void OnPreLogin(std::string uid);
    // Empties the queue for the signed-in user and starts the periodic save.
    void OnLoginSuccess(std::string uid);
    void SaveLocalDataByTime();
    void SaveLocalData(bool setTimeSave);
    void OnLogOut();
    void ClearNowUid();
    void ClearLocalData(bool clearUid);
    void LoginOut();
    std::string GetNowUid() const;
    // The data folder name of the store's folder.
    std::string GetSavePlayerLocalPath() const;
    void SetLocalDataFileInfo(int localType, bool fileWrite);
    void CheckFolder();
    void ChessFolderPathExist();
    std::string CreateFolder(const std::string& path, const std::string& FolderName);
    static bool IsValidPlatform(int localPlatform);

    std::vector<LocalDataBaseStore*> localDataList;
    bool isCreateLocalDataFile = false;
    bool isRead = false;
    LocalDataFileInfo localDataInfo;
    LocalPlayerMsgDataStore localMsgDataStore;
    bool mFolderIsHave = true;
    std::string mNowUid;
    float preSaveLocalTime = 0;

private:
    void OnSingletonInit();
    // Takes the uid over when it is usable; false (after logging) when it is empty or unsafe.
    bool TakeUid(std::string uid);
};

// Definitions.

template <class T>
Ref<T> LocalDataBaseStore::LoadLocalTemplateBin(const std::string& path) {
    const std::optional<std::string> plain = ReadFile(path);
    if (!plain || plain->empty())
        return nullptr;
    try {
        std::string_view input = *plain;
        return BackendSerializer::DeserializeWithLengthPrefix<T>(input, 1);
    } catch (const std::exception& error) {
        Log::Error("Error !LoadLocalTemplateBin = " + path + ",ex=" + error.what());
        return nullptr;
    }
}

template <class T>
bool LocalDataBaseStore::SaveLocalTemplateBin(const std::string& path, const Ref<T>& serializeT, bool notNeedSaveMark) {
    std::string plain;
    if (serializeT) {
        try {
            plain = BackendSerializer::SerializeWithLengthPrefix(*serializeT, 1);
        } catch (const std::exception& error) {
            Log::Error(std::string("Error ! SaveCheckRecordListBin :") + error.what());
            return false;
        }
    }
    return WriteFile(path, plain, notNeedSaveMark);
}

} // namespace Tobrin::DataStore
