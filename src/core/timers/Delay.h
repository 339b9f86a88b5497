#pragma once

#include "platform/base/Routine.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

// For templates: hides an object when this component starts or is disabled, and shows it a set time of game
// time after each enabling.
class Delay : public Component {
public:
    static void Describe(Description<Delay>& type);

    float delayTime = 1;
    Handle<SceneObject> delayObj;

protected:
    void OnEnabled() override;
    void OnStarted() override;
    void OnDisabled() override;

private:
    Routine ShowLater(float seconds);
    void Show();
    void Hide();
};
