/*
 * Tests small view components by setting their fields, running frames and looking at what they did
 * to their object, image or material. The timing and tint tests depend on how many frames or
 * seconds run between a change and its check. RigWithOutlines builds a posed rig on a canvas for
 * the touch mask test, which then asks the mask about single points.
 */
#include "core/views/SmallViews.h"
#include "core/utils/CommonData.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphics.h"
#include "platform/effects/Rig.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

// The look is held to 0 or 1 at both ends: 5 becomes 1 and -3 becomes 0.
TEST(SmallViewsTest, ButtonLooksAreClamped) {
    EXPECT_EQ(BtnData("ok", 5, {}).color, 1);
    EXPECT_EQ(BtnData("ok", -3, {}).color, 0);
}

TEST(SmallViewsTest, AutoDestroyEndsItsObjectAfterItsTime) {
    const Handle<SceneObject> object = SceneObject::Create("spark");
    // The object is inactive while the component is added, so the time is already 2 when
    // activation sets it going. The handle turns false once the object is gone, which has to
    // happen between 1.9 and 2.1 seconds.
    object->SetActive(false);
    object->AddComponent<AutoDestroy>()->time = 2;
    object->SetActive(true);
    RunSeconds(1.9);
    EXPECT_TRUE(object);
    RunSeconds(0.2);
    EXPECT_FALSE(object);
}

// Reset fills the identifier only when there is none, so a second call keeps the first value. The
// pattern is that of a random UUID: the third group starts with 4 and the fourth with 8, 9, a or
// b.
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

TEST(SmallViewsTest, MaterialColorTintsItsImageOnlyWhenTheColourChanged) {
    const Handle<SceneObject> object = SceneObject::Create("glow");
    UiImage& image = *object->AddComponent<UiImage>();
    AnimationMaterialColor& tint = *object->AddComponent<AnimationMaterialColor>();
    RunFrames();
    EXPECT_EQ(image.color, tint._color);
    // The image is repainted from outside while the tint's own colour stays the same. Three frames
    // later it is still white, so the tint writes only after its own field changes and does not
    // fight other writers.
    image.color = Color::White();
    RunFrames(3);
    EXPECT_EQ(image.color, Color::White());
    tint._color = Color::FromBytes(10, 20, 30);
    RunFrames();
    EXPECT_EQ(image.color, Color::FromBytes(10, 20, 30));

    const Handle<SceneObject> other = SceneObject::Create("other");
    UiImage& elsewhere = *other->AddComponent<UiImage>();
    // From here the tint writes to the other image, although it still sits on the first object.
    tint.SetMaterial(&elsewhere);
    tint._color = Color::Black();
    RunFrames();
    EXPECT_EQ(elsewhere.color, Color::Black());
}

TEST(SmallViewsTest, DissolutionWritesItsFieldsIntoItsImagesMaterialEveryFrame) {
    const Handle<SceneObject> object = SceneObject::Create("vase");
    UiImage& image = *object->AddComponent<UiImage>();
    AnimationDissolution& dissolve = *object->AddComponent<AnimationDissolution>();
    RunFrames();
    dissolve.target = &image;
    // The checks below pin which field feeds which material property: _bian_Color goes to
    // edgeColor, _bian_kuandu to edgeWidth, _Rongjie to amount, _yuanyuan_yuhua to feather and
    // _yuan_color to baseColor.
    dissolve._bian_Color = Color::FromBytes(255, 140, 20);
    dissolve._bian_kuandu = 0.05f;
    dissolve._Rongjie = 0.4f;
    dissolve._yuanyuan_yuhua = 0.02f;
    dissolve._yuan_color = Color::FromBytes(200, 220, 240);
    RunFrames();
    const Material& material = *image.GetMaterial();
    EXPECT_EQ(material.GetColor(DissolveProperty::edgeColor), Color::FromBytes(255, 140, 20));
    EXPECT_EQ(material.GetFloat(DissolveProperty::edgeWidth), 0.05f);
    EXPECT_EQ(material.GetFloat(DissolveProperty::amount), 0.4f);
    EXPECT_EQ(material.GetFloat(DissolveProperty::feather), 0.02f);
    EXPECT_EQ(material.GetColor(DissolveProperty::baseColor), Color::FromBytes(200, 220, 240));
    // Written every frame, not only when a field changed.
    image.GetMaterial()->SetFloat(DissolveProperty::amount, 0.9f);
    RunFrames();
    EXPECT_EQ(material.GetFloat(DissolveProperty::amount), 0.4f);

    // The material is taken once: a new target set by hand is not followed, one given through SetTarget is.
    UiImage& other = *SceneObject::Create("other")->AddComponent<UiImage>();
    dissolve.target = &other;
    dissolve._Rongjie = 0.7f;
    RunFrames();
    EXPECT_EQ(material.GetFloat(DissolveProperty::amount), 0.7f);
    // The second argument is returned when the property was never set, so -1 shows that nothing
    // was written to the new target's material.
    EXPECT_EQ(other.GetMaterial()->GetFloat(DissolveProperty::amount, -1), -1);
    dissolve.SetTarget(&other);
    RunFrames();
    EXPECT_EQ(other.GetMaterial()->GetFloat(DissolveProperty::amount), 0.7f);

    const Ref<Material> given = MakeRef<Material>();
    // A material handed over directly takes the place of the one from the target: the new value
    // 0.2 reaches only it, and the earlier material keeps 0.7.
    dissolve.SetMaterial(given);
    dissolve._Rongjie = 0.2f;
    RunFrames();
    EXPECT_EQ(given->GetFloat(DissolveProperty::amount), 0.2f);
    EXPECT_EQ(other.GetMaterial()->GetFloat(DissolveProperty::amount), 0.7f);
}

