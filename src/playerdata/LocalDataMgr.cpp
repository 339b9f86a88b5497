#include "playerdata/LocalDataMgr.h"

#include "core/time/ServerTimeTranslator.h"
#include "core/time/ZTimeUtils.h"
#include "platform/base/DesCipher.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/content/DataFolder.h"
#include "platform/content/Settings.h"
#include "playerdata/TimerModule.h"

#include <fmt/format.h>

#include <algorithm>

namespace Tobrin::DataStore {
namespace {

// The pair that files written by earlier builds were enciphered with.
constexpr std::string_view defaultKey = "~r4%Lx8!";
constexpr std::string_view defaultIv = "@k7=Pb3$";
constexpr std::string_view msgInfoName = "MsgInfo";
constexpr std::string_view fileInfoName = "FileInfo";

LocalDataMgr& Manager() {
    return LocalDataMgr::Instance();
}

std::string Folder() {
    return Manager().GetSavePlayerLocalPath();
}

} // namespace

// Store base

std::string LocalDataBaseStore::key() {
    return Service<Settings>().GetString(keySetting, defaultKey);
}

std::string LocalDataBaseStore::iv() {
    return Service<Settings>().GetString(ivSetting, defaultIv);
}

std::string LocalDataBaseStore::GetDataBinPath() const {
    return GetDataBinPath(Manager().GetNowUid());
}

std::string LocalDataBaseStore::GetDataBinPath(const std::string& curUid) const {
    return Folder() + "/" + curUid + "_" + fileName + ".bin";
}

std::string LocalDataBaseStore::GetDataBinPathBranch(int fileIndex) const {
    return fmt::format("{}/{}_{}_{}.bin", Folder(), Manager().GetNowUid(), fileName, fileIndex);
}

std::string LocalDataBaseStore::GetDataBinPathNotUid() const {
    return Folder() + "/" + fileName + ".bin";
}

std::string LocalDataBaseStore::GetDataBinDefinePath(const std::string& curFileName, uint64_t curUid) const {
    return fmt::format("{}/{}_{}.bin", Folder(), curUid, curFileName);
}

int64_t LocalDataBaseStore::GameCurTime() {
    return DateTimeExtention::TotalMilliSeconds(ServerTimeTranslator::Instance().CurrentUtcServerTime());
}

bool LocalDataBaseStore::IsFileExist() const {
    return Service<DataFolder>().Exists(GetDataBinPath());
}

bool LocalDataBaseStore::DealFileExist(bool isSaved) const {
    return !(localDataType != 0 && isSaved && !isFileExist);
}

int LocalDataBaseStore::GetCurFilePlatform() const {
    return 0;
}

int LocalDataBaseStore::GetCurPlatform() const {
    return 0;
}

void LocalDataBaseStore::LoadDataBin() {}

bool LocalDataBaseStore::SaveDataBin() {
    return true;
}

void LocalDataBaseStore::ClearLocalData() {
    const DataFolder& folder = Service<DataFolder>();
    if (folder.Exists(GetDataBinPath()))
        folder.Delete(GetDataBinPath());
}

void LocalDataBaseStore::ReLogin() {}

std::optional<std::string> LocalDataBaseStore::ReadFile(const std::string& path) {
    const DataFolder& folder = Service<DataFolder>();
    if (!folder.Exists(path)) {
        isFileExist = false;
        return std::nullopt;
    }
    isFileExist = true;
    std::optional<std::string> plain;
    if (const std::optional<std::string> cipher = folder.Read(path)) {
        if (cipher->empty()) {
            plain = std::string();
        } else {
            plain = DesCipher::Decrypt(*cipher, key(), iv());
            if (!plain)
                Log::Error("Error !LoadLocalTemplateBin = " + path + ",ex=the file cannot be deciphered");
        }
    }
    Manager().SetLocalDataFileInfo(localDataType, false);
    return plain;
}

bool LocalDataBaseStore::WriteFile(const std::string& path, const std::string& plain, bool notNeedSaveMark) {
    if (!Manager().isCreateLocalDataFile)
        return true;
    const std::string bytes = plain.empty() ? std::string() : DesCipher::Encrypt(plain, key(), iv());
    // A failed write leaves the old file whole; the failure is reported instead of success.
    if (!Service<DataFolder>().WriteAtomically(path, bytes, /*ownerOnly=*/true))
        return false;
    if (notNeedSaveMark)
        Manager().SetLocalDataFileInfo(localDataType, true);
    return true;
}

// File-info tracker

LocalDataFileInfo::LocalDataFileInfo() {
    fileName = fileInfoName;
    localDataType = 0;
}

void LocalDataFileInfo::LoadDataBin() {
    localDataListInfo = LoadLocalTemplateBin<Common::LocalDataListInfo>(GetDataBinPath());
    if (!localDataListInfo)
        localDataListInfo = MakeRef<Common::LocalDataListInfo>();
}

bool LocalDataFileInfo::SaveDataBin() {
    if (localDataListInfo && !localDataListInfo->fileList.empty())
        return SaveLocalTemplateBin(GetDataBinPath(), localDataListInfo, true);
    return true;
}

void LocalDataFileInfo::SetFileData(int dataType, bool fileWrite) {
    if (dataType == 0 || !localDataListInfo)
        return;
    const int mark = fileWrite ? 1 : 0;
    Ref<Common::LocalDataInfo> entry = GetDataInfo(dataType);
    const bool added = !entry;
    if (added) {
        entry = MakeRef<Common::LocalDataInfo>();
        entry->fileType = static_cast<Common::LocalDataType>(dataType);
        entry->fileExist = mark;
        localDataListInfo->fileList.push_back(entry);
    }
    const bool changed = entry->fileExist != mark;
    entry->fileExist = mark;
    if (added || changed) {
        preSaveDataType = dataType;
        preSavefileWrite = mark;
        SaveDataBin();
    }
}

Ref<Common::LocalDataInfo> LocalDataFileInfo::GetDataInfo(int dataType) const {
    if (dataType == 0 || !localDataListInfo)
        return nullptr;
    for (const auto& entry : localDataListInfo->fileList)
        if (static_cast<int>(entry->fileType) == dataType)
            return entry;
    return nullptr;
}

void LocalDataFileInfo::ClearLocalData() {
    LocalDataBaseStore::ClearLocalData();
    ReLogin();
}

void LocalDataFileInfo::ReLogin() {
    if (localDataListInfo)
        localDataListInfo->fileList.clear();
}

// Offline message queue

LocalPlayerMsgDataStore::LocalPlayerMsgDataStore() {
    fileName = msgInfoName;
    localDataType = 1;
}

int64_t LocalPlayerMsgDataStore::SetPlayerMsgData(int64_t seq, proto::MessageType messageType,
                                                  std::optional<std::string> data) {
    if (!data)
        return 0;
    auto message = MakeRef<proto::OfflineMessage>();
    message->seq = seq;
    message->type = messageType;
    message->data = std::move(data);

    const int last = GetLastMsgIndex();
    const int perFile = Service<CommonDefine>().PlayerMsgDataStoreMaxCountByOneFile;
    if (!localPlayerMsgList.empty() &&
        static_cast<int>(localPlayerMsgList.back().playerMsgList->msg_list.size()) < perFile) {
        localPlayerMsgList.back().playerMsgList->msg_list.push_back(message);
        SavePlayerMsgByOneFile(last, false);
    } else {
        PlayerMsgListInfo& started = localPlayerMsgList.emplace_back();
        started.index = last + 1;
        started.playerMsgList = MakeRef<proto::MsgList>();
        started.playerMsgList->msg_list.push_back(message);
        SavePlayerMsgByOneFile(last + 1, true);
    }
    return GameCurTime();
}

const std::vector<PlayerMsgListInfo>& LocalPlayerMsgDataStore::GetLocalPlayerMsgList() const {
    return localPlayerMsgList;
}

void LocalPlayerMsgDataStore::LoadDataBin() {
    LoadPlayerMsgBin(false);
}

bool LocalPlayerMsgDataStore::SaveDataBin() {
    return true;
}

void LocalPlayerMsgDataStore::ClearLocalData() {
    DeleteAllPlayerMsgFiles();
}

void LocalPlayerMsgDataStore::ReLogin() {
    localPlayerMsgInfo = MakeRef<Common::LocalPlayerMsgInfo>();
    localPlayerMsgList.clear();
}

void LocalPlayerMsgDataStore::CommitMsgFinishDeleteInfo() {
    ClearLocalData();
    Manager().SetLocalDataFileInfo(1, false);
}

void LocalPlayerMsgDataStore::SetCommitNotFinish(bool isCommitNotFinish) {
    if (!localPlayerMsgInfo)
        localPlayerMsgInfo = MakeRef<Common::LocalPlayerMsgInfo>();
    localPlayerMsgInfo->preCommitNotFinish = isCommitNotFinish ? 1 : 0;
    SavePlayerMsgInfoBin();
}

bool LocalPlayerMsgDataStore::IsPreCommitNotFinish() const {
    return localPlayerMsgInfo && localPlayerMsgInfo->preCommitNotFinish == 1;
}

bool LocalPlayerMsgDataStore::IsHasOfflineLocalData() const {
    return !localPlayerMsgList.empty() && !localPlayerMsgList.front().playerMsgList->msg_list.empty();
}

int LocalPlayerMsgDataStore::GetLastMsgIndex() const {
    return localPlayerMsgList.empty() ? -1 : localPlayerMsgList.back().index;
}

PlayerMsgListInfo* LocalPlayerMsgDataStore::GetPlayerMsgListInfo(int index) {
    for (PlayerMsgListInfo& file : localPlayerMsgList)
        if (file.index == index)
            return &file;
    return nullptr;
}

void LocalPlayerMsgDataStore::DeleteMsgListInfo(int index) {
    if (!localPlayerMsgInfo)
        return;
    auto& numbers = localPlayerMsgInfo->msgInfexList;
    if (const auto found = std::ranges::find(numbers, index); found != numbers.end())
        numbers.erase(found);
}

void LocalPlayerMsgDataStore::DeletePlayerMsgFiles(int fileIndex) {
    const DataFolder& folder = Service<DataFolder>();
    const std::string path = GetDataBinPathBranch(fileIndex);
    if (folder.Exists(path))
        folder.Delete(path);
}

Ref<Common::LocalPlayerMsgInfo> LocalPlayerMsgDataStore::LoadPlayerMsgInfoBin(const std::string& nowUid) {
    Ref<Common::LocalPlayerMsgInfo> info = LoadLocalTemplateBin<Common::LocalPlayerMsgInfo>(GetDataBinPath(nowUid));
    if (!info) {
        info = MakeRef<Common::LocalPlayerMsgInfo>();
        info->curPlatfrom = static_cast<Common::PkgPlatform>(GetCurPlatform());
    }
    return info;
}

void LocalPlayerMsgDataStore::SavePlayerMsgInfoBin() {
    if (!localPlayerMsgInfo)
        return;
    localPlayerMsgInfo->curPlatfrom = static_cast<Common::PkgPlatform>(GetCurPlatform());
    SaveLocalTemplateBin(GetDataBinPath(), localPlayerMsgInfo, true);
}

Ref<proto::MsgList> LocalPlayerMsgDataStore::LoadPlayerMsgBinByOneFile(int fileIndex) {
    return LoadLocalTemplateBin<proto::MsgList>(GetDataBinPathBranch(fileIndex));
}

void LocalPlayerMsgDataStore::SavePlayerMsgByOneFile(int fileIndex, bool isWriteNewFile) {
    const PlayerMsgListInfo* file = GetPlayerMsgListInfo(fileIndex);
    if (!file)
        return;
    if (!SaveLocalTemplateBin(GetDataBinPathBranch(fileIndex), file->playerMsgList, true)) {
        Log::Error(fmt::format("The offline message file {} could not be written", fileIndex));
        return;
    }
    if (!isWriteNewFile)
        return;
    if (!localPlayerMsgInfo)
        localPlayerMsgInfo = MakeRef<Common::LocalPlayerMsgInfo>();
    localPlayerMsgInfo->msgMaxCountByOneFile = Service<CommonDefine>().PlayerMsgDataStoreMaxCountByOneFile;
    // A number whose file went missing comes back when that file is started again; it is listed once.
    auto& numbers = localPlayerMsgInfo->msgInfexList;
    if (std::ranges::find(numbers, fileIndex) == numbers.end())
        numbers.push_back(fileIndex);
    SavePlayerMsgInfoBin();
}

int LocalPlayerMsgDataStore::GetCurFilePlatform() const {
    return localPlayerMsgInfo ? static_cast<int>(localPlayerMsgInfo->curPlatfrom)
                              : LocalDataBaseStore::GetCurFilePlatform();
}

void LocalPlayerMsgDataStore::LoadPlayerMsgBin(bool isSaved) {
    (void)isSaved;
    localPlayerMsgInfo = LoadPlayerMsgInfoBin(Manager().GetNowUid());
    localPlayerMsgList.clear();
    bool allFound = true;
    for (const int number : localPlayerMsgInfo->msgInfexList) {
        if (const Ref<proto::MsgList> messages = LoadPlayerMsgBinByOneFile(number))
            localPlayerMsgList.push_back({number, messages});
        else
            allFound = false;
    }
    if (!allFound)
        isFileExist = false;
}

void LocalPlayerMsgDataStore::DeleteAllPlayerMsgFiles() {
    if (!localPlayerMsgInfo)
        return;
    for (const int number : localPlayerMsgInfo->msgInfexList)
        DeletePlayerMsgFiles(number);
    const DataFolder& folder = Service<DataFolder>();
    if (folder.Exists(GetDataBinPath()))
        folder.Delete(GetDataBinPath());
    localPlayerMsgInfo->preCommitNotFinish = 0;
    localPlayerMsgInfo->msgInfexList.clear();
    localPlayerMsgList.clear();
}

// Manager

LocalDataMgr& LocalDataMgr::Instance() {
    return Service<LocalDataMgr>();
}

LocalDataMgr::LocalDataMgr() {
    OnSingletonInit();
}

void LocalDataMgr::OnSingletonInit() {
    localDataList.push_back(&localMsgDataStore);
    isRead = true;
}

bool LocalDataMgr::IsSafeUid(const std::string& uid) {
    return uid.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos && uid.find("..") == std::string::npos;
}

bool LocalDataMgr::TakeUid(std::string uid) {
    if (uid.empty())
        return false;
    if (!IsSafeUid(uid)) {
        Log::Error(fmt::format("The user id \"{}\" cannot name local data files", uid));
        return false;
    }
    mNowUid = std::move(uid);
    return true;
}

void LocalDataMgr::OnPreLogin(std::string uid) {
    preSaveLocalTime = 0;
    if (!TakeUid(std::move(uid)))
        return;
    CheckFolder();
    ChessFolderPathExist();
    if (mFolderIsHave)
        localMsgDataStore.LoadDataBin();
}

void LocalDataMgr::OnLoginSuccess(std::string uid) {
    localMsgDataStore.ReLogin();
    preSaveLocalTime = 0;
    if (!TakeUid(std::move(uid)))
        return;
    CheckFolder();
    ChessFolderPathExist();
    localMsgDataStore.CommitMsgFinishDeleteInfo();
    if (!mFolderIsHave)
        return;
    localMsgDataStore.LoadDataBin();
    VNGame::Instance()->SetTimer(static_cast<float>(Service<CommonDefine>().SaveNetlessLocalDataTime), true,
                                 {this, &LocalDataMgr::SaveLocalDataByTime}, true);
}

void LocalDataMgr::SaveLocalDataByTime() {
    if (Time::Real() - preSaveLocalTime < Service<CommonDefine>().SaveNetlessLocalDataTime)
        return;
    SaveLocalData(false);
}

void LocalDataMgr::SaveLocalData(bool setTimeSave) {
    (void)setTimeSave;
    if (mNowUid.empty())
        return;
    ChessFolderPathExist();
    if (mFolderIsHave)
        localMsgDataStore.SaveDataBin();
    preSaveLocalTime = static_cast<float>(Time::Real());
}

void LocalDataMgr::OnLogOut() {
    mNowUid.clear();
}

void LocalDataMgr::ClearNowUid() {
    mNowUid.clear();
}

void LocalDataMgr::ClearLocalData(bool clearUid) {
    if (mFolderIsHave)
        localMsgDataStore.ClearLocalData();
    if (clearUid)
        mNowUid.clear();
}

void LocalDataMgr::LoginOut() {
    if (mFolderIsHave)
        localMsgDataStore.ReLogin();
}

std::string LocalDataMgr::GetNowUid() const {
    if (mNowUid.empty())
        Log::Error("mNowUid===========================0");
    return mNowUid;
}

std::string LocalDataMgr::GetSavePlayerLocalPath() const {
    return std::string(folderName);
}

void LocalDataMgr::SetLocalDataFileInfo(int localType, bool fileWrite) {
    if (localType == 0)
        return;
    localDataInfo.SetFileData(localType, fileWrite);
}

void LocalDataMgr::CheckFolder() {
    // The desktop has no separate documents folder to check.
    mFolderIsHave = true;
}

void LocalDataMgr::ChessFolderPathExist() {
    const DataFolder& folder = Service<DataFolder>();
    if (!folder.Exists(folderName) && !folder.MakeFolder(folderName))
        Log::Error(fmt::format("LocalData CreateDirectory fail !!! {}", folder.PathOf(folderName).string()));
    isCreateLocalDataFile = true;
}

std::string LocalDataMgr::CreateFolder(const std::string& path, const std::string& FolderName) {
    const std::string joined = path + FolderName;
    const DataFolder& folder = Service<DataFolder>();
    mFolderIsHave = folder.Exists(joined) || folder.MakeFolder(joined);
    if (!mFolderIsHave)
        Log::Error("The folder " + joined + " could not be created");
    return joined;
}

bool LocalDataMgr::IsValidPlatform(int localPlatform) {
    return localPlatform == 0;
}

} // namespace Tobrin::DataStore
