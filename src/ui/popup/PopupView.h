#pragma once

#include "platform/base/OrderedMap.h"
#include "platform/base/Promise.h"
#include "platform/base/Routine.h"
#include "platform/base/Signal.h"
#include "ui/popup/ShowPopupData.h"
#include "ui/views/ZViewBase.h"

#include <any>
#include <string>
#include <vector>

class Container;
class PopupElementView;
class RectTransform;
class WidgetPanel;
template <class T>
class Description;

// The base of every window that the popup queue shows: the request and context it was opened with, the waiting
// flag, the show and close sequence with optional code fades, the back signal, and the close steps that the queue and
// the opener hang on it. A window is destroyed when its close completes; windows are never hidden and reused.
class PopupView : public ZViewBase {
public:
    static void Describe(Description<PopupView>& type);

    static constexpr float FADE_OUT_TIME = 0.25f;

    bool BackForExit() const;
    bool isClosing() const;
    // Activates or deactivates the window's object.
    void SetActive(bool value);

    // Showing and closing
    // Activates the window, clears the waiting mark, raises OnShow, then fades in or plays the show animation.
    void ShowPopup();
    // Asks the window to close, as the back key does.
    void PressedBack();
    // Appends a close step; the steps run once, in the order they were added, when the close completes.
    void RegisterOnClose(Action onClose);
    // Ignored while the window is closing.
    virtual void Close();

    // Element lookup
    void ForceCacheElements();
    void CacheElementsIfUncached();
    // Throws for a name that the window has no element of.
    Handle<PopupElementView> GetElement(const std::string& name);
    Handle<PopupElementView> TryGetElement(const std::string& name);
    std::vector<Handle<PopupElementView>> GetElements();

    // Raised by the back key; the mediator closes the window.
    Signal<> BackClickedSignal;
    // Raised each time the window is shown.
    Signal<Handle<PopupView>> OnShow;

    // Set by the queue.
    std::any Context;
    bool IsQueued = false;
    Ref<ShowPopupData> PopupData;

    bool IsOpenWithFadeIn = false;
    bool IsCloseWithFadeOut = false;

protected:
    void OnViewStarted() override;

    // The code fade over FADE_OUT_TIME; the base has none and throws.
    virtual Routine FadePopup(bool fadeIn);
    virtual void DoShowAnimation();
    virtual void OnShowAnimComplete();
    virtual void DoCloseAnimation();
    // Runs the close steps, clears them and destroys the window at once.
    virtual void OnCloseAnimComplete();

    bool _backForExit = false;
    bool _isClosing = false;

private:
    Routine FadingClose();
    void RunCloseSteps();

    OrderedMap<std::string, Handle<PopupElementView>> _elementById;
    bool _elementsCached = false;
    std::vector<Action> _onClose;
};

// A window built from a toolkit package: its panel's root component, the root's "appear" and "disappear"
// transitions, its open sound, and child panels shown over it.
class FPopupView : public PopupView {
public:
    static void Describe(Description<FPopupView>& type);

    void Close() override;

    // Child panels of generated class T, full screen over the window.
    template <class T>
    T* CreateChildView();
    template <class T>
    T* ShowChildView(T* child, Callback<void(T*)> appearComplete);
    template <class T>
    T* OpenChildView(Callback<void(T*)> appearComplete);
    void CloseChildView(Container* child, Action disappearComplete);
    void CloseChildView(Action disappearComplete);

    // A test of child panels: opens the common window over this one; its button closes it.
    void 测试子窗口();

    std::string windowOpenSound = "ui_open";
    Handle<Container> uiNode;
    Handle<WidgetPanel> uiPanel;

protected:
    void OnCreated() override;
    void OnViewStarted() override;
    Routine FadePopup(bool fadeIn) override;
    void DoShowAnimation() override;
    void DoCloseAnimation() override;
    void OnCloseAnimComplete() override;

    // Puts a made child into a holder under the root, hidden and full size.
    void AdoptChild(std::unique_ptr<Container> child);
    void ShowChild(Container* child, Callback<void(Container*)> appearComplete);

    Handle<Container> _child;
    Handle<Transition> m_WindowClose;
    Handle<Transition> m_WindowOpen;
};

// A toolkit window with a typed view of its context.
template <class T>
class FPopupViewOf : public FPopupView {
public:
    // The context as a T, or null when it is none or of another kind.
    Ref<T> Data() const {
        const Ref<T>* data = std::any_cast<Ref<T>>(&Context);
        return data ? *data : Ref<T>();
    }
};

// A window built on the canvas UI: the canvas group's fade and no animations of its own.
class UPopupView : public PopupView {
public:
    // The object's rectangle, taken once.
    Handle<RectTransform> GetRectTransform();

    std::string windowOpenSound = "ui_open";

protected:
    void OnViewStarted() override;
    void OnViewDestroyed() override;
    Routine FadePopup(bool fadeIn) override;
    void DoShowAnimation() override;
    void DoCloseAnimation() override;

private:
    Handle<RectTransform> _rectTransform;
};

// How a reporting popup was left.
NAMED_ENUM(PopupActionType, Closed = 0, FacebookConnect = 1, GuestLogin = 2, OpenShop = 3);

// The base of the popup mediators: the view's back signal closes it, and each showing reaches OnPopupShown.
class BasePopupMediator : public ZMediatorBase {
public:
    virtual PopupType GetPopupType() const = 0;
    virtual Handle<PopupView> MediatedBasePopupView() const = 0;

    void OnInjected() override;
    void OnRegister() override;
    void OnRemove() override;

protected:
    virtual void OnInitialize();
    virtual void OnPopupShown(Handle<PopupView> source);
    virtual void OnBackClicked();
};

// A popup mediator that reports how its window was opened and left.
class BaseReportingPopupMediator : public BasePopupMediator {
protected:
    void OnPopupShown(Handle<PopupView> source) override;
    virtual void ReportOpened();
    virtual void ReportClosed(PopupActionType popupActionType);
};

// The context of a window whose opener waits for it to close: the queue resolves the promise then.
class ClosePopupContext {
public:
    Promise<void> ClosedPromise;
};

// The context of the get-reward window.
class GetRewardContext {
public:
    int32_t RewardId = 0;
    int32_t RewardCount = 0;
    // The amount as the player reads it ("30min" for a timed item); "X" and the count when empty.
    std::string RewardText;
    // Run by the window when it closes.
    Action CallBack;
};

#include "ui/popup/PopupView.inl"
