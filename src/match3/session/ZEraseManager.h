#pragma once

#include "core/ZSingleton.h"
#include "match3/rules/ZEraseDefine.h"
#include "platform/base/Ref.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"

#include <string>

class Camera;
class ZEraseElement;
class ZEraseMapBoard;
class ZEraseMapController;

// The classic mode's process-wide singleton: it publishes the running session to views, dialogs, the tutorial and the
// tools, carries the challenge flag and answers the element and goal picture lookups, festival skins included.
class ZEraseManager : public ZSingleton<ZEraseManager> {
public:
    static void Describe(Description<ZEraseManager>& description);

    const Ref<ZEraseMapController>& eraseController() const;
    void SetEraseController(Ref<ZEraseMapController> controller);
    bool isInChallengeM3() const;
    void SetIsInChallengeM3(bool value);

    // The camera that shows the board: the interface's.
    Handle<Camera> match3Camera() const;
    // The board template with the game's board view on it; none when the template is missing.
    Handle<ZEraseMapBoard> LoadMapBoard() const;
    // The same board template with a board view of another kind, such as the level editor's.
    template <class T>
    Handle<T> LoadMapBoard() const {
        const Handle<SceneObject> board = LoadMapBoardObject();
        return board ? board->AddComponent<T>() : nullptr;
    }

    std::string GetElementResource(const ZEraseElement& element) const;
    std::string GetElementPrefab(const ZEraseElement& element) const;
    std::string GetFestivalCurrencyElementIcon() const;
    std::string GetCurrencyTargetElementResource(const ZEraseElement& element) const;
    std::string GetTargetResource(ZLvTarget target) const;
    std::string GetNormalTargetResource(ZLvTarget target, const std::string& festivalResource) const;

    std::string path = "Match3/Texture/elements/";

private:
    Handle<SceneObject> LoadMapBoardObject() const;

    Ref<ZEraseMapController> _eraseController;
    bool _isInChallengeM3 = false;
};
