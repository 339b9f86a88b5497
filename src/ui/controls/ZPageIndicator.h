#pragma once

#include "platform/base/Routine.h"
#include "platform/canvas/Selectables.h"
#include "platform/scene/Component.h"

#include <string>
#include <vector>

class LayoutGroup;
class UiImage;

// A row of dots: how many pages there are and which one is current. Dots beyond the count are hidden and kept.
class ZPageIndicator : public Component {
public:
    static void Describe(Description<ZPageIndicator>& type);

    int count() const;
    void count(int value);
    int index() const;
    // Moves the highlight; an index without a dot changes nothing there.
    void index(int value);
    void UpdateIcons();

    // Set in the template: the first dot, which all further dots copy, and the two looks.
    Handle<UiImage> _icon;
    std::string _enableSprite;
    std::string _disableSprite;

    const std::vector<Handle<UiImage>>& Icons() const;

protected:
    void OnCreated() override;

private:
    void SetSprite(int dot, const std::string& sprite);

    int _count = 0;
    int _index = 0;
    std::vector<Handle<UiImage>> _iconList;
    Handle<LayoutGroup> _layout;
};

// Switches its button off for a while after each click.
class ZButtonCoolDown : public Component {
public:
    static void Describe(Description<ZButtonCoolDown>& type);

    void OnBtnClick();

    float cdTime = 1;

protected:
    void OnStarted() override;
    void OnEnabled() override;

private:
    Routine CoolDown();

    Handle<Selectable> button;
};

// The canvas input field, which also survives an out-of-range failure of its own late update: it announces its text
// and redraws its label instead.
class ZInputField : public UiInputField {
protected:
    void OnLateFrame() override;
};
