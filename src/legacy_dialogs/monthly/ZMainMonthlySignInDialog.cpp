/*
 * Builds a month calendar of daily sign-in rewards, takes claims for today and for the monthly
 * bonus, and shows the bonus item in a separate reward dialog. Init lays out the whole grid from
 * the current config row and the sign-in data, then subscribes to two claim events. Clicks only
 * send request events; the calendar changes when MonthlySignInDataClaimed or
 * MonthlySignInBonusClaimed comes back, through OnDayClaimed and OnBonusClaimed. Both refresh the
 * labels first, then either close the dialog or leave it open for a further step. Cells are kept
 * in day order, and the later refresh relies on that.
 */
#include "legacy_dialogs/monthly/ZMainMonthlySignInDialog.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/time/DateTime.h"
#include "core/time/ZTimeUtils.h"
#include "events/Daily.h"
#include "events/PlayerData.h"
#include "live/ZLiveSections.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Selectables.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TreeBuilder.h"
#include "schema/tables/Daily.h"
#include "schema/tables/Home.h"
#include "schema/tables/Store.h"
#include "tables/Table.h"
#include "tables/ZGameTableTools.h"
#include "ui/effects/NumberAnim.h"
#include "ui/localization/ZLocalizationManager.h"

#include <fmt/format.h>

REGISTER_COMPONENT(MonthlySignInDayItem);
REGISTER_COMPONENT(ZMainMonthlySignInDialog);
REGISTER_COMPONENT(ZMainMonthlyRewardDialog);

namespace {

constexpr const char* dayRewardSlot = "animation";
constexpr const char* bonusSlot = "monthly";
constexpr const char* monthTitleKey = "TID_CODE_MONTH_NUM_";
// Feature days turn at this hour of UTC.
constexpr int featureDayStartHour = 5;

// Yields -1 for an index outside the list, so a month longer than its reward list still builds.
// InitNormal skips the icon for an item id of -1 and leaves the count badge alone for a count of
// -1.
int At(const std::vector<int32_t>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : -1;
}

Ref<Config::ItemConfig::Row> Item(int itemId) {
    return Config::Table<Config::ItemConfig>::FindBy_Id(itemId);
}

// An id without a config row gives `invalid`, so callers that test for furniture treat it as an
// ordinary item.
Common::ItemType TypeOf(int itemId) {
    const Ref<Config::ItemConfig::Row> item = Item(itemId);
    return item ? item->Type : Common::ItemType::invalid;
}

// Steps into the next month, goes to its first day and back one. For February: 1 February plus 31
// days lands in early March, and the day before 1 March is the 28th or 29th. Taking the year from
// `later` keeps December right.
int DaysInMonth(int year, int month) {
    // Any day 31 days after the first lies in the next month.
    const DateTime later = DateTime(year, month, 1).AddDays(31);
    return DateTime(later.Year(), later.Month(), 1).AddDays(-1).Day();
}

// Dereferences the section directly, so monthlySignIn must be set before a dialog using it is
// initialised or handles a claim event.
ZMonthlySignInData& SignInData() {
    return *ZLiveSections::Current().monthlySignIn;
}

// A missing component gives the origin, so the item animation events can still be sent when a cell
// or image is absent.
Vec3 WorldOf(const Component* component) {
    return component ? component->GetObject()->Position() : Vec3(0);
}

} // namespace

// MonthlySignInDayItem

void MonthlySignInDayItem::Describe(Description<MonthlySignInDayItem>& type) {
    type.Field("goClaimed", &MonthlySignInDayItem::goClaimed)
        .Field("txtCount", &MonthlySignInDayItem::txtCount)
        .Field("imgCountBg", &MonthlySignInDayItem::imgCountBg)
        .Field("imgItem", &MonthlySignInDayItem::imgItem)
        .Field("txtDay", &MonthlySignInDayItem::txtDay)
        .Field("goReward", &MonthlySignInDayItem::goReward)
        .Field("claimEffect", &MonthlySignInDayItem::claimEffect)
        .Handler("OnClick", &MonthlySignInDayItem::OnClick);
}

