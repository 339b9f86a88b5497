#pragma once

#include "core/ZSingleton.h"
#include "platform/base/Color.h"
#include "platform/base/OrderedMap.h"
#include "ui/framework/DisplayManager.h"
#include "ui/popup/PopupView.h"
#include "ui/popup/ShowPopupData.h"
#include "ui/views/ZViewBase.h"

#include <functional>
#include <vector>

class BackManager;
class Canvas;
class IMainUICanvas;
namespace AAAPackage {
class UI_mask;
}
class WidgetPanel;

// Lets scripts and debug tools switch popup types off and on; the popup manager lends itself out as this.
class IPopupManagerDisplayer : public IDisplayer {
public:
    virtual void DisablePopup(PopupType popup) = 0;
    virtual void EnablePopup(PopupType popup) = 0;
    virtual void DisableAll() = 0;
    virtual void EnableAll() = 0;
};

// The game's state as the popup queue reads it; the application context fills it in. Without it the game counts as
// in the room. A service.
struct PopupGameState {
    std::function<GameState()> current;

    GameState Current() const;
};

// The live windows by type and the queue, whose first element is the window on screen. A singleton of the game
// context.
class PopupManagerModel : public Object {
public:
    // The live window of a type; a destroyed one counts as absent.
    Handle<PopupView> Cached(PopupType type) const;

    int QueueCount() const;
    Handle<PopupView> GetCurrentPopup() const;
    // Whether the game's queue, the newest context's that runs one, has a window up or waiting: its first one shows
    // from its request to its close. False while no context runs a queue.
    static bool IsPopupUp();

    OrderedMap<PopupType, Handle<PopupView>> popupCache;
    std::vector<Handle<PopupView>> popupQueue;
};

// The scene side of the popup queue: where windows are placed, the dimming mask behind them and the blur of the room
// camera. One per main scene.
class PopupManagerView : public ZSingletonView<PopupManagerView, ZViewBase>, public NeverMadeOnDemand {
public:
    static void Describe(Description<PopupManagerView>& type);

    // Keeps the main canvas and hides the mask.
    void Initialize(Handle<Canvas> mainCanvas);
    // Hangs the queue's first close step on the window, hands it the request and places it.
    Handle<PopupView> InitPopup(Handle<PopupView> view, const Ref<ShowPopupData>& popupData);
    void ApplyPopupPriority(PopupView& popupInstance, PopupPriorityType priority);
    void HandlePopupQueue(Handle<PopupView> view);

    // Mask
    // The windows' refresh: shows or hides the mask, and blurs the room behind exactly while a masked window is up.
    void RefreshMask(bool active, bool noMaskColor);
    // The same without the blur, asked for directly (a resource's flight holds the mask so that nothing is tapped
    // meanwhile). A mask held so stays up when the last window goes, and letting it go leaves the windows' own.
    void SetMaskVisible(bool active, bool noMaskColor);
    void SetMaskColor(Color color, bool normalColor);
    void BlueUpdate(bool show);
    bool MaskShown() const;

    // The window of a type from its template, or null (logged).
    Handle<PopupView> InstantiatePopup(PopupType popupType);

    Signal<Handle<PopupView>> viewCloseSignal;

    Handle<Canvas> _popupCanvas;
    Handle<SceneObject> _popupToolkit;
    Handle<WidgetPanel> _maskPanel;
    Color _maskColor = Color::FromBytes(0x2b, 0x1a, 0x0e, 0x99);

private:
    void ApplyMask(bool active, bool noMaskColor);

    Handle<Canvas> _mainCanvas;
    Handle<AAAPackage::UI_mask> _mask;
    bool noMaskColor = false;
    bool maskEndState = false;
    // What the windows last asked for, and whether a direct request holds the mask up.
    bool _windowsMask = false;
    bool _windowsNoMaskColor = false;
    bool _maskHeld = false;

    void UpdateMask();
};

// The popup queue: shows the windows one at a time in request order, a Head request in front of the one on screen,
// registers each with the back key, and announces every show and hide.
class PopupManagerMediator : public ZMediatorBase, public IPopupManagerDisplayer {
public:
    // The template path of a popup type.
    static std::string TemplatePath(PopupType popupType);

    void Inject(Injector& inject) override;
    void OnInjected() override;
    void OnRegister() override;
    void OnRemove() override;

    // Handles one request.
    void OnShowPopup(Ref<ShowPopupData> showPopupData);
    Handle<PopupView> GetPopupView(PopupType popupType);
    Handle<PopupView> InstantiatePopup(PopupType popupType);
    // Puts a prepared window into the queue and shows it when due.
    void ShowPopup(PopupAction action, Handle<PopupView> view);
    void HandleCloseContext(Handle<PopupView> popupView);
    // Takes the closed window out and brings up the next one whose game state allows it.
    void HandlePopupQueue(Handle<PopupView> view);
    void OnViewShowPopup(OnShowPopupData data);
    void OnViewHidePopup(OnHidePopupData data);
    void ChangeMaskVisible(bool show, bool noMaskColor);
    void ChangeMaskColor(Color color, bool normal);

    void DisablePopup(PopupType popup) override;
    void EnablePopup(PopupType popup) override;
    void DisableAll() override;
    void EnableAll() override;
    void Dump();

    Handle<PopupManagerView> MediatedPopupManagerView() const;

private:
    void ShowAtOnce(PopupView& view, bool first);
    // A request for a window that is still alive: the window takes the new request and stays in the queue once;
    // the earlier request's close context still settles when the window closes.
    void ReuseWindow(PopupView& view, const Ref<ShowPopupData>& request);
    bool IsQueued(const PopupView& view) const;

    std::vector<PopupType> _disabledPopups;
    ZGameEventComponent::ListenerHandle _listener;

    Ref<DisplayManager> displayManager;
    Ref<ShowPopupSignal> showPopupSignal;
    Ref<OnHidePopupSignal> onHidePopupSignal;
    Ref<OnShowPopupSignal> onShowPopupSignal;
    Handle<IMainUICanvas> mainUICanvas;
    Ref<BackManager> backManager;
    Ref<PopupManagerModel> model;
    Ref<ChangeMaskColorSignal> changeMaskColorSignal;
    Ref<ChangeMaskVisibleSignal> changeMaskVisibleSignal;
};
