/*
 * Runs four popups: one that refills energy with a booster or gems, one that counts down unlimited
 * energy, one that claims gems for a watched video, and one that shows a room's beauty progress.
 * Each popup reads player data and config rows afresh when it draws itself and leaves its widgets
 * alone when the data it needs is missing. The popups change no balance directly except for
 * spending a booster; grants, gem charges and the move towards a level go out as events on the
 * event manager. An action that ends a popup is handed to the pop as a callback, so it captures
 * plain values instead of the dialog. Closing checks keep a second tap from starting the same
 * action twice.
 */
#include "legacy_dialogs/energy/ZMainEnergyDetailsDialog.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "events/Match3.h"
#include "events/PlayerData.h"
#include "events/Sharing.h"
#include "home/ZHouseData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Common.h"
#include "schema/tables/Game.h"
#include "schema/tables/Home.h"
#include "schema/tables/Store.h"
#include "tables/Table.h"
#include "ui/dialogs/ZUIManager.h"

#include <fmt/format.h>

#include <utility>

REGISTER_COMPONENT(ZMainEnergyDetailsDialog);
REGISTER_COMPONENT(ZMainEnergyUnlimitedDialog);
REGISTER_COMPONENT(ZMainVideoRewardDialog);
REGISTER_COMPONENT(ZMainBeautyDetailDialog);

namespace {

// The rewarded video window's claim button, which the template places beside the watch-again button.
constexpr const char* receivePath = "panel/receive";

// Kept in the dialog as a plain int. kFull is the state in which nothing is left to refill: the
// confirm button then moves on to the level, and the countdown is hidden.
enum EnergyStatus { kFull = 0, kPartly = 1, kEmpty = 2 };

// The global settings sit in the row with id 1. The result can be null, so callers test it before
// reading the maximum energy or the refill price.
Ref<Config::GameConfig::Row> GameSettings() {
    return Config::Table<Config::GameConfig>::FindBy_Id(1);
}

// Falls back to level 1 while no player data is loaded, so the result can go straight into an
// event.
int PlayerLevel() {
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    return user ? user->GetLevel() : 1;
}

// Switches the image component itself and leaves its scene object active. A widget the template
// doesn't have is skipped.
void EnableGraphic(const Handle<UiImage>& image, bool enabled) {
    if (image)
        image->SetEnabled(enabled);
}

// Grants the energy missing to the maximum, flying from the middle of the screen.
void GrantMissingEnergy() {
    const Handle<ZEventManager> bus = ZEventManager::Instance();
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    const Ref<Config::GameConfig::Row> settings = GameSettings();
    if (!bus || !user || !user->ZEnergyData || !settings)
        return;
    // The amount is worked out when the grant happens, not when the player tapped, so energy
    // regained in between is not added twice. With a maximum of 5 and 2 left, the event carries 3.
    bus->Send(GameEvents::UserAddItemWithAnim::Create(Common::ItemType::energy,
                                                      settings->MaxEnergy - user->ZEnergyData->curValue(),
                                                      ZMainEnergyDetailsDialog::GrantSlot, Vec3(0, 0, 0)));
}

// Pops the dialog and runs `then` once it is gone, or at once when there is no stack.
void PopThen(ZGameDialogBase& dialog, Action then) {
    if (const Handle<ZUIManager> manager = ZUIManager::Instance())
        manager->PopDialog(Handle<ZGameDialogBase>(&dialog), std::move(then));
}

} // namespace

// ZMainEnergyDetailsDialog

void ZMainEnergyDetailsDialog::Describe(Description<ZMainEnergyDetailsDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("title", &ZMainEnergyDetailsDialog::title)
        .Field("fullEnergyIcon", &ZMainEnergyDetailsDialog::fullEnergyIcon)
        .Field("nonFullNonEmptyEnergyIcon", &ZMainEnergyDetailsDialog::nonFullNonEmptyEnergyIcon)
        .Field("emptyEnergyIcon", &ZMainEnergyDetailsDialog::emptyEnergyIcon)
        .Field("desc", &ZMainEnergyDetailsDialog::desc)
        .Field("cdTimeGroup", &ZMainEnergyDetailsDialog::cdTimeGroup)
        .Field("cdTime", &ZMainEnergyDetailsDialog::cdTime)
        .Field("boosterEnergyCount", &ZMainEnergyDetailsDialog::boosterEnergyCount)
        .Field("boosterEnergyIcon", &ZMainEnergyDetailsDialog::boosterEnergyIcon)
        .Field("boosterEnergyCheckIcon", &ZMainEnergyDetailsDialog::boosterEnergyCheckIcon)
        .Field("buttonText", &ZMainEnergyDetailsDialog::buttonText)
        .Field("buttonBuyGroup", &ZMainEnergyDetailsDialog::buttonBuyGroup)
        .Field("buttonBuyText", &ZMainEnergyDetailsDialog::buttonBuyText)
        .Handler("OnCheckFullEnergy", &ZMainEnergyDetailsDialog::OnCheckFullEnergy)
        .Handler("OnConfirm", &ZMainEnergyDetailsDialog::OnConfirm)
        .Handler("OnClose", &ZMainEnergyDetailsDialog::OnClose);
}