void MonthlySignInDayItem::OnCreated() {
    if (const Handle<UiButton> button = GetObject()->GetComponent<UiButton>())
        button->onClick.AddListener({this, &MonthlySignInDayItem::OnClick});
}

int MonthlySignInDayItem::Day() const {
    return _day;
}

// Filler cell for a day of the neighbouring month: it gets a number but no reward or claimed
// state. Its day number can equal today's, as OnClick compares only the number.
void MonthlySignInDayItem::InitEmpty(int day) {
    _day = day;
    if (txtDay)
        txtDay->text = std::to_string(day);
}

// Serves both the first fill and later refreshes. An itemId of 0 or less keeps the current icon,
// and a count below 1 keeps the current badge, which is how RefreshDaysList updates the claimed
// state without looking up rewards again.
void MonthlySignInDayItem::InitNormal(int day, bool claimed, int itemId, int count) {
    _day = day;
    ZLegacyDialog::SetActive(goClaimed, claimed);
    if (claimed && goClaimed)
        ZLegacyDialog::SetGrayScale(goClaimed->GetComponent<UiImage>(), true);
    ZLegacyDialog::SetActive(goReward, !claimed);
    if (txtDay)
        txtDay->text = std::to_string(day);
    if (itemId > 0)
        if (const Ref<Config::ItemConfig::Row> item = Item(itemId))
            ZLegacyDialog::SetPicture(imgItem, item->Icon);
    // The badge appears from two items up. A count of exactly 1 hides it explicitly, while 0 or -1
    // falls through both branches and changes nothing.
    if (count > 1) {
        if (txtCount) {
            txtCount->text = std::to_string(count);
            txtCount->GetObject()->SetActive(true);
        }
        if (imgCountBg)
            imgCountBg->GetObject()->SetActive(true);
    } else if (count == 1) {
        if (txtCount)
            txtCount->GetObject()->SetActive(false);
        if (imgCountBg)
            imgCountBg->GetObject()->SetActive(false);
    }
    // Every day up to today is greyed, today too while it waits to be claimed.
    if (day <= ZMonthlySignInData::Today())
        ZLegacyDialog::SetGrayScale(imgItem, true);
}

// Other days ignore the click. A claim is sent only with a runtime that is online; with no
// runtime, or offline, the player gets the warning instead. Nothing on the cell changes here, as
// the visible update waits for the claimed event.
void MonthlySignInDayItem::OnClick() {
    if (_day != ZMonthlySignInData::Today())
        return;
    const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance();
    if (runtime && !runtime->isOffline()) {
        GetEventComp().Send<GameEvents::MonthlySignIn>();
        return;
    }
    ZLegacyDialog::ShowMessage("TID_CODE_OFFLINE_WARNING_TEXT", {"TID_UI_CONFIRM"});
}

// The callback is handed to the animation, and OnDayClaimed uses it to decide whether the dialog
// closes.
void MonthlySignInDayItem::SetClaimed(Action callback) {
    ZLegacyDialog::SetActive(claimEffect, true);
    PlayAnimation(ClaimClip, std::move(callback));
}

// ZMainMonthlySignInDialog

