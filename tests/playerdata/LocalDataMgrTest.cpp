/*
 * Checks the saved message queue from login to disk: messages queued after OnPreLogin are written
 * as encrypted files in a temporary folder, fifty to a file, with an info file that lists their
 * numbers. Several tests call ReLogin and then OnPreLogin with the same id to read the files back
 * as a later start would. The rest cover the cipher, failed or held back writes, refused ids and
 * the timed save.
 */
#include "playerdata/LocalDataMgr.h"

#include "platform/base/DesCipher.h"
#include "platform/base/Service.h"
#include "platform/content/DataFolder.h"
#include "platform/content/Settings.h"
#include "playerdata/TimerModule.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/WireBytes.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using namespace Tobrin::DataStore;

class LocalData : public testing::Test {
protected:
    // The body runs after all members are made, so the folder, though declared last, already has
    // its path.
    LocalData() { DataFolder::OpenAsService(folder.Path()); }

    LocalDataMgr& manager = LocalDataMgr::Instance();
    LocalPlayerMsgDataStore& queue = manager.localMsgDataStore;

    bool Exists(const std::string& name) const { return Service<DataFolder>().Exists("LocalData/" + name); }
    // The first argument starts from 0 again on each call, and messages that repeat it are still
    // stored separately.
    void Queue(int count) {
        for (int i = 0; i < count; ++i)
            queue.SetPlayerMsgData(i, proto::MessageType{}, std::string("payload"));
    }
    std::vector<int> Listed() const {
        return {queue.localPlayerMsgInfo->msgInfexList.begin(), queue.localPlayerMsgInfo->msgInfexList.end()};
    }

    TempFolder folder;
};

TEST(DesCipher, RoundTripsWithPaddingAndRefusesWrongBytes) {
    const std::string key = "~r4%Lx8!";
    const std::string iv = "@k7=Pb3$";
    for (const std::string& plain : {std::string(), std::string("1234567"), std::string("12345678")}) {
        const std::string cipher = DesCipher::Encrypt(plain, key, iv);
        // Padding is always added: 0 and 7 bytes become 8, and a full 8 become 16.
        EXPECT_EQ(cipher.size(), (plain.size() / 8 + 1) * 8);
        EXPECT_EQ(DesCipher::Decrypt(cipher, key, iv), plain);
        EXPECT_NE(DesCipher::Decrypt(cipher, "otherkey", iv), plain);
    }
    // Bytes that are no multiple of 8 give an empty result, while a key of the wrong length
    // throws.
    EXPECT_FALSE(DesCipher::Decrypt("short", key, iv));
    EXPECT_THROW(DesCipher::Encrypt("x", "short", iv), std::invalid_argument);
}

TEST_F(LocalData, QueuedMessagesGoIntoFilesOfFiftyListedInTheInfoFile) {
    manager.OnPreLogin("42");
    // A message without content returns 0 and creates no file.
    EXPECT_EQ(queue.SetPlayerMsgData(1, proto::MessageType{}, std::nullopt), 0);
    EXPECT_FALSE(Exists("42_MsgInfo_0.bin"));

    Queue(50);
    EXPECT_EQ(queue.GetLocalPlayerMsgList().size(), 1u);
    // The fifty-first message no longer fits the first file and opens the second, where it is the
    // only one.
    Queue(1);
    ASSERT_EQ(queue.GetLocalPlayerMsgList().size(), 2u);
    EXPECT_TRUE(Exists("42_MsgInfo_0.bin"));
    EXPECT_TRUE(Exists("42_MsgInfo_1.bin"));
    EXPECT_THAT(Listed(), ElementsAre(0, 1));

    // A later start reads the same queue back.
    queue.ReLogin();
    manager.OnPreLogin("42");
    ASSERT_EQ(queue.GetLocalPlayerMsgList().size(), 2u);
    EXPECT_EQ(queue.GetLocalPlayerMsgList()[1].playerMsgList->msg_list.size(), 1u);
    EXPECT_TRUE(queue.IsHasOfflineLocalData());
}

TEST_F(LocalData, FilesAreTheLengthPrefixedRecordUnderTheConfiguredCipher) {
    Service<Settings>().SetString(LocalDataBaseStore::keySetting, "k3y-k3y!");
    manager.OnPreLogin("7");
    // Setting the flag writes the info file by itself, with no message queued.
    queue.SetCommitNotFinish(true);
    const std::string cipher = *Service<DataFolder>().Read("LocalData/7_MsgInfo.bin");
    const std::string plain = *DesCipher::Decrypt(cipher, "k3y-k3y!", "@k7=Pb3$");
    // The second byte, 06, is the length of the six bytes after it.
    EXPECT_EQ(Hex(plain), "0A 06 08 00 10 01 18 00");
    EXPECT_TRUE(queue.IsPreCommitNotFinish());
}

