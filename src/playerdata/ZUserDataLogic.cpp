/*
 * Ties the player's document to the event bus, the local save, the server upload and the energy
 * timer. A change in the document raises an event; the handler marks the changed section, writes
 * the whole document to disk at once and leaves a dirty flag, which the frame update later turns
 * into an upload. In the other direction, bus requests to grant, spend or buy end in calls on the
 * document, whose change events then refresh counters and daily quests. Marks and their stamps are
 * shared between the change handler and the upload, so that a section changed during a request is
 * not taken for sent. The subscriptions must be made before the document changes, and the booster
 * subscription is renewed after each load.
 */
#include "playerdata/ZUserDataLogic.h"

#include "tables/ZGameTableTools.h"

#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"

#include "events/Tile.h"
#include "playerdata/ZM3UserData.h"

#include "analytics/TAUtil.h"
#include "app/context/ApplicationContext.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/scene/GameObjectUtils.h"
#include "core/time/ZTimeUtils.h"
#include "core/timers/LoopedCallback.h"
#include "core/utils/CommonData.h"
#include "core/utils/GameUtils.h"
#include "events/Analytics.h"
#include "events/Daily.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/PlayerData.h"
#include "events/Settings.h"
#include "events/Social.h"
#include "events/Store.h"
#include "live/ZLiveSections.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/content/DataFolder.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZUserData.h"
#include "schema/serializer/BackendSerializer.h"
#include "schema/tables/Match3.h"
#include "schema/tables/Store.h"
#include "server/IConnectivityService.h"
#include "server/IGameServerMediatorService.h"
#include "server/social/ZSocial.h"
#include "store/AwardView.h"
#include "store/ZPopups.h"
#include "store/ZStoreSections.h"
#include "tables/Table.h"
#include "tables/ZTableManager.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/effects/NumberAnim.h"
#include "ui/localization/ZLocalizationManager.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <stdexcept>

namespace {

// A save is named by this stem followed directly by the player id, so id 42 gives userData42, and
// the id is found again by cutting the stem off.
constexpr std::string_view saveFileStem = "userData";
// NewestLocalUserId skips a name that contains this anywhere, so both the plain and the timed form
// of a kept copy stay out of the search for a player.
constexpr std::string_view setAsideSuffix = ".unreadable";
// What the data folder's writes add to the name of the file they will replace.
constexpr std::string_view temporarySuffix = ".tmp";
// Regained energy is worked out from timestamps, not by counting ticks, so this sets only how soon
// a new point or the end of unlimited energy is noticed.
constexpr float energyTickSeconds = 0.1f;
// The pause between a grant and the icons that fly to its counter.
constexpr float flyStartDelay = 0.1f;

// A number that an item names in its type parameter; anything else is an error in the item table.
int ParseWholeNumber(const std::string& text) {
    const std::optional<int> value = EnumTable::ReadNumber(text);
    // The throw leaves ApplyAddResource before the skin count is touched, so a bad item row grants
    // nothing.
    if (!value)
        throw std::invalid_argument("\"" + text + "\" is not a whole number");
    return *value;
}

// Finds the member by its number in the enumeration's schema. A number that the schema does not
// list comes back as its digits, so a log line or exception still says which value it was.
template <class Enumeration>
std::string NameOf(Enumeration value) {
    const auto number = static_cast<int32_t>(value);
    for (const EnumMember& member : EnumSchema(value).members)
        if (member.value == number)
            return std::string(member.name);
    return std::to_string(number);
}

// Advances the day's quest of spending that balance, when the quest table has one.
void CountSpend(ZGameEventComponent& events, ZDailyTaskType taskType, int64_t spent) {
    // The callers negate the change first, so the amount arrives positive: a change of -30 adds 30
    // to the quest's progress. On a day without such a quest nothing is sent.
    const Ref<Config::DailyQuestConfig::Row> quest = ZGameTableTools::GetDailyTaskCfg(static_cast<int32_t>(taskType));
    if (quest)
        events.Send(GameEvents::DailyTaskProgressAdded::Create(quest->Id, static_cast<int32_t>(spent)));
}

// Keeps a save that could not be read under another name, so that it is not lost to the next save; a copy kept from
// an earlier damaged save stays as it is, and this one is kept beside it under the time.
void SetAside(const DataFolder& folder, const std::string& name, const std::string& fault) {
    // For userData42 the first suffix is .unreadable; if userData42.unreadable is already there,
    // the suffix becomes .unreadable- followed by the current UTC seconds.
    const std::string firstChoice = ZUserDataLogic::SetAsideName(name);
    const std::string suffix = folder.Exists(firstChoice) ? fmt::format("{}-{}", setAsideSuffix, Time::UtcSeconds())
                                                          : std::string(setAsideSuffix);
    // Failing to keep the copy is only logged, so the caller carries on in the same way with or
    // without it.
    if (const std::optional<std::string> kept = folder.KeepAside(name, suffix))
        Log::Error(fmt::format("The local save {} {}; it was kept as {}", name, fault, *kept));
    else
        Log::Error(fmt::format("The local save {} {}, and it could not be set aside", name, fault));
}

} // namespace

// Files

std::string ZUserDataLogic::LocalFilePath() {
    // Joins the data folder with the bare stem and no player id, so for a given player it is the
    // beginning of the save's path rather than the whole of it.
    return (Service<DataFolder>().Root() / saveFileStem).string();
}