void ZMainMonthlySignInDialog::Describe(Description<ZMainMonthlySignInDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("goDaysRoot", &ZMainMonthlySignInDialog::goDaysRoot)
        .Field("goDaysRootHigh", &ZMainMonthlySignInDialog::goDaysRootHigh)
        .Field("goDaysRootLow", &ZMainMonthlySignInDialog::goDaysRootLow)
        .Field("goWeekHigh", &ZMainMonthlySignInDialog::goWeekHigh)
        .Field("goWeekLow", &ZMainMonthlySignInDialog::goWeekLow)
        .Field("normalItemTemplate", &ZMainMonthlySignInDialog::normalItemTemplate)
        .Field("emptyItemTemplate", &ZMainMonthlySignInDialog::emptyItemTemplate)
        .Field("todayItemTemplate", &ZMainMonthlySignInDialog::todayItemTemplate)
        .Field("passedItemTemplate", &ZMainMonthlySignInDialog::passedItemTemplate)
        .Field("itemOffsetX", &ZMainMonthlySignInDialog::itemOffsetX)
        .Field("itemOffsetY", &ZMainMonthlySignInDialog::itemOffsetY)
        .Field("txtTitle", &ZMainMonthlySignInDialog::txtTitle)
        .Field("txtUnclaimable", &ZMainMonthlySignInDialog::txtUnclaimable)
        .Field("goUnclaimable", &ZMainMonthlySignInDialog::goUnclaimable)
        .Field("goClaimable", &ZMainMonthlySignInDialog::goClaimable)
        .Field("goClaimed", &ZMainMonthlySignInDialog::goClaimed)
        .Field("imgBonus", &ZMainMonthlySignInDialog::imgBonus)
        .Field("txtBonusCount", &ZMainMonthlySignInDialog::txtBonusCount)
        .Field("txtBonusClaimStat", &ZMainMonthlySignInDialog::txtBonusClaimStat)
        .Field("goClaimableEffect", &ZMainMonthlySignInDialog::goClaimableEffect)
        .Field("goClaimableEffect1", &ZMainMonthlySignInDialog::goClaimableEffect1)
        .Field("txtTimeLeft", &ZMainMonthlySignInDialog::txtTimeLeft)
        .Handler("ClaimBonus", &ZMainMonthlySignInDialog::ClaimBonus);
}

void ZMainMonthlySignInDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton("panel/bonus/claimable/claim", {this, &ZMainMonthlySignInDialog::ClaimBonus});
    WireButton("panel/close", {this, [this] { OnClose(); }});
}

void ZMainMonthlySignInDialog::InitForDailyTask(int dailyTaskId) {
    ZLegacyDialog::InitForDailyTask(dailyTaskId);
    Init();
}

void ZMainMonthlySignInDialog::InitByName() {
    Init();
}

// Finds the weekday of the 1st, counted from 0, which equals the number of filler cells before it.
// That is weekDay - today + 1 modulo 7; adding 36 instead of 1 gives the same remainder and keeps
// the sum positive even for day 31. With today the 15th on weekday 3: 3 - 15 + 36 = 24, and 24 % 7
// = 3 cells.
int ZMainMonthlySignInDialog::LeadingCells(int today, int weekDay) {
    return (weekDay - today + 36) % DaysPerWeek;
}

// Cells needed to complete the last week. 33 cells give 7 - 5 = 2; 35 give 7 - 0 = 7, which the
// outer remainder turns into 0 so that no empty extra row is added.
int ZMainMonthlySignInDialog::TrailingCells(int cells) {
    return (DaysPerWeek - cells % DaysPerWeek) % DaysPerWeek;
}

// The templates are switched off by Init, so the copy has to be activated here. Returns null
// without a template or root, and callers check for that.
Handle<MonthlySignInDayItem> ZMainMonthlySignInDialog::AddCell(const Handle<MonthlySignInDayItem>& templ) {
    if (!templ || !goDaysRoot)
        return nullptr;
    const Handle<SceneObject> copy = TreeBuilder::Clone(*templ->GetObject(), goDaysRoot.Get());
    copy->SetActive(true);
    return copy->GetComponent<MonthlySignInDayItem>();
}

