/*
 * Fills the tester's option lists and carries out what their buttons do. Each constructor
 * registers options with callbacks that read and write the live value in a service, the
 * application context or the player's data, so the lists hold no second copy that could go stale.
 * The options from before a game starts choose servers, content and mode, and StartAs then hands
 * over to VNStartup. Those for the running game send events, show popups or change the player's
 * document, after HasDocument has confirmed that there is one. SetLogEnabled and SendTestRecharge
 * are shared by several lists.
 */
#include "tools/options/Options.h"

#include "analytics/SorvellBI.h"
#include "analytics/TAUtil.h"
#include "app/context/ApplicationContext.h"
#include "app/inject/GameContexts.h"
#include "app/login/ReconnectCommands.h"
#include "app/runtime/ZGameRuntime.h"
#include "app/startup/VNStartup.h"
#include "core/ZEventManager.h"
#include "core/time/ZTimeUtils.h"
#include "core/toolkit/PlimsaUniqueIdentifierUtil.h"
#include "core/utils/CommonData.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/Sharing.h"
#include "events/Store.h"
#include "events/Tile.h"
#include "home/ZFurnitureGroupData.h"
#include "home/ZHouseData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "platform/base/Calendar.h"
#include "platform/base/Culture.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Scheduler.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/content/ContentDownloads.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/DataFolder.h"
#include "platform/content/Settings.h"
#include "platform/input/Input.h"
#include "platform/scene/Component.h"
#include "playerdata/ZJumpGroupData.h"
#include "playerdata/ZUserData.h"
#include "playerdata/ZUserIAPData.h"
#include "schema/records/Purchase.h"
#include "schema/tables/Store.h"
#include "server/ConnectivityService.h"
#include "server/IGameServerMediatorService.h"
#include "server/ZHttpClient.h"
#include "store/ZAdsManager.h"
#include "store/ZPopups.h"
#include "store/ZStoreSections.h"
#include "story/ZIntroManager.h"
#include "tables/Table.h"
#include "tables/ZGameTableTools.h"
#include "tables/ZStrategyConfig.h"
#include "tile/InGameLevelSubSystem.h"
#include "ui/framework/OverlayManager.h"
#include "ui/windows/ZMainWaitingDialog.h"

#include <atomic>
#include <fmt/format.h>
#include <fstream>
#include <memory>
#include <sstream>

namespace {

// The player is fetched anew on each call, so a callback made long ago still reaches the current
// one. The result can be null; callers ask HasDocument before they dereference it.
Ref<ZUserData> Player() {
    return ZGameRuntime::UserData();
}

// A player object can exist before its data does, so both are tested. The handlers below that pass
// this test use Player() and GetData() without checking again.
bool HasDocument() {
    const Ref<ZUserData> player = Player();
    return player && player->GetData();
}

// Keeps the order of the list, so a name's position is its index in the choices. A caller that
// casts that index back to the enum must list the values in numeric order from 0.
template <class Value>
std::vector<std::string> NamesOf(std::initializer_list<Value> values) {
    std::vector<std::string> names;
    for (const Value value : values)
        names.emplace_back(EnumName(value));
    return names;
}

// The context is what the popup type needs to fill itself, and most popups here go without one.
// All are queued as critical, at the tail and for every game state, so a tester's popup doesn't
// depend on where the game stands.
void ShowPopup(PopupType type, std::any context = {}) {
    ZPopups::Show(MakeRef<ShowPopupData>(type, std::move(context), PopupPriorityType::Critical, PopupAction::Tail,
                                         false, GameState::All));
}

// Seconds since 1970-01-01 UTC as a date and time.
std::string FormatUtc(int64_t seconds) {
    // C++ division rounds toward zero, which would put times before 1970 on the wrong day, so
    // negative values are shifted to round down. For -1 the day is (-1 - 86400 + 1) / 86400 = -1.
    constexpr int64_t day = 86400;
    const int64_t days = seconds >= 0 ? seconds / day : (seconds - day + 1) / day;
    CivilTime time = CivilTime::FromDays(DaysFromCivil(1970, 1, 1) + days);
    // Rounding the day down keeps this between 0 and 86399. For -1 it is -1 + 86400 = 86399, which
    // gives 23:59:59 on 1969-12-31.
    const int64_t rest = seconds - days * day;
    time.hour = int(rest / 3600);
    time.minute = int(rest / 60 % 60);
    time.second = int(rest % 60);
    return FormatCivil(time, "yyyy-MM-dd HH:mm:ss");
}

// The mode is set before StartLoad so that loading already runs under it. Without a VNStartup in
// the scene nothing loads, but the panel is hidden and the mode stays changed.
void StartAs(GameMode mode) {
    ApplicationContext::Instance().Mode = mode;
    Service<OptionsPanel>().Hide();
    if (const Handle<VNStartup> startup = FindComponent<VNStartup>())
        startup->StartLoad();
}

// The log's output behind the tester's switch. The handler is called on whichever thread writes, so the switch is
// an atomic; it passes entries on to the handler it replaced once that is known.
struct LogOutputSwitch {
    // Held through a shared_ptr because the installed log handler keeps a copy of it. The state
    // therefore lives as long as the handler, even if the service object goes first.
    struct Shared {
        std::atomic<bool> enabled = true;
        // Guards previous, which is a plain object and not atomic: the handler may read previous
        // only after it has seen this flag true.
        std::atomic<bool> ready = false;
        // Written once, before ready is set, and not changed afterwards, so several logging
        // threads can read it without a lock.
        Log::Handler previous;
    };
    std::shared_ptr<Shared> shared;
};

} // namespace