// Guards the step from id to file name: separators or two dots in a row could point outside the
// data folder, and an empty id would give the bare stem. The length 3 is spelled out because the
// character list ends in a NUL, at which a plain C string would stop, leaving NUL unchecked.
std::optional<std::string> ZUserDataLogic::SaveFileName(const std::string& userId) {
    if (userId.empty() || userId.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos ||
        userId.find("..") != std::string::npos)
        return std::nullopt;
    return std::string(saveFileStem) + userId;
}

// Gives only the first-choice name. When that one is taken, SetAside adds the time, and such a
// copy is not found under the name returned here.
std::string ZUserDataLogic::SetAsideName(const std::string& fileName) {
    return fileName + std::string(setAsideSuffix);
}

// Null stands for three cases: an id that cannot be a file name, no save at all, and a save that
// cannot be used. Only in the last case is the file set aside, so a caller that needs to tell them
// apart has to look at the log or the folder.
Ref<Data::UserData> ZUserDataLogic::ReadLocalUserData(const std::string& userId) {
    const std::optional<std::string> name = SaveFileName(userId);
    if (!name) {
        Log::Error(fmt::format("No local save is read for the player id \"{}\"", userId));
        return nullptr;
    }
    const DataFolder& folder = Service<DataFolder>();
    // Having no save is normal, for example for a player new to this device, so it is neither
    // logged nor set aside.
    if (!folder.Exists(*name))
        return nullptr;
    std::string fault;
    // Tested before reading, so that the log names the real cause instead of a general read
    // failure.
    if (folder.IsFolder(*name)) {
        fault = "is a folder, not a file";
    } else if (const std::optional<std::string> bytes = folder.Read(*name); !bytes) {
        fault = "cannot be read";
    } else if (bytes->empty()) {
        // An empty file would decode as a blank document and win over the server's copy of the player's progress.
        fault = "is empty";
    } else {
        // Decoding reports damage by throwing. Catching it here makes a damaged save look like a
        // missing one to the caller, instead of ending the load.
        try {
            return BackendSerializer::DeserializeRoot<Data::UserData>(*bytes);
        } catch (const std::exception& error) {
            fault = fmt::format("cannot be decoded ({})", error.what());
        }
    }
    // Reached only with a fault recorded, since a successful decode has already returned.
    SetAside(folder, *name, fault);
    return nullptr;
}

// Guesses the last player on this device from the files alone: the save with the latest write time
// wins, and its id is whatever follows the stem. With equal times the one listed first stays;
// without a usable save the result is empty.
std::optional<std::string> ZUserDataLogic::NewestLocalUserId() {
    const DataFolder& folder = Service<DataFolder>();
    std::optional<std::string> newest;
    std::filesystem::file_time_type newestTime{};
    for (const std::string& name : folder.List("")) {
        if (!name.starts_with(saveFileStem) || name.find(setAsideSuffix) != std::string::npos ||
            name.ends_with(temporarySuffix) || folder.IsFolder(name))
            continue;
        const std::string userId = name.substr(saveFileStem.size());
        const auto written = folder.LastWritten(name);
        // Runs the id back through the naming rule, which drops a file called just userData, whose
        // id would be empty, and names that ReadLocalUserData would refuse. A file whose time
        // cannot be read is passed over too.
        if (!SaveFileName(userId) || !written)
            continue;
        // The first candidate is taken without comparing times, because the starting value is the
        // file clock's epoch and real file times may lie before it.
        if (!newest || *written > newestTime) {
            newest = userId;
            newestTime = *written;
        }
    }
    return newest;
}

// Logs only when the state flips. Three failures, a success and another failure give one error,
// one info line and one more error. A failure does not reach the caller, so play is not
// interrupted by it.
void ZUserDataLogic::SaveBinaryToLocal() {
    std::string error;
    if (WriteLocalUserData(*ZGameRuntime::UserData(), error)) {
        if (saveFailing)
            Log::Info("The local save is written again");
        saveFailing = false;
        return;
    }
    // Once per run of failures: a full disk would otherwise log every change of the level.
    if (!saveFailing)
        Log::Error(fmt::format("The local save was not written: {}; play goes on, and the save is tried again at "
                               "each change",
                               error));
    saveFailing = true;
}

// For callers that must not go on after a failed write. Returning normally does not prove that a
// file exists, because the cases that skip the write do not throw either.
void ZUserDataLogic::WriteLocalUserData(ZUserData& userData) {
    std::string error;
    if (!WriteLocalUserData(userData, error))
        throw std::runtime_error(error);
}

// True means that nothing failed, not that something was written: an empty id, an unusable id and
// an empty serialisation all skip the write and return true. False comes only from the data
// folder's write, which also fills in the error text.
bool ZUserDataLogic::WriteLocalUserData(ZUserData& userData, std::string& error) {
    const std::string userId = userData.GetUserId();
    if (userId.empty())
        return true;
    const std::optional<std::string> name = SaveFileName(userId);
    if (!name) {
        Log::Error(fmt::format("No local save is written for the player id \"{}\"", userId));
        return true;
    }
    // Must come before serialising, so that the time is part of the saved bytes;
    // PostUserDataLoaded hands it to ZTimeUtils after the next load.
    userData.SetRencentLocalStableTime(ZTimeUtils::GetLocalStableTime());
    const std::string bytes = BackendSerializer::SerializeRoot(*userData.GetData());
    // An empty file must not replace the save, since ReadLocalUserData would treat it as damaged
    // and set it aside.
    if (bytes.empty())
        return true;
    return Service<DataFolder>().WriteAtomically(*name, bytes, /*ownerOnly=*/true, error);
}

// Loading

