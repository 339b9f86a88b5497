/*
 * Listens for the end of a return home from a level and then weighs stored state against the
 * running build, the player's level and the config table to request the rating popup. Registration
 * subscribes first and then loads the state from the settings, where the build list has to come
 * before the decline time because it may erase it. Each setter changes the field and its settings
 * key together, so later checks read memory alone. The rating window's answers come back as events
 * that record a decline or an agreement.
 */
#include "analytics/ZRatingLogic.h"

#include "app/inject/GameContexts.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "core/performance/BuildSettings.h"
#include "core/time/ZTimeUtils.h"
#include "events/Settings.h"
#include "events/Sharing.h"
#include "events/Tile.h"
#include "legacy_dialogs/sharing/ZMainRateDialog.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "platform/scene/World.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "tables/Table.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/popup/ShowPopupData.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace {

// Sets the sign bit, so an encoded value is negative as a signed number: 5 ticks become
// -9223372036854775803. The unsigned type keeps the shift and the masks well defined.
constexpr uint64_t localMarker = uint64_t{1} << 63;

// Null when the table has no row 1; callers check before reading a field.
Ref<Config::GameConfig::Row> GameConfig() {
    return Config::Table<Config::GameConfig>::FindBy_Id(1);
}

// 0 stands for user data that is not there yet.
int32_t PlayerLevel() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    return userData && userData->GetData() ? userData->GetLevel() : 0;
}

} // namespace

void RequestPopup(Ref<ShowPopupData> request) {
    if (!FindComponent<KTGameRoot>()) {
        Log::Warning("no popup queue for " + EnumName(request->popupType));
        return;
    }
    KTGameRoot::GetInstance<ShowPopupSignal>()->Dispatch(std::move(request));
}

int32_t ZRatingLogic::BuildNumber() {
    return BuildSettings::Current()->buildNumber;
}

// Stores the instant in UTC, so a change of the device's time zone between saving and loading does
// not move it. The kind is set to local first, so that the conversion starts from local time
// whatever kind the caller's value carries.
int64_t ZRatingLogic::EncodeLocalTime(DateTime local) {
    const int64_t utcTicks = local.WithKind(DateTimeKind::Local).ToUniversalTime().Ticks();
    return static_cast<int64_t>(static_cast<uint64_t>(utcTicks) | localMarker);
}

// Clears the marker before the ticks are used; left in, it would make them a huge negative number.
// A value stored without the marker decodes the same way.
DateTime ZRatingLogic::DecodeLocalTime(int64_t stored) {
    const auto ticks = static_cast<int64_t>(static_cast<uint64_t>(stored) & ~localMarker);
    return DateTime(ticks, DateTimeKind::Utc).ToLocalTime();
}

void ZRatingLogic::registerEvents() {
    ZLogicBase::registerEvents();
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<GameEvents::ToHomeFinished>({this, [this](GameEvents::ToHomeFinished* event) {
                                                    if (event->homeType == ToHomeType::GameToHome)
                                                        OnGameToHome();
                                                }});
    events->Listen<GameEvents::DontRateIt>({this, [this] { SetDontRateItTimestamp(); }});
    events->Listen<GameEvents::RateIt>({this, [this] { RateIt(); }});
    events->Listen<GameEvents::PopUpRateBDialog>(
        {this, [](GameEvents::PopUpRateBDialog* popUp) {
             const Handle<ZUIManager> ui = ZUIManager::Instance();
             const Handle<ZMainRateBDialog> dialog =
                 ui ? ui->PushDialog(ZMainRateBDialog::DialogName).As<ZMainRateBDialog>() : nullptr;
             if (dialog)
                 dialog->Init(popUp->onClose);
             else
                 Log::Warning("no rating dialog to show");
         }});
    events->Listen<GameEvents::DumpRateInfo>({this, [this] { DumpRateInfo(); }});
    HandleIsNewUser();
    HandleRatingVersion();
    HandleOwnedVersions();
    HandleDontRateItTimestamp();
    HandleRatedVersion();
}

// The presence of the key decides, not its value.
void ZRatingLogic::HandleIsNewUser() {
    _isNewUser = !Service<Settings>().HasKey(KEY_NEW_USER_RATING_DONE);
}

void ZRatingLogic::HandleRatingVersion() {
    _ratingVersion = Service<Settings>().GetInt(KEY_RATING_VERSION, INVALID_RATING_VERSION);
}

// Adds the running build to the stored set. With [100,101] stored and build 102 running, the
// decline time is erased and [100,101,102] is written; on the next start 102 is found and nothing
// is written.
void ZRatingLogic::HandleOwnedVersions() {
    Settings& settings = Service<Settings>();
    if (settings.HasKey(KEY_OWNED_VERSIONS)) {
        _ownedBuildNumbers.clear();
        // A stored value that does not read counts as absent.
        const Json stored = Json::parse(settings.GetString(KEY_OWNED_VERSIONS), nullptr, false);
        if (stored.is_array())
            for (const Json& element : stored)
                if (element.is_number_integer())
                    _ownedBuildNumbers.insert(element.get<int32_t>());
    }
    if (_ownedBuildNumbers.contains(BuildNumber()))
        return;
    // A decline holds for the build it was made in. This must run before the decline time is
    // loaded, or the old one would stay in memory for the session.
    settings.DeleteKey(KEY_DONT_RATE_IT_TIMESTAMP);
    _ownedBuildNumbers.insert(BuildNumber());
    Json list = Json::array();
    for (const int32_t number : _ownedBuildNumbers)
        list.push_back(number);
    settings.SetString(KEY_OWNED_VERSIONS, list.dump());
}

