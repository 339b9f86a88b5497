// The share pictures as the content build ships them: every shipped share row composes a whole picture, with its
// background filling it, and every caption that a row's foreground carries, and the logo, come in every language of
// the game.

#include "analytics/ZShareLogic.h"

#include "platform/base/Service.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/effects/Pictures.h"
#include "platform/scene/SceneObject.h"
#include "schema/serializer/BackendSerializer.h"
#include "schema/tables/Client.h"
#include "schema/tables/Story.h"
#include "support/Drawing.h"
#include "support/PlayerDataWorld.h"
#include "tables/Table.h"
#include "tables/ZTableManager.h"
#include "ui/localization/ZLocalizationManager.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// The language suffixes of the picture files. In upper case they are the codes that the
// localization manager takes: "chs" becomes "CHS".
constexpr const char* languages[] = {"en", "chs", "kr", "jp", "es", "pt", "tr"};

// Opens the installed content and loads the real share table before each test, so the tests judge
// the rows that ship and not rows made up for them.
class SharePictures : public testing::Test {
protected:
    void SetUp() override {
        const auto installed = ContentLibrary::FindInstalled();
        // A fatal failure in SetUp keeps the test body from running, so missing content is
        // reported here and not as a string of later errors.
        ASSERT_FALSE(installed.empty()) << "the built content is missing";
        ASSERT_TRUE(Service<ContentLibrary>().Open(installed));
        LoadShipped<Config::ShareConfig>("ShareConfig");
    }

    // Fills the table from the shipped bytes: "ShareConfig" is read from
    // assets/arts/tables/0/ShareConfig_0.bytes.
    template <class TableType>
    static void LoadShipped(const std::string& name) {
        const AssetHandle file = Service<Assets>().Load<BytesAsset>("assets/arts/tables/0/" + name + "_0.bytes");
        ASSERT_TRUE(file->Succeeded()) << file->Error();
        Config::Table<TableType>(BackendSerializer::DeserializeRoot<TableType>(file->Get<BytesAsset>()->bytes))
            .Init(false);
    }

    // Asks only whether the picture exists, without loading it. The path is the short form that
    // rows use, such as "fg/logo_en", and goes through the same GetImagePath that ZShareLogic
    // offers.
    static bool Shipped(const std::string& path) {
        return Service<Assets>().Exists(typeid(PictureAsset), "assets/arts/" + ZShareLogic::GetImagePath(path));
    }

    PlayerDataWorld world;
};

TEST_F(SharePictures, EveryRowComposesAWholePictureInEveryLanguage) {
    const auto& rows = Config::Table<Config::ShareConfig>::Rows();
    std::vector<std::string> ids;
    for (const auto& row : rows)
        ids.push_back(row->Id);
    // A superset, so new rows can be added freely while these ids must stay in the table.
    EXPECT_THAT(ids, testing::IsSupersetOf({"settings", "room_photo_share", "m3_win_constant", "m3_win_challenge_times",
                                            "m3_win_few_steps", "m3_win_cost_gems", "get_furniture_1",
                                            "get_group_furniture_1"}));
    const Handle<ZShareLogic> logic = SceneObject::Create("share")->AddComponent<ZShareLogic>();
    EXPECT_TRUE(Shipped("fg/logo_en"));
    for (const auto& row : rows) {
        SCOPED_TRACE(row->Id);
        EXPECT_EQ(row->FrRes.find('.'), std::string::npos) << "an extension would cut off the language";
        // A furniture row has a single foreground for all languages. The other rows need one file
        // per language, so a foreground named x must ship as x_en, x_chs and so on through x_tr.
        if (row->Id.find("furniture") != std::string::npos)
            EXPECT_TRUE(Shipped("fg/" + row->FrRes));
        else
            for (const char* language : languages)
                EXPECT_TRUE(Shipped("fg/" + row->FrRes + "_" + language)) << language;
        const Image picture = logic->GenFinalResult(nullptr, row->Id);
        // The size is asserted first because an empty picture would pass the gap check below,
        // having no pixels to count.
        ASSERT_EQ(picture.Width(), ZShareLogic::IMAGE_WIDTH);
        ASSERT_EQ(picture.Height(), ZShareLogic::IMAGE_HEIGHT);
        // The clear colour shows wherever the background leaves a gap.
        int red = 0;
        // Looks at every third pixel each way, a ninth of the picture, which keeps the test quick
        // and still hits a gap of three by three pixels or more.
        for (int y = 0; y < picture.Height(); y += 3)
            for (int x = 0; x < picture.Width(); x += 3)
                red += Near(picture.Pixel(x, y), Color(1, 0, 0, 1), 4 / 255.f) ? 1 : 0;
        EXPECT_EQ(red, 0);
        // With the variable set, the pictures are also saved for a look by eye; the checks are the
        // same either way.
        if (const char* folder = std::getenv("DOVECROFT_SHARE_PICTURES"))
            picture.Save(std::filesystem::path(folder) / ("share_" + row->Id + ".png"));
    }
}