// The one way to switch logging, used by the LogEnable option of both lists. It keeps two values
// in step: the one the getters show and the one the log handler obeys.
void SetLogEnabled(bool enabled) {
    Service<TesterSwitches>().logEnable = enabled;
    LogOutputSwitch& output = Service<LogOutputSwitch>();
    // The handler is installed on the first call and stays. Installing it again would chain it
    // behind itself, one more layer for each press of the switch.
    if (!output.shared) {
        output.shared = std::make_shared<LogOutputSwitch::Shared>();
        const std::shared_ptr<LogOutputSwitch::Shared> shared = output.shared;
        // SetHandler makes the new handler active before its return value, the old handler, is
        // stored. An entry written by another thread in between finds ready false and is dropped
        // instead of calling an empty previous.
        shared->previous = Log::SetHandler([shared](const Log::Entry& entry) {
            if (shared->ready.load(std::memory_order_acquire) && shared->enabled.load())
                shared->previous(entry);
        });
        // The release pairs with the acquire in the handler: a thread that sees true here also
        // sees the finished assignment to previous.
        shared->ready.store(true, std::memory_order_release);
    }
    // Stands outside the branch so that the first call takes effect too; a fresh Shared starts
    // enabled, and a first call with false has to turn that off.
    output.shared->enabled.store(enabled);
}

OptionsBase::OptionsBase() {
    Option& reach = Add(Option::Kind::Choice, "网络", "ReachableStatus", "可达");
    // The index is cast straight to ReachableStatus and back, so these names must keep the enum's
    // numeric order.
    reach.choices = {"Real", "ForceTrue", "ForceFalse"};
    reach.getChoice = {this,
                       []() { return static_cast<int>(Tobrin::NetworkStatusManager::Instance().reachableStatus); }};
    reach.setChoice = {this, [](int value) {
                           Tobrin::NetworkStatusManager::Instance().reachableStatus =
                               static_cast<Tobrin::NetworkStatusManager::ReachableStatus>(value);
                       }};
}

// OptionsInit

