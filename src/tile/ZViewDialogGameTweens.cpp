// The HUD's own tweens; the widget transitions of the rest of the HUD use another easing vocabulary.
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "tile/ZViewDialogGame.h"

void ZViewDialogGame::PlayCollectAnim(SceneObject& tr) {
    Tweens::KillTarget(&tr);
    Tweens::Scale(tr, Vec3(1.2f), 0.08f).OnComplete(Action(this, [object = Handle<SceneObject>(&tr)] {
        if (object)
            Tweens::Scale(*object, Vec3(1), 0.08f);
    }));
}
