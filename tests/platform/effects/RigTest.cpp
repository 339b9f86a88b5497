#include "platform/effects/Rig.h"
#include "platform/scene/SceneObject.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// A flag on a pole: the pole holds still, the flag waves and can be swapped by skin or by name.
const Json flagRig = Json::parse(R"({
    "bones": [{"name": "root"}, {"name": "flag", "parent": "root", "y": 1}],
    "slots": [{"name": "pole", "bone": "root", "attachment": "pole"},
              {"name": "flag", "bone": "flag", "attachment": "cloth"}],
    "skins": {
        "default": {"pole": {"pole": {"picture": "pole"}},
                    "flag": {"cloth": {"picture": "red"}, "torn": {"picture": "rag"}}},
        "winter": {"flag": {"cloth": {"picture": "blue"}}}
    },
    "animations": {
        "wave": {"length": 1, "bones": {"flag": {"rotate": [[0, 0], [0.5, 20], [1, 0]]}},
                 "events": [[0.5, "flutter"]]},
        "rise": {"length": 0.5, "bones": {"flag": {"translate": [[0, 0, 0], [0.5, 0, 2]]}}},
        "tear": {"length": 0.25, "slots": {"flag": {"attachment": [[0.1, "torn"]]}}}
    }})");

// Pictures that remember their name in their pixels-per-unit slot, so that tests can tell them apart.
Ref<Sprite> NamedPicture(const std::string& picture, float, Vec2 pivot) {
    auto sprite = Sprite::Whole(Texture::White(), 1);
    sprite->pivot = pivot;
    static const std::vector<std::string> names{"pole", "red", "rag", "blue"};
    // The place in the list plus one, so pole is 1, red 2, rag 3 and blue 4. A name outside the
    // list gives 5, because std::find then returns the end.
    sprite->pixelsPerUnit = static_cast<float>(std::find(names.begin(), names.end(), picture) - names.begin() + 1);
    return sprite;
}

// Ready to play once constructed: the object, its rig and the data are in place, the default skin
// is on and the red cloth shows.
struct Flag {
    Flag() {
        object = SceneObject::Create("flag");
        rig = object->AddComponent<Rig>();
        rig->SetData(MakeRef<RigData>(RigData::FromJson(flagRig, NamedPicture)));
    }
    // Gives the picture rather than the attachment's name, because the name "cloth" stays the same
    // in both skins while the picture changes from red to blue. A null attachment reads as an
    // empty text.
    std::string Cloth() const {
        const RigAttachment* shown = rig->Attachment("flag");
        return shown ? shown->picture : "";
    }
    // Column 0 of a glm matrix is where the x axis points after the transform, so the arc tangent
    // of its y over its x is the turn, in degrees from -180 to 180.
    float FlagAngle() const {
        const Mat4 matrix = rig->BoneMatrix("flag");
        return glm::degrees(std::atan2(matrix[0][1], matrix[0][0]));
    }
    // Column 3 holds the translation and row 1 its y. At rest this is 1, the bone's own y above
    // the root.
    float FlagHeight() const { return rig->BoneMatrix("flag")[3][1]; }

    Handle<SceneObject> object;
    Handle<Rig> rig;
};