OptionsInit::OptionsInit() {
    // The lambdas below that capture this reference hold on to the service object itself, not to
    // this local name, so that object must outlive the options.
    TesterSwitches& switches = Service<TesterSwitches>();
    // Each option is filled in completely before the next Add, so no reference returned by Add is
    // used after a later one. Keep to that when adding options.
    Option& url = Add(Option::Kind::Text, "资源", "DownloadUrl");
    url.getText = {this, []() { return Service<ContentDownloads>().BaseUrl(); }};
    url.setText = {this, [](std::string value) { Service<ContentDownloads>().SetBaseUrl(std::move(value)); }};
    Option& json = Add(Option::Kind::Switch, "资源", "UseJsonConfig");
    json.getSwitch = {this, []() { return ApplicationContext::Instance().UseJsonConfig; }};
    json.setSwitch = {this, [](bool value) { ApplicationContext::Instance().UseJsonConfig = value; }};
    Option& ota = Add(Option::Kind::Number, "资源", "OtaMode");
    ota.range = {0, 2};
    // Number options carry doubles, so the enum goes through int on the way out and back. The
    // setter cuts off any fraction: 1.9 becomes mode 1.
    ota.getNumber = {this, []() { return double(static_cast<int>(ApplicationContext::Instance().OtaMode)); }};
    ota.setNumber = {this,
                     [](double value) { ApplicationContext::Instance().OtaMode = static_cast<OTAMode>(int(value)); }};
    Option& simulation = Add(Option::Kind::Switch, "资源", "SimulationMode");
    simulation.getSwitch = {this, [&switches]() { return switches.simulationMode; }};
    simulation.setSwitch = {this, [&switches](bool value) { switches.simulationMode = value; }};
    Option& log = Add(Option::Kind::Switch, "Info", "LogEnable", "打印日志");
    log.getSwitch = {this, [&switches]() { return switches.logEnable; }};
    // Goes through SetLogEnabled instead of writing logEnable, since the flag alone would change
    // what the panel shows but not what is printed.
    log.setSwitch = {this, [](bool value) { SetLogEnabled(value); }};
    Option& reach = Add(Option::Kind::ReadOnly, "Info", "Reachability", "网络状态");
    // The check answers only yes or no, so the first text stands for any working connection, not
    // just a local network.
    reach.getText = {this, []() {
                         return std::string(Tobrin::NetworkStatusManager::IsInternetReachable()
                                                ? "ReachableViaLocalAreaNetwork"
                                                : "NotReachable");
                     }};
    Option& server = Add(Option::Kind::Choice, "游戏设置", "ServeName", "ServeUrl");
    // Listed in the order the setter relies on: the chosen index is cast to ServerName unchanged,
    // so a value inserted or moved here without the enum would select another server.
    server.choices = NamesOf({ServerName::Dev, ServerName::DevLan, ServerName::Prod, ServerName::Pre});
    server.getChoice = {this, []() { return static_cast<int>(ApplicationContext::Instance()._serverName); }};
    // Besides the running context, the number is written to Settings. Renumbering ServerName would
    // therefore change the meaning of values already stored. The configSource setter below touches
    // only the context.
    server.setChoice = {this, [](int value) {
                            ApplicationContext::Instance()._serverName = static_cast<ServerName>(value);
                            Service<Settings>().SetInt("_serverName", value);
                        }};
    Option& source = Add(Option::Kind::Choice, "游戏设置", "configSource", "ConfigSource");
    // Index 0 and 1 are cast to ConfigSource, so the order must follow that enum.
    source.choices = {"Server", "Local"};
    source.getChoice = {this, []() { return static_cast<int>(ApplicationContext::Instance().configSource); }};
    source.setChoice = {
        this, [](int value) { ApplicationContext::Instance().configSource = static_cast<ConfigSource>(value); }};
    Option& group = Add(Option::Kind::Number, "游戏设置", "ConfigGroup", "配置分组");
    group.getNumber = {this, []() { return double(ApplicationContext::Instance().configGroup); }};
    group.setNumber = {this, [](double value) { ApplicationContext::Instance().configGroup = int(value); }};
    Option& bi = Add(Option::Kind::Number, "打点", "BIEventState", "BI打点");
    bi.range = {0, 2};
    bi.getNumber = {this, []() { return double(SorvellBI::State().upState); }};
    bi.setNumber = {this, [](double value) { SorvellBI::State().upState = int(value); }};
    Option& ads = Add(Option::Kind::Switch, "广告", "ADDebug", "广告DebugWindow");
    ads.getSwitch = {this, [&switches]() { return switches.adDebug; }};
    ads.setSwitch = {this, [&switches](bool value) { switches.adDebug = value; }};
    Add(Option::Kind::Button, "资源", "LocalHost").press = {this, &OptionsInit::LocalHost};
    Add(Option::Kind::Button, "资源", "LoadBundle", "随机加载AB").press = {this, &OptionsInit::LoadBundle};
    Add(Option::Kind::Button, "资源", "LoadBundleFromTemp", "随机加载AB Temp").press = {
        this, &OptionsInit::LoadBundleFromTemp};
    Add(Option::Kind::Button, "资源", "DataBin2TempDir", "DataBin2TempDir").press = {this,
                                                                                     &OptionsInit::DataBin2TempDir};
    Add(Option::Kind::Button, "游戏设置", "StartGame", "开始游戏").press = {this, &OptionsInit::StartGame};
    Add(Option::Kind::Button, "游戏设置", "StartLevelEditor", "编辑器").press = {this, &OptionsInit::StartLevelEditor};
    Add(Option::Kind::Button, "游戏设置", "DeleteBuilds", "清空").press = {this, &OptionsInit::DeleteBuilds};
    Add(Option::Kind::Button, "Protobuf", "TestPB", "测试").press = {this, &OptionsInit::TestPB};
}

// Changes the same address as the DownloadUrl option, but not through its setter, hence the
// refresh at the end so that the panel shows the new text.
void OptionsInit::LocalHost() {
    Service<ContentDownloads>().SetBaseUrl("http://127.0.0.1:8080/Bundles/");
    Log::Info("download base: " + Service<ContentDownloads>().BaseUrl());
    Service<OptionsPanel>().RefreshOptions();
}

// The content of this build is no packed "data.bin" but the zip bundles of the installed groups, each a file of its
// own; the bundle buttons work on those, from the install or from their copies in the data folder's cache.
std::vector<InstalledBundle> OptionsInit::InstalledBundles() {
    std::vector<InstalledBundle> bundles;
    // Groups marked as downloaded are left out, so only content that came with the install
    // remains. The result can be empty, and the manifest entry is copied along because the size
    // and hash in it are needed for checking.
    for (const ContentLibrary::Group& group : Service<ContentLibrary>().Groups())
        if (!group.downloaded)
            for (const ContentManifest::Bundle& bundle : group.manifest.bundles)
                bundles.push_back({group.folder / bundle.file, bundle});
    return bundles;
}

// DataBin2TempDir writes here and LoadBundleFromTemp reads here, so both must get the folder from
// this method. It only forms the path; creating the folder is left to the writer.
std::filesystem::path OptionsInit::TempFolder() {
    return Service<DataFolder>().PathOf(tempFolderName);
}