namespace {

// A rig on a canvas, 1 unit to 1 pixel, with a square clickable outline at the origin and an ignored one beside it.
Handle<SceneObject> RigWithOutlines(const std::string& slot) {
    const Handle<SceneObject> root = SceneObject::Create("hud");
    Canvas& canvas = *root->AddComponent<Canvas>();
    canvas.SetScreenSize({1280, 720});
    const Handle<SceneObject> object = SceneObject::Create("hero", root);
    RectTransform& area = RectOf(*object);
    // With both anchors in the corner of the canvas, the rig's origin lands at (200, 200), the
    // point from which the expected touch positions are counted.
    area.anchorMin = area.anchorMax = Vec2{0};
    area.anchoredPosition = {200, 200};
    area.sizeDelta = {400, 400};
    object->AddComponent<UiPanel>();
    Rig& rig = *object->AddComponent<Rig>();
    // The slot name goes into both the slot list and the skin, which have to agree. Both outlines
    // hang on the arm bone at x = 100 and are 40 units wide and high; hurt_area is centred 100
    // units above click_body.
    rig.SetData(MakeRef<RigData>(RigData::FromJson(Json::parse(R"({
        "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 100, "y": 0}],
        "slots": [{"name": ")" + slot + R"(", "bone": "arm"}],
        "skins": {"default": {")" + slot + R"(": {
            "click_body": {"outline": [-20, -20, 20, -20, 20, 20, -20, 20]},
            "hurt_area": {"outline": [-20, 80, 20, 80, 20, 120, -20, 120]}}}}})"))));
    object->AddComponent<SkeletonBoundBoxRaycastMask>();
    RunFrames();
    canvas.Layout();
    return object;
}

} // namespace

// Only click_body counts, hence one polygon out of two outlines. It covers 280 to 320 across and
// 180 to 220 up, so (315, 185) is still inside, while (300, 300) hits the centre of the ignored
// outline.
TEST(SmallViewsTest, BoundBoxMaskTakesTouchesOnlyInsideClickableOutlines) {
    const Handle<SceneObject> hero = RigWithOutlines("boundbox");
    const auto& mask = *hero->GetComponent<SkeletonBoundBoxRaycastMask>();
    ASSERT_EQ(mask.polygons.size(), 1u);
    // The outline sits on the arm, 100 to the right of the rig's origin at (200, 200).
    EXPECT_TRUE(mask.IsRaycastValid({300, 200}));
    EXPECT_TRUE(mask.IsRaycastValid({315, 185}));
    EXPECT_FALSE(mask.IsRaycastValid({200, 200}));
    EXPECT_FALSE(mask.IsRaycastValid({300, 300}));
    // Moving the rig by 50 must move the touch area too, once the canvas is laid out again: 300
    // becomes 350.
    RectOf(*hero).anchoredPosition.x += 50;
    hero->Parent()->GetComponent<Canvas>()->Layout();
    EXPECT_TRUE(mask.IsRaycastValid({350, 200}));

    // With the slot called body instead of boundbox the mask collects no polygons, and a mask
    // without polygons lets every point through instead of blocking touches, even one in the
    // corner of the canvas.
    const Handle<SceneObject> plain = RigWithOutlines("body");
    const auto& open = *plain->GetComponent<SkeletonBoundBoxRaycastMask>();
    EXPECT_TRUE(open.polygons.empty());
    EXPECT_TRUE(open.IsRaycastValid({0, 0}));
}
