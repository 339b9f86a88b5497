/*
 * Holds the loaded save document in memory and gives the game typed access to its sections. A
 * typical setter writes a field of a section record, raises its own event where it has one, then
 * passes the record to NotifyDataChange so that listeners learn which section changed. Load has to
 * run first, because most accessors dereference the sections directly. _dataMap shares its section
 * objects with the document, so a payload built from SaveOrders carries the values at the moment
 * of serialization, not those at the moment of marking.
 */
#include "playerdata/ZUserData.h"

#include "home/ZOwnedHousesData.h"
#include "live/ZLiveSections.h"

#include "playerdata/ZM3UserData.h"
#include "tables/ZStrategyConfig.h"

#include "analytics/TAUtil.h"
#include "analytics/ZPlatformUtils.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/time/ServerTimeTranslator.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Service.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZGameSettings.h"
#include "playerdata/ZUserIAPData.h"
#include "playerdata/ZUserVersionMap.h"
#include "schema/serializer/BackendSerializer.h"
#include "schema/tables/Client.h"
#include "schema/tables/Game.h"
#include "schema/tables/Levels.h"
#include "schema/tables/Story.h"
#include "store/ZStoreSections.h"
#include "story/ZIntroManager.h"
#include "tables/Table.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace {

// The 32 sections of a document, by their number.
std::vector<Ref<Config::BaseData>> SectionsOf(const Data::UserData& data) {
    // A section has to be listed here to reach _dataMap; one left out would be skipped by
    // MarkAllUserData and make GetSaveDataByOrder throw. Position does not matter, since the key
    // comes from the record's _order(). Entries may be null for sections the document lacks, and
    // InitOrderMap filters those out.
    return {data.userBase,
            data.userInfo,
            data.energy,
            data.m3UserData,
            data.iapData,
            data.dailyTaskData,
            data.monthlySignInData,
            data.ownedHouses,
            data.sevenDaysData,
            data.userMailData,
            data.shareData,
            data.adShopData,
            data.bonusGiftData,
            data.discountDiamondData,
            data.backpackData,
            data.skinData,
            data.mysteryGiftData,
            data.dailyGiftData,
            data.vipData,
            data.dealCard,
            data.balloonData,
            data.dailPopRewardsData,
            data.adsData,
            data.activityExtraData,
            data.letterData,
            data.rouletteSuperData,
            data.jumpGroupData,
            data.rouletteData,
            data.stageData,
            data.winStreakData,
            data.firebasePushData,
            data.makeoverData};
}

} // namespace

// A vector with a linear search, rather than a sorted set, is what keeps the marking order: adding
// 3, 1, 3 leaves 3, 1, and the last call returns false.
bool SaveOrderSet::Add(int order) {
    if (Contains(order))
        return false;
    orders.push_back(order);
    return true;
}

// Add keeps the numbers unique, so std::erase removes one element or none. The others keep their
// relative order, and a number marked again later goes to the end.
bool SaveOrderSet::Remove(int order) {
    return std::erase(orders, order) > 0;
}

bool SaveOrderSet::Contains(int order) const {
    return std::ranges::find(orders, order) != orders.end();
}

ZUserData::ZUserData() = default;

ZUserData::~ZUserData() = default;

// Loading

void ZUserData::Load(Ref<Data::UserData> data) {
    // The new document must be in place before anything below, because the section checks, the map
    // and the wrappers all work from this facade's _data. It must not be null.
    _data = std::move(data);
    // What belonged to the last login goes with it, as it would with a new facade: the new player is not the last
    // one, and none of the last document's sections waits for upload under the new player's id.
    NewUser = false;
    alreadyShowDecorationRewardsAd = false;
    SaveOrders = SaveOrderSet();
    // Missing sections are filled in before InitOrderMap runs, so that they get their entry in the
    // map from the start.
    if (!_data->m3UserData)
        _data->m3UserData = MakeRef<Data::M3UserData>();
    if (!_data->jumpGroupData)
        _data->jumpGroupData = MakeRef<Data::JumpGroupData>();
    if (!_data->ownedHouses)
        _data->ownedHouses = MakeRef<Data::OwnedHousesData>();
    // The map has to describe the new document before the wrappers are built: NotifyDataChange
    // consults it, and an announcement would otherwise be checked against the previous login's
    // sections.
    InitOrderMap();
    versionMap = MakeRef<ZUserVersionMap>(this);
    ZEnergyData = MakeRef<::ZEnergyData>(this);
    iapData = MakeRef<ZUserIAPData>(this);
    m3UserData = MakeRef<ZM3UserData>(*this);
    ownedHouses = MakeRef<ZOwnedHousesData>(this);
    ADShopData = MakeRef<::AdShopData>(*this);
    // The features' wrappers of the runtime's player data are made for the new document now, not at their first use:
    // the discount offer and then the bonus gift work out their state from the tables and the level at load.
    if (ZGameRuntime::UserData().get() == this) {
        // Renew takes no facade, so what it rebuilds is shared by the process. The identity test
        // above keeps the loading of some other ZUserData object from touching it.
        ZStoreSections::Renew();
        ZLiveSections::Renew();
    }
}

