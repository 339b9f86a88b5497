/*
 * Drives the animation player by hand through Advance and reads the order of starts and ends from
 * one log. Each Probe reports a delay and a length and writes to the fixture's log, so a test can
 * compare exact sequences. Seconds add up over the calls, and the finish callback is checked
 * separately with counters.
 */
#include "match3/view/ZAnimationPlayer.h"

#include "platform/scene/SceneObject.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// Writes what happens to it into a shared log.
class Probe : public IEraseAnim {
public:
    Probe(std::vector<std::string>& log, std::string name, float delay, float length)
        : log(log), name(std::move(name)), delay(delay), length(length) {}

    float delayTime() const override { return delay; }
    float animTime() const override { return length; }
    void Play() override { log.push_back("play " + name); }
    void OnEnd() override { log.push_back("end " + name); }

    std::vector<std::string>& log;
    std::string name;
    float delay;
    float length;
};

class ZAnimationPlayerTest : public testing::Test {
protected:
    Ref<IEraseAnim> Anim(std::string name, float delay = 0, float length = 0) {
        return MakeRef<Probe>(log, std::move(name), delay, length);
    }

    Handle<ZAnimationPlayer> player = SceneObject::Create("board")->AddComponent<ZAnimationPlayer>();
    std::vector<std::string> log;
};

TEST_F(ZAnimationPlayerTest, PlaysAfterTheDelayAndEndsNeverInTheUpdateThatStarted) {
    // A null animation is dropped and does not count as running.
    player->AddAnim(nullptr);
    EXPECT_FALSE(player->isRunning());

    player->AddAnim({Anim("a"), nullptr, Anim("b", 0.1f, 0.2f), Anim("c")});
    EXPECT_TRUE(player->isRunning());
    // a and c have neither delay nor length, yet their ends wait for the next update.
    player->Advance(0.05f);
    EXPECT_THAT(log, ElementsAre("play a", "play c"));
    // At 0.1 s in all b starts, and that start is logged before the ends of the same update.
    player->Advance(0.05f);
    EXPECT_THAT(log, ElementsAre("play a", "play c", "play b", "end c", "end a")) << "the later index ends first";
    player->Advance(0.1f);
    EXPECT_TRUE(player->isRunning());
    // b runs from 0.1 s to 0.3 s; the total was 0.2 s at the check above and is 0.35 s here.
    player->Advance(0.15f);
    EXPECT_EQ(log.back(), "end b");
    EXPECT_FALSE(player->isRunning());
}

TEST_F(ZAnimationPlayerTest, CallsTheFinishOnceWhenTheLastAnimationIsDropped) {
    int idle = 0;
    player->OnFinish({Unowned, [&idle] { ++idle; }});
    EXPECT_EQ(idle, 1) << "an idle player finishes at once";

    int first = 0;
    int second = 0;
    player->AddAnim(Anim("a", 0, 0.1f));
    player->OnFinish({Unowned, [&first] { ++first; }});
    player->OnFinish({Unowned, [&second] { ++second; }});
    // Four updates outlast the 0.1 s animation, so a callback fired again while idle would raise
    // the count above 1.
    for (int i = 0; i < 4; ++i)
        player->Advance(0.1f);
    EXPECT_EQ(first, 0) << "replaced";
    EXPECT_EQ(second, 1);
    EXPECT_EQ(idle, 1);
}

} // namespace