// Columns run right and rows run down, hence the negative y. Index 9 is column 2 of row 1, at (2 *
// itemOffsetX, -itemOffsetY).
void ZMainMonthlySignInDialog::Place(const Handle<MonthlySignInDayItem>& cell, int index) {
    if (!cell)
        return;
    SceneObject& object = *cell->GetObject();
    object.localScale = Vec3(1);
    if (const Handle<RectTransform> rect = object.GetComponent<RectTransform>()) {
        const int row = index / DaysPerWeek;
        rect->anchoredPosition =
            Vec2(static_cast<float>(itemOffsetX * (index % DaysPerWeek)), -static_cast<float>(itemOffsetY * row));
    }
}

// Rebuilds the grid from scratch, so it may run again on an open dialog. The order matters: old
// cells go before new ones are cloned, and the row count is known only after the trailing cells
// are added.
void ZMainMonthlySignInDialog::Init() {
    for (const Handle<MonthlySignInDayItem>& templ :
         {normalItemTemplate, emptyItemTemplate, todayItemTemplate, passedItemTemplate})
        if (templ)
            templ->GetObject()->SetActive(false);

    // The calendar follows the refresh date rather than the device's date, so the title, month
    // length and today's cell all come from this one value.
    const DateTime date = ZTimeUtils::GetNormalRefreshTime();
    SetLabel(txtTitle, monthTitleKey + std::to_string(date.Month()));
    const Ref<Config::MonthlySignInConfig::Row> config = ZMonthlySignInData::CurrentConfig();
    const int length = DaysInMonth(date.Year(), date.Month());
    const DateTime previous = DateTime(date.Year(), date.Month(), 1).AddDays(-1);
    const int previousLength = previous.Day();
    const int today = date.Day();
    const int weekDay = date.DayOfWeek();

    // Every child of the root is destroyed before cloning starts, so the templates have to live
    // outside it. The lists and today handles are reset with them, since they refer to the old
    // cells.
    if (goDaysRoot)
        for (const Handle<SceneObject>& child : goDaysRoot->Children())
            child->DestroyImmediately();
    _allDayItems.clear();
    _thisMonthItems.clear();
    _todayItem = nullptr;
    _todayPassedItem = nullptr;

    ZMonthlySignInData& data = SignInData();
    const int leading = LeadingCells(today, weekDay);
    for (int i = 0; i < leading; ++i) {
        const Handle<MonthlySignInDayItem> cell = AddCell(emptyItemTemplate);
        // Numbers the tail of the previous month: with 30 days and 3 leading cells, i = 0, 1, 2
        // gives 28, 29, 30.
        if (cell)
            cell->InitEmpty(previousLength - leading + i + 1);
        Place(cell, static_cast<int>(_allDayItems.size()));
        // Null cells are stored too, because the list size is the next grid index; skipping one
        // would shift all later days.
        _allDayItems.push_back(cell);
    }
    for (int day = 1; day <= length; ++day) {
        const bool claimed = data.IsDayClaimed(day);
        // The reward lists are zero-based while days start at 1. Without a config row both values
        // are -1 and the cell keeps its template's icon and count.
        const int itemId = config ? At(config->DayItemId, day - 1) : -1;
        const int count = config ? At(config->DayItemNum, day - 1) : -1;
        const int index = static_cast<int>(_allDayItems.size());
        // Today gets two cells at the same index: this overlay, and below it a passed cell that is
        // revealed once the day is claimed. The overlay stays out of both lists, so it takes no
        // grid position and RefreshDaysList does not touch it.
        if (day == today) {
            _todayItem = AddCell(todayItemTemplate);
            if (_todayItem) {
                _todayItem->InitNormal(day, claimed, itemId, count);
                Place(_todayItem, index);
            }
        }
        const Handle<MonthlySignInDayItem> cell = AddCell(day <= today ? passedItemTemplate : normalItemTemplate);
        if (cell)
            cell->InitNormal(day, claimed, itemId, count);
        Place(cell, index);
        if (day == today) {
            _todayPassedItem = cell;
            // The overlay covers today's cell until it is claimed.
            if (cell && _todayItem)
                _todayItem->GetObject()->SetAsLastSibling();
            SetActive(_todayItem ? _todayItem->GetObject() : nullptr, !claimed);
            SetActive(cell ? cell->GetObject() : nullptr, claimed);
        }
        _allDayItems.push_back(cell);
        _thisMonthItems.push_back(cell);
    }
    const int trailing = TrailingCells(static_cast<int>(_allDayItems.size()));
    for (int i = 1; i <= trailing; ++i) {
        const Handle<MonthlySignInDayItem> cell = AddCell(emptyItemTemplate);
        if (cell)
            cell->InitEmpty(i);
        Place(cell, static_cast<int>(_allDayItems.size()));
        _allDayItems.push_back(cell);
    }

    // A sixth row moves the grid to the high anchor and swaps the week header. A 31-day month
    // after 5 leading cells has 36, is filled up to 42 and needs six rows; a 30-day month with the
    // same start fits in 35.
    const bool high = static_cast<int>(_allDayItems.size()) > FiveWeeks;
    const Handle<SceneObject> anchor = high ? goDaysRootHigh : goDaysRootLow;
    if (goDaysRoot && anchor) {
        const Handle<RectTransform> root = goDaysRoot->GetComponent<RectTransform>();
        const Handle<RectTransform> place = anchor->GetComponent<RectTransform>();
        if (root && place)
            root->anchoredPosition = place->anchoredPosition;
        else
            goDaysRoot->localPosition = anchor->localPosition;
    }
    SetActive(goWeekHigh, high);
    SetActive(goWeekLow, !high);

    RefreshBonus();
    RefreshTimeLeft();
    // Listeners are added once per dialog, however often Init runs. A second registration would
    // handle each claim twice and start its animations twice.
    if (!_listening) {
        _listening = true;
        GetEventComp().Listen<GameEvents::MonthlySignInDataClaimed>(
            {this, [this](GameEvents::MonthlySignInDataClaimed* claimed) {
                 OnDayClaimed(claimed->claimedDay, claimed->itemId);
             }});
        GetEventComp().Listen<GameEvents::MonthlySignInBonusClaimed>(
            {this, [this](GameEvents::MonthlySignInBonusClaimed* claimed) { OnBonusClaimed(claimed->itemId); }});
    }
}