// Rebuilds the map from scratch, so entries of an earlier document or of a replaced record
// disappear. It can be repeated at any time after Load; SaveOrders is not affected.
void ZUserData::InitOrderMap() {
    _dataMap.clear();
    for (const Ref<Config::BaseData>& section : SectionsOf(*_data)) {
        // The number comes from the record itself. emplace keeps the first entry if two records
        // report the same number, so numbers have to be unique across sections.
        if (section)
            _dataMap.emplace(section->_order(), section);
    }
}

void ZUserData::OnLoaded() {
    LoadedEvent.Dispatch();
}

// Upload set and payload

void ZUserData::MarkAllUserData() {
    // Goes through Add, so sections already marked keep their earlier place and the rest follow in
    // ascending number: with 5 marked and sections 1, 2 and 5 in the map, the order becomes 5, 1,
    // 2.
    for (const auto& [order, section] : _dataMap)
        SaveOrders.Add(order);
}

// Encodes the live section object, so changes made after the section was marked are included.
std::string ZUserData::GetSaveDataByOrder(int order) const {
    return BackendSerializer::SerializeRoot(*_dataMap.at(order));
}

// Encodes the marked sections one by one. A single marked number without a section throws from
// GetSaveDataByOrder and no payload is returned. Taking marks off again is left to the caller,
// through SaveOrders.
std::vector<Ref<proto::SaveUserDataReq::Data>> ZUserData::GetSaveDatas() const {
    std::vector<Ref<proto::SaveUserDataReq::Data>> datas;
    std::vector<std::string> sizes;
    for (const int order : SaveOrders) {
        auto entry = MakeRef<proto::SaveUserDataReq::Data>();
        entry->order = order;
        entry->data = GetSaveDataByOrder(order);
        // The size is read here because the next line moves the entry away. Sections 3 and 7 with
        // 120 and 45 bytes are logged as "3:120,7:45".
        sizes.push_back(fmt::format("{}:{}", order, entry->data->size()));
        datas.push_back(std::move(entry));
    }
    // The sections carry the push token and the social id, so only their numbers and sizes are logged.
    Log::Info(fmt::format("save data>>>>[{}]", fmt::join(sizes, ",")));
    return datas;
}

// The map is brought up to date before the event goes out, so a listener can serialize the section
// by its number at once. Only an unknown number causes a rebuild, and the rebuild reads the
// document, so the new record must already be attached to it. A null record skips the check but is
// still dispatched.
void ZUserData::NotifyDataChange(Ref<Config::BaseData> baseData) {
    // A section that the document gained after it was loaded, such as one a feature's wrapper made, is uploaded by its
    // number like the rest.
    if (baseData && _data && !_dataMap.contains(baseData->_order()))
        InitOrderMap();
    DataChangedEvent.Dispatch(std::move(baseData));
}

// Bookkeeping

void ZUserData::AssignProgressID() {
    ++Info().progressId;
}

// Returns the counter that AssignProgressID raises; the record stores it as progressId.
int64_t ZUserData::processId() const {
    return Info().progressId;
}

int64_t ZUserData::syncId() const {
    return Info().syncId;
}

void ZUserData::syncId(int64_t value) {
    Info().syncId = value;
}

// Returns the value after the increment: with 7 stored, it stores and returns 8.
int64_t ZUserData::addSyncId() {
    return ++Info().syncId;
}

void ZUserData::SetRencentLocalStableTime(int32_t value) {
    Info().rencentLocalStableTime = value;
}