// The buttons are found by their path in the template, so renaming one of these nodes there means
// changing the path here as well.
void ZMainEnergyDetailsDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton("panel/booster", {this, &ZMainEnergyDetailsDialog::OnCheckFullEnergy});
    WireButton("panel/confirm", {this, &ZMainEnergyDetailsDialog::OnConfirm});
    WireButton("panel/close", {this, [this] { OnClose(); }});
}

void ZMainEnergyDetailsDialog::OnViewStarted() {
    ZLegacyDialog::OnViewStarted();
    // A property hands its value to a new listener at once, so the view is fresh right after the start.
    GetEventComp().Listen<UserDataProps::Energy>({this, [this] { OnEnergyChanged(); }});
}

// Opening by name needs no arguments, since everything shown comes from the player's data.
void ZMainEnergyDetailsDialog::InitByName() {
    Init();
}

// Both steps end in UpdateButton. The second one runs it again after choosing the booster, so the
// button matches both the energy state and the selection even when the first step returned early
// for lack of energy data.
void ZMainEnergyDetailsDialog::Init() {
    UpdateUi();
    InitBoosterEnergyUi();
}

Ref<::ZEnergyData> ZMainEnergyDetailsDialog::EnergyData() const {
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    return user ? user->ZEnergyData : nullptr;
}

// Redraws only the energy part. The booster choice stays as the player left it, because
// InitBoosterEnergyUi, which would reset it, is not run again.
void ZMainEnergyDetailsDialog::OnEnergyChanged() {
    UpdateUi();
}

// Sorts the energy into one of three states and draws the title, text and icons from it. The test
// for full comes first, so only energy below full is split into partly filled (above 0) and empty.
// Exactly one of the three icons is enabled afterwards.
void ZMainEnergyDetailsDialog::UpdateUi() {
    const Ref<::ZEnergyData> energy = EnergyData();
    if (!energy)
        return;
    if (energy->hasFullEnergy())
        _status = kFull;
    else
        _status = energy->curValue() > 0 ? kPartly : kEmpty;
    const bool full = _status == kFull;
    SetLabel(title, full ? "TID_UI_ENERGY_FULL" : "TID_UI_REFILL_ENERGY");
    SetLabel(desc, full ? "TID_UI_ENERGY_FULL_DESC" : "TID_UI_REFILL_ENERGY_DESC");
    EnableGraphic(fullEnergyIcon, _status == kFull);
    EnableGraphic(nonFullNonEmptyEnergyIcon, _status == kPartly);
    EnableGraphic(emptyEnergyIcon, _status == kEmpty);
    UpdateButton();
}

// Missing player or match data counts as no boosters, which sends the dialog down the gem route.
int ZMainEnergyDetailsDialog::BoosterStock() const {
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    return user && user->m3UserData ? user->m3UserData->GetBoosterCount(BOOSTER_ENERGY_ID) : 0;
}

// Draws the booster slot and preselects the booster whenever the player owns one. With 3 in stock
// the count reads "3", the normal icon shows and the check mark is on; with none the count is
// hidden, the unlock icon shows and the check mark is off.
void ZMainEnergyDetailsDialog::InitBoosterEnergyUi() {
    const int stock = BoosterStock();
    const Ref<Config::BoosterConfig::Row> booster = Config::Table<Config::BoosterConfig>::FindBy_Id(BOOSTER_ENERGY_ID);
    // The config row only fills in a sprite name that is still empty, so a name that is already
    // set wins.
    if (booster && _boosterEnergyResourceSprite.empty())
        _boosterEnergyResourceSprite = booster->Resource;
    if (booster && _boosterEnergyUnlockSprite.empty())
        _boosterEnergyUnlockSprite = booster->UnlockResource;
    if (boosterEnergyCount) {
        boosterEnergyCount->SetEnabled(stock > 0);
        if (stock > 0)
            SetRawText(boosterEnergyCount, std::to_string(stock));
    }
    SetPicture(boosterEnergyIcon, stock > 0 ? _boosterEnergyResourceSprite : _boosterEnergyUnlockSprite);
    _boosterEnergySelected = stock > 0;
    EnableGraphic(boosterEnergyCheckIcon, _boosterEnergySelected);
    UpdateButton();
}