void ZUserDataLogic::PostUserDataLoaded(Ref<ZUserData> userData) {
    // Comes first because the energy rules count in local stable time, so the stored time is taken
    // into account before the energy countdown is looked at.
    ZTimeUtils::CheckLocalStableTimeByStorage(userData->GetRecentLocalStableTime());
    const auto& levels = Config::Table<Config::M3LevelConfig>::Rows();
    if (levels.empty())
        return;
    // Takes the last row as the highest level, which holds as long as the table is sorted by id.
    const int32_t last = levels.back()->Id;
    // The two numbers are equal when the player has won the last level there was. If the table
    // then grows from 100 to 120 levels, a player at finished 100 and level 100 moves to 101 here;
    // with 100 still the last, nothing changes.
    if (userData->GetFinishedLevel() == userData->GetLevel() && userData->GetLevel() < last)
        userData->SetLevel(userData->GetFinishedLevel() + 1);
    userData->ZEnergyData->FixEnergyCd();
}

// Progress only moves up. With finished 50 and level 51, winning 51 gives 51 and 52, while
// replaying 20 changes neither. Winning the last level, say 100, leaves both at 100, the state
// that PostUserDataLoaded resolves once more levels exist.
void ZUserDataLogic::FinishM3Level(int level) {
    // Goes out before the progress is changed, and also for a replayed level or an empty level
    // table.
    GetEventComp()->Send(GameEvents::ZGF_EndLevel::Create(level));
    const auto& levels = Config::Table<Config::M3LevelConfig>::Rows();
    if (levels.empty())
        return;
    const int32_t last = levels.back()->Id;
    ZUserData& userData = *ZGameRuntime::UserData();
    if (userData.GetFinishedLevel() < level)
        userData.SetFinishedLevel(level);
    const int32_t next = std::min(level + 1, last);
    if (userData.GetLevel() < next)
        userData.SetLevel(next);
}

// Used after a load, when the values behind these properties may all differ from what was last
// shown.
void ZUserDataLogic::NotifyAll() {
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->NotifyProperty<UserDataProps::Id>();
    events->NotifyProperty<UserDataProps::Name>();
    events->NotifyProperty<UserDataProps::AvatarUrl>();
    events->NotifyProperty<UserDataProps::Coin>();
    events->NotifyProperty<UserDataProps::Gem>();
    events->NotifyProperty<UserDataProps::Energy>();
    events->NotifyProperty<UserDataProps::Beauty>();
}

void ZUserDataLogic::registerOnLoadEvents() {
    SubscribeBoosters();
}

void ZUserDataLogic::OnBoosterChange(std::string boosterId, int changeNum) {
    GetEventComp()->Send(GameEvents::BoosterChange::Create(std::move(boosterId), changeNum));
}

void ZUserDataLogic::SaveForDebug() {}

void ZUserDataLogic::LoadForDebug() {}

void ZUserDataLogic::SaveToLocal() {}

// Start and frame

void ZUserDataLogic::OnStarted() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    // Records the starting state before the first energy pass. Otherwise a player who loads with
    // unlimited energy could set off a change notice although nothing had changed.
    m_isUnlimitedEnergy = userData->ZEnergyData && userData->ZEnergyData->hasUnlimitedEnergy();
    handleEnergy();
}

// Time is counted only while there is something to send, so the spacing runs from the first change
// after an upload, and further changes in that span share one request. Without a connection the
// timer keeps growing, and the upload leaves on the first frame on which the network is back.
void ZUserDataLogic::OnFrame() {
    if (!_isLoginFinished || !_isUserDataDirty)
        return;
    _saveToServerTimer += Time::Delta();
    if (_saveToServerTimer < uploadSpacing || !ConnectivityService || !ConnectivityService->IsInternetReachable())
        return;
    // Cleared before the request is built, so a change that comes while the answer is awaited sets
    // the flag again and starts a new wait.
    _isUserDataDirty = false;
    _saveToServerTimer = 0;
    ZGameRuntime::UserData()->AssignProgressID();
    UploadMarkedSections();
}

void ZUserDataLogic::UploadMarkedSections() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    if (userData->SaveOrders.Empty() || !ServerMediator)
        return;
    std::vector<Ref<proto::SaveUserDataReq::Data>> datas = userData->GetSaveDatas();
    // Remembers which stamp each section had when the request was built; the answer compares these
    // with the stamps of that later moment.
    std::map<int, uint64_t> carried;
    for (const auto& entry : datas)
        carried[entry->order] = markStamps[entry->order];
    ServerMediator->RequestSaveUserData(std::move(datas))
        .Then({this,
               [this, carried](const Ref<proto::SaveUserDataRes>& response) { OnUploadAnswered(response, carried); }});
}

// Clears marks only for what the server really received. If section 3 left with stamp 7 and was
// changed before the answer, its stamp is now 8, so it stays marked; if it is still 7, the mark
// goes.
void ZUserDataLogic::OnUploadAnswered(const Ref<proto::SaveUserDataRes>& response,
                                      const std::map<int, uint64_t>& carried) {
    if (response->_resultCode != proto::ResultCode::OK) {
        Log::Error(fmt::format("-SaveUserData-error code:{}", NameOf(response->_resultCode)));
        // The sections stay marked, so a later upload carries them again.
        return;
    }
    SaveOrderSet& orders = ZGameRuntime::UserData()->SaveOrders;
    for (const auto& [order, stamp] : carried) {
        // A section announced again after the request was built goes out with the next one.
        if (markStamps[order] == stamp)
            orders.Remove(order);
    }
}

// Events

void ZUserDataLogic::registerEvents() {
    // The properties are defined before the listeners that notify them are added, so a change
    // arriving early already finds its value maker.
    DefineProperties();
    SubscribeFacade();
    ListenToBus();
}

