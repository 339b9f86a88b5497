#pragma once

#include "platform/base/NamedEnum.h"
#include "platform/base/Ref.h"
#include "platform/base/Signal.h"
#include "platform/inject/Mediation.h"

#include <string>

class Injector;
template <class T>
class Description;

NAMED_ENUM(UIPanelType, QuestMenuPanel = 0);

class OpenUIPanelSignal : public Signal<UIPanelType> {};

// Opens a panel from its template the first time a signal names its type, and shows the same panel afterwards.
class LazyUILoader : public View {
public:
    static void Describe(Description<LazyUILoader>& type);

    void Inject(Injector& inject);
    // Runs once after injection.
    void Initizlize();
    void TryOpenPanel(UIPanelType panelType);
    void OpenPanel();

    std::string _loadPath;
    UIPanelType _uiType = UIPanelType::QuestMenuPanel;

protected:
    void OnViewDestroyed() override;

private:
    Handle<SceneObject> _panelObject;
    Ref<OpenUIPanelSignal> openUIPanelSignal;
};