// Chooses between a plain label and the gem price, which are never enabled together. Full energy
// shows the go label, even with a booster checked; a checked booster that is in stock shows the
// refill label; anything else shows the price.
void ZMainEnergyDetailsDialog::UpdateButton() {
    // The stock is read again here because the selection flag alone doesn't show whether the
    // booster is still there.
    const bool useLabel = _status == kFull || (_boosterEnergySelected && BoosterStock() > 0);
    if (buttonText)
        buttonText->SetEnabled(useLabel);
    SetActive(buttonBuyGroup, !useLabel);
    if (useLabel) {
        SetLabel(buttonText, _status == kFull ? "TID_CODE_ENERGY_GO" : "TID_CODE_RIFILL_NOW");
        return;
    }
    const Ref<Config::GameConfig::Row> settings = GameSettings();
    SetRawText(buttonBuyText, std::to_string(settings ? settings->RefillEnergyPrice : 0));
}

// Without stock the tap only shows a tip and leaves the selection alone, so a booster the player
// doesn't own can't be checked. With stock each tap flips between paying by booster and paying by
// gems.
void ZMainEnergyDetailsDialog::OnCheckFullEnergy() {
    if (BoosterStock() <= 0) {
        ShowTip("TID_CODE_GET_RIFILL_ENERGY_BOOSTER");
        return;
    }
    _boosterEnergySelected = !_boosterEnergySelected;
    EnableGraphic(boosterEnergyCheckIcon, _boosterEnergySelected);
    UpdateButton();
}

void ZMainEnergyDetailsDialog::OnConfirm() {
    if (isClosing())
        return;
    // Both values are copied before the pop because the callback can't read the dialog's members
    // any more. They fix the route the player saw when tapping: go on, booster or gems.
    const int status = _status;
    const bool useBooster = _boosterEnergySelected && BoosterStock() > 0;
    // The dialog is gone when the callback runs; the game's logic owns what follows.
    PopThen(*this, {Unowned, [status, useBooster] {
                        const Ref<ZUserData> user = ZGameRuntime::UserData();
                        const Handle<ZEventManager> events = ZEventManager::Instance();
                        if (!user || !events)
                            return;
                        if (status == kFull) {
                            events->Send(GameEvents::ErasePrepare::Create(user->GetLevel()));
                            return;
                        }
                        // Captures nothing and calls a free function, so the payment callback
                        // below can hold a copy that outlives this one.
                        const auto giveFull = [] { GrantMissingEnergy(); };
                        if (useBooster) {
                            // The booster is spent first, and energy is granted only if that
                            // succeeded. If it fails, nothing is granted and the player is not
                            // switched over to paying with gems.
                            if (user->m3UserData && user->m3UserData->CostBooster(BOOSTER_ENERGY_ID, 1))
                                giveFull();
                            return;
                        }
                        const Ref<Config::GameConfig::Row> settings = GameSettings();
                        // The gem charge answers through the callback, so the grant waits for a
                        // positive result. Without a settings row the price is 0, and
                        // GrantMissingEnergy then returns without sending anything.
                        events->Send(GameEvents::UserCheckAndCostItem::Create(
                            Common::ItemType::gem, settings ? settings->RefillEnergyPrice : 0,
                            {Unowned,
                             [giveFull](bool paid) {
                                 if (paid)
                                     giveFull();
                             }},
                            RefillSlot, true));
                    }});
}

void ZMainEnergyDetailsDialog::GiveUserFullEnergy() {
    GrantMissingEnergy();
}

// Pops with an empty callback, so leaving this way neither spends nor grants anything.
void ZMainEnergyDetailsDialog::OnClose() {
    if (!isClosing())
        PopThen(*this, {});
}

// The countdown text is rewritten each frame while energy is below full. The group is switched
// only when its state differs from the wanted one, which avoids a needless call per frame.
void ZMainEnergyDetailsDialog::OnFrame() {
    ZLegacyDialog::OnFrame();
    const bool counting = _status != kFull;
    if (cdTimeGroup && cdTimeGroup->IsActiveSelf() != counting)
        cdTimeGroup->SetActive(counting);
    if (counting)
        SetRawText(cdTime, ZEnergyTimeFormatUtils::UpdateHeartCdTime());
}