// Position in _thisMonthItems is the day minus one, so the counter advances past null cells as
// well. Passing -1 twice leaves icons and counts as Init set them.
void ZMainMonthlySignInDialog::RefreshDaysList() {
    ZMonthlySignInData& data = SignInData();
    int day = 1;
    for (const Handle<MonthlySignInDayItem>& cell : _thisMonthItems) {
        if (cell)
            cell->InitNormal(day, data.IsDayClaimed(day), -1, -1);
        ++day;
    }
}

// Claimable is tested before claimed, so the claimed text appears only while MonthlyBonusClaimable
// still holds after the claim. With 20 sign-ins needed and 12 made, the progress label gets 12 and
// 20 and the status label gets the 8 remaining. Without a config row the needed count is 0 and the
// bonus picture stays as it was.
void ZMainMonthlySignInDialog::RefreshBonus() {
    ZMonthlySignInData& data = SignInData();
    const Ref<Config::MonthlySignInConfig::Row> config = ZMonthlySignInData::CurrentConfig();
    const bool claimed = data.MonthlyBonusClaimed();
    const bool claimable = data.MonthlyBonusClaimable();
    const int needed = config ? config->MinSignInTimes : 0;
    SetActive(goClaimed, claimed);
    SetActive(goClaimable, claimable && !claimed);
    SetActive(goUnclaimable, !claimable);
    SetLabel(txtUnclaimable, "TID_CODE_MONTH_REWARD_PROCESS", std::vector<FormatValue>{data.ClaimedCount(), needed});
    if (config) {
        SetPicture(imgBonus, config->MonthlyItemIcon);
        if (txtBonusCount) {
            txtBonusCount->text = std::to_string(config->MonthlyItemNum);
            txtBonusCount->GetObject()->SetActive(config->MonthlyItemNum > 1);
        }
    }
    // Both effects start switched off, so only the claimable and unclaimed branch leaves them
    // running.
    SetActive(goClaimableEffect, false);
    SetActive(goClaimableEffect1, false);
    if (!claimable) {
        SetLabel(txtBonusClaimStat, "TID_CODE_MONTHLY_TOTAL_REWARD_DESC1",
                 static_cast<int32_t>(needed - data.ClaimedCount()));
    } else if (claimed) {
        SetLabel(txtBonusClaimStat, "TID_CODE_MONTHLY_TOTAL_REWARD_DESC2");
    } else {
        SetLabel(txtBonusClaimStat, "TID_CODE_MONTHLY_TOTAL_REWARD_DESC3");
        SetActive(goClaimableEffect, true);
        SetActive(goClaimableEffect1, true);
    }
}

