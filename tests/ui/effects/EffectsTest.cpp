/*
 * Exercises effect helpers on small data written into the code: pooled particle effects, skeletal
 * animation playback, pictures swapped into rig slots, position and rotation tweens, and callbacks
 * chosen by index. Where time matters, a test runs frames or seconds of the simulation and then
 * reads the state back. The tests that swap pictures give two rigs the same data object and check
 * the second one, to show that a change stays with the first. The test for picture set regions is
 * the one that needs the installed content.
 */
#include "platform/base/Json.h"
#include "platform/base/Service.h"
#include "platform/canvas/RectTransform.h"
#include "platform/content/ContentLibrary.h"
#include "platform/effects/Rig.h"
#include "platform/effects/RigData.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "ui/effects/SkeletonAnimExtensions.h"
#include "ui/effects/TweenPostion.h"
#include "ui/effects/ZAnimationEvent.h"
#include "ui/effects/ZFXManager.h"

#include <gmock/gmock.h>

namespace {

// A burst whose longest system runs 1.5 s after a start delay of 0.5 s.
void AddBurstTemplate() {
    // The root system ends at 0.2 + 1 = 1.2 s and its child at 0.5 + 1.5 = 2 s. The effect lasts
    // as long as its slowest system, so a duration taken from the root alone would be too short.
    Service<TemplateLibrary>().Add("Burst", Json::parse(R"({"name": "Burst",
        "components": {"ParticleSystem": {"duration": 1, "startDelay": 0.2}},
        "children": [{"name": "slow", "components": {"ParticleSystem": {"duration": 1.5, "startDelay": 0.5}}}]})"));
}

TEST(FXManager, PoolsFinishedEffectsAndHandsThemOutInTheOrderTheyFinished) {
    AddBurstTemplate();
    const Handle<ZFXManager> manager = ZFXManager::Instance();
    std::vector<Handle<ZFxObject>> played;
    // Collects the effects as they become ready. The list is captured by reference and is cleared
    // later, so that the same callback serves both rounds.
    const ZFXManager::FxReady keep{manager, [&played](Handle<ZFxObject> fx) { played.push_back(fx); }};
    manager->PlayAsync("Burst", false, nullptr, keep);
    // The second request is made before the first effect has finished, so the pool has nothing to
    // offer either of them.
    manager->PlayAsync("Burst", false, nullptr, keep);
    RunFrames(3);
    ASSERT_EQ(played.size(), 2u);
    EXPECT_NE(played[0], played[1]) << "nothing pooled: two instances are loaded";
    EXPECT_FLOAT_EQ(played[0]->Duration(), 2);
    EXPECT_EQ(manager->LiveCount("Burst"), 2u);

    // Just over the 2 s duration. Both effects end by themselves, are switched off and move from
    // the live count to the pool.
    RunSeconds(2.1);
    EXPECT_EQ(manager->LiveCount("Burst"), 0u);
    EXPECT_EQ(manager->PooledCount("Burst"), 2u);
    EXPECT_FALSE(played[0]->GetObject()->IsActiveSelf());

    // Keeps the two handles, to prove that the next round gets the same instances back and not new
    // ones.
    const std::vector<Handle<ZFxObject>> first = played;
    played.clear();
    manager->PlayAsync("Burst", true, nullptr, keep);
    manager->PlayAsync("Burst", true, nullptr, keep);
    // No frame has run since the requests: for a pooled effect the callback is called within
    // PlayAsync, whereas the first round needed frames for loading.
    ASSERT_EQ(played.size(), 2u) << "pooled effects play at once";
    EXPECT_THAT(played, testing::UnorderedElementsAreArray(first));
    RunSeconds(3);
    EXPECT_EQ(manager->LiveCount("Burst"), 2u) << "looping effects play on";
    // A stopped effect returns to the pool, while a destroyed one must drop out of the live count
    // without being pooled. That leaves none live and one pooled.
    played[0]->StopAndDisable();
    played[1]->GetObject()->DestroyImmediately();
    RunFrames(1);
    EXPECT_EQ(manager->LiveCount("Burst"), 0u);
    EXPECT_EQ(manager->PooledCount("Burst"), 1u);

    LogCapture log;
    // The error is expected before another frame runs, so the log capture has to be in place
    // before this call.
    manager->PlayAsync("NoSuchEffect", false, nullptr, keep);
    EXPECT_THAT(log.errors, testing::Contains(testing::HasSubstr("can't load fx named NoSuchEffect")));
}

// The lengths are what the tests use: a and b last 1 s each and c lasts 2 s, so the three in a row
// take 4 s.
const char* rigJson = R"({"bones": [{"name": "root"}],
    "animations": {"a": {"length": 1, "bones": {"root": {"rotate": [[0, 0], [1, 90]]}}},
                   "b": {"length": 1}, "c": {"length": 2}}})";

