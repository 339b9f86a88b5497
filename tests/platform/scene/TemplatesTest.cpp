/*
 * Checks that templates extend one another, that clones keep the right references, and that pools
 * hand instances out again. Library fills the shared TemplateLibrary, from which both Instantiate
 * and the pools build their objects, so a test must call it before it takes anything. Badge is the
 * component in those templates, with handles to follow and a count of its enabling.
 */
#include "platform/scene/Templates.h"
#include "platform/scene/Description.h"
#include "platform/scene/TreeBuilder.h"
#include "platform/scene/World.h"
#include "support/Frames.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace {

struct Badge : Component {
    static void Describe(Description<Badge>& type) {
        type.Field("text", &Badge::text)
            .Field("size", &Badge::size)
            .Field("icon", &Badge::icon)
            .Field("frame", &Badge::frame);
    }
    void OnEnabled() override { ++enables; }

    std::string text;
    int size = 0;
    Handle<SceneObject> icon;
    Handle<SceneObject> frame;
    // Rises at each activation, so it tells a reused instance from a new one: taken, returned and
    // taken again gives 2.
    int enables = 0;
};
REGISTER_COMPONENT(Badge);

// Runs anew at each call, so adding a template under a name already in the library must be
// accepted.
TemplateLibrary& Library() {
    TemplateLibrary& library = Service<TemplateLibrary>();
    library.Add("Badge", Json::parse(R"({"name": "badge", "scale": 2,
        "components": {"Badge": {"text": "plain", "size": 1, "icon": "icon"}},
        "children": [{"name": "icon", "layer": 3}, {"name": "shine"}]})"));
    library.Add("GoldBadge", Json::parse(R"({"extends": "Badge", "name": "gold",
        "components": {"Badge": {"text": "gold"}},
        "children": [{"name": "icon", "tag": "gold"}, {"name": "ribbon", "children": [{"extends": "Badge"}]}]})"));
    // Loop extends Knot, and a child of Knot extends Loop, so building either would never end; the
    // library must detect the circle and throw.
    library.Add("Loop", Json::parse(R"({"extends": "Knot"})"));
    library.Add("Knot", Json::parse(R"({"children": [{"extends": "Loop"}]})"));
    return library;
}

TEST(TemplateLibrary, ExtendsTemplatesPropertyByPropertyAndChildByChild) {
    const Handle<SceneObject> gold = Library().Instantiate("GoldBadge");
    EXPECT_EQ(gold->name, "gold");
    EXPECT_EQ(gold->localScale, Vec3(2));
    const Handle<Badge> badge = gold->GetComponent<Badge>();
    EXPECT_EQ(badge->text, "gold");
    EXPECT_EQ(badge->size, 1);
    EXPECT_TRUE(badge->icon == gold->Find("icon"));
    EXPECT_EQ(gold->Find("icon")->layer, 3);
    EXPECT_EQ(gold->Find("icon")->tag, "gold");
    // Children are matched by name: the two icons merge into one that has layer 3 from Badge and
    // the tag from GoldBadge. With shine inherited and ribbon added, that makes three.
    EXPECT_EQ(gold->ChildCount(), 3);
    EXPECT_EQ(gold->Find("ribbon/badge")->GetComponent<Badge>()->text, "plain");

    for (const char* name : {"Loop", "Missing"})
        EXPECT_THROW(Library().Instantiate(name), std::invalid_argument) << name;
}

TEST(TreeBuilder, ClonesASubtreeRemappingOnlyTheReferencesInsideIt) {
    const Handle<SceneObject> root = TreeBuilder::Build(Json::parse(R"({"name": "root", "children": [
        {"name": "frame"},
        {"name": "card", "components": {"Badge": {"icon": "icon", "frame": "/frame"}}, "children": [{"name": "icon"}]}]})"));
    const Handle<SceneObject> card = root->Find("card");
    const Handle<SceneObject> copy = TreeBuilder::Clone(*card, root);
    const Handle<Badge> badge = copy->GetComponent<Badge>();
    // The path "icon" starts at the component's own object and lies inside the clone, so it moves
    // to the copy's icon. The path "/frame" starts at the root of the tree, outside the card, so
    // the copy shares the original frame.
    EXPECT_TRUE(badge->icon == copy->Find("icon"));
    EXPECT_TRUE(badge->frame == root->Find("frame"));
}

// Never ends by itself, so a routine found stopped was stopped by the return to the pool.
Routine Forever() {
    for (;;)
        co_await NextFrame();
}

TEST(TemplatePools, ReusesReturnedInstancesAndDestroysStrangers) {
    Library();
    TemplatePools& pools = Service<TemplatePools>();
    const Handle<SceneObject> parent = SceneObject::Create("hud");
    const Handle<SceneObject> first = pools.Take("Badge", parent);
    EXPECT_TRUE(first->Parent() == parent);
    const RoutineHandle routine = first->GetComponent<Badge>()->StartRoutine(Forever());

    pools.Return(*first);
    EXPECT_FALSE(first->IsActiveSelf());
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_EQ(pools.IdleCount("Badge"), 1);
    const Handle<SceneObject> again = pools.Take("Badge", parent);
    EXPECT_EQ(again.Get(), first.Get());
    EXPECT_EQ(again->GetComponent<Badge>()->enables, 2);
    EXPECT_TRUE(again->IsActiveInHierarchy());

    pools.Prepare("GoldBadge", 2);
    EXPECT_EQ(pools.IdleCount("GoldBadge"), 2);
    EXPECT_EQ(pools.Take("GoldBadge")->name, "gold");
    EXPECT_EQ(pools.IdleCount("GoldBadge"), 1);

    const Handle<SceneObject> stranger = SceneObject::Create("stranger");
    // This object did not come from a pool, so Return destroys it instead of keeping it; the
    // handle is checked after a frame has run.
    pools.Return(*stranger);
    RunFrames();
    EXPECT_FALSE(stranger);
    Service<World>().ClearScene();
    // Clearing the scene must spare the idle instances; the gold badge taken above does not return
    // to the count.
    EXPECT_EQ(pools.IdleCount("GoldBadge"), 1);
}

} // namespace
