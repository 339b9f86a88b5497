/*
 * Drives the prompt layer from outside, mostly by sending events over the bus, and checks the
 * tips, popping texts and flying resource icons that come of them. The base fixture builds the
 * layer from a template written in code and records its pause, resume and sound events; the
 * derived one adds an item table and an 800 by 600 stage on which counters are placed. A flight
 * reports its end through a callback that raises a shared count. Time moves through the frame
 * helpers, so the checks fall at known moments of an animation.
 */
#include "ui/prompts/ZCommonPromptLayer.h"
#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "events/HomeScreen.h"
#include "events/Settings.h"
#include "events/Sharing.h"
#include "events/Story.h"
#include "platform/canvas/Graphics.h"
#include "platform/scene/Templates.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/labels/ZUserEnergyComp.h"
#include "playerdata/labels/ZUserResLabel.h"
#include "schema/tables/Story.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "tables/Table.h"
#include "ui/framework/TutorialGate.h"
#include "ui/localization/ZLocalizationManager.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

class PromptLayer : public testing::Test {
protected:
    PromptLayer() {
        bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
        const Json tip = {{"name", "tip"}, {"position", {0, 120, 0}}, {"components", {{"UiText", Json::object()}}}};
        const Json text = {{"name", "text"}, {"components", {{"UiText", Json::object()}}}};
        // The icon carries its own image and a child named "count" for the amount. The component's
        // field values match object names, so renaming a child here means changing the value that
        // names it.
        const auto icon = [](const std::string& name) {
            return Json{{"name", name},
                        {"components",
                         {{"UiImage", Json::object()}, {"ZFlyResIcon", {{"icon", "."}, {"countLabel", "count"}}}}},
                        {"children", Json::array({{{"name", "count"}, {"components", {{"UiText", Json::object()}}}}})}};
        };
        // The template has to be registered before Instantiate can find it under the same path.
        // Both flying icons sit in it as children, and the copies made for a flight carry their
        // names.
        Service<TemplateLibrary>().Add("Dialogs/Common_Prompt_Layer",
                                       {{"name", "Common_Prompt_Layer"},
                                        {"components",
                                         {{"ZCommonPromptLayer",
                                           {{"tip", "tip"},
                                            {"promptTipLabel", "tip"},
                                            {"promptLabel", "text"},
                                            {"coinFlyPrefab", "flyCoin"},
                                            {"itemFlyPrefab", "flyItem"}}}}},
                                        {"children", Json::array({tip, text, icon("flyCoin"), icon("flyItem")})}});
        layer =
            Service<TemplateLibrary>().Instantiate("Dialogs/Common_Prompt_Layer")->GetComponent<ZCommonPromptLayer>();
        bus->Listen<GameEvents::IntroPause>({Unowned, [this] { trace.push_back("pause"); }});
        bus->Listen<GameEvents::IntroResume>({Unowned, [this] { trace.push_back("resume"); }});
        bus->Listen<GameEvents::PlaySound>(
            {Unowned, [this](GameEvents::PlaySound* sound) { sounds.push_back(sound->audioName); }});
    }

    void Tip(const std::string& text) { bus->Send(GameEvents::PromptShowTip::Create(text)); }
    bool TipShown() const { return layer->tip->IsActiveSelf(); }

    Handle<ZEventManager> bus;
    Handle<ZCommonPromptLayer> layer;
    std::vector<std::string> trace;
    std::vector<std::string> sounds;
};

TEST_F(PromptLayer, NewTipEndsTheShowingOneAndCloseTipHidesAtOnce) {
    Tip("Saved");
    RunSeconds(0.5);
    Tip("Sent");
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(layer->promptTipLabel->text, "Sent");
    // Counted from the second tip: still up after 2.0 s, gone after 2.6 s. The earlier half second
    // belongs to the tip it replaced.
    RunSeconds(2.0);
    EXPECT_TRUE(TipShown());
    RunSeconds(0.6);
    EXPECT_FALSE(TipShown());

    Tip("Again");
    RunSeconds(0.5);
    bus->Send(GameEvents::CloseTip::Create());
    EXPECT_FALSE(TipShown());
    RunSeconds(3);
    // Saved gives a pause, Sent a resume and a pause of its own, and the time-out a resume. Again
    // adds the last pause; CloseTip hides the tip without a resume, and none follows in the next
    // three seconds.
    EXPECT_THAT(trace, ElementsAre("pause", "resume", "pause", "resume", "pause"));
}

TEST_F(PromptLayer, NoTipWhileATutorialStepRuns) {
    Service<TutorialGate>().isIntroRunning = [] { return true; };
    Tip("Hidden");
    EXPECT_FALSE(TipShown());
    EXPECT_TRUE(trace.empty());
}