// The current feature day ends at the start hour of the following UTC date. For a feature date of
// 10 March that is 11 March 05:00 UTC, shown as 07:00 on a device two hours ahead. The kind must
// be set to UTC before converting to local time.
DateTime ZMainMonthlySignInDialog::NextLocalReset(const DateTime& featureDate) {
    return featureDate.Date().AddDays(1).AddHours(featureDayStartHour).WithKind(DateTimeKind::Utc).ToLocalTime();
}

std::string ZMainMonthlySignInDialog::TimeLeftKey(bool todayClaimed, bool sameDay) {
    if (todayClaimed)
        return sameDay ? "TID_CODE_COME_TOMORROW_MONTHLY" : "TID_CODE_COME_TOMORROW_MONTHLY_2";
    return sameDay ? "TID_CODE_SIGN_IN_RESET_TODAY" : "TID_CODE_SIGN_IN_RESET_TOMORROW";
}

// On that same device, 03:00 on 11 March still belongs to feature day 10, so the 07:00 reset falls
// on the same local day. At 20:00 the next reset is on 12 March and the other text is chosen.
// Comparing day numbers is enough because the reset is never as far as a month away.
void ZMainMonthlySignInDialog::RefreshTimeLeft() {
    const DateTime reset = NextLocalReset(ZTimeUtils::GetNormalRefreshTime());
    const std::string time = fmt::format("{:02}:{:02}", reset.Hour(), reset.Minute());
    const bool sameDay = reset.Day() == ZTimeUtils::GetLocalStableDateTime().Day();
    const bool claimed = SignInData().IsDayClaimed(ZMonthlySignInData::Today());
    SetLabel(txtTimeLeft, TimeLeftKey(claimed, sameDay), time);
}

void ZMainMonthlySignInDialog::ClaimBonus() {
    GetEventComp().Send<GameEvents::ClaimMonthlySignInBonus>();
}

// Swaps the overlay for the passed cell, which Init hid while the day was unclaimed, and plays its
// claim animation. The refreshes come first so that the cell already shows its claimed state when
// revealed. Without a passed cell nothing is animated and the dialog stays open.
void ZMainMonthlySignInDialog::OnDayClaimed(int claimedDay, int itemId) {
    RefreshDaysList();
    RefreshBonus();
    RefreshTimeLeft();
    SetActive(_todayItem ? _todayItem->GetObject() : nullptr, false);
    if (!_todayPassedItem)
        return;
    _todayPassedItem->GetObject()->SetActive(true);
    _todayPassedItem->SetClaimed(
        {this, [this, itemId] {
             ZMonthlySignInData& data = SignInData();
             // Runs as the animation's callback and reads the bonus state then. With no bonus
             // waiting, the item is sent off from the cell's position and the dialog closes.
             // Otherwise the dialog stays open, with the bonus highlighted, so the player can
             // claim it.
             if (!data.MonthlyBonusClaimable() || data.MonthlyBonusClaimed()) {
                 GetEventComp().Send(GameEvents::UserAddItemWithAnim::Create(itemId, 0, dayRewardSlot,
                                                                             WorldOf(_todayPassedItem.Get())));
                 OnClose();
                 return;
             }
             SetActive(goClaimableEffect, true);
             SetActive(goClaimableEffect1, true);
             GetEventComp().Send(GameEvents::UserResSyncAnim::Create<LabelUpdateAnimCommon>(TypeOf(itemId), true));
         }});
}

