/*
 * Splits a player's mails into a system tab and a friends tab and lets the player read and collect
 * them. The dialog hands each page its list, the page draws rows from a hidden template, and a row
 * either collects its mail at once or opens a detail dialog that collects through that row.
 * Collecting ends in the page, which checks friend energy against the maximum and the daily limit,
 * drops accepted mails from its list and sends their ids in an event. A page needs its list before
 * it starts, since starting reports the ids as read.
 */
#include "legacy_dialogs/mail/ZMainInboxDialog.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/time/DateTime.h"
#include "core/time/ZTimeUtils.h"
#include "core/utils/GameUtils.h"
#include "events/Daily.h"
#include "events/Framework.h"
#include "live/ZLiveSections.h"
#include "platform/base/Culture.h"
#include "platform/base/StableSort.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/ScrollView.h"
#include "platform/canvas/Selectables.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TreeBuilder.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "schema/tables/Store.h"
#include "tables/Table.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizationManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

REGISTER_COMPONENT(ZMainMailItem);
REGISTER_COMPONENT(ZMainMailPage);
REGISTER_COMPONENT(ZMainInboxDialog);
REGISTER_COMPONENT(ZMainInboxDetailDialog);

namespace {

// Gives a JSON parameter of a mail the matching type for text formatting. Null, arrays and objects
// have none and go in as their JSON text, so null becomes the word null.
FormatValue ToFormatValue(const Json& value) {
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number_integer())
        return value.get<int64_t>();
    if (value.is_number_float())
        return value.get<double>();
    return value.dump();
}

bool HasText(const std::string& text) {
    return !text.empty();
}

bool IsFriendEnergy(const ZJson::Mail& mail) {
    return mail.content && mail.content->type == ZJson::MailContent::FriendEnergyType;
}

const std::vector<Ref<ZJson::MailDataReward>>& Rewards(const ZJson::Mail& mail) {
    static const std::vector<Ref<ZJson::MailDataReward>> none;
    return mail.content && mail.content->data ? mail.content->data->rewards : none;
}

} // namespace

// ZMainMailItem

void ZMainMailItem::Describe(Description<ZMainMailItem>& type) {
    type.Field("titleLabel", &ZMainMailItem::titleLabel)
        .Field("iconImg", &ZMainMailItem::iconImg)
        .Field("dateLabel", &ZMainMailItem::dateLabel)
        .Field("buttonLabel", &ZMainMailItem::buttonLabel)
        .Field("itemPrefab", &ZMainMailItem::itemPrefab)
        .Handler("OnButton", &ZMainMailItem::OnButton);
}

void ZMainMailItem::OnCreated() {
    ZComponentBase::OnCreated();
    if (const Handle<SceneObject> button = GetObject()->Find("button"))
        ZLegacyDialog::WireButton(button->GetComponent<UiButton>(), {this, &ZMainMailItem::OnButton});
}

void ZMainMailItem::AddRewardChips(const Handle<SceneObject>& itemPrefab, const ZJson::Mail& mail, bool iconOnChild) {
    if (!itemPrefab)
        return;
    itemPrefab->SetActive(false);
    // The loop below runs from the last child down, because removing a child shifts the indexes of
    // those after it.
    const Handle<SceneObject> parent = itemPrefab->Parent();
    // The template stays first; the chips of a row's earlier mail go.
    for (int i = parent->ChildCount() - 1; i >= 1; --i)
        if (const Handle<SceneObject> child = parent->Child(i); child != itemPrefab)
            child->DestroyImmediately();
    for (const Ref<ZJson::MailDataReward>& reward : Rewards(mail)) {
        const Ref<Config::ItemConfig::Row> item =
            reward ? Config::Table<Config::ItemConfig>::FindBy_Id(reward->itemId) : nullptr;
        // A null reward, or an item id the table doesn't know, gets no chip; the others still do.
        if (!item)
            continue;
        const Handle<SceneObject> chip = TreeBuilder::Clone(*itemPrefab, parent.Get());
        chip->SetActive(true);
        if (const Handle<SceneObject> text = chip->Find("Text"))
            ZLegacyDialog::SetRawText(text->GetComponent<UiText>(), "x" + std::to_string(reward->itemCount));
        const Handle<SceneObject> iconObject = iconOnChild ? chip->Find("Image") : chip;
        if (iconObject)
            GameUtils::SetResourceByPath(iconObject->GetComponent<UiImage>().Get(), item->Icon, false);
    }
}

