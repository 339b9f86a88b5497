/*
 * Tests the localization manager on a small string table built in the fixture: translating and
 * formatting texts, switching languages, and the labels, images and culture rules that follow the
 * switch. SetUp puts the table and the source of the user's name in place before it calls Init.
 * Tests that then change the surroundings, such as the system's locale or the open content, call
 * Init again so that the manager reads them anew. One test works without Init, where the saved
 * setting or the device chooses the language.
 */
#include "ui/localization/ZLocalizationManager.h"

#include "platform/base/Service.h"
#include "platform/canvas/Graphics.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Settings.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/NativeHelper.h"
#include "schema/tables/Story.h"
#include "support/Frames.h"
#include "tables/Table.h"
#include "ui/localization/ZLocalizationImage.h"
#include "ui/localization/ZLocalizeLabel.h"

#include <gmock/gmock.h>

namespace {

using Row = Config::StringConfig::Row;

// Cells that are not passed stay empty, which matters below: an empty cell makes a translation
// fall back to the key.
Ref<Row> Text(std::string id, std::string en, std::string es = "", std::string name = "") {
    auto row = MakeRef<Row>();
    row->Id = std::move(id);
    row->En = std::move(en);
    row->Es = std::move(es);
    row->Name = std::move(name);
    return row;
}

class Localization : public testing::Test {
protected:
    void SetUp() override {
        // This row decides which languages are offered. The "0" for Russian switches it off, which
        // is why a later request for "RU" ends in English.
        auto available = Text("TID_LANGUAGE_AVAILABLE", "1", "1");
        available->Ru = "0";
        available->Kr = "1";
        // Empty cells count as available.
        available->Th = "";
        auto table = MakeRef<Config::StringConfig>();
        table->rows = {available,
                       Text("TID_HELLO", "Hello UserName, username", "Hola UserName"),
                       Text("TID_LEVEL", "Level {0}", "Nivel {0}"),
                       Text("TID_WRONG", "Level {1}"),
                       Text("TID_ONLY_ES", "", "Solo"),
                       Text("TID_TWO_LINES", "one\\ntwo", "uno\\ndos", "keep\\nme"),
                       Text("TID_EMPTY_FORMAT", "{0}")};
        Config::Table<Config::StringConfig>(table).Init(false);
        // The name is asked for through the function and not stored at Init, so a test can change
        // userName after SetUp.
        ZLocalizationManager::SetUserNameSource([this] { return userName; });
        manager = ZLocalizationManager::Instance();
        manager->Init();
    }