// Each maker reads the player's data at the moment it is called, so an event carries the value of
// that time and not one captured at registration. Energy and beauty carry no value; their
// listeners have to look it up themselves.
void ZUserDataLogic::DefineProperties() {
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->DefineProperty<UserDataProps::Id>(
        {this, [] { return UserDataProps::Id::Create(ZGameRuntime::UserData()->GetUserId()); }});
    events->DefineProperty<UserDataProps::Name>(
        {this, [] { return UserDataProps::Name::Create(ZGameRuntime::UserData()->GetUserName()); }});
    events->DefineProperty<UserDataProps::Coin>(
        {this, [] { return UserDataProps::Coin::Create(ZGameRuntime::UserData()->GetCoins()); }});
    events->DefineProperty<UserDataProps::Gem>(
        {this, [] { return UserDataProps::Gem::Create(ZGameRuntime::UserData()->GetGems()); }});
    events->DefineProperty<UserDataProps::Level>(
        {this, [] { return UserDataProps::Level::Create(ZGameRuntime::UserData()->GetLevel()); }});
    events->DefineProperty<UserDataProps::Energy>({this, [] { return UserDataProps::Energy::Create(); }});
    events->DefineProperty<UserDataProps::Beauty>({this, [] { return UserDataProps::Beauty::Create(); }});
}

// Every loaded document has a match-3 record of its own; its booster changes reach the bus once each.
void ZUserDataLogic::SubscribeBoosters() {
    const Ref<ZM3UserData> record = ZGameRuntime::UserData()->m3UserData;
    // Records are told apart by address. Without this check, a call that finds the same record
    // again would add a second listener, and each booster change would be sent twice.
    if (!record || record.get() == _boostersOf)
        return;
    _boostersOf = record.get();
    record->BoosterChangeEvent.AddListener({this, &ZUserDataLogic::OnBoosterChange});
}

// Attaches to the ZUserData object that is current now. Only the booster listener is renewed after
// a load, so the others rely on that object staying the same while the document inside it is
// replaced.
void ZUserDataLogic::SubscribeFacade() {
    ZUserData& userData = *ZGameRuntime::UserData();
    const Handle<ZGameEventComponent> events = GetEventComp();
    userData.NameChangedEvent.AddListener({this, [events] { events->NotifyProperty<UserDataProps::Name>(); }});
    userData.AvatarUrlChangedEvent.AddListener(
        {this, [events] { events->NotifyProperty<UserDataProps::AvatarUrl>(); }});
    // Coins and gems have handlers of their own because the size of the change is needed to count
    // spending for the daily quests; the properties above and below need only a notice.
    userData.CoinChangedEvent.AddListener({this, &ZUserDataLogic::OnCoinChanged});
    userData.GemChangedEvent.AddListener({this, &ZUserDataLogic::OnGemChanged});
    userData.LevelChangedEvent.AddListener({this, [events] { events->NotifyProperty<UserDataProps::Level>(); }});
    userData.EnergyChangedEvent.AddListener({this, [events] { events->NotifyProperty<UserDataProps::Energy>(); }});
    userData.CurRoomBeautyChangedEvent.AddListener(
        {this, [events] { events->NotifyProperty<UserDataProps::Beauty>(); }});
    userData.LoadedEvent.AddListener({this, &ZUserDataLogic::OnLoaded});
    SubscribeBoosters();
    userData.DataChangedEvent.AddListener({this, &ZUserDataLogic::OnDataChanged});
    userData.UnlockAFurnitureGroupEvent.AddListener({this, [events](Ref<ZFurnitureGroupData> group) {
                                                         events->Send(
                                                             GameEvents::FurnitureGroupUnlocked::Create(group));
                                                     }});
    userData.NewRoomUnlockedEvent.AddListener({this, &ZUserDataLogic::OnNewRoomUnlocked});
    userData.NewHouseUnlockedEvent.AddListener({this, [events](Ref<ZHouseData> house, Ref<ZHouseData> previous) {
                                                    events->Send(GameEvents::NewHouseUnlocked::Create(house, previous));
                                                }});
    userData.ObtainFurnitureGroupEvent.AddListener(
        {this,
         [events](int id, bool special) { events->Send(GameEvents::ObtainFurnitureGroup::Create(id, special)); }});
    userData.ObtainFurnitureEvent.AddListener(
        {this, [events](int id, bool special) { events->Send(GameEvents::ObtainFurniture::Create(id, special)); }});
    userData.RoomDecoratedMarkEvent.AddListener(
        {this, [events](Ref<ZRoomData> room) { events->Send(GameEvents::RoomDecoratedMark::Create(room)); }});
}

