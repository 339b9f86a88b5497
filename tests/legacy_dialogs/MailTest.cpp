/*
 * Checks the mail records, the inbox dialogs and the mail count label with mails built in memory.
 * The Inbox fixture opens the installed content, pushes the inbox through the UI manager and
 * records tip and consume events, so a test hands mails to Init, acts on a page and then compares
 * page ids, tips and collected ids. The energy tests also depend on two shared values, the game
 * config row and the live mail section's daily total, and the limit test changes both before it
 * acts.
 */
#include "legacy_dialogs/mail/MailRecords.h"
#include "legacy_dialogs/mail/ZMailCountLabel.h"
#include "legacy_dialogs/mail/ZMainInboxDialog.h"

#include "core/ZEventManager.h"
#include "events/Daily.h"
#include "events/Framework.h"
#include "live/ZLiveSections.h"
#include "platform/base/Culture.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/content/ContentLibrary.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "support/Frames.h"
#include "support/PlayerDataWorld.h"
#include "support/TestServer.h"
#include "tables/Table.h"
#include "tables/ZTableManager.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizationManager.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <thread>
#include <tuple>

namespace {

using testing::ElementsAre;

// Builds a mail with a sender and a data record. The content is written to without being created,
// so a new Mail must already hold one, while from and data are made here. An energy of 0 leaves
// the rewards empty; a positive one adds a single reward of item 3 with that count.
Ref<ZJson::Mail> MakeMail(const std::string& id, const std::string& type, int created, int energy = 0) {
    auto mail = MakeRef<ZJson::Mail>();
    mail->id = id;
    mail->createdTime = created;
    mail->content->type = type;
    mail->content->from = MakeRef<ZJson::MailFromData>();
    mail->content->from->name = "Wren";
    mail->content->data = MakeRef<ZJson::MailData>();
    if (energy > 0) {
        auto reward = MakeRef<ZJson::MailDataReward>();
        reward->itemId = 3;
        reward->itemCount = energy;
        mail->content->data->rewards.push_back(reward);
    }
    return mail;
}

TEST(MailRecords, ReadDefaultsAndWriteOnlyWhatIsThere) {
    ZJson::Mail mail;
    // The literal is raw, so JSON itself sees three backslashes and a quote and decodes them to
    // one backslash and a quote. The name therefore reaches the record still escaped, and the
    // record has to strip that second layer; the slashes in img carry the same extra backslash.
    mail.ReadJson(Json::parse(R"({"content": {"type": "system", "from": {"name": "Bram \\\"the\\\" carpenter",
        "img": "ui\\/theme\\/dove"}, "data": {"rewards": [{"id": 2, "count": 5}, {}]}}})"));
    EXPECT_EQ(mail.id, "");
    EXPECT_EQ(mail.createdTime, 0);
    EXPECT_EQ(mail.content->from->name, "Bram \"the\" carpenter");
    EXPECT_EQ(mail.content->from->img, "ui/theme/dove");
    ASSERT_EQ(mail.content->data->rewards.size(), 2u);
    EXPECT_EQ(mail.content->data->rewards[0]->itemCount, 5);
    // An empty object in the list still makes a reward, with its fields at zero, and is not
    // dropped.
    EXPECT_EQ(mail.content->data->rewards[1]->itemId, 0);
    EXPECT_TRUE(mail.content->data->extra.is_null()) << "no extra key";
    // Writing puts the backslashes back, so a name that is read and written again keeps the form
    // it arrived in.
    EXPECT_EQ(mail.content->from->WriteJson()["name"], "Bram \\\"the\\\" carpenter");

    ZJson::MailContent content;
    content.data = MakeRef<ZJson::MailData>();
    content.data->extra = Json::object();
    // A null from leaves its key out. In data only extra was set, and an empty object counts as
    // present, so extra is written while the empty rewards list is not.
    const Json written = content.WriteJson();
    EXPECT_FALSE(written.contains("from"));
    EXPECT_EQ(written["data"], Json::parse(R"({"extra": {}})"));
    EXPECT_THROW(mail.ReadJson(Json::parse(R"({"_id": "x"})")), std::exception) << "content is required";
}

// The shipped inbox over a player whose energy is two short of the maximum.
class Inbox : public testing::Test {
protected:
    // Lays out the world before the dialog opens: events, content, texts, then limits. With energy
    // E the maximum becomes E + 2, so one mail of 5 is enough to reach it. The daily limit of 100
    // is kept well out of the way, and a test that needs it lowers it.
    Inbox() {
        events = SceneObject::Create("events")->AddComponent<ZEventManager>();
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        ZLocalizationManager::Instance()->Init();
        Config::GameConfig::Row& settings = *Config::Table<Config::GameConfig>::FindBy_Id(1);
        settings.MaxEnergy = world.userData->ZEnergyData->curValue() + 2;
        settings.FriendEverydayEnergyLimit = 100;
        manager = SceneObject::Create("UIManager")->AddComponent<ZUIManager>();
        events->Listen<GameEvents::PromptShowTip>(
            {Unowned, [this](GameEvents::PromptShowTip* tip) { tips.push_back(tip->text); }});
        // Each consume event replaces the list, so collected holds the ids of the last one,
        // whereas tips grows with each tip.
        events->Listen<GameEvents::MailConsume>(
            {Unowned, [this](GameEvents::MailConsume* consumed) { collected = consumed->ids; }});
        dialog = manager->PushDialog(ZMainInboxDialog::DialogName).As<ZMainInboxDialog>();
    }