TEST_F(PromptLayer, PoppingTextShowsTheTranslationAndCallsBackWithWhatItWasGiven) {
    auto row = MakeRef<Config::StringConfig::Row>();
    row->Id = "TID_SAVED";
    row->En = "Saved";
    auto texts = MakeRef<Config::StringConfig>();
    texts->rows = {row};
    // The table is filled before the localization manager starts, so that TID_SAVED has a row to
    // be translated from.
    Config::Table<Config::StringConfig>(texts).Init(false);
    ZLocalizationManager::Instance()->Init();

    std::vector<std::string> done;
    layer->ShowText({{Unowned, [&](const std::string& text) { done.push_back(text); }}, "TID_SAVED"});
    EXPECT_EQ(layer->promptLabel->text, "Saved");
    EXPECT_TRUE(layer->promptLabel->GetObject()->IsActiveSelf());
    RunSeconds(2.1);
    EXPECT_FALSE(layer->promptLabel->GetObject()->IsActiveSelf());
    // The callback gets the key that was passed in, TID_SAVED, and not the Saved that was on
    // screen.
    EXPECT_THAT(done, ElementsAre("TID_SAVED"));

    // The language's own families are not among the renderer's: the label keeps the one it draws with.
    const std::string family = layer->promptLabel->style.family;
    layer->OnLanguageChange("KR");
    EXPECT_EQ(layer->promptLabel->style.family, family);
}

// Counters on a HUD stage of 800 by 600 points, and an item table with coins, gems, boosters, one of them filling
// energy, a furniture and a furniture group.
class ResourceFly : public PromptLayer {
protected:
    ResourceFly() {
        auto items = MakeRef<Config::ItemConfig>();
        // The parameter decides between the two boosters: 13 with fill_energy goes to the energy
        // counter, 11 goes to the booster target.
        for (const auto& [id, type, param] :
             {std::tuple{1, Common::ItemType::coin, ""}, std::tuple{2, Common::ItemType::gem, ""},
              std::tuple{13, Common::ItemType::booster, "fill_energy"},
              std::tuple{11, Common::ItemType::booster, "auto_match"},
              std::tuple{801, Common::ItemType::furniture, "10103"},
              std::tuple{901, Common::ItemType::furniture_group, "101"}}) {
            auto row = MakeRef<Config::ItemConfig::Row>();
            row->Id = id;
            row->Type = type;
            row->TypeParam = param;
            items->rows.push_back(row);
        }
        Config::Table<Config::ItemConfig>(items).Init(false);
        stage = &CurrentStage();
        // Design and screen size are equal, so one stage point is one pixel. Only the y axis turns
        // over: a stage y of 20 is a screen y of 600 - 20 = 580.
        stage->SetDesignSize({800, 600});
        stage->SetScreenSize({800, 600});
        // The base constructor has already run with its sound listener, so the list is emptied
        // here to start each flight test from nothing.
        sounds.clear();
    }

    // A counter carried by a 40-point anchor whose top-left corner is at `corner` (stage points, y down).
    template <class Counter>
    Handle<Counter> AddCounter(Vec2 corner) {
        Widget& anchor = stage->Root().AddChild(std::make_unique<Graph>());
        anchor.SetPosition(corner);
        anchor.SetSize({40, 40});
        const Handle<Counter> counter = anchor.Carrier().AddComponent<Counter>();
        counter->anchor = &anchor;
        return counter;
    }

    // The flying copies of an icon template.
    std::vector<Handle<SceneObject>> Flying(const std::string& name) {
        // The template icon shares its copies' name, so the active check is what leaves it out; it
        // also drops icons that were hidden on landing.
        std::vector<Handle<SceneObject>> found;
        for (const Handle<SceneObject>& child : layer->GetObject()->Children())
            if (child->name == name && child->IsActiveSelf())
                found.push_back(child);
        return found;
    }

    void Fly(int itemId, int count, FlyCurveType curve, bool reverse) {
        // Flights start from, or in reverse end at, the middle of the stage. The callback counts
        // every end, including that of a flight that finds no target.
        auto fly = GameEvents::FlyUserResourceAnim::Create(itemId, Vec3(400, 300, 0), count,
                                                           {Unowned, [this] { ++landed; }}, reverse);
        // Has to be set before the send, which gives the event away.
        fly->curveType = curve;
        bus->Send(std::move(fly));
    }

    Stage* stage = nullptr;
    int landed = 0;
};

TEST_F(ResourceFly, CoinsFlyToTheNewestCounterAndLandOnTime) {
    AddCounter<ZUserCoinLabelF>({0, 0});
    AddCounter<ZUserCoinLabelF>({100, 0});
    Fly(1, 25, FlyCurveType::Line, false);
    const std::vector<Handle<SceneObject>> icons = Flying("flyCoin");
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0]->Position(), Vec3(400, 300, 0));
    EXPECT_EQ(icons[0]->Find("count")->GetComponent<UiText>()->text, "x25");
    // The second counter wins: its corner at 100 plus half of 40 gives 120, where the first would
    // give 20. The icon has arrived by 1.25 s, but the callback only comes by 1.35 s.
    RunSeconds(1.25);
    EXPECT_EQ(landed, 0);
    EXPECT_NEAR(icons[0]->Position().x, 120, 0.5f) << "the anchor's middle, in screen points";
    EXPECT_NEAR(icons[0]->Position().y, 580, 0.5f);
    RunSeconds(0.1);
    EXPECT_EQ(landed, 1);
    RunSeconds(0.6);
    EXPECT_FALSE(icons[0]) << "the icon is gone 1.8 s after it appeared";
    EXPECT_THAT(sounds, ElementsAre("ui_coin", "ui_coin_fly", "ui_coin"));
}