int ZMainEnergyDetailsDialog::status() const {
    return _status;
}

bool ZMainEnergyDetailsDialog::boosterEnergySelected() const {
    return _boosterEnergySelected;
}

// ZMainEnergyUnlimitedDialog

void ZMainEnergyUnlimitedDialog::Describe(Description<ZMainEnergyUnlimitedDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("unlimitedEnergyRemainingTime", &ZMainEnergyUnlimitedDialog::unlimitedEnergyRemainingTime)
        .Handler("OnGo", &ZMainEnergyUnlimitedDialog::OnGo);
}

void ZMainEnergyUnlimitedDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton("panel/go", {this, &ZMainEnergyUnlimitedDialog::OnGo});
    WireButton("panel/close", {this, [this] { OnClose(); }});
}

// The remaining time is fetched anew each frame, so the dialog keeps no timer of its own.
void ZMainEnergyUnlimitedDialog::OnFrame() {
    ZLegacyDialog::OnFrame();
    SetRawText(unlimitedEnergyRemainingTime, ZEnergyTimeFormatUtils::UpdateUnlimitedRemainTime());
}

void ZMainEnergyUnlimitedDialog::OnGo() {
    if (isClosing())
        return;
    // The level is looked up inside the callback, after the pop, so nothing from this dialog has
    // to be captured.
    PopThen(*this, {Unowned, [] {
                        if (const Handle<ZEventManager> bus = ZEventManager::Instance())
                            bus->Send(GameEvents::ErasePrepare::Create(PlayerLevel()));
                    }});
}

// ZMainVideoRewardDialog

void ZMainVideoRewardDialog::Describe(Description<ZMainVideoRewardDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("uiPriceIcon", &ZMainVideoRewardDialog::uiPriceIcon)
        .Field("uiPriceNumber", &ZMainVideoRewardDialog::uiPriceNumber)
        .Field("uiRemainingTimes", &ZMainVideoRewardDialog::uiRemainingTimes)
        .Field("uiReceiveAndWatchGo", &ZMainVideoRewardDialog::uiReceiveAndWatchGo)
        .Handler("onReceive", &ZMainVideoRewardDialog::onReceive)
        .Handler("onReceiveAndWatch", &ZMainVideoRewardDialog::onReceiveAndWatch)
        .Handler("OnClose", &ZMainVideoRewardDialog::OnClose);
}

void ZMainVideoRewardDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton(receivePath, {this, &ZMainVideoRewardDialog::onReceive});
    WireButton("panel/watchAgain", {this, &ZMainVideoRewardDialog::onReceiveAndWatch});
    WireButton("panel/close", {this, [this] { OnClose(); }});
}

// Opened by name, the dialog shows "x5" with no videos remaining, so only the claim button is
// offered.
void ZMainVideoRewardDialog::InitByName() {
    init("ui/theme/gem", 5, 0);
}

// Draws the reward and decides whether another video can be offered. With 2 times remaining, the
// counter and the watch-again button show; with 0 both are hidden and the claim button is centred.
void ZMainVideoRewardDialog::init(const std::string& priceIconSprite, int priceNumber, int remainingTimes) {
    SetPicture(uiPriceIcon, priceIconSprite);
    SetRawText(uiPriceNumber, "x" + std::to_string(priceNumber));
    const bool more = remainingTimes > 0;
    if (uiRemainingTimes) {
        uiRemainingTimes->GetObject()->SetActive(more);
        if (more)
            SetLabel(uiRemainingTimes, "TID_CODE_REMAINING_VIDEO_TIME", remainingTimes);
    }
    SetActive(uiReceiveAndWatchGo, more);
    // Alone, the claim button takes the middle of the row it shares with the watch-again button.
    const Handle<SceneObject> receive = GetObject()->Find(receivePath);
    if (const Handle<RectTransform> rect = receive ? receive->GetComponent<RectTransform>() : nullptr) {
        if (!more)
            rect->anchoredPosition.x = 0;
    }
}

void ZMainVideoRewardDialog::onReceive() {
    close(false);
}

void ZMainVideoRewardDialog::onReceiveAndWatch() {
    close(true);
}

void ZMainVideoRewardDialog::OnClose() {
    close(false);
}

