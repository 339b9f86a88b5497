#include "uibindings/AAAPackage.h"
#include "uibindings/AvoidAdvertising.h"
#include "uibindings/Backpack.h"
#include "uibindings/BluePrint.h"
#include "uibindings/ChrishtmasSale.h"
#include "uibindings/Common.h"
#include "uibindings/DailyGift.h"
#include "uibindings/DailyTrading.h"
#include "uibindings/Decoration.h"
#include "uibindings/Facebook.h"
#include "uibindings/Intro.h"
#include "uibindings/Loading.h"
#include "uibindings/Login.h"
#include "uibindings/Main.h"
#include "uibindings/Makeover.h"
#include "uibindings/Match3.h"
#include "uibindings/Rategame.h"
#include "uibindings/RoomSwitch.h"
#include "uibindings/Roulette.h"
#include "uibindings/Setting.h"
#include "uibindings/Shop.h"
#include "uibindings/StageReward.h"
#include "uibindings/Story.h"
#include "uibindings/VIP.h"
#include "uibindings/WinStreak.h"

#include "platform/base/TypeName.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentLibrary.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <type_traits>

namespace {

using testing::ElementsAre;

std::string ClassName(std::string name) {
    std::replace(name.begin(), name.end(), '+', '_');
    return name;
}

const std::vector<std::string> startPackages{"AAAPackage", "Common", "Login", "Loading", "Intro", "Story"};
const std::vector<std::string> featurePackages{
    "AvoidAdvertising", "Backpack", "BluePrint", "ChrishtmasSale", "DailyGift",   "DailyTrading",
    "Decoration",       "Facebook", "Main",      "Makeover",       "Match3",      "Rategame",
    "RoomSwitch",       "Roulette", "Setting",   "Shop",           "StageReward", "VIP",
    "WinStreak"};

class BindingsTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        AAAPackage::AAAPackageBinder::BindAll();
        Common::CommonBinder::BindAll();
        Login::LoginBinder::BindAll();
        Loading::LoadingBinder::BindAll();
        Intro::IntroBinder::BindAll();
        Story::StoryBinder::BindAll();
        AvoidAdvertising::AvoidAdvertisingBinder::BindAll();
        Backpack::BackpackBinder::BindAll();
        BluePrint::BluePrintBinder::BindAll();
        ChrishtmasSale::ChrishtmasSaleBinder::BindAll();
        DailyGift::DailyGiftBinder::BindAll();
        DailyTrading::DailyTradingBinder::BindAll();
        Decoration::DecorationBinder::BindAll();
        Facebook::FacebookBinder::BindAll();
        Main::MainBinder::BindAll();
        Makeover::MakeoverBinder::BindAll();
        Match3::Match3Binder::BindAll();
        Rategame::RategameBinder::BindAll();
        RoomSwitch::RoomSwitchBinder::BindAll();
        Roulette::RouletteBinder::BindAll();
        Setting::SettingBinder::BindAll();
        Shop::ShopBinder::BindAll();
        StageReward::StageRewardBinder::BindAll();
        VIP::VIPBinder::BindAll();
        WinStreak::WinStreakBinder::BindAll();
    }
    void AddAll() {
        for (const auto* list : {&startPackages, &featurePackages})
            for (const std::string& name : *list)
                packages.AddPackage(name);
    }
    static Json Read(const std::string& package) {
        return Service<Assets>().Load<JsonAsset>("assets/arts/ui/packages/" + package)->Get<JsonAsset>()->value;
    }

    Packages& packages = Service<Packages>();
};

