#pragma once

#include "platform/base/NamedEnum.h"
#include "platform/base/Routine.h"
#include "platform/base/Scheduler.h"
#include "platform/base/Signal.h"
#include "platform/widgets/Container.h"
#include "ui/dialogs/DialogParentType.h"
#include "ui/views/ZViewBase.h"

#include <string>
#include <vector>

class Animator;
class Transition;
class WidgetPanel;
class ZFUIManager;
template <class T>
class Description;

namespace Loading {
class UI_LoadingDialog;
}

// The root component of a dialog's panel, built on first use.
Container* ViewRoot(WidgetPanel& panel);

// A full-screen window of the toolkit dialog stack: a panel hosting one designed component, with the designed
// component's "open" and "close" transitions.
class ZViewDialog : public ZViewBase {
public:
    static void Describe(Description<ZViewDialog>& type);

    // The sorting order of a panel that has none of its own.
    static constexpr int SORTING_ORDER = 10;

    // Steps of the stack; the floats are the seconds a step takes, 0 when it completed at once.
    virtual float OnPop(Action callback);
    virtual float Disappear(Action callback, bool needDestroy);
    virtual void OnLoseTop();
    virtual void OnBecomeTop();
    virtual float OnPush(Action callback);
    // Shows or hides the window without popping it.
    virtual void SetVisible(bool b);
    virtual void OnVisible(bool isVisible);
    virtual float Appear(Action callback);
    virtual void OnAppearFinished();
    virtual void OnDisappearFinished();

    void TryShowBanner();
    void TryHideBanner();

    bool isClosing() const;
    bool isPushed() const;
    const std::string& dialogName() const;
    void SetDialogName(std::string name);
    Handle<ZFUIManager> dialogManager;

    // Raised each time the window has disappeared.
    Signal<> ClosedEvent;

    Handle<WidgetPanel> view;

protected:
    void OnCreated() override;
    void OnViewStarted() override;

    bool _isClosing = false;
    bool _isPushed = false;
    Handle<Transition> closeAnim;
    Handle<Transition> openAnim;
    bool m_bannerShowing = false;

private:
    std::string _dialogName;
};

// A dialog whose designed component has a generated class.
template <class T>
class ZViewDialogOf : public ZViewDialog {
public:
    // The panel's root as a T, once there is one; a root of another class is a programming error.
    T* node() {
        if (!_node)
            if (Container* root = RootComponent())
                _node = &root->Cast<T>();
        return _node.Get();
    }

private:
    Container* RootComponent();
    Handle<T> _node;
};

// The loading screen: held apart from the stack, made on first use and reused. A transition effect chosen by the
// start-up table and the language plays on it.
class ZViewDialogLoading : public ZViewDialogOf<Loading::UI_LoadingDialog> {
public:
    static void Describe(Description<ZViewDialogLoading>& type);

    // The loading screen's panel draws above every window.
    static constexpr int LOADING_SORTING_ORDER = 200;
    // How long the screen takes to cover the view before `callback` runs.
    static constexpr float COVER_SECONDS = 2.0f;
    static constexpr float SOUND_DELAY = 0.2f;
    static constexpr float HIDE_SECONDS = 1.0f;

    // Covers the view and runs `callback` once covered; at once when it shows already.
    void Show(Action callback);
    void Hide();
    // Kept for scripts.
    void AddListen();

    static bool IsShowing();

    Handle<SceneObject> effectRoot;
    std::vector<std::string> skins;

protected:
    void OnCreated() override;
    void OnViewStarted() override;

private:
    void PanelDecorate();
    Routine Cover(Action callback);
    Routine DeactivateLater();

    Handle<Animator> animator;
    RoutineHandle hiding;
};

template <class T>
Container* ZViewDialogOf<T>::RootComponent() {
    return view ? ViewRoot(*view) : nullptr;
}