TEST(SkeletonAnimExtensions, PlaysQueuesAndFreezesAnimations) {
    const Handle<Rig> rig = SceneObject::Create("rig")->AddComponent<Rig>();
    rig->SetData(MakeRef<RigData>(RigData::FromJson(Json::parse(rigJson))));

    // The returned entry is that of the last animation, and the loop flag applies to it alone. A
    // looping first entry would keep the queue from moving on.
    const Ref<TrackEntry> last = SkeletonAnimExtensions::PlayList(rig, {"a", "b", "c"}, true);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->Animation(), "c");
    EXPECT_TRUE(last->IsLooping());
    EXPECT_FALSE(rig->Current(0)->IsLooping());
    int completed = 0;
    SkeletonAnimExtensions::OnComplete(rig, {rig, [&completed] { ++completed; }});
    // The queue needs 1 + 1 + 2 = 4 s, so after 4.2 s the looping c has completed its first round.
    RunSeconds(4.2);
    EXPECT_GE(completed, 1) << "the completion listener sits on the last queued entry";

    // Progress is a share of the animation's length: 0.5 of 1 s is 0.5 s. A further second of
    // running must not move it.
    SkeletonAnimExtensions::GotoAndStopByProgress(rig, "a", 0.5f);
    RunSeconds(1);
    EXPECT_FLOAT_EQ(rig->Current(0)->trackTime, 0.5f) << "held at the middle";
    // An unknown animation, a null rig and an empty list each give an empty entry, so callers have
    // to check the result before using it.
    EXPECT_FALSE(SkeletonAnimExtensions::PlayAnim(rig, "missing"));
    EXPECT_FALSE(SkeletonAnimExtensions::PlayAnim(nullptr, "a"));
    EXPECT_FALSE(SkeletonAnimExtensions::PlayList(rig, {}, false));
    // Stopping keeps the current entry and sets its time scale to 0; resuming sets it back to 1,
    // so playback can go on from the same place.
    SkeletonAnimExtensions::Stop(rig);
    EXPECT_EQ(rig->Current(0)->timeScale, 0);
    SkeletonAnimExtensions::Resume(rig);
    EXPECT_EQ(rig->Current(0)->timeScale, 1);
}

// Two rigs of one bird: pictures put in place of the wing's show on the rig they are put on, over the default skin,
// while the animation goes on; the other rig keeps its own.
TEST(SkeletonAnimExtensions, ShowOtherPicturesInASlotForOneRigAlone) {
    const Ref<Sprite> feather = Sprite::Whole(Texture::White());
    // Every picture name resolves to the same feather sprite, so any other sprite found in a slot
    // later must have been put there by a replacement.
    const auto resolve = [feather](const std::string&, float, Vec2) { return feather; };
    const auto data = MakeRef<RigData>(RigData::FromJson(Json::parse(R"({"bones": [{"name": "root"}],
        "slots": [{"name": "wing", "bone": "root", "attachment": "wing"},
                  {"name": "tail", "bone": "root", "attachment": "tail"}],
        "skins": {"default": {"wing": {"wing": {"picture": "wing"}}, "tail": {"tail": {"picture": "tail"}}}},
        "animations": {"wave": {"length": 1}}})"),
                                                         resolve));
    const Handle<Rig> rig = SceneObject::Create("rig")->AddComponent<Rig>();
    const Handle<Rig> other = SceneObject::Create("other")->AddComponent<Rig>();
    rig->SetData(data);
    other->SetData(data);
    SkeletonAnimExtensions::Play(rig, "wave", true);
    const Ref<Sprite> gold = Sprite::Whole(Texture::White(), 50);

    // The replacement goes into a skin of the rig's own. The slot is looked up there first, and
    // slots that this skin lacks, such as the tail, fall back to the default skin.
    SkeletonAnimExtensions::ReplaceSlotAttachment(rig, "wing", "wing", gold);
    EXPECT_EQ(rig->Skin(), "custom");
    ASSERT_TRUE(rig->Attachment("wing"));
    EXPECT_EQ(rig->Attachment("wing")->sprite, gold);
    EXPECT_EQ(rig->Attachment("tail")->sprite, feather) << "the default skin shows under the custom one";
    EXPECT_EQ(other->Attachment("wing")->sprite, feather);
    ASSERT_TRUE(rig->Current(0));
    EXPECT_EQ(rig->Current(0)->Animation(), "wave");

    // Several slots at once, repacked over the default skin; a texture shows whole and centred.
    const Ref<Sprite> silver = Sprite::Whole(Texture::White(), 25);
    // The three lists are read in parallel: wing with gold, tail with silver. The rig's skin
    // changes from "custom" to "Repacked".
    SkeletonAnimExtensions::ReplaceSlotAttachments(rig, {"wing", "tail"}, {"wing", "tail"}, {gold, silver}, true);
    EXPECT_EQ(rig->Skin(), "Repacked");
    EXPECT_EQ(rig->Attachment("tail")->sprite, silver);
    // A bare texture is wrapped in a new sprite, with its pivot in the centre and 100 pixels per
    // unit, whatever the sprite it replaces had.
    SkeletonAnimExtensions::ReplaceSlotAttachment(rig, "tail", "tail", Texture::White());
    ASSERT_TRUE(rig->Attachment("tail")->sprite);
    EXPECT_EQ(rig->Attachment("tail")->sprite->pivot, Vec2(0.5f));
    EXPECT_FLOAT_EQ(rig->Attachment("tail")->sprite->pixelsPerUnit, 100);
    // Nothing for a slot or attachment that the default skin lacks.
    SkeletonAnimExtensions::ReplaceSlotAttachment(rig, "beak", "beak", gold);
    EXPECT_FALSE(rig->Attachment("beak"));

    // This changes the default skin itself, not a skin laid over it. The other rig still reads an
    // alpha of 1, so by now the first rig has data of its own, although both were given one
    // object.
    SkeletonAnimExtensions::SetAttachmentAlpha(rig, "default", "wing", "wing", 0.25f);
    EXPECT_FLOAT_EQ(rig->Data()->DefaultSkin().Find("wing", "wing")->color.a, 0.25f);
    EXPECT_FLOAT_EQ(other->Data()->DefaultSkin().Find("wing", "wing")->color.a, 1);
    // A skin that does not exist and a null rig are passed over. Nothing is checked afterwards;
    // the calls only have to return.
    SkeletonAnimExtensions::SetAttachmentAlpha(rig, "missing", "wing", "wing", 0);
    SkeletonAnimExtensions::ReplaceSlotAttachment(nullptr, "wing", "wing", gold);
}