int32_t ZUserData::GetRecentLocalStableTime() const {
    return Info().rencentLocalStableTime;
}

// Needs a completed Load, which creates versionMap.
void ZUserData::IncreaseRecordVersion() {
    versionMap->IncreaseVersion();
}

LoginState ZUserData::GetLoginState() const {
    return _loginState;
}

bool ZUserData::isLocalLogin() const {
    return _loginState == LoginState::LOCAL_LOGIN;
}

// Notices

void ZUserData::NotifyEnergyDataChanged() {
    EnergyChangedEvent.Dispatch();
}

void ZUserData::NotifyUnlockAFurnitureGroup(Ref<ZFurnitureGroupData> furnitureGroupData) {
    UnlockAFurnitureGroupEvent.Dispatch(std::move(furnitureGroupData));
}

void ZUserData::NotifyCurRoomBeautyChanged() {
    CurRoomBeautyChangedEvent.Dispatch();
}

void ZUserData::NotifyNewRoomUnlocked(Ref<ZRoomData> roomData, Ref<ZRoomData> previousRoomData) {
    NewRoomUnlockedEvent.Dispatch(std::move(roomData), std::move(previousRoomData));
}

void ZUserData::NotifyNewHouseUnlocked(Ref<ZHouseData> houseData, Ref<ZHouseData> previousHouseData) {
    NewHouseUnlockedEvent.Dispatch(std::move(houseData), std::move(previousHouseData));
}

void ZUserData::NotifyObtainFurnitureGroup(int furnitureGroupId, bool isSpecial) {
    ObtainFurnitureGroupEvent.Dispatch(furnitureGroupId, isSpecial);
}

void ZUserData::NotifyObtainFurniture(int furnitureId, bool isSpecial) {
    ObtainFurnitureEvent.Dispatch(furnitureId, isSpecial);
}

void ZUserData::NotifyRoomDecoratedMark(Ref<ZRoomData> data) {
    RoomDecoratedMarkEvent.Dispatch(std::move(data));
}

// Coins and gems

int64_t ZUserData::GetCoins() const {
    return Base().coins;
}

// The balance is written before the events, so a listener that calls GetCoins sees the new value.
// Going from 100 to 70 raises CoinChangedEvent with -30; an unchanged value still raises it, with
// 0. There is no lower bound here; ModifyCoins applies one.
void ZUserData::SetCoins(int64_t val) {
    const int64_t old = Base().coins;
    Base().coins = val;
    CoinChangedEvent.Dispatch(val - old);
    AnnounceBase();
    TAUtil::UserSet({{"coin", val}});
}

int64_t ZUserData::Coins() const {
    return GetCoins();
}

void ZUserData::Coins(int64_t val) {
    SetCoins(val);
}

int64_t ZUserData::Gems() const {
    return GetGems();
}

void ZUserData::Gems(int64_t val) {
    SetGems(val);
}

int64_t ZUserData::GetGems() const {
    return Base().gems;
}

// Follows the same sequence as SetCoins. Gems held in gemsDelay are neither touched nor included
// in the reported balance.
void ZUserData::SetGems(int64_t val) {
    const int64_t old = Base().gems;
    Base().gems = val;
    GemChangedEvent.Dispatch(val - old);
    AnnounceBase();
    TAUtil::UserSet({{"gem", val}});
}

int64_t ZUserData::GetGemsDelay() const {
    return Base().gemsDelay;
}

// The two events can differ when the balance hits the floor: 50 coins with a delta of -80 end at
// 0, CoinChangedEvent carries -50 and CoinChangedReasonEvent carries -80. Code that adds up real
// changes needs the first one.
void ZUserData::ModifyCoins(int64_t delta, std::string slot) {
    SetCoins(std::max<int64_t>(0, Base().coins + delta));
    CoinChangedReasonEvent.Dispatch(delta, slot);
}

// The old balance is saved first because SetGems overwrites it and the tracking call reports it.
// With 30 gems and a delta of -50, GemChangedEvent carries -30, while the reason event and
// "gemaward" carry -50 and "gembefore" is 30.
void ZUserData::ModifyGems(int64_t delta, std::string slot) {
    const int64_t before = Base().gems;
    SetGems(std::max<int64_t>(0, before + delta));
    GemChangedReasonEvent.Dispatch(delta, slot);
    TAUtil::Track("gem_change", {{"gemaward", delta}, {"gembefore", before}, {"reason", slot}});
}