// Every exported component, built from its address, is its package's class and has every named part of its design,
// each of the designed kind.
TEST_F(BindingsTest, BuildsEveryComponentAsItsClassWithEveryPart) {
    AddAll();
    int checked = 0;
    std::vector<std::string> all = startPackages;
    all.insert(all.end(), featurePackages.begin(), featurePackages.end());
    for (const std::string& package : all) {
        const Json description = Read(package);
        for (const auto& [name, component] : description["components"].items()) {
            if (component.value("private", false))
                continue;
            SCOPED_TRACE(package + "." + name);
            const std::string url = "ui://" + description["id"].get<std::string>() + component["id"].get<std::string>();
            const std::unique_ptr<Container> made = packages.CreateFromUrl(url);
            ASSERT_TRUE(made);
            const Container& built = *made;
            // An item that left its id to another is built as that one's class; see the Match3 test below.
            if (component.value("unregistered", false)) {
                ++checked;
                continue;
            }
            EXPECT_EQ(TypeName(typeid(built)), package + "::UI_" + ClassName(name));
            for (const Json& controller : component["controllers"])
                EXPECT_TRUE(made->GetController(controller["name"].get<std::string>()));
            for (const Json& child : component["children"]) {
                if (!child.contains("name"))
                    continue;
                const Widget* part = made->GetChild(child["name"].get<std::string>());
                ASSERT_TRUE(part) << child["name"];
                EXPECT_EQ(WidgetKindName(part->Kind()), child["kind"].get<std::string>());
            }
            for (const Json& transition : component["transitions"])
                EXPECT_TRUE(made->GetTransition(transition["name"].get<std::string>()));
            ++checked;
        }
    }
    EXPECT_EQ(checked, 1 + 10 + 6 + 1 + 3 + 2 + 279);
}

TEST_F(BindingsTest, CommonWindowHoldsItsButtonsAsCommonClasses) {
    AddAll();
    const std::unique_ptr<Common::UI_CommonWindow> window = Common::UI_CommonWindow::CreateInstance();
    ASSERT_TRUE(window);
    // The nested buttons are built as their own classes, so the fields already hold them.
    ASSERT_TRUE(window->m_buttonOne && window->m_buttonTwo1 && window->m_buttonTwo2);
    EXPECT_TRUE(window->m_buttonOne->m_ctrl_btn_color);
    EXPECT_GE(window->m_buttonTwo2->m_ctrl_btn_color->PageCount(), 2);
    EXPECT_TRUE(window->m_Close && window->m_title && window->m_message && window->m_errcode && window->m_Christmas);
    EXPECT_EQ(window->m_appear.Get(), window->GetTransition("appear"));

    // Page 0 shows the single button, page 1 the pair.
    EXPECT_TRUE(window->m_buttonOne->IsVisible());
    EXPECT_FALSE(window->m_buttonTwo1->IsVisible());
    window->m_onebutton->SetSelectedIndex(1);
    EXPECT_FALSE(window->m_buttonOne->IsVisible());
    EXPECT_TRUE(window->m_buttonTwo1->IsVisible() && window->m_buttonTwo2->IsVisible());

    // A colour page changes the button's face.
    const auto face = [](Button& button) { return button.ChildAt(0).GetProperty("art").get<std::string>(); };
    const std::string teal = face(*window->m_buttonTwo2);
    window->m_buttonTwo2->m_ctrl_btn_color->SetSelectedIndex(2);
    EXPECT_NE(face(*window->m_buttonTwo2), teal);

    EXPECT_TRUE(window->ApplyPreset("Confirm"));
    // The preset holds text keys; the windows that use it translate them.
    EXPECT_EQ(window->m_title->Text(), "TID_CONFIRM_TITLE");
    EXPECT_FALSE(window->ApplyPreset("NoSuchUse"));
}