void ZUserDataLogic::ListenToBus() {
    const Handle<ZGameEventComponent> events = GetEventComp();
    // Opens the way for uploads in OnFrame. Changes made before login are already saved locally
    // and marked, so they go out after it.
    events->Listen<GameEvents::LoginFinished>({this, [this] { _isLoginFinished = true; }});
    // This event is a question: the asker gets the current flag through the callback.
    events->Listen<GameEvents::IsProcessingConflict>(
        {this, [this](GameEvents::IsProcessingConflict* query) { query->callback(_isProcessingConflict); }});
    events->Listen<GameEvents::UserPauseNewRoomNotify>(
        {this, [this](GameEvents::UserPauseNewRoomNotify* pause) { OnPauseNewRoomNotify(pause->isPause); }});
    events->Listen<GameEvents::ChangeUserLevel>({this, [](GameEvents::ChangeUserLevel* change) {
                                                     const auto& levels = Config::Table<Config::M3LevelConfig>::Rows();
                                                     if (levels.empty())
                                                         return;
                                                     // Scans every row for the lowest and highest id, so
                                                     // the limits hold even if the table is not sorted.
                                                     int32_t low = levels.front()->Id;
                                                     int32_t high = low;
                                                     for (const auto& row : levels) {
                                                         low = std::min(low, row->Id);
                                                         high = std::max(high, row->Id);
                                                     }
                                                     ZUserData& userData = *ZGameRuntime::UserData();
                                                     const int32_t current = userData.GetLevel();
                                                     // With levels 1 to 100 and the player at 98, a delta
                                                     // of 5 gives 103, is cut to 100 and changes the
                                                     // level by 2; a delta of -200 ends at level 1.
                                                     const int32_t target =
                                                         std::min(std::max(current + change->delta, low), high);
                                                     userData.ModifyLevel(target - current);
                                                     // Unlike a win, this may lower the finished level.
                                                     // Keeping it one below the current level also
                                                     // prevents PostUserDataLoaded from moving the player
                                                     // on at the next load.
                                                     userData.SetFinishedLevel(userData.GetLevel() - 1);
                                                 }});
    // Announces a balance again without changing it; types without a counter property are ignored.
    events->Listen<GameEvents::UserResNotify>({this, [events](GameEvents::UserResNotify* notify) {
                                                   switch (notify->type) {
                                                   case Common::ItemType::coin:
                                                       events->NotifyProperty<UserDataProps::Coin>();
                                                       break;
                                                   case Common::ItemType::gem:
                                                       events->NotifyProperty<UserDataProps::Gem>();
                                                       break;
                                                   case Common::ItemType::energy:
                                                       events->NotifyProperty<UserDataProps::Energy>();
                                                       break;
                                                   case Common::ItemType::beauty:
                                                       events->NotifyProperty<UserDataProps::Beauty>();
                                                       break;
                                                   default: break;
                                                   }
                                               }});
    events->Listen<GameEvents::ProcessConflict>({this, [this] { _isProcessingConflict = true; }});
    events->Listen<SocialProps::UserInfo>({this, [events](SocialProps::UserInfo* user) {
                                               // An event without a user leaves the stored name, id
                                               // and picture as they are.
                                               if (!user || !user->info)
                                                   return;
                                               ZUserData& userData = *ZGameRuntime::UserData();
                                               userData.FacebookId(user->info->id());
                                               userData.FacebookName(user->info->originalName());
                                               userData.SetAvatarUrl(user->info->picture());
                                               events->NotifyProperty<UserDataProps::AvatarUrl>();
                                           }});
    events->Listen<GameEvents::DebugSaveData>({this, [this] { SaveForDebug(); }});
    events->Listen<GameEvents::DebugLoadData>({this, [this] { LoadForDebug(); }});
    events->Listen<UserFirstLoginDay>({this, [] { ZGameRuntime::UserData()->CurrentAdFurnitrueBuyNumber(0); }});
    // A won level is recorded as finished, and the player moves on to the next one.
    events->Listen<GameEvents::FinishM3Level>({this, [this](GameEvents::FinishM3Level* finished) {
                                                   if (finished)
                                                       FinishM3Level(finished->level);
                                               }});
    // The free-booster offer greets a new board when its rules allow.
    events->Listen<GameEvents::Tile::OnCreateLevelFinished>(
        {this, [] {
             const Ref<ZM3UserData> record = ZGameRuntime::UserData()->m3UserData;
             if (!record || !record->ShouldShowFreeBoosterPanel())
                 return;
             record->ShowFreeBoosterPanel();
             ZPopups::Show(MakeRef<ShowPopupData>(PopupType::FreeBooster));
         }});
    events->Listen<GameEvents::UserAddItem>({this, [this](GameEvents::UserAddItem* add) {
                                                 ApplyAddResource(add->itemId, add->count, add->slot, add->delayed);
                                             }});
    events->Listen<GameEvents::UserAcceptIAP>({this, [this](GameEvents::UserAcceptIAP* accept) {
                                                   accept->callback(
                                                       AcceptIAP(accept->id, accept->tranId, accept->extendId));
                                               }});
    events->Listen<GameEvents::UserCheckAndCostItem>({this, [this](GameEvents::UserCheckAndCostItem* cost) {
                                                          CheckAndCost(cost->itemType, cost->typeParam, cost->count,
                                                                       cost->slot, cost->callback,
                                                                       cost->isShowEnoughtPop);
                                                      }});
    events->Listen<GameEvents::UserAddItemWithAnim>({this, [this](GameEvents::UserAddItemWithAnim* add) {
                                                         AddItemWithAnim(add->itemId, add->itemType, add->count,
                                                                         add->slot, add->startPos);
                                                     }});
}

// The record version is raised before the save so that the file carries the new one. The whole
// document is written for each change, while the upload is only requested here and waits for
// OnFrame.
void ZUserDataLogic::OnDataChanged(Ref<Config::BaseData> section) {
    ZUserData& userData = *ZGameRuntime::UserData();
    userData.IncreaseRecordVersion();
    const int order = section->_order();
    userData.SaveOrders.Add(order);
    // The counter only rises, so no two changes share a stamp, and a request already under way can
    // tell that the section has moved on.
    markStamps[order] = ++lastStamp;
    SaveBinaryToLocal();
    // Set whether or not the local write worked, since the upload is built from memory and not
    // from the file.
    _isUserDataDirty = true;
}

void ZUserDataLogic::OnCoinChanged(int64_t delta) {
    GetEventComp()->NotifyProperty<UserDataProps::Coin>();
    // Only a fall counts as spending; a gain just refreshes the counter.
    if (delta < 0)
        CountSpend(*GetEventComp(), ZDailyTaskType::CostNCoins, -delta);
}