void ZMainMailItem::Init(const Ref<ZJson::Mail>& mail, const Handle<ZMainMailPage>& page) {
    _mail = mail;
    _page = page;
    if (!_mail || !_mail->content)
        return;
    const ZJson::MailContent& content = *_mail->content;
    ZLegacyDialog::SetRawText(
        dateLabel, ZTimeUtils::TimeStampToLocalTime(_mail->createdTime).ToString(Culture::Current().shortDatePattern));
    AddRewardChips(itemPrefab, *_mail, false);
    if (IsFriendEnergy(*_mail))
        ZLegacyDialog::SetLabel(titleLabel, "TID_CODE_INBOX_FRIEND_ENERGY_GET", content.from ? content.from->name : "");
    else
        SetLableString(titleLabel, content.title, content.title_id, content.title_params);
    if (!iconImg)
        return;
    // A row can be drawn again for another mail, so the earlier sender's picture is cleared first;
    // otherwise it could stay when the new mail has none.
    GameUtils::ClearImageMap(iconImg.Get());
    iconImg->overrideArt.clear();
    // The sender's picture, a place in the content or a web address, comes from the server: the loader looks only
    // inside the content and fetches only web addresses.
    GameUtils::OverrideSpriteByURL(this, iconImg.Get(), content.from ? content.from->img : "", true);
}

// A ready text wins, and the key is used only when that text is empty. For the key, {"p": [5]}
// fills in the text "5", {"p": [5, "x"]} a number and a text, and a missing or empty list sets the
// key without parameters.
void ZMainMailItem::SetLableString(const Handle<UiText>& label, const std::string& str, const std::string& strTid,
                                   const Json& tidParams) {
    if (HasText(str)) {
        ZLegacyDialog::SetRawText(label, str);
        return;
    }
    const auto list = tidParams.is_object() ? tidParams.find("p") : tidParams.end();
    if (tidParams.is_object() && list != tidParams.end() && list->is_array() && !list->empty()) {
        if (list->size() == 1) {
            const Json& only = list->front();
            ZLegacyDialog::SetLabel(label, strTid, only.is_string() ? only.get<std::string>() : only.dump());
            return;
        }
        std::vector<FormatValue> params;
        for (const Json& value : *list)
            params.push_back(ToFormatValue(value));
        ZLegacyDialog::SetLabel(label, strTid, std::move(params));
        return;
    }
    ZLegacyDialog::SetLabel(label, strTid);
}

void ZMainMailItem::OnButton() {
    if (!_mail || !_mail->content)
        return;
    // A mail with neither a text nor a text key has nothing to read, so the tap collects it
    // straight away. Others open the detail dialog, which gets this row's handle to collect
    // through later.
    if (!HasText(_mail->content->message) && !HasText(_mail->content->message_id)) {
        OnCollect();
        return;
    }
    const Handle<ZUIManager> manager = ZUIManager::Instance();
    if (const auto detail =
            manager ? manager->PushDialog(ZMainInboxDetailDialog::DialogName).As<ZMainInboxDetailDialog>() : nullptr)
        detail->Init(Handle<ZMainMailItem>(this), _mail);
}

void ZMainMailItem::OnCollect() {
    if (_page && _mail)
        _page->ConsumeMail(_mail);
}

const Ref<ZJson::Mail>& ZMainMailItem::mail() const {
    return _mail;
}

// ZMainMailPage

void ZMainMailPage::Describe(Description<ZMainMailPage>& type) {
    type.Field("root", &ZMainMailPage::root)
        .Field("selectRoot", &ZMainMailPage::selectRoot)
        .Field("unselectRoot", &ZMainMailPage::unselectRoot)
        .Field("listView", &ZMainMailPage::listView)
        .Field("redPoint", &ZMainMailPage::redPoint)
        .Field("numRoot", &ZMainMailPage::numRoot)
        .Field("numLabel", &ZMainMailPage::numLabel)
        .Field("emptyObject", &ZMainMailPage::emptyObject)
        .Handler("OnCollectAll", &ZMainMailPage::OnCollectAll);
}