TEST_F(BindingsTest, NamesAndOrdersFollowTheDesign) {
    AddAll();
    const auto mask = AAAPackage::UI_mask::CreateInstance();
    EXPECT_TRUE(mask->m_apper && mask->m_disapper && mask->m_mask);
    // The popup framework looks for "appear", which this mask does not have.
    EXPECT_FALSE(mask->GetTransition("appear"));

    const auto loading = Loading::UI_LoadingDialog::CreateInstance();
    std::vector<std::string> transitions;
    for (const auto& transition : loading->Transitions())
        transitions.push_back(transition->Name());
    EXPECT_THAT(transitions, ElementsAre("disappear", "appear", "init"));
    EXPECT_TRUE(loading->m_bg->As<RigLoader>() && loading->m_center->As<RigLoader>());

    const auto login = Login::UI_LoginMain::CreateInstance();
    EXPECT_TRUE(login->m_loadingNode->m_progressBar && login->m_message->m_message);
    EXPECT_FALSE(login->m_Apple->IsVisible());
    EXPECT_FALSE(login->m_logo_chs->IsVisible());
    login->m_ctrl_language->SetSelectedIndex(1);
    EXPECT_TRUE(login->m_logo_chs->IsVisible());
    EXPECT_FALSE(login->m_logo->IsVisible());

    TextField& title = *login->m_loadingNode->m_title;
    EXPECT_EQ(title.ShownText(), "Loading");
    title.SetVar("etc", "...");
    EXPECT_EQ(title.ShownText(), "Loading...");
}

TEST_F(BindingsTest, NamesakesOfTwoPackagesStayApart) {
    AddAll();
    const auto intro = Intro::UI_IntroDialog::CreateInstance();
    // The dialog's mask is Intro's own class, with a hole and no transitions.
    const Handle<Intro::UI_mask> mask = intro->m_mask;
    ASSERT_TRUE(mask && mask->m_hole);
    EXPECT_TRUE(mask->Transitions().empty());
    EXPECT_FALSE(intro->m_mask->As<AAAPackage::UI_mask>());
    EXPECT_NE(std::string(Intro::UI_mask::URL), AAAPackage::UI_mask::URL);
    EXPECT_FALSE(packages.CreateFromUrl(AAAPackage::UI_mask::URL)->As<Intro::UI_mask>());
}

TEST_F(BindingsTest, StoryDialogSpeakersFollowTheirPages) {
    AddAll();
    const auto story = Story::UI_StoryDialog10::CreateInstance();
    ASSERT_TRUE(story->m_character0 && story->m_character3 && story->m_open && story->m_close);
    EXPECT_FALSE(story->m_leftNameLabel->IsVisible() || story->m_rightNameLabel->IsVisible());
    story->m_nameLableCtrl->SetSelectedIndex(1);
    EXPECT_TRUE(story->m_leftNameLabel->IsVisible());
    story->m_leftNameLabel->SetTitle("Rosalind");
    EXPECT_EQ(story->m_leftNameLabel->Title(), "Rosalind");
    story->m_nameLableCtrl->SetSelectedIndex(2);
    EXPECT_FALSE(story->m_leftNameLabel->IsVisible());
    EXPECT_TRUE(story->m_rightNameLabel->IsVisible());

    Story::UI_Character& speaker = *story->m_character2;
    EXPECT_EQ(speaker.m_say->PageCount(), 2);
    const float quiet = speaker.m_imageLoader->Scale().x;
    speaker.m_say->SetSelectedIndex(1);
    EXPECT_GT(speaker.m_imageLoader->Scale().x, quiet);
    std::vector<std::string> transitions;
    for (const auto& transition : speaker.Transitions())
        transitions.push_back(transition->Name());
    EXPECT_THAT(transitions, ElementsAre("disappear", "appear"));
}

TEST_F(BindingsTest, CreatesNothingUntilThePackageIsAdded) {
    EXPECT_FALSE(Common::UI_CommonWindow::CreateInstance());
    EXPECT_FALSE(packages.Create("Common", "CommonWindow"));
    // Registered before the package came, the class is used at once.
    packages.AddPackage("Common");
    EXPECT_TRUE(Common::UI_WaitingDialog::CreateInstance());
    packages.RemovePackage("Common");
    EXPECT_FALSE(Common::UI_WaitingDialog::CreateInstance());
}