void ZUserDataLogic::OnGemChanged(int64_t delta) {
    GetEventComp()->NotifyProperty<UserDataProps::Gem>();
    if (delta < 0)
        CountSpend(*GetEventComp(), ZDailyTaskType::CostNDiamonds, -delta);
}

void ZUserDataLogic::OnLoaded() {
    NotifyAll();
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    // Gems granted with the delayed flag wait outside the balance until a merge. This one picks up
    // those that no finished animation has merged.
    userData->MergeGemsFromDelay("load");
    PostUserDataLoaded(userData);
    // Sent after the merge and the corrections to level and energy, so listeners work with the
    // settled values.
    GetEventComp()->Send(GameEvents::UserDataLoaded::Create());
    registerOnLoadEvents();
}

void ZUserDataLogic::OnNewRoomUnlocked(Ref<ZRoomData> room, Ref<ZRoomData> previous) {
    // While notices are held back only the last room unlocked is remembered, to be announced when they resume.
    if (_pauseNewRoomNotify) {
        // A later unlock overwrites an earlier one, and an event without a room leaves the
        // remembered id alone.
        if (room)
            _newUnlockedRoomId = room->id();
        return;
    }
    GetEventComp()->Send(GameEvents::NewRoomUnlocked::Create(room, previous));
}

void ZUserDataLogic::OnPauseNewRoomNotify(bool isPause) {
    _pauseNewRoomNotify = isPause;
    // A negative id means that no room was unlocked during the pause.
    if (!isPause && _newUnlockedRoomId >= 0) {
        const Ref<Config::RoomConfig::Row> entry = ZTableManager::Instance().GetRoomByID(_newUnlockedRoomId);
        const Ref<ZOwnedHousesData> home = ZGameRuntime::UserData()->ownedHouses;
        Ref<ZRoomData> room;
        // The room is looked up afresh from its id, so it is announced only if the player's data
        // still has it unlocked. The lookup fills in the room, which is why the null test comes
        // after it.
        if (entry && home && home->isRoomUnlocked(entry, &room) && room)
            GetEventComp()->Send(GameEvents::NewRoomUnlocked::Create(room, home->getPreviousRoomData(entry)));
    }
    // Reset on pausing as well as on resuming, so each pause begins with no room remembered.
    _newUnlockedRoomId = -1;
}

// Energy

void ZUserDataLogic::handleEnergy() {
    // The first pass runs at once, so energy regained while the game was closed does not wait for
    // the first tick.
    handleEnergyImpl();
    ZTimerManager::ScheduleTimedCallback(*GetObject(), energyTickSeconds, {this, [this] {
                                                                               handleEnergyImpl();
                                                                               return false;
                                                                           }});
}

void ZUserDataLogic::handleEnergyImpl() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    if (!userData || !userData->ZEnergyData)
        return;
    ZEnergyData& energy = *userData->ZEnergyData;
    if (!energy.hasFullEnergy()) {
        const int32_t perPoint = ZEnergyData::PerEnergyRecoverCd();
        const int32_t elapsed = ZTimeUtils::GetLocalStableTime() - static_cast<int32_t>(energy.cdStart());
        // The seconds per point divide the time waited; without a positive figure nothing regenerates.
        if (perPoint < 0)
            Log::Error(fmt::format("PerEnergyRecoverCd is {0}, not positive; energy does not regenerate", perPoint));
        // Whole points only: at 1800 seconds per point, 4000 seconds give 2 and leave 400 over. A
        // clock far enough behind the start gives a negative figure, which the test below rejects.
        const int32_t points = perPoint <= 0 ? 0 : elapsed / perPoint;
        // The time is measured from cdStart, so IncreaseEnergy has to move that start forward when
        // told that the points come from waiting; if it did not, the next tick would grant them
        // again.
        if (points > 0)
            energy.IncreaseEnergy(points, true);
    }
    // Unlimited energy runs out by the passing of time alone, so its end is found by comparing
    // with the state last seen. This stands outside the branch above because it must also run at
    // full energy.
    if (energy.hasUnlimitedEnergy() != m_isUnlimitedEnergy) {
        m_isUnlimitedEnergy = energy.hasUnlimitedEnergy();
        GetEventComp()->NotifyProperty<UserDataProps::Energy>();
    }
}

void ZUserDataLogic::AddUnlimitedEnergyTime(int seconds) {
    // The remembered flag is deliberately not updated here: the next tick sees the difference and
    // sends the energy notice.
    ZGameRuntime::UserData()->ZEnergyData->IncreaseUnlimitedTimeStamp(seconds);
}

// Granting and spending