    std::string userName = "Mira";
    Handle<ZLocalizationManager> manager;
};

TEST_F(Localization, TranslatesWithFallbackToTheKey) {
    EXPECT_TRUE(ZLocalizationManager::IsInited());
    EXPECT_EQ(manager->Translate("TID_MISSING"), "TID_MISSING");
    // The current language is English and its cell is empty: the key is shown, not the Spanish
    // text.
    EXPECT_EQ(manager->Translate("TID_ONLY_ES"), "TID_ONLY_ES");
    // The placeholder is matched with its exact case, so the lower-case "username" stays as it is.
    EXPECT_EQ(manager->Translate("TID_HELLO"), "Hello Mira, username");
    // The cell holds a backslash and an "n", which become a real line break. The Name cell is not
    // a language's text and keeps the two characters.
    EXPECT_EQ(manager->Translate("TID_TWO_LINES"), "one\ntwo");
    EXPECT_EQ(Config::Table<Config::StringConfig>::FindBy_Id("TID_TWO_LINES")->Name, "keep\\nme");

    EXPECT_EQ(manager->Translate("TID_LEVEL", 5), "Level 5");
    // One argument fills {0} only, so {1} has no value. The text then comes back unformatted
    // instead of raising an error.
    EXPECT_EQ(manager->Translate("TID_WRONG", 5), "Level {1}");
    EXPECT_EQ(manager->Translate("TID_ONLY_ES", 5), "TID_ONLY_ES");
    // The format is found, but filling it with an empty string leaves nothing to show, so the key
    // is used.
    EXPECT_EQ(manager->Translate("TID_EMPTY_FORMAT", std::string()), "TID_EMPTY_FORMAT");
    EXPECT_EQ(LocalizationUtil::Translate("TID_LEVEL", std::vector<FormatValue>{7}), "Level 7");
}

TEST_F(Localization, BracesInThePlayersNameAreShownAsTheyStand) {
    // The name looks like a broken format. If it were put in before formatting, its {0} would turn
    // into 4 and its unclosed brace would spoil the whole text.
    userName = "{0}{1";
    auto table = Config::Table<Config::StringConfig>::FindBy_Id("TID_LEVEL");
    // Changes the row in the table itself; the manager picks up the new text without another Init.
    table->En = "UserName reached level {0}";
    EXPECT_EQ(manager->Translate("TID_LEVEL", 4), "{0}{1 reached level 4");
}

TEST_F(Localization, SwitchesLanguageAndAnnouncesEveryChange) {
    std::vector<std::string> announced;
    SceneObject* owner = SceneObject::Create("listener").Get();
    manager->LanguangeChangeEvent().AddListener({owner, [&](std::string lang) { announced.push_back(lang); }});

    manager->CurrentLang("es");
    EXPECT_EQ(manager->CurrentLang(), "es");
    EXPECT_EQ(manager->Translate("TID_HELLO"), "Hola Mira");
    EXPECT_EQ(ZLocalizationManager::FormatDecimal(2.5f), "2,50");

    // Russian is switched off in the table, so the manager turns to "EN", and the number format
    // goes back to a decimal point with it.
    manager->CurrentLang("RU");
    EXPECT_EQ(manager->CurrentLang(), "EN");
    EXPECT_EQ(ZLocalizationManager::FormatDecimal(2.5f), "2.50");
    EXPECT_EQ(ZLocalizationManager::FormatInt(1234), "1234");
    // An unknown code ends in "EN" as well. That was already the language, yet the change is
    // announced again, so listeners must cope with hearing the same one twice.
    manager->CurrentLang("XX");
    EXPECT_THAT(announced, testing::ElementsAre("es", "EN", "EN"));

    // Case does not matter here: "Ru" finds the cell with "0" and "th" the empty one, while "Zz"
    // has no column at all.
    EXPECT_FALSE(manager->IsLanguageSupported("Ru"));
    EXPECT_TRUE(manager->IsLanguageSupported("th"));
    EXPECT_FALSE(manager->IsLanguageSupported("Zz"));
}

TEST_F(Localization, LabelsFollowTheLanguage) {
    const Handle<SceneObject> object = SceneObject::Create("label");
    const Handle<UiText> text = object->AddComponent<UiText>();
    // The label keeps the key and the argument, so the switch to Spanish can build "Nivel 3"
    // without a new call.
    ZLocalizeLabel::SetText(*text, "TID_LEVEL", 3);
    EXPECT_EQ(text->text, "Level 3");
    manager->CurrentLang("ES");
    EXPECT_EQ(text->text, "Nivel 3");
    ZLocalizeLabel::SetText(*text, "TID_HELLO");
    EXPECT_EQ(text->text, "Hola Mira");
}

TEST_F(Localization, RootShowsTheChildOfTheLanguage) {
    const Handle<SceneObject> root = SceneObject::Create("title");
    const Handle<SceneObject> en = SceneObject::Create("EN_logo", root.Get());
    const Handle<SceneObject> chs = SceneObject::Create("CHS_logo", root.Get());
    const Handle<SceneObject> ch = SceneObject::Create("ch_logo", root.Get());
    const Handle<ZLocalizationImageRoot> chooser = root->AddComponent<ZLocalizationImageRoot>();

    // "CH" must find ch_logo despite its case and must not settle for CHS_logo, which begins with
    // the same letters. "PT" has no child of its own, and the one shown instead is CHS, not
    // English.
    const struct {
        std::string lang;
        bool en, chs, ch;
    } cases[] = {{"CH", false, false, true}, {"CHS", false, true, false}, {"PT", false, true, false}};
    for (const auto& c : cases) {
        // The chooser is called directly, so the manager's own language plays no part in these
        // cases.
        chooser->OnLanguageChange(c.lang);
        EXPECT_EQ(en->IsActiveSelf(), c.en) << c.lang;
        EXPECT_EQ(chs->IsActiveSelf(), c.chs) << c.lang;
        EXPECT_EQ(ch->IsActiveSelf(), c.ch) << c.lang;
    }
}

// A device that speaks one language.
struct DeviceOfLanguage : NativeHelper {
    DeviceFacts Device() const override { return {"Phone", "14", language}; }
    void Share(std::string, std::string, Callback<void(bool)>) override {}
    void SendEmail(std::string, std::string, std::string, Callback<void(bool)>) override {}
    std::string language;
};

// Before the texts are set up, as on the sign-in screen, a root shows the child of the saved language, else of the
// device's.
TEST(LocalizationBeforeInit, RootShowsTheChildOfTheSavedOrTheDevicesLanguage) {
    ProvideService<NativeHelper>(std::make_unique<DeviceOfLanguage>()).language = "es";
    // Builds a new root for each question, as the child is chosen when the root starts up. The
    // names of the active children are joined, so showing two of them, or none, fails the
    // comparison too.
    const auto chosen = [] {
        const Handle<SceneObject> root = SceneObject::Create("title");
        for (const char* name : {"EN_logo", "ES_logo", "CHS_logo"})
            SceneObject::Create(name, root.Get());
        root->AddComponent<ZLocalizationImageRoot>();
        RunFrames(1);
        std::string shown;
        for (const Handle<SceneObject>& child : root->Children())
            if (child->IsActiveSelf())
                shown += child->name;
        root->DestroyImmediately();
        return shown;
    };
    EXPECT_EQ(chosen(), "ES_logo");
    Service<Settings>().SetString("settings.lang", "CHS");
    EXPECT_EQ(chosen(), "CHS_logo");
}

// Japanese, Korean and Chinese write numbers and dates as the system's locale does.
TEST_F(Localization, JapaneseTakesTheRulesOfTheSystemsLocale) {
    // "C" and an empty value name no country, and both give the month-first date and the decimal
    // point.
    const struct {
        std::string lang;
        std::string shortDate, decimal;
    } cases[] = {
        {"ja_JP.UTF-8", "yyyy/MM/dd", "2.50"},
        {"de_DE.UTF-8", "dd.MM.yyyy", "2,50"},
        {"C", "MM/dd/yyyy", "2.50"},
        {"", "MM/dd/yyyy", "2.50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang);
        // Replaces the environment: LANG gives the locale of the case and other variables are
        // empty, so the machine that runs the test has no influence.
        ProvideService<NativeHelper>(std::make_unique<DesktopHelper>(
            [&](const std::string& name) { return name == "LANG" ? c.lang : std::string(); }));
        // Init runs again after the helper was replaced, so that the manager works with the locale
        // of this case.
        manager->Init();
        manager->CurrentLang("JP");
        EXPECT_EQ(manager->CurrentCulture().shortDatePattern, c.shortDate);
        // The switch also sets the global culture, for code that formats dates without asking the
        // manager.
        EXPECT_EQ(Culture::Current().shortDatePattern, c.shortDate);
        EXPECT_EQ(ZLocalizationManager::FormatDecimal(2.5f), c.decimal);
        // English keeps its own rules whatever the system says.
        manager->CurrentLang("EN");
        EXPECT_EQ(Culture::Current().shortDatePattern, "M/d/yyyy");
    }
}

TEST_F(Localization, ReadsTheContentsTextFilesBesideTheTable) {
    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    // SetUp called Init before the library was opened, so it has to run again to take in the text
    // files.
    manager->Init();
    EXPECT_TRUE(manager->HasText("TID_ROLE_HAZEL"));
    EXPECT_EQ(manager->Translate("TID_ROLE_HAZEL"), "Aunt Hazel");
    manager->CurrentLang("Es");
    EXPECT_EQ(manager->Translate("TID_ROLE_HAZEL"), "Tía Hazel");
    // The table still answers for its own keys.
    EXPECT_EQ(manager->Translate("TID_LEVEL", 5), "Nivel 5");
    // A key that neither the table nor the files know still falls back to itself.
    EXPECT_EQ(manager->Translate("TID_MISSING"), "TID_MISSING");
}

} // namespace
