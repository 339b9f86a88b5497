#include "core/views/SmallViews.h"
#include "core/utils/CommonData.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

TEST(SmallViewsTest, ButtonLooksAreClamped) {
    EXPECT_EQ(BtnData("ok", 5, {}).color, 1);
    EXPECT_EQ(BtnData("ok", -3, {}).color, 0);
}

TEST(SmallViewsTest, AutoDestroyEndsItsObjectAfterItsTime) {
    const Handle<SceneObject> object = SceneObject::Create("spark");
    object->SetActive(false);
    object->AddComponent<AutoDestroy>()->time = 2;
    object->SetActive(true);
    RunSeconds(1.9);
    EXPECT_TRUE(object);
    RunSeconds(0.2);
    EXPECT_FALSE(object);
}

TEST(SmallViewsTest, AnAutomationIdentifierIsGivenOnce) {
    const Handle<AutomationTestObject> tagged = SceneObject::Create("button")->AddComponent<AutomationTestObject>();
    tagged->Reset();
    const std::string first = tagged->ID;
    tagged->Reset();
    EXPECT_EQ(tagged->ID, first);
    EXPECT_THAT(first, testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));

    const Handle<CachedTransformComponent> cached =
        SceneObject::Create("view")->AddComponent<CachedTransformComponent>();
    EXPECT_EQ(cached->CachedTransform().Get(), cached->GetObject());
}