// The logo carries the game's name and tagline in the player's language, as the share's texts do: composed in each
// language, the picture's logo is that language's own, not the English one.
TEST_F(SharePictures, TheLogoIsThePlayersLanguages) {
    // This test switches languages, so it needs the string table besides the share table, loaded
    // ahead of the manager's Init.
    LoadShipped<Config::StringConfig>("StringConfig");
    ZLocalizationManager::Instance()->Init();
    const Ref<Config::ShareConfig::Row> row = ZTableManager::Instance().GetShareByID("settings");
    ASSERT_TRUE(row);
    const Handle<ZShareLogic> logic = SceneObject::Create("share")->AddComponent<ZShareLogic>();
    std::vector<Image> logos;
    for (const char* language : languages) {
        SCOPED_TRACE(language);
        EXPECT_TRUE(Shipped(std::string("fg/logo_") + language));
        std::string code = language;
        // The parameter is an unsigned char because toupper is undefined for negative values,
        // which a plain char can hold.
        std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
        ZLocalizationManager::Instance()->CurrentLang(code);
        // Read back to make sure the switch took effect; otherwise the picture would be composed
        // in another language and kept under this one.
        ASSERT_EQ(ZLocalizationManager::Instance()->CurrentLang(), code);
        const Image picture = logic->GenFinalResult(nullptr, row->Id);
        ASSERT_EQ(picture.Width(), ZShareLogic::IMAGE_WIDTH);
        logos.push_back(picture);
        if (const char* folder = std::getenv("DOVECROFT_SHARE_PICTURES"))
            picture.Save(std::filesystem::path(folder) / fmt::format("share_{}_{}.png", row->Id, language));
    }
    // The logo's plaque (560 by 170 at its scale, round its centre) differs from one language to any other.
    const int halfWidth = static_cast<int>(560 * row->LogoSizeRatio / 2);
    const int halfHeight = static_cast<int>(170 * row->LogoSizeRatio / 2);
    // Counts the plaque's pixels that are not within 8/255 of each other, so slight differences in
    // shade don't add up to a different logo.
    const auto differing = [&](const Image& a, const Image& b) {
        int count = 0;
        for (int y = row->LogoY - halfHeight; y < row->LogoY + halfHeight; ++y)
            for (int x = row->LogoX - halfWidth; x < row->LogoX + halfWidth; ++x)
                count += Near(a.Pixel(x, y), b.Pixel(x, y), 8 / 255.f) ? 0 : 1;
        return count;
    };
    // Compares each pair once, 21 pairs for seven languages. At a ratio of 0.5 the plaque covers
    // 280 by 84 = 23520 pixels, so the 200 asked for are under one percent of it.
    for (size_t a = 0; a < logos.size(); ++a)
        for (size_t b = a + 1; b < logos.size(); ++b)
            EXPECT_GT(differing(logos[a], logos[b]), 200) << languages[a] << " and " << languages[b];
}

} // namespace
