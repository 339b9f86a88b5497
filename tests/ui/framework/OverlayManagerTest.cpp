/*
 * Takes an OverlayManager through one show and hide, and a FadingOverlay through a fade that is
 * cut short. Show hands the caller a token through its second argument, and Hide wants that token
 * back. While an overlay is up, a further Show throws and the stage takes no touches.
 */
#include "ui/framework/OverlayManager.h"
#include "platform/canvas/Canvas.h"
#include "platform/widgets/Stage.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

class Overlays : public testing::Test {
protected:
    Overlays() {
        const Handle<SceneObject> object = SceneObject::Create("Overlays");
        manager = object->AddComponent<OverlayManager>();
        // The three slots are filled by hand with overlays that react without a frame being run.
        // Their objects start inactive, so one found active later was switched on by Show.
        for (Handle<BasicOverlay>* slot : {&manager->_transparent, &manager->_opaque, &manager->_invisible}) {
            *slot = SceneObject::Create("overlay", object.Get())->AddComponent<ImmediateOverlay>();
            (*slot)->GetObject()->SetActive(false);
        }
        manager->_transparentLoadingImage = SceneObject::Create("loading", object.Get());
        manager->_transparentLoadingImage->SetActive(false);
    }

    Handle<OverlayManager> manager;
};

TEST_F(Overlays, OneOverlayAtATimeTakenDownOnlyWithItsToken) {
    std::string token;
    int clicks = 0;
    manager->Show(OverlayType::Transparent, token, {Unowned, [&] { ++clicks; }}, true);
    EXPECT_TRUE(manager->_transparent->GetObject()->IsActiveSelf());
    EXPECT_TRUE(manager->_transparentLoadingImage->IsActiveSelf());
    EXPECT_FALSE(CurrentStage().IsTouchEnabled());

    std::string second;
    EXPECT_THROW(manager->Show(OverlayType::Opaque, second, {}, false), std::logic_error);
    // A wrong token throws and leaves the overlay up, so the click below still reaches its
    // callback.
    EXPECT_THROW(manager->Hide("not the token"), std::invalid_argument);
    manager->_transparent->Clicked().Dispatch();
    EXPECT_EQ(clicks, 1);

    manager->Hide(token);
    EXPECT_FALSE(manager->_transparent->GetObject()->IsActiveSelf());
    EXPECT_TRUE(CurrentStage().IsTouchEnabled());
    EXPECT_EQ(manager->ActiveOverlayType(), OverlayType::None);
    EXPECT_THROW(manager->Show(OverlayType::None, second, {}, false), std::invalid_argument);
}

TEST(FadingOverlay, HiddenDuringItsFadeInFadesBackAndSwitchesOff) {
    const Handle<FadingOverlay> overlay = SceneObject::Create("fade")->AddComponent<FadingOverlay>();
    overlay->CachedCanvasGroup()->alpha = 0;
    overlay->Show();
    RunSeconds(0.2);
    // The fade started from 0, so an alpha between 0.4 and 1 proves that Hide interrupts it
    // midway.
    const float reached = overlay->CachedCanvasGroup()->alpha;
    EXPECT_GT(reached, 0.4f);
    EXPECT_LT(reached, 1.0f);
    overlay->Hide();
    RunSeconds(0.5);
    EXPECT_FALSE(overlay->GetObject()->IsActiveSelf());
}

} // namespace