// Regions of a picture set of the content shown in a rig's slots: the slot's attachment copied onto its region, a new
// one made where the slot showed nothing, and the slot emptied without a set or a region, or for a region the set
// lacks; the rig that shares the data keeps what it showed.
TEST(SkeletonAnimExtensions, ShowRegionsOfAPictureSetInSlots) {
    // The regions named below come from a picture set in the installed content, so the test cannot
    // go on if that fails to open.
    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    // The pivot and the 50 pixels per unit differ from the centred pivot that a new attachment
    // gets, so values copied from the old sprite can be recognised.
    const Ref<Sprite> feather = Sprite::Whole(Texture::White(), 50);
    feather->pivot = Vec2(0, 1);
    const auto resolve = [feather](const std::string&, float, Vec2) { return feather; };
    const auto data = MakeRef<RigData>(RigData::FromJson(Json::parse(R"({"bones": [{"name": "root"}],
        "slots": [{"name": "wing", "bone": "root", "attachment": "wing"}, {"name": "tail", "bone": "root"},
                  {"name": "beak", "bone": "root", "attachment": "beak"},
                  {"name": "crest", "bone": "root", "attachment": "crest"}],
        "skins": {"default": {"wing": {"wing": {"picture": "wing", "x": 0.25, "color": "#ff000080"}},
                              "beak": {"beak": {"picture": "beak"}}, "crest": {"crest": {"picture": "crest"}}}}})"),
                                                         resolve));
    const Handle<Rig> rig = SceneObject::Create("rig")->AddComponent<Rig>();
    const Handle<Rig> other = SceneObject::Create("other")->AddComponent<Rig>();
    rig->SetData(data);
    other->SetData(data);
    LogCapture log;
    // Entries belong together by index: wing gets "role-woman", tail gets "window-deep" and crest
    // asks for a region the set lacks. The region list is one shorter than the slot list, so fin,
    // which is no slot of this rig, has no region either.
    SkeletonAnimExtensions::ReplaceRegionAttachments(rig, {"wing", "tail", "beak", "crest", "fin"},
                                                     {"ui/theme", "ui/theme", "", "ui/theme", "ui/theme"},
                                                     {"role-woman", "window-deep", "role-woman", "no-such-region"});

    const RigAttachment* wing = rig->Attachment("wing");
    ASSERT_TRUE(wing && wing->sprite);
    // The copy takes its name and picture from the region, but keeps the old attachment's x of
    // 0.25 and its colour, where "#ff000080" is full red with an alpha byte of 0x80.
    EXPECT_EQ(wing->name, "role-woman");
    EXPECT_EQ(wing->picture, "ui/theme/role-woman");
    EXPECT_NE(wing->sprite, feather);
    EXPECT_FLOAT_EQ(wing->placement.position.x, 0.25f);
    EXPECT_EQ(wing->color, Color::FromBytes(0xff, 0, 0, 0x80));
    // Pivot and scale carry over from the feather, so the new picture hangs from the same point
    // and at the same scale.
    EXPECT_EQ(wing->sprite->pivot, Vec2(0, 1));
    EXPECT_FLOAT_EQ(wing->sprite->pixelsPerUnit, 50);
    // The tail showed nothing before, so there is no sprite to copy from and the new attachment's
    // picture is centred.
    const RigAttachment* tail = rig->Attachment("tail");
    ASSERT_TRUE(tail && tail->sprite);
    EXPECT_EQ(tail->picture, "ui/theme/window-deep");
    EXPECT_EQ(tail->sprite->pivot, Vec2(0.5f));
    EXPECT_FALSE(rig->Attachment("beak"));
    EXPECT_FALSE(rig->Attachment("crest"));
    // A region that is not found is reported by name as well as emptying its slot.
    EXPECT_THAT(log.errors, testing::Contains(testing::HasSubstr("no-such-region")));
    // The wing and the beak of the second rig are unchanged, although it was given the same data.
    EXPECT_EQ(other->Attachment("wing")->sprite, feather);
    EXPECT_TRUE(other->Attachment("beak"));
    SkeletonAnimExtensions::ReplaceRegionAttachments(nullptr, {"wing"}, {"ui/theme"}, {"role-woman"});
}