// An empty folder means the bundle's installed place, any other one means the copies made by
// DataBin2TempDir. The file is only read and checked, not handed to the content library.
bool OptionsInit::LoadBundleFrom(const std::filesystem::path& folder) {
    const std::vector<InstalledBundle> bundles = InstalledBundles();
    if (bundles.empty()) {
        Log::Warning("no installed content bundle to load");
        return false;
    }
    // The index relies on Range leaving out its upper bound: with three bundles it may give 0, 1
    // or 2. The empty list was turned away above, so there is at least one to pick.
    const InstalledBundle& chosen = bundles[size_t(Random::Range(0, int(bundles.size())))];
    // Copies are looked up by the manifest's file name directly under the folder, the same name
    // DataBin2TempDir gives them.
    const std::filesystem::path path = folder.empty() ? chosen.path : folder / chosen.bundle.file;
    // The clock runs until after the check, so the time logged covers opening, reading and, when
    // the size is right, hashing.
    const double started = Time::Real();
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream data;
    // Copying through rdbuf leaves the state of stream itself alone, so testing stream below tells
    // only whether the file could be opened. A file cut short is caught by its size, a changed one
    // by its hash, which is computed only if the size matches.
    data << stream.rdbuf();
    const std::string bytes = data.str();
    // Loaded means the whole bundle came in as the manifest describes it.
    const bool ok =
        stream && int64_t(bytes.size()) == chosen.bundle.size && ContentFiles::Sha256Hex(bytes) == chosen.bundle.sha256;
    const auto elapsed = int64_t((Time::Real() - started) * 1000);
    // The offset is a constant 0 because each bundle is a file of its own and is read from its
    // start.
    Log::Info(fmt::format("{0} 同步加载耗时: {1}, offset: {2} ok: {3}", chosen.bundle.file, elapsed, 0,
                          ok ? "True" : "False"));
    return ok;
}

// The empty path selects the installed file. The result is not used here, as the log line already
// reports it.
void OptionsInit::LoadBundle() {
    LoadBundleFrom({});
}

// Until DataBin2TempDir has put a copy of the chosen bundle there, the file doesn't open and the
// log line ends with ok: False.
void OptionsInit::LoadBundleFromTemp() {
    LoadBundleFrom(TempFolder());
}

// Uses the error_code forms, so a full disk or a missing file ends in the log line and not in an
// exception. A folder that already exists is no error.
void OptionsInit::DataBin2TempDir() {
    std::error_code error;
    std::filesystem::create_directories(TempFolder(), error);
    bool ok = !error;
    // After the first failure the remaining bundles are skipped, while copies already made stay.
    // Existing copies are overwritten, so pressing the button again renews them. With no installed
    // bundle nothing is copied and ok stays true.
    for (const InstalledBundle& bundle : InstalledBundles())
        if (ok)
            ok = std::filesystem::copy_file(bundle.path, TempFolder() / bundle.bundle.file,
                                            std::filesystem::copy_options::overwrite_existing, error) &&
                 !error;
    Log::Info(std::string("data.bin拷贝完成, ok: ") + (ok ? "True" : "False"));
}

void OptionsInit::StartGame() {
    StartAs(GameMode::Main);
}

void OptionsInit::StartLevelEditor() {
    StartAs(GameMode::LevelEditor);
}

// Clears the device id on the server and locally. The order matters: the request must be built
// while the old id can still be read.
void OptionsInit::DeleteBuilds() {
    Log::Info("清空前udid: " + PlimsaUniqueIdentifierUtil::GetUniqueIdentifier());
    const std::string server = ApplicationContext::Instance().ServerUrl();
    // The server is told only if an address is set and a VNStartup exists to own the request. The
    // id is written into the body text here, so clearing it afterwards doesn't alter what is sent.
    if (!server.empty())
        if (const Handle<VNStartup> startup = FindComponent<VNStartup>())
            ZHttpClient::HttpPost(
                startup.Get(), server + "/api/clean_udid",
                Json{{"udid", PlimsaUniqueIdentifierUtil::GetUniqueIdentifier()}}.dump(),
                {Unowned, [](int64_t code, const std::string&) { Log::Info("清空 code " + std::to_string(code)); }},
                true);
    // Runs whether or not a request went out, and without looking at its answer, which is only
    // logged. The last log line reads the id again to show what it is after the reset.
    PlimsaUniqueIdentifierUtil::Clear_uniqueIdentifier();
    TAUtil::Logout();
    Log::Info("清空后udid: " + PlimsaUniqueIdentifierUtil::GetUniqueIdentifier());
}

void OptionsInit::TestPB() {}

// OptionsMain