TEST(Rig, PlaysQueuesAndCompletesAnimationsOnTracks) {
    Flag flag;
    std::vector<std::string> heard;
    // The entry returned here carries its own listeners, so they hear this playing of the wave and
    // not a later one.
    const Ref<TrackEntry> wave = flag.rig->SetAnimation(0, "wave", true);
    wave->completed.AddListener({flag.rig, [&] { heard.push_back("wave done"); }});
    wave->eventFired.AddListener({flag.rig, [&](std::string event) { heard.push_back(event); }});
    const Ref<TrackEntry> rise = flag.rig->AddAnimation(0, "rise", false);
    rise->completed.AddListener({flag.rig, [&] { heard.push_back("rise done"); }});
    wave->ended.AddListener({flag.rig, [&] { heard.push_back("wave ended"); }});

    // Half a second reaches the middle rotation key, 20 degrees, and the event key at the same
    // time.
    flag.rig->Update(0.5f);
    EXPECT_NEAR(flag.FlagAngle(), 20, 0.01f);
    EXPECT_THAT(heard, ElementsAre("flutter"));
    flag.rig->Update(0.5f);
    // The looping wave completes its first loop; the queued rise then takes the track.
    EXPECT_THAT(heard, ElementsAre("flutter", "wave done", "wave ended"));
    EXPECT_EQ(flag.rig->Current(0), rise);
    // The rise is halfway to its key of 2 at 0.5 s, so it adds 1 to the resting height of 1.
    flag.rig->Update(0.25f);
    EXPECT_NEAR(flag.FlagHeight(), 2, 0.01f);
    EXPECT_NEAR(flag.FlagAngle(), 0, 0.01f) << "the wave no longer turns the flag";
    // Takes the rise to 0.75 s, past its length of 0.5 s, which completes it.
    flag.rig->Update(0.5f);
    EXPECT_THAT(heard, ElementsAre("flutter", "wave done", "wave ended", "rise done"));
    flag.rig->Update(1);
    EXPECT_EQ(heard.size(), 4u) << "a finished entry that does not loop completes once and holds its pose";
    // The resting height of 1 plus the last key's 2, still held long after the end.
    EXPECT_NEAR(flag.FlagHeight(), 3, 0.01f);

    // A queued entry with a delay starts that long after the one before it started, whether or not it completed.
    flag.rig->SetAnimation(0, "wave", true);
    flag.rig->AddAnimation(0, "rise", false, 0.3f);
    // At 0.2 s the 0.3 s delay is not over; the next step reaches 0.4 s and the rise takes the
    // track, though the wave has not finished its one-second loop.
    flag.rig->Update(0.2f);
    EXPECT_EQ(flag.rig->Current(0)->Animation(), "wave");
    flag.rig->Update(0.2f);
    EXPECT_EQ(flag.rig->Current(0)->Animation(), "rise");

    // Tracks stack: a higher one poses over a lower one; clearing them ends what they played.
    flag.rig->SetAnimation(1, "wave", true)->trackTime = 0.5f;
    // A step of zero poses the bones at the time just set without moving it on. Without it the
    // matrix would still show the earlier pose. The rise on track 0 has no rotation keys, so the
    // 20 degrees come from track 1.
    flag.rig->Update(0);
    EXPECT_NEAR(flag.FlagAngle(), 20, 0.01f);
    flag.rig->ClearTracks();
    EXPECT_FALSE(flag.rig->Current(0));
    EXPECT_FALSE(flag.rig->Current(1));
}

TEST(Rig, MixesFromOneAnimationIntoTheNext) {
    Flag flag;
    // The mix belongs to this pair in this direction, and is set before the switch that uses it.
    flag.rig->SetMix("wave", "rise", 0.5f);
    flag.rig->SetAnimation(0, "wave", true)->trackTime = 0.5f;
    flag.rig->Update(0);
    flag.rig->SetAnimation(0, "rise", false);
    flag.rig->Update(0.25f);
    // Half way through the mix the wave, still moving on to 10 degrees, counts half, and so does the rise.
    EXPECT_NEAR(flag.FlagAngle(), 5, 0.05f);
    // The rise at 0.25 s lifts the flag by 1, and half of that on the resting height of 1 gives
    // 1.5. The angle comes from the wave at 0.75 s, which is 10 degrees, halved to 5.
    EXPECT_NEAR(flag.FlagHeight(), 1 + 1 * 0.5f, 0.05f);
    // Brings the mix to its full 0.5 s, after which the wave has no share in the pose.
    flag.rig->Update(0.25f);
    EXPECT_NEAR(flag.FlagAngle(), 0, 0.01f) << "the mix is over";
}

TEST(Rig, SwitchesSkinsAndAttachmentsAndAnimatesThem) {
    Flag flag;
    EXPECT_EQ(flag.Cloth(), "red");
    EXPECT_TRUE(flag.rig->SetSkin("winter"));
    EXPECT_EQ(flag.Cloth(), "blue") << "the new skin's attachment of the same name";
    EXPECT_EQ(flag.rig->Attachment("pole")->picture, "pole") << "what the skin lacks comes from the default skin";
    // The winter skin has no "torn", so this too is found in the default skin while winter is on.
    EXPECT_TRUE(flag.rig->SetAttachment("flag", "torn"));
    EXPECT_EQ(flag.Cloth(), "rag");
    EXPECT_TRUE(flag.rig->SetAttachment("flag", ""));
    EXPECT_EQ(flag.Cloth(), "");
    // Puts the named attachment back before the skin changes, so the "tear" part below starts from
    // the red cloth.
    EXPECT_TRUE(flag.rig->SetAttachment("flag", "cloth"));
    EXPECT_TRUE(flag.rig->SetSkin("default"));
    EXPECT_EQ(flag.Cloth(), "red");

    flag.rig->SetAnimation(0, "tear", false);
    flag.rig->Update(0.05f);
    EXPECT_EQ(flag.Cloth(), "red") << "an attachment key holds from its own time";
    // Now at 0.15 s, past the attachment key at 0.1 s. An attachment cannot be blended, so it
    // changes in one step.
    flag.rig->Update(0.1f);
    EXPECT_EQ(flag.Cloth(), "rag");
}