    // Declared first so that the player data exists before the constructor body reads the energy,
    // and is destroyed after the handles below.
    PlayerDataWorld world;
    Handle<ZEventManager> events;
    Handle<ZUIManager> manager;
    Handle<ZMainInboxDialog> dialog;
    std::vector<std::string> tips;
    std::vector<std::string> collected;
};

TEST_F(Inbox, SystemMailsComeNewestFirstOnTheTabThatOpens) {
    ASSERT_TRUE(dialog);
    // The system mails come in as 100, 300, 200, so the order c, b, a can only come from sorting
    // by time. The friend mail is the newest of all and must still stay off the system page.
    dialog->Init({MakeMail("a", "system", 100), MakeMail("f", "friend", 400), MakeMail("c", "system", 300),
                  MakeMail("b", "system", 200)});
    RunFrames(2);
    EXPECT_THAT(dialog->systemPage->GetIds(), ElementsAre("c", "b", "a"));
    EXPECT_TRUE(dialog->systemPage->root->IsActiveSelf());
    EXPECT_FALSE(dialog->friendPage->root->IsActiveSelf());

    // A second Init on the open dialog replaces the mails and picks the tab again. No frame runs
    // before the check, so the switch has to happen inside Init.
    dialog->Init({MakeMail("f", "friend", 400)});
    EXPECT_TRUE(dialog->friendPage->root->IsActiveSelf()) << "no system mail: the friends' tab";
}

TEST_F(Inbox, ATitleKeyTakesTheParametersOfItsList) {
    const Handle<UiText> label = SceneObject::Create("label")->AddComponent<UiText>();
    // The first string is a ready text and the second a key. A key without a translation serves as
    // its own pattern, and {0} takes the first entry of p, so the number 1 gives "system title 1".
    ZMainMailItem::SetLableString(label, "", "system title {0}", Json::parse(R"({"p": [1]})"));
    EXPECT_EQ(label->text, "system title 1");
    ZMainMailItem::SetLableString(label, "", "{0} and {1}", Json::parse(R"({"p": ["Wren", 2]})"));
    EXPECT_EQ(label->text, "Wren and 2");
    // A ready text that is not empty wins over the key, and the parameters are then not used.
    ZMainMailItem::SetLableString(label, "Literal", "{0}", Json::parse(R"({"p": [1]})"));
    EXPECT_EQ(label->text, "Literal");
}

TEST_F(Inbox, TheDetailsRewardChipsStandAsARowInTheMiddleOfTheWindow) {
    // The mail carries two rewards, 5 of item 3 from MakeMail and 200 of item 1 added below, which
    // must give exactly two chips.
    Ref<ZJson::Mail> mail = MakeMail("m", "system", 100, 5);
    auto coins = MakeRef<ZJson::MailDataReward>();
    coins->itemId = 1;
    coins->itemCount = 200;
    mail->content->data->rewards.push_back(coins);
    mail->content->message = "A gift";
    const Handle<ZMainInboxDetailDialog> detail =
        manager->PushDialog(ZMainInboxDetailDialog::DialogName).As<ZMainInboxDetailDialog>();
    ASSERT_TRUE(detail && detail->itemRoot);
    detail->Init(nullptr, mail);
    RunSeconds(0.5);
    // The edges start the wrong way round, so the first chip replaces both and later ones can only
    // widen the span.
    float left = 1e9f, right = -1e9f;
    int chips = 0;
    for (const Handle<SceneObject>& chip : detail->itemRoot->Children()) {
        // Inactive children take up no visible room, so they count neither as chips nor towards
        // the span.
        if (!chip || !chip->IsActiveSelf())
            continue;
        const auto corners = RectOf(*chip).WorldCorners();
        left = std::min(left, corners[0].x);
        right = std::max(right, corners[2].x);
        ++chips;
    }
    ASSERT_EQ(chips, 2);
    const auto window = RectOf(*detail->GetObject()->Find("panel")).WorldCorners();
    // Only the middles are compared, so the chips may have any width. A row from 300 to 500 has
    // its middle at 400, and the panel's middle must lie within half a unit of that.
    EXPECT_NEAR((left + right) / 2, (window[0].x + window[2].x) / 2, 0.5f);
}