OptionsMain::OptionsMain() {
    Option& user = Add(Option::Kind::ReadOnly, "GamePlay", "UserId", "UserId");
    // Tested on each read, so the text changes from the placeholder to the id once the data is
    // there.
    user.getText = {this, []() { return HasDocument() ? Player()->GetUserId() : std::string("Not Login"); }};
    Option& log = Add(Option::Kind::Switch, "Info", "LogEnable", "打印日志");
    log.getSwitch = {this, []() { return Service<TesterSwitches>().logEnable; }};
    log.setSwitch = {this, [](bool value) { SetLogEnabled(value); }};
    Option& intro = Add(Option::Kind::Switch, "Info", "IntroEnable", "引导");
    intro.getSwitch = {this, []() { return Service<ZIntroManager>().IntroEnable; }};
    intro.setSwitch = {this, [](bool value) { Service<ZIntroManager>().IntroEnable = value; }};
    Add(Option::Kind::Button, "GamePlay", "关卡测试").press = {this, &OptionsMain::LevelTest};
    Add(Option::Kind::Button, "GamePlay", "GameVictory", "一键过关").press = {this, &OptionsMain::GameVictory};
    Add(Option::Kind::Button, "GamePlay", "CopyUserId", "复制UserId").press = {this, &OptionsMain::CopyUserId};
    // The signal is asked for only when a KTGameRoot is in the scene, and it may still be null. In
    // either case the button does nothing.
    Add(Option::Kind::Button, "操作", "Reconnect", "Reconnect").press = {
        this, []() {
            if (FindComponent<KTGameRoot>())
                if (const Ref<ReconnectSignal> reconnect = KTGameRoot::GetInstance<ReconnectSignal>())
                    reconnect->Dispatch();
        }};
    Add(Option::Kind::Button, "操作", "打印", "上发模拟数据").press = {this, []() { SendTestRecharge(); }};
    Add(Option::Kind::Button, "操作", "RemoveBinding", "解绑").press = {this, &OptionsMain::RemoveBinding};
    Add(Option::Kind::Button, "UI", "ShowWaiting", "Show Waiting").press = {
        this, []() {
            // The dialog is looked up on each press, since it may not exist when the options are
            // built.
            if (const Handle<ZMainWaitingDialog> waiting = ZMainWaitingDialog::Instance())
                waiting->ShowWaiting();
        }};
    Add(Option::Kind::Button, "UI", "HideWaiting", "Show Waiting").press = {
        this, []() {
            if (const Handle<ZMainWaitingDialog> waiting = ZMainWaitingDialog::Instance())
                waiting->HideWaiting();
        }};
    const std::pair<const char*, PopupType> popups[] = {{"NoConnection", PopupType::NoConnection},
                                                        {"MaintenanceMode", PopupType::MaintenanceMode},
                                                        {"ConnectionTimeOut", PopupType::ConnectionTimeOut},
                                                        {"Confirm", PopupType::Confirm},
                                                        {"Exit", PopupType::Exit},
                                                        {"CantConnectFacebook", PopupType::CantConnectFacebook},
                                                        {"PermissionNeeded", PopupType::PermissionNeeded},
                                                        {"BreakingChanges", PopupType::BreakingChanges}};
    // Exit, for example, becomes the option PopupExit with the text Exit. The type is captured by
    // value because the array is local and gone by the time a button is pressed.
    for (const auto& [name, type] : popups)
        Add(Option::Kind::Button, "Popup", std::string("Popup") + name, name).press = {this,
                                                                                       [type]() { ShowPopup(type); }};
    // Kept out of the table above because the Common popup needs a context: title, text and an OK
    // button whose handler only writes to the log.
    Add(Option::Kind::Button, "Popup", "PopupSomethingError", "SomethingError").press = {
        this, []() {
            ShowPopup(PopupType::Common,
                      MakeRef<CommonData>("测试", "SomethingError",
                                          BtnData("OK", 0, {Unowned, []() { Log::Info("点击 按钮"); }}), nullptr,
                                          false));
        }};
    Add(Option::Kind::Button, "Overlay", "Show", "Show").press = {this, &OptionsMain::ShowOverlay};
    Add(Option::Kind::Button, "Match3", "HideLoading", "隐藏Loading").press = {
        this, []() { ZEventManager::Instance()->Send<GameEvents::HideLoadingDialogEvent>(); }};
    Add(Option::Kind::Button, "Match3", "ShowLoading", "显示Loading").press = {
        this, []() { ZEventManager::Instance()->Send<GameEvents::ShowLoadingDialogEvent>(); }};
    Add(Option::Kind::Button, "Match3", "ReplayTile", "重新游玩").press = {
        this, []() { ZEventManager::Instance()->Send<GameEvents::Tile::OnEventReplayCurrLevel>(); }};
    Add(Option::Kind::Button, "GamePlay", "DialogTest", "剧情测试").press = {this,
                                                                             []() { ShowPopup(PopupType::Story); }};
    Add(Option::Kind::Button, "Home", "完成房间", "完成房间").press = {this, &OptionsMain::CompleteRoom};
    Add(Option::Kind::Button, "Home", "装修完成", "装修完成").press = {
        this, []() { ZEventManager::Instance()->Send<GameEvents::RoomDecoratedDebug>(); }};
    Add(Option::Kind::Button, "Home", "回到房间").press = {
        this, []() {
            ZEventManager::Instance()->Send(
                GameEvents::GameToHome::Create(true, false, Action(), Action(), ToHomeType::None));
        }};
    Add(Option::Kind::Button, "Home", "拍照", "拍照").press = {this, &OptionsMain::TakePhoto};
}