void ZMainMailPage::OnCreated() {
    ZComponentBase::OnCreated();
    if (root)
        if (const Handle<SceneObject> collectAll = root->Find("collectAll"))
            ZLegacyDialog::WireButton(collectAll->GetComponent<UiButton>(), {this, &ZMainMailPage::OnCollectAll});
}

void ZMainMailPage::OnStarted() {
    ZComponentBase::OnStarted();
    // Init only stores the mails and doesn't touch the list view, so the first count is set here.
    // The row callbacks are put in place before it, as the view needs them to build and fill rows.
    if (listView) {
        listView->makeRow = {this, [this](SceneObject& parent) { return MakeRow(parent); }};
        listView->renderRow = {this, [this](int index, SceneObject& row) { RenderRow(index, row); }};
        listView->SetCount(static_cast<int>(_mails.size()));
    }
    // Mails are reported as read when the page starts, not when one of them is opened.
    GetEventComp().Send(GameEvents::MailRead::Create(GetIds()));
}

Handle<SceneObject> ZMainMailPage::MakeRow(SceneObject& parent) {
    const Handle<SceneObject> templateRow = listView ? listView->GetObject()->FindDescendant(RowTemplate) : nullptr;
    if (!templateRow)
        return nullptr;
    templateRow->SetActive(false);
    const Handle<SceneObject> row = TreeBuilder::Clone(*templateRow, &parent);
    row->SetActive(true);
    return row;
}

void ZMainMailPage::RenderRow(int index, SceneObject& row) {
    if (index < 0 || index >= static_cast<int>(_mails.size()))
        return;
    if (const Handle<ZMainMailItem> item = row.GetComponent<ZMainMailItem>())
        item->Init(_mails[static_cast<size_t>(index)], Handle<ZMainMailPage>(this));
}

void ZMainMailPage::Init(MailList list) {
    _mails = std::move(list);
    UpdateNumber();
}

const MailList& ZMainMailPage::GetMails() const {
    return _mails;
}

void ZMainMailPage::Select() {
    ZLegacyDialog::SetActive(selectRoot, true);
    ZLegacyDialog::SetActive(root, true);
    ZLegacyDialog::SetActive(unselectRoot, false);
    // The red point goes out once the tab is selected, whatever HasNewMail says; a later
    // UpdateNumber can light it again.
    ZLegacyDialog::SetActive(redPoint, false);
}

void ZMainMailPage::Unselect() {
    ZLegacyDialog::SetActive(selectRoot, false);
    ZLegacyDialog::SetActive(root, false);
    ZLegacyDialog::SetActive(unselectRoot, true);
}

bool ZMainMailPage::HasNewMail() const {
    const Ref<ZUserMailData> read = ZLiveSections::Current().mail;
    // Without a read record every mail counts as new.
    return std::any_of(_mails.begin(), _mails.end(),
                       [&](const Ref<ZJson::Mail>& mail) { return !read || !read->IsReadId(mail->id); });
}

std::vector<std::string> ZMainMailPage::GetIds() const {
    std::vector<std::string> ids;
    for (const Ref<ZJson::Mail>& mail : _mails)
        ids.push_back(mail->id);
    return ids;
}

