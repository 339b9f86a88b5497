// The texts as the content build ships them, drawn in each language that the game offers: the text table, the text
// files and the words of the UI packages' language branches.

#include "platform/base/Json.h"
#include "platform/base/Service.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/render/Text.h"
#include "platform/widgets/Painter.h"
#include "schema/serializer/BackendSerializer.h"
#include "schema/tables/Story.h"
#include "tables/Table.h"
#include "ui/localization/LanguageColumns.h"
#include "ui/localization/ZLocalizationManager.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr std::string_view kTextFolder = "assets/arts/texts";
constexpr std::string_view kPackageFolder = "assets/arts/ui/packages";
// The languages that the game offers.
constexpr size_t kOfferedLanguages = 7;

// The cast to unsigned char is needed because std::tolower is undefined for the negative values
// that a plain char can hold.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// Every "text" of a package's part, however deep.
void CollectWords(const Json& node, std::vector<std::string>& words) {
    // Strings under the two keys are collected, and other values are searched further, so a "text"
    // that is itself an object is entered and not lost. A string or number under another key ends
    // the search, being neither object nor array.
    if (node.is_object()) {
        for (const auto& [key, value] : node.items())
            if ((key == "text" || key == "placeholder") && value.is_string())
                words.push_back(value.get<std::string>());
            else
                CollectWords(value, words);
    } else if (node.is_array()) {
        for (const Json& value : node)
            CollectWords(value, words);
    }
}

// Gathers the shipped texts by language. SetUp goes in a fixed order: the content is opened first,
// because the table is read from it, and the table is in place before the manager is initialized,
// because the manager answers from it.
class ShippedTexts : public testing::Test {
protected:
    void SetUp() override {
        const auto installed = ContentLibrary::FindInstalled();
        ASSERT_FALSE(installed.empty()) << "the built content is missing";
        ASSERT_TRUE(Service<ContentLibrary>().Open(installed));
        const std::string name(Config::StringConfig::Schema().name);
        // The file is found by the name in the table's schema, so the table type and its file
        // cannot drift apart unnoticed.
        const AssetHandle file = Service<Assets>().Load<BytesAsset>("assets/arts/tables/0/" + name + "_0.bytes");
        ASSERT_TRUE(file->Succeeded()) << file->Error();
        const auto bytes = file->Get<BytesAsset>();
        ASSERT_TRUE(bytes);
        // The table object is a temporary: after Init the rows are reached through the type's
        // static functions, as ReadTexts does with Rows().
        Config::Table<Config::StringConfig>(BackendSerializer::DeserializeRoot<Config::StringConfig>(bytes->bytes))
            .Init(false);
        manager = ZLocalizationManager::Instance();
        ASSERT_TRUE(manager);
        manager->Init();
        // A failed assertion in ReadTexts returns from that function alone, but googletest then
        // skips the test body because SetUp had a fatal failure.
        ReadTexts();
    }

    // Texts by lower-case language code, from every source the content ships.
    void ReadTexts() {
        // A column holds a pointer to a member of the row, so one loop over the columns reads the
        // cell of each language. Empty cells are added too.
        for (const auto& row : Config::Table<Config::StringConfig>::Rows())
            for (const LanguageColumn& column : kLanguageColumns)
                texts[Lower(column.name)].push_back((*row).*column.cell);
        const ContentLibrary& library = Service<ContentLibrary>();
        for (const std::string& path : library.List(kTextFolder)) {
            std::string error;
            const std::optional<std::string> bytes = library.Read(path, error);
            ASSERT_TRUE(bytes) << path << ": " << error;
            // A file maps a key to its texts by language. These codes are used as they stand, so
            // they have to be lower case to join the texts of the table's columns.
            const Json document = Json::parse(*bytes);
            for (const auto& [key, languages] : document.items())
                for (const auto& [language, text] : languages.items())
                    texts[language].push_back(text.get<std::string>());
        }
        for (const std::string& path : library.List(kPackageFolder)) {
            std::string error;
            const std::optional<std::string> bytes = library.Read(path, error);
            ASSERT_TRUE(bytes) << path << ": " << error;
            const Json package = Json::parse(*bytes);
            // Words in the package's own components count as English, and its branches hold those
            // of other languages. A missing section gives an empty value, which adds nothing.
            CollectWords(package.value("components", Json()), texts["en"]);
            const Json branches = package.value("branches", Json::object());
            for (const auto& [language, branch] : branches.items())
                CollectWords(branch, texts[language]);
        }
    }

    // The columns may name more languages than the game offers; the manager decides which of them
    // count.
    std::vector<std::string> OfferedLanguages() const {
        std::vector<std::string> offered;
        for (const LanguageColumn& column : kLanguageColumns)
            if (manager->IsLanguageSupported(column.name))
                offered.emplace_back(column.name);
        return offered;
    }

    Handle<ZLocalizationManager> manager;
    std::map<std::string, std::vector<std::string>> texts;
};

// A character that no font of a language's families has shows as an empty box.
TEST_F(ShippedTexts, EveryCharacterOfEveryLanguageHasAGlyphInTheFontsThatLanguageDrawsWith) {
    const std::vector<std::string> offered = OfferedLanguages();
    // The fixed count keeps the test from passing on a shortened or empty list of languages.
    EXPECT_EQ(offered.size(), kOfferedLanguages);
    for (const std::string& language : offered) {
        // The switch has to come before CurrentFont is asked, as the answer belongs to the current
        // language and may be none.
        manager->CurrentLang(language);
        // Labels of the older dialogs take the language's own font; the toolkit's windows draw with the UI's roles.
        std::set<std::string> families{"body", "display"};
        if (manager->CurrentFont())
            families.insert(*manager->CurrentFont());
        const std::vector<std::string>& shown = texts[Lower(language)];
        // Indexing the map creates an empty list for a code without texts, and the loops below
        // would then pass without checking a single character. This count makes such a language
        // fail.
        EXPECT_GT(shown.size(), 500u) << language << ": too few texts were read";
        for (const std::string& family : families)
            for (const std::string& text : shown) {
                // A text is laid out once for each family, and one missing glyph fails the check
                // with the language, family and text named.
                UiTextStyle style;
                style.family = family;
                style.size = 24;
                EXPECT_EQ(LayoutText(text, style).missingGlyphs, 0) << language << " in " << family << ": " << text;
            }
    }
}

} // namespace
