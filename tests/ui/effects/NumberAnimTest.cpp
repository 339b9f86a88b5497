/*
 * Tests text that changes over time: a number that is formatted and counts toward a target, label
 * animations that count or jump, and a writer that types a text out. The number advances only when
 * its Update is called, so its test does that after each frame, while the labels and the writer
 * move on as simulated time runs. Most checks read the shown text, and the rest watch the end
 * callbacks and running flags.
 */
#include "ui/effects/NumberAnim.h"

#include "platform/canvas/Graphics.h"
#include "platform/scene/SceneObject.h"
#include "support/Frames.h"
#include "ui/effects/WriteTextEffect.h"

#include <gmock/gmock.h>

namespace {

using IncType = NumberAnim::IncType;

TEST(NumberAnim, ShowsValuesMaximaAndDurations) {
    struct Case {
        IncType type;
        const char* format;
        double current;
        double max;
        const char* shown;
    };
    // Times show their two largest units, the second even when it is zero: 90061 s is 86400 + 3600
    // + 61, so "1D 1H", and 247 s is 4 * 60 + 7, so "4M 7S". Fractions are cut off, not rounded:
    // 59.9 gives "59S".
    const Case cases[] = {
        {IncType::VALUE, "###,###", 0, 100, "0"},
        {IncType::VALUE, "#,##0", 12345, 1e6, "12,345"},
        {IncType::VALUEwithMAX, "#,##0", 5, 20, "5 / 20"},
        {IncType::TIME, "", 90061, 1e6, "1D 1H"},
        {IncType::TIME, "", 3600, 1e6, "1H 0M"},
        {IncType::TIME, "", 247, 1e6, "4M 7S"},
        {IncType::TIME, "", 59.9, 1e6, "59S"},
        {IncType::TIME, "", 0, 1e6, "0S"},
        {IncType::NONE, "#,##0", 3, 10, ""},
    };
    for (const Case& each : cases)
        EXPECT_EQ(NumberAnim(each.type, each.format, 0, each.max, each.current).ToString(), each.shown) << each.current;
}

TEST(NumberAnim, CountsTowardItsLimitedTargetAndReportsTheEnd) {
    NumberAnim number(IncType::VALUE, "#,##0", 0, 100, 10);
    const Handle<UiText> text = SceneObject::Create("points")->AddComponent<UiText>();
    // Adding a text writes the current value into it at once, before any Update.
    number.AddUIText(text);
    EXPECT_EQ(text->text, "10");
    int ended = 0;
    // The parameter 1 is handed back in the callback and added up, so the sum is also the number
    // of calls.
    number.SetReceiver([&ended](std::any parameter) { ended += std::any_cast<int>(parameter); }, 1);
    number.ChangeTo(500);
    EXPECT_EQ(number.Target(), 100);
    // The frame limit makes a count that never ends fail the checks below instead of hanging the
    // test.
    for (int frame = 0; frame < 200 && number.InChange(); ++frame) {
        RunFrames(1);
        number.Update();
    }
    EXPECT_EQ(number.Current(), 100);
    EXPECT_EQ(text->text, "100");
    EXPECT_EQ(ended, 1);

    // Out of range on the low side, so the target becomes 0 while the current value is still 100.
    // The delta then builds on the target: 0 + 30 = 30, not 130.
    number.ChangeTo(-5);
    EXPECT_EQ(number.Target(), 0);
    number.ChangeDelta(30);
    EXPECT_EQ(number.Target(), 30) << "deltas add up on the pending target";

    NumberAnim still(IncType::VALUE, "#,##0", 0, 100, 40);
    // The target equals the current value, so there is nothing to count and the change is over
    // after one Update.
    still.ChangeTo(40);
    still.Update();
    EXPECT_FALSE(still.InChange());
    EXPECT_EQ(still.Current(), 40);
}

struct Owner : ILabelAnimOwner {
    void OnRunLabelSyncAnim() override { ++started; }
    int started = 0;
};

TEST(LabelUpdateAnim, CountsOverAFifthOfASecondOrJumps) {
    std::vector<std::string> shown;
    const Handle<SceneObject> holder = SceneObject::Create("label");
    const ILabelUpdateAnim::Label label{holder, [&shown](const std::string& text) { shown.push_back(text); }};
    Owner owner;
    LabelUpdateAnimCommon counting;
    counting.Run(&owner, label, 100, 200);
    EXPECT_EQ(shown.front(), "100");
    RunSeconds(0.1);
    // Starts halfway through the first run's fifth of a second. The new run takes over the label
    // and tells the owner again, hence two starts.
    counting.Run(&owner, label, 150, 300);
    EXPECT_EQ(shown.back(), "150") << "a new run starts from its own value";
    RunSeconds(0.3);
    EXPECT_EQ(shown.back(), "300");
    EXPECT_FALSE(counting.IsRunning());
    EXPECT_EQ(owner.started, 2);

    shown.clear();
    LableUpdateAnimNone jumping;
    // The jumping kind accepts a null owner and shows only the end value, never the start value.
    jumping.Run(nullptr, label, 1, 7);
    EXPECT_THAT(shown, testing::ElementsAre("7"));
}

TEST(WriteTextEffect, TypesTheDesignedTextAndFinishesOnce) {
    const Handle<SceneObject> object = SceneObject::Create("story");
    // Inactive until the text and the listener are set: on activation the writer takes the text as
    // designed and blanks it before typing.
    object->SetActive(false);
    const Handle<UiText> text = object->AddComponent<UiText>();
    text->text = "Twenty characters ok";
    const Handle<WriteTextEffect> writer = object->AddComponent<WriteTextEffect>();
    int finished = 0;
    writer->myEvent.AddListener({writer, [&finished] { ++finished; }});
    object->SetActive(true);
    EXPECT_EQ(text->text, "");
    RunSeconds(1);
    EXPECT_THAT(text->text.size(), testing::AllOf(testing::Ge(7u), testing::Le(8u))) << "8 characters a second";
    // Twenty characters at 8 a second take 2.5 s. At 2.55 s the text is complete but the finish
    // has not been reported; by 2.75 s it has.
    RunSeconds(1.55);
    EXPECT_EQ(text->text, "Twenty characters ok");
    EXPECT_EQ(finished, 0) << "the whole text stands before the finish";
    RunSeconds(0.2);
    EXPECT_EQ(finished, 1);

    text->text = "";
    int callbacks = 0;
    // With an empty text there is nothing to type, so the finish comes quickly. It calls both the
    // callback given here and the listener added earlier, which raises finished to 2.
    writer->StartWrite({writer, [&callbacks] { ++callbacks; }});
    RunSeconds(0.2);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(finished, 2) << "scene listeners stay";
    EXPECT_FALSE(writer->IsActive());
}

} // namespace
