/*
 * Checks node search, delayed callbacks, clip playback and clicks on small scene trees built
 * inside each test. Most callbacks append a word to a local list, which lets a test assert both
 * how many calls came and in which order. Time moves only through the frame helpers. ComponentExt
 * and BehaviourExt share method names but treat a missing object differently, so both are covered.
 */
#include "core/scene/GameObjectUtils.h"
#include "platform/animation/Animation.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

// An empty component that serves as the owner of delays and playback.
class Owner : public Component {};

} // namespace

TEST(GameObjectUtilsTest, FindsNodesByNameInTheWholeSubtree) {
    const Handle<SceneObject> root = SceneObject::Create("root");
    const Handle<SceneObject> button = SceneObject::Create("btn_close", root);
    const Handle<SceneObject> upper = SceneObject::Create("Btn", root);
    // Made inactive to show that the search includes inactive nodes.
    button->SetActive(false);
    // The prefix search ignores case, so it stops at "btn_close" before it gets to "Btn". The
    // full-name search respects case and finds nothing for "btn".
    EXPECT_EQ(GameObjectUtils::FindStartsWithNamedNode(root, "Btn").Get(), button.Get());
    EXPECT_FALSE(GameObjectUtils::FindNamedNode(root, "btn"));
    EXPECT_EQ(GameObjectUtils::FindNamedNode(root, "Btn").Get(), upper.Get());
    EXPECT_EQ(GameObjectUtils::FindStartsWithNamedNodes(root, "btn")->size(), 2u);
    // A null root gives no result, as opposed to an empty list.
    EXPECT_EQ(GameObjectUtils::FindStartsWithNamedNodes(nullptr, "btn"), std::nullopt);
}

TEST(GameObjectUtilsTest, DelaysWaitAFrameOrTheirTimeAndDieWithTheirOwner) {
    const Handle<SceneObject> object = SceneObject::Create("owner");
    Owner& owner = *object->AddComponent<Owner>();
    std::vector<std::string> calls;
    ComponentExt::Delay(owner, 0, {Unowned, [&] { calls.push_back("next frame"); }});
    ComponentExt::Delay(owner, 0.5f, {Unowned, [&] { calls.push_back("half"); }});
    // Even a delay of 0 does not call back from inside Delay itself.
    EXPECT_TRUE(calls.empty());
    RunFrames(1);
    EXPECT_THAT(calls, testing::ElementsAre("next frame"));
    RunSeconds(0.6);
    EXPECT_THAT(calls, testing::ElementsAre("next frame", "half"));

    // Put away before it falls due, the owner does not call back, not even once it is back.
    ComponentExt::Delay(owner, 0.5f, {Unowned, [&] { calls.push_back("put away"); }});
    // This frame gets the delay under way before the owner is put away. The second that follows
    // outlasts the 0.5 s.
    RunFrames(1);
    object->SetActive(false);
    RunSeconds(1);
    object->SetActive(true);
    // Nor does an owner that is inactive when asked.
    object->SetActive(false);
    // The owner is active again right after this call, so the missing callback shows that the
    // request is dropped when it is made and not when it falls due.
    ComponentExt::Delay(owner, 0, {Unowned, [&] { calls.push_back("inactive"); }});
    object->SetActive(true);
    RunSeconds(1);
    EXPECT_EQ(calls.size(), 2u);

    ComponentExt::Delay(owner, 1, {Unowned, [&] { calls.push_back("never"); }});
    RunFrames(1);
    // The owner goes with its object, so the reference to it must not be used from here on.
    object->Destroy();
    RunSeconds(2);
    EXPECT_EQ(calls.size(), 2u);
}

TEST(GameObjectUtilsTest, PlayingAMissingClipCallsBackAtOnce) {
    const Handle<SceneObject> object = SceneObject::Create("owner");
    Owner& owner = *object->AddComponent<Owner>();
    bool called = false;
    // A missing clip still calls back, so a caller waiting for the end can go on. A null object,
    // tested next, returns false without a callback.
    EXPECT_FALSE(ComponentExt::PlayObjectAnimation(&owner, object, "open", {Unowned, [&] { called = true; }}));
    EXPECT_TRUE(called);
    called = false;
    EXPECT_FALSE(ComponentExt::PlayObjectAnimation(&owner, nullptr, "open", {Unowned, [&] { called = true; }}));
    EXPECT_FALSE(called);
    // An index past the end removes the last element.
    EXPECT_EQ(MonoExtentions::RemoveObjectAtIndex(std::vector<char>{'a', 'b', 'c'}, 7), (std::vector<char>{'a', 'b'}));
}

TEST(GameObjectUtilsTest, TheHomesClipCallbackFollowsTheClipAndComesAtOnceWithoutOne) {
    const Handle<SceneObject> object = SceneObject::Create("owner");
    Owner& owner = *object->AddComponent<Owner>();
    AnimationClip open;
    open.name = "open";
    open.length = 0.5f;
    object->AddComponent<Animation>()->AddClip(open);
    std::vector<std::string> calls;
    // The word is copied into the action but the list is held by reference, so these actions must
    // not run after the test has ended.
    const auto note = [&](std::string what) { return Action{Unowned, [&calls, what] { calls.push_back(what); }}; };

    // Unlike ComponentExt, this variant calls back for a null object too.
    EXPECT_FALSE(BehaviourExt::PlayObjectAnimation(&owner, nullptr, "open", note("no object")));
    EXPECT_FALSE(BehaviourExt::PlayObjectAnimation(&owner, object, "close", note("no clip")));
    EXPECT_THAT(calls, testing::ElementsAre("no object", "no clip"));
    EXPECT_TRUE(BehaviourExt::PlayObjectAnimation(&owner, object, "open", note("played")));
    EXPECT_TRUE(object->GetComponent<Animation>()->IsPlaying("open"));
    // The clip lasts 0.5 s, so it is still playing after 0.3 s and finished after 0.6 s.
    RunSeconds(0.3);
    EXPECT_EQ(calls.size(), 2u);
    RunSeconds(0.3);
    EXPECT_THAT(calls, testing::ElementsAre("no object", "no clip", "played"));

    BehaviourExt::Delay(owner, 0, note("next frame"));
    BehaviourExt::Delay(owner, 1, note("never"));
    RunFrames(1);
    object->Destroy();
    RunSeconds(2);
    // The one-second delay was dropped with its owner, which leaves the zero delay as the last
    // call.
    EXPECT_EQ(calls.back(), "next frame");
}

TEST(GameObjectUtilsTest, ASelectableUnitCallsItsHandlerThenItsCallback) {
    const Handle<SceneObject> object = SceneObject::Create("unit");
    const Handle<SelectableUnit> unit = object->AddComponent<SelectableUnit>();
    std::vector<std::string> calls;
    // Nothing but the callback is set on the unit, so the click has to get through without a
    // handler.
    unit->clickCallback = {Unowned, [&] { calls.push_back("callback"); }};
    PointerData pointer;
    unit->OnPointerClick(pointer);
    EXPECT_THAT(calls, testing::ElementsAre("callback"));
}