// Plays through the level chooser without showing a level and writes into the player's own
// document. Progress from before is lost: the run ends with the player at level 11.
void OptionsMain::LevelTest() {
    if (!HasDocument())
        return;
    // A new, empty jump record and level 1, then ten levels with the fifth lost. Nothing of the player's earlier
    // levels may carry over, or the chooser would go on from where the player stood.
    const Ref<Data::UserData> document = Player()->GetData();
    document->jumpGroupData = MakeRef<Data::JumpGroupData>();
    // Sent after the swap, so a listener that looks at the document finds the new record and not
    // the old one.
    Player()->NotifyDataChange(document->jumpGroupData);
    // The first-fail state is cleared through the subsystem, as a step of its own next to
    // replacing the record.
    InGameLevelSubSystem::Instance().ClearFirstFail();
    Player()->SetLevel(1);
    LevelDataModel& model = LevelDataModel::Instance();
    InGameLevelSubSystem& levels = InGameLevelSubSystem::Instance();
    for (int pass = 1; pass <= 10; ++pass) {
        // CurrLevelID with an argument sets the level, without one it reads it. Once the limit is
        // reached the limit level is played again instead of the highest unlocked one.
        model.CurrLevelID(levels.ReachMaxLimit() ? levels.GetMaxLimitLevel() : model.MaxUnlockedLevelId());
        Log::Warning("==== " + std::to_string(model.CurrLevelID()));
        levels.BeginPlayLevel(model.CurrLevelID());
        model.GameStart(false);
        // The lost pass skips both LevelComplete and SetLevel. Pass 4 set the level to 5, it is
        // still 5 when pass 6 begins, and pass 6 then sets it to 7.
        if (pass == 5) {
            levels.LevelFail();
            continue;
        }
        levels.LevelComplete();
        Player()->SetLevel(pass + 1);
    }
}

// Only sends the events a finished level would send, so it is up to their listeners to end the
// level. Without player data the level reported is 0.
void OptionsMain::GameVictory() {
    ZEventManager::Instance()->Send<GameEvents::Tile::OnEventTileSuceess>();
    ZEventManager::Instance()->Send(GameEvents::FinishM3Level::Create(HasDocument() ? Player()->GetLevel() : 0));
    Service<OptionsPanel>().Hide();
}

void OptionsMain::CopyUserId() {
    Service<Input>().SetClipboard(HasDocument() ? Player()->GetUserId() : std::string("Not Login"));
}

// Asks the server to undo the account binding. The answer arrives later, either in Then, also when
// the server refuses, or in FailWith when the request itself fails.
void OptionsMain::RemoveBinding() {
    // Stays null if there is no game root or if no mediator comes back from it, so the single test
    // below covers both.
    Ref<IGameServerMediatorService> mediator;
    if (FindComponent<KTGameRoot>())
        Log::Guard([&] { mediator = KTGameRoot::GetInstance<IGameServerMediatorService>(); });
    if (!mediator) {
        Log::Error("-解绑-error:no game server is configured");
        return;
    }
    const Promise<Ref<proto::RemoveBindingRes>> request = mediator->RemoveBinding();
    request.Then({this, [](const Ref<proto::RemoveBindingRes>& answer) {
                      // A missing answer counts as code None and so takes the failure path,
                      // without reading a null result.
                      const proto::ResultCode code = answer ? answer->_resultCode : proto::ResultCode::None;
                      if (code != proto::ResultCode::OK) {
                          Log::Error(fmt::format("解绑失败! code: {0}", int(code)));
                          return;
                      }
                      // Logs out only after the server has confirmed; a refused or failed request
                      // leaves the login as it is.
                      TAUtil::Logout();
                      Log::Info("解绑成功!");
                  }});
    // An exception_ptr can't be read directly, so it is thrown again here to get at its message.
    request.FailWith({this, [](std::exception_ptr error) {
                          try {
                              std::rethrow_exception(error);
                          } catch (const std::exception& failure) {
                              Log::Error(std::string("-解绑-error:") + failure.what());
                          }
                      }});
}

void OptionsMain::CompleteRoom() {
    // Each step falls back to null, so a missing document, house or room all end in the same quiet
    // return.
    const Ref<ZHouseData> house = HasDocument() ? Player()->ownedHouses->currentHouse() : nullptr;
    const Ref<ZRoomData> room = house ? house->currentRoom() : nullptr;
    if (!room)
        return;
    // The rows come from the game tables, the groups from the player's room. A row without a
    // matching group is passed over.
    for (const auto& row : ZGameTableTools::GetFurGroupsByRoomId(room->id()))
        if (const Ref<ZFurnitureGroupData> group = room->getFurnitureGroup(row->Id)) {
            // Unlocked first, then decorated, then given a decoration, so that each step finds the
            // group in the state the one before it left.
            group->unlock(true);
            group->decorate();
            group->decorateWith(1);
        }
}