TEST(TweenComponents, MoveOnceAfterTheDelayAndTurnTowardRisingAngles) {
    const Handle<SceneObject> object = SceneObject::Create("banner");
    // Called for the rect transform it gives the object, which the checks below read; the returned
    // reference is not needed.
    RectOf(*object);
    // The object stays inactive while the tweens are filled in, so that they start with their
    // final settings once it is activated.
    object->SetActive(false);
    const Handle<TweenPostion> move = object->AddComponent<TweenPostion>();
    move->PostionFrom = {0, 0, 0};
    move->PostionTo = {100, 50, 0};
    // The last two values are a duration of 2 s and a delay of 1 s, so the move begins at 1 s and
    // ends at 3 s.
    move->Tweener = {TweenerClass::ExeType::Once, TweenerClass::CoordinateType::Local, 2, 1};
    const Handle<TweenRotation> turn = object->AddComponent<TweenRotation>();
    turn->RotationFrom = {0, 0, 0};
    turn->RotationTo = {0, 0, 400};
    turn->Tweener = {TweenerClass::ExeType::Once, TweenerClass::CoordinateType::Local, 1, 0};
    object->SetActive(true);
    RunSeconds(0.9);
    EXPECT_EQ(object->GetComponent<RectTransform>()->anchoredPosition, Vec2(0, 0)) << "still waiting";
    // This brings the total to 0.9 + 2.5 = 3.4 s, past the end of the move at 3 s.
    RunSeconds(2.5);
    EXPECT_FALSE(move->IsRunning());
    EXPECT_EQ(object->GetComponent<RectTransform>()->anchoredPosition, Vec2(100, 50));
    // The turn was set to 1 s but still runs after 3.4 s: its angle stays below 360, so it cannot
    // meet the target of 400.
    EXPECT_TRUE(turn->IsRunning()) << "a target beyond 360 degrees is never reached";
    EXPECT_LT(turn->CurrentAngles().z, 360);
}

TEST(AnimationEvents, CallByIndexAndIgnoreTheRest) {
    const Handle<SceneObject> object = SceneObject::Create("clip");
    const Handle<ZAnimationEvent> events = object->AddComponent<ZAnimationEvent>();
    int called = 0;
    events->AddEvent({events, [&called] { ++called; }});
    events->AddEvent(nullptr);
    events->LinkEvent(0);
    // Index 1 has no callback to run, and 5 and -1 lie outside the list. All three are ignored, so
    // the count stays at the one call from index 0.
    events->LinkEvent(1);
    events->LinkEvent(5);
    events->LinkEvent(-1);
    EXPECT_EQ(called, 1);
    events->ClearEvent();
    events->LinkEvent(0);
    EXPECT_EQ(called, 1);

    const Handle<ZAnimCallDeliver> deliver = object->AddComponent<ZAnimCallDeliver>();
    deliver->_events.resize(1);
    // Adds 10 instead of 1, so the sum shows which component made the call: 1 from before and 10
    // from index 0 give 11, while index 1 is past the end and adds nothing.
    deliver->_events[0].AddListener({deliver, [&called] { called += 10; }});
    deliver->CallByIndex(0);
    deliver->CallByIndex(1);
    EXPECT_EQ(called, 11);
}

} // namespace