// Raises no gem event, since the spendable balance stays the same until MergeGemsFromDelay. Unlike
// ModifyGems, it does not stop at 0.
void ZUserData::ModifyGemsDelay(int64_t delta) {
    Base().gemsDelay += delta;
    AnnounceBase();
}

// With 100 gems and 20 held back, the result is 120 and 0. The early return avoids gem events and
// a tracking entry for a release of nothing.
void ZUserData::MergeGemsFromDelay(std::string slot) {
    if (Base().gemsDelay == 0)
        return;
    ModifyGems(Base().gemsDelay, std::move(slot));
    Base().gemsDelay = 0;
    // ModifyGems announced the section before gemsDelay was reset, so the reset needs an
    // announcement of its own.
    AnnounceBase();
}

// Writes the fields directly instead of using the setters, so starting balances raise no change
// events and no analytics. An empty GameConfig table makes at(0) throw.
void ZUserData::InitUserData() {
    const Ref<Config::GameConfig::Row>& first = Config::Table<Config::GameConfig>::Rows().at(0);
    Base().coins = first->InitCoin;
    Base().gems = first->InitGem;
}

// Level

int32_t ZUserData::GetLevel() const {
    return Base().level;
}

int32_t ZUserData::Level() const {
    return GetLevel();
}

void ZUserData::Level(int32_t level) {
    SetLevel(level);
}

// Only the stored level is capped; the pass count and the analytics value use the requested one.
// If the highest level is 500, a request for 501 stores 500, PassLevel finds no row and counts
// nothing, and 501 is reported. There is no lower bound here.
void ZUserData::SetLevel(int32_t level) {
    Base().level = std::min(level, HighestLevel());
    PassLevel(level);
    LevelChangedEvent.Dispatch();
    AnnounceBase();
    TAUtil::UserSet({{"level", level}});
}

// Keeps the level at 1 or above: level 3 with a delta of -5 becomes 1. As it goes through
// SetLevel, it also counts a pass for the group of the resulting level.
void ZUserData::ModifyLevel(int32_t delta) {
    SetLevel(std::max(1, Base().level + delta));
}

int32_t ZUserData::GetFinishedLevel() const {
    return Base().finishedLevel;
}

// Capped like the current level, but it raises no level event and counts no pass.
void ZUserData::SetFinishedLevel(int32_t level) {
    Base().finishedLevel = std::min(level, HighestLevel());
    AnnounceBase();
}

// Counters are kept per Level_group, so levels that share a group add to the same number, and
// passing one level again counts again.
void ZUserData::PassLevel(int32_t levelId) {
    const Ref<Config::LevelCountConfig::Row> row = Config::Table<Config::LevelCountConfig>::FindBy_LevelCount(levelId);
    // The debug tools can set any level; one outside the sequence belongs to no group.
    if (!row) {
        Log::Warning(fmt::format("Level {} has no level group; no pass counted", levelId));
        return;
    }
    ++Info().passLevelGroupCount[row->Level_group];
}

// Scans the whole table, so the rows need not be sorted. With an empty table there is no cap to
// apply, and the exception reaches SetLevel or SetFinishedLevel before they store anything.
int32_t ZUserData::HighestLevel() {
    const auto& rows = Config::Table<Config::LevelCountConfig>::Rows();
    if (rows.empty())
        throw std::out_of_range("The level sequence table has no rows");
    int32_t highest = rows.front()->LevelCount;
    for (const auto& row : rows)
        highest = std::max(highest, row->LevelCount);
    return highest;
}

// Tutorial and story progress

bool ZUserData::IsFTEPassed(int fteId) const {
    return std::ranges::find(Info().passedFTEs, fteId) != Info().passedFTEs.end();
}

// Trigger groups cannot be marked by themselves; they are recorded together with the normal group
// they belong to. For a normal group 10 with triggers 11 and 12, the list gains 11, 12, 10,
// followed by one announcement. A group of neither kind is recorded alone.
void ZUserData::SetFTEPassed(int fteId) {
    const ZIntroManager& intro = Service<ZIntroManager>();
    if (intro.IsTriggerGroup(fteId))
        return;
    if (intro.IsNormalGroup(fteId)) {
        for (const int trigger : intro.TriggerGroupsOf(fteId))
            Info().passedFTEs.push_back(trigger);
    }
    Info().passedFTEs.push_back(fteId);
    AnnounceInfo();
}

