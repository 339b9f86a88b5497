/*
 * Subscribes to the open-panel signal once it is injected, and on a request for its own panel type
 * instantiates the template under its object or shows the instance it already has.
 */
#include "ui/packages/LazyUILoader.h"

#include "platform/inject/Binder.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "ui/framework/UiTemplates.h"

#include <stdexcept>

void LazyUILoader::Describe(Description<LazyUILoader>& type) {
    type.Field("loadPath", &LazyUILoader::_loadPath).Field("uiType", &LazyUILoader::_uiType);
}
REGISTER_COMPONENT(LazyUILoader);

void LazyUILoader::Inject(Injector& inject) {
    // The signal has to be injected first, because Initizlize subscribes only when it is set.
    inject(openUIPanelSignal);
    Initizlize();
}

void LazyUILoader::Initizlize() {
    if (openUIPanelSignal)
        openUIPanelSignal->AddListener({this, &LazyUILoader::TryOpenPanel});
}

void LazyUILoader::TryOpenPanel(UIPanelType panelType) {
    if (panelType == _uiType)
        OpenPanel();
}

void LazyUILoader::OpenPanel() {
    // The template is instantiated only while the handle is empty; a failure throws before
    // anything is activated.
    if (!_panelObject) {
        _panelObject = UiTemplates::Instantiate(_loadPath, GetObject());
        if (!_panelObject)
            throw std::runtime_error("No panel template " + _loadPath);
    }
    _panelObject->SetActive(true);
}

void LazyUILoader::OnViewDestroyed() {
    View::OnViewDestroyed();
    if (openUIPanelSignal)
        openUIPanelSignal->RemoveListener({this, &LazyUILoader::TryOpenPanel});
}