TEST_F(LocalData, AMissingFileIsLeftOutAndItsNumberListedOnceWhenReused) {
    manager.OnPreLogin("42");
    // Two full files and a third, number 2, with the last message alone.
    Queue(101);
    ASSERT_TRUE(Service<DataFolder>().Delete("LocalData/42_MsgInfo_2.bin"));
    queue.ReLogin();
    manager.OnPreLogin("42");
    EXPECT_EQ(queue.GetLocalPlayerMsgList().size(), 2u);
    EXPECT_FALSE(queue.isFileExist);

    // File 1 is full, so this message opens number 2 again. The list must not become 0, 1, 2, 2.
    Queue(1);
    EXPECT_THAT(Listed(), ElementsAre(0, 1, 2));
}

TEST_F(LocalData, AWrongKeyReadsAsAnEmptyQueue) {
    manager.OnPreLogin("42");
    Queue(3);
    // The files were written under the earlier initialization vector; the key itself stays the
    // same.
    Service<Settings>().SetString(LocalDataBaseStore::ivSetting, "01234567");
    queue.ReLogin();
    const LogCapture log;
    manager.OnPreLogin("42");
    EXPECT_TRUE(queue.GetLocalPlayerMsgList().empty());
    // The info file's failure is the only error, with none for the message files it would list.
    EXPECT_THAT(log.errors, ElementsAre(testing::StartsWith("Error !LoadLocalTemplateBin = LocalData/42_MsgInfo.bin")));
}

TEST_F(LocalData, LoginSuccessEmptiesTheQueueAndKeepsOneSaveTimer) {
    manager.OnPreLogin("42");
    Queue(3);
    manager.OnLoginSuccess("42");
    EXPECT_FALSE(Exists("42_MsgInfo.bin"));
    EXPECT_TRUE(queue.GetLocalPlayerMsgList().empty());
    // A second login must not add another timer.
    manager.OnLoginSuccess("42");
    EXPECT_EQ(VNGame::Instance()->Module().Timers().size(), 1u);
}

TEST_F(LocalData, NothingIsWrittenBeforeTheFolderCheck) {
    const Ref<Common::LocalPlayerMsgInfo> info = MakeRef<Common::LocalPlayerMsgInfo>();
    // True is returned although nothing is written, so the result alone does not prove a file
    // exists.
    EXPECT_TRUE(queue.SaveLocalTemplateBin("LocalData/x.bin", info, true));
    EXPECT_FALSE(Exists("x.bin"));
}

TEST_F(LocalData, AFailedWriteIsReportedAsAFailure) {
    // Needed so that the save below really tries to write and is not passed over.
    manager.OnPreLogin("42");
    // A folder standing where the file should be cannot be replaced by a file.
    const Ref<Common::LocalPlayerMsgInfo> info = MakeRef<Common::LocalPlayerMsgInfo>();
    ASSERT_TRUE(Service<DataFolder>().MakeFolder("LocalData/blocked.bin/inside"));
    const LogCapture log;
    EXPECT_FALSE(queue.SaveLocalTemplateBin("LocalData/blocked.bin", info, true));
    EXPECT_TRUE(Service<DataFolder>().Exists("LocalData/blocked.bin/inside"));
}

TEST_F(LocalData, IdsThatLeadOutOfTheFolderAreRefused) {
    const LogCapture log;
    manager.OnPreLogin("../../evil");
    // The id begins the file names, as in 42_MsgInfo.bin, so a separator in it would lead to
    // another folder. Both login calls check it, and a hyphen is allowed.
    EXPECT_EQ(manager.mNowUid, "");
    manager.OnLoginSuccess("a/b");
    EXPECT_EQ(manager.mNowUid, "");
    manager.OnPreLogin("player-9");
    EXPECT_EQ(manager.mNowUid, "player-9");
}

TEST_F(LocalData, ThePeriodicSaveWaitsItsIntervalOfRealTime) {
    manager.OnPreLogin("42");
    manager.SaveLocalData(false);
    const float saved = manager.preSaveLocalTime;
    RunSeconds(60);
    // The early call must leave the saved time alone. After 60 + 61 = 121 seconds the interval has
    // passed and the time moves on.
    manager.SaveLocalDataByTime();
    EXPECT_EQ(manager.preSaveLocalTime, saved);
    RunSeconds(61);
    manager.SaveLocalDataByTime();
    EXPECT_GT(manager.preSaveLocalTime, saved);
}

} // namespace