// Forgets all passed tutorial groups; nothing is exchanged.
void ZUserData::SwapFTEData() {
    Info().passedFTEs.clear();
    AnnounceInfo();
}

// Trigger groups in the list are ignored by SetFTEPassed and get in through their normal group.
// Each accepted group is announced separately.
void ZUserData::DebugSetAllFTEData() {
    for (const int group : Service<ZIntroManager>().AllGroups())
        SetFTEPassed(group);
}

// Tests for the presence of a record, not its value, so a story passed with option 0 counts as
// passed.
bool ZUserData::IsStoryPassed(const std::string& storyId) const {
    return Info().passedStories.contains(storyId);
}

int ZUserData::GetPassedStoryOptionId(const std::string& storyId) const {
    return Info().passedStories.ValueOr(storyId, -1);
}

// A story passed again keeps only the latest option.
void ZUserData::SetStoryPassed(const std::string& storyId, int para) {
    Info().passedStories[storyId] = para;
    AnnounceInfo();
}

// Both lists are emptied before the single announcement, so listeners do not see one cleared
// without the other.
void ZUserData::SwapStoryAndFTEData() {
    Info().passedFTEs.clear();
    Info().passedStories = {};
    AnnounceInfo();
}

// Overwrites options the player had already chosen with 0, and announces once per story.
void ZUserData::DebugSetAllStoryPassed() {
    for (const auto& row : Config::Table<Config::StoryConfig>::Rows())
        SetStoryPassed(row->Id, 0);
}

void ZUserData::SetStoryExtraRecords(const std::string& storyId, const Json& extra) {
    (void)storyId;
    (void)extra;
}

Json ZUserData::GetStoryExtraRecords(const std::string& storyId) const {
    (void)storyId;
    return Json::object();
}

// Plain profile and account fields

#define PLAIN_FIELD(Accessor, Type, Section, Field, Announce)                                                          \
    Type ZUserData::Accessor() const {                                                                                 \
        return Section().Field;                                                                                        \
    }                                                                                                                  \
    void ZUserData::Accessor(Type value) {                                                                             \
        Section().Field = std::move(value);                                                                            \
        Announce();                                                                                                    \
    }

// Each line produces a getter and a setter of the same name. The section and the announce function
// have to match, or a change would be announced for the wrong record. The accessor and the stored
// field can differ in name, as with UserAdGroupTag, which is kept in userABGroupTag. The setters
// do not compare values, so storing an equal one is announced as well.
PLAIN_FIELD(userCreatTime, int64_t, Base, userCreatTime, AnnounceBase)
PLAIN_FIELD(LastUserLoginTime, int64_t, Base, lastUserLoginTime, AnnounceBase)
PLAIN_FIELD(UserABGroup, int32_t, Base, userABGroup, AnnounceBase)
PLAIN_FIELD(UserAdGroupTag, int32_t, Base, userABGroupTag, AnnounceBase)
PLAIN_FIELD(FBToken, std::string, Base, fbToken, AnnounceBase)
PLAIN_FIELD(nameChangedTimes, int32_t, Base, nameChangedTimes, AnnounceBase)
PLAIN_FIELD(HasBoundFb, bool, Base, hasBoundFb, AnnounceBase)
PLAIN_FIELD(CurrentAdFurnitrueBuyNumber, int32_t, Info, currentAdFurnitrueBuyNumber, AnnounceInfo)
PLAIN_FIELD(CurrentBuyId, int32_t, Info, currentBuyId, AnnounceInfo)
PLAIN_FIELD(CurrentBuySlot, std::string, Info, currentBuySlot, AnnounceInfo)
PLAIN_FIELD(CurrentBuyExtendId, int32_t, Info, currentBuyExtendId, AnnounceInfo)
PLAIN_FIELD(NewRoomId, int32_t, Info, NewRoomId, AnnounceInfo)
PLAIN_FIELD(ChristmasBuyBum, int32_t, Info, ChristmasBuyNum, AnnounceInfo)
PLAIN_FIELD(lastRefreshNormalTime, int32_t, Info, lastRefreshNormalTime, AnnounceInfo)
PLAIN_FIELD(currentLevelChestId, int32_t, Info, currentLevelChestId, AnnounceInfo)
PLAIN_FIELD(currentRunningStory, std::string, Info, currentRunningStory, AnnounceInfo)
PLAIN_FIELD(shownFeatureLevel, int32_t, Info, shownFeatureLevel, AnnounceInfo)