void ZRatingLogic::HandleDontRateItTimestamp() {
    _dontRateItTimestamp.reset();
    const Settings& settings = Service<Settings>();
    if (!settings.HasKey(KEY_DONT_RATE_IT_TIMESTAMP))
        return;
    try {
        _dontRateItTimestamp = DecodeLocalTime(std::stoll(settings.GetString(KEY_DONT_RATE_IT_TIMESTAMP)));
    } catch (const std::exception&) {
        // Text that is no number, or one too large for 64 bits, counts as no decline.
        _dontRateItTimestamp.reset();
    }
}

void ZRatingLogic::HandleRatedVersion() {
    _ratedVersion = Service<Settings>().GetInt(KEY_RATED_VERSION, INVALID_RATED_VERSION);
}

// The level must equal the configured one exactly, and without a config row there is no prompt.
bool ZRatingLogic::shouldRateForNewUser() const {
    const Ref<Config::GameConfig::Row> config = GameConfig();
    return _isNewUser && config && PlayerLevel() == config->FirstRateLevel;
}

// Once per build: ShowRate records the running build, which turns the last condition false.
bool ZRatingLogic::shouldRateForNewVersion() const {
    return !_isNewUser && newVersionUpdated() && _ratingVersion != BuildNumber();
}

bool ZRatingLogic::hasRatedInThisVersion() const {
    return _ratedVersion == BuildNumber();
}

// False until the player has declined. With RateUsCd at 3600, a decline at 10:00 gives true from
// 11:00 on, and a new decline restarts the wait.
bool ZRatingLogic::ratingTimeCdPassed() const {
    const Ref<Config::GameConfig::Row> config = GameConfig();
    if (!_dontRateItTimestamp || !config)
        return false;
    return (ZTimeUtils::GetLocalStableDateTime() - *_dontRateItTimestamp).TotalSeconds() >= config->RateUsCd;
}

void ZRatingLogic::OnGameToHome() {
    // A new player's first prompt comes before the other rules, and the return keeps one trip home
    // from requesting two popups.
    if (shouldRateForNewUser()) {
        ShowRate();
        SetNotNewPlayer();
        return;
    }
    if (shouldRateForNewVersion() || (!hasRatedInThisVersion() && ratingTimeCdPassed()))
        ShowRate();
}

void ZRatingLogic::ShowRate(Action onSuccess) {
    auto request = MakeRef<ShowPopupData>(PopupType::RateUs, std::any{}, PopupPriorityType::Critical, PopupAction::Tail,
                                          false, GameState::Room);
    if (showPopup)
        showPopup(request);
    else
        RequestPopup(request);
    // Recorded when the popup is requested, not when the player answers, so closing it without an
    // answer still uses up this build's new-version prompt.
    SetRatingVersion();
}

void ZRatingLogic::RateIt() {
    // The build counts as rated once the player agrees, even if no runtime is found to open the
    // store.
    SetRatedVersion();
    if (const Handle<ZGameRuntime> runtime = FindComponent<ZGameRuntime>())
        runtime->RateApp();
}

void ZRatingLogic::SetNotNewPlayer() {
    Service<Settings>().SetInt(KEY_NEW_USER_RATING_DONE, 1);
    _isNewUser = false;
}

void ZRatingLogic::SetRatingVersion() {
    _ratingVersion = BuildNumber();
    Service<Settings>().SetInt(KEY_RATING_VERSION, _ratingVersion);
}

void ZRatingLogic::SetRatedVersion() {
    _ratedVersion = BuildNumber();
    Service<Settings>().SetInt(KEY_RATED_VERSION, _ratedVersion);
}

void ZRatingLogic::SetDontRateItTimestamp() {
    _dontRateItTimestamp = ZTimeUtils::GetLocalStableDateTime();
    // The encoded value needs all 64 bits, so it is kept as decimal text, which loading parses
    // back.
    Service<Settings>().SetString(KEY_DONT_RATE_IT_TIMESTAMP, std::to_string(EncodeLocalTime(*_dontRateItTimestamp)));
}

// Changes no rating state. A configured value shown as 0 may also mean that the config row is
// missing, and the two wait lines appear only after a decline.
void ZRatingLogic::DumpRateInfo() {
    const Ref<Config::GameConfig::Row> config = GameConfig();
    std::string text = "\n===- Rating Information -===\n";
    text += fmt::format("\tisNewUser: {}\n", _isNewUser ? "True" : "False");
    text += fmt::format("\tnewVersionUpdated: {}\n", newVersionUpdated() ? "True" : "False");
    text += fmt::format("\tcurrent level: {}\n", PlayerLevel());
    text += fmt::format("\tconfigured first rate level: {}\n", config ? config->FirstRateLevel : 0);
    text += fmt::format("\trating version: {}\n", _ratingVersion);
    text += fmt::format("\trated version: {}\n", _ratedVersion);
    text += fmt::format("\tbuild number: {}\n", BuildNumber());
    if (_dontRateItTimestamp) {
        text += fmt::format("\tcd time (seconds): {}\n",
                            (ZTimeUtils::GetLocalStableDateTime() - *_dontRateItTimestamp).TotalSeconds());
        text += fmt::format("\tconfigured rate-us cd (seconds): {}\n", config ? config->RateUsCd : 0);
    }
    text += "===- The End -===\n";
    Log::Info(text);
    if (const Handle<ZEventManager> manager = ZEventManager::Instance())
        manager->Send(GameEvents::DebugSetValue::Create("the rate-us info as below", text));
}

bool ZRatingLogic::isNewUser() const {
    return _isNewUser;
}

// The running build is always in the set after loading, so a second entry means that another build
// ran here before.
bool ZRatingLogic::newVersionUpdated() const {
    return _ownedBuildNumbers.size() > 1;
}

auto ZRatingLogic::ownedBuildNumbers() const -> const std::set<int32_t>& {
    return _ownedBuildNumbers;
}