TEST_F(ResourceFly, ReverseFlightsLeaveTheCounterAndBoostersCanFlyToEnergy) {
    AddCounter<ZUserCoinLabelF>({0, 0});
    AddCounter<ZUserEnergyCompF>({200, 0});
    Fly(1, 1, FlyCurveType::Bezier, true);
    const std::vector<Handle<SceneObject>> coins = Flying("flyCoin");
    ASSERT_EQ(coins.size(), 1u);
    EXPECT_EQ(coins[0]->Position(), Vec3(20, 580, 0));
    EXPECT_FALSE(coins[0]->Find("count")->IsActiveSelf()) << "one coin shows no count";
    RunSeconds(0.85);
    // The cross product below is zero on a straight flight. The course is (380, -280), about 472
    // long, so 10000 means the icon is over 21 points to the left of the line.
    const Vec3 course = Vec3(400, 300, 0) - Vec3(20, 580, 0);
    const Vec3 flown = coins[0]->Position() - Vec3(20, 580, 0);
    EXPECT_GT(course.x * flown.y - course.y * flown.x, 10000) << "a curved flight bows to the left of its course";
    RunSeconds(0.4);
    EXPECT_NEAR(coins[0]->Position().x, 400, 0.5f);
    EXPECT_NEAR(coins[0]->Position().y, 300, 0.5f);

    // No booster target stands on the stage here, so the icon that appears is bound for the energy
    // counter.
    Fly(13, 3, FlyCurveType::Line, false);
    ASSERT_EQ(Flying("flyItem").size(), 1u);
    RunSeconds(1.35);
    EXPECT_EQ(landed, 2);
    EXPECT_TRUE(Flying("flyItem").empty()) << "item icons hide as they land";
    EXPECT_THAT(sounds, testing::Contains("ui_booster"));
}

TEST_F(ResourceFly, BoostersFlyToTheBoosterTargetAndEnergyBoostersToTheEnergyCounter) {
    AddCounter<ZBoosterTarget>({0, 0});
    AddCounter<ZUserEnergyCompF>({200, 0});
    Fly(11, 2, FlyCurveType::Line, false);
    Fly(13, 2, FlyCurveType::Line, false);
    // Children come in the order the flights were sent, so the first icon is item 11 and the
    // second item 13.
    const std::vector<Handle<SceneObject>> icons = Flying("flyItem");
    ASSERT_EQ(icons.size(), 2u);
    RunSeconds(1.25);
    EXPECT_NEAR(icons[0]->Position().x, 20, 0.5f) << "the booster target's middle";
    EXPECT_NEAR(icons[1]->Position().x, 220, 0.5f) << "the energy counter's middle";
    RunSeconds(0.1);
    EXPECT_EQ(landed, 2);
}

TEST_F(ResourceFly, FurnitureAndFurnitureGroupsFlyToTheFurnitureTarget) {
    AddCounter<ZUserCoinLabelF>({0, 0});
    AddCounter<ZFurnitureTarget>({300, 0});
    Fly(801, 1, FlyCurveType::Line, false);
    Fly(901, 1, FlyCurveType::Line, false);
    const std::vector<Handle<SceneObject>> icons = Flying("flyItem");
    ASSERT_EQ(icons.size(), 2u);
    RunSeconds(1.25);
    EXPECT_EQ(landed, 0);
    for (const Handle<SceneObject>& icon : icons)
        EXPECT_NEAR(icon->Position().x, 320, 0.5f) << "the furniture target's middle";
    RunSeconds(0.1);
    EXPECT_EQ(landed, 2);
}

TEST_F(ResourceFly, AFlightWithoutItsRowOrCounterEndsAtOnce) {
    AddCounter<ZUserCoinLabelF>({0, 0})->isTarget = false;
    const LogCapture log;
    Fly(1, 5, FlyCurveType::Line, false);
    EXPECT_EQ(landed, 1) << "a counter that takes no icons is no target";
    Fly(2, 5, FlyCurveType::Line, false);
    EXPECT_EQ(landed, 2) << "no gem counter";
    Fly(99, 5, FlyCurveType::Line, false);
    EXPECT_EQ(landed, 3) << "no item row";
    RunFrames(1);
    // Each callback came during its send; a further frame must not bring a second one.
    EXPECT_EQ(landed, 3);
    EXPECT_TRUE(Flying("flyCoin").empty());
    EXPECT_THAT(log.lines, testing::Contains(testing::HasSubstr("can 't find flyToGameObject flyType is gem")));
}

} // namespace