void OptionsMain::TakePhoto() {
    const IntVec2 screen = Service<Input>().ScreenSize();
    const std::string name = "capture_" + ZTimeUtils::GetLocalStableDateTime().ToString("yyMMddhhmmss") + ".jpg";
    // The callback is empty, so nothing here learns when the picture is done. The size passed is
    // that of the whole screen.
    ZEventManager::Instance()->Send(
        GameEvents::ShareCaptureImage::Create(name, Callback<void(std::string)>(), true, screen.x, screen.y));
}

void OptionsMain::ShowOverlay() {
    const Handle<OverlayManager> overlays = OverlayManager::Instance();
    if (!overlays)
        return;
    // Declared outside the try block because the delayed Hide below needs the same token that was
    // passed to Show.
    std::string token;
    try {
        overlays->Show(OverlayType::Transparent, token, {}, false);
    } catch (const std::exception& busy) {
        // Another overlay is up; it keeps the screen.
        Log::Warning(std::string("Show: ") + busy.what());
        return;
    }
    // The token is captured by value since this method has long returned when the delay ends. The
    // manager is looked up again because it may be gone by then, for instance after a scene
    // change.
    Scheduler::Delay(overlaySeconds, {this, [token]() {
                                          if (const Handle<OverlayManager> shown = OverlayManager::Instance())
                                              Log::Guard([&] { shown->Hide(token); });
                                      }});
}

// OptionsAfterLoad

OptionsAfterLoad::OptionsAfterLoad() {
    Option& payLost = Add(Option::Kind::Switch, "支付", "TestPayLost", "测试异常补单");
    // The runtime is looked up on each read and write. Without one the switch reads as off and a
    // change is dropped.
    payLost.getSwitch = {this, []() {
                             const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance();
                             return runtime && runtime->IsTestPayLost;
                         }};
    payLost.setSwitch = {this, [](bool value) {
                             if (const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance())
                                 runtime->IsTestPayLost = value;
                         }};
    Option& group = Add(Option::Kind::Number, "用户信息", "UserABGroup", "用户分组");
    group.range = {0, 1};
    group.getNumber = {this, []() { return HasDocument() ? double(Player()->UserABGroup()) : 0.0; }};
    group.setNumber = {this, [](double value) {
                           if (HasDocument())
                               Player()->UserABGroup(int(value));
                       }};
    Option& tag = Add(Option::Kind::ReadOnly, "用户信息", "UserABTag", "用户Tag");
    tag.getText = {this,
                   []() { return HasDocument() ? std::to_string(Player()->UserAdGroupTag()) : std::string("0"); }};
    Option& adGroup = Add(Option::Kind::Number, "广告", "UserAdGroup", "用户广告组");
    adGroup.range = {1, 13};
    // Without player data this gives 0, which lies outside the range of 1 to 13 and so can't be
    // mistaken for a real group.
    adGroup.getNumber = {this, []() { return HasDocument() ? double(Player()->UserAdGroup()) : 0.0; }};
    adGroup.setNumber = {this, [](double value) {
                             if (HasDocument())
                                 Player()->UserAdGroup(int(value));
                         }};
    // Takes a pointer to a field, so both ad counters share one reader. The lambda captures
    // nothing and can be copied into the getters that outlive this constructor. Without player
    // data or ads data it returns 0.
    const auto adsCount = [](int32_t Data::AdsData::* field) {
        const Ref<ZAdsData> ads = HasDocument() ? ZStoreSections::Current().ads : nullptr;
        return ads ? double((*ads->_data).*field) : 0.0;
    };
    // The counterpart of adsCount: it finds the ads data anew, cuts the value to a whole number
    // and drops the write if there is no data.
    const auto setAdsCount = [](int32_t Data::AdsData::* field, double value) {
        if (const Ref<ZAdsData> ads = HasDocument() ? ZStoreSections::Current().ads : nullptr) {
            (*ads->_data).*field = int32_t(value);
            // Comes after the write so that listeners read the new count.
            ads->NotifyDataChange();
        }
    };
    // Despite its name, this edits the number of ads counted for the current day, not a limit. The
    // same holds for IntersDayMax and the interstitial count.
    Option& rewarded = Add(Option::Kind::Number, "广告", "AdDayMax", "激励广告计数");
    rewarded.range = {1, 50};
    rewarded.getNumber = {this, [adsCount]() { return adsCount(&Data::AdsData::currentDayAdsNumber); }};
    rewarded.setNumber = {this,
                          [setAdsCount](double value) { setAdsCount(&Data::AdsData::currentDayAdsNumber, value); }};
    Option& shown = Add(Option::Kind::Number, "广告", "IntersDayMax", "插屏广告计数");
    shown.range = {1, 50};
    shown.getNumber = {this, [adsCount]() { return adsCount(&Data::AdsData::currentDayInterstitialNumber); }};
    shown.setNumber = {
        this, [setAdsCount](double value) { setAdsCount(&Data::AdsData::currentDayInterstitialNumber, value); }};
    Option& cooldown = Add(Option::Kind::ReadOnly, "广告", "InterstitalCdState", "插屏CD状态");
    cooldown.getText = {this, []() {
                            const auto row = ZStrategyConfig::AdsStrategyConfig();
                            // The window runs from the last login and excludes its end: with a
                            // login at 1000 and a window of 600, server time 1599 is still inside
                            // and 1600 is not. A missing strategy row or player counts as outside.
                            const bool shortCooldown = HasDocument() && row &&
                                                       ZTimeUtils::ServerTime() - Player()->LastUserLoginTime() <
                                                           row->FirstLoginNoInterstitalAd;
                            return std::string(shortCooldown ? "变态状态" : "正常状态");
                        }};
    Option& noAds = Add(Option::Kind::ReadOnly, "广告", "NoAdsTime", "无广告状态");
    noAds.getText = {this, []() {
                         if (!HasDocument())
                             return std::string("0");
                         const auto row = ZStrategyConfig::AdsStrategyConfig();
                         const int64_t login = Player()->LastUserLoginTime();
                         // The end of the same window that InterstitalCdState tests. A login at 0
                         // with a window of 3600 shows 00:00:00 to 01:00:00 on 1970-01-01; without
                         // a strategy row both times are equal.
                         const int64_t end = login + (row ? row->FirstLoginNoInterstitalAd : 0);
                         return FormatUtc(login) + "---" + FormatUtc(end);
                     }};
    Option& inters = Add(Option::Kind::ReadOnly, "广告", "CurrentInterstitialAdState", "插屏广告状态");
    inters.getText = {this, []() {
                          const Handle<ZAdsManager> ads = ZAdsManager::Instance();
                          return ads ? ads->GetInterstitialState() : std::string();
                      }};
    Option& reward = Add(Option::Kind::ReadOnly, "广告", "CurrentRewardAdState", "奖励广告状态");
    reward.getText = {
        this,
        []() { return std::string(ZAdsManager::CheckCanPlayVideoAds(false, false) ? "广告已缓存" : "没下载到广告"); }};
    Option& test = Add(Option::Kind::Choice, "广告", "TestState", "广告状态替换");
    // The index is cast to TestAdReplace, so the order must follow that enum. Without an ads
    // manager the getter gives 0, the first entry, and a new choice is dropped.
    test.choices = {"Normal", "RewardInsteadInters", "IntersInsteadReward"};
    test.getChoice = {this, []() {
                          const Handle<ZAdsManager> ads = ZAdsManager::Instance();
                          return ads ? static_cast<int>(ads->TestState) : 0;
                      }};
    test.setChoice = {this, [](int value) {
                          if (const Handle<ZAdsManager> ads = ZAdsManager::Instance())
                              ads->TestState = static_cast<TestAdReplace>(value);
                      }};
    Add(Option::Kind::Button, "支付", "Buy", "测试").press = {
        this, []() { ZEventManager::Instance()->Send(GameEvents::IAP_BuyProduct::Create(1, SlotType::TestIap, 0)); }};
    Add(Option::Kind::Button, "操作", "打印", "上发模拟数据").press = {this, []() { SendTestRecharge(); }};
    Add(Option::Kind::Button, "广告", "TestInterstitialAd", "测试插屏状态").press = {
        this, []() { ZAdsManager::ShowInterstitial(SlotType::None, {}, {}); }};
    Add(Option::Kind::Button, "广告", "TestRewardAd", "测试奖励广告").press = {
        this, []() { ZAdsManager::ShowRewardVideo(SlotType::None, {}, {}); }};
}

