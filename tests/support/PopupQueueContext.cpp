/*
 * Binds the popup queue's signals, model and managers as singletons, so that the mediators and the
 * tests that ask this context share one instance of each.
 */
#include "support/PopupQueueContext.h"

#include "ui/framework/BackManager.h"
#include "ui/framework/DisplayManager.h"
#include "ui/packages/MainUICanvas.h"
#include "ui/popup/ShowPopupData.h"

void PopupQueueContext::MapBindings() {
    Injection().Bind<ShowPopupSignal>().ToSingleton();
    Injection().Bind<OnShowPopupSignal>().ToSingleton();
    Injection().Bind<OnHidePopupSignal>().ToSingleton();
    Injection().Bind<ChangeMaskVisibleSignal>().ToSingleton();
    Injection().Bind<ChangeMaskColorSignal>().ToSingleton();
    Injection().Bind<PopupManagerModel>().ToSingleton();
    Injection().Bind<BackManager>().ToSingleton();
    Injection().Bind<DisplayManager>().ToSingleton();
    // An empty handle: whoever asks for the canvas gets none.
    Injection().Bind<IMainUICanvas>().ToValue(Handle<IMainUICanvas>());
    BindMediator<PopupManagerView, PopupManagerMediator>();
    MapWindows();
}