#undef PLAIN_FIELD

int32_t ZUserData::GetTodayShowVideoAdCount() const {
    return Info().todayShowVideoAdCount;
}

void ZUserData::SetTodayShowVideoAdCount(int32_t count) {
    Info().todayShowVideoAdCount = count;
    AnnounceInfo();
}

// Profile fields with rules of their own

std::string ZUserData::GetUserId() const {
    return Base().userId;
}

// Refers to the vector inside the document, so it must not be kept across a Load, and
// AddTransaction can invalidate iterators into it.
const std::vector<std::string>& ZUserData::ConsumedTransactions() const {
    return Info().consumedTransactions;
}

std::string ZUserData::GetClientId() const {
    return ZPlatformUtils::Instance()->GetUUID();
}

// Appends without searching; a caller that needs each id once has to consult ConsumedTransactions
// first.
void ZUserData::AddTransaction(std::string transId) {
    Info().consumedTransactions.push_back(std::move(transId));
    AnnounceInfo();
}

std::string ZUserData::GetUserName() const {
    return Base().userName;
}

// Leaves nameChangedTimes alone, unlike UserChangedName.
void ZUserData::SetUserName(std::string name) {
    if (name == Base().userName)
        return;
    Base().userName = std::move(name);
    NameChangedEvent.Dispatch();
    AnnounceBase();
}

void ZUserData::UserChangedName(std::string name) {
    Base().userName = std::move(name);
    // Raised before the event, so a listener to NameChangedEvent reads the new count.
    ++Base().nameChangedTimes;
    NameChangedEvent.Dispatch();
    AnnounceBase();
}

int32_t ZUserData::GetUserPictureId() const {
    return Base().userPictureId;
}

void ZUserData::SetUserPictureId(int32_t userPictureId) {
    // Returning early for an unchanged value spares listeners a section change that did not
    // happen.
    if (userPictureId == Base().userPictureId)
        return;
    Base().userPictureId = userPictureId;
    AnnounceBase();
}

void ZUserData::SetHasRated(bool hasRated) {
    if (hasRated == Base().hasRated)
        return;
    Base().hasRated = hasRated;
    AnnounceBase();
}

void ZUserData::SetMessageDown(bool messageDown) {
    if (messageDown == Base().settingMessageDown)
        return;
    Base().settingMessageDown = messageDown;
    AnnounceBase();
}

std::string ZUserData::FacebookName() const {
    return Base().facebookName;
}

// An empty name is accepted here and clears the stored one, whereas FacebookId ignores an empty
// value.
void ZUserData::FacebookName(std::string value) {
    if (value == Base().facebookName)
        return;
    Base().facebookName = std::move(value);
    AnnounceBase();
}

std::string ZUserData::FacebookId() const {
    return Base().facebookId;
}

void ZUserData::FacebookId(std::string value) {
    // An empty id cannot erase an existing binding, and repeating the stored id keeps the level
    // and time of the first binding.
    if (value.empty() || value == Base().facebookId)
        return;
    // Copied rather than moved, because the analytics call below still needs the value.
    Base().facebookId = value;
    Base().bindFacebookLevel = Base().level;
    Base().bindFacebookTimestamp = ServerTimeTranslator::Instance().ServerUnixTimestampSecond();
    TAUtil::UserSet(
        {{"binding_facebook_id", value},
         {"binding_facebook_time", DateTimeEx::ToTimeString(Base().bindFacebookTimestamp, "yyyy-MM-dd HH:mm:ss")},
         {"binding_facebook_level", Base().bindFacebookLevel}});
    AnnounceBase();
}

std::string ZUserData::GetAvatarUrl() const {
    return Info().userAvatarUrl;
}

void ZUserData::SetAvatarUrl(std::string url) {
    Info().userAvatarUrl = std::move(url);
    AvatarUrlChangedEvent.Dispatch();
}