TEST_F(BindingsTest, WrongKindsAndMissingClassesThrow) {
    AddAll();
    const auto window = Common::UI_CommonWindow::CreateInstance();
    EXPECT_THROW(window->GetChildAs<Picture>("title"), WidgetCastError);
    EXPECT_EQ(window->GetChild("Title"), nullptr);

    // An item built as another class does not pass for this one.
    packages.RegisterClass(Common::UI_WaitingDialog::URL, [] { return std::make_unique<Container>(); });
    EXPECT_THROW(Common::UI_WaitingDialog::CreateInstance(), WidgetCastError);
}

} // namespace

namespace {

// The feature packages: the parts that code selects pages on, looks up by name or takes list items from.
TEST_F(BindingsTest, FeaturePackagesKeepTheirPagesAndItems) {
    AddAll();
    // The booster button only answers once the booster is unlocked.
    const auto hud = Match3::UI_GameDialog::CreateInstance();
    ASSERT_TRUE(hud && hud->m_goalPanel && hud->m_set && hud->m_balloon);
    Match3::UI_GoalPanel& goal = *hud->m_goalPanel;
    goal.m_propState->SetSelectedIndex(0);
    EXPECT_FALSE(goal.m_prop->IsTouchable());
    EXPECT_TRUE(goal.m_prop->IsGrayed());
    goal.m_propState->SetSelectedIndex(1);
    EXPECT_TRUE(goal.m_prop->IsTouchable());
    EXPECT_FALSE(goal.m_prop->IsGrayed());
    goal.m_propState->SetSelectedIndex(0);
    EXPECT_FALSE(goal.m_prop->IsTouchable());
    // The bar's backdrop, with its frame: seven seats one board unit apart in a column whose middle stands 7.3 units
    // left of the panel's middle; the panel is 8.1732 units high.
    const float unit = goal.Size().y / 8.1732f;
    EXPECT_GE(goal.m_bg_tile->Size().y, 7 * unit);
    EXPECT_LE(goal.m_bg_tile->Size().y, 7.5f * unit);
    EXPECT_NEAR(goal.m_bg_tile->Position().x + goal.m_bg_tile->Size().x / 2, goal.Size().x / 2 - 7.3f * unit, 1);

    // The rating window only ever sits on page 1, which must offer the live confirm button.
    const auto rate = Rategame::UI_rate::CreateInstance();
    EXPECT_EQ(rate->m_yellow_star->PageCount(), 6);
    rate->m_gray_button_conttroler->SetSelectedIndex(1);
    EXPECT_TRUE(rate->m_confirm_button->IsVisible() && rate->m_confirm_button->IsTouchable());
    EXPECT_FALSE(rate->m_confirm_button_gray->IsVisible());
    rate->m_yellow_star->SetSelectedIndex(3);
    EXPECT_TRUE(rate->m_yellow_star3->IsVisible());
    EXPECT_FALSE(rate->m_yellow_star4->IsVisible());

    // One profile entry and one controller page per picture, one language page per language.
    const auto profile = Setting::UI_ProfilePanel::CreateInstance();
    EXPECT_EQ(profile->m_imgList->NumItems(), 5);
    EXPECT_EQ(profile->m_ctrl_profile->PageCount(), 5);
    EXPECT_TRUE(dynamic_cast<Setting::UI_ComponentProfile*>(profile->m_imgList->ItemAt(4)));
    const auto languages = Setting::UI_LanguagePanel::CreateInstance();
    ASSERT_GT(languages->m_languageList->NumItems(), 0);
    auto* language = dynamic_cast<Setting::UI_ButtonLanguageItem*>(languages->m_languageList->ItemAt(0));
    ASSERT_TRUE(language);
    EXPECT_EQ(language->m_languageTxtCtr->PageCount(), 7);

    // The energy window has its three states; the festive pages are there for the home screen's buttons.
    const auto energy = Main::UI_EnergyPanel::CreateInstance();
    EXPECT_EQ(energy->m_ctrl_energy->PageCount(), 3);
    const auto home = Main::UI_MainDialog::CreateInstance();
    EXPECT_EQ(home->m_M3->m_ctrl_hard_skin->PageCount(), 3);
    EXPECT_GE(home->m_Coins->GetController("ctrl_fest")->PageCount(), 2);
    EXPECT_GE(home->m_WinStreak->m_ctrl_reward_icon->PageCount(), 4);
    // The roulette entry is a plain button whose child "icon" is the roulette icon.
    EXPECT_TRUE(dynamic_cast<Main::UI_RoulettteIcon*>(home->m_RouletteIcon->GetChild("icon")));
}

TEST_F(BindingsTest, NamesThatAreNoIdentifiersAndSharedItems) {
    AddAll();
    // "Button+3" is bound by UI_Button_3.
    EXPECT_TRUE(Match3::UI_Button_3::CreateInstance());
    const auto prop = Match3::UI_Match3Prop::CreateInstance();
    EXPECT_TRUE(prop->m_ctrlopen && prop->m_ctrlopen->m_numComp);
    // GiftAward shares its item with CompRewardAndMysteryGift, whose class that item is built as.
    const std::unique_ptr<Container> shared = packages.CreateFromUrl(Match3::UI_GiftAward::URL);
    EXPECT_TRUE(dynamic_cast<Match3::UI_CompRewardAndMysteryGift*>(shared.get()));
    // A component named like a kind is still its own class.
    const auto award = Shop::UI_ShopAward::CreateInstance();
    ASSERT_TRUE(award && award->m_list);
    EXPECT_TRUE(award->m_list->m_list1 && award->m_list->m_list1->NumItems() > 0);
    EXPECT_TRUE(dynamic_cast<Shop::UI_icon*>(award->m_list->m_list1->ItemAt(0)));
    // Children and transitions of one name.
    const auto backpack = Backpack::UI_BackpackMain::CreateInstance();
    EXPECT_TRUE(backpack->m_skin && backpack->m_skin_2 && backpack->m_letter && backpack->m_letter_2);
    const auto stage = StageReward::UI_StageAward::CreateInstance();
    EXPECT_TRUE(stage->m_rewardIconLoader && stage->m_rewardIconLoader_2);
    const auto rewards = Roulette::UI_RouletteRewards::CreateInstance();
    EXPECT_TRUE(rewards->m_Turn_Again);
    EXPECT_EQ(rewards->m_Turn_Again->Name(), "Turn Again");
}

// A field holds a class of its own package only where the child is one of that package's exported components; the
// bars and markers that the windows make or fill are of the designed kinds.
TEST_F(BindingsTest, FieldsHoldTheDesignedKinds) {
    static_assert(std::is_same_v<decltype(RoomSwitch::UI_RoomSwitchPanel::m_decorationProgress), Handle<ProgressBar>>);
    static_assert(std::is_same_v<decltype(RoomSwitch::UI_DownloadingPanel::m_progress), Handle<ProgressBar>>);
    static_assert(
        std::is_same_v<decltype(RoomSwitch::UI_ButtonDownloading::m_downloadingProgressBar), Handle<ProgressBar>>);
    static_assert(std::is_same_v<decltype(RoomSwitch::UI_CompLine::m_line), Handle<Picture>>);
    static_assert(std::is_same_v<decltype(Decoration::UI_CompLine::m_line), Handle<Picture>>);
    static_assert(std::is_same_v<decltype(Decoration::UI_ADbuy::m_Level), Handle<Decoration::UI_ButtonOne>>);
    AddAll();
    const auto facebook = Facebook::UI_FacebookMian::CreateInstance();
    ASSERT_TRUE(facebook);
    EXPECT_TRUE(facebook->m_icon && facebook->m_numProjection && facebook->m_num);
    // The room switch's bar is built as the toolkit's own bar, not as a class of the package.
    const auto rooms = RoomSwitch::UI_RoomSwitchPanel::CreateInstance();
    ASSERT_TRUE(rooms && rooms->m_decorationProgress);
    const ProgressBar& bar = *rooms->m_decorationProgress;
    EXPECT_EQ(TypeName(typeid(bar)), "ProgressBar");
}

} // namespace