void ZUserDataLogic::ApplyAddResource(int itemId, int count, std::string slot, bool delayed) {
    const Ref<Config::ItemConfig::Row> item = Config::Table<Config::ItemConfig>::FindBy_Id(itemId);
    if (!item)
        return;
    ZUserData& userData = *ZGameRuntime::UserData();
    switch (item->Type) {
    case Common::ItemType::coin:
        TAUtil::Track("coin_gain", {{"num", count}, {"reason", slot}});
        userData.ModifyCoins(count, slot);
        break;
    case Common::ItemType::gem:
        // Sent before the balance changes, so it reports the gems held before the gain.
        GetEventComp()->Send(GameEvents::ZGB_SendClaimGemBi::Create(userData.GetGems(), count, slot));
        // Delayed gems are kept apart until MergeGemsFromDelay, which OnItemFlown and OnLoaded
        // call; code that grants this way depends on one of them to complete it.
        if (delayed)
            userData.ModifyGemsDelay(count);
        else
            userData.ModifyGems(count, slot);
        break;
    case Common::ItemType::energy: userData.ZEnergyData->IncreaseEnergy(count, false); break;
    case Common::ItemType::unlimited_energy: AddUnlimitedEnergyTime(count); break;
    case Common::ItemType::booster: {
        const Ref<Config::BoosterConfig::Row> booster = ZTableManager::Instance().GetBoosterByID(item->TypeParam);
        // An unknown booster or a missing match-3 record grants nothing and is not tracked as a
        // gain.
        if (!booster || !userData.m3UserData)
            break;
        userData.m3UserData->AddBoosterCount(booster->Id, count);
        TAUtil::Track("booster_gain", {{"item_id", booster->Id}, {"num", count}, {"reason", slot}});
        break;
    }
    case Common::ItemType::tile_skin:
        if (const Ref<ZSkinData> skins = ZLiveSections::Current().skin)
            skins->AddSkinCount(ParseWholeNumber(item->TypeParam), count);
        break;
    case Common::ItemType::deal_card:
        if (itemId == ZDealCardData::noAdsCard)
            ZStoreSections::Current().dealCard->AddItem(itemId, 0, count);
        else
            ZStoreSections::Current().dealCard->AddItem(itemId, count, 0);
        break;
    case Common::ItemType::furniture:
        // The count plays no part for furniture and furniture groups: one grant obtains the piece
        // or group once.
        if (userData.ownedHouses)
            userData.ownedHouses->obtainFurniture(ZGameTableTools::GetFurnitureEntryFromItemId(itemId));
        break;
    case Common::ItemType::furniture_group:
        if (userData.ownedHouses)
            userData.ownedHouses->obtainFurnitureGroup(ZGameTableTools::GetFurnitureGroupByItemId(itemId));
        break;
    default:
        // Beauty follows from decorated furniture; a beauty grant only animates.
        break;
    }
}

// False means only that the store has no such entry. The rewards are not added to the balances
// here; they go to the award popup as its content.
bool ZUserDataLogic::AcceptIAP(int id, std::string tranId, int extendId) {
    const Ref<Config::IapStoreConfig::Row> entry = Config::Table<Config::IapStoreConfig>::FindBy_Id(id);
    if (!entry)
        return false;
    std::vector<Ref<Common::Item>> items;
    // Each reward is copied because the coupon scales the amounts in place; working on the table's
    // own rows would raise the price table's rewards for every later purchase.
    for (const Ref<Common::Item>& reward : entry->Reward)
        if (reward)
            items.push_back(MakeRef<Common::Item>(*reward));
    ZDealCardData& cards = *ZStoreSections::Current().dealCard;
    // An extendId of zero or less means that the purchase was made without a coupon.
    const Ref<Config::ItemConfig::Row> coupon =
        extendId > 0 ? Config::Table<Config::ItemConfig>::FindBy_Id(extendId) : nullptr;
    if (coupon && coupon->Type == Common::ItemType::deal_card && cards.CheckNumberCanUseItem(extendId)) {
        const std::optional<int> percent = EnumTable::ReadNumber(coupon->TypeParam);
        // The card's parameter is the extra percentage: 50 gives a factor of 1.5, so 15 pieces
        // become 22, the fraction being cut off. A parameter that is not a number leaves the
        // amounts unchanged.
        const double factor = percent ? (*percent + 100) / 100.0 : 1.0;
        for (const Ref<Common::Item>& item : items) {
            item->Num = static_cast<int32_t>(item->Num * factor);
            item->Time = static_cast<int32_t>(item->Time * factor);
        }
        cards.UseItem(extendId, 1);
    }
    // A vip purchase is handed over to the listeners of its event, with neither the award popup
    // nor the claimed report.
    if (entry->Type == "vip") {
        GetEventComp()->Send(GameEvents::VIPBuyEvent::Create(id));
        return true;
    }
    ZPopups::Show(MakeRef<ShowPopupData>(PopupType::Award, AwardContext(std::move(items), SlotType::Shop),
                                         PopupPriorityType::Critical, PopupAction::Head, false, GameState::All));
    GetEventComp()->Send(GameEvents::ZGB_SendIapStepBi::Create("claimed", entry->ProductIdentifierAndroid, tranId));
    return true;
}

// The counter is paused before the grant so that it does not jump ahead of the icons. The grant
// itself is made at once, so the player owns the item even if the animation never ends; only the
// display waits for OnItemFlown.
void ZUserDataLogic::AddItemWithAnim(int itemId, Common::ItemType itemType, int count, std::string slot,
                                     Vec3 startPos) {
    GetEventComp()->Send(GameEvents::UserResSyncPause::Create(itemType));
    ApplyAddResource(itemId, count, slot, false);
    Vec3 from = startPos;
    // A start position near zero means that the caller gave none, so the icons start from the
    // dialog content instead. Without a dialog manager the given position is kept.
    if (GameUtils::NearlyVectorZero(startPos)) {
        const Handle<ZUIManager> dialogs = ZUIManager::Instance();
        if (dialogs && dialogs->contentTrans)
            from = dialogs->contentTrans->Position();
    }
    // Everything is captured by value because the callback runs after this method has returned.
    ComponentExt::Delay(
        *this, flyStartDelay,
        {this, [this, itemId, itemType, count, slot, from] {
             GetEventComp()->Send(GameEvents::FlyUserResourceAnim::Create(
                 itemId, from, count, {this, [this, itemType, slot] { OnItemFlown(itemType, slot); }}, false));
         }});
}

