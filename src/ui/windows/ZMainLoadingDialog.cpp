/*
 * Drives the loading bar and the splash logo. The bar is fed through OnProgress and closes itself
 * from OnFrame once it is nearly full. The splash runs one routine that fades the logo in, loads
 * the main scene, fades out and destroys its own root.
 */
#include "ui/windows/ZMainLoadingDialog.h"

#include "platform/base/Log.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/Selectables.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/tween/Tweens.h"

void ZMainLoadingDialog::Describe(Description<ZMainLoadingDialog>& type) {
    type.Base<ZGameDialogBase>().Field("slider", &ZMainLoadingDialog::slider);
}
REGISTER_COMPONENT(ZMainLoadingDialog);

void ZMainLoadingDialog::OnCreated() {
    ZGameDialogBase::OnCreated();
    if (slider)
        slider->SetValue(0);
}

void ZMainLoadingDialog::OnProgress(float progress) {
    if (slider)
        slider->SetValue(progress);
}

// isDone is tested before it is set, so a bar that reaches 0.995 closes on the next frame, not at
// once. Exactly 0.99 does not count as full.
void ZMainLoadingDialog::OnFrame() {
    if (isDone) {
        isDone = false;
        OnClose();
    }
    if (slider && slider->Value() > FULL)
        isDone = true;
}

// ZMainSplashDialog

namespace {

constexpr float logoDelay = 0.3f;
constexpr float fadeSeconds = 0.5f;
constexpr float logoSeconds = 2.0f;

TweenHandle FadeImage(Graphic& image, float alpha) {
    return Tweens::Fade({&image, [&image] { return image.color; }},
                        {&image, [&image](Color color) { image.color = color; }}, alpha, fadeSeconds)
        .SetEase(Ease::OutSine);
}

} // namespace

void ZMainSplashDialog::Describe(Description<ZMainSplashDialog>& type) {
    type.Field("logo", &ZMainSplashDialog::logo)
        .Field("bg", &ZMainSplashDialog::bg)
        .Field("rootObj", &ZMainSplashDialog::rootObj);
}
REGISTER_COMPONENT(ZMainSplashDialog);

void ZMainSplashDialog::OnStarted() {
    // The root has to outlive the scene change, or the fade-out after the load would have nothing
    // left to show.
    if (rootObj)
        rootObj->KeepAcrossScenes();
    if (logo)
        logo->color = Color(1, 1, 1, 0);
    StartRoutine(Present());
}

Routine ZMainSplashDialog::Present() {
    // The fade ends after 0.3 + 0.5 = 0.8 seconds, which leaves the full logo about 1.2 of the 2
    // seconds.
    if (logo)
        FadeImage(*logo, 1).SetDelay(logoDelay);
    co_await Seconds(logoSeconds);
    // The main scene builds at once; its first frame follows this one.
    Service<Scenes>().Load(MAIN_SCENE);
    co_await NextFrame();
    for (const Handle<Graphic>& image : {logo, bg})
        if (image)
            FadeImage(*image, 0);
    // As long as the fades, so the root goes when they are over.
    co_await Seconds(fadeSeconds);
    if (rootObj)
        rootObj->Destroy();
}
