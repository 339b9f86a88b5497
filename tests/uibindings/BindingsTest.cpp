#include "uibindings/AAAPackage.h"
#include "uibindings/Common.h"
#include "uibindings/Intro.h"
#include "uibindings/Loading.h"
#include "uibindings/Login.h"
#include "uibindings/Story.h"

#include "platform/base/TypeName.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentLibrary.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace {

using testing::ElementsAre;

const std::vector<std::string> startPackages{"AAAPackage", "Common", "Login", "Loading", "Intro", "Story"};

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
    }
    void AddAll() {
        for (const std::string& name : startPackages)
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
    for (const std::string& package : startPackages) {
        const Json description = Read(package);
        for (const auto& [name, component] : description["components"].items()) {
            if (component.value("private", false))
                continue;
            SCOPED_TRACE(package + "." + name);
            const std::string url = "ui://" + description["id"].get<std::string>() + component["id"].get<std::string>();
            const std::unique_ptr<Container> made = packages.CreateFromUrl(url);
            ASSERT_TRUE(made);
            const Container& built = *made;
            EXPECT_EQ(TypeName(typeid(built)), package + "::UI_" + name);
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
    EXPECT_EQ(checked, 1 + 9 + 6 + 1 + 3 + 2);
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
    window->m_buttonTwo2->m_ctrl_btn_color->SetSelectedIndex(1);
    EXPECT_NE(face(*window->m_buttonTwo2), teal);

    EXPECT_TRUE(window->ApplyPreset("Confirm"));
    EXPECT_EQ(window->m_title->Text(), "Are you sure?");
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