// A sender's picture may be a web address, which the row fetches; the date is the short date of the player's
// language.
TEST_F(Inbox, ARowShowsTheSendersPictureFromTheWebAndTheDateOfThePlayersLanguage) {
    TestServer server;
    server.server.Get("/wren.png", [](const httplib::Request&, httplib::Response& response) {
        // The picture is encoded in memory, so the test needs no image file on disk.
        const std::vector<uint8_t> png = Image(2, 2, Color::White()).EncodePng();
        response.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    server.Start();
    const Handle<SceneObject> object = SceneObject::Create("row");
    const Handle<ZMainMailItem> row = object->AddComponent<ZMainMailItem>();
    // The row is put together by hand instead of from a dialog, so the two parts the test looks at
    // are created and assigned here before Init fills them.
    row->iconImg = SceneObject::Create("icon", object.Get())->AddComponent<UiImage>();
    row->dateLabel = SceneObject::Create("date", object.Get())->AddComponent<UiText>();
    // Noon UTC on 14 January 2026, the same day in every zone the clock may have.
    const Ref<ZJson::Mail> mail = MakeMail("m", "system", 1768392000);
    mail->content->from->img = server.Url("/wren.png");

    // The language is set before each Init because Init writes the date text. The same row is
    // filled twice, so the second date must replace the first.
    for (const auto& [language, date] : {std::pair{"de", "14.01.2026"}, std::pair{"en", "1/14/2026"}}) {
        Culture::SetCurrent(Culture::ForLanguage(language));
        row->Init(mail, {});
        EXPECT_EQ(row->dateLabel->text, date) << language;
    }
    // The fetch takes real time that simulated frames do not supply. The loop runs a frame, sleeps
    // 5 ms so the server can answer, and stops once the art is set or five seconds have passed;
    // the check after it tells the two endings apart.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (row->iconImg->overrideArt.empty() && std::chrono::steady_clock::now() < until) {
        RunFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(row->iconImg->overrideArt.empty()) << "the picture was not fetched";
}

TEST_F(Inbox, FriendEnergyIsAcceptedWhileEnergyIsBelowTheMaximumWithOneTip) {
    ASSERT_TRUE(dialog);
    dialog->Init({MakeMail("new", "friend_energy", 300, 5), MakeMail("mid", "friend_energy", 200, 5),
                  MakeMail("old", "friend_energy", 100, 5)});
    RunFrames(2);
    // The day's total is read first, so the last check measures a difference and does not depend
    // on the starting value.
    const int before = ZLiveSections::Current().mail->todayReceivedEnergy();
    // Collecting starts at the oldest mail. Its 5 energy closes the gap of 2, so the other two are
    // left in the list and one tip covers both. The day's total grows by the full 5, not by the 2
    // that were missing.
    dialog->friendPage->OnCollectAll();
    EXPECT_THAT(collected, ElementsAre("old"));
    EXPECT_THAT(dialog->friendPage->GetIds(), ElementsAre("new", "mid"));
    EXPECT_THAT(tips, ElementsAre(LocalizationUtil::Translate("TID_UI_ENERGY_IS_FULL")));
    EXPECT_EQ(ZLiveSections::Current().mail->todayReceivedEnergy(), before + 5);
}

// With 8 already received and a limit of 10, a mail of 5 would make 13, so it is refused whole:
// the 2 still allowed are not handed out and the mail stays listed. Energy is below its maximum
// here, so only the daily limit can be the cause. The row is changed after the dialog opened, so
// the limit has to be read when the mail is consumed.
TEST_F(Inbox, TheDailyLimitRefusesFriendEnergy) {
    ASSERT_TRUE(dialog);
    Config::Table<Config::GameConfig>::FindBy_Id(1)->FriendEverydayEnergyLimit = 10;
    ZLiveSections::Current().mail->todayReceivedEnergy(8);
    const Ref<ZJson::Mail> mail = MakeMail("e", "friend_energy", 100, 5);
    dialog->Init({mail});
    RunFrames(2);
    dialog->friendPage->ConsumeMail(mail);
    EXPECT_THAT(tips, ElementsAre(LocalizationUtil::Translate("TID_UI_FRIEND_ENERGY_IS_LIMITED")));
    EXPECT_THAT(dialog->friendPage->GetIds(), ElementsAre("e"));
}

// The mail button's count follows the announcements and hides while no mail is unread.
TEST(ZMailCountLabel, ShowsTheCountAndHidesItAtNone) {
    const Handle<ZEventManager> events = SceneObject::Create("events")->AddComponent<ZEventManager>();
    const Handle<SceneObject> object = SceneObject::Create("count");
    const Handle<UiText> text = object->AddComponent<UiText>();
    const Handle<ZMailCountLabel> label = object->AddComponent<ZMailCountLabel>();
    // The label has not been given its text; it takes the UiText on its own object by the time one
    // frame has run.
    RunFrames(1);
    ASSERT_EQ(label->label, text);
    // The middle case hides the text but leaves the old "3" in it, and 12 must then both replace
    // the text and show it again. No frame runs after Send, so the label has to react within the
    // event itself.
    for (const auto& [count, shown, expected] : {std::tuple{3, true, "3"}, {0, false, "3"}, {12, true, "12"}}) {
        events->Send(GameEvents::MailCount::Create(count));
        EXPECT_EQ(text->IsEnabled(), shown) << count;
        EXPECT_EQ(text->text, expected) << count;
    }
}

} // namespace