// A furniture bonus only refreshes the labels: the dialog stays open and no item animation is
// sent. Any other type, including an unknown id, is animated from the bonus picture and closes the
// dialog.
void ZMainMonthlySignInDialog::OnBonusClaimed(int itemId) {
    RefreshBonus();
    RefreshTimeLeft();
    if (TypeOf(itemId) == Common::ItemType::furniture)
        return;
    GetEventComp().Send(GameEvents::UserAddItemWithAnim::Create(itemId, 0, bonusSlot, WorldOf(imgBonus.Get())));
    OnClose();
}

const std::vector<Handle<MonthlySignInDayItem>>& ZMainMonthlySignInDialog::AllDayItems() const {
    return _allDayItems;
}

Handle<MonthlySignInDayItem> ZMainMonthlySignInDialog::TodayItem() const {
    return _todayItem;
}

Handle<MonthlySignInDayItem> ZMainMonthlySignInDialog::TodayPassedItem() const {
    return _todayPassedItem;
}

// ZMainMonthlyRewardDialog

void ZMainMonthlyRewardDialog::Describe(Description<ZMainMonthlyRewardDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("imgItem", &ZMainMonthlyRewardDialog::imgItem)
        .Field("txtDesc", &ZMainMonthlyRewardDialog::txtDesc);
}

void ZMainMonthlyRewardDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton("panel/ok", {this, [this] { OnClose(); }});
    WireButton("panel/close", {this, [this] { OnClose(); }});
}

// Without a config row for the current month the dialog keeps its default picture and text.
void ZMainMonthlyRewardDialog::InitByName() {
    if (const Ref<Config::MonthlySignInConfig::Row> config = ZMonthlySignInData::CurrentConfig())
        Init(config->MonthlyItemId, config->MonthlyItemIcon);
}

// The picture is set for any item, but the description is written only for furniture, since it
// names the house and room the piece belongs to.
void ZMainMonthlyRewardDialog::Init(int itemId, std::string itemIcon) {
    SetPicture(imgItem, itemIcon);
    const Ref<Config::ItemConfig::Row> item = Item(itemId);
    if (!item || item->Type != Common::ItemType::furniture)
        return;
    // For furniture, TypeParam holds the furniture id as text. The lookups climb from furniture to
    // group, room and house, and a missing link makes the later ones null instead of failing.
    const int furnitureId = std::atoi(item->TypeParam.c_str());
    const Ref<Config::FurnitureGroupConfig::Row> group = ZGameTableTools::FindGroupForFurniture(furnitureId);
    const Ref<Config::RoomConfig::Row> room = group ? ZGameTableTools::FindRoomForFurnitureGroup(group->Id) : nullptr;
    const Ref<Config::HouseConfig::Row> house = room ? ZGameTableTools::FindHouseForRoom(room->Id) : nullptr;
    const Ref<Config::FurnitureConfig::Row> furniture = Config::Table<Config::FurnitureConfig>::FindBy_Id(furnitureId);
    const auto title = [](const std::string& key) { return LocalizationUtil::Translate(key); };
    // The values are passed in the order furniture, house, room, which the translated text's
    // placeholders must match.
    SetLabel(txtDesc, "TID_CODE_MONTHLY_REWARD_FURNITURE_DESC",
             std::vector<FormatValue>{title(furniture ? furniture->Title : std::string()),
                                      title(house ? house->Title : std::string()),
                                      title(room ? room->Title : std::string())});
}
