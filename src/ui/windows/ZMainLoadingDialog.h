#pragma once

#include "platform/base/Routine.h"
#include "platform/scene/Component.h"
#include "ui/dialogs/ZGameDialogBase.h"

class Graphic;
class UiSlider;
template <class T>
class Description;

// A progress bar that closes itself one frame after it passes 0.99.
class ZMainLoadingDialog : public ZGameDialogBase {
public:
    static void Describe(Description<ZMainLoadingDialog>& type);

    static constexpr float FULL = 0.99f;

    void OnProgress(float progress);

    Handle<UiSlider> slider;

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    bool isDone = false;
};

// The splash logo of the first scene, which loads the main scene behind it.
class ZMainSplashDialog : public Component {
public:
    static void Describe(Description<ZMainSplashDialog>& type);

    static constexpr const char* MAIN_SCENE = "Main";

    Handle<Graphic> logo;
    Handle<Graphic> bg;
    Handle<SceneObject> rootObj;

protected:
    void OnStarted() override;

private:
    Routine Present();
};
