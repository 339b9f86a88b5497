#pragma once

#include "legacy_dialogs/ZLegacyDialog.h"
#include "legacy_dialogs/mail/MailRecords.h"
#include "platform/base/Ref.h"
#include "ui/views/ZViewBase.h"

#include <string>
#include <vector>

class RecyclingList;
class UiImage;
class UiText;
class ZMainInboxDetailDialog;
class ZMainMailPage;
template <class T>
class Description;

using MailList = std::vector<Ref<ZJson::Mail>>;

// One row of the inbox: the title, the sender's picture, the date and a chip per reward.
class ZMainMailItem : public ZComponentBase {
public:
    static void Describe(Description<ZMainMailItem>& type);

    void Init(const Ref<ZJson::Mail>& mail, const Handle<ZMainMailPage>& page);
    // The row's button: collects a mail without a message, else opens it.
    void OnButton();
    void OnCollect();
    // A literal text when there is one, else the key translated with the parameters of its "p" list.
    static void SetLableString(const Handle<UiText>& label, const std::string& str, const std::string& strTid,
                               const Json& tidParams);
    // Adds a chip per reward beside the template, which must be its parent's first child; the icon goes to the
    // chip's own image, or to its child "Image" when `iconOnChild` is set.
    static void AddRewardChips(const Handle<SceneObject>& itemPrefab, const ZJson::Mail& mail, bool iconOnChild);

    const Ref<ZJson::Mail>& mail() const;

    Handle<UiText> titleLabel;
    Handle<UiImage> iconImg;
    Handle<UiText> dateLabel;
    Handle<UiText> buttonLabel;
    Handle<SceneObject> itemPrefab;

protected:
    void OnCreated() override;

private:
    Ref<ZJson::Mail> _mail;
    Handle<ZMainMailPage> _page;
};

// One tab of the inbox with its list of mails, its badge and its collect-all button. Friend energy is accepted only
// while the player's energy and today's limit allow it.
class ZMainMailPage : public ZComponentBase {
public:
    static constexpr const char* RowTemplate = "item1";

    static void Describe(Description<ZMainMailPage>& type);

    void Init(MailList list);
    const MailList& GetMails() const;
    void Select();
    void Unselect();
    bool HasNewMail() const;
    std::vector<std::string> GetIds() const;
    // The acceptance rule; an accepted mail leaves the page.
    bool CheckAndConsumeMail(const Ref<ZJson::Mail>& mail);
    void ConsumeMail(const Ref<ZJson::Mail>& mail);
    void OnCollectAll();
    void UpdateNumber();

    Handle<SceneObject> root;
    Handle<SceneObject> selectRoot;
    Handle<SceneObject> unselectRoot;
    Handle<RecyclingList> listView;
    Handle<SceneObject> redPoint;
    Handle<SceneObject> numRoot;
    Handle<UiText> numLabel;
    Handle<SceneObject> emptyObject;

protected:
    void OnCreated() override;
    void OnStarted() override;

private:
    Handle<SceneObject> MakeRow(SceneObject& parent);
    void RenderRow(int index, SceneObject& row);
    void AddTodayEnergy();
    void RefreshList();

    MailList _mails;
    int _energyCount = 0;
    bool _hasHint = false;
};

// The inbox of the older home screen: system mails and mails from friends, on two tabs. The opener pushes it and
// hands it the player's mails.
class ZMainInboxDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Inbox_Dialog";

    static void Describe(Description<ZMainInboxDialog>& type);

    void Init(const MailList& mails);
    void InitByName() override;
    // Tab buttons
    void OnSystem();
    void OnFriends();

    Handle<ZMainMailPage> systemPage;
    Handle<ZMainMailPage> friendPage;

protected:
    void OnCreated() override;
};

// One mail with its message and rewards, and a button that collects it.
class ZMainInboxDetailDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Inbox_Detail_Dialog";

    static void Describe(Description<ZMainInboxDetailDialog>& type);

    void Init(const Handle<ZMainMailItem>& mailItem, const Ref<ZJson::Mail>& mail);
    void OnCollect();

    Handle<UiText> titleLabel;
    Handle<UiText> messageLabel;
    Handle<SceneObject> itemPrefab;
    Handle<SceneObject> itemRoot;
    Handle<UiText> buttonText;

protected:
    void OnCreated() override;

private:
    void InitItems();

    Ref<ZJson::Mail> _mail;
    Handle<ZMainMailItem> _mailItem;
};