TEST(Rig, MissingAnimationsSkinsSlotsAndAttachmentsAreLoggedAndChangeNothing) {
    Flag flag;
    flag.rig->SetAnimation(0, "wave", true);
    // Starts after the wave is playing, so the list holds just the five messages from the failing
    // calls, in the order they were made.
    const LogCapture log;
    EXPECT_FALSE(flag.rig->SetAnimation(0, "dance", true));
    EXPECT_FALSE(flag.rig->AddAnimation(0, "dance", true));
    EXPECT_FALSE(flag.rig->SetSkin("summer"));
    EXPECT_FALSE(flag.rig->SetAttachment("banner", "cloth"));
    EXPECT_FALSE(flag.rig->SetAttachment("flag", "sail"));
    EXPECT_THAT(log.errors, ElementsAre(HasSubstr("no animation 'dance'"), HasSubstr("no animation 'dance'"),
                                        HasSubstr("no skin 'summer'"), HasSubstr("no slot 'banner'"),
                                        HasSubstr("no attachment 'sail'")));
    // The refused calls must leave the running animation, the skin and the cloth as they were.
    EXPECT_EQ(flag.rig->Current(0)->Animation(), "wave");
    EXPECT_EQ(flag.rig->Skin(), "default");
    EXPECT_EQ(flag.Cloth(), "red");
    EXPECT_FALSE(flag.rig->HasAnimation("dance"));

    // A rig without data plays nothing and says so.
    const Handle<Rig> empty = SceneObject::Create("empty")->AddComponent<Rig>();
    EXPECT_FALSE(empty->SetAnimation(0, "wave", false));
    // Updating a rig that has no data has to return quietly; reaching the end of the test is the
    // check.
    empty->Update(1);
}

TEST(Rig, AnnouncesEachEntryAsItStartsIsInterruptedEndsAndIsLetGo) {
    Flag flag;
    std::vector<std::string> heard;
    // Builds a listener that writes its word, the track and the animation, such as "start 1 wave".
    // The list is captured by reference and must outlive the rig's calls; the word is copied as a
    // pointer, which suits string literals.
    const auto note = [&](const char* what) {
        return Callback<void(int, std::string)>{flag.rig, [&heard, what](int track, std::string name) {
                                                    heard.push_back(what + std::string(" ") + std::to_string(track) +
                                                                    " " + name);
                                                }};
    };
    flag.rig->animationStarted.AddListener(note("start"));
    flag.rig->animationInterrupted.AddListener(note("interrupt"));
    flag.rig->animationEnded.AddListener(note("end"));
    flag.rig->animationDisposed.AddListener(note("dispose"));
    flag.rig->SetAnimation(1, "wave", false);
    flag.rig->AddAnimation(1, "rise", false);
    // The wave lasts one second, so this step completes it and hands the track to the queued rise.
    // With no mix between them, the wave ends and is disposed of in the same step.
    flag.rig->Update(1);
    EXPECT_THAT(heard, ElementsAre("start 1 wave", "interrupt 1 wave", "start 1 rise", "end 1 wave", "dispose 1 wave"));

    heard.clear();
    flag.rig->SetMix("rise", "tear", 0.2f);
    // No Update runs before the next check, so the interrupt and the start are announced from
    // inside SetAnimation.
    flag.rig->SetAnimation(1, "tear", false);
    EXPECT_THAT(heard, ElementsAre("interrupt 1 rise", "start 1 tear")) << "a mixed-out entry ends after the mix";
    // Longer than the 0.2 s mix, so the rise ends and is disposed of here.
    flag.rig->Update(0.25f);
    // Clearing ends and disposes of the entry without an interrupt, since nothing follows it on
    // the track.
    flag.rig->ClearTrack(1);
    EXPECT_THAT(heard, ElementsAre("interrupt 1 rise", "start 1 tear", "end 1 rise", "dispose 1 rise", "end 1 tear",
                                   "dispose 1 tear"));
}

