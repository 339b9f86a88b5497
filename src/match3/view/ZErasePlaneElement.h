#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "ui/views/ZViewBase.h"

#include <string>

class SpriteRenderer;
class ZEraseElement;
template <class T>
class Description;

// A flying plane's shadow: it drops 256 units below the plane in the first half second, follows it, and rises back
// under it in the last half second.
class ZErasePlaneElement : public Component {
public:
    static void Describe(Description<ZErasePlaneElement>& description);

    void SetShadow(float duration);
    // The shadow at drop t from 0 (under the plane) to 1 (fully dropped).
    void ShowShadow(float t);

    Handle<SceneObject> shadow;
    Handle<SceneObject> main;
    Handle<SpriteRenderer> shadowSprite;
};

// A collected piece in a stack of collected pieces: its place in the stack sorts it and moves it 256 units a step.
class CollectionTileView : public Component {
public:
    static void Describe(Description<CollectionTileView>& description);

    void InitElement(const Ref<ZEraseElement>& element, const Handle<SpriteRenderer>& icon);
    void SetIndexDoAnimation(int offset);
    // Shrinks away in `time`, calls back and destroys its object.
    void DoDestoryAnimation(float time, Action callback);

    const Ref<ZEraseElement>& Element() const;
    int Index() const;
    void SetIndex(int value);
    Handle<SpriteRenderer> Icon();

    Handle<SpriteRenderer> _icon;
    std::string iconPath = "Match3/Texture/elements/";

private:
    Ref<ZEraseElement> _element;
    int index = 0;
};

// An object of the HUD with one sprite that can be shown, hidden and sorted.
class ZM3GameMoveObject : public ZComponentBase {
public:
    static void Describe(Description<ZM3GameMoveObject>& description);

    void SetActive(bool active);
    void SetOrderLay(int order);

    Handle<SpriteRenderer> icon;
};