// Not const, because the first read with no stored country can store the device's one, announce
// the section and recompute the strategy. The field is read again at the end to pick up that
// value; it stays empty when the device reports none.
std::string ZUserData::ServerCountry() {
    if (!_data)
        return {};
    if (Info().country.empty()) {
        // Without a device country the setter is not called: its strategy recomputation reads this getter again.
        std::string device = ZPlatformUtils::Instance()->GetCountryCode();
        if (!device.empty())
            ServerCountry(std::move(device));
    }
    return Info().country;
}

// The country has to be stored before the recomputation, which reads it back through the getter;
// with the field still empty, the getter would call this setter again.
void ZUserData::ServerCountry(std::string value) {
    Info().country = std::move(value);
    AnnounceInfo();
    ZStrategyConfig::CalculateConfigByCountryAndPayTime();
}

// A stored 0 stands for no group, so setting 0 reads back as 1.
int32_t ZUserData::UserAdGroup() const {
    if (!_data || Info().userAdsGroup == 0)
        return 1;
    return Info().userAdsGroup;
}

// Stored first, so that the recomputation works with the new group.
void ZUserData::UserAdGroup(int32_t value) {
    Info().userAdsGroup = value;
    AnnounceInfo();
    ZStrategyConfig::CalculateConfigByCountryAndPayTime();
}

// The document must have an adShopData section.
int32_t ZUserData::ADShopTurnNumber() const {
    return _data->adShopData->adShopTurnNumber;
}

void ZUserData::ADShopTurnNumber(int32_t value) {
    _data->adShopData->adShopTurnNumber = value;
}

// Sections

Data::UserBaseData& ZUserData::Base() const {
    // The method is const but the reference is mutable, which lets getters and setters share it.
    // Writing through it announces nothing, so a setter has to call AnnounceBase itself. Info
    // works the same way with AnnounceInfo.
    return *_data->userBase;
}

Data::UserInfoData& ZUserData::Info() const {
    return *_data->userInfo;
}

void ZUserData::AnnounceBase() {
    NotifyDataChange(_data->userBase);
}

void ZUserData::AnnounceInfo() {
    NotifyDataChange(_data->userInfo);
}

// Names

std::string ZUserDataUtils::GetRandomName() {
    const auto& rows = Config::Table<Config::PlayerNameConfig>::Rows();
    if (rows.empty())
        return {};
    const Config::PlayerNameConfig::Row& row =
        *rows.at(static_cast<size_t>(Random::Range(0, static_cast<int>(rows.size()))));
    // Columns are found by name through the row's schema: a language "FR" looks for "FR_NAME". The
    // fallback depends on the column's existence, not its content, so an empty name in an existing
    // column is returned as it is.
    std::string column = ZGameSettings::Instance()->currentLanguage() + "_NAME";
    const FieldInfo* field = Config::PlayerNameConfig::Row::Schema().FindField(column);
    if (!field) {
        // The column variable is changed along with the field so that the console shows the column
        // really used. EN_NAME must exist, since the field is dereferenced next.
        column = "EN_NAME";
        field = Config::PlayerNameConfig::Row::Schema().FindField(column);
    }
    const Json name = field->get(row);
    // A value that is not a string gives an empty name; calling get on it directly would throw.
    std::string text = name.is_string() ? name.get<std::string>() : std::string();
    // The debug panel shows which language's column the name came from.
    if (const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance())
        runtime->ConsolePrint("name col", column);
    Log::Info(fmt::format("player name: {}", text));
    return text;
}

bool SaveOrderSet::Empty() const {
    return orders.empty();
}

size_t SaveOrderSet::Size() const {
    return orders.size();
}

// Walks the numbers in marking order. Add or Remove during a walk can invalidate the iterators, so
// a loop that clears marks should work on a copy.
auto SaveOrderSet::begin() const -> std::vector<int>::const_iterator {
    return orders.begin();
}

auto SaveOrderSet::end() const -> std::vector<int>::const_iterator {
    return orders.end();
}

// Refers to the facade's own pointer, so after another Load it yields the new document. Copy the
// Ref to hold on to the old one.
auto ZUserData::GetData() const -> const Ref<Data::UserData>& {
    return _data;
}

// Iterates in ascending section number. NotifyDataChange can rebuild the map, which invalidates
// iterators, so changes should not be announced from inside a loop over it.
auto ZUserData::DataMap() const -> const std::map<int, Ref<Config::BaseData>>& {
    return _dataMap;
}