// Takes the mail off the page and returns true when it may be collected; a refused one stays in
// the list. Only friend energy is checked, by its first reward. Mails of other kinds, or without
// rewards, pass straight through.
bool ZMainMailPage::CheckAndConsumeMail(const Ref<ZJson::Mail>& mail) {
    if (IsFriendEnergy(*mail) && !Rewards(*mail).empty() && Rewards(*mail).front()) {
        const int n = Rewards(*mail).front()->itemCount;
        const Ref<ZUserData> user = ZGameRuntime::UserData();
        const Ref<Config::GameConfig::Row> settings = Config::Table<Config::GameConfig>::FindBy_Id(1);
        const Ref<ZUserMailData> mailData = ZLiveSections::Current().mail;
        const int energy = user && user->ZEnergyData ? user->ZEnergyData->curValue() : 0;
        // Without settings both bounds are 0, so friend energy is refused as if the player were
        // full.
        const int maxEnergy = settings ? settings->MaxEnergy : 0;
        const int limit = settings ? settings->FriendEverydayEnergyLimit : 0;
        const int today = mailData ? mailData->todayReceivedEnergy() : 0;
        // _energyCount is what this collection has accepted so far, which the day's total doesn't
        // include yet. Being full blocks a mail, but overshooting doesn't: at 29 of 30 a mail of 5
        // is still taken. The daily limit can't be overshot: with a limit of 20, 14 received today
        // and 3 accepted so far, a mail of 3 makes exactly 20 and passes, while one of 4 is
        // refused.
        const bool full = energy + _energyCount >= maxEnergy;
        if (full || _energyCount + n + today > limit) {
            // One tip serves the whole collection, however many mails are refused. When both
            // reasons apply, the tip says that the energy is full.
            if (!_hasHint) {
                GetEventComp().Send(GameEvents::PromptShowTip::Create(
                    LocalizationUtil::Translate(full ? "TID_UI_ENERGY_IS_FULL" : "TID_UI_FRIEND_ENERGY_IS_LIMITED")));
                _hasHint = true;
            }
            return false;
        }
        _energyCount += n;
    }
    _mails.erase(std::remove(_mails.begin(), _mails.end(), mail), _mails.end());
    return true;
}

void ZMainMailPage::AddTodayEnergy() {
    if (_energyCount <= 0)
        return;
    // Runs once per collection, after the last check. Adding earlier would count the same energy
    // twice, since the check sums _energyCount and the day's total.
    if (const Ref<ZUserMailData> mailData = ZLiveSections::Current().mail)
        mailData->todayReceivedEnergy(mailData->todayReceivedEnergy() + _energyCount);
}

void ZMainMailPage::RefreshList() {
    if (listView)
        listView->SetCount(static_cast<int>(_mails.size()));
    UpdateNumber();
}

void ZMainMailPage::ConsumeMail(const Ref<ZJson::Mail>& mail) {
    // Both start afresh with each collection: leftover energy would count again towards the
    // limits, and a leftover hint would silence the tip.
    _energyCount = 0;
    _hasHint = false;
    // A second tap on a row that was already collected finds its mail gone.
    if (std::find(_mails.begin(), _mails.end(), mail) == _mails.end() || !CheckAndConsumeMail(mail))
        return;
    AddTodayEnergy();
    // The id is sent before the refresh, because the parameter can refer to a row's own field,
    // which Init overwrites when the row is drawn again.
    GetEventComp().Send(GameEvents::MailConsumeOne::Create(mail->id));
    RefreshList();
}

void ZMainMailPage::OnCollectAll() {
    _energyCount = 0;
    _hasHint = false;
    std::vector<std::string> accepted;
    // A copy, because CheckAndConsumeMail erases from the page's list while the loop runs. The
    // inbox sorts mails newest first, so walking backwards offers the oldest first, and older
    // friend energy uses up the day's limit before newer. A refusal doesn't end the walk: mails
    // without energy, or with less of it, can still pass.
    const MailList walk = _mails;
    for (auto mail = walk.rbegin(); mail != walk.rend(); ++mail)
        if (CheckAndConsumeMail(*mail))
            accepted.push_back((*mail)->id);
    if (accepted.empty())
        return;
    AddTodayEnergy();
    GetEventComp().Send(GameEvents::MailConsume::Create(accepted));
    RefreshList();
}

void ZMainMailPage::UpdateNumber() {
    const bool any = !_mails.empty();
    if (any)
        ZLegacyDialog::SetRawText(numLabel, std::to_string(_mails.size()));
    ZLegacyDialog::SetActive(redPoint, any && HasNewMail());
    ZLegacyDialog::SetActive(numRoot, any);
    ZLegacyDialog::SetActive(emptyObject, !any);
}

// ZMainInboxDialog

void ZMainInboxDialog::Describe(Description<ZMainInboxDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("systemPage", &ZMainInboxDialog::systemPage)
        .Field("friendPage", &ZMainInboxDialog::friendPage)
        .Handler("OnSystem", &ZMainInboxDialog::OnSystem)
        .Handler("OnFriends", &ZMainInboxDialog::OnFriends);
}

void ZMainInboxDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton("panel/tabs/system", {this, &ZMainInboxDialog::OnSystem});
    WireButton("panel/tabs/friends", {this, &ZMainInboxDialog::OnFriends});
    WireButton("panel/close", {this, [this] { OnClose(); }});
}

void ZMainInboxDialog::InitByName() {
    // Opened by name alone, the inbox shows the letters that the game itself keeps: none yet.
    Init({});
}

void ZMainInboxDialog::Init(const MailList& mails) {
    MailList system;
    MailList friends;
    for (const Ref<ZJson::Mail>& mail : mails) {
        if (!mail || !mail->content)
            continue;
        (mail->content->type == ZJson::MailContent::SystemType ? system : friends).push_back(mail);
    }
    const auto newestFirst = [](const Ref<ZJson::Mail>& a, const Ref<ZJson::Mail>& b) {
        return a->createdTime > b->createdTime;
    };
    // A stable sort keeps mails of the same second in the order they came in.
    StableSort(system, newestFirst);
    StableSort(friends, newestFirst);
    // Decided before the lists are moved away. The friends tab opens first just when it alone has
    // mail; with both lists empty, or both filled, the system tab does.
    const bool systemTab = !system.empty() || friends.empty();
    // The pages get their lists before a tab is selected, because Init may light the red point and
    // Select must then put it out on the open page.
    if (systemPage)
        systemPage->Init(std::move(system));
    if (friendPage)
        friendPage->Init(std::move(friends));
    if (systemTab)
        OnSystem();
    else
        OnFriends();
}

void ZMainInboxDialog::OnSystem() {
    if (systemPage)
        systemPage->Select();
    if (friendPage)
        friendPage->Unselect();
}

void ZMainInboxDialog::OnFriends() {
    if (friendPage)
        friendPage->Select();
    if (systemPage)
        systemPage->Unselect();
}

// ZMainInboxDetailDialog

void ZMainInboxDetailDialog::Describe(Description<ZMainInboxDetailDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("titleLabel", &ZMainInboxDetailDialog::titleLabel)
        .Field("messageLabel", &ZMainInboxDetailDialog::messageLabel)
        .Field("itemPrefab", &ZMainInboxDetailDialog::itemPrefab)
        .Field("itemRoot", &ZMainInboxDetailDialog::itemRoot)
        .Field("buttonText", &ZMainInboxDetailDialog::buttonText)
        .Handler("OnCollect", &ZMainInboxDetailDialog::OnCollect);
}

void ZMainInboxDetailDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton("panel/collect", {this, &ZMainInboxDetailDialog::OnCollect});
    WireButton("panel/close", {this, [this] { OnClose(); }});
}

void ZMainInboxDetailDialog::Init(const Handle<ZMainMailItem>& mailItem, const Ref<ZJson::Mail>& mail) {
    _mailItem = mailItem;
    _mail = mail;
    if (!_mail || !_mail->content)
        return;
    const ZJson::MailContent& content = *_mail->content;
    ZMainMailItem::SetLableString(titleLabel, content.title, content.title_id, content.title_params);
    ZMainMailItem::SetLableString(messageLabel, content.message, content.message_id, content.message_params);
    InitItems();
}

void ZMainInboxDetailDialog::InitItems() {
    if (itemPrefab)
        itemPrefab->SetActive(false);
    if (!Rewards(*_mail).empty()) {
        SetLabel(buttonText, "TID_UI_MAIL_DETAIL_COLLECT");
        ZMainMailItem::AddRewardChips(itemPrefab, *_mail, true);
        return;
    }
    // With nothing to collect, the reward area is hidden and the button reads as a confirmation.
    // It still runs OnCollect, so confirming takes the mail off the page.
    SetActive(itemRoot, false);
    SetLabel(buttonText, "TID_UI_MAIL_DETAIL_CONFIRM");
}

void ZMainInboxDetailDialog::OnCollect() {
    // A second tap while the dialog is closing must not collect again.
    if (isClosing())
        return;
    // Collecting goes through the row, which knows the page. If the row is gone, the dialog just
    // closes. It also closes when the page refuses the mail, which then stays in the list.
    if (_mailItem)
        _mailItem->OnCollect();
    OnClose();
}