// Closes what AddItemWithAnim began with the sync pause. The merge runs for every item type, so
// gems delayed by another grant can join the balance here too; energy is updated without the
// number animation.
void ZUserDataLogic::OnItemFlown(Common::ItemType itemType, std::string slot) {
    ZGameRuntime::UserData()->MergeGemsFromDelay(slot);
    if (itemType == Common::ItemType::energy)
        GetEventComp()->Send(GameEvents::UserResSyncAnim::Create<LableUpdateAnimNone>(itemType, true));
    else
        GetEventComp()->Send(GameEvents::UserResSyncAnim::Create<LabelUpdateAnimCommon>(itemType, true));
}

void ZUserDataLogic::ShowItemShop(std::string slot) {
    ZPopups::Show(MakeRef<ShowPopupData>(PopupType::Shop, std::move(slot), PopupPriorityType::Critical,
                                         PopupAction::Head, false, GameState::All));
}

void ZUserDataLogic::ShowShopNotOpenWindow() {
    auto message = MakeRef<CommonData>(
        LocalizationUtil::Translate("TID_UI_SHOP_NOT_OPEN_TITLE"),
        LocalizationUtil::Translate("TID_UI_SHOP_NOT_OPEN_MESSAGE"),
        BtnData(LocalizationUtil::Translate("TID_UI_SHOP_NOT_OPEN_BUTTON_TITLE"), 0, Action()), nullptr, false);
    ZPopups::Show(MakeRef<ShowPopupData>(PopupType::Common, message, PopupPriorityType::Critical, PopupAction::Head,
                                         false, GameState::All));
}

void ZUserDataLogic::ShowGetCoinsWindow() {
    // The level is read when the button is pressed, not when the window is built, so it starts the
    // level current at that time.
    const Action playLevel = {
        this,
        [this] { GetEventComp()->Send(GameEvents::Tile::TilePrepare::Create(ZGameRuntime::UserData()->GetLevel())); }};
    auto message = MakeRef<CommonData>(
        LocalizationUtil::Translate("TID_UI_GET_COINS_TITLE"), LocalizationUtil::Translate("TID_UI_GET_COINS_MESSAGE"),
        BtnData(LocalizationUtil::Translate("TID_UI_GET_COINS_BUTTON_TITLE"), 0, playLevel), nullptr, false);
    ZPopups::Show(MakeRef<ShowPopupData>(PopupType::Common, message, PopupPriorityType::Critical, PopupAction::Head,
                                         false, GameState::All));
}

// Checks and takes the price in one step, so callers must not deduct anything themselves. The
// callback runs once, with true after the cost is taken or false when it cannot be paid; a type
// without a price throws and the callback is not called. A balance equal to the count is enough.
void ZUserDataLogic::CheckAndCost(Common::ItemType itemType, std::string typeParam, int count, std::string slot,
                                  Callback<void(bool)> callback, bool isShowEnoughtPop) {
    ZUserData& userData = *ZGameRuntime::UserData();
    switch (itemType) {
    case Common::ItemType::booster: {
        const Ref<Config::BoosterConfig::Row> booster = ZTableManager::Instance().GetBoosterByID(typeParam);
        // An unknown booster or a missing record is treated like having too few.
        if (booster && userData.m3UserData && userData.m3UserData->GetBoosterCount(booster->Id) >= count) {
            userData.m3UserData->CostBooster(booster->Id, count);
            GetEventComp()->Send(GameEvents::UseBoosterSuccessEvent::Create());
            callback(true);
            return;
        }
        break;
    }
    case Common::ItemType::gem:
        if (userData.GetGems() >= count) {
            userData.ModifyGems(-count, slot);
            // The cost is added back to report the balance before the purchase: with 100 gems and
            // a price of 30 the balance is now 70, and 100 is sent.
            GetEventComp()->Send(GameEvents::ZGB_SendConsumeGemBi::Create(userData.GetGems() + count, count, slot));
            // Only gems spent during a level are noted for the daily gift, and only if that
            // section is present.
            if (ApplicationContext::Instance().State() == GameState::Match3)
                if (const Ref<ZDailyGiftData> dailyGift = ZLiveSections::Current().dailyGift)
                    dailyGift->useDiamondInLevel = true;
            callback(true);
            return;
        }
        break;
    case Common::ItemType::coin:
        if (userData.GetCoins() >= count) {
            // The daily quest for spending is not advanced here, because OnCoinChanged does that
            // from the change itself; a call here would count the spending twice.
            userData.ModifyCoins(-count, slot);
            TAUtil::Track("coin_cost", {{"num", count}, {"reason", slot}});
            GetEventComp()->Send(GameEvents::ZGB_SendConsumeCoinBi::Create(userData.GetCoins(), count, slot));
            callback(true);
            return;
        }
        break;
    default:
        // Only balances and boosters have a price.
        throw std::invalid_argument(NameOf(itemType));
    }
    // Reached only when the price could not be paid. Short of gems, the player sees the discount
    // offer if it is due and the shop otherwise; short of coins, the window that leads to a level;
    // short of boosters, the shop.
    if (isShowEnoughtPop) {
        const Ref<ZDiscountDiamondData> discount = ZStoreSections::Current().discountDiamond;
        if (itemType == Common::ItemType::gem && discount && discount->NeedPop())
            ZPopups::Show(MakeRef<ShowPopupData>(PopupType::Discount_Diamond, std::any(), PopupPriorityType::Critical,
                                                 PopupAction::Head, false, GameState::All));
        else if (itemType == Common::ItemType::coin)
            ShowGetCoinsWindow();
        else
            ShowItemShop(slot);
    }
    callback(false);
}