// The back key goes through the same claim as the buttons, so leaving the dialog this way still
// collects the reward.
void ZMainVideoRewardDialog::OnBackKey() {
    close(false);
}

void ZMainVideoRewardDialog::close(bool watchAgain) {
    // One claim per watched advert, however many ways out are pressed at once.
    if (_claimed || isClosing())
        return;
    // Set before the pop, so a second press arriving while the dialog is going away is turned back
    // by the check above. The event then tells the receiver through watchAgain whether the player
    // also asked for another video.
    _claimed = true;
    PopThen(*this, {Unowned, [watchAgain] {
                        if (const Handle<ZEventManager> bus = ZEventManager::Instance())
                            bus->Send(GameEvents::ZGA_ClaimRvGemRewards::Create(watchAgain));
                    }});
}

// ZMainBeautyDetailDialog

void ZMainBeautyDetailDialog::NextRoomLocked::Describe(Description<NextRoomLocked>& type) {
    type.Field("root", &NextRoomLocked::root)
        .Field("progressBar", &NextRoomLocked::progressBar)
        .Field("beautyDesc", &NextRoomLocked::beautyDesc);
}

void ZMainBeautyDetailDialog::NextRoomUnlocked::Describe(Description<NextRoomUnlocked>& type) {
    type.Field("root", &NextRoomUnlocked::root)
        .Field("beautyDesc", &NextRoomUnlocked::beautyDesc)
        .Field("icon", &NextRoomUnlocked::icon)
        .Field("decoratedIcon", &NextRoomUnlocked::decoratedIcon);
}

void ZMainBeautyDetailDialog::Describe(Description<ZMainBeautyDetailDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("locked", &ZMainBeautyDetailDialog::locked)
        .Field("unlocked", &ZMainBeautyDetailDialog::unlocked)
        .Field("descText", &ZMainBeautyDetailDialog::descText);
}

void ZMainBeautyDetailDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton("panel/ok", {this, [this] { OnClose(); }});
    WireButton("panel/close", {this, [this] { OnClose(); }});
}

void ZMainBeautyDetailDialog::InitByName() {
    Init();
}

// Shows one of two panels for the current room: progress towards the next room, or the finished
// state. Each link from player to room may be null, and without a room the panels stay as they
// were.
void ZMainBeautyDetailDialog::Init() {
    const Ref<ZUserData> user = ZGameRuntime::UserData();
    const Ref<ZOwnedHousesData> houses = user ? user->ownedHouses : nullptr;
    const Ref<ZHouseData> house = houses ? houses->currentHouse() : nullptr;
    const Ref<ZRoomData> room = house ? house->currentRoom() : nullptr;
    if (!room)
        return;
    // houses needs no test of its own here, because a room can only have been found through it.
    // The last room counts as done whatever its beauty, as no next room is left to work towards.
    const bool done = room->IsBeautyEnough() || houses->isRoomTheLastOne(room->entry());
    SetActive(unlocked.root, done);
    SetActive(locked.root, !done);
    SetLabel(descText, "TID_UI_BEAUTY_VALUE_DESC");
    const int32_t beauty = room->beautyValue();
    if (done) {
        SetRawText(unlocked.beautyDesc, std::to_string(beauty));
        // Within the finished state, a decorated room swaps the icon and replaces the general
        // description set above with the one for everything unlocked.
        const bool decorated = room->decorated();
        if (unlocked.icon)
            unlocked.icon->GetObject()->SetActive(!decorated);
        if (unlocked.decoratedIcon)
            unlocked.decoratedIcon->GetObject()->SetActive(decorated);
        if (decorated)
            SetLabel(descText, "TID_UI_BEAUTY_VALUE_DESC_ALL_UNLOCKED");
        return;
    }
    const int32_t next = room->entry() ? room->entry()->BeautyNextRoom : 0;
    SetRawText(locked.beautyDesc, fmt::format("{0} / {1}", beauty, next));
    if (!locked.progressBar)
        return;
    // The fill mode is set here, so the bar doesn't depend on how the template configured the
    // image.
    locked.progressBar->type = ImageType::Filled;
    locked.progressBar->fillMethod = FillMethod::Horizontal;
    // The casts keep the fraction, which integer division would drop: beauty 30 of 120 fills 0.25
    // of the bar. A target of 0, also used when the room has no config entry, shows a full bar
    // instead of dividing by zero.
    locked.progressBar->fillAmount = next > 0 ? static_cast<float>(beauty) / static_cast<float>(next) : 1.0f;
}