TEST(Rig, NothingFiresForAnOwnerThatHasDied) {
    Flag flag;
    const Handle<SceneObject> listener = SceneObject::Create("listener");
    int heard = 0;
    const Ref<TrackEntry> entry = flag.rig->SetAnimation(0, "wave", true);
    entry->completed.AddListener({listener, [&] { ++heard; }});
    flag.rig->animationCompleted.AddListener({listener, [&] { ++heard; }});
    flag.rig->Update(1);
    // One completed loop is heard twice, once through the entry and once through the rig.
    EXPECT_EQ(heard, 2);
    listener->DestroyImmediately();
    // The wave completes another loop, but the owner of both listeners is gone, so neither is
    // called.
    flag.rig->Update(1);
    EXPECT_EQ(heard, 2);

    // A rig whose object has gone runs no more frames, so its own listeners stay silent too.
    entry->completed.AddListener({flag.rig, [&] { ++heard; }});
    flag.object->Destroy();
    RunSeconds(2);
    EXPECT_EQ(heard, 2);
}

// One faulty rig and a part of the message it should bring. A part is enough, so the rest of the
// wording can change freely.
struct Fault {
    const char* json;
    const char* message;
};

TEST(RigData, RejectsFaultyRigsNamingThePlace) {
    // Places in the messages count from zero, so bones[1] is the second bone. A new rule in the
    // loader can be covered by adding a pair here.
    const Fault faults[] = {
        {R"({"bones": []})", "bones: a rig needs at least one bone"},
        {R"({"bones": [{"name": "a", "parent": "b"}]})", "bones[0]: the parent 'b' is not an earlier bone"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "bones[1]: a second bone named 'a'"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "x"}]})", "slots[0]: no bone named 'x'"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "x"}]})",
         "slot 's' starts with 'x', which no skin has"},
        {R"({"bones": [{"name": "a"}], "skins": {"default": {"s": {}}}})", "skins.default.s: no slot named 's'"},
        {R"({"bones": [{"name": "a"}], "animations": {"w": {"length": 1, "bones": {"b": {}}}}})",
         "animations.w.bones.b: no bone named 'b'"},
        {R"({"bones": [{"name": "a"}], "animations": {"w": {"length": 1, "bones": {"a": {"rotate": [[0.5, 1], [0.2, 2]]}}}}})",
         "animations.w.bones.a.rotate[1]: keys should be in order of time"},
        {R"({"bones": [{"name": "a"}], "animations": {"w": {"length": 1, "bones": {"a": {"rotate": [[2, 1]]}}}}})",
         "lies outside the animation's length"},
        {R"({"bones": [{"name": "a"}], "animations": {"w": {"length": 1, "bones": {"a": {"spin": []}}}}})",
         "animations.w.bones.a.spin: bones have rotate, translate and scale keys"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
             "animations": {"w": {"length": 1, "slots": {"s": {"attachment": [[0, "gone"]]}}}}})",
         "no skin has 'gone' in slot 's'"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "teal"}]})",
         "slots[0].color: should be a colour"},
        {R"({"bones": [{"name": 3}]})", "bones[0].name: should be a text"},
        {R"({"bones": [{"name": "a"}], "animations": {"w": {}}})", "animations.w: needs 'length'"},
    };
    for (const Fault& fault : faults) {
        try {
            // None of these rigs names a picture, so the picture function can be left out of the
            // call.
            RigData::FromJson(Json::parse(fault.json));
            // Does not stop the loop, so one accepted rig does not hide the results of those after
            // it.
            ADD_FAILURE() << fault.json << " was accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_THAT(error.what(), HasSubstr(fault.message)) << fault.json;
        }
    }
    // The rig itself is sound here; the picture function returns null, and that alone has to make
    // the loader throw.
    EXPECT_THROW(RigData::FromJson(flagRig, [](const std::string&, float, Vec2) { return Ref<Sprite>(); }),
                 std::invalid_argument)
        << "a picture that cannot be found";
}

} // namespace