// Sends a sample purchase to analytics only: nothing is bought and the player's data is not
// changed.
void SendTestRecharge() {
    Log::Info("当前文化: " + Culture::Current().language);
    const auto& rows = Config::Table<Config::IapStoreConfig>::Rows();
    if (rows.empty())
        return;
    // Any row would do as a sample, so the first is taken; an empty table has already ended the
    // call.
    const auto& row = rows.front();
    // The count of earlier purchases of this product. It is reported plus one, as if this purchase
    // had just been made: 2 earlier ones give "3", and no player data gives "1".
    const int bought = HasDocument() && Player()->iapData ? Player()->iapData->GetProductBuyCount(row->Id) : 0;
    // House and room are optional here, unlike in CompleteRoom: without a room the report still
    // goes out, with an empty room id.
    const Ref<ZHouseData> house = HasDocument() ? Player()->ownedHouses->currentHouse() : nullptr;
    const Ref<ZRoomData> room = house ? house->currentRoom() : nullptr;
    SorvellBI::RECHARGE(row->ProductIdentifierAndroid, "test", std::to_string(row->Id), "Test",
                        fmt::format("{}", row->PurchaseDollar), std::to_string(bought + 1), "1",
                        SorvellBI::GetCurBalance(), room ? std::to_string(room->id()) : std::string(),
                        HasDocument() ? std::to_string(Player()->GetLevel()) : std::string("0"), false);
}

// Keyed by scene name, so a renamed scene needs its key changed here. Each call makes new
// containers. Building OptionsMain only registers callbacks, so it can be done before any player
// data exists.
std::map<std::string, Ref<OptionContainer>> MakeSceneOptions() {
    return {{"main_scene", MakeRef<OptionsMain>()}, {"preloader_scene", MakeRef<OptionsPreloader>()}};
}
